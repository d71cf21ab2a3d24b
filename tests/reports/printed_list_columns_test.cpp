// A printed list keeps every value within its column: a long customer name
// ends in "…" before the currency column, a heading longer than its column
// is shortened instead of running into the next one, and amounts are never
// shortened.
#include "reports/ListaRiport.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/ReportPainter.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"

#include "foundation/db/Connection.h"

using PrintedListColumns = PrintSettingsTest;

TEST_F(PrintedListColumns, LongNamesAndHeadingsStayWithinTheirColumns) {
    const ConnParams account = testdb::programAccount(params, QStringLiteral("fh2l_"));
    ASSERT_FALSE(HasFailure());
    openMainConnection(account);
    // The columns of a payment-method summary: number, customer, currency,
    // gross.
    TRiportLeiras d;
    d.title = QStringLiteral("Számlák fizetési mód szerint");
    d.columns = {
        {"szlastr", "Számlaszám", 0, 25},
        {"ugyfel_nev", "Vevő neve", 25, 45},
        {"vat", "Devizanem megnevezése", 70, 12},
        {"brutto", "Bruttó", 82, 30, TRiportFormat::Money},
    };
    const QString longName = QStringLiteral("Nagyon Hosszú Nevű Kereskedelmi és Szolgáltató "
                                            "Korlátolt Felelősségű Társaság");
    auto rows = std::make_shared<rpt::Table>(QStringList{"szlastr", "ugyfel_nev", "vat", "brutto"});
    rows->addRow({"SA-2026/000123", longName, "EUR", QVariant(QStringLiteral("1234567.89"))});
    rows->addRow({"SA-2026/000124", "Kis Bt.", "HUF", QVariant(QStringLiteral("-2540.00"))});
    auto r = listaRiport(d, rows);
    ASSERT_TRUE(r);
    const QString path = dir_.filePath("lista.pdf");
    ASSERT_EQ(rpt::writePdf(rpt::layoutReport(*r), path), QString());
    const QString text = pdfToText(path);
    // The name is cut with "…" and the currency stands apart after it.
    EXPECT_FALSE(text.contains(longName)) << text.toStdString();
    static const QRegularExpression row(
        QStringLiteral("SA-2026/000123\\s+Nagyon Hosszú[^\\n]*…\\s+EUR\\s+1 234 568"));
    EXPECT_TRUE(row.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Kis Bt\\.\\s+HUF\\s+-2 540")))
        << text.toStdString();
    // The long heading is shortened; the next heading stands apart.
    EXPECT_FALSE(text.contains("Devizanem megnevezése")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Deviza[^\\s]*…\\s+Bruttó")))
        << text.toStdString();
    closeMainConnection();
    testdb::dropAccount(account);
}
