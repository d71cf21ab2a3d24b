// The item editor.
#include "master_data/CikkSzerkeszt.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkAlap.h"
#include "master_data/CikkArak.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/Torzsadat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frm_CikkSzerkeszt");

// The code-table pickers beside the fields. Each gives true and its value
// only when the user chose one.
bool valasztSzarmazas(const QString& current, QString& key) {
    TorzsadatStrValasztKod(current, true, QStringLiteral("szarmazas"), QStringLiteral("Származás"),
                           QString(), false, key);
    return !key.isEmpty();
}

bool valasztKategoria(const QString& current, QString& key) {
    TorzsadatStrValasztKod(current, true, QStringLiteral("kategoria"),
                           QStringLiteral("Termék kategória"), QString(), false, key);
    return !key.isEmpty();
}

bool valasztMert(const QString& current, QString& unit) {
    MeValaszt(current, true, unit);
    return !unit.isEmpty();
}

bool valasztVtsz(const QString& current, QString& code) {
    VtszValaszt(current, true, code);
    return !code.isEmpty();
}

int valasztAfakod(int current, QString& tm, QString& name, double& rate) {
    return AfakodValaszt(current, true, tm, name, rate);
}

int valasztCsomagolas(QString& name) {
    return TorzsadatValaszt(-1, true, QStringLiteral("csomagolas"), QStringLiteral("Csomagolás"),
                            name, -1, QString(), false, false);
}

void addMemFields(MemTable& mem) {
    const auto s = MemType::String;
    const auto f = MemType::Float;
    const auto i = MemType::Integer;
    struct F {
        const char* name;
        MemType type;
    } const fields[] = {
        {"cikkszam", s},
        {"cikkszam_nev", s},
        {"cikkszam_nev2", s},
        {"kategoria", s},
        {"szarmazas", s},
        {"mert", s},
        {"megjegyzes", MemType::Memo},
        {"netto", f},
        {"afa", f},
        {"brutto", f},
        {"afakulcs", f},
        {"vtsz", s},
        {"torolve", s},
        {"eloleg", s},
        {"ugyfel", i},
        {"gariido", s},
        {"osszarmegad", s},
        {"tm", s},
        {"netto1", f},
        {"afa1", f},
        {"brutto1", f},
        {"netto2", f},
        {"afa2", f},
        {"brutto2", f},
        {"netto3", f},
        {"afa3", f},
        {"brutto3", f},
        {"netto4", f},
        {"afa4", f},
        {"brutto4", f},
        {"termekszam", s},
        {"fiktiv", s},
        {"afakod", i},
        {"kozv_szolgaltatas", s},
        {"neta", s},
        {"kulonb_szer_szab", i},
        {"csomszer_forg_hoz", s},
        {"reszenkent_forg_hoz", s},
        {"suly", f},
        {"jovedeki", s},
        {"gariszoveg", s},
        {"csomagolas", i},
        {"kodtipus", s},
        {"termdijas", s},
        {"eprdijas", s},
    };
    for (const F& x : fields)
        mem.addField(QString::fromLatin1(x.name), x.type);
}

QString quoted(const QString& s) {
    return QStringLiteral("'") + s + QStringLiteral("'");
}

} // namespace

Tfrm_CikkSzerkeszt::Tfrm_CikkSzerkeszt(QWidget* parent) : QDialog(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Termék adatok"));
    addMemFields(mem_);
    build();
}

QLineEdit* Tfrm_CikkSzerkeszt::edit(const QString& field) const {
    return qobject_cast<QLineEdit*>(kotes_.control(field));
}

QLineEdit* Tfrm_CikkSzerkeszt::addLine(const QString& field, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(field);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->installEventFilter(this);
    kotes_.add(field, e, CikkKotes::Text);
    return e;
}

QLineEdit* Tfrm_CikkSzerkeszt::addMoney(const QString& field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(field);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    kotes_.add(field, e, CikkKotes::Number, FloatFormatForTag(0, true));
    return e;
}

QCheckBox* Tfrm_CikkSzerkeszt::addFlag(const QString& field, const QString& caption) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(field);
    kotes_.add(field, c, CikkKotes::Flag);
    return c;
}

void Tfrm_CikkSzerkeszt::build() {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    page1_ = new QWidget(tabs_);
    page2_ = new QWidget(tabs_);
    tabs_->addTab(page1_, QStringLiteral("Termék adatok"));
    tabs_->addTab(page2_, QStringLiteral("Egyéb adatok"));
    layout->addWidget(tabs_);
    buildFields();
    auto* buttons = new QDialogButtonBox(this);
    auto* okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    okButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void Tfrm_CikkSzerkeszt::buildFields() {
    auto* form = new QFormLayout(page1_);
    auto withButton = [this](QWidget* field, const std::function<void()>& pick) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, pick);
        row->addWidget(b);
        return row;
    };
    auto combo = [this](const QString& field, int maxLength) {
        auto* c = new QComboBox(this);
        c->setObjectName(field);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(maxLength);
        c->lineEdit()->installEventFilter(this);
        kotes_.add(field, c, CikkKotes::Text);
        return c;
    };

    QLineEdit* code = addLine(QStringLiteral("cikkszam"), 15);
    connect(code, &QLineEdit::textEdited, this, [code](const QString& t) {
        const int pos = code->cursorPosition();
        code->setText(t.toUpper());
        code->setCursorPosition(pos);
    });
    form->addRow(QStringLiteral("Cikkszám"), code);
    QLineEdit* name = addLine(QStringLiteral("cikkszam_nev"), 50);
    DBEditKeyCapital(name);
    form->addRow(QStringLiteral("Megnevezés"), name);
    form->addRow(QStringLiteral("Megnevezés 2. sor (max 255 betű)"),
                 addLine(QStringLiteral("cikkszam_nev2"), 255));
    kategoria_ = combo(QStringLiteral("kategoria"), 10);
    form->addRow(QStringLiteral("Kategória"), withButton(kategoria_, [this] {
                     QString key;
                     if (valasztKategoria(kategoria_->currentText(), key))
                         kategoria_->setCurrentText(key);
                 }));
    szarmazas_ = combo(QStringLiteral("szarmazas"), 10);
    form->addRow(QStringLiteral("Származás"), withButton(szarmazas_, [this] {
                     QString key;
                     if (valasztSzarmazas(szarmazas_->currentText(), key))
                         szarmazas_->setCurrentText(key);
                 }));
    mert_ = combo(QStringLiteral("mert"), 25);
    form->addRow(QStringLiteral("Mértékegység"), withButton(mert_, [this] {
                     QString unit;
                     if (valasztMert(mert_->currentText(), unit))
                         mert_->setCurrentText(unit);
                 }));
    QLineEdit* vtsz = addLine(QStringLiteral("vtsz"), 20);
    form->addRow(QStringLiteral("Termékkód"), withButton(vtsz, [vtsz] {
                     QString c;
                     if (valasztVtsz(vtsz->text(), c))
                         vtsz->setText(c);
                 }));
    kodtipus_ = new QComboBox(this);
    kodtipus_->setObjectName(QStringLiteral("kodtipus"));
    kodtipus_->addItems({QString(), QStringLiteral("VTSZ"), QStringLiteral("SZJ"),
                         QStringLiteral("KN"), QStringLiteral("AHK"), QStringLiteral("CSK"),
                         QStringLiteral("KT"), QStringLiteral("EJ"), QStringLiteral("TESZOR"),
                         QStringLiteral("OWN"), QStringLiteral("OTHER")});
    kotes_.add(QStringLiteral("kodtipus"), kodtipus_, CikkKotes::Choice);
    form->addRow(QStringLiteral("Termékkód típusa"), kodtipus_);

    auto* afakod = new QLineEdit(this);
    afakod->setObjectName(QStringLiteral("afakod"));
    afakod->setReadOnly(true);
    kotes_.add(QStringLiteral("afakod"), afakod, CikkKotes::Integer);
    afakodNev_ = new QLabel(this);
    auto* afaRow = withButton(afakod, [this] {
        QString tm, nev;
        double kulcs = 0;
        const int kod =
            valasztAfakod(VarIntDef(mem_.value(QStringLiteral("afakod")), 0), tm, nev, kulcs);
        if (kod != -1)
            afakodValasztva(kod, tm, nev, kulcs);
    });
    afaRow->insertWidget(1, afakodNev_, 2);
    form->addRow(QStringLiteral("Áfakód"), afaRow);
    QLineEdit* kulcs = addMoney(QStringLiteral("afakulcs"));
    kulcs->setReadOnly(true);
    form->addRow(QStringLiteral("Áfakulcs"), kulcs);
    form->addRow(QStringLiteral("Nettó"), addMoney(QStringLiteral("netto")));
    QLineEdit* afa = addMoney(QStringLiteral("afa"));
    afa->setReadOnly(true);
    form->addRow(QStringLiteral("Áfa"), afa);
    form->addRow(QStringLiteral("Bruttó"), addMoney(QStringLiteral("brutto")));
    kulonb_ = new QComboBox(this);
    kulonb_->setObjectName(QStringLiteral("kulonb_szer_szab"));
    kulonb_->addItems({QStringLiteral("Nincs"), QStringLiteral("Utazási irodák"),
                       QStringLiteral("Használt cikkek"), QStringLiteral("Műalkotások"),
                       QStringLiteral("Régiségek")});
    kotes_.add(QStringLiteral("kulonb_szer_szab"), kulonb_, CikkKotes::Index);
    form->addRow(QStringLiteral("Különbözet szerinti szabályozás"), kulonb_);

    auto* csomagolas = new QLineEdit(this);
    csomagolas->setObjectName(QStringLiteral("csomagolas"));
    csomagolas->setReadOnly(true);
    kotes_.add(QStringLiteral("csomagolas"), csomagolas, CikkKotes::Integer);
    csomagolasNev_ = new QLabel(this);
    auto* csomRow = withButton(csomagolas, [this] {
        QString nev;
        const int kod = valasztCsomagolas(nev);
        if (kod != -1)
            csomagolasValasztva(kod, nev);
    });
    csomRow->insertWidget(1, csomagolasNev_, 2);
    auto* csomLabel = new QLabel(QStringLiteral("Csomagolás"), this);
    form->addRow(csomLabel, csomRow);
    for (int i = 0; i < csomRow->count(); ++i) {
        if (QWidget* w = csomRow->itemAt(i)->widget())
            w->setVisible(Beall.Vantermdij);
    }
    csomLabel->setVisible(Beall.Vantermdij);

    form->addRow(addFlag(QStringLiteral("eloleg"), QStringLiteral("Előleg")));
    form->addRow(addFlag(QStringLiteral("osszarmegad"),
                         QStringLiteral("Össz.árra kérdez egységár helyett")));
    form->addRow(addFlag(QStringLiteral("fiktiv"), QStringLiteral("Szolgáltatás")));
    form->addRow(
        addFlag(QStringLiteral("kozv_szolgaltatas"), QStringLiteral("Közvetített szolgáltatás")));
    form->addRow(addFlag(QStringLiteral("neta"), QStringLiteral("NETA")));
    form->addRow(addFlag(QStringLiteral("jovedeki"), QStringLiteral("Jövedéki termék")));
    QCheckBox* csomszer = addFlag(QStringLiteral("csomszer_forg_hoz"),
                                  QStringLiteral("Csomagolószer forgalomba hozás"));
    QCheckBox* reszenkent = addFlag(QStringLiteral("reszenkent_forg_hoz"),
                                    QStringLiteral("Csomagolás részeként forgalomba hozás"));
    form->addRow(csomszer);
    form->addRow(reszenkent);
    csomszer->setVisible(Beall.Vantermdij);
    reszenkent->setVisible(Beall.Vantermdij);

    // Second tab.
    auto* form2 = new QFormLayout(page2_);
    QLineEdit* gariido = addLine(QStringLiteral("gariido"), 50);
    auto* gariLabel = new QLabel(QStringLiteral("Garancia idő"), this);
    form2->addRow(gariLabel, gariido);
    auto* levels = new QGridLayout;
    for (int level = 1; level <= 4; ++level) {
        const QString n = QString::number(level);
        levels->addWidget(new QLabel(QStringLiteral("Nettó (%1)").arg(n), this), level - 1, 0);
        levels->addWidget(addMoney(CikkNettoMezo(level)), level - 1, 1);
        levels->addWidget(new QLabel(QStringLiteral("Áfa (%1)").arg(n), this), level - 1, 2);
        QLineEdit* a = addMoney(CikkAfaMezo(level));
        a->setReadOnly(true);
        levels->addWidget(a, level - 1, 3);
        levels->addWidget(new QLabel(QStringLiteral("Bruttó (%1)").arg(n), this), level - 1, 4);
        levels->addWidget(addMoney(CikkBruttoMezo(level)), level - 1, 5);
    }
    form2->addRow(levels);
    form2->addRow(QStringLiteral("Termékszám"), addLine(QStringLiteral("termekszam"), 20));
    auto* sulyLabel = new QLabel(QStringLiteral("Súly"), this);
    auto* suly = new QLineEdit(this);
    suly->setObjectName(QStringLiteral("suly"));
    suly->setAlignment(Qt::AlignRight);
    suly->installEventFilter(this);
    kotes_.add(QStringLiteral("suly"), suly, CikkKotes::Number, FloatFormatForTag(2, true));
    form2->addRow(sulyLabel, suly);
    megjegyzes_ = new QPlainTextEdit(this);
    megjegyzes_->setObjectName(QStringLiteral("megjegyzes"));
    megjegyzes_->setTabChangesFocus(true);
    kotes_.add(QStringLiteral("megjegyzes"), megjegyzes_, CikkKotes::Text);
    form2->addRow(QStringLiteral("Megjegyzés"), megjegyzes_);
    auto* gariszovegLabel = new QLabel(QStringLiteral("Garancia szöveg"), this);
    QLineEdit* gariszoveg = addLine(QStringLiteral("gariszoveg"), 100);
    form2->addRow(gariszovegLabel, gariszoveg);
    QCheckBox* termdijas =
        addFlag(QStringLiteral("termdijas"), QStringLiteral("Termékdíj fizetési kötelezettség"));
    QCheckBox* eprdijas =
        addFlag(QStringLiteral("eprdijas"), QStringLiteral("EPR fizetési kötelezettség"));
    form2->addRow(termdijas);
    form2->addRow(eprdijas);

    sulyLabel->setVisible(Beall.Vansuly);
    suly->setVisible(Beall.Vansuly);
    for (QWidget* w : {static_cast<QWidget*>(gariLabel), static_cast<QWidget*>(gariido),
                       static_cast<QWidget*>(gariszovegLabel), static_cast<QWidget*>(gariszoveg)})
        w->setVisible(Beall.Vangari);
    termdijas->setVisible(Beall.Vantermdij);
    eprdijas->setVisible(Beall.Vanepr);
}

bool Tfrm_CikkSzerkeszt::load(const QString& code) {
    mem_.clear();
    if (!code.isEmpty()) {
        QSqlQuery q(MainDb());
        q.setForwardOnly(true);
        QStringList sql = {QStringLiteral("SELECT * FROM cikkszam"), QStringLiteral("WHERE 1=1")};
        SqlSetWhere(sql, QStringLiteral("cikkszam = ") + SqlQuote(code), true);
        if (!q.exec(sql.join(QLatin1Char(' '))))
            throw SqlError::fromQt(q.lastError());
        if (!q.next())
            return false;
        MemCopyRecord(q.record(), mem_);
        new_ = false;
        edit(QStringLiteral("cikkszam"))->setReadOnly(true);
    } else {
        mem_.insert();
        CikkKotes::fillEmpty(mem_);
        CikkAlapBeallit(mem_);
        new_ = true;
    }
    SqlFillDBCombo(szarmazas_,
                   QStringLiteral("SELECT szarmazas FROM szarmazas ORDER BY szarmazas;"),
                   QString());
    SqlFillDBCombo(kategoria_,
                   QStringLiteral("SELECT kategoria FROM kategoria ORDER BY kategoria;"),
                   QString());
    SqlFillDBCombo(mert_, QStringLiteral("SELECT mert FROM mert ORDER BY mert;"), QString());
    kotes_.showAll(mem_);
    afakodNev_->setText(LookupName(VarIntDef(mem_.value(QStringLiteral("afakod")), 0),
                                   QStringLiteral("afakod"), QString()));
    csomagolasNev_->setText(LookupName(VarIntDef(mem_.value(QStringLiteral("csomagolas")), 0),
                                       QStringLiteral("csomagolas"), QString()));
    setDerivedLook();
    return true;
}

void Tfrm_CikkSzerkeszt::setDerivedLook() {
    // The values that follow from the typed ones stay reachable by mouse but
    // are skipped by the Tab key and drawn like their background.
    for (int level = 0; level < 5; ++level) {
        QLineEdit* derived = edit(Beall.Alapnetto ? CikkBruttoMezo(level) : CikkNettoMezo(level));
        QLineEdit* master = edit(Beall.Alapnetto ? CikkNettoMezo(level) : CikkBruttoMezo(level));
        derived->setFocusPolicy(Qt::ClickFocus);
        derived->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        master->setFocusPolicy(Qt::StrongFocus);
        master->setStyleSheet(QString());
    }
}

void Tfrm_CikkSzerkeszt::recompute(bool fromNet) {
    CikkArak arak;
    for (int level = 0; level < 5; ++level) {
        arak[level].Netto = VarFloatDef(mem_.value(CikkNettoMezo(level)), 0);
        arak[level].Brutto = VarFloatDef(mem_.value(CikkBruttoMezo(level)), 0);
    }
    const double kulcs = VarFloatDef(mem_.value(QStringLiteral("afakulcs")), 0);
    if (fromNet)
        NettoBol(arak, kulcs);
    else
        BruttoBol(arak, kulcs);
    for (int level = 0; level < 5; ++level) {
        mem_.setValue(CikkNettoMezo(level), arak[level].Netto);
        mem_.setValue(CikkAfaMezo(level), arak[level].Afa);
        mem_.setValue(CikkBruttoMezo(level), arak[level].Brutto);
    }
    showPrices();
}

void Tfrm_CikkSzerkeszt::showPrices() {
    for (int level = 0; level < 5; ++level) {
        kotes_.show(mem_, CikkNettoMezo(level));
        kotes_.show(mem_, CikkAfaMezo(level));
        kotes_.show(mem_, CikkBruttoMezo(level));
    }
}

void Tfrm_CikkSzerkeszt::nettoBol() {
    kotes_.storeAll(mem_);
    recompute(true);
}

void Tfrm_CikkSzerkeszt::bruttoBol() {
    kotes_.storeAll(mem_);
    recompute(false);
}

void Tfrm_CikkSzerkeszt::afakodValasztva(int afakod, const QString& tm, const QString& nev,
                                         double kulcs) {
    kotes_.storeAll(mem_);
    mem_.setValue(QStringLiteral("afakod"), afakod);
    mem_.setValue(QStringLiteral("tm"), tm);
    mem_.setValue(QStringLiteral("afakulcs"), kulcs);
    // Code 18 is the margin scheme of used goods.
    if (afakod == 18)
        mem_.setValue(QStringLiteral("kulonb_szer_szab"), 2);
    kotes_.showAll(mem_);
    afakodNev_->setText(nev);
    if (QWidget* w = kotes_.control(QStringLiteral("afakulcs")))
        w->setFocus();
}

void Tfrm_CikkSzerkeszt::csomagolasValasztva(int csomagolas, const QString& nev) {
    kotes_.storeAll(mem_);
    mem_.setValue(QStringLiteral("csomagolas"), csomagolas);
    kotes_.show(mem_, QStringLiteral("csomagolas"));
    csomagolasNev_->setText(nev);
    if (QWidget* w = kotes_.control(QStringLiteral("osszarmegad")))
        w->setFocus();
}

QString Tfrm_CikkSzerkeszt::check() {
    auto text = [this](const char* f) {
        return VarStrDef(mem_.value(QString::fromLatin1(f)), QString());
    };
    if (text("cikkszam").isEmpty())
        return QStringLiteral("Termék cikkszámának megadása kötelező");
    if (text("cikkszam_nev").size() < 3)
        return QStringLiteral(
            "Termék nevének megadása kötelező, vagy termék neve legalább 3 betűs.");
    if (mem_.value(QStringLiteral("afakulcs")).isNull())
        return QStringLiteral("ÁFA kulcs értékének megadása kötelező");
    if (text("mert").isEmpty())
        return QStringLiteral("Mértékegység megadása kötelező");
    if (text("kodtipus").trimmed().isEmpty() && !text("vtsz").isEmpty())
        return QStringLiteral("Nincs kódtípus kiválasztva.");
    if (!new_)
        return QString();
    const QString code = SqlQuote(text("cikkszam"));
    // By the key itself: a row with an empty name holds the code as well.
    if (SqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam=") + code +
                   QStringLiteral(";"),
               0) > 0) {
        return QStringLiteral("Cikkszám már használatban van: ") +
               quoted(SqlStr(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam=") +
                                 code + QStringLiteral(";"),
                             QString()));
    }
    return QString();
}

bool Tfrm_CikkSzerkeszt::ok() {
    kotes_.storeAll(mem_);
    if (const QString hiba = check(); !hiba.isEmpty()) {
        MsgError(hiba, this);
        return false;
    }
    if (new_) {
        const QString same = SqlStr(
            QStringLiteral("SELECT CONCAT(cikkszam,' : ',cikkszam_nev) FROM cikkszam WHERE "
                           "UPPER(cikkszam_nev)=") +
                SqlQuote(
                    VarStrDef(mem_.value(QStringLiteral("cikkszam_nev")), QString()).toUpper()) +
                QStringLiteral(" LIMIT 1;"),
            QString());
        if (!same.isEmpty() &&
            !MsgYesNo(QStringLiteral("Ilyen nevű cikk már van a rendszerben:\r\n") + same +
                          QStringLiteral("\r\nFolytatod?"),
                      QStringLiteral("Kérdés"), this)) {
            if (QWidget* w = kotes_.control(QStringLiteral("cikkszam_nev")))
                w->setFocus();
            return false;
        }
    }
    if (isYes(mem_.value(QStringLiteral("tm")))) {
        mem_.setValue(QStringLiteral("afakulcs"), 0.0);
        mem_.setValue(QStringLiteral("afa"), 0.0);
        mem_.setValue(QStringLiteral("brutto"), mem_.value(QStringLiteral("netto")));
    }
    // At rate 0 this also makes gross equal net on the other levels.
    recompute(Beall.Alapnetto);
    if (!save())
        return false;
    saved_ = VarStrDef(mem_.value(QStringLiteral("cikkszam")), QString());
    QDialog::accept();
    return true;
}

bool Tfrm_CikkSzerkeszt::save() {
    try {
        SqlExec(new_ ? MemInsertSql(mem_, QStringLiteral("cikkszam"))
                     : MemUpdateSql(mem_, QStringLiteral("cikkszam"), QStringLiteral("cikkszam")));
        // Categories used by items become code-table rows named after their
        // code, the new item's own included.
        SqlExec(
            QStringLiteral("INSERT IGNORE INTO kategoria (kategoria,kategoria_nev) SELECT "
                           "DISTINCT kategoria,kategoria FROM cikkszam WHERE kategoria <> '';"));
    } catch (const std::exception& e) {
        const QString dup = DuplicateKeyText(e, [](const QString&) {
            return QStringLiteral("Cikkszám"); // the item table's only unique key
        });
        MsgError(dup.isEmpty() ? QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") +
                                     QString::fromUtf8(e.what())
                               : dup,
                 this);
        return false;
    }
    return true;
}

bool Tfrm_CikkSzerkeszt::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && e->type() == QEvent::FocusIn) {
        auto* le = qobject_cast<QLineEdit*>(w);
        if (!le || !le->isReadOnly())
            w->setStyleSheet(QStringLiteral("background: rgb(166,202,240);"));
    } else if (w && e->type() == QEvent::FocusOut) {
        w->setStyleSheet(QString());
        setDerivedLook();
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("netto")) || name == QLatin1String("gariido"))
            nettoBol();
        else if (name.startsWith(QLatin1String("brutto")) || name == QLatin1String("suly"))
            bruttoBol();
    }
    return QDialog::eventFilter(obj, e);
}

void Tfrm_CikkSzerkeszt::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && megjegyzes_->hasFocus() && !(e->modifiers() & Qt::ControlModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        ok();
        return;
    }
    if (enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfrm_CikkSzerkeszt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QLineEdit* code = edit(QStringLiteral("cikkszam"));
    if (!code->isReadOnly())
        code->setFocus();
}

bool CikkSzerkeszt(const QString& code, QString& saved) {
    Tfrm_CikkSzerkeszt dlg;
    saved.clear();
    if (!dlg.load(code))
        return false;
    if (ExecPlaced(&dlg, false) != QDialog::Accepted)
        return false;
    saved = dlg.savedCode();
    return true;
}
