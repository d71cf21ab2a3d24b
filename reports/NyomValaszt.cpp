// The print-type dialog and the run of a list report around it.
#include "reports/NyomValaszt.h"

#include "exports/Hatarolt.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/ExportSource.h"
#include "reports/NyomKozos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace rpt;

// Each entry becomes a radio button whose id is its index, so the choice reads 0 for preview, 1
// for print, 2 for CSV and 3 for the Html export, which exists only with offerHtml; the printer
// box is editable, so a name missing from Printers can still be typed.
Tfrm_NyomValaszt::Tfrm_NyomValaszt(const QStringList& printers, bool offerHtml, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)), printerLabel_(new QLabel(this)),
      printers_(new QComboBox(this)) {
    setObjectName(QStringLiteral("frm_NyomValaszt"));
    setWindowTitle(QStringLiteral("Nyomtatás típusa"));
    auto* box = new QGroupBox(QStringLiteral("Nyomtatás típusa"), this);
    auto* boxLayout = new QVBoxLayout(box);
    QStringList items{QStringLiteral("Nyomtatási kép"), QStringLiteral("Nyomtatás"),
                      QStringLiteral("Excelbe (CSV)")};
    if (offerHtml)
        items << QStringLiteral("Html export");
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group_->addButton(b, i);
        boxLayout->addWidget(b);
    }
    printerLabel_->setText(QStringLiteral("Nyomtató"));
    printers_->setObjectName(QStringLiteral("cbNyomtato"));
    printers_->setEditable(true);
    printers_->addItems(printers);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(printerLabel_);
    layout->addWidget(printers_);
    layout->addWidget(buttons);
    // Every click re-runs choiceChanged, so the printer controls follow the checked entry.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { choiceChanged(); });
    // Starts on the preview, which also disables the printer controls until Nyomtatás is picked.
    setChoice(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int Tfrm_NyomValaszt::choice() const {
    // QButtonGroup gives -1 when no button is checked.
    return group_->checkedId();
}

void Tfrm_NyomValaszt::setChoice(int item) {
    // An id with no button leaves the check as it was, but the enabled state is still refreshed.
    if (QAbstractButton* b = group_->button(item))
        b->setChecked(true);
    choiceChanged();
}

void Tfrm_NyomValaszt::choiceChanged() {
    // The printer name matters only for choice 1; the preview, the CSV and the Html export ignore
    // it.
    const bool print = choice() == 1;
    printerLabel_->setEnabled(print);
    printers_->setEnabled(print);
}

QString Tfrm_NyomValaszt::printerName() const {
    return printers_->currentText();
}

void Tfrm_NyomValaszt::setPrinterName(const QString& name) {
    // Sets the edit text even when the name is not in the list.
    printers_->setEditText(name);
}

int Tfrm_NyomValaszt::itemCount() const {
    // 3, or 4 when the Html export is offered.
    return int(group_->buttons().size());
}

void Tfrm_NyomValaszt::showEvent(QShowEvent* e) {
    // The settings' font size applies only when it is positive; otherwise the dialog keeps its
    // inherited font.
    if (Beall.FontSize > 0) {
        QFont f = font();
        f.setPointSize(Beall.FontSize);
        setFont(f);
    }
    formPosRestore(this);
    QDialog::showEvent(e);
}

void Tfrm_NyomValaszt::done(int r) {
    // Runs on every close, OK or Mégsem, so the position is stored either way.
    formPosStore(this);
    QDialog::done(r);
}

namespace {

// The rows of a report as the export reads them: numbers as written, dates
// as the lists show them.
class TableExportSource : public TExportSource {
public:
    explicit TableExportSource(const Table& rows) : rows_(rows) {
        // One field per column, its name serving as both key and caption; numeric columns export
        // as numbers, all others as plain text.
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QString& name = rows.columns()[c];
            fields_ << TExportField{name, name,
                                    rows.numeric(c) ? TExportKind::Number : TExportKind::Plain};
        }
    }
    const QList<TExportField>& fields() const override { return fields_; }
    qint64 rowCountHint() const override { return rows_.rowCount(); }
    // row_ starts at -1, so the first next() moves to row 0; on an empty table the first call
    // already returns false.
    bool next() override { return ++row_ < rows_.rowCount(); }
    QString text(int field) const override {
        // A null value gives an empty cell, a date prints as "2024.03.05" and a date-time adds
        // "hh:mm:ss"; anything else uses its own text.
        const QVariant v = rows_.value(row_, field);
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
        return v.toString();
    }

private:
    // Only a reference is held, so the table must outlive the export that reads it.
    const Table& rows_;
    QList<TExportField> fields_;
    int row_ = -1;
};

} // namespace

// Returns -1 when the dialog is cancelled, leaving printerName untouched; otherwise it returns the
// choice and the printer text as it stood at OK. An empty printerName is first proposed as the
// first installed printer.
int nyomValasztAblak(QString& printerName, bool offerHtml) {
    const QStringList printers = installedPrinters();
    if (printerName.isEmpty() && !printers.isEmpty())
        printerName = printers.first();
    Tfrm_NyomValaszt dlg(printers, offerHtml);
    dlg.setPrinterName(printerName);
    if (dlg.exec() != QDialog::Accepted)
        return -1;
    printerName = dlg.printerName();
    return dlg.choice();
}

void listReportFurniture(Report& r, const QString& title, const QString& name,
                         double headerHeight) {
    const QString arial = QStringLiteral("Arial");
    const double w = r.bodyWidth();
    // Reads one owner row; with no row the three owner texts are empty.
    const auto owner = readTable(
        QStringLiteral("SELECT tulajdonos, irszvaroscim, telefon FROM vw_tulajdonos LIMIT 1;"));
    auto ov = [&](const char* c) {
        return owner->rowCount() ? owner->value(0, QString::fromLatin1(c)).toString() : QString();
    };
    r.title = title;
    Band& h = r.pageHeader;
    // The header is never lower than 16 mm, the height the title and three owner lines need.
    h.height = std::max(16.0, headerHeight);
    h.add(labelElement(QStringLiteral("lblCim"), title, {0, 0, w * 0.55, 8}))
        .setFont(arial, 14, true)
        .wrap();
    // Owner texts are textElements, so translation never changes them; the title at the left is a
    // label and is translated.
    h.add(textElement(ov("tulajdonos"), {w * 0.55, 0, w * 0.45, 4}))
        .setFont(arial, 8, true)
        .align(Qt::AlignRight);
    h.add(textElement(ov("irszvaroscim"), {w * 0.55, 4, w * 0.45, 3.5}))
        .setFont(arial, 7)
        .align(Qt::AlignRight);
    h.add(textElement(ov("telefon"), {w * 0.55, 7.5, w * 0.45, 3.5}))
        .setFont(arial, 7)
        .align(Qt::AlignRight);

    Band& f = r.pageFooter;
    f.height = 8;
    f.add(lineElement(0, 0.3, w, 0.3));
    auto lbl = [&](const QString& n, const QString& text, const QRectF& rc,
                   Qt::Alignment a) -> Element& {
        // Tag 999 keeps every footer label out of translateReport and the caption files.
        return f.add(labelElement(n, text, rc)).setFont(arial, 6).setTag(999).align(a);
    };
    lbl(QStringLiteral("F1"), QString::fromUtf8(kProductName), {0, 1, w / 3, 3}, Qt::AlignLeft);
    // On a 190 mm body the first row splits into 0–63.3 mm for the product and 63.3–190 mm for the
    // print time and title.
    lbl(QStringLiteral("F2"),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm")) +
            QStringLiteral("  ") + title,
        {w / 3, 1, w * 2 / 3, 3}, Qt::AlignRight);
    // Shows only the page number, with no page count.
    f.add(pageField([](const PageInfo& i) { return QStringLiteral("oldal: %1").arg(i.page); },
                    {0, 4, w / 3, 3}))
        .setFont(arial, 6)
        .setTag(999);
    lbl(QStringLiteral("F3"), QString::fromUtf8(kWebAddress), {w / 3, 4, w / 3, 3},
        Qt::AlignHCenter);
    lbl(QStringLiteral("F4"), name, {w * 2 / 3, 4, w / 3, 3}, Qt::AlignRight);
}

int listReportChoice(QString& printer) {
    // Proposed only: the choice of one run is never kept.
    printer = Beall.PrnEgyeb;
    return nyomValasztAblak(printer, false);
}

void listReportExport(const Table& rows) {
    // The source holds the caller's rows by reference, so they must stay alive until
    // hataroltExport returns.
    hataroltExport([&rows] { return std::make_unique<TableExportSource>(rows); }, QString(), false);
}

void listReportOutput(Report& report, bool print, const QString& printer) {
    // Never a PDF copy; a failure with text is shown as an error box, while a failure with an
    // empty text stays silent.
    const Result<void> sent = reportOutput(report, msgAskerOver(nullptr), print, false, printer);
    if (!sent.ok() && !sent.error().isEmpty())
        msgError(sent.error());
}

void runListReport(Report& report, const Table& rows) {
    QString printer;
    const int choice = listReportChoice(printer);
    // Cancel (-1) does nothing, and choice 3 cannot occur because the Html export is not offered
    // here.
    if (choice == 0 || choice == 1)
        listReportOutput(report, choice == 1, printer);
    else if (choice == 2)
        listReportExport(rows);
}
