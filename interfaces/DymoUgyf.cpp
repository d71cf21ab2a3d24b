// The customer's address label through the report engine, and its window.
#include "interfaces/DymoUgyf.h"

#include "foundation/app/MainShared.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/NyomKozos.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The saved printer is kept under this settings section, with the key "Printer".
const QString kSection = QStringLiteral("Dymo");
// The constructor's preview relies on this order: index 2 is the postcode and index 3 the city.
const char* const kLines[] = {"ugyfel_nev", "kapcsolat2", "cim_irsz", "cim_varos", "cim_cim"};

std::shared_ptr<rpt::Table> cimAdat(int ugyfel) {
    // cimstr is renamed cim_cim so the label's field and the preview's column list use one name.
    return printdata::readTableBound(
        QStringLiteral("SELECT ugyfel_nev, kapcsolat2, cim_irsz, cim_varos, cimstr AS cim_cim "
                       "FROM vw_boritek WHERE ugyfel = ?"),
        {ugyfel});
}

} // namespace

std::unique_ptr<rpt::Report> ugyfelCimke(int ugyfel) {
    const std::shared_ptr<rpt::Table> rows = cimAdat(ugyfel);
    // No row means there is no such customer. nyomtat turns the null report into its error
    // message.
    if (rows->rowCount() == 0)
        return nullptr;
    auto r = std::make_unique<rpt::Report>();
    r->title = QStringLiteral("Címke");
    r->pageSize = {89, 36};
    r->margins = {4, 3, 3, 3};
    r->printIfEmpty = false;
    rpt::Band& d = r->detail();
    // The four elements below sit at 0, 6.5, 13 and 19 with heights 6, 5, 5.5 and 5.5, so the last
    // one ends at 24.5, inside the band height of 30.
    d.height = 30;
    const double w = r->bodyWidth();
    // Name (bold), contact, then "postcode city" and the street.
    d.add(rpt::fieldElement(QStringLiteral("ugyfel_nev"), {0, 0, w, 6}))
        .setFont(QStringLiteral("Arial"), 11, true);
    d.add(rpt::fieldElement(QStringLiteral("kapcsolat2"), {0, 6.5, w, 5}))
        .setFont(QStringLiteral("Arial"), 9);
    d.add(rpt::valueElement(
              [](const rpt::Context& c) -> QVariant {
                  // The result is trimmed so a missing postcode or city leaves no stray space at
                  // the line's edge.
                  return (c.value(QStringLiteral("cim_irsz")).toString() + QLatin1Char(' ') +
                          c.value(QStringLiteral("cim_varos")).toString())
                      .trimmed();
              },
              {0, 13, w, 5.5}))
        .setFont(QStringLiteral("Arial"), 10);
    d.add(rpt::fieldElement(QStringLiteral("cim_cim"), {0, 19, w, 5.5}))
        .setFont(QStringLiteral("Arial"), 10);
    r->setData(rows);
    return r;
}

Tfrm_DymoUgyf::Tfrm_DymoUgyf(int ugyfel, QWidget* parent) : QDialog(parent), ugyfel_(ugyfel) {
    setObjectName(QStringLiteral("frm_DymoUgyf"));
    setWindowTitle(QStringLiteral("DYMO címzés etikett nyomtatás"));
    auto* form = new QFormLayout(this);
    cbPrinter = new QComboBox(this);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    // The first entry sends the label to the preview.
    cbPrinter->addItem(QString());
    const QStringList printers = installedPrinters();
    cbPrinter->addItems(printers);
    const QString saved = iniReadStr(kSection, QStringLiteral("Printer"), QString());
    // The saved name is looked up among the installed printers through nyomtatoKeres. When nothing
    // is saved or no entry matches, the preview entry at index 0 is used.
    const int at = cbPrinter->findText(nyomtatoKeres(saved, printers));
    cbPrinter->setCurrentIndex(saved.isEmpty() || at < 0 ? 0 : at);
    form->addRow(QStringLiteral("Nyomtató"), cbPrinter);
    lblMinta = new QLabel(this);
    lblMinta->setObjectName(QStringLiteral("lblMinta"));
    lblMinta->setFrameShape(QFrame::Box);
    lblMinta->setMinimumSize(300, 110);
    lblMinta->setTextFormat(Qt::PlainText);
    const std::shared_ptr<rpt::Table> rows = cimAdat(ugyfel_);
    QStringList text;
    if (rows->rowCount() > 0) {
        for (const char* c : kLines)
            text << rows->value(0, QString::fromLatin1(c)).toString();
        // The postcode and city are joined into one line and the city entry removed. Empty lines
        // are then dropped, so a missing contact leaves no blank line in the sample.
        text[2] = (text[2] + QLatin1Char(' ') + text[3]).trimmed();
        text.removeAt(3);
        text.removeAll(QString());
    }
    lblMinta->setText(text.join(QLatin1Char('\n')));
    form->addRow(QStringLiteral("Címke"), lblMinta);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOK"));
    buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, [this] {
        LastAction = objectName() + QStringLiteral(".OK");
        // The dialog closes only when printing succeeded, so after a failure the user can choose
        // another printer.
        if (nyomtat())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    applyFontSize(this);
}

bool Tfrm_DymoUgyf::nyomtat() {
    std::unique_ptr<rpt::Report> r = ugyfelCimke(ugyfel_);
    if (!r) {
        msgError(QStringLiteral("Nincs ilyen ügyfél."), this);
        return false;
    }
    const QString printer = cbPrinter->currentText();
    // The printer flag is true only when a printer is named; the empty first entry sends the label
    // to the preview.
    const Result<void> sent =
        reportOutput(*r, msgAskerOver(this), !printer.isEmpty(), false, printer);
    // A failure that carries no text is not shown, but it still keeps the dialog open.
    if (!sent.ok() && !sent.error().isEmpty())
        msgError(sent.error(), this);
    return sent.ok();
}

void Tfrm_DymoUgyf::done(int r) {
    // The choice is saved on every close, OK or cancel. When the preview is chosen an empty name
    // is saved, and the next open falls back to index 0.
    const Result<void> saved =
        iniWriteStr(kSection, QStringLiteral("Printer"), cbPrinter->currentText());
    if (!saved.ok())
        msgError(saved.error(), this);
    QDialog::done(r);
}

void dymoUgyfAblak(int ugyfel, QWidget* parent) {
    // A customer number of zero or less opens no window.
    if (ugyfel <= 0)
        return;
    Tfrm_DymoUgyf frm(ugyfel, parent);
    frm.exec();
}
