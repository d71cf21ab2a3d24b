// Invoice prints as the layouts define them: the warranty card that comes
// with a direct print and with a PDF copy, the amount in words on the
// layouts that carry it (ending in " Ft"), and the three-language layout
// that counts every copy, PDFs too, and shows its logo on the first copy
// ever printed only.
#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaNyomtat.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/rptSzla.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestDecimal.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Whether the PDF the user got carries a picture.
bool hasImage(const ShownReport& report) {
    return pdfImageCount(report.pdf) > 0;
}

class FidelityPrints : public PrintSettingsTest {
protected:
    void SetUp() override {
        PrintSettingsTest::SetUp();
        Beall.Alappld = 1;
        Beall.Szlaforma = 0;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Telephely = 1;
    }
    // A draft of customer 1 with one line of the VAT code at the net price.
    static int draft(int afakod, double net, const QString& currency = QStringLiteral("HUF")) {
        const int k = szlaLetrehoz(QStringLiteral("S"), 1, false);
        EXPECT_GT(k, 0);
        docdata::DocumentLine line;
        line.item = QStringLiteral("A4-80");
        line.name = QStringLiteral("Nyomtató");
        line.quantity = 1;
        line.unitPrice = testDec(net);
        line.vatCode = afakod;
        docdata::DocumentStore().appendLines(k, {line});
        // Transfer: no cash rounding.
        sqlExec(QStringLiteral("UPDATE szla SET fiztip = 2, vat = ? WHERE szla = ?"),
                {currency, k});
        sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
        return k;
    }
    static int printCount(int k) {
        return sqlInt(QStringLiteral("SELECT nyomtatva FROM szla WHERE szla = ?"), {k}, -1);
    }
};

} // namespace

// A direct print brings the warranty card of a document with serial numbers
// along, a PDF copy too; a preview does not.
TEST_F(FidelityPrints, WarrantyCardComesWithPaperAndPdfPrints) {
    RecordingPrintOutput out;
    Beall.Autogarjegy = true;
    Beall.Pdfszla = true;
    const int k = draft(1, 90000);
    ASSERT_TRUE(spKonyveles(k));
    sqlExec(QStringLiteral("INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (?, 1, "
                           "'SN-123')"),
            {k});
    const QString card = QStringLiteral("Gar%1").arg(k);

    EXPECT_FALSE(szlaPdfKeszit(k, msgAskerOver(nullptr)).valueOr(QString()).isEmpty());
    ASSERT_EQ(out.prints().size(), 1u) << "the PDF copy's card";
    EXPECT_EQ(out.prints()[0].title, card);
    EXPECT_TRUE(szlaPdfMasolatTarol(k, msgAskerOver(nullptr)).valueOr(false));
    ASSERT_EQ(out.prints().size(), 2u) << "the archived copy's card";
    EXPECT_EQ(out.prints()[1].title, card);

    EXPECT_TRUE(szlaNyomtat(k, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 4u) << "the invoice and its card";
    EXPECT_EQ(out.prints()[3].title, card);

    EXPECT_TRUE(szlaNyomtat(k, false, false, msgAskerOver(nullptr)).ok());
    EXPECT_EQ(out.prints().size(), 4u) << "a preview prints no card";
    EXPECT_EQ(out.previews().size(), 1u);
}

// The amount in words stands under the payable amount of the roll, A4 and
// window layouts as "azaz " + the words + " Ft", in forints only; layouts 1
// and 7 have none. 3 500 Ft at 0 % VAT is 3 500 Ft gross and payable.
TEST_F(FidelityPrints, AmountInWordsOnlyWhereTheLayoutHasIt) {
    struct Case {
        const char* layout;
        const char* currency;
        const char* words; // the words line, "" none
    };
    const Case cases[] = {
        {"1", "HUF", ""},
        {"2", "HUF", "azaz háromezer ötszáz Ft"},
        {"3", "HUF", "azaz háromezer ötszáz Ft"},
        {"4", "HUF", "azaz háromezer ötszáz Ft"},
        {"5", "HUF", "azaz háromezer ötszáz Ft"},
        {"6", "HUF", "azaz háromezer ötszáz Ft"},
        {"7", "HUF", ""},
        {"3", "EUR", ""},
        // Said in forints, a euro amount would be wrong: the window layout
        // leaves it out as well.
        {"6", "EUR", ""},
    };
    const int forint = draft(4, 3500);
    const int euro = draft(4, 3500, QStringLiteral("EUR"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.currency);
        SzlaLayoutRun run;
        run.id = QLatin1String(c.currency) == QLatin1String("HUF") ? forint : euro;
        run.draft = true;
        auto r = buildSzlaLayout(QString::fromLatin1(c.layout),
                                 readSzlaPrintData(run.id, false).value(), run);
        ASSERT_TRUE(r);
        const QStringList texts = rpt::layoutReport(*r).texts(0);
        QStringList words;
        for (const QString& t : texts)
            if (t.startsWith(QStringLiteral("azaz ")))
                words << t.simplified();
        const QString want = QString::fromUtf8(c.words);
        EXPECT_EQ(words, want.isEmpty() ? QStringList() : QStringList{want})
            << texts.join('|').toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(QStringLiteral(" forint"))) << t.toStdString();
    }
}

// The three-language layout counts each copy as a print before it, also a
// PDF, and prints the logo only while that count is below 2: the first copy
// ever printed carries it, no later one.
TEST_F(FidelityPrints, ThreeLanguageLogoOnTheFirstCopyAndEveryCopyCounted) {
    RecordingPrintOutput out;
    Beall.Szlaforma = 5;
    Beall.Alappld = 2;
    Beall.Pic1 = dir_.filePath(QStringLiteral("logo.png"));
    QImage logo(40, 12, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(Beall.Pic1));

    // Two copies of a never-printed invoice: counts 1 and 2, the logo on
    // the first only.
    const int paper = draft(1, 1000);
    ASSERT_TRUE(spKonyveles(paper));
    EXPECT_TRUE(szlaNyomtat(paper, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 2u);
    EXPECT_TRUE(hasImage(out.prints()[0]));
    EXPECT_FALSE(hasImage(out.prints()[1]));
    EXPECT_EQ(printCount(paper), 2);
    // A reprint: one copy, count 3, no logo.
    EXPECT_TRUE(szlaNyomtat(paper, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 3u);
    EXPECT_FALSE(hasImage(out.prints()[2]));
    EXPECT_EQ(printCount(paper), 3);
    // A preview counts nothing.
    EXPECT_TRUE(szlaNyomtat(paper, false, false, msgAskerOver(nullptr)).ok());
    EXPECT_EQ(printCount(paper), 3);

    // A PDF of a never-printed invoice is its first print (count 1); the
    // paper print after it is one copy without the logo (count 2).
    const int pdf = draft(1, 1000);
    ASSERT_TRUE(spKonyveles(pdf));
    EXPECT_FALSE(szlaPdfKeszit(pdf, msgAskerOver(nullptr)).valueOr(QString()).isEmpty());
    EXPECT_EQ(printCount(pdf), 1);
    const size_t before = out.prints().size();
    EXPECT_TRUE(szlaNyomtat(pdf, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), before + 1);
    EXPECT_FALSE(hasImage(out.prints().back()));
    EXPECT_EQ(printCount(pdf), 2);
}
