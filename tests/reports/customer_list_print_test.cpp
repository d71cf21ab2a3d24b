// The customer list print: three lines a customer (the e-mail and mobile
// number on the third), tax numbers and bank accounts through the settings'
// edit masks whether they were stored with the mask's literals or without.
#include "tests/support/ReportsFixture.h"

#include "reports/Listak.h"

namespace {

class ReportsUgyfelLista : public ReportsTest {};

TEST_F(ReportsUgyfelLista, TaxNumbersAndAccountsPrintThroughTheirMasks) {
    Beall.Adoszammaszk = QStringLiteral("99999999-9-99;1;_");
    Beall.Bankmaszk = QStringLiteral("99999999-99999999-99999999;1;_");
    sqlExec("INSERT INTO ugyfel (ugyfel_nev, adoszam, bankszamla, emil, mobil, torolve) VALUES "
            "('Álarc Nyomda Kft.', '12345676241', '117730161111111800000000', "
            "'info@alarc.example', '+36 30 123 4567', 'N'), "
            "('Bélyeg Bt.', '98765432-1-42', '11773016-22222222', '', '', 'N')");
    RecordingPrintOutput out;
    EXPECT_TRUE(ugyfelListaNyomtat(true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.docs().size(), 1u);
    const QString text = out.lastPdfText();
    struct Shown {
        const char* what;
        const char* text;
    } shown[] = {
        {"a tax number stored without its literals", "12345676-2-41"},
        {"an account stored without its literals", "11773016-11111118-00000000"},
        {"a tax number stored with them", "98765432-1-42"},
        // A value that does not fill the mask is printed as stored.
        {"an account of two blocks", "11773016-22222222"},
        {"the e-mail on the third line", "info@alarc.example"},
        {"the mobile number", "+36 30 123 4567"},
        {"the third line's caption", "E-mail"},
    };
    for (const Shown& s : shown)
        EXPECT_TRUE(text.contains(QString::fromUtf8(s.text))) << s.what << "\n"
                                                              << text.toStdString();
    EXPECT_FALSE(text.contains("12345676241"));
    // The three lines of one customer: name, contact, e-mail.
    const qsizetype name = text.indexOf(QString::fromUtf8("Álarc Nyomda Kft."));
    const qsizetype tax = text.indexOf("12345676-2-41");
    const qsizetype mail = text.indexOf("info@alarc.example");
    ASSERT_GE(name, 0);
    EXPECT_LT(name, tax);
    EXPECT_LT(tax, mail);
}

} // namespace
