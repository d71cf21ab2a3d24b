// The document editor window: its fields and grid, the Enter key's walk through the fields, and
// the entry that opens it on a document.
#include "documents/Mozgas.h"
#include "documents/SorModel.h"
#include "documents/data/DocumentStore.h"

#include "documents/BizValaszto.h"
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Edit masks of the header fields that are not taken from the settings.
const QString kAdoszam2Maszk = QStringLiteral("99999999-9-99;0;_");
const QString kKozadoszamMaszk = QStringLiteral(">LLaaaaaaaaaaaaa;0;_");
// The same mask is used for both ends of the payment period.
const QString kIdoszakMaszk = QStringLiteral("9999.99.99;1;_");

// Both the main Return key and the keypad Enter count as Enter.
bool isEnterKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

// kind_ starts as Invoice and is replaced only when the caller's letter converts. letterKind_ is
// set only in that case.
Tfrm_Mozgas::Tfrm_Mozgas(const QString& szlatip, int szla, QWidget* parent)
    : QDialog(parent), kind_(DocKind::Invoice), szla_(szla) {
    // The caller's letter until the record is read (the entry has refused a
    // letter that is no kind; the record's own letter decides in the end).
    if (const Result<StoredKind> k = storedKindFromSql(szlatip)) {
        kind_ = k.value().kind;
        letterKind_ = k.value().letter;
    }
    // The construction order matters. build creates the widgets and fills kotesek_ and tagged_
    // before kotesekBeallit runs on them.
    setObjectName(QStringLiteral("frm_Mozgas"));
    setWindowTitle(QStringLiteral("Számla készítés"));
    setStyleSheet(focusStyleSheet());
    build();
    buildActions();
    kotesekBeallit();
    // Only the widgets that exist at this point get the filter. A widget created later gets no
    // Enter walking.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Enter walks to the next field that takes typing (a memo keeps it as a line
// break, a button as its press), so the header is filled in without the mouse.
bool Tfrm_Mozgas::eventFilter(QObject* watched, QEvent* e) {
    // Every event other than a key press goes to the base filter untouched.
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Ctrl+Enter and every other key pass on, so they reach whatever shortcut or widget handles
    // them.
    if (!isEnterKey(k) || (k->modifiers() & Qt::ControlModifier))
        return QDialog::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only the field with the focus walks on (not its containers, which see
    // a key that the field let pass).
    if (!w || w != QApplication::focusWidget() || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QPushButton*>(w))
        return QDialog::eventFilter(watched, e);
    // While a combo's drop-down list is open, Enter stays with it to pick the highlighted entry.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
        return QDialog::eventFilter(watched, e);
    // The picker buttons beside the fields are reached by Tab.
    focusNextField(w, true);
    // Returning true consumes the key. Without this, QDialog would also treat Enter as pressing
    // its default button and could close the window.
    return true;
}

// ---- building ----

QLineEdit* Tfrm_Mozgas::addEdit(QWidget* parent, const QString& field, bool readOnly) {
    // The object name equals the field name, so the widget and its binding share one name.
    auto* e = new QLineEdit(parent);
    e->setObjectName(field);
    e->setReadOnly(readOnly);
    // A field that only shows a value is no stop of Tab.
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    // The binding is editable exactly when the field is not read-only. Only editable fields join
    // tagged_.
    kotesek_.push_back({e, field, !readOnly});
    if (!readOnly)
        tagged_ << e;
    return e;
}

// Sets the mask on the binding with this widget and field. It must be called after the widget is
// bound; otherwise nothing matches and the mask is dropped.
void Tfrm_Mozgas::maszkol(QWidget* w, const QString& field, const QString& maszk) {
    for (Kotes& k : kotesek_)
        if (k.w == w && k.field == field)
            k.maszk = maszk;
}

// Builds three areas in the layout: the upper header (number, kind, state boxes, customer, dates,
// payment, totals); the detail panel in a hidden scroll area; and the line grid with its status
// label. Each bound field is recorded in kotesek_ in creation order.
void Tfrm_Mozgas::build() {
    auto* lay = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    auto* ug = new QGridLayout(upper);
    szlastr_ = new QLabel(upper);
    szlastr_->setObjectName(QStringLiteral("szlastr"));
    QFont big = szlastr_->font();
    big.setBold(true);
    // The document number label uses a larger bold font, and the gross total below reuses it.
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
    // These four boxes only show state. Mouse clicks pass through them and they never take focus.
    // Magánszemély is the one box in this row that can be changed, and it is bound near the end of
    // build.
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
    // The customer name is read-only. It changes only through the picker button beside it.
    ugyfelRow->addWidget(addEdit(upper, QStringLiteral("ugyfel_nev"), true));
    ugyfelGomb_ = new QPushButton(QStringLiteral("..."), upper);
    ugyfelGomb_->setObjectName(QStringLiteral("ugyfelGomb"));
    ugyfelRow->addWidget(ugyfelGomb_);
    form->addRow(QStringLiteral("Ügyfél"), ugyfelRow);
    form->addRow(QStringLiteral("Kiadva"), addEdit(upper, QStringLiteral("dat_kiadva"), true));
    // The fulfilment date and payment deadline pickers are not created through addEdit, so they
    // have no entry in kotesek_.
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
    // This button shows or hides the scroll area that holds the detail panel.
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
    // The ten address fields are given as pairs of caption and bound field name, and all of them
    // are editable. The captions are UTF-8 literals, hence fromUtf8; the field names are plain
    // ASCII.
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
    // The tax number and bank fields take their masks from the settings as they are when the
    // window is built.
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
    // The editable combo is bound directly, because addEdit only makes line edits. It still gets a
    // bank mask and joins tagged_.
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
    // In the memo fields, Enter stays a line break, because eventFilter lets a QPlainTextEdit keep
    // it.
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
        // Only kellszallcim is display-only: it is bound as not editable and clicks pass through
        // it. The other two are editable and join tagged_.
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

    // Holds the eight picker buttons. Three of them (szallevGomb, bankGomb, megjGomb) are local
    // variables, so this list is the only way to reach them after build.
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
        // With no current row, sorRekord gives a null pointer, and the status then shows the
        // counts with an empty remark.
        const docdata::DocumentLine* l = sorRekord(grid_->currentIndex().row());
        status_->setText(recCountText(sorCount(), currentSor()) + QStringLiteral("  ") +
                         (l ? l->remark : QString()));
    });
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
    // The line columns are spread again on every resize of the window.
    resizeColumns();
}

void Tfrm_Mozgas::resizeColumns() {
    // Shares of the grid's width, in hundredths.
    const int f[] = {5, 30, 5, 15, 15, 15, 15};
    // Example: a grid 744 pixels wide gives w = 700. Column 1 then gets 700*30/100 = 210 and
    // column 0 gets 35. The shares add up to 100, and only as many columns as the model has (at
    // most seven) are set.
    const int w = grid_->width() - 44;
    for (int i = 0; i < 7 && i < lines_->columnCount(); ++i)
        grid_->setColumnWidth(i, w * f[i] / 100);
}

// ---- entry ----

int szlaSzerkeszt(const QString& szlatip, int szla, int ugyfel, bool fa) {
    // A letter that names no kind (read from a row written elsewhere) opens
    // nothing and changes nothing.
    const Result<StoredKind> k = storedKindFromSql(szlatip);
    // Each of the three checks below refuses with -1 before anything is created or written.
    if (!k) {
        msgError(k.error());
        return -1;
    }
    // Nor does a kind without its row in the kinds table: its flags decide
    // what the editor does.
    if (const Result<KindFlags> flags = kindFlags(k.value().kind); !flags) {
        msgError(flags.error());
        return -1;
    }
    // Nor does a stored row whose own letter names no kind.
    if (szla > 0) {
        // The stored row is read only to check that it can be read. The result is not kept.
        if (const docdata::DocumentRead stored = docdata::DocumentStore().read(szla); !stored) {
            msgError(stored.error());
            return -1;
        }
    }
    QString bejovo;
    // Only a new Received document asks for the supplier's number first. Cancelling returns 0,
    // which is kept apart from the -1 of an error, and the number is upper-cased.
    if (isKind(szlatip, DocKind::Received) && szla <= 0) {
        if (!bekerSzoveg(QStringLiteral("Bejövő számlaszám"),
                         QStringLiteral("Add meg a bejövő számlaszámot!"), bejovo, false, 30))
            return 0;
        bejovo = bejovo.toUpper();
    }
    // A document is created only when the key is exactly -1. szlaLetrehoz also reports its own
    // failure as -1.
    if (szla == -1) {
        szla = szlaLetrehoz(szlatip, ugyfel, fa);
        if (szla == -1) {
            msgError(QStringLiteral("Hiba a számla létrehozása közben."));
            return -1;
        }
    }
    // The supplier's number is written only once the key exists. For an existing document bejovo
    // stays empty, so nothing is written.
    if (isKind(szlatip, DocKind::Received) && !bejovo.isEmpty())
        docdata::DocumentStore().setSupplierNumber(szla, bejovo);
    Tfrm_Mozgas w(szlatip, szla);
    // betolt fills the window from the stored row. When it fails, the window never opens, and a
    // document created above stays in the database.
    if (const Result<void> loaded = w.betolt(); !loaded.ok()) {
        msgError(loaded.error());
        return -1;
    }
    // The font size and the saved position are applied before the window opens, and the position
    // is saved again however the window was closed.
    applyFontSize(&w);
    dialogPosLoad(&w, true);
    w.exec();
    dialogPosSave(&w, true);
    // The CMR output is made after the window has closed, from the flag the window left set.
    if (w.cmrResult())
        documentOutput().SzlaCmrKeszit(szla);
    // The key is returned whatever the window's result, including that of a document created here.
    return szla;
}
