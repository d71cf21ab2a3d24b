// The document editor window: header copy, lines, keys, formats and its commands.
#include "documents/Mozgas.h"
#include "documents/SorImport.h"
#include "documents/SorModel.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"

#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/dialogs/DatumMezo.h"
#include "foundation/money/Decimal.h"

#include "documents/BizValaszto.h"
#include "documents/DocumentOutput.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/Zaradek.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/EditMask.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/Ugyfel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Edit masks of the header fields that are not taken from the settings.
const QString kAdoszam2Maszk = QStringLiteral("99999999-9-99;0;_");
const QString kKozadoszamMaszk = QStringLiteral(">LLaaaaaaaaaaaaa;0;_");
const QString kIdoszakMaszk = QStringLiteral("9999.99.99;1;_");

// A remark template with the header's columns filled in: <name>, [name],
// {name} or %name% (any case) becomes the column's value as the fields show
// it (numbers with a decimal comma, dates as 2024.05.01).
QString fillTemplate(const docdata::Document& d, const QString& templ) {
    static const char* const wrappers[][2] = {{"<", ">"}, {"[", "]"}, {"{", "}"}, {"%", "%"}};
    QString out = templ;
    for (const db::Column<docdata::Document>& c : docdata::documentTable().columns()) {
        const QVariant v = c.get(d);
        QString text;
        if (v.isNull())
            text = QString();
        else if (c.kind == db::ColumnKind::Number)
            text =
                Decimal::fromVariant(v).toShortString().replace(QLatin1Char('.'), QLatin1Char(','));
        else if (c.kind == db::ColumnKind::Date)
            text = v.toDate().toString(u"yyyy.MM.dd");
        else
            text = v.toString();
        for (const auto& w : wrappers)
            out.replace(QLatin1String(w[0]) + c.name + QLatin1String(w[1]), text,
                        Qt::CaseInsensitive);
    }
    return out;
}

bool isEnterKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

Tfrm_Mozgas::Tfrm_Mozgas(const QString& szlatip, int szla, QWidget* parent)
    : QDialog(parent), kind_(DocKind::Invoice), szla_(szla) {
    // The caller's letter until the record is read.
    const StoredKind k = storedKindFromSql(szlatip);
    kind_ = k.kind;
    letterKind_ = k.letter;
    setObjectName(QStringLiteral("frm_Mozgas"));
    setWindowTitle(QStringLiteral("Számla készítés"));
    setStyleSheet(focusStyleSheet());
    build();
    buildActions();
    kotesekBeallit();
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Enter walks to the next field that takes typing (a memo keeps it as a line
// break, a button as its press), so the header is filled in without the mouse.
bool Tfrm_Mozgas::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (!isEnterKey(k) || (k->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the field with the focus walks on (not its containers, which see
    // a key that the field let pass).
    if (!w || w != QApplication::focusWidget() || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QPushButton*>(w))
        return QDialog::eventFilter(watched, e);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return QDialog::eventFilter(watched, e);
    // The picker buttons beside the fields are reached by Tab.
    focusNextField(w, true);
    return true;
}

// ---- building ----

QLineEdit* Tfrm_Mozgas::addEdit(QWidget* parent, const QString& field, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(field);
    e->setReadOnly(readOnly);
    // A field that only shows a value is no stop of Tab.
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    kotesek_.push_back({e, field, !readOnly});
    if (!readOnly)
        tagged_ << e;
    return e;
}

void Tfrm_Mozgas::maszkol(QWidget* w, const QString& field, const QString& maszk) {
    for (Kotes& k : kotesek_)
        if (k.w == w && k.field == field)
            k.maszk = maszk;
}

void Tfrm_Mozgas::build() {
    auto* lay = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    auto* ug = new QGridLayout(upper);
    szlastr_ = new QLabel(upper);
    szlastr_->setObjectName(QStringLiteral("szlastr"));
    QFont big = szlastr_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    szlastr_->setFont(big);
    tipNev_ = new QLabel(upper);
    tipNev_->setObjectName(QStringLiteral("tipNev"));
    vatMode_ = new QLabel(upper);
    ug->addWidget(szlastr_, 0, 0);
    ug->addWidget(tipNev_, 0, 1);
    ug->addWidget(vatMode_, 1, 1);
    auto* boxes = new QHBoxLayout;
    konyvelve_ = new QCheckBox(QStringLiteral("Könyvelve"), upper);
    fizetve_ = new QCheckBox(QStringLiteral("Fizetve"), upper);
    afasBox_ = new QCheckBox(QStringLiteral("ÁFÁ-s"), upper);
    storno_ = new QCheckBox(QStringLiteral("Sztornó"), upper);
    maganszemely_ = new QCheckBox(QStringLiteral("Magánszemély"), upper);
    for (QCheckBox* c : {konyvelve_, fizetve_, afasBox_, storno_}) {
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
        boxes->addWidget(c);
    }
    boxes->addWidget(maganszemely_);
    tagged_ << maganszemely_;
    ug->addLayout(boxes, 2, 0, 1, 2);

    auto* form = new QFormLayout;
    auto* ugyfelRow = new QHBoxLayout;
    ugyfelRow->addWidget(addEdit(upper, QStringLiteral("ugyfel_nev"), true));
    ugyfelGomb_ = new QPushButton(QStringLiteral("..."), upper);
    ugyfelGomb_->setObjectName(QStringLiteral("ugyfelGomb"));
    ugyfelRow->addWidget(ugyfelGomb_);
    form->addRow(QStringLiteral("Ügyfél"), ugyfelRow);
    form->addRow(QStringLiteral("Kiadva"), addEdit(upper, QStringLiteral("dat_kiadva"), true));
    teljPicker_ = new TDatumMezo(upper);
    teljPicker_->setObjectName(QStringLiteral("teljesites"));
    teljPicker_->setCalendarPopup(true);
    teljPicker_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    form->addRow(QStringLiteral("Teljesülés"), teljPicker_);
    auto* fizRow = new QHBoxLayout;
    fizRow->addWidget(addEdit(upper, QStringLiteral("fiztip_nev"), true));
    fiztipGomb_ = new QPushButton(QStringLiteral("..."), upper);
    fiztipGomb_->setObjectName(QStringLiteral("fiztipGomb"));
    fizRow->addWidget(fiztipGomb_);
    form->addRow(QStringLiteral("Fizetés módja"), fizRow);
    hataridoPicker_ = new TDatumMezo(upper);
    hataridoPicker_->setObjectName(QStringLiteral("hatarido"));
    hataridoPicker_->setCalendarPopup(true);
    hataridoPicker_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    form->addRow(QStringLiteral("Fizetési határidő"), hataridoPicker_);
    netto_ = new QLabel(upper);
    netto_->setObjectName(QStringLiteral("nettoOsszeg"));
    brutto_ = new QLabel(upper);
    brutto_->setObjectName(QStringLiteral("bruttoOsszeg"));
    brutto_->setFont(big);
    form->addRow(QStringLiteral("Nettó"), netto_);
    form->addRow(QStringLiteral("Bruttó"), brutto_);
    ug->addLayout(form, 3, 0, 1, 2);
    auto* more = new QPushButton(QStringLiteral("..."), upper);
    more->setObjectName(QStringLiteral("reszletek"));
    ug->addWidget(more, 4, 1, Qt::AlignRight);
    lay->addWidget(upper);

    // Detail panel, hidden at start.
    detail_ = new QWidget(this);
    auto* df = new QFormLayout(detail_);
    df->addRow(QStringLiteral("Kedv.%"), addEdit(detail_, QStringLiteral("kedvezmeny"), false));
    auto* devRow = new QHBoxLayout;
    devRow->addWidget(addEdit(detail_, QStringLiteral("vat"), true));
    devizaGomb_ = new QPushButton(QStringLiteral("..."), detail_);
    devizaGomb_->setObjectName(QStringLiteral("devizaGomb"));
    devRow->addWidget(devizaGomb_);
    df->addRow(QStringLiteral("Devizanem"), devRow);
    df->addRow(QStringLiteral("Árfolyam"), addEdit(detail_, QStringLiteral("vatszorzo"), false));
    auto* szlRow = new QHBoxLayout;
    szlRow->addWidget(addEdit(detail_, QStringLiteral("szallev"), true));
    auto* szallevGomb = new QPushButton(QStringLiteral("..."), detail_);
    szallevGomb->setToolTip(QStringLiteral("Szállítólevél szám generálás"));
    szlRow->addWidget(szallevGomb);
    df->addRow(QStringLiteral("Száll.lev."), szlRow);
    df->addRow(QStringLiteral("Fiz.dátuma"), addEdit(detail_, QStringLiteral("dat_fizetve"), true));
    df->addRow(QStringLiteral("Befizetés bizonylat"),
               addEdit(detail_, QStringLiteral("fizbiz"), false));
    df->addRow(QStringLiteral("Eredeti bizonylat"),
               addEdit(detail_, QStringLiteral("eredetistr"), false));
    df->addRow(QStringLiteral("Alkalmazott"),
               addEdit(detail_, QStringLiteral("alkalmazott"), true));
    auto* honapRow = new QHBoxLayout;
    QLineEdit* tol = addEdit(detail_, QStringLiteral("idoszak_tol"), false);
    QLineEdit* ig = addEdit(detail_, QStringLiteral("idoszak_ig"), false);
    maszkol(tol, QStringLiteral("idoszak_tol"), kIdoszakMaszk);
    maszkol(ig, QStringLiteral("idoszak_ig"), kIdoszakMaszk);
    honapRow->addWidget(tol);
    honapRow->addWidget(ig);
    df->addRow(QStringLiteral("Hónap (fizetési időszak)"), honapRow);
    const std::pair<const char*, const char*> cim[] = {{"Irsz.", "szla_irsz"},
                                                       {"Város", "szla_varos"},
                                                       {"Kerület", "szla_kerulet"},
                                                       {"Közterület", "szla_cim"},
                                                       {"Közter.jellege", "szla_kozterulet"},
                                                       {"Házszám", "szla_hazszam"},
                                                       {"Épület", "szla_epulet"},
                                                       {"Lépcsőház", "szla_lepcsohaz"},
                                                       {"Szint", "szla_szint"},
                                                       {"Ajtó", "szla_ajto"}};
    for (const auto& [cap, field] : cim)
        df->addRow(QString::fromUtf8(cap), addEdit(detail_, QString::fromLatin1(field), false));
    auto* adoRow = new QHBoxLayout;
    QLineEdit* adoszam = addEdit(detail_, QStringLiteral("adoszam"), false);
    maszkol(adoszam, QStringLiteral("adoszam"), Beall.Adoszammaszk);
    adoRow->addWidget(adoszam);
    adoszamGomb_ = new QPushButton(QStringLiteral("..."), detail_);
    adoszamGomb_->setObjectName(QStringLiteral("adoszamGomb"));
    adoRow->addWidget(adoszamGomb_);
    df->addRow(QStringLiteral("Adószám - vagy csoport tag (4)"), adoRow);
    QLineEdit* adoszam2 = addEdit(detail_, QStringLiteral("adoszam2"), false);
    maszkol(adoszam2, QStringLiteral("adoszam2"), kAdoszam2Maszk);
    df->addRow(QStringLiteral("Csoport azonosító (5)"), adoszam2);
    QLineEdit* kozadoszam = addEdit(detail_, QStringLiteral("kozadoszam"), false);
    maszkol(kozadoszam, QStringLiteral("kozadoszam"), kKozadoszamMaszk);
    df->addRow(QStringLiteral("Közösségi adószám"), kozadoszam);
    QLineEdit* bankszamla = addEdit(detail_, QStringLiteral("bankszamla"), false);
    maszkol(bankszamla, QStringLiteral("bankszamla"), Beall.Bankmaszk);
    df->addRow(QStringLiteral("Bankszámla"), bankszamla);
    df->addRow(QStringLiteral("Rendelésszám"),
               addEdit(detail_, QStringLiteral("rendelesszam"), false));
    df->addRow(QStringLiteral("Szerződésszám"),
               addEdit(detail_, QStringLiteral("szerzodesszam"), false));
    auto* bankRow = new QHBoxLayout;
    tbank_ = new QComboBox(detail_);
    tbank_->setObjectName(QStringLiteral("tbank"));
    tbank_->setEditable(true);
    kotesek_.push_back({tbank_, QStringLiteral("tbank"), true});
    maszkol(tbank_, QStringLiteral("tbank"), Beall.Bankmaszk);
    tagged_ << tbank_;
    bankRow->addWidget(tbank_);
    auto* bankGomb = new QPushButton(QStringLiteral("..."), detail_);
    bankRow->addWidget(bankGomb);
    df->addRow(QStringLiteral("Saját bankszámla"), bankRow);
    df->addRow(QStringLiteral("SWIFT"), addEdit(detail_, QStringLiteral("swift"), false));
    df->addRow(QStringLiteral("IBAN"), addEdit(detail_, QStringLiteral("iban"), false));
    auto* tadoRow = new QHBoxLayout;
    QLineEdit* tadoszam = addEdit(detail_, QStringLiteral("tadoszam"), true);
    maszkol(tadoszam, QStringLiteral("tadoszam"), Beall.Adoszammaszk);
    tadoRow->addWidget(tadoszam);
    sajatAdoszamGomb_ = new QPushButton(QStringLiteral("..."), detail_);
    tadoRow->addWidget(sajatAdoszamGomb_);
    df->addRow(QStringLiteral("Saját adószám"), tadoRow);
    auto* megj = new QPlainTextEdit(detail_);
    megj->setObjectName(QStringLiteral("megjegyzes"));
    kotesek_.push_back({megj, QStringLiteral("megjegyzes"), true});
    tagged_ << megj;
    auto* megjRow = new QHBoxLayout;
    megjRow->addWidget(megj);
    auto* megjGomb = new QPushButton(QStringLiteral("..."), detail_);
    megjRow->addWidget(megjGomb);
    df->addRow(QStringLiteral("Megjegyzés"), megjRow);
    auto* mozgaz = new QPlainTextEdit(detail_);
    mozgaz->setObjectName(QStringLiteral("mozgaz"));
    kotesek_.push_back({mozgaz, QStringLiteral("mozgaz"), true});
    tagged_ << mozgaz;
    df->addRow(QStringLiteral("Hivatkozás (max három sor)"), mozgaz);
    const std::pair<const char*, const char*> checks[] = {
        {"Időszakos elszámolás", "idoszakoselszamolas"},
        {"Fizetendő felirat", "vanfizetendo"},
        {"Posta cím?", "kellszallcim"}};
    for (const auto& [cap, field] : checks) {
        auto* c = new QCheckBox(QString::fromUtf8(cap), detail_);
        const bool editable = QLatin1String(field) != QLatin1String("kellszallcim");
        kotesek_.push_back({c, QString::fromLatin1(field), editable});
        if (editable)
            tagged_ << c;
        else
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
        df->addRow(QString(), c);
    }
    kotesek_.push_back({maganszemely_, QStringLiteral("maganszemely"), true});
    auto* scroll = new QScrollArea(this);
    // Tab and Enter go straight from the upper fields into the details.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(detail_);
    scroll->setWidgetResizable(true);
    scroll->setVisible(false);
    lay->addWidget(scroll);
    connect(more, &QPushButton::clicked, this,
            [scroll] { scroll->setVisible(!scroll->isVisible()); });

    buttons_ = {ugyfelGomb_,  fiztipGomb_, devizaGomb_,       szallevGomb,
                adoszamGomb_, bankGomb,    sajatAdoszamGomb_, megjGomb};
    connect(ugyfelGomb_, &QPushButton::clicked, this, &Tfrm_Mozgas::ugyfelValaszt);
    connect(fiztipGomb_, &QPushButton::clicked, this, &Tfrm_Mozgas::fiztipValaszt);
    connect(devizaGomb_, &QPushButton::clicked, this, &Tfrm_Mozgas::devizaValaszt);
    connect(szallevGomb, &QPushButton::clicked, this, &Tfrm_Mozgas::szallevGeneral);
    connect(adoszamGomb_, &QPushButton::clicked, this, &Tfrm_Mozgas::adoszamEllenoriz);
    connect(bankGomb, &QPushButton::clicked, this, &Tfrm_Mozgas::bankValaszt);
    connect(sajatAdoszamGomb_, &QPushButton::clicked, this, &Tfrm_Mozgas::sajatAdoszam);
    connect(megjGomb, &QPushButton::clicked, this, &Tfrm_Mozgas::megjegyzesValaszt);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    lines_ = new SorModel(this);
    grid_->setModel(lines_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    lay->addWidget(grid_, 1);
    lay->addWidget(status_);
    // The status follows the current line however it moves (arrow keys too).
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const docdata::DocumentLine* l = sorRekord(grid_->currentIndex().row());
        status_->setText(recCountText(sorCount(), currentSor()) + QStringLiteral("  ") +
                         (l ? l->remark : QString()));
    });
}

void Tfrm_Mozgas::buildActions() {
    struct Def {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (Tfrm_Mozgas::*slot)();
    };
    const Def defs[] = {
        {"aZaradek", "Záradékok", QKeySequence(Qt::Key_F6), &Tfrm_Mozgas::zaradek},
        {"aKonyvel", "Könyvel", QKeySequence(Qt::Key_F8), &Tfrm_Mozgas::konyvel},
        {"aNyomtat", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr},
        {"aNyomtatKep", "Nyom.kép", QKeySequence(Qt::CTRL | Qt::Key_K), nullptr},
        {"aSzallevNyom", "Szállítólevél", QKeySequence(Qt::SHIFT | Qt::Key_F6),
         &Tfrm_Mozgas::szallevNyom},
        {"aCMR", "CMR", QKeySequence(), &Tfrm_Mozgas::cmr},
        {"aFa", "Ez FA", QKeySequence(), &Tfrm_Mozgas::ezFa},
        {"aMent", "Mentés", QKeySequence(Qt::CTRL | Qt::Key_S), &Tfrm_Mozgas::ment},
        {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), &Tfrm_Mozgas::bezar},
        {"aUj", "Új sor", QKeySequence(Qt::Key_Insert), &Tfrm_Mozgas::ujSorok},
        {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_Mozgas::torol},
        {"aNev", "Név átírás", QKeySequence(Qt::Key_F2), &Tfrm_Mozgas::nevAtiras},
        {"aAr", "Új ár", QKeySequence(Qt::SHIFT | Qt::Key_F2), &Tfrm_Mozgas::ujAr},
        {"aDb", "Új mennyiség", QKeySequence(Qt::CTRL | Qt::Key_F2), &Tfrm_Mozgas::ujMennyiseg},
        {"aMegjegyzes", "Megjegyzés", QKeySequence(Qt::Key_F4), &Tfrm_Mozgas::megjegyzes},
        {"aExcelbe", "Excelbe...", QKeySequence(Qt::CTRL | Qt::Key_E), &Tfrm_Mozgas::excelbe},
        {"aMasol", "Vágólapra", QKeySequence(Qt::Key_F3), &Tfrm_Mozgas::masol},
        {"aKedv1", "Kedvezmény %", QKeySequence(), &Tfrm_Mozgas::kedvSzazalek},
        {"aKedv2", "Kedvezmény összeg", QKeySequence(), &Tfrm_Mozgas::kedvOsszeg},
        {"aSzalldij", "Szállítási díj", QKeySequence(), &Tfrm_Mozgas::szalldij},
        {"aUtanvet", "Utánvét díj", QKeySequence(), &Tfrm_Mozgas::utanvet},
        {"aAdattorloKod", "Adattörlő kód", QKeySequence(), &Tfrm_Mozgas::adattorloKod},
        {"aFel", "Fel", QKeySequence(Qt::CTRL | Qt::Key_Up), &Tfrm_Mozgas::fel},
        {"aLe", "Le", QKeySequence(Qt::CTRL | Qt::Key_Down), &Tfrm_Mozgas::le},
    };
    auto* upperBar = new QToolBar(this);
    auto* lineBar = new QToolBar(this);
    int i = 0;
    for (const Def& d : defs) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QString::fromLatin1(d.name));
        a->setShortcut(d.key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        const QString name = a->objectName();
        auto slot = d.slot;
        connect(a, &QAction::triggered, this, [this, name, slot] {
            LastAction = objectName() + QLatin1Char('.') + name;
            if (slot)
                (this->*slot)();
        });
        actions_.insert(name, a);
        // The output and the discount commands sit in the drop-downs below.
        static const QStringList inDropDowns = {QStringLiteral("aExcelbe"),
                                                QStringLiteral("aMasol"), QStringLiteral("aKedv1"),
                                                QStringLiteral("aKedv2")};
        if (!inDropDowns.contains(name))
            (i < 9 ? upperBar : lineBar)->addAction(a);
        ++i;
    }
    // The line tool bar's drop-downs "Kimenet" and "Kedvezmény".
    auto dropDown = [this, lineBar](const QString& name, const QString& caption,
                                    const QStringList& items) {
        auto* menu = new QMenu(this);
        menu->setObjectName(name + QStringLiteral("Menu"));
        for (const QString& item : items)
            menu->addAction(actions_.value(item));
        auto* button = new QToolButton(lineBar);
        button->setObjectName(name);
        button->setText(caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // Its place on the bar: shown and hidden through it.
        lineBar->addWidget(button)->setObjectName(name + QStringLiteral("Hely"));
    };
    dropDown(QStringLiteral("tbKimenet"), QStringLiteral("Kimenet"),
             {QStringLiteral("aExcelbe"), QStringLiteral("aMasol")});
    dropDown(QStringLiteral("tbKedvezmeny"), QStringLiteral("Kedvezmény"),
             {QStringLiteral("aKedv1"), QStringLiteral("aKedv2")});
    // The line grid's pop-up menu.
    sorMenu_ = new QMenu(this);
    sorMenu_->setObjectName(QStringLiteral("pmSorok"));
    for (const char* item : {"aUj", "aTorol", "aMegjegyzes", "aSzalldij", "aKedv1", "aKedv2",
                             "aFel", "aLe", "aExcelbe", "aMasol"})
        sorMenu_->addAction(actions_.value(QString::fromLatin1(item)));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { sorMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
    connect(actions_.value(QStringLiteral("aNyomtat")), &QAction::triggered, this,
            [this] { nyomtat(true); });
    connect(actions_.value(QStringLiteral("aNyomtatKep")), &QAction::triggered, this,
            [this] { nyomtat(false); });
    // "Sorok import": many lines at once from a file, the clipboard or typed text.
    auto* imp = new QAction(QStringLiteral("Sorok import"), this);
    imp->setObjectName(QStringLiteral("aImport"));
    imp->setShortcut(QKeySequence(Qt::Key_F7));
    imp->setShortcutContext(Qt::WindowShortcut);
    addAction(imp);
    connect(imp, &QAction::triggered, this, [this] {
        LastAction = objectName() + QStringLiteral(".aImport");
        sorImport();
    });
    actions_.insert(imp->objectName(), imp);
    lineBar->addAction(imp);
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->insertWidget(0, upperBar);
    lay->insertWidget(3, lineBar);
}

// ---- opening ----

void Tfrm_Mozgas::betolt() {
    // The header's fields are filled once, when everything they show is in
    // place (the bank list included), and before the lines, whose grid takes
    // the document's number formats from it.
    fejOlvas();
    const bool modosithato = kind_ == DocKind::EditableInvoice;
    actions_.value(QStringLiteral("aMent"))->setVisible(modosithato);
    actions_.value(QStringLiteral("aMent"))->setEnabled(modosithato);
    fa_ = doc_.reverseCharge;
    afas_ = doc_.vatLiable && !fa_;
    ugyfel_ = doc_.customer;
    vatMode_->setText(fa_ ? QStringLiteral("Fordított (FA)") : QStringLiteral("Normál ÁFÁ-s"));
    QString nev;
    fiztipBetolt(doc_.paymentType, fiztip_, nev);
    sqlFillDBCombo(tbank_, QStringLiteral("SELECT DISTINCT tbank FROM szla ORDER BY 1;"),
                   QString());
    mutat();
    // A draft shows its draft lines, a booked document its booked ones.
    konyveltSorok_ = doc_.booked;
    sorokNyit(0);
    AllapotBeallit(doc_.booked ? DocState::Booked : DocState::Draft);
    const QDate ma = serverDate();
    teljPicker_->setDate(doc_.fulfilled.isValid() ? doc_.fulfilled : ma);
    hataridoPicker_->setDate(doc_.due.isValid() ? doc_.due : ma);
    tipNev_->setText(szlaTipNev(szlatip()));
    if (ugyfelGomb_->isEnabled() && !ugyfelGomb_->isHidden())
        ugyfelGomb_->setFocus();
}

// The header's record, read afresh and shown. Only the columns the store
// lists as editable are ever written back: the print count, the booked flag,
// the numbers, the clauses and the totals belong to other steps.
void Tfrm_Mozgas::fejBetolt() {
    fejOlvas();
    mutat();
}

void Tfrm_Mozgas::fejOlvas() {
    hosszakBeallit();
    const std::optional<docdata::Document> d = docdata::DocumentStore().read(szla_);
    doc_ = d.value_or(docdata::Document{});
    if (!d) {
        doc_.key = szla_;
        doc_.kind = kind_;
        doc_.letterKind = letterKind_;
        return;
    }
    // The stored row says what the document is.
    kind_ = d->kind;
    letterKind_ = d->letterKind;
}

void Tfrm_Mozgas::kotesekBeallit() {
    for (const Kotes& k : kotesek_) {
        const db::Column<docdata::Document>* c = docdata::documentTable().column(k.field);
        FieldBinding::Kind kind = FieldBinding::Kind::Text;
        if (!k.maszk.isEmpty())
            kind = FieldBinding::Kind::MaskedIfFits;
        else if (qobject_cast<QCheckBox*>(k.w))
            kind = FieldBinding::Kind::Undecided;
        else if (k.editable && c && c->kind == db::ColumnKind::Number)
            kind = FieldBinding::Kind::Number;
        else if (k.editable && c && c->kind == db::ColumnKind::Integer)
            kind = FieldBinding::Kind::Integer;
        (k.editable ? kotes_ : mutato_).add(k.field, k.w, kind, k.maszk);
    }
}

// Text fields take no more characters than their column holds, and number
// fields only number characters, so a save never fails on a typed value.
void Tfrm_Mozgas::hosszakBeallit() {
    if (hosszakKesz_)
        return;
    hosszakKesz_ = true;
    const QHash<QString, docdata::ColumnShape> shapes = docdata::DocumentStore().headerShapes();
    for (const Kotes& k : kotesek_) {
        if (!k.editable || !shapes.contains(k.field))
            continue;
        const docdata::ColumnShape shape = shapes.value(k.field);
        if (!k.maszk.isEmpty()) {
            // Applied whenever the mask is off (a value that does not fit it).
            auto* combo = qobject_cast<QComboBox*>(k.w);
            QLineEdit* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(k.w);
            if (e && shape.width > 0)
                e->setProperty("hossz", shape.width);
            continue;
        }
        auto* e = qobject_cast<QLineEdit*>(k.w);
        if (!e || !e->inputMask().isEmpty())
            continue;
        if (shape.number)
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9 ]*[,.]?[0-9]*")), e));
        else if (shape.width > 0)
            e->setMaxLength(shape.width);
    }
}

void Tfrm_Mozgas::mutat() {
    const auto get = [this](const QString& field) {
        const QVariant v = docdata::documentTable().value(doc_, field);
        // Dates show as the program writes them.
        if (v.metaType() == QMetaType::fromType<QDate>())
            return v.isNull() ? QVariant(QString()) : QVariant(v.toDate().toString(u"yyyy.MM.dd"));
        return v;
    };
    kotes_.showAll(get);
    mutato_.showAll(get);
    szlastr_->setText(doc_.numberText);
    konyvelve_->setChecked(doc_.booked);
    fizetve_->setChecked(doc_.paid);
    afasBox_->setChecked(doc_.vatLiable);
    storno_->setChecked(doc_.cancelled);
    netto_->setText(nettoText());
    brutto_->setText(bruttoText());
    lines_->setFormats(penzFormat(), bizMennyisegFormatum());
}

void Tfrm_Mozgas::tarol() {
    kotes_.storeAll([this](const QString& field, const QVariant& v) {
        const db::Column<docdata::Document>* c = docdata::documentTable().column(field);
        if (c == nullptr)
            return;
        // An undecided flag keeps what the record holds, and so does an
        // empty field over a NULL text.
        if (v.isNull() && c->kind == db::ColumnKind::OptionalFlag)
            return;
        if (c->kind == db::ColumnKind::NullText && v.toString().isEmpty() && c->get(doc_).isNull())
            return;
        c->set(doc_, v);
    });
    doc_.fulfilled = teljPicker_->date();
    doc_.due = hataridoPicker_->date();
}

QVariant Tfrm_Mozgas::fej(const QString& field) const {
    return docdata::documentTable().value(doc_, field);
}

// The record's own rules before it is written.
void Tfrm_Mozgas::onPost() {
    const auto ures = [](const QString& s) {
        return keepChars(QStringLiteral("0123456789"), s).isEmpty();
    };
    const QString& tol = doc_.periodFrom;
    const QString& ig = doc_.periodTo;
    doc_.month = ures(ig) ? (ures(tol) ? QString() : tol) : tol + QStringLiteral(" - ") + ig;
    const QString alap = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    if (doc_.currency.isEmpty())
        doc_.currency = alap;
    if (doc_.currency == alap)
        doc_.rate = Decimal(1);
    if (doc_.reverseCharge)
        doc_.vatLiable = false;
    // afaft (the VAT in forints) is the server's: the save recomputes the
    // totals from the lines.
}

bool Tfrm_Mozgas::konyveltDb() const {
    return szlaKonyvelt(szla_);
}

// The header is written only over the state this window read (its change
// counter): a change another workstation saved or booked meanwhile is never
// overwritten; the user is told, and the typed data stays in the window.
bool Tfrm_Mozgas::fejIras(bool osszesit) {
    const Result<void> r = docdata::DocumentStore().saveHeader(doc_, mentesUtan_, osszesit);
    if (!r.ok()) {
        msgError(r.error(), this);
        return false;
    }
    ++doc_.version;
    return true;
}

bool Tfrm_Mozgas::FejMent() {
    if (konyveltDb()) {
        if (kind_ == DocKind::EditableInvoice) {
            tarol();
            onPost();
            fejIras(false);
        }
        return false;
    }
    tarol();
    if (doc_.customerName.isEmpty()) {
        msgError(QStringLiteral("Ügyfél megadása kötelező"), this);
        return false;
    }
    if (!doc_.privatePerson)
        doc_.privatePerson = doc_.taxNumber.size() < 6;
    onPost();
    if (!fejIras(true))
        return false;
    mutat();
    return true;
}

void Tfrm_Mozgas::setActionState(const QString& name, bool on) {
    if (QAction* a = actions_.value(name)) {
        a->setEnabled(on);
        a->setVisible(on);
    }
}

void Tfrm_Mozgas::AllapotBeallit(DocState allapot) {
    allapot_ = allapot;
    const bool n = allapot == DocState::Draft;
    if (kind_ != DocKind::EditableInvoice) {
        for (QWidget* w : tagged_) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setReadOnly(!n);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                p->setReadOnly(!n);
            else
                w->setEnabled(n);
        }
        for (QPushButton* b : buttons_) {
            b->setEnabled(n);
            b->setVisible(n);
        }
        teljPicker_->setEnabled(n);
        hataridoPicker_->setEnabled(n);
    }
    if (letterKind_ == LetterKind::FixedCustomerCash)
        ugyfelGomb_->setEnabled(false);
    if (!Beall.Adoszmodosithat) {
        sajatAdoszamGomb_->setEnabled(false);
        sajatAdoszamGomb_->setVisible(false);
    }
    setActionState(QStringLiteral("aFa"), Beall.Vanfa && !doc_.reverseCharge && n);
    const bool ajanlat = kindHas(kind_, KindFlag::OfferLike);
    setActionState(QStringLiteral("aKonyvel"), n && !ajanlat);
    setActionState(QStringLiteral("aZaradek"), n && !ajanlat);
    setActionState(QStringLiteral("aSzallevNyom"),
                   !n || kind_ == DocKind::Offer || kind_ == DocKind::Proforma ||
                       kind_ == DocKind::DeliveryNote || kind_ == DocKind::Received);
    for (const char* a :
         {"aImport", "aUj", "aTorol", "aFel", "aLe", "aMegjegyzes", "aNev", "aAr", "aDb"})
        setActionState(QString::fromLatin1(a), n);
    adoszamGomb_->setEnabled(n);
    setActionState(QStringLiteral("aCMR"), !n && kind_ == DocKind::DeliveryNote);
    const bool kedvezmeny = n && !Beall.Kedvcikk.isEmpty();
    setActionState(QStringLiteral("aKedv1"), kedvezmeny);
    setActionState(QStringLiteral("aKedv2"), kedvezmeny);
    // The drop-down goes with its two commands: never a button with an empty menu.
    if (auto* drop = findChild<QAction*>(QStringLiteral("tbKedvezmenyHely"))) {
        drop->setEnabled(kedvezmeny);
        drop->setVisible(kedvezmeny);
    }
    setActionState(QStringLiteral("aSzalldij"), n && !Beall.Szalldijcikk.isEmpty());
    setActionState(QStringLiteral("aUtanvet"), n && !Beall.Utanvetcikk.isEmpty());
    setActionState(QStringLiteral("aAdattorloKod"), Beall.Mobilbolt);
}

// A header command on a document booked meanwhile only shows it read-only.
void Tfrm_Mozgas::foglaltLett() {
    fejBetolt();
    AllapotBeallit(DocState::Booked);
}

// ---- header commands ----

void Tfrm_Mozgas::ugyfelValaszt() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    QString nev;
    const int uj = valasztUgyfel(ugyfel_, nev);
    if (uj <= 0)
        return;
    tarol();
    docdata::DocumentStore().setCustomer(szla_, uj);
    if (const std::optional<masterdata::Ugyfel> u = masterdata::UgyfelStore().read(uj)) {
        for (const char* f :
             {"ugyfel",         "ugyfel_nev", "szla_orsz",       "szla_irsz",    "szla_varos",
              "szla_kerulet",   "szla_cim",   "szla_kozterulet", "szla_hazszam", "szla_epulet",
              "szla_lepcsohaz", "szla_szint", "szla_ajto",       "adoszam",      "adoszam2",
              "kozadoszam",     "bankszamla", "kedvezmeny",      "arkat",        "maganszemely"}) {
            const QString name = QString::fromLatin1(f);
            docdata::documentTable().setValue(doc_, name,
                                              masterdata::ugyfelTable().value(*u, name));
        }
    }
    ugyfel_ = uj;
    mutat();
    fiztipGomb_->setFocus();
}

void Tfrm_Mozgas::fiztipValaszt() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    TFiztip rec;
    const bool ceg = doc_.privatePerson == false;
    const int k =
        valasztFiztip(doc_.paymentType, ceg, letterKind_ == LetterKind::FixedCustomerCash, rec);
    if (k < 0)
        return;
    tarol();
    fiztip_ = rec;
    const QDate ma = serverDate();
    doc_.paymentType = k;
    doc_.paymentTypeName = rec.Fiztip_nev;
    doc_.paid = rec.Fizetve;
    doc_.paidOn = rec.Fizetve ? ma : QDate();
    doc_.paidAmount = rec.Fizetve ? doc_.gross : Decimal();
    doc_.due = ma.addDays(rec.Fizhat);
    // The paid amount shown until the save; the server keeps the stored one
    // (the total for a paid-at-once type, else what the payments recorded)
    // when the save recomputes the totals.
    if (msgYesNo(QStringLiteral("Módosítsam a számla megjegyzést is?"),
                 QStringLiteral("Megerősítés"), this))
        doc_.remark = rec.Megjegyzes;
    doc_.fulfilled = Beall.Teljkiad ? ma : ma.addDays(rec.Fizhat);
    teljPicker_->setDate(doc_.fulfilled);
    hataridoPicker_->setDate(doc_.due);
    mutat();
    focusNextField(fiztipGomb_);
}

void Tfrm_Mozgas::szallevGeneral() {
    if (doc_.deliveryNumber != 0)
        return;
    tarol();
    doc_.deliveryNumber = szallevSzamKiad(szla_);
    mutat();
}

void Tfrm_Mozgas::megjegyzesValaszt() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    const QString szoveg = valasztSzlaMegj();
    if (szoveg.isEmpty())
        return;
    tarol();
    doc_.remark = fillTemplate(doc_, szoveg);
    mutat();
}

void Tfrm_Mozgas::sajatAdoszam() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    TAdoszamRec rec;
    const QString sz = valasztAdoszam(doc_.sellerTaxNumber, rec);
    if (sz.isEmpty())
        return;
    tarol();
    doc_.sellerTaxNumber = sz;
    const std::pair<const char*, QString> mezok[] = {
        {"tirsz", rec.Irsz},     {"tvaros", rec.Varos},           {"tkerulet", rec.Kerulet},
        {"tcim", rec.Cim},       {"tkozterulet", rec.Kozterulet}, {"thazszam", rec.Hazszam},
        {"tepulet", rec.Epulet}, {"tlepcsohaz", rec.Lepcsohaz},   {"tszint", rec.Szint},
        {"tajto", rec.Ajto},     {"tbank", rec.Bankszamla}};
    for (const auto& [f, v] : mezok)
        docdata::documentTable().setValue(doc_, QString::fromLatin1(f), v);
    mutat();
}

void Tfrm_Mozgas::devizaValaszt() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    QString swift, iban, szamla;
    const QString kod = valasztDeviza(doc_.currency, swift, iban, szamla);
    if (kod.isEmpty())
        return;
    const std::optional<masterdata::Deviza> currency = masterdata::DevizaStore().read(kod);
    const Decimal rate = currency ? currency->vatszorzo : Decimal();
    const QString alap = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    if (rate <= Decimal() && kod != alap) {
        // A zero multiplier would make the home-currency VAT of the document 0.
        msgError(QStringLiteral("A devizanemnek nincs érvényes árfolyama: ") + kod, this);
        return;
    }
    tarol();
    const Decimal validRate = rate > Decimal() ? rate : Decimal(1);
    docdata::DocumentStore().setCurrency(szla_, kod, validRate);
    doc_.currency = kod;
    doc_.rate = validRate;
    doc_.sellerBank = szamla;
    mutat();
}

void Tfrm_Mozgas::bankValaszt() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    TBank rec;
    if (valasztBank(rec) < 0)
        return;
    tarol();
    doc_.sellerBank = rec.Bankszamlaszam;
    doc_.swift = rec.Swift;
    doc_.iban = rec.Iban;
    mutat();
}

void Tfrm_Mozgas::adoszamEllenoriz() {
    tarol();
    const QString adoszam = doc_.taxNumber;
    const Result<UgyfelAdozo> found = adoszamLekerdez(adoszam);
    if (!found.ok()) {
        adoszamHibaMutat(found.error(), this);
        return;
    }
    const UgyfelAdozo& a = found.value();
    msgInfo(QStringLiteral("Adószám rendben."), this);
    if (onlyDigits(adoszam).mid(8, 1) == QLatin1String("5"))
        return;
    if (doc_.customerName.isEmpty())
        doc_.customerName = a.Nev;
    const std::pair<const char*, QString> mezok[] = {
        {"szla_orsz", a.Orszag},           {"szla_irsz", a.Irsz},
        {"szla_varos", a.Varos},           {"szla_cim", a.Cim},
        {"szla_kozterulet", a.Kozterulet}, {"szla_hazszam", a.Hazszam},
        {"szla_epulet", a.Epulet},         {"szla_lepcsohaz", a.Lepcsohaz},
        {"szla_szint", a.Szint},           {"szla_ajto", a.Ajto}};
    for (const auto& [f, v] : mezok)
        docdata::documentTable().setValue(doc_, QString::fromLatin1(f), v);
    mutat();
    // The customer row takes the answer only when the document carries the
    // customer's own tax number; another firm's number must not rewrite it.
    const QDate ma = serverDate();
    const masterdata::UgyfelStore customers;
    db::runTransaction(QStringLiteral("az ügyfél adatainak mentése"), [&] {
        const std::optional<masterdata::Ugyfel> u = customers.read(ugyfel_);
        if (!u || onlyDigits(u->adoszam) != onlyDigits(adoszam))
            return;
        db::BoundValues values;
        for (const auto& [f, v] : mezok)
            if (QLatin1String(f) != QLatin1String("szla_orsz"))
                values.append({QString::fromLatin1(f), v});
        values.append({QStringLiteral("adoszamellenorizve"), ma});
        customers.updateColumns(ugyfel_, values);
    });
}

void Tfrm_Mozgas::ezFa() {
    if (konyveltDb()) {
        foglaltLett();
        return;
    }
    if (!msgYesNo(QStringLiteral("Ez valóban FA számla?"), QStringLiteral("Megerősítés"), this))
        return;
    const int kod = Beall.Afakod_fa > 0 ? Beall.Afakod_fa : 21;
    tarol();
    docdata::DocumentStore().setReverseCharge(szla_, kod);
    doc_.reverseCharge = true;
    doc_.gross = doc_.net;
    doc_.vat = Decimal();
    doc_.vatLiable = false;
    fa_ = true;
    afas_ = false;
    vatMode_->setText(QStringLiteral("Fordított (FA)"));
    sorokNyit(currentSor());
    AllapotBeallit(allapot_);
    mutat();
}

void Tfrm_Mozgas::zaradek() {
    if (!FejMent()) {
        AllapotBeallit(DocState::Booked);
        return;
    }
    QString szoveg;
    zaradekSzerkeszt(szla_, szoveg);
    // The clause window writes its columns itself; the record is read again
    // so that nothing stale of them stays in memory.
    const std::optional<QString> megj = doc_.remark;
    fejOlvas();
    doc_.remark = szoveg.isEmpty() ? megj : std::optional<QString>(szoveg);
    mutat();
}

void Tfrm_Mozgas::ment() {
    FejMent();
}

// ---- booking, printing, closing ----

void Tfrm_Mozgas::konyvel() {
    docdata::DocumentStore store;
    const std::optional<docdata::Document> elotte = store.read(szla_);
    if (!Beall.Rendszergazda && (!elotte || elotte->user != Beall.Felhasznalo)) {
        msgError(QStringLiteral("Másik felhasználó bizonylata."), this);
        return;
    }
    if (!mentElotte())
        return;
    // The save changes the header, never its lines: the count read above holds.
    if (elotte->draftLines == 0) {
        msgError(QStringLiteral("Számlának nincsenek tételei."), this);
        return;
    }
    bool kesz = false;
    // The kinds reported to the tax authority go through the pre-send check
    // and the booking routine; every other kind (an accounting voucher too)
    // is booked directly. An older letter's own rule decides: the
    // reported-booking letter is booked as a reportable kind.
    const bool bejelentendo = bookedAsReported(kind_, letterKind_);
    // A kind booked directly is saved and booked in one transaction: the
    // header as typed and its booking are both stored or neither.
    if (!bejelentendo) {
        store.prepareBooking(szla_);
        mentesUtan_ = [&] { kesz = store.book(szla_); };
    }
    bool mentve = false;
    try {
        mentve = mentElotte();
    } catch (...) {
        // The work refers to this call's locals: it never outlives it.
        mentesUtan_ = {};
        throw;
    }
    mentesUtan_ = {};
    if (!mentve)
        return;
    if (bejelentendo) {
        const Result<void> ellenorzes = documentOutput().PirelEllenoriz(szla_);
        if (!ellenorzes.ok()) {
            msgError(ellenorzes.error(), this);
            return;
        }
        kesz = szlaKonyvel(szla_, doc_.mustReport, this);
    }
    if (kesz || konyveltDb()) {
        fejBetolt();
        AllapotBeallit(DocState::Booked);
    }
}

void Tfrm_Mozgas::nyomtat(bool print) {
    FejMent();
    if (kind_ == DocKind::DeliveryNote) {
        documentOutput().szallevNyomtat(szla_, print);
    } else {
        documentOutput().szlaNyomtat(szla_, print, false);
    }
    // The print count and the other columns a print sets come back fresh.
    const bool booked = konyveltDb();
    fejBetolt();
    if (booked)
        AllapotBeallit(DocState::Booked);
}

void Tfrm_Mozgas::szallevNyom() {
    if (doc_.deliveryNumber == 0) {
        doc_.deliveryNumber = szallevSzamKiad(szla_);
        mutat();
    }
    // A booked document keeps the number its own transaction gave it.
    FejMent();
    documentOutput().szallevNyomtat(szla_, true);
}

void Tfrm_Mozgas::cmr() {
    cmrResult_ = true;
    done(QDialog::Accepted);
}

void Tfrm_Mozgas::bezar() {
    FejMent();
    done(QDialog::Rejected);
}

void Tfrm_Mozgas::closeEvent(QCloseEvent* e) {
    // The title-bar button closes the way "Bezár" does, so typed header data
    // is not lost silently.
    if (result() == 0 && !cmrResult_ && allapot_ == DocState::Draft)
        FejMent();
    QDialog::closeEvent(e);
}

void Tfrm_Mozgas::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    resizeColumns();
}

void Tfrm_Mozgas::resizeColumns() {
    // Shares of the grid's width, in hundredths.
    const int f[] = {5, 30, 5, 15, 15, 15, 15};
    const int w = grid_->width() - 44;
    for (int i = 0; i < 7 && i < lines_->columnCount(); ++i)
        grid_->setColumnWidth(i, w * f[i] / 100);
}

// ---- entry ----

int szlaSzerkeszt(const QString& szlatip, int szla, int ugyfel, bool fa) {
    QString bejovo;
    if (isKind(szlatip, DocKind::Received) && szla <= 0) {
        if (!bekerSzoveg(QStringLiteral("Bejövő számlaszám"),
                         QStringLiteral("Add meg a bejövő számlaszámot!"), bejovo, false, 30))
            return 0;
        bejovo = bejovo.toUpper();
    }
    if (szla == -1) {
        szla = szlaLetrehoz(szlatip, ugyfel, fa);
        if (szla == -1) {
            msgError(QStringLiteral("Hiba a számla létrehozása közben."));
            return -1;
        }
    }
    if (isKind(szlatip, DocKind::Received) && !bejovo.isEmpty())
        docdata::DocumentStore().setSupplierNumber(szla, bejovo);
    Tfrm_Mozgas w(szlatip, szla);
    w.betolt();
    applyFontSize(&w);
    dialogPosLoad(&w, true);
    w.exec();
    dialogPosSave(&w, true);
    if (w.cmrResult())
        documentOutput().SzlaCmrKeszit(szla);
    return szla;
}
