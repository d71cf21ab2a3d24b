// The period summaries of the invoices read back from their PDF: groups by kind, currency,
// VAT type and payment method with their totals worked by hand (cancelled and corrective
// documents with their signed lines, the euro invoice's forint line), the reverse-charge
// list and the monthly revenue list.
#include "tests/support/ReportsFixture.h"

#include "reports/Kimutatasok.h"

namespace {

class ReportsKimutatas : public ReportsTest {
protected:
    static void expectTexts(const QString& text, const std::vector<const char*>& wanted) {
        for (const char* s : wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }
};

TEST_F(ReportsKimutatas, InvoiceListGroupsByKindAndCurrency) {
    RepFixture f = repDocuments();
    const QString text = run([&] { szlaOsszesitoNyomtat("X", true, today, today); });
    // Forint invoices: 2 800 + 10 000 + 1 000 net, 565 + 2 700 + 270 VAT; the euro one
    // 37.02 + 10.00 at 400, forints 14 808 + 4 000 on its second line.
    expectTexts(text, {"Kiadott számlák időszakra",
                       "Kiadás időszak:",
                       "Központ",
                       "Számla / vevő",
                       "Nettó dev/ft",
                       "Számla",
                       "Helyesbítő számla",
                       "Sztornó számla",
                       "Díjbekérő",
                       "13 800.00",
                       "3 535.00",
                       "17 335.00",
                       "37.02",
                       "47.02",
                       "árfolyam",
                       "400.00",
                       "14 808.00",
                       "4 000.00",
                       "18 808.00",
                       "-250.00",
                       "-12 700.00",
                       "88 888.00",
                       "Béta Építő Zrt."});
    // The draft is not listed; the rate line prints only under the euro invoice.
    EXPECT_FALSE(text.contains("99 999")) << text.toStdString();
    EXPECT_TRUE(text.contains("qrSzamlaOssz")) << text.toStdString();
    EXPECT_EQ(text.count("árfolyam"), 1) << text.toStdString();

    const QString jOnly = run([&] { szlaOsszesitoNyomtat("J", false, today, today); });
    expectTexts(jOnly,
                {"Teljesítés időszak:", "Helyesbítő számla", "-250.00", "-67.00", "-317.00"});
    EXPECT_FALSE(jOnly.contains("Sztornó számla"));
    (void)f;
}

TEST_F(ReportsKimutatas, VatTypeSummariesInCurrencyAndForints) {
    repDocuments();
    const QString dev = run([&] { afatipusNyomtat(-1, true, today, today); });
    // Forint documents all domestic: 2 800 + 10 000 - 10 000 + 1 000 - 250 net,
    // 565 + 2 700 - 2 700 + 270 - 67 VAT, 3 365 + 12 700 - 12 700 + 1 270 - 317 gross.
    expectTexts(dev, {"Kiadott számlák devizában", "Kiadás dátuma:", "Belföldi", "Deviza összesen",
                      "áfatípus összesen", "3 550.00", "768.00", "4 318.00", "Bizszám",
                      "Teljesülés", "Árf."});
    const QString ft = run([&] { afatipusFtNyomtat(-1, true, today, today); });
    expectTexts(ft, {"Kiadott számlák Forintban", "Áfatípus összesen", "14 808.00", "18 808.00"});
    // Reverse charge only: none of these.
    const QString fa = run([&] { afatipusNyomtat(4, true, today, today); });
    EXPECT_FALSE(fa.contains("Belföldi"));
}

TEST_F(ReportsKimutatas, PaymentMethodsAndReverseCharge) {
    RepFixture f = repDocuments();
    const int fa = repSzamla(2, {{2, 5000, 21}}, "fa = 'I'");
    const QString all = run([&] { fizmodNyomtat(-1, true, today, today); });
    expectTexts(all, {"Számlák fiz.módonként", "Összesen", "Vevő", "Fiz.hat"});

    // One payment type: only its documents, against the headers' own payment type.
    const int type = sqlInt("SELECT fiztip FROM szla WHERE szla = ?;", {f.a}, -1);
    const QString one = run([&] { fizmodNyomtat(type, true, today, today); });
    for (const QSqlRecord& r :
         sqlRows("SELECT szlastr, fiztip FROM szla WHERE szla IN (?, ?, ?, ?, ?, ?, ?);",
                 {f.a, f.b, f.w, f.d, f.j, f.e, fa})) {
        const QString number = r.value(0).toString();
        EXPECT_EQ(one.contains(number), r.value(1).toInt() == type) << number.toStdString();
    }

    const QString faText = run([&] { faSzlaNyomtat(true, today, today); });
    const QString faNumber = sqlStr("SELECT szlastr FROM szla WHERE szla = ?;", {fa}, "");
    expectTexts(faText, {"FA számlák", "Adószám", "Összesen", "10 000.00"});
    EXPECT_TRUE(faText.contains(faNumber));
    EXPECT_FALSE(faText.contains(sqlStr("SELECT szlastr FROM szla WHERE szla = ?;", {f.a}, "")));
}

TEST_F(ReportsKimutatas, MonthlyRevenueListWithSumsAndAverages) {
    // Two months of the work table of this connection: 1 000/1 270 and 3 000/3 810.
    sqlExec("DELETE FROM tmp_nyereseg WHERE kapcsolat = CONNECTION_ID();");
    sqlExec("INSERT INTO tmp_nyereseg (kapcsolat, idoszak, netto, brutto) VALUES "
            "(CONNECTION_ID(), '202603', 1000, 1270), (CONNECTION_ID(), '202604', 3000, 3810), "
            "(CONNECTION_ID(), '202609', 7000, 8890);");
    const QString text = run([&] { arbevetelNyomtat("202603", "202605"); });
    expectTexts(text, {"Árbevétel alakulása Forintban", "202603 - 202605", "202603", "202604",
                       "összesen", "átlagosan", "4 000", "5 080", "2 000", "2 540"});
    EXPECT_FALSE(text.contains("202609"));
}

} // namespace
