// Invoice prints: the totals rules, the layout choice, and documents of each
// kind rendered to PDF and read back with pdftotext.
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/MapiMail.h"
#include "main_window/Szolgaltatasok.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaForma.h"
#include "reports/SzlaNyomtat.h"
#include "reports/SzlaOsszeg.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptBejovo.h"
#include "reports/rptGari.h"
#include "reports/rptSzla.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/PagePicture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include "PennarPaths.h"
#include "tests/support/HeaderReads.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// ---- pure rules --------------------------------------------------------------

Decimal decimalFrom(const char* text) {
    // Dereferences the parse result without a check, so each literal passed here must be a valid
    // decimal; used wherever a case needs a fractional amount that an int cannot carry.
    return *Decimal::parse(QString::fromLatin1(text));
}

// One row of the payable-amount table: the gross total, the currency code (held in the vat field),
// whether cash rounding is on, and the rounding row text and payable text that are expected on the
// print.
struct PayCase {
    const char* gross;
    const char* vat;
    bool rounding;
    int stored;            // the cash rounding the document stored
    const char* kerekites; // empty: no rounding row
    const char* fizetendo;
};

// With rounding on in HUF, the stored rounding is added to the gross: 1002 + (-2) = 1000, 1003 + 2
// = 1005, 1004 + 1 = 1005. At 1005 a "0.-" row still prints. With rounding off there is no row.
// EUR gets no row even with rounding on, and prints two decimals: 1234.567 becomes "1 234.57.-
// EUR".
TEST(PrintingTotals, PayableAmountAndCashRounding) {
    const PayCase cases[] = {
        {"1002", "HUF", true, -2, "-2.-", "1 000.-"},
        {"-1002", "HUF", true, 2, "2.-", "-1 000.-"},
        {"1003", "HUF", true, 2, "2.-", "1 005.-"},
        {"1005", "HUF", true, 0, "0.-", "1 005.-"},
        {"1004", "HUF", true, 1, "1.-", "1 005.-"},
        {"12340.4", "HUF", false, 0, "", "12 340.-"},
        {"1234.567", "EUR", true, 0, "", "1 234.57.- EUR"},
    };
    // Each case passes a single 27% VAT row whose gross equals the document gross, so only the
    // rounding and formatting rules change the result.
    for (const PayCase& c : cases) {
        const SzlaVegosszeg v =
            szlaVegosszegSzamol({{"27%", Decimal(), Decimal(), decimalFrom(c.gross)}},
                                decimalFrom(c.gross), c.vat, c.rounding, Decimal(c.stored));
        // A rounding row is expected exactly when the case gives a non-empty rounding text, so the
        // 1005 case with "0.-" still expects the flag to be set.
        EXPECT_EQ(v.kerekit, QString(c.kerekites) != "") << c.gross;
        EXPECT_EQ(v.kerekitesText, QString::fromUtf8(c.kerekites)) << c.gross;
        EXPECT_EQ(v.fizetendoText, QString::fromUtf8(c.fizetendo)) << c.gross;
    }
}

// The words come from the rounded figure, not from the raw gross: 1002 with -2 reads as one
// thousand.
TEST(PrintingTotals, WordsFollowThePrintedFigureAndOnlyForForints) {
    EXPECT_EQ(szlaVegosszegSzamol({{"27%", 0, 0, 1002}}, 1002, "HUF", true, -2).betuvel,
              QStringLiteral("azaz egyezer Ft"));
    // 12 340.6 prints as 12 341: the words say the same amount.
    const SzlaVegosszeg v = szlaVegosszegSzamol({{"27%", 0, 0, decimalFrom("12340.6")}},
                                                decimalFrom("12340.6"), "HUF", false, 0);
    // Without cash rounding, 12 340.6 still prints as a whole forint, rounded up to 12 341.
    EXPECT_EQ(v.fizetendoText, QStringLiteral("12 341.-"));
    // The words must name the 41 of the printed 12 341, not the 40 of the truncated amount.
    EXPECT_TRUE(v.betuvel.contains(QStringLiteral("negyvenegy"))) << v.betuvel.toStdString();
    // A non-forint currency gets no amount in words at all.
    EXPECT_TRUE(szlaVegosszegSzamol({{"27%", 0, 0, 100}}, 100, "EUR", false, 0).betuvel.isEmpty());
}

// Six VAT rows, i = 0..5, with net 100·(i+1), VAT 10·(i+1) and gross 110·(i+1). The sums 100·21 =
// 2100, 10·21 = 210 and 110·21 = 2310 show that no row is dropped, including a sixth one.
TEST(PrintingTotals, TotalsSumEveryVatRow) {
    std::vector<SzlaAfaSor> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({QString::number(i), 100 * (i + 1), 10 * (i + 1), 110 * (i + 1)});
    // 2310 is passed as the document gross and matches the row sum, so the brutto check also
    // agrees with the argument.
    const SzlaVegosszeg v = szlaVegosszegSzamol(rows, 2310, "HUF", false, 0);
    EXPECT_EQ(v.netto, Decimal(2100));
    EXPECT_EQ(v.afa, Decimal(210));
    EXPECT_EQ(v.brutto, Decimal(2310));
}

// Kinds X and B always get their own layout. For S, a cheque on paper gives "csekk", but a cheque
// as a PDF falls back to the numbered form "1". Form 2 prints as "2" on paper and "0" as a PDF.
// Form 7 stays "7", while 8 and -1 both give "0". Kind P with form 0 gives "0".
TEST(PrintingLayoutChoice, KindChequeAndSetting) {
    struct Case {
        const char* kind;
        bool csekk, pdf;
        int forma;
        const char* layout;
    } cases[] = {
        {"X", true, false, 3, "X"},  {"B", true, false, 1, "B"},  {"S", true, false, 1, "csekk"},
        {"S", true, true, 1, "1"},   {"S", false, false, 2, "2"}, {"S", false, true, 2, "0"},
        {"S", false, false, 7, "7"}, {"S", false, false, 8, "0"}, {"S", false, false, -1, "0"},
        {"P", false, false, 0, "0"},
    };
    // The failure message carries the kind and form number, because several rows share a kind.
    for (const Case& c : cases)
        EXPECT_EQ(szlaLayoutValaszt(c.kind, c.csekk, c.pdf, c.forma), QString(c.layout))
            << c.kind << " " << c.forma;
}

// Only a whole-name match counts, and letter case is ignored. A prefix such as "Irodai", or an
// empty name, yields an empty string.
TEST(PrintingPrinters, LookupIgnoresCaseAndFallsBackToDefault) {
    const QStringList installed{"Irodai HP", "PDF"};
    EXPECT_EQ(nyomtatoKeres("irodai hp", installed), QStringLiteral("Irodai HP"));
    EXPECT_EQ(nyomtatoKeres("Irodai", installed), QString());
    EXPECT_EQ(nyomtatoKeres("", installed), QString());
}

// A bare value of digits gets the mask's literal separators inserted. A value that already has
// them comes back unchanged, and an empty mask leaves the value as given.
TEST(PrintingMasks, DisplayMaskAddsLiteralsOnlyToBareValues) {
    EXPECT_EQ(maskDisplay("00000000-0-00;0;_", "12345678242"), QStringLiteral("12345678-2-42"));
    EXPECT_EQ(maskDisplay("00000000-0-00;0;_", "12345678-2-42"), QStringLiteral("12345678-2-42"));
    EXPECT_EQ(maskDisplay("", "1234"), QStringLiteral("1234"));
}

// An address that begins with "--" must still end up inside the last argument as a mailto: URL,
// and the attachment path with a space must stay one argument. Subject and body are appended to
// the mailto: as query parameters.
TEST(PrintingMail, ComposerArgumentsKeepTheAddressFromBeingAnOption) {
    const QStringList args =
        mapiMailArgs("Tárgy", "Szöveg", "/tmp/a b.pdf", QString(), "--attach=/etc/passwd");
    ASSERT_FALSE(args.isEmpty());
    EXPECT_TRUE(args.last().startsWith(QStringLiteral("mailto:"))) << args.last().toStdString();
    EXPECT_TRUE(args.contains(QStringLiteral("/tmp/a b.pdf")));
    EXPECT_EQ(mapiMailArgs("s", "b", "f", QString(), "vevo@pelda.hu").last(),
              QStringLiteral("mailto:vevo@pelda.hu?subject=s&body=b"));
}

// ---- documents -----------------------------------------------------------------

QString allText(const rpt::Document& doc, int copy = 0) {
    // Lines of one page are joined with newlines and pages with form feeds, the same separator
    // pdfOf uses, so callers can split either text into pages alike.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        out << doc.texts(p, copy).join('\n');
    return out.join('\f');
}

// Overload for jobs recorded by RecordingPrintOutput, whose text comes ready from the recorded
// report.
QString allText(const ShownReport& report) {
    return report.text();
}

class PrintingDocs : public PrintSettingsTest {
protected:
    // The base setup runs first. Szlaforma 0 selects the default layout, and Pdfszla enables the
    // stored PDF copy; StoredPdfOncePerDocumentAndNoStaleFile shows that szlaPdfMasolatTarol
    // refuses when it is false.
    void SetUp() override {
        PrintSettingsTest::SetUp();
        Beall.Alappld = 2;
        Beall.Szlaforma = 0;
        Beall.Pdfszla = true;
    }
    // The document output is reset before the base teardown, so an output installed by
    // szolgaltatasokRegisztral in one test does not print for the next test.
    void TearDown() override {
        setDocumentOutput(nullptr);
        PrintSettingsTest::TearDown();
    }

    // A document of customer 1 with Lines lines (VAT codes cycling through
    // Codes), booked or draft; the statements of Before (the key bound to their "?") run
    // before the booked flag is set, as a booked document cannot change.
    int makeDoc(const QString& kind, bool booked, int lines, const QList<int>& codes = {1},
                int fiztip = 2, const QString& vat = "HUF", const char* price = "1000",
                const QStringList& before = {}) {
        // The number is derived from the current row count: 900 + COUNT(*) in szla. Each new
        // document therefore gets the next number, and the printed number text shares its prefix.
        // The document is always inserted unbooked ('N'), and booking happens only at the end.
        testdb::adminExec(
            QStringLiteral(
                "INSERT INTO szla (szlatip, szlaszam, szlastr, ugyfel, konyvelve, vat, fiztip, "
                "fiztip_nev, dat_kiadva, dat_szallhat, dat_fizhat, ugyfel_nev, szla_irsz, "
                "szla_varos, szla_cim, szla_kozterulet, szla_hazszam, adoszam, ttulajdonos, "
                "tirsz, tvaros, tcim, tadoszam, vanfizetendo, megjegyzes) "
                "SELECT ?, 900 + COUNT(*), CONCAT('TS-2026/', 900 + COUNT(*)), 1, ?, "
                "?, ?, 'Fizmód', '2026-12-01', '2026-12-01', '2026-12-09', "
                "'Alfa Irodatechnika Kft.', '1051', 'Budapest', 'Nádor', 'utca', '21.', "
                "'23456787-2-41', 'Példa Kereskedelmi Kft.', '1111', 'Budapest', 'Fő utca 1.', "
                "'12345678-2-42', 'I', 'Köszönjük a vásárlást!' FROM szla"),
            {kind, QStringLiteral("N"), vat, fiztip});
        // The id of the document just inserted; this relies on szla ids growing.
        const int id = sqlInt("SELECT MAX(szla) FROM szla;", 0);
        // Booked documents keep their lines in szla_sor and drafts in szla_sor1. The draft-print
        // tests rely on this split to find "Tétel 1 neve".
        const QString table = booked ? "szla_sor" : "szla_sor1";
        for (int i = 1; i <= lines; ++i) {
            // Codes cycle by line: codes {1, 2, 3} over 6 lines give 1, 2, 3, 1, 2, 3.
            const int code = codes[(i - 1) % codes.size()];
            // The line's VAT from its code's rate (none for a code without a row).
            testdb::adminExec(
                QStringLiteral("INSERT INTO %1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, "
                               "netto, afa, brutto, afakod, afakulcs, mert) "
                               "SELECT ?, ?, CONCAT('C', ?), CONCAT('Tétel ', ?, ' neve'), 1, "
                               "p.ar, p.ar, p.ar * p.kulcs / 100, p.ar * (1 + p.kulcs / 100), "
                               "?, p.kulcs, 'db' FROM (SELECT CAST(? AS DECIMAL(15,4)) AS ar, "
                               "COALESCE((SELECT afakulcs FROM afakod WHERE afakod = ?), 0) "
                               "AS kulcs) p")
                    .arg(table),
                {id, i, i, i, code, QString::fromLatin1(price), code});
        }
        // The header net and gross are recomputed from the lines, multiplied by quantity. With no
        // lines, COALESCE leaves both at 0 rather than NULL.
        sqlExec(QStringLiteral("UPDATE szla s SET brutto = (SELECT COALESCE(SUM(brutto*db),0) FROM "
                               "%1 WHERE szla = s.szla), netto = (SELECT COALESCE(SUM(netto*db),0) "
                               "FROM %1 WHERE szla = s.szla) WHERE szla = ?")
                    .arg(table),
                {id});
        // Every extra statement gets the new id bound to its single placeholder.
        for (const QString& sql : before)
            sqlExec(sql, {id});
        // Booking is done through the admin connection as the final step.
        if (booked)
            testdb::adminExec(QStringLiteral("UPDATE szla SET konyvelve = 'I' WHERE szla = ?"),
                              {id});
        return id;
    }

    // The PDF path is taken from szlaPdfKeszit, and an empty path reports the last message from
    // the sink. Its pages are read back through pdftotext and joined with form feeds, which gives
    // an empty string if either step fails.
    QString pdfOf(int id) {
        const QString path = szlaPdfKeszit(id, msgAskerOver(nullptr)).valueOr(QString());
        EXPECT_FALSE(path.isEmpty()) << sink_.lastText().toStdString();
        const QStringList pages = pdfPages(path);
        EXPECT_FALSE(pages.isEmpty()) << "pdftotext missing or PDF unreadable";
        return pages.join('\f');
    }
};

TEST_F(PrintingDocs, DefaultInvoicePdfCarriesPartiesLinesVatRowsAndTotals) {
    const int id =
        makeDoc("S", true, 3, {1, 2, 3}, 1, "HUF", "1000",
                {"UPDATE szla_sor SET megjegyzes = 'Sor megjegyzés' WHERE szla = ? AND sor = 2"});
    const QString text = pdfOf(id);
    for (const char* s : {"Példa Kereskedelmi Kft.", "12345678-2-42", "Alfa Irodatechnika Kft.",
                          "1051 Budapest, Nádor utca 21.", "Tétel 1 neve", "Tétel 3 neve", "27%",
                          "18%", "5%", "Összesen", "3 000", "3 500", "Kerekítés", "Fizetendő",
                          "3 500.-", "Másolat", "oldal: 1/1", "TS-2026/", "Sor megjegyzés"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The default layout's summary has no amount in words.
    EXPECT_FALSE(text.contains("azaz")) << text.toStdString();
    // The PDF copy is named after the number, "/" as "-".
    EXPECT_TRUE(QFile::exists(dir_.filePath(headerreads::pdfNameNow(id, true) + ".pdf")));
    // The stored file name starts with the number prefix, with "/" turned into "-".
    EXPECT_TRUE(headerreads::pdfNameNow(id, true).startsWith("TS-2026-"));
    // A PDF is not a paper print.
    EXPECT_EQ(szlaNyomtatva(id), 0);

    // The page kept for review.
    auto r = buildSzlaReport(id, {}).value();
    // The first page is laid out and saved as an image in the build folder for a person to look
    // over; only whether the save succeeded is checked.
    const QImage png = pagePicture(rpt::layoutReport(*r), 0, 100);
    EXPECT_TRUE(png.save(QStringLiteral(PENNAR_BINARY_DIR "/printing_default_invoice.png")));
}

// INSERT IGNORE keeps an existing row for codes 44 to 46, so the inserts do not fail on a database
// that already has them. Each new code gets a rate equal to its number and the name KulcsNN.
TEST_F(PrintingDocs, EveryVatRateGetsItsRow) {
    for (int code : {4, 5, 6})
        sqlExec(QStringLiteral("INSERT IGNORE INTO afakod (afakod, afakod_nev, afakulcs) VALUES "
                               "(?, CONCAT('Kulcs', ?), ?)"),
                {code + 40, code + 40, code + 40});
    // Six lines, one per code, so each rate must produce its own summary row.
    const int id = makeDoc("S", true, 6, {1, 2, 3, 44, 45, 46});
    auto r = buildSzlaReport(id, {}).value();
    const QString text = allText(rpt::layoutReport(*r));
    for (const char* s : {"27%", "18%", "5%", "Kulcs44", "Kulcs45", "Kulcs46"})
        EXPECT_TRUE(text.contains(s)) << s;
}

// Forty lines overflow one page. Both pages must repeat the column headers, and only the last page
// carries the payable total.
TEST_F(PrintingDocs, LongInvoiceBreaksWithHeadersRepeatedAndPageNumbers) {
    const int id = makeDoc("S", true, 40);
    const QStringList pages = pdfOf(id).split('\f');
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains("Megnevezés"));
        EXPECT_TRUE(page.contains("Nettó egys.ár"));
    }
    EXPECT_TRUE(pages[0].contains("oldal: 1/2"));
    EXPECT_TRUE(pages[1].contains("oldal: 2/2"));
    EXPECT_TRUE(pages[1].contains("Tétel 40 neve"));
    EXPECT_TRUE(pages[1].contains("Fizetendő"));
    EXPECT_FALSE(pages[0].contains("Fizetendő"));
}

// The printer named in the settings is not installed, so the recording output's default queue is
// expected. The first paper print is one job of two pages, original then copy, and the print
// counter becomes 1.
TEST_F(PrintingDocs, FirstPaperPrintMakesTheSettingsCopiesOriginalFirst) {
    RecordingPrintOutput out;
    Beall.PrnSzla = "nincs ilyen nyomtató";
    const int id = makeDoc("S", true, 2);
    EXPECT_TRUE(szlaFormaNyomtat(id, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 1u);
    // Two copies of a one-page invoice in one job: the original, then the copy.
    const ShownReport first = out.prints()[0];
    ASSERT_EQ(first.pageCount(), 2);
    EXPECT_TRUE(first.pages[0].contains("Eredeti példány"));
    EXPECT_TRUE(first.pages[1].contains("Másolat"));
    EXPECT_EQ(first.printer, QString(RecordingPrintOutput::kDefaultQueue))
        << "the printer of the settings is not installed: the default one prints";
    EXPECT_EQ(szlaNyomtatva(id), 1);

    // A reprint is a single page without the original mark, and it still raises the counter.
    EXPECT_TRUE(szlaFormaNyomtat(id, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 2u);
    EXPECT_EQ(out.prints()[1].pageCount(), 1);
    EXPECT_FALSE(allText(out.prints()[1]).contains("Eredeti példány"));
    EXPECT_EQ(szlaNyomtatva(id), 2);

    // A preview (false as the first flag) is recorded separately and leaves the counter at 2.
    EXPECT_TRUE(szlaFormaNyomtat(id, false, false, msgAskerOver(nullptr)).ok());
    EXPECT_EQ(out.previews().size(), 1u);
    EXPECT_EQ(szlaNyomtatva(id), 2);
}

// Only the "proforma" printer is installed, and the settings name it as the pro forma printer.
TEST_F(PrintingDocs, MarksAndProformaPrinter) {
    RecordingPrintOutput out({QStringLiteral("proforma")});
    Beall.PrnProforma = "proforma";
    const int draft = makeDoc("S", false, 1);
    const int offer = makeDoc("A", false, 1);
    // Marked before it is booked: a booked invoice is cancelled only with its
    // cancelling document.
    const int cancelled =
        makeDoc("S", true, 1, {1}, 2, "HUF", "1000", {"UPDATE szla SET storno='I' WHERE szla=?"});
    // All three are previews. The recorded printers are checked by index in creation order: draft,
    // offer, cancelled.
    for (int id : {draft, offer, cancelled})
        EXPECT_TRUE(szlaFormaNyomtat(id, false, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.previews().size(), 3u);
    EXPECT_TRUE(allText(out.previews()[0]).contains("Könyveletlen bizonylat"));
    EXPECT_TRUE(allText(out.previews()[0]).contains("Tétel 1 neve")) << "draft lines";
    EXPECT_FALSE(allText(out.previews()[1]).contains("Könyveletlen"));
    // The offer, kind A, is routed to the pro forma printer.
    EXPECT_EQ(out.printers()[1], QStringLiteral("proforma"));
    EXPECT_TRUE(allText(out.previews()[2]).contains("Sztornózott bizonylat"));
}

// The stored gross is set to 99999, far from the line sum, before booking. After a paper print it
// must still read 99999, so printing does not recompute a booked header.
TEST_F(PrintingDocs, PrintingNeverChangesABookedDocumentsAmounts) {
    const int id = makeDoc("S", true, 2, {1}, 2, "HUF", "1000",
                           {"UPDATE szla SET brutto = 99999 WHERE szla=?"});
    RecordingPrintOutput out;
    EXPECT_TRUE(szlaFormaNyomtat(id, true, false, msgAskerOver(nullptr)).ok());
    EXPECT_EQ(Decimal::parse(
                  sqlStr(QStringLiteral("SELECT brutto FROM szla WHERE szla=?"), {id}, QString())),
              Decimal(99999));
}

// The reverse-charge flag is set before booking. The settings text must appear, "FA" must appear
// at least three times, and the 270 line VAT (1000 at 27%) must not print.
TEST_F(PrintingDocs, ReverseChargeAndEuro) {
    const int fa =
        makeDoc("S", true, 2, {1}, 2, "HUF", "1000", {"UPDATE szla SET fa='I' WHERE szla=?"});
    Beall.Faszoveg = "Fordított adózás";
    auto r1 = buildSzlaReport(fa, {}).value();
    const QString t1 = allText(rpt::layoutReport(*r1));
    EXPECT_TRUE(t1.contains("Fordított adózás"));
    EXPECT_GE(t1.count("FA"), 3);
    EXPECT_FALSE(t1.contains("\n270\n")) << "line VAT hidden";

    // 100.5 EUR at 27% is 127.635, expected as "127.64.- EUR". The VAT multiplier 400 is written
    // before booking and must print as "(400.00)" next to the forint VAT caption.
    const int eur = makeDoc("S", true, 1, {1}, 2, "EUR", "100.5",
                            {"UPDATE szla SET vatszorzo=400 WHERE szla=?"});
    auto r2 = buildSzlaReport(eur, {}).value();
    const QString t2 = allText(rpt::layoutReport(*r2));
    EXPECT_TRUE(t2.contains("127.64.- EUR")) << t2.toStdString();
    EXPECT_TRUE(t2.contains("Áthárított ÁFA Forintban"));
    EXPECT_TRUE(t2.contains("(400.00)"));
    EXPECT_FALSE(t2.contains("azaz"));
}

// Customer 1 is switched to language 1, and translations are added for two captions. The title in
// language 1 comes from a translation this test does not insert.
TEST_F(PrintingDocs, CaptionsInTheCustomersLanguage) {
    sqlExec("UPDATE ugyfel SET nyelv = 1 WHERE ugyfel = 1;");
    sqlExec("INSERT INTO nyelv (nyelv, nyelv1) VALUES ('Megnevezés', 'Description'), "
            "('Vevő', 'Customer');");
    const int id = makeDoc("S", true, 1);
    const QString text = pdfOf(id);
    EXPECT_TRUE(text.contains("Description"));
    EXPECT_TRUE(text.contains("Customer"));
    EXPECT_TRUE(text.contains("Invoice")) << "title in language 1";
    EXPECT_FALSE(text.contains("Megnevezés"));
    // Footer lines stay Hungarian, untranslated captions are registered for
    // the translators, data is not.
    EXPECT_TRUE(text.contains("Megfelel a 23/2014."));
    // A caption with no translation is added to nyelv once, while data values such as the document
    // number or line names are never added.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv WHERE nyelv = 'Fizetendő';", 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv WHERE nyelv LIKE 'TS-2026%';", 0), 0);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv WHERE nyelv LIKE 'Tétel%';", 0), 0);
}

// The caption file is written into the test's temporary folder, and loadCaptionFile applies it to
// a built report by label name. An empty value blanks a label, QRLabel36 keeps its Hungarian text
// despite the file, and QRLabel11, which the file does not mention, stays "Nettó".
TEST_F(PrintingDocs, CaptionFileOverridesLabelsByName) {
    DataDir = dir_.path();
    QFile f(captionFilePath(2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[lang]\nQRLabel8=Bezeichnung\nQRLabel9=\nQRLabel36=nem\n");
    f.close();
    const int id = makeDoc("S", true, 1);
    auto r = buildSzlaReport(id, {}).value();
    loadCaptionFile(*r, 2);
    EXPECT_EQ(r->find("QRLabel8")->text, QStringLiteral("Bezeichnung"));
    EXPECT_EQ(r->find("QRLabel9")->text, QString());
    EXPECT_EQ(r->find("QRLabel36")->text.left(8), QStringLiteral("Megfelel")) << "tag 999";
    EXPECT_EQ(r->find("QRLabel11")->text, QStringLiteral("Nettó"));
}

// A file with non-PDF content is placed where the copy goes. Storing twice must leave one szla_pdf
// row, and the file on disk must then start with %PDF, so the old file is replaced.
TEST_F(PrintingDocs, StoredPdfOncePerDocumentAndNoStaleFile) {
    const int id = makeDoc("S", true, 1);
    const QString path = dir_.filePath(headerreads::pdfNameNow(id, true) + ".pdf");
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("régi");
    }
    EXPECT_TRUE(szlaPdfMasolatTarol(id, msgAskerOver(nullptr)).valueOr(false));
    EXPECT_TRUE(szlaPdfMasolatTarol(id, msgAskerOver(nullptr)).valueOr(false));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pdf WHERE szla=?"), {id}, 0), 1);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT LEFT(pdf, 4) FROM szla_pdf WHERE szla=?"), {id}, ""),
              QStringLiteral("%PDF"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");

    // With PDF copies turned off, storing reports false rather than an error.
    Beall.Pdfszla = false;
    EXPECT_FALSE(szlaPdfMasolatTarol(id, msgAskerOver(nullptr)).valueOr(true));
}

// Both the PDF maker and the copy maker must return an error naming the PDF folder. Nothing is
// shown through the message sink; the caller is left to display it.
TEST_F(PrintingDocs, MissingPdfFolderIsReportedAsSuch) {
    // A PDF folder that cannot be made (without one set, the copies go to
    // the documents folder).
    Beall.PdfPath = "/proc/pennar-nincs/pdf";
    const int id = makeDoc("S", true, 1);
    const Result<QString> made = szlaPdfKeszit(id, msgAskerOver(nullptr));
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(made.error().contains("PDF mappa")) << made.error().toStdString();
    const Result<void> first =
        pdfMasolatKeszit(id, kSzamlaNezet, "I", "N", 0, msgAskerOver(nullptr));
    EXPECT_FALSE(first.ok());
    EXPECT_TRUE(first.error().contains("PDF mappa")) << first.error().toStdString();
    EXPECT_TRUE(sink_.shown.isEmpty()) << "the window shows it: " << sink_.lastText().toStdString();
}

// A draft is refused with a fixed message before any PDF is made.
TEST_F(PrintingDocs, PdfCopyByMail) {
    FakeMailProgram mailer;
    const int draft = makeDoc("S", false, 1);
    EXPECT_EQ(pdfMasolatKeszit(draft, kSzamlaNezet, "N", "N", 0, msgAskerOver(nullptr)).error(),
              "Bizonylat még nincs könyvelve");

    // The copy is made first, and sending then runs the fake mail program once. The arguments are
    // expected to carry the stored PDF's path and a mailto: whose subject and body are the same
    // percent-encoded text. The document's sent flag becomes 'I'.
    const int id = makeDoc("S", true, 1);
    ASSERT_TRUE(pdfMasolatKeszit(id, kSzamlaNezet, "I", "N", 0, msgAskerOver(nullptr)).ok());
    const Result<PdfKuldes> sent = pdfMasolatKuld(id);
    ASSERT_TRUE(sent.ok()) << sent.error().toStdString();
    ASSERT_TRUE(sent.value().elkuldve);
    ASSERT_EQ(mailer.runs().size(), 1);
    const QStringList args = mailer.runs()[0];
    EXPECT_TRUE(args.contains(dir_.filePath(headerreads::pdfNameNow(id, true) + ".pdf")));
    const QString subject = QUrl::toPercentEncoding("Elektronikus másolat küldés");
    EXPECT_EQ(args.last(), "mailto:beszerzes@alfairoda.hu?subject=" + subject + "&body=" + subject);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT kuldve FROM szla WHERE szla=?"), {id}, ""), "I");

    // With the customer's e-mail cleared, sending still succeeds but reports not sent, with a
    // message naming the finished copy, and the mail program is not run again.
    sqlExec("UPDATE ugyfel SET emil = '' WHERE ugyfel = 1;");
    const Result<PdfKuldes> unsent = pdfMasolatKuld(id);
    ASSERT_TRUE(unsent.ok()) << unsent.error().toStdString();
    EXPECT_FALSE(unsent.value().elkuldve);
    EXPECT_TRUE(unsent.value().uzenet.startsWith("A PDF másolat elkészült: "))
        << unsent.value().uzenet.toStdString();
    EXPECT_EQ(mailer.runs().size(), 1);
}

// For a received draft (kind B), the supplier stored in ugyfel_nev must come before the owner in
// the page text, under the issuer caption, and the draft mark still applies.
TEST_F(PrintingDocs, ReceivedInvoiceShowsTheSupplierAsIssuer) {
    RecordingPrintOutput out;
    const int id = makeDoc("B", false, 2, {1}, 1);
    EXPECT_TRUE(szlaFormaNyomtat(id, false, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.previews().size(), 1u);
    const ShownReport doc = out.previews()[0];
    const QString text = doc.pages.value(0);
    EXPECT_TRUE(text.contains("Számlakibocsátó")) << text.toStdString();
    EXPECT_TRUE(text.contains("Könyveletlen bizonylat"));
    EXPECT_TRUE(text.contains("qrBejovo"));
    EXPECT_TRUE(text.contains("Kerekítés"));
    EXPECT_LT(text.indexOf("Alfa Irodatechnika Kft."), text.indexOf("Példa Kereskedelmi Kft."));
}

// A modifying document has no lines; its extra fields are written before booking.
TEST_F(PrintingDocs, ModifyingDocumentPrintsItsTableAndCountsEachCopy) {
    RecordingPrintOutput out;
    // The modified data is written before the document is booked.
    const int id = makeDoc("X", true, 0, {1}, 2, "HUF", "1000",
                           {"UPDATE szla SET eredetistr='TS-2026/1', szlamodadat_nev='Vevő címe', "
                            "helyesertek='1051 Budapest,\\r\\nNádor utca 23.' WHERE szla=?"});
    // Before the program's services are registered, documentOutput() prints nothing.
    documentOutput().szlaModositNyomtat(id, true, false);
    EXPECT_TRUE(out.prints().empty()) << "nothing prints until the program's output is installed";
    szolgaltatasokRegisztral();
    // After registration, one job of two pages is recorded, and each page counts as a print, so
    // the counter is 2.
    documentOutput().szlaModositNyomtat(id, true, false);
    ASSERT_EQ(out.prints().size(), 1u);
    EXPECT_EQ(out.prints()[0].pageCount(), 2) << "two copies of one page";
    EXPECT_EQ(szlaNyomtatva(id), 2);
    const QString text = allText(out.prints()[0]);
    for (const char* s : {"Okirat kelte", "Módosított számla száma", "TS-2026/1", "Vevő címe",
                          "Nádor utca 23.", "Helyes adat", "www.pennar.hu"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(text.contains("qrSzlaModosit"));
    // A PDF of the same document leaves the counter unchanged but creates the stored file.
    EXPECT_TRUE(szlaFormaNyomtat(id, true, true, msgAskerOver(nullptr)).ok());
    EXPECT_EQ(szlaNyomtatva(id), 2) << "a PDF is no paper print";
    EXPECT_TRUE(QFile::exists(dir_.filePath(headerreads::pdfNameNow(id, true) + ".pdf")));
}

TEST_F(PrintingDocs, WarrantyCardJoinsSerialNumbersAndFollowsADirectPrint) {
    RecordingPrintOutput out;
    const int id = makeDoc("S", true, 2);
    sqlExec(QStringLiteral("INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (?, 1, "
                           "'GY-001'), (?, 1, 'GY-002')"),
            {id, id});
    auto r = buildGariReport(id, 0).value();
    EXPECT_EQ(r->title, QStringLiteral("Gar%1").arg(id));
    const QString text = allText(rpt::layoutReport(*r));
    EXPECT_TRUE(text.contains("GY-001, GY-002"));
    EXPECT_EQ(text.count("Gyártási számok"), 2) << "also the line without numbers";
    EXPECT_TRUE(text.contains("Garancia / Jótállás"));

    // With automatic cards on, a preview prints nothing. A direct print records two jobs, and the
    // second is the card.
    Beall.Autogarjegy = true;
    EXPECT_TRUE(szlaNyomtat(id, false, false, msgAskerOver(nullptr)).ok());
    EXPECT_TRUE(out.prints().empty()) << "a preview prints no card";
    EXPECT_TRUE(szlaNyomtat(id, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.prints().size(), 2u);
    EXPECT_EQ(out.prints()[1].title, QStringLiteral("Gar%1").arg(id));
}

// Only the customer's newest booked document lists arrears, naming the older document's number.
// The older document and the setting turned off both show none.
TEST_F(PrintingDocs, ArrearsOnlyOnTheCustomersNewestDocument) {
    Beall.Hatralekaszamlan = true;
    const int older = makeDoc("S", true, 1);
    const int newest = makeDoc("S", true, 2);
    const QString olderNumber =
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla=?"), {older}, "");
    auto r = buildSzlaReport(newest, {}).value();
    const QString text = allText(rpt::layoutReport(*r));
    EXPECT_TRUE(text.contains("Hátralék"));
    EXPECT_TRUE(text.contains(olderNumber)) << text.toStdString();
    auto r2 = buildSzlaReport(older, {}).value();
    EXPECT_FALSE(allText(rpt::layoutReport(*r2)).contains("Hátralék"));
    Beall.Hatralekaszamlan = false;
    auto r3 = buildSzlaReport(newest, {}).value();
    EXPECT_FALSE(allText(rpt::layoutReport(*r3)).contains("Hátralék"));
}

// The callback records each run and builds the default report for it. With separate copies, one
// run of two draft copies becomes two one-page jobs, and the counter reaches 2.
TEST_F(PrintingDocs, ALayoutRunThroughTheSharedFramePrintsEachCopyOnItsOwn) {
    RecordingPrintOutput out;
    QList<SzlaLayoutRun> runs;
    Beall.Szlaforma = 2;
    const int id = makeDoc("S", false, 1);
    const printdata::PrintStore store;
    SzlaLayoutFrame frame;
    frame.separateCopies = true;
    const Result<void> printed = szlaLayoutFuttat(
        id, store.cancelled(id).value(), true, false, store.customerLanguage(id).value(), frame,
        [&](const SzlaLayoutRun& run) {
            runs << run;
            return buildSzlaReport(run.id, {});
        },
        msgAskerOver(nullptr));
    EXPECT_TRUE(printed.ok()) << printed.error().toStdString();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].draft);
    EXPECT_EQ(runs[0].copies, 2);
    ASSERT_EQ(out.prints().size(), 2u) << "one job per copy";
    EXPECT_EQ(out.prints()[0].pageCount(), 1);
    EXPECT_EQ(out.prints()[1].pageCount(), 1);
    EXPECT_EQ(szlaNyomtatva(id), 2);
    // A PDF of setting 2 goes to the default layout.
    EXPECT_TRUE(szlaFormaNyomtat(id, true, true, msgAskerOver(nullptr)).ok());
    EXPECT_TRUE(QFile::exists(dir_.filePath(headerreads::pdfNameNow(id, true) + ".pdf")));
}

// Job files go into a temporary folder. The file name is "S" plus the number with "/" replaced by
// "-" and ".txt". Lines end in CRLF, and of the six non-empty lines the first holds the address,
// the third the PDF path and the sixth the number.
TEST_F(PrintingDocs, QuickSendMailJobFile) {
    QTemporaryDir jobs;
    Beall.QuickSendEmil = jobs.path();
    const int id = makeDoc("S", true, 1);
    const QString number =
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla=?"), {id}, "");
    ASSERT_TRUE(quickSendSzlaKuld(id, "vevo@pelda.hu", number).ok());
    QString name = number;
    name.replace('/', '-');
    QFile f(jobs.filePath("S" + name + ".txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the number names a file, not a folder";
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "#email=vevo@pelda.hu");
    EXPECT_EQ(lines[2], "#attachment=" + dir_.filePath(name + ".pdf"));
    EXPECT_EQ(lines[5], "Bizonylatszám: " + number);
    EXPECT_TRUE(bytes.contains("sz\xe1mlam\xe1solat")) << "Windows-1250";

    // A PDF folder that cannot be made.
    Beall.PdfPath = "/proc/pennar-nincs/pdf";
    const Result<void> refused = quickSendSzlaKuld(id, "vevo@pelda.hu", "00012");
    EXPECT_FALSE(QFile::exists(jobs.filePath("S00012.txt")));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("PDF mappa"));
}

// A draft with no lines still lays out one page with the column headers, the payable caption and
// the party block.
TEST_F(PrintingDocs, DocumentWithoutLinesPrintsItsFrame) {
    const int id = makeDoc("S", false, 0);
    auto r = buildSzlaReport(id, {}).value();
    const rpt::Document doc = rpt::layoutReport(*r);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = allText(doc);
    EXPECT_TRUE(text.contains("Megnevezés"));
    EXPECT_TRUE(text.contains("Fizetendő"));
    EXPECT_TRUE(text.contains("Alfa Irodatechnika Kft."));
}

// Customer 1 uses language 2, and only "Helyes adat" has a translation. The untranslated "Okirat
// kelte" prints in Hungarian and is registered once in nyelv.
TEST_F(PrintingDocs, ModifyingDocumentInTheCustomersLanguage) {
    sqlExec("UPDATE ugyfel SET nyelv = 2 WHERE ugyfel = 1;");
    sqlExec("INSERT INTO nyelv (nyelv, nyelv2) VALUES ('Helyes adat', 'Richtige Angabe');");
    const int id = makeDoc("X", true, 0);
    auto r = buildSzlaModositReport(id, 2);
    const QString text = allText(rpt::layoutReport(*r));
    EXPECT_TRUE(text.contains("Richtige Angabe"));
    EXPECT_TRUE(text.contains("Okirat kelte")) << "no translation yet: Hungarian";
    EXPECT_TRUE(text.contains("qrSzlaModosit"));
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv WHERE nyelv = 'Okirat kelte';", 0), 1);
}

// Each kind must print its name from szlatip and its number. Kind X is made without lines and is
// not checked for line text; every other kind gets two lines and must show the second.
TEST_F(PrintingDocs, EveryKindMakesItsPdfCopy) {
    for (const char* kind : {"S", "K", "E", "J", "W", "P", "A", "N", "D", "B", "X"}) {
        const int id = makeDoc(kind, true, kind == QString("X") ? 0 : 2);
        const QString name =
            sqlStr(QStringLiteral("SELECT szlatip_nev FROM szlatip WHERE szlatip=?"), {kind}, "");
        const QString number =
            sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla=?"), {id}, "");
        const QString text = pdfOf(id);
        EXPECT_TRUE(text.contains(name)) << kind;
        EXPECT_TRUE(text.contains(number)) << kind;
        if (kind != QString("X")) {
            EXPECT_TRUE(text.contains("Tétel 2 neve")) << kind;
        }
    }
}

} // namespace
