// Amounts in words, the five-forint cash rounding and the display patterns
// worked out from exact decimals, and an invoice of a fifteen-digit amount
// printed to PDF with its words and rounded total.
#include "foundation/db/KozosDB.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaOsszeg.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

Decimal dec(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// ---- amounts in words ---------------------------------------------------------------

TEST(AmountWords, CaseTableWorkedByHand) {
    // The words as the invoices have always printed them (callers trim the
    // spaces that a round thousand or million leaves at the end): "egy"
    // before "száz" and "ezer", "kettő" in compounds, no space after the
    // "-árd" words. Fillér and cents round to whole units, halves away
    // from zero.
    const struct {
        Decimal amount;
        const char* words;
    } cases[] = {
        {dec("0"), "nulla"},
        {dec("1"), "egy"},
        {dec("10"), "tíz"},
        {dec("11"), "tizenegy"},
        {dec("100"), "egyszáz"},
        {dec("1000"), "egyezer "},
        {dec("1001"), "egyezer egy"},
        {dec("2000"), "kettőezer "},
        {dec("1000000"), "egymillió  "},
        {dec("123456789012345"),
         "egyszázhuszonhárombillió négyszázötvenhatmilliárdhétszáznyolcvankilencmillió "
         "tizenkettőezer háromszáznegyvenöt"},
        // 1234.56 EUR: 1235 whole euros; 1234.49 stays at 1234.
        {dec("1234.56"), "egyezer kettőszázharmincöt"},
        {dec("1234.49"), "egyezer kettőszázharmincnégy"},
        {dec("-1234.56"), "mínusz egyezer kettőszázharmincöt"},
        {dec("-1000000"), "mínusz egymillió  "},
        {dec("-0.49"), "nulla"},
        {dec("-0.50"), "mínusz egy"},
        // 0.285 x 100 is 28.499999999999996 in binary: 28, not 29.
        {dec("0.285") * Decimal(100), "huszonkilenc"},
        {dec("1.005"), "egy"},
        // Rounds up to a whole billion: beyond twelve digits, still words.
        {dec("999999999999.99"), "egybillió   "},
        // The largest amount column (sixteen digits): a binary double
        // cannot even hold the half and would say ...496.
        {dec("4503599627370496.50"),
         "négybilliárdötszázhárombillió ötszázkilencvenkilencmilliárdhatszázhuszonhétmillió "
         "háromszázhetvenezer négyszázkilencvenhét"},
        {dec("9999999999999999.99"), "tízbilliárd   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(szamBetuvel(c.amount), QString::fromUtf8(c.words))
            << c.amount.toString().toStdString();
}

// ---- five-forint rounding -----------------------------------------------------------

TEST(CashRounding, PrintShowsTheStoredCorrectionOnTheWholeForintTotal) {
    // The payable forint total of a cash payment: the total rounded to whole
    // forints (halves away from zero) plus the correction the document
    // stored (the server's rule, tested with the cash voucher); a negative
    // total mirrors its positive.
    const struct {
        const char* gross;
        int correction;
        const char* payable;
        const char* correctionText;
        const char* payableText;
    } cases[] = {
        {"1232", -2, "1230", "-2.-", "1 230.-"},
        {"1233", 2, "1235", "2.-", "1 235.-"},
        {"1237", -2, "1235", "-2.-", "1 235.-"},
        {"1238", 2, "1240", "2.-", "1 240.-"},
        {"1235", 0, "1235", "0.-", "1 235.-"},
        {"-1232", 2, "-1230", "2.-", "-1 230.-"},
        {"-1233", -2, "-1235", "-2.-", "-1 235.-"},
        {"-1238", -2, "-1240", "-2.-", "-1 240.-"},
        {"1232.49", -2, "1230", "-2.-", "1 230.-"},
        {"1232.50", 2, "1235", "2.-", "1 235.-"},
        {"1237.60", 2, "1240", "2.-", "1 240.-"},
        {"-1232.50", -2, "-1235", "-2.-", "-1 235.-"},
        // Digits beyond the pattern's twelve places stand ungrouped in front.
        {"123456789012342.50", 2, "123456789012345", "2.-", "123456 789 012 345.-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gross);
        const SzlaVegosszeg v = szlaVegosszegSzamol({}, dec(c.gross), QStringLiteral("HUF"), true,
                                                    Decimal(c.correction));
        EXPECT_TRUE(v.kerekit);
        EXPECT_EQ(v.kerekites, c.correction);
        EXPECT_EQ(v.fizetendo, dec(c.payable));
        EXPECT_EQ(v.kerekitesText, QString::fromLatin1(c.correctionText));
        EXPECT_EQ(v.fizetendoText, QString::fromLatin1(c.payableText));
    }
    // Without cash rounding, and in another currency, nothing is rounded to five.
    const SzlaVegosszeg transfer =
        szlaVegosszegSzamol({{QStringLiteral("27%"), dec("971"), dec("262"), dec("1233")}},
                            dec("1233"), QStringLiteral("HUF"), false, Decimal());
    EXPECT_FALSE(transfer.kerekit);
    EXPECT_EQ(transfer.fizetendoText, QStringLiteral("1 233.-"));
    EXPECT_EQ(transfer.betuvel, QStringLiteral("azaz egyezer kettőszázharminchárom Ft"));
    const SzlaVegosszeg euro =
        szlaVegosszegSzamol({}, dec("1234.56"), QStringLiteral("EUR"), true, Decimal());
    EXPECT_FALSE(euro.kerekit);
    EXPECT_EQ(euro.fizetendoText, QStringLiteral("1 234.56.- EUR"));
    EXPECT_EQ(euro.betuvel, QString());
}

// ---- display patterns ---------------------------------------------------------------

TEST(AmountPatterns, DigitsABinaryDoubleGetsWrong) {
    // Each value lies just below its half in binary (1.005 is
    // 1.00499999999999989...), so a double rounds it down.
    const struct {
        const char* format;
        Decimal value;
        const char* text;
    } cases[] = {
        {"0.00", dec("1.005"), "1.01"},
        {"0.00", dec("1.015"), "1.02"},
        {"0.00", dec("8.345"), "8.35"},
        {"0", dec("0.285") * Decimal(100), "29"},
        {"### ### ### ##0.00", dec("999999999999.99"), "999 999 999 999.99"},
        {"#,##0", dec("4503599627370496.50"), "4 503 599 627 370 497"},
        {"#,##0.00", dec("9999999999999999.99"), "9 999 999 999 999 999.99"},
        {"### ### ##0", dec("123456789012345.49"), "123456789 012 345"},
        {"##0.##", dec("12.50"), "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloatDelphi(QString::fromLatin1(c.format), c.value),
                  QString::fromLatin1(c.text))
            << c.format << " " << c.value.toString().toStdString();
}

// ---- sums of a list report ----------------------------------------------------------

TEST(AmountSums, ReportSumsAddTheExactDecimals) {
    // 0.10 + 0.20 is 0.30000000000000004 in binary; a sixteen-digit column
    // of fillér amounts is beyond a double's digits altogether.
    auto rows = std::make_shared<rpt::Table>(QStringList{"osszeg"});
    for (const char* amount : {"0.10", "0.20", "4503599627370495.05", "0.01"})
        rows->addRow({QString::fromLatin1(amount)});
    rpt::Report r;
    r.setData(rows);
    r.master.addSum("mind", "osszeg");
    r.master.addAggregate({"atlag", rpt::AggKind::Average, "osszeg", {}, rpt::Reset::Never, {}});
    r.master.addAggregate({"db", rpt::AggKind::Count, {}, {}, rpt::Reset::Never, {}});
    r.summary.height = 20;
    r.summary.add(rpt::sumElement("mind", {0, 0, 60, 5}));
    r.summary.add(rpt::sumElement("atlag", {0, 5, 60, 5}));
    r.summary.add(rpt::sumElement("db", {0, 10, 60, 5}));
    const rpt::Document doc = rpt::layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    // 0.10 + 0.20 + 4503599627370495.05 + 0.01 = 4503599627370495.36; the
    // average is a quarter of it, 1125899906842623.84, to eight decimals.
    EXPECT_TRUE(texts.contains(QStringLiteral("4503599627370495.36")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("1125899906842623.84000000")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("4"))) << texts.join('|').toStdString();
}

// ---- a printed invoice --------------------------------------------------------------

class AmountWordsPrint : public PrintSettingsTest {
protected:
    // The layout of draft ID laid out; its PDF read back without spaces and
    // line breaks (a long word may wrap anywhere in its cell) into *pdf.
    rpt::Document printed(const QString& layout, int id, QString* pdf) {
        SzlaLayoutRun run;
        run.id = id;
        run.draft = true;
        auto r = buildSzlaLayout(layout, readSzlaPrintData(id, false).value(), run);
        EXPECT_TRUE(r);
        if (!r)
            return {};
        const rpt::Document doc = rpt::layoutReport(*r);
        const QString path = dir_.filePath(QStringLiteral("%1-%2.pdf").arg(layout).arg(id));
        EXPECT_EQ(rpt::writePdf(doc, path), QString());
        const QString text = pdfToText(path);
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        *pdf = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        return doc;
    }

    static QString squeezed(const char* text) {
        return QString::fromUtf8(text).remove(QLatin1Char(' '));
    }
};

TEST_F(AmountWordsPrint, FifteenDigitCashInvoicePrintsItsWordsAndRoundedTotalExactly) {
    // Draft 7 (forints) paid in cash, with one line of 1 000 x
    // 123 456 789 012.343 Ft at 0 %: gross 123 456 789 012 343 Ft, the
    // cash rounding +2, payable 123 456 789 012 345 Ft.
    sqlExec("UPDATE szla SET fiztip = 1 WHERE szla = 7;");
    testdb::adminExec("DELETE FROM szla_sor1 WHERE szla = 7;");
    testdb::adminExec(
        "INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, "
        "brutto, afakod, afakulcs, mert) VALUES (7, 1, 'X', 'Nagy tétel', 1000, "
        "123456789012.343, 123456789012.343, 0, 123456789012.343, 4, 0, 'db');");
    sqlExec("CALL sp_szlaosszar(7);");
    ASSERT_EQ(dec(sqlStr("SELECT brutto FROM szla WHERE szla = 7;", "").toLatin1().constData()),
              dec("123456789012343"));

    QString invoice;
    printed(QStringLiteral("3"), 7, &invoice);
    EXPECT_TRUE(invoice.contains(squeezed("123 456 789 012 343"))) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(squeezed("Kerekítés 2.-"))) << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(squeezed("Fizetendő 123 456 789 012 345.-")))
        << invoice.toStdString();
    EXPECT_TRUE(invoice.contains(
        squeezed("azaz egyszázhuszonhárombillió négyszázötvenhatmilliárdhétszáznyolcvankilenc"
                 "millió tizenkettőezer háromszáznegyvenöt Ft")))
        << invoice.toStdString();

    // The postal cheque: the same payable amount in figures and in words,
    // in both of its halves. Its two word fields stand side by side and wrap
    // at different widths, so their lines are read from the laid-out page.
    QString cheque;
    const rpt::Document doc = printed(QStringLiteral("csekk"), 7, &cheque);
    EXPECT_EQ(cheque.count(QStringLiteral("***123456789012345***")), 2) << cheque.toStdString();
    ASSERT_GE(doc.pageCount(), 1);
    const QStringList lines = doc.texts(0);
    auto count = [&lines](const char* text, bool atEnd) {
        const QString t = QString::fromUtf8(text);
        return std::count_if(lines.begin(), lines.end(), [&](const QString& l) {
            return atEnd ? l.endsWith(t) : l.startsWith(t);
        });
    };
    EXPECT_EQ(count("*azaz egyszázhuszonhárombillió", false), 2) << lines.join('|').toStdString();
    EXPECT_EQ(count("háromszáznegyvenöt*", true), 2) << lines.join('|').toStdString();
}

} // namespace
