// The item editor.
#include "master_data/CikkSzerkeszt.h"

#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkAlap.h"
#include "master_data/CikkArak.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/Torzsadat.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Csomagolas.h"
#include "master_data/data/Kategoria.h"
#include "master_data/data/KeyList.h"
#include "master_data/data/Mert.h"
#include "master_data/data/Szarmazas.h"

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
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frm_CikkSzerkeszt");

// The code-table pickers beside the fields. Each gives true and its value
// only when the user chose one.
bool valasztSzarmazas(const QString& current, QString& key) {
    // Success is read from whether the picker filled Key, not from anything the picker returns.
    torzsadatStrValasztKod(current, true, QStringLiteral("szarmazas"), QStringLiteral("Származás"),
                           QString(), false, key);
    return !key.isEmpty();
}

bool valasztKategoria(const QString& current, QString& key) {
    torzsadatStrValasztKod(current, true, QStringLiteral("kategoria"),
                           QStringLiteral("Termék kategória"), QString(), false, key);
    return !key.isEmpty();
}

// Same pattern as the other pickers: an empty Unit after the picker means nothing was chosen.
bool valasztMert(const QString& current, QString& unit) {
    meValaszt(current, true, unit);
    return !unit.isEmpty();
}

bool valasztVtsz(const QString& current, QString& code) {
    vtszValaszt(current, true, code);
    return !code.isEmpty();
}

// Returns the picked VAT code and fills the out parameters; -1 means no choice, which is the value
// the caller checks before using them.
int valasztAfakod(int current, QString& tm, QString& name, Decimal& rate) {
    return afakodValaszt(current, true, tm, name, rate);
}

// Passes -1 as the current code. The caller treats a returned -1 as no choice and only then leaves
// the packaging unchanged.
int valasztCsomagolas(QString& name) {
    return torzsadatValaszt(-1, true, QStringLiteral("csomagolas"), QStringLiteral("Csomagolás"),
                            name, -1, QString(), false, false);
}

using masterdata::Cikk;
using masterdata::cikkTable;

// A price column's exact value for the level arithmetic, and back at the
// column's six decimals.
Decimal priceOf(const Cikk& c, const QString& column) {
    // Reads the column through the table's access by name, so the level loops can address netto1
    // to netto4 and the rest by a built column name instead of by member.
    return Decimal::fromVariant(cikkTable().value(c, column));
}

void setPrice(Cikk& c, const QString& column, const Decimal& value) {
    cikkTable().setValue(c, column, value.toString(6));
}

// Wraps the text in single quotes for display in the duplicate-code message only; nothing inside
// is escaped.
QString quoted(const QString& s) {
    return QStringLiteral("'") + s + QStringLiteral("'");
}

} // namespace

// Every widget and binding exists once the constructor returns, but they stay empty until load()
// fills the record and shows it.
Tfrm_CikkSzerkeszt::Tfrm_CikkSzerkeszt(QWidget* parent) : RekordSzerkeszt(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Termék adatok"));
    build();
}

// Gives the bound control only when it is a QLineEdit. A combo, check box or memo field gives
// null, so callers ask only for fields added as line edits.
QLineEdit* Tfrm_CikkSzerkeszt::edit(const QString& field) const {
    return qobject_cast<QLineEdit*>(kotes_.control(field));
}

// The dialog filters the money fields' events, so leaving one reaches eventFilter and recomputes
// the prices. The object name equals the column name, and eventFilter relies on that.
QLineEdit* Tfrm_CikkSzerkeszt::addMoney(const QString& field) {
    auto* e = new QLineEdit(this);
    e->setObjectName(field);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    // Grouped as every amount the user reads ("1 234,50"); the field takes
    // the digits typed with or without the blanks.
    kotes_.add(field, e, FieldBinding::Kind::Number, floatFormatOfTag(0, false));
    return e;
}

// limitToColumns runs after buildFields so that it sees every binding added there.
void Tfrm_CikkSzerkeszt::build() {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    page1_ = new QWidget(tabs_);
    page2_ = new QWidget(tabs_);
    tabs_->addTab(page1_, QStringLiteral("Termék adatok"));
    tabs_->addTab(page2_, QStringLiteral("Egyéb adatok"));
    layout->addWidget(tabs_);
    buildFields();
    kotes_.limitToColumns(cikkTable().name());
    addButtons(layout);
}

void Tfrm_CikkSzerkeszt::buildFields() {
    auto* form = new QFormLayout(page1_);
    // Puts the field, stretched, beside a "..." button. The button takes no focus, so Tab never
    // stops on it. The returned row lets a caller insert a name label between the field and the
    // button, at index 1.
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
    // An editable combo that never adds typed text to its list; the length limit goes on the inner
    // line edit. The filter is installed on that line edit too, because it is the widget that
    // takes focus.
    auto combo = [this](const QString& field, int maxLength) {
        auto* c = new QComboBox(this);
        c->setObjectName(field);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(maxLength);
        c->lineEdit()->installEventFilter(this);
        kotes_.add(field, c, FieldBinding::Kind::Text);
        return c;
    };

    QLineEdit* code = addLine(QStringLiteral("cikkszam"), 15);
    // Upper-cases the code while the user types. textEdited fires only for user edits, so
    // showAll's setText does not re-enter this handler. The cursor is put back because setText
    // moves it to the end.
    connect(code, &QLineEdit::textEdited, this, [code](const QString& t) {
        const int pos = code->cursorPosition();
        code->setText(t.toUpper());
        code->setCursorPosition(pos);
    });
    form->addRow(QStringLiteral("Cikkszám"), code);
    QLineEdit* name = addLine(QStringLiteral("cikkszam_nev"), 50);
    dbEditKeyCapital(name);
    form->addRow(QStringLiteral("Megnevezés"), name);
    form->addRow(QStringLiteral("Megnevezés 2. sor (max 255 betű)"),
                 addLine(QStringLiteral("cikkszam_nev2"), 255));
    kategoria_ = combo(QStringLiteral("kategoria"), 10);
    // The picker starts from the combo's text; cancelling leaves the typed text as it was.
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
    // The first entry is empty, so an item can have no code type. check() rejects that only when a
    // product code is given.
    kodtipus_ = new QComboBox(this);
    kodtipus_->setObjectName(QStringLiteral("kodtipus"));
    kodtipus_->addItems({QString(), QStringLiteral("VTSZ"), QStringLiteral("SZJ"),
                         QStringLiteral("KN"), QStringLiteral("AHK"), QStringLiteral("CSK"),
                         QStringLiteral("KT"), QStringLiteral("EJ"), QStringLiteral("TESZOR"),
                         QStringLiteral("OWN"), QStringLiteral("OTHER")});
    kotes_.add(QStringLiteral("kodtipus"), kodtipus_, FieldBinding::Kind::Choice);
    form->addRow(QStringLiteral("Termékkód típusa"), kodtipus_);

    // Read-only: the VAT code changes only through the picker, which ends in afakodValasztva.
    auto* afakod = new QLineEdit(this);
    afakod->setObjectName(QStringLiteral("afakod"));
    afakod->setReadOnly(true);
    kotes_.add(QStringLiteral("afakod"), afakod, FieldBinding::Kind::Integer);
    afakodNev_ = new QLabel(this);
    auto* afaRow = withButton(afakod, [this] {
        QString tm, nev;
        Decimal kulcs;
        // rec_.afakod is current here even if other fields are not yet stored, because only
        // afakodValasztva writes this field.
        const int kod = valasztAfakod(rec_.afakod, tm, nev, kulcs);
        if (kod != -1)
            afakodValasztva(kod, tm, nev, kulcs);
    });
    // Index 1 puts the name label between the code field and the button, with stretch 2.
    afaRow->insertWidget(1, afakodNev_, 2);
    form->addRow(QStringLiteral("Áfakód"), afaRow);
    // The rate comes only from the chosen VAT code, so it is read-only.
    QLineEdit* kulcs = addMoney(QStringLiteral("afakulcs"));
    kulcs->setReadOnly(true);
    form->addRow(QStringLiteral("Áfakulcs"), kulcs);
    form->addRow(QStringLiteral("Nettó"), addMoney(QStringLiteral("netto")));
    // VAT is always derived by recompute, so the user cannot type it.
    QLineEdit* afa = addMoney(QStringLiteral("afa"));
    afa->setReadOnly(true);
    form->addRow(QStringLiteral("Áfa"), afa);
    form->addRow(QStringLiteral("Bruttó"), addMoney(QStringLiteral("brutto")));
    kulonb_ = new QComboBox(this);
    kulonb_->setObjectName(QStringLiteral("kulonb_szer_szab"));
    kulonb_->addItems({QStringLiteral("Nincs"), QStringLiteral("Utazási irodák"),
                       QStringLiteral("Használt cikkek"), QStringLiteral("Műalkotások"),
                       QStringLiteral("Régiségek")});
    // Bound by index, so the list order is the stored value: 0 is "Nincs" and 2 is "Használt
    // cikkek", the value afakodValasztva sets for code 18.
    kotes_.add(QStringLiteral("kulonb_szer_szab"), kulonb_, FieldBinding::Kind::Index);
    form->addRow(QStringLiteral("Különbözet szerinti szabályozás"), kulonb_);

    auto* csomagolas = new QLineEdit(this);
    csomagolas->setObjectName(QStringLiteral("csomagolas"));
    csomagolas->setReadOnly(true);
    kotes_.add(QStringLiteral("csomagolas"), csomagolas, FieldBinding::Kind::Integer);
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
    // Each widget of the row is hidden one by one, and the label separately, because a nested row
    // layout has no visibility of its own.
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
    // Levels 1 to 4 fill grid rows 0 to 3. Each row holds the net, read-only VAT and gross fields
    // of one level. The bindings are named by cikkNettoMezo, cikkAfaMezo and cikkBruttoMezo, and
    // those same names are used later to find the fields.
    for (int level = 1; level <= 4; ++level) {
        const QString n = QString::number(level);
        levels->addWidget(new QLabel(QStringLiteral("Nettó (%1)").arg(n), this), level - 1, 0);
        levels->addWidget(addMoney(cikkNettoMezo(level)), level - 1, 1);
        levels->addWidget(new QLabel(QStringLiteral("Áfa (%1)").arg(n), this), level - 1, 2);
        QLineEdit* a = addMoney(cikkAfaMezo(level));
        a->setReadOnly(true);
        levels->addWidget(a, level - 1, 3);
        levels->addWidget(new QLabel(QStringLiteral("Bruttó (%1)").arg(n), this), level - 1, 4);
        levels->addWidget(addMoney(cikkBruttoMezo(level)), level - 1, 5);
    }
    form2->addRow(levels);
    form2->addRow(QStringLiteral("Termékszám"), addLine(QStringLiteral("termekszam"), 20));
    auto* sulyLabel = new QLabel(QStringLiteral("Súly"), this);
    auto* suly = new QLineEdit(this);
    suly->setObjectName(QStringLiteral("suly"));
    suly->setAlignment(Qt::AlignRight);
    suly->installEventFilter(this);
    // The weight has its own binding with two decimals and its own event filter, so leaving it
    // reaches eventFilter like the price fields.
    kotes_.add(QStringLiteral("suly"), suly, FieldBinding::Kind::Number, floatFormatOfTag(2, true));
    form2->addRow(sulyLabel, suly);
    megjegyzes_ = new QPlainTextEdit(this);
    megjegyzes_->setObjectName(QStringLiteral("megjegyzes"));
    // Tab leaves the memo instead of inserting a tab. Enter is handled in keyPressEvent.
    megjegyzes_->setTabChangesFocus(true);
    kotes_.add(QStringLiteral("megjegyzes"), megjegyzes_, FieldBinding::Kind::Text);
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

    // Optional fields are hidden by the settings but stay bound, so they are still loaded and
    // stored.
    sulyLabel->setVisible(Beall.Vansuly);
    suly->setVisible(Beall.Vansuly);
    for (QWidget* w : {static_cast<QWidget*>(gariLabel), static_cast<QWidget*>(gariido),
                       static_cast<QWidget*>(gariszovegLabel), static_cast<QWidget*>(gariszoveg)})
        w->setVisible(Beall.Vangari);
    termdijas->setVisible(Beall.Vantermdij);
    eprdijas->setVisible(Beall.Vanepr);
}

// The record is reset before the read. When the code names no item, false comes back before any
// widget is touched, so the dialog is not shown.
bool Tfrm_CikkSzerkeszt::load(const QString& code) {
    rec_ = Cikk();
    if (!code.isEmpty()) {
        const auto row = masterdata::CikkStore().read(code);
        if (!row)
            return false;
        rec_ = *row;
        new_ = false;
        // The code is the key of an existing row, so it is frozen. check() also skips the
        // uniqueness test for existing items.
        edit(QStringLiteral("cikkszam"))->setReadOnly(true);
    } else {
        // A new item starts from the settings' defaults, and its code stays editable.
        cikkAlapBeallit(rec_);
        new_ = true;
    }
    // The code-table lists are refilled on each load, and the loaded item's text is kept in the
    // combo.
    fillComboKeepingText(szarmazas_, masterdata::keyList(masterdata::szarmazasTable()));
    fillComboKeepingText(kategoria_, masterdata::keyList(masterdata::kategoriaTable()));
    fillComboKeepingText(mert_, masterdata::keyList(masterdata::mertTable()));
    showAll();
    // The VAT code's and packaging's names are looked up separately, because the record holds only
    // their codes. A code with no row gives an empty label.
    const auto afakod = masterdata::AfakodStore().read(rec_.afakod);
    afakodNev_->setText(afakod ? afakod->afakod_nev : QString());
    const auto csomagolas = masterdata::CsomagolasStore().read(rec_.csomagolas);
    csomagolasNev_->setText(csomagolas ? csomagolas->csomagolas_nev : QString());
    setDerivedLook();
    return true;
}

void Tfrm_CikkSzerkeszt::storeAll() {
    kotes_.storeAll(cikkTable(), rec_);
}

void Tfrm_CikkSzerkeszt::showAll() {
    kotes_.showAll(cikkTable(), rec_);
}

// Runs over all five levels. Alapnetto picks the side the user types. For example, with Alapnetto
// true every gross field gets click-only focus and the window background, and every net field gets
// Tab focus and the default look. Both sides are reset on each call.
void Tfrm_CikkSzerkeszt::setDerivedLook() {
    // The values that follow from the typed ones stay reachable by mouse but
    // are skipped by the Tab key and drawn like their background.
    for (int level = 0; level < 5; ++level) {
        QLineEdit* derived = edit(Beall.Alapnetto ? cikkBruttoMezo(level) : cikkNettoMezo(level));
        QLineEdit* master = edit(Beall.Alapnetto ? cikkNettoMezo(level) : cikkBruttoMezo(level));
        derived->setFocusPolicy(Qt::ClickFocus);
        derived->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
        master->setFocusPolicy(Qt::StrongFocus);
        master->setStyleSheet(QString());
    }
}

// Works on rec_, not on the widgets, so callers must storeAll() first. The one rate in
// rec_.afakulcs applies to every level. On failure the local copy is dropped and rec_ keeps what
// was stored.
bool Tfrm_CikkSzerkeszt::recompute(bool fromNet) {
    CikkArak arak;
    for (int level = 0; level < 5; ++level) {
        arak[level].Netto = priceOf(rec_, cikkNettoMezo(level));
        arak[level].Brutto = priceOf(rec_, cikkBruttoMezo(level));
    }
    const Decimal& kulcs = rec_.afakulcs;
    try {
        if (fromNet)
            pricesFromNet(arak, kulcs);
        else
            pricesFromGross(arak, kulcs);
    } catch (const std::exception& e) {
        // The typed prices stay in their fields; the others wait for the
        // next try.
        msgError(QString::fromUtf8(e.what()), this);
        return false;
    }
    // Net, VAT and gross are written back for each level, including the side that was typed, so
    // all three come out of the same arithmetic.
    for (int level = 0; level < 5; ++level) {
        setPrice(rec_, cikkNettoMezo(level), arak[level].Netto);
        setPrice(rec_, cikkAfaMezo(level), arak[level].Afa);
        setPrice(rec_, cikkBruttoMezo(level), arak[level].Brutto);
    }
    showPrices();
    return true;
}

// Redraws only the fifteen price fields (three per level, five levels), leaving the other fields
// as the user left them.
void Tfrm_CikkSzerkeszt::showPrices() {
    for (int level = 0; level < 5; ++level)
        for (const QString& column :
             {cikkNettoMezo(level), cikkAfaMezo(level), cikkBruttoMezo(level)})
            kotes_.show(cikkTable(), rec_, column);
}

// Stores every field, not just the one left, then derives VAT and gross from net.
void Tfrm_CikkSzerkeszt::nettoBol() {
    storeAll();
    recompute(true);
}

void Tfrm_CikkSzerkeszt::bruttoBol() {
    storeAll();
    recompute(false);
}

void Tfrm_CikkSzerkeszt::afakodValasztva(int afakod, const QString& tm, const QString& nev,
                                         const Decimal& kulcs) {
    // Stored first because showAll below redraws every field from rec_, which would otherwise wipe
    // unsaved typing.
    storeAll();
    rec_.afakod = afakod;
    rec_.tm = isYes(tm);
    // Prices are not recomputed here; that happens when a price field loses focus or on OK. The
    // rate's field has no handler for leaving it.
    rec_.afakulcs = kulcs.rounded(2);
    // Code 18 is the margin scheme of used goods.
    if (afakod == 18)
        rec_.kulonb_szer_szab = 2;
    // showAll is used instead of showing single fields, so the margin-scheme combo shows its
    // forced value as well.
    showAll();
    afakodNev_->setText(nev);
    if (QWidget* w = kotes_.control(QStringLiteral("afakulcs")))
        w->setFocus();
}

void Tfrm_CikkSzerkeszt::csomagolasValasztva(int csomagolas, const QString& nev) {
    storeAll();
    rec_.csomagolas = csomagolas;
    // Only the packaging field is redrawn; the rest of rec_ was just stored from the widgets.
    kotes_.show(cikkTable(), rec_, QStringLiteral("csomagolas"));
    csomagolasNev_->setText(nev);
    if (QWidget* w = kotes_.control(QStringLiteral("osszarmegad")))
        w->setFocus();
}

// Returns the first failing rule's message, or empty when all pass. For example, a two-letter name
// such as "AB" fails the length rule.
QString Tfrm_CikkSzerkeszt::check() {
    if (rec_.cikkszam.isEmpty())
        return QStringLiteral("Termék cikkszámának megadása kötelező");
    if (rec_.cikkszam_nev.size() < 3)
        return QStringLiteral(
            "Termék nevének megadása kötelező, vagy termék neve legalább 3 betűs.");
    // The rate is tested on the text shown in its field rather than on rec_.
    if (kotes_.text(QStringLiteral("afakulcs")).trimmed().isEmpty())
        return QStringLiteral("ÁFA kulcs értékének megadása kötelező");
    if (rec_.mert.isEmpty())
        return QStringLiteral("Mértékegység megadása kötelező");
    if (rec_.kodtipus.trimmed().isEmpty() && !rec_.vtsz.isEmpty())
        return QStringLiteral("Nincs kódtípus kiválasztva.");
    if (!new_)
        return QString();
    // By the key itself: a row with an empty name holds the code as well.
    if (const auto used = masterdata::CikkStore().read(rec_.cikkszam))
        return QStringLiteral("Cikkszám már használatban van: ") + quoted(used->cikkszam_nev);
    return QString();
}

bool Tfrm_CikkSzerkeszt::ok() {
    // The widgets are stored first, because check() and the name lookup read rec_.
    storeAll();
    if (const QString hiba = check(); !hiba.isEmpty()) {
        msgError(hiba, this);
        return false;
    }
    if (new_) {
        // A same-name item is found without regard to case, by upper-casing both sides. It is only
        // a warning: the user may go on, and answering No returns to the name field with nothing
        // saved.
        const QString same =
            sqlStr(QStringLiteral("SELECT CONCAT(cikkszam,' : ',cikkszam_nev) FROM cikkszam WHERE "
                                  "UPPER(cikkszam_nev) = ? LIMIT 1;"),
                   {rec_.cikkszam_nev.toUpper()}, QString());
        if (!same.isEmpty() &&
            !msgYesNo(QStringLiteral("Ilyen nevű cikk már van a rendszerben:\r\n") + same +
                          QStringLiteral("\r\nFolytatod?"),
                      QStringLiteral("Kérdés"), this)) {
            if (QWidget* w = kotes_.control(QStringLiteral("cikkszam_nev")))
                w->setFocus();
            return false;
        }
    }
    // A tm item is saved with rate and VAT zero and gross equal to net.
    if (rec_.tm) {
        rec_.afakulcs = Decimal(0);
        rec_.afa = Decimal(0);
        rec_.brutto = rec_.netto;
    }
    // At rate 0 this also makes gross equal net on the other levels.
    if (!recompute(Beall.Alapnetto) || !save())
        return false;
    // The code is kept for cikkSzerkeszt to hand back; it is set only after a successful save.
    saved_ = rec_.cikkszam;
    QDialog::accept();
    return true;
}

bool Tfrm_CikkSzerkeszt::save() {
    try {
        // Writing the item and adding its category to the code table happen inside one transaction
        // callback. A failed update throws, so the failure reaches the catch below in the same way
        // as an SQL error.
        db::runTransaction(
            QStringLiteral("a(z) ") + rec_.cikkszam + QStringLiteral(" cikk mentése"), [this] {
                const masterdata::CikkStore store;
                if (new_)
                    store.insertIn(rec_);
                else if (!store.updateIn(rec_))
                    throw SqlError(QStringLiteral("A cikket időközben törölték."), 0);
                // Categories used by items become code-table rows
                // named after their code, the new item's own
                // included.
                masterdata::KategoriaStore().addUsedByItems();
            });
    } catch (const std::exception& e) {
        // Every unique-key violation is reported against the item code field.
        saveFailed(e, [](const QString&) {
            return QStringLiteral("Cikkszám"); // the item table's only unique key
        });
        return false;
    }
    return true;
}
// markFocus sees every filtered event. On focus-out, the derived look is redone and the side
// chosen by the object name drives the prices. For example, leaving "netto2" or "netto" runs
// nettoBol, and leaving "brutto3" runs bruttoBol. A combo's inner line edit has no such name, so
// leaving it does not recompute.
bool Tfrm_CikkSzerkeszt::eventFilter(QObject* obj, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(obj);
    markFocus(w, e, false);
    if (w && e->type() == QEvent::FocusOut) {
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
    // Enter in the memo without Ctrl skips RekordSzerkeszt's handler and goes to QDialog's.
    // Ctrl+Enter in the memo, and Enter anywhere else, reach RekordSzerkeszt::keyPressEvent.
    if (enter && megjegyzes_->hasFocus() && !(e->modifiers() & Qt::ControlModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    RekordSzerkeszt::keyPressEvent(e);
}

void Tfrm_CikkSzerkeszt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus goes to the code only for a new item, because an existing item's code is read-only.
    QLineEdit* code = edit(QStringLiteral("cikkszam"));
    if (!code->isReadOnly())
        code->setFocus();
}

bool cikkSzerkeszt(const QString& code, QString& saved) {
    Tfrm_CikkSzerkeszt dlg;
    // Saved is emptied before anything else, so every false path leaves it empty, including an
    // unknown code, which never shows the dialog.
    saved.clear();
    if (!dlg.load(code))
        return false;
    if (execPlaced(&dlg, false) != QDialog::Accepted)
        return false;
    saved = dlg.savedCode();
    return true;
}
