// The data-only modifying document of an invoice: choosing and recording the corrected datum
// (the buyer's address in a dialog of its own), booking and printing.
#include "documents/SzlaModosit.h"

#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/Torzsadat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The address parts the dialog edits: caption and column.
const QList<QPair<QString, QString>>& addressParts() {
    // The order of these pairs is load-bearing. askAddress copies the edited texts into the
    // BuyerAddress members by index, through its pointer array, so adding or moving a part here
    // needs the same change there. The list is a function-local static, built on the first call
    // and shared by every later dialog.
    static const QList<QPair<QString, QString>> parts = {
        {QStringLiteral("Irsz"), QStringLiteral("szla_irsz")},
        {QStringLiteral("Város"), QStringLiteral("szla_varos")},
        {QStringLiteral("Kerület"), QStringLiteral("szla_kerulet")},
        {QStringLiteral("Közterület"), QStringLiteral("szla_cim")},
        {QStringLiteral("Közterület jellege"), QStringLiteral("szla_kozterulet")},
        {QStringLiteral("Házszám"), QStringLiteral("szla_hazszam")},
        {QStringLiteral("Épület"), QStringLiteral("szla_epulet")},
        {QStringLiteral("Lépcsőház"), QStringLiteral("szla_lepcsohaz")},
        {QStringLiteral("Szint"), QStringLiteral("szla_szint")},
        {QStringLiteral("Ajtó"), QStringLiteral("szla_ajto")}};
    return parts;
}

// Four-digit year, then two-digit month and day, separated by dots. It is used for the correct
// value shown for a date correction and for the date part of a payment-type correction.
QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy.MM.dd"));
}

// The address parts typed in the dialog; false when cancelled.
bool askAddress(int x, docdata::BuyerAddress& address, QWidget* owner) {
    // The X document is read again, so the edits start from the stored address columns and not
    // from what the main dialog last showed. A read error is shown and a missing row is silent,
    // and both count as a cancel.
    const docdata::DocumentRead read = docdata::DocumentStore().read(x);
    if (!read.ok()) {
        msgError(read.error(), owner);
        return false;
    }
    const std::optional<docdata::Document>& row = read.value();
    if (!row)
        return false;
    QDialog d(owner);
    d.setObjectName(QStringLiteral("frm_SzlaCimadat"));
    d.setWindowTitle(QStringLiteral("Cím adat módosítás"));
    auto* layout = new QVBoxLayout(&d);
    auto* name = new QLabel(row->customerName, &d);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    layout->addWidget(name);
    auto* form = new QFormLayout;
    QList<QLineEdit*> edits;
    // Each edit's maximum length comes from its column's shape. A width that is not positive
    // leaves the edit unlimited, and so does a column the shapes do not list.
    const QHash<QString, docdata::ColumnShape> shapes = docdata::DocumentStore().headerShapes();
    for (const auto& p : addressParts()) {
        // Each edit starts from the document's current value of its part's column and is named
        // after that column. The edits are appended in addressParts() order, which the copy-back
        // below relies on.
        auto* e = new QLineEdit(docdata::documentTable().value(*row, p.second).toString(), &d);
        e->setObjectName(p.second);
        if (shapes.value(p.second).width > 0)
            e->setMaxLength(shapes.value(p.second).width);
        form->addRow(p.first, e);
        edits << e;
    }
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(&d);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btMegsem"));
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
    installDialogKeys(&d, ok);
    // Any result other than accept returns false before address is touched, so the caller's
    // BuyerAddress keeps whatever it held.
    if (d.exec() != QDialog::Accepted)
        return false;
    // In the order of addressParts().
    QString* const parts[] = {&address.postCode, &address.city,       &address.district,
                              &address.street,   &address.streetKind, &address.houseNumber,
                              &address.building, &address.staircase,  &address.floor,
                              &address.door};
    // There are as many edits as address parts, ten, the same count as the pointer array. Each
    // text is trimmed before it is stored, so blanks typed around a part are never recorded.
    for (int i = 0; i < edits.size(); ++i)
        *parts[i] = edits[i]->text().trimmed();
    return true;
}

} // namespace

// The widgets are all built first and load() runs last, because load() and setOpen() write to
// them. Until load() succeeds, open_ stays false, so choose() and book() return at once even while
// the book buttons still look enabled.
Tfrm_SzlaModosit::Tfrm_SzlaModosit(int x, QWidget* parent) : QDialog(parent), x_(x) {
    setObjectName(QStringLiteral("frm_SzlaModosit"));
    setWindowTitle(QStringLiteral("Számlával egy tekintet alá eső okirat"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    number_ = new QLabel(this);
    original_ = new QLabel(this);
    QFont bold = number_->font();
    bold.setBold(true);
    number_->setFont(bold);
    original_->setFont(bold);
    issuer_ = new QLabel(this);
    buyer_ = new QLabel(this);
    form->addRow(QStringLiteral("Bizonylatszám"), number_);
    form->addRow(QStringLiteral("Eredeti bizonylat"), original_);
    form->addRow(QStringLiteral("Kibocsátó"), issuer_);
    form->addRow(QStringLiteral("Vevő"), buyer_);
    auto* datumRow = new QHBoxLayout;
    datum_ = new QLineEdit(this);
    datum_->setObjectName(QStringLiteral("edModositottAdat"));
    // Both the datum line and the correct-value box are read-only. The datum only changes through
    // the picker behind choose_, and the correct value only changes through choose(), which
    // records it and reloads.
    datum_->setReadOnly(true);
    choose_ = new QPushButton(QStringLiteral("..."), this);
    choose_->setObjectName(QStringLiteral("btValaszt"));
    datumRow->addWidget(datum_, 1);
    datumRow->addWidget(choose_);
    form->addRow(QStringLiteral("Módosított adat"), datumRow);
    value_ = new QPlainTextEdit(this);
    value_->setObjectName(QStringLiteral("mmHelyesErtek"));
    value_->setReadOnly(true);
    form->addRow(QStringLiteral("Helyes érték"), value_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    book_ = new QPushButton(QStringLiteral("OK, lezár"), this);
    book_->setObjectName(QStringLiteral("btLezar"));
    bookPrint_ = new QPushButton(QStringLiteral("OK, nyomtat"), this);
    bookPrint_->setObjectName(QStringLiteral("btNyomtat"));
    preview_ = new QPushButton(QStringLiteral("Megnéz"), this);
    preview_->setObjectName(QStringLiteral("btMegnez"));
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btBezar"));
    // With auto-default off, a focused button does not become the dialog's default. Pressing
    // Return therefore does not book or close the dialog by accident.
    for (QPushButton* b : {book_, bookPrint_, preview_, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(choose_, &QPushButton::clicked, this, &Tfrm_SzlaModosit::choose);
    connect(book_, &QPushButton::clicked, this, [this] { book(false); });
    connect(bookPrint_, &QPushButton::clicked, this, [this] { book(true); });
    // The preview ignores the open state and is never disabled, so a booked or done document can
    // still be looked at. LastAction is set before the output call runs.
    connect(preview_, &QPushButton::clicked, this, [this] {
        LastAction = objectName() + QStringLiteral(".aMegnez");
        documentOutput().szlaModositNyomtat(x_, false, false);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts work while the buttons are disabled after a failed booking.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Return")), this), &QShortcut::activated,
            this, [this] { book(false); });
    connect(new QShortcut(QKeySequence(QStringLiteral("F7")), this), &QShortcut::activated, this,
            [this] { book(true); });
    // Ctrl+K clicks preview_ instead of calling the output directly, so it runs through the same
    // lambda and sets LastAction the same way.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), this), &QShortcut::activated,
            preview_, &QPushButton::click);
    load();
}

// Every path re-reads the document and fills the labels from it. On a read error, or when the row
// is missing, the widgets keep their previous texts and the open state is not changed.
void Tfrm_SzlaModosit::load() {
    const docdata::DocumentRead read = docdata::DocumentStore().read(x_);
    if (!read.ok()) {
        msgError(read.error(), this);
        return;
    }
    const std::optional<docdata::Document>& row = read.value();
    if (!row)
        return;
    number_->setText(row->numberText);
    original_->setText(row->originalNumber);
    issuer_->setText(row->sellerName);
    buyer_->setText(row->customerName);
    datum_->setText(row->correctedName);
    value_->setPlainText(row->correctValue.value_or(QString()));
    // Open means the document is neither done nor booked. Recorded means a datum code is stored
    // (correctedCode above 0). For example, a fresh draft with code 0 shows the picker but keeps
    // both book buttons disabled until a datum is recorded.
    setOpen(!row->done && !row->booked, row->correctedCode > 0);
}

// A closed document hides the picker. Booking needs both conditions, so an open document with no
// datum recorded cannot be booked from the buttons.
void Tfrm_SzlaModosit::setOpen(bool open, bool recorded) {
    open_ = open;
    choose_->setVisible(open);
    book_->setEnabled(open && recorded);
    bookPrint_->setEnabled(open && recorded);
}

// The picker fills name and returns the chosen code, and a negative code means nothing was chosen.
// The document is read only after a choice, so the value dialogs start from the current column
// values.
void Tfrm_SzlaModosit::choose() {
    if (!open_)
        return;
    LastAction = objectName() + QStringLiteral(".aValaszt");
    QString name;
    const int code =
        torzsadatValaszt(-1, true, QStringLiteral("szlamodadat"),
                         QStringLiteral("Módosítandó adat"), name, -1, QString(), false, true);
    if (code < 0)
        return;
    const docdata::DocumentRead read = docdata::DocumentStore().read(x_);
    if (!read.ok()) {
        msgError(read.error(), this);
        return;
    }
    const std::optional<docdata::Document>& row = read.value();
    if (!row)
        return;
    // The data of one text input or one date input: the datum's column
    // holds the value, and the correct value shown is the value's text.
    struct Prompt {
        int code;
        const char* caption;
        const char* prompt; // none: a date
        const char* column;
    };
    // Codes 1, 2, 3 and 8 ask for a text, and 5 and 7 ask for a date. Codes 4 and 6 are handled in
    // their own branches below. Any other code records the correct value as it is shown now.
    static const Prompt prompts[] = {
        {1, "Vevő neve", "Add meg a vevő nevét!", "ugyfel_nev"},
        {2, "Vevő adószáma", "Add meg a vevő adószámát!", "adoszam"},
        {3, "Vevő közösségi adószáma", "Add meg a vevő közösségi adószámát!", "kozadoszam"},
        {5, "Teljesítés dátuma", nullptr, "dat_szallhat"},
        {7, "Fizetési határidő", nullptr, "dat_fizhat"},
        {8, "Megjegyzés", "Add meg a megjegyzés szövegét!", "megjegyzes"}};
    // A date input starting at the column's date (the zero date when empty).
    auto askDate = [&](const QString& caption, const QString& column, QDate& value) {
        value = docdata::documentTable().value(*row, column).toDate();
        if (!value.isValid())
            value = QDate(1899, 12, 30);
        return inpDate(value, caption);
    };
    docdata::Correction correction;
    correction.code = code;
    correction.name = name;
    std::optional<QString>& shown = correction.correctValue;
    const Prompt* prompt = nullptr;
    // The codes in the table are unique, so this linear search finds at most one entry. Without a
    // match, prompt stays null.
    for (const Prompt& p : prompts)
        if (p.code == code)
            prompt = &p;
    if (prompt != nullptr) {
        const QString column = QString::fromLatin1(prompt->column);
        const QString caption = QString::fromUtf8(prompt->caption);
        if (prompt->prompt != nullptr) {
            // The text input starts from the column's current value. Cancelling returns before
            // anything is recorded, so the stored correction stays as it was.
            QString s = docdata::documentTable().value(*row, column).toString();
            if (!inpString(caption, QString::fromUtf8(prompt->prompt), s, true, -1, 0))
                return;
            shown = s;
            (code == 1   ? correction.customerName
             : code == 2 ? correction.taxNumber
             : code == 3 ? correction.euTaxNumber
                         : correction.remark) = s;
        } else {
            QDate d;
            if (!askDate(caption, column, d))
                return;
            // The correct value shown is the date's text. Code 5 sets the fulfilment date and code
            // 7 the due date.
            shown = dateText(d);
            (code == 5 ? correction.fulfilled : correction.due) = d;
        }
    } else if (code == 4) {
        // The address text is built from the new parts when recorded.
        docdata::BuyerAddress address;
        // No correct value is set for code 4: correctValue stays empty here. The recorded address
        // parts are what the store receives.
        if (!askAddress(x_, address, this))
            return;
        correction.address = address;
    } else if (code == 6) {
        QString fiztipName;
        // The payment-type picker starts at the document's current type, and a negative result
        // cancels. The due date is then asked from the same column code 7 uses. The shown value is
        // the type name with the date in parentheses, in the form "name (yyyy.MM.dd)".
        const int fiztip = fiztipValasztNev(row->paymentType, true, false, fiztipName);
        if (fiztip < 0)
            return;
        QDate d;
        if (!askDate(QStringLiteral("Fizetési határidő"), QStringLiteral("dat_fizhat"), d))
            return;
        shown = fiztipName + QStringLiteral(" (") + dateText(d) + QStringLiteral(")");
        correction.paymentType = std::make_pair(fiztip, fiztipName);
        correction.due = d;
    } else {
        // A code with no dialog records the text the correct-value box already holds.
        shown = value_->toPlainText();
    }
    // Both outcomes end in load(), so the dialog always shows what is stored. On failure the error
    // is shown first, and the open state and buttons then follow the stored record.
    if (const Result<void> recorded = docdata::DocumentStore().recordCorrection(x_, correction);
        !recorded.ok()) {
        msgError(recorded.error(), this);
        load();
        return;
    }
    load();
}

// The re-read checks again that a datum is still recorded, instead of trusting the button state.
// This matters because the shortcuts call this method without looking at whether the buttons are
// enabled.
void Tfrm_SzlaModosit::book(bool print) {
    if (!open_)
        return;
    const docdata::DocumentRead read = docdata::DocumentStore().read(x_);
    if (!read.ok()) {
        msgError(read.error(), this);
        return;
    }
    const std::optional<docdata::Document>& row = read.value();
    if (!row || row->correctedCode <= 0)
        return;
    LastAction = objectName() + (print ? QStringLiteral(".aNyomtat") : QStringLiteral(".aLezar"));
    // Both buttons stay disabled while booking runs. If booking fails, the method returns with
    // them still disabled and the dialog still open.
    book_->setEnabled(false);
    bookPrint_->setEnabled(false);
    if (!szlaKonyvel(x_, false, this))
        return;
    book_->setEnabled(true);
    bookPrint_->setEnabled(true);
    // Printing happens only after a successful booking. accept() then closes the dialog either
    // way.
    if (print)
        documentOutput().szlaModositNyomtat(x_, true, false);
    accept();
}

// The font size and the saved position are applied before the base class shows the dialog, so it
// appears already sized and placed.
void Tfrm_SzlaModosit::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

// Every way of closing passes through done(), whether by booking, the close button or Escape. The
// position is therefore saved on all of them.
void Tfrm_SzlaModosit::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

// A key that is not positive means that a new X document is made from the invoice szla for the
// current user. If that fails, 0 is returned without opening any dialog. Otherwise the key is
// returned whether or not the user booked.
int szlaModositSzerkeszt(int szla, int x, QWidget* owner) {
    if (x <= 0) {
        x = docdata::DocumentStore().makeDataCorrection(szla, Beall.Felhasznalo);
        if (x <= 0)
            return 0;
    }
    Tfrm_SzlaModosit f(x, owner);
    f.exec();
    return x;
}

int modositoSzlaValaszt(QWidget* owner) {
    QDialog d(owner);
    d.setObjectName(QStringLiteral("frm_ModositoSzlaValaszt"));
    d.setWindowTitle(QStringLiteral("Módosító számla készítése"));
    auto* lay = new QVBoxLayout(&d);
    auto* group = new QGroupBox(QStringLiteral("Módosítás típusa"), &d);
    auto* gl = new QVBoxLayout(group);
    auto* current = new QRadioButton(QStringLiteral("Az aktuális számlát módosítom"), group);
    current->setObjectName(QStringLiteral("rbAktualis"));
    auto* noHistory = new QRadioButton(
        QStringLiteral("A NAV Online számára előzmény nélküli, tehát pl. kézi számlatömbben "
                       "kiadott, vagy olyan más programmal kiállított számla módosítása, mely nem "
                       "lett feltöltve a NAV rendszerébe"),
        group);
    noHistory->setObjectName(QStringLiteral("rbElozmenyNelkul"));
    // The current invoice is preselected, so accepting without a change returns 0.
    current->setChecked(true);
    gl->addWidget(current);
    gl->addWidget(noHistory);
    lay->addWidget(group);
    auto* buttons = new QDialogButtonBox(&d);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnMegsem"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(buttons);
    applyFontSize(&d);
    if (d.exec() != QDialog::Accepted)
        return -1;
    return noHistory->isChecked() ? 1 : 0;
}
