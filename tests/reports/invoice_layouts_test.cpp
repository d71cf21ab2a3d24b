// The further invoice layouts: descriptions read by the engine, every
// layout rendered to PDF for the demo documents and read back, the cheque's
// check digit, reference images, and paper prints through a real CUPS queue.
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaForma.h"
#include "reports/SzlaLayouts.h"
#include "reports/engine/Description.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptDokuNyomtat.h"
#include "reports/rptSzla.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PagePicture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"
#include "tests/support/RecordingPrintOutput.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PennarPaths.h"
#include <cmath>

namespace {

// ---- pure parts ------------------------------------------------------------------

TEST(LayoutsCheque, LuhnCheckDigitTable) {
    // Worked by hand: every second digit from the right one doubled (less 9).
    const struct {
        const char* payload;
        int digit;
    } cases[] = {
        {"7992739871", 3},                       // the textbook number 79927398713
        {"2026000042", 5},                       // 4+4+0+0+0+0+3+2+0+2 = 15
        {"2026001234", 7},                       // 8+3+4+1+0+0+3+2+0+2 = 23
        {"20261234567", 0},                      // 5+6+1+4+6+2+2+6+4+0+4 = 40
        {"0", 0},           {"2026-00 0042", 5}, // separators are not digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(luhnDigit(QString::fromLatin1(c.payload)), c.digit) << c.payload;
    // The reference is the year followed by the serial padded to six digits: 42 becomes 000042.
    EXPECT_EQ(chequeReferenceOf(2026, 42), QStringLiteral("2026000042"));
    // A serial of seven digits is never cut to six.
    EXPECT_EQ(chequeReferenceOf(2026, 1234567), QStringLiteral("20261234567"));
}

// Describes a report named "t" from in-memory texts: "t" gives the text passed in, "part" a
// one-label snippet, any other name an empty string. The layout is made even when describing
// failed, and the error goes to err only when a pointer is given.
rpt::Document describeAndLay(const QString& text, const rpt::Bindings& b, QString* err = nullptr) {
    rpt::Report r;
    const QString e = rpt::describeReport(
        r, QStringLiteral("t"),
        [&](const QString& n) {
            if (n == QLatin1String("t"))
                return text;
            if (n == QLatin1String("part"))
                return QStringLiteral("label P \"Közös\" 0 0 20 4\n");
            return QString();
        },
        b);
    if (err)
        *err = e;
    return rpt::layoutReport(r);
}

TEST(LayoutsDescription, ErrorsNameTheDescriptionAndLine) {
    QString err;
    describeAndLay("page 210 297\nband title 10\nlabel A \"x\" 0 0 10\n", {}, &err);
    EXPECT_EQ(err, QStringLiteral("t:3: needs X Y W H"));
    describeAndLay("band title 10\nlable A \"x\" 0 0 10 4\n", {}, &err);
    EXPECT_EQ(err, QStringLiteral("t:2: unknown statement lable"));
    describeAndLay("band title 10\ninclude nincs\n", {}, &err);
    // A missing include is reported by name only, without a description and line prefix.
    EXPECT_EQ(err, QStringLiteral("no description named nincs"));
    describeAndLay("band title 10\nlabel A \"x 0 0 10 4\n", {}, &err);
    EXPECT_EQ(err, QStringLiteral("t:2: unclosed quote"));
}

// The bindings answer "on" with true, names starting with r with "sor " and the rest of the name,
// and every count with 3, so the repeat gives r0, r1 and r2.
TEST(LayoutsDescription, ConditionsRepeatsAndClosingRows) {
    rpt::Bindings b;
    b.value = [](const QString& n) -> QVariant {
        if (n == QLatin1String("on"))
            return true;
        if (n.startsWith(QLatin1String("r")))
            return QStringLiteral("sor ") + n.mid(1);
        return QVariant();
    };
    b.count = [](const QString&) { return 3; };
    // Only the second row has a remark, so only its detail band keeps the remark's row.
    auto rows = std::make_shared<rpt::Table>(QStringList{"a", "megj"});
    rows->addRow({"A1", ""});
    rows->addRow({"A2", "megjegyzés"});
    rpt::Report r;
    const QString text = QStringLiteral("page 100 200\nmargins 0 0 0 0\n"
                                        "band title 20\ninclude part\n"
                                        "label Be \"látszik\" 0 5 30 4 when=$on\n"
                                        "label Ki \"rejtett\" 0 9 30 4 when=!$on\n"
                                        "repeat r 4\nvalue r# 0 14 40 4\nend\n"
                                        "label Alatta \"alul\" 0 18 40 4\n"
                                        "band detail 8 collapse\nfield a 0 0 20 4\n"
                                        "field megj 0 4 40 4 when=megj\n");
    // An empty error string means the description was read; here every name but "t" gets the
    // shared label.
    ASSERT_EQ(rpt::describeReport(
                  r, "t",
                  [&](const QString& n) {
                      return n == "t" ? text : QStringLiteral("label P \"Közös\" 0 0 20 4");
                  },
                  b),
              QString());
    // The rows are bound after describing, before layout.
    r.setData(rows);
    const rpt::Document doc = rpt::layoutReport(r);
    const QStringList t = doc.texts(0);
    EXPECT_TRUE(t.contains("Közös"));
    EXPECT_TRUE(t.contains("látszik"));
    EXPECT_FALSE(t.contains("rejtett"));
    EXPECT_TRUE(t.contains("sor 0") && t.contains("sor 1") && t.contains("sor 2"));
    // What stood under the repeated row moved down by the two more rows.
    double alatta = -1, sor2 = -1, a1 = -1, a2 = -1;
    // Each top stays -1 if its text is missing, which then fails the distance checks below.
    for (const rpt::PageItem& it : doc.pages[0].items) {
        if (it.text == "alul")
            alatta = it.rect.top();
        if (it.text == "sor 2")
            sor2 = it.rect.top();
        if (it.text == "A1")
            a1 = it.rect.top();
        if (it.text == "A2")
            a2 = it.rect.top();
    }
    // The three repeated values stand 4 mm apart, and the label below keeps the same 4 mm gap to
    // the last one that it had to the first.
    EXPECT_NEAR(alatta - sor2, 4, 0.01);
    // A line without a remark loses the remark's row: 4 mm, not 8.
    EXPECT_NEAR(a2 - a1, 4, 0.01);
}

// ---- the layouts over the demo documents --------------------------------------------

const char* const kLayouts[] = {"1", "2", "3", "4", "5", "6", "7", "csekk"};

// Every test here starts from these Beall values on top of the base fixture's, and reads the demo
// documents of the test database.
class Layouts : public PrintSettingsTest {
protected:
    void SetUp() override {
        PrintSettingsTest::SetUp();
        Beall.Alappld = 2;
        Beall.Vanhonap = true;
        Beall.Kellarfolyam = true;
    }

    // An invoice not found reads as the empty string: a draft, and not cancelled.
    static SzlaLayoutRun runLayout(int id) {
        SzlaLayoutRun run;
        run.id = id;
        run.draft = sqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla=?"), {id}, "") !=
                    QLatin1String("I");
        run.storno = sqlStr(QStringLiteral("SELECT storno FROM szla WHERE szla=?"), {id}, "") ==
                     QLatin1String("I");
        return run;
    }

    // A failed build is reported with the layout's name and gives an empty Document, so the
    // calling test goes on.
    rpt::Document layOut(const QString& layout, int id) {
        auto r = buildSzlaLayout(layout, readSzlaPrintData(id, false).value(), runLayout(id));
        EXPECT_TRUE(r) << layout.toStdString();
        return r ? rpt::layoutReport(*r) : rpt::Document();
    }

    // The layout written to PDF and read back.
    QString pdfToText(const QString& layout, int id) {
        // One file per layout and invoice, such as l3-1.pdf, so one test's PDFs don't overwrite
        // each other.
        const QString path = dir_.filePath(QStringLiteral("l%1-%2.pdf").arg(layout).arg(id));
        EXPECT_EQ(rpt::writePdf(layOut(layout, id), path), QString());
        // The global qualifier reaches the free helper, not this member of the same name.
        const QString text = ::pdfToText(path);
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text;
    }

    // The invoice's printed number, or an empty string when the invoice is not found.
    QString numberText(int id) {
        return sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla=?"), {id}, "");
    }
};

TEST_F(Layouts, EveryLayoutPrintsTheLegalFieldsAndTheSameFigures) {
    // Demo invoice 1: 20 x 1 890 + 50 x 120 + 10 x 890 net at 27 %.
    const QString number = numberText(1);
    // 20 x 1 890 + 50 x 120 + 10 x 890 = 37 800 + 6 000 + 8 900 = 52 700 net; 27 % of it is 14
    // 229, and the gross and payable amount is 66 929.
    for (const char* layout : kLayouts) {
        const QString text = pdfToText(layout, 1);
        for (const QString& s :
             {number, QStringLiteral("Alfa Irodatechnika Kft."), QStringLiteral("23456787-2-41"),
              QStringLiteral("Másolópapír A4 80g 500 lap"), QStringLiteral("Iratrendező A4 75 mm"),
              QStringLiteral("52 700"), QStringLiteral("14 229"), QStringLiteral("66 929"),
              QStringLiteral("66 929.-"), QStringLiteral("27%"), QStringLiteral("Fizetendő"),
              QStringLiteral("Teljesítés"), QStringLiteral("Kiadva")})
            EXPECT_TRUE(text.contains(s)) << "layout " << layout << ": " << s.toStdString() << "\n"
                                          << text.toStdString();
        // The amount in words: not on layouts 1 and 7.
        const bool words = QLatin1String(layout) != QLatin1String("1") &&
                           QLatin1String(layout) != QLatin1String("7");
        // The words must appear exactly on the layouts that carry them and be absent on the
        // others.
        EXPECT_EQ(text.contains(QStringLiteral("hatvanhatezer kilencszázhuszonkilenc")), words)
            << "layout " << layout << "\n"
            << text.toStdString();
        const QString issuer = sqlStr("SELECT tulajdonos FROM tulajdonos LIMIT 1;", "");
        EXPECT_TRUE(text.contains(issuer)) << layout;
    }
}

TEST_F(Layouts, ForeignCurrencyReverseChargeAndCancelledMarks) {
    // Demo invoice 4 is in euro: two decimals and the currency code.
    const QString vat = sqlStr("SELECT vat FROM szla WHERE szla=4;", "");
    // Only a currency other than HUF makes the currency-code check below mean something.
    ASSERT_NE(vat, QStringLiteral("HUF"));
    // Draft 7 made reverse-charge, draft 8 a cancelled one.
    sqlExec("UPDATE szla SET fa = 'I' WHERE szla = 7;");
    sqlExec("UPDATE szla SET storno = 'I' WHERE szla = 8;");
    for (const char* layout : kLayouts) {
        const QString eur = pdfToText(layout, 4);
        // The amount closes with ".-" followed by the invoice's currency code.
        EXPECT_TRUE(eur.contains(".- " + vat)) << layout << "\n" << eur.toStdString();
        const QString fa = pdfToText(layout, 7);
        // Only the first 20 characters of the Faszoveg setting are looked for; an empty setting
        // passes.
        EXPECT_TRUE(fa.contains(Beall.Faszoveg.left(20)) || Beall.Faszoveg.isEmpty()) << layout;
        EXPECT_TRUE(fa.contains("FA")) << layout;
        const QString storno = pdfToText(layout, 8);
        // A draft shows its draft mark, except the window envelope, which
        // only marks a cancelled document.
        if (QString(layout) == "6")
            EXPECT_TRUE(storno.contains("Sztornó bizonylat")) << storno.toStdString();
        else
            EXPECT_TRUE(storno.contains("Könyveletlen bizonylat")) << layout;
    }
}

TEST_F(Layouts, ChequeCarriesAmountWordsAndCheckDigitOnEveryPage) {
    // Twenty more lines of 1 000 + 27 % on draft 7: the cheque on every page.
    for (int i = 10; i < 70; ++i)
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, "
                           "egysar, netto, afa, brutto, afakod, afakulcs, mert) VALUES "
                           "(7, ?, 'X', CONCAT('Tétel ', ?), 1, 1000, 1000, 270, 1270, 1, 27, "
                           "'db')"),
            {i, i});
    // Run after the inserts and before the layout and the brutto query below read the invoice.
    sqlExec("CALL sp_szlaosszar(7);");
    const rpt::Document doc = layOut("csekk", 7);
    ASSERT_GE(doc.pageCount(), 2);
    // Any dot in the rounded amount is dropped, since the cheque's starred amount is compared as
    // plain digits.
    const QString payable =
        sqlStr("SELECT ROUND(brutto) FROM szla WHERE szla = 7;", "").remove(QLatin1Char('.'));
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList t = doc.texts(p);
        EXPECT_TRUE(t.contains("***" + payable + "***")) << p << " " << t.join('|').toStdString();
        // The starred amount stands exactly twice on each page, not once or three times.
        EXPECT_EQ(t.count("***" + payable + "***"), 2);
        EXPECT_TRUE(t.join('|').contains("*azaz ")) << p;
    }
    // The window envelope counts the pages on each of them.
    const rpt::Document win = layOut("6", 7);
    ASSERT_GE(win.pageCount(), 2);
    // The page count is the same on every page, taken from the finished document.
    const QString count = QStringLiteral("összesen: %1 oldal").arg(win.pageCount());
    for (int p = 0; p < win.pageCount(); ++p)
        EXPECT_TRUE(win.texts(p).contains(count)) << p;
    // The roll layout is one long page.
    EXPECT_EQ(layOut("2", 7).pageCount(), 1);
}

// The caption file goes into a temporary DataDir and the translation into the nyelv table;
// language 1 reads lang01.ini.
TEST_F(Layouts, CaptionsInTheCustomersLanguage) {
    QTemporaryDir data;
    DataDir = data.path();
    QFile f(data.filePath("lang01.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[lang]\nQRLabel8=Description\nQRLabel3=Customer\n");
    f.close();
    sqlExec("INSERT INTO nyelv (nyelv, nyelv1) VALUES ('Megnevezés', 'Item');");
    SzlaLayoutRun run = runLayout(1);
    run.lang = 1;
    // Builds the first page's texts of a layout for invoice 1 in language 1.
    auto text = [&](const char* layout) {
        auto r = buildSzlaLayout(layout, readSzlaPrintData(1, false).value(), run);
        return rpt::layoutReport(*r).texts(0);
    };
    EXPECT_TRUE(text("1").contains("Description")); // caption file
    EXPECT_TRUE(text("3").contains("Customer"));
    EXPECT_TRUE(text("7").contains("Item"));       // translation table
    EXPECT_TRUE(text("2").contains("Megnevezés")); // the roll prints Hungarian
    // Layout 5 must show the file's caption together with Bezeichnung.
    const QStringList three = text("5");
    EXPECT_TRUE(three.contains("Description") && three.contains("Bezeichnung"));
}

TEST_F(Layouts, ReferenceImages) {
    // One small page image per layout; a moved band changes many pixels.
    // PENNAR_UPDATE_REFERENCES=1 writes them anew.
    const QString refDir = QStringLiteral(PENNAR_TESTS_DIR "/reports/layouts_ref");
    // With the variable set, the pictures are written as new references and nothing is compared.
    const bool update = qEnvironmentVariableIsSet("PENNAR_UPDATE_REFERENCES");
    for (const char* layout : kLayouts) {
        const rpt::Document doc = layOut(layout, 1);
        // The page kept for review.
        pagePicture(doc, 0, 90)
            .save(QStringLiteral(PENNAR_BINARY_DIR "/layouts_%1.png").arg(layout));
        // The compared picture is small and grey so that a shifted band, not a font detail, makes
        // the difference.
        QImage img = pagePicture(doc, 0, 24).convertToFormat(QImage::Format_Grayscale8);
        // The roll keeps at most its top 300 rows.
        if (QString(layout) == "2")
            img = img.copy(0, 0, img.width(), std::min(img.height(), 300));
        const QString path = refDir + QStringLiteral("/layout_%1.png").arg(layout);
        if (update) {
            QDir().mkpath(refDir);
            ASSERT_TRUE(img.save(path));
            // Update mode writes each layout's reference and moves on without comparing.
            continue;
        }
        QImage ref(path);
        ASSERT_FALSE(ref.isNull()) << path.toStdString();
        ref = ref.convertToFormat(QImage::Format_Grayscale8);
        // The sizes must match before the loop, which reads the same row and column from both
        // pictures.
        ASSERT_EQ(ref.size(), img.size()) << layout;
        // Dates and times differ from run to run: a few pixels may.
        long differing = 0;
        for (int y = 0; y < img.height(); ++y) {
            const uchar* a = img.constScanLine(y);
            const uchar* b = ref.constScanLine(y);
            for (int x = 0; x < img.width(); ++x)
                differing += std::abs(int(a[x]) - int(b[x])) > 96;
        }
        // Fewer than 1 % may differ: a 200 x 280 picture allows at most 559 pixels.
        EXPECT_LT(double(differing) / (img.width() * img.height()), 0.01) << "layout " << layout;
    }
}

// ---- paper, through a real CUPS queue ------------------------------------------------

TEST_F(Layouts, PaperPrintsReachTheQueueWithCopiesAndPaper) {
    CupsServer cups;
    // Without a CUPS server the test is skipped rather than failed.
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Szamlak")) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    ASSERT_TRUE(installedPrinters().contains("Szamlak"));
    Beall.PrnSzla = QStringLiteral("szamlak"); // looked up ignoring case
    Beall.Alappld = 2;

    // Layout 3, first paper print of a booked invoice: one job of two copies
    // (the report paints its copies itself, page after page).
    Beall.Szlaforma = 3;
    // A print count of 0 makes this the invoice's first paper print.
    sqlExec("UPDATE szla SET nyomtatva = 0 WHERE szla = 2;");
    EXPECT_TRUE(szlaFormaNyomtat(2, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_TRUE(cups.waitForJobs(1)) << sink_.lastText().toStdString();
    auto jobs = cups.jobs();
    EXPECT_EQ(jobs[0].queue, QStringLiteral("Szamlak"));
    // The job is named after the invoice number with each '/' turned into '-'.
    EXPECT_EQ(jobs[0].title, numberText(2).replace('/', '-'));
    // pdftotext ends each page with a form feed, so the split gives one string per page, here per
    // copy.
    const QStringList pages = ::pdfToText(jobs[0].file).split('\f', Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), 2) << cups.log().toStdString();
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains("Monitor 24")) << jobs[0].file.toStdString();
    EXPECT_TRUE(jobs[0].media.contains("A4", Qt::CaseInsensitive) ||
                jobs[0].media.contains("210x297"))
        << jobs[0].media.toStdString();
    // One job of two copies counts as one print.
    EXPECT_EQ(sqlInt("SELECT nyomtatva FROM szla WHERE szla = 2;", -1), 1);

    // The roll: each copy its own job on 75 mm paper.
    Beall.Szlaforma = 2;
    // Three copies on the roll: jobs 1 to 3 after the A4 job 0, four jobs in all.
    Beall.Alappld = 3;
    sqlExec("UPDATE szla SET nyomtatva = 0 WHERE szla = 3;");
    EXPECT_TRUE(szlaFormaNyomtat(3, true, false, msgAskerOver(nullptr)).ok());
    ASSERT_TRUE(cups.waitForJobs(4));
    jobs = cups.jobs();
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(jobs[i].media.contains("75")) << jobs[i].media.toStdString();
        const QStringList roll = ::pdfToText(jobs[i].file).split('\f', Qt::SkipEmptyParts);
        EXPECT_EQ(roll.size(), 1);
        EXPECT_TRUE(roll.value(0).contains("Szemes kávé 1 kg"));
    }
    // Each roll copy, being its own job, counts once: 3.
    EXPECT_EQ(sqlInt("SELECT nyomtatva FROM szla WHERE szla = 3;", -1), 3);
}

// ---- delivery notes, annex, envelope, coupon ------------------------------------------

QString allText(const rpt::Document& doc) {
    // Pages joined by form feeds and lines by newlines, like pdftotext output, so the same splits
    // work on both.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        out << doc.texts(p).join('\n');
    return out.join('\f');
}

TEST_F(Layouts, DeliveryNotesPrintPricesOnlyWhenAskedAndTakeTheNextNumber) {
    // Demo invoice 1: three lines, 52 700 net, 66 929 gross.
    for (bool roll : {false, true}) {
        Beall.Szallevnyomar = true;
        // The same note is built with prices and then without, for the A4 note and the roll.
        const QString priced = allText(rpt::layoutReport(*buildSzallevReport(1, roll).value()));
        for (const char* s : {"Szállítólevél", "Másolópapír A4 80g 500 lap", "Golyóstoll kék",
                              "Alfa Irodatechnika Kft.", "52 700", "66 929", "48 006"})
            EXPECT_TRUE(priced.contains(QString::fromUtf8(s))) << roll << " " << s << "\n"
                                                               << priced.toStdString();
        Beall.Szallevnyomar = false;
        const QString bare = allText(rpt::layoutReport(*buildSzallevReport(1, roll).value()));
        // The quantity 50 stays on the bare note even though every amount is gone.
        EXPECT_TRUE(bare.contains("Golyóstoll kék") && bare.contains("50")) << roll;
        for (const char* s : {"52 700", "66 929", "48 006", "1 890", "Bruttó"})
            EXPECT_FALSE(bare.contains(QString::fromUtf8(s))) << roll << " " << s;
    }
    // The title is "szall" and the invoice number padded to seven digits.
    EXPECT_EQ(buildSzallevReport(1, false).value()->title, QStringLiteral("szall0000001"));
    EXPECT_EQ(buildSzallevReport(1, true).value()->pageSize.width(), 75);

    RecordingPrintOutput out({QStringLiteral("Raktár")});
    Beall.PrnSzallLev = QStringLiteral("Raktár");
    // The highest delivery note number on any invoice, 0 when none has one yet.
    const int before = sqlInt("SELECT COALESCE(MAX(szallev), 0) FROM szla;", 0);
    ASSERT_EQ(sqlInt("SELECT szallev FROM szla WHERE szla = 3;", -1), 0);
    // Invoice 3 has no number yet, so this print gives it the highest one plus 1.
    EXPECT_TRUE(szallevNyomtat(3, true, msgAskerOver(nullptr)).ok());
    const int number = sqlInt("SELECT szallev FROM szla WHERE szla = 3;", -1);
    EXPECT_EQ(number, before + 1);
    EXPECT_TRUE(szallevNyomtat(3, false, msgAskerOver(nullptr)).ok()); // keeps its number
    EXPECT_EQ(sqlInt("SELECT szallev FROM szla WHERE szla = 3;", -1), number);
    ASSERT_EQ(out.docs().size(), 2u);
    EXPECT_EQ(out.printers(), (QStringList{"Raktár", "Raktár"}));
    const QString first = out.docs()[0].pages.value(0);
    // The word boundary keeps a number such as 12 from matching inside 123.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("No:\\s+%1\\b").arg(number))))
        << first.toStdString();
}

TEST_F(Layouts, RollNoteGrossUnitPriceAndLayoutOneFooterInTwoLanguages) {
    // Demo invoice 1: net unit prices 1 890, 120 and 890 at 27 % are the
    // gross unit prices 2 400.3, 152.4 and 1 130.3; the roll note prints
    // those, and never the net unit price.
    Beall.Szallevnyomar = true;
    const QString path = dir_.filePath(QStringLiteral("roll.pdf"));
    ASSERT_EQ(rpt::writePdf(rpt::layoutReport(*buildSzallevReport(1, true).value()), path),
              QString());
    const QString roll = ::pdfToText(path);
    for (const char* s : {"2 400.3", "152.4", "1 130.3", "48 006", "66 929"})
        EXPECT_TRUE(roll.contains(QString::fromUtf8(s))) << s << "\n" << roll.toStdString();
    // 1 890 is the net unit price of the first line, which the roll note must not print.
    EXPECT_FALSE(roll.contains("1 890")) << roll.toStdString();

    // Layout 1 reads its page footer from the caption file as well; layout 3
    // keeps its footer whatever the file says.
    const QString savedDataDir = DataDir;
    QTemporaryDir data;
    DataDir = data.path();
    // An ASSERT inside the lambda returns from the lambda only, not from the test.
    auto write = [&](const char* name, const char* text) {
        QFile f(data.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The caption files use CR LF line ends.
    write("lang01.ini", "[lang]\r\nQRLabel4=Pennar invoicing\r\n"
                        "QRLabel36=Complies with Decree 23/2014 (VI. 30.) NGM\r\n"
                        "QRLabel17=Layout one\r\nQRLabel18=www.pennar.hu/en\r\n");
    write("lang02.ini", "[lang]\r\nQRLabel4=Pennar Rechnungen\r\n"
                        "QRLabel36=Gemäß Verordnung 23/2014 (VI. 30.) NGM\r\n"
                        "QRLabel17=Vorlage eins\r\nQRLabel18=www.pennar.hu/de\r\n");
    auto pdfIn = [&](const char* layout, int lang) {
        SzlaLayoutRun run = runLayout(1);
        run.lang = lang;
        auto r = buildSzlaLayout(layout, readSzlaPrintData(1, false).value(), run);
        const QString file = dir_.filePath(QStringLiteral("f%1-%2.pdf").arg(layout).arg(lang));
        EXPECT_EQ(rpt::writePdf(rpt::layoutReport(*r), file), QString());
        return ::pdfToText(file);
    };
    const struct {
        int lang;
        QStringList shown;
    } cases[] = {
        {1,
         {"Pennar invoicing", "Complies with Decree 23/2014 (VI. 30.) NGM", "Layout one",
          "www.pennar.hu/en"}},
        {2,
         {"Pennar Rechnungen", "Gemäß Verordnung 23/2014 (VI. 30.) NGM", "Vorlage eins",
          "www.pennar.hu/de"}},
    };
    for (const auto& c : cases) {
        const QString one = pdfIn("1", c.lang);
        for (const QString& t : c.shown)
            EXPECT_TRUE(one.contains(t)) << c.lang << " " << t.toStdString() << "\n"
                                         << one.toStdString();
        // In a foreign language layout 1 drops its Hungarian footer and its QrSzla2 text.
        EXPECT_FALSE(one.contains("Megfelel a 23/2014")) << c.lang;
        EXPECT_FALSE(one.contains("QrSzla2")) << c.lang;
        const QString three = pdfIn("3", c.lang);
        EXPECT_TRUE(three.contains("Megfelel a 23/2014")) << c.lang;
        // Layout 3 keeps its Hungarian footer and ignores QRLabel36 from the file.
        EXPECT_FALSE(three.contains(c.shown[1])) << c.lang;
    }
    // In Hungarian layout 1 prints its own footer.
    const QString hu = pdfIn("1", 0);
    EXPECT_TRUE(hu.contains("Megfelel a 23/2014") && hu.contains("QrSzla2") &&
                hu.contains("www.pennar.hu"))
        << hu.toStdString();
    // DataDir is a shared setting, put back for later tests.
    DataDir = savedDataDir;
}

TEST_F(Layouts, AnnexSumsByCustomsCodeAndUnit) {
    // Draft 7 with three lines of one code, two of them in "db".
    testdb::adminExec("DELETE FROM szla_sor1 WHERE szla = 7;");
    // Three lines of code 4802: two in db (2 and 3 pieces at 100 and 50), one of 1.5 kg at 10.
    testdb::adminExec(
        "INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, egysar, netto, afa, "
        "brutto, afakod, afakulcs, mert, vtsz) VALUES "
        "(7, 1, 'A', 'Egy', 2, 100, 100, 27, 127, 1, 27, 'db', '4802'), "
        "(7, 2, 'B', 'Kettő', 3, 50, 50, 13.5, 63.5, 1, 27, 'db', '4802'), "
        "(7, 3, 'C', 'Három', 1.5, 10, 10, 2.7, 12.7, 1, 27, 'kg', '4802');");
    std::shared_ptr<rpt::Table> rows;
    // The grouped rows come back through the rows argument.
    auto r = buildSzlaMellekletReport(7, 0, rows).value();
    ASSERT_EQ(rows->rowCount(), 2); // 4802 db and 4802 kg
    // The "db" lines summed exactly: 2 + 3 pieces, 2 x 100 + 3 x 50 = 350 net.
    EXPECT_EQ(Decimal::fromVariant(rows->value(0, "db")).toShortString(), "5");
    EXPECT_EQ(Decimal::fromVariant(rows->value(0, "netto")).toShortString(), "350");
    const QString text = allText(rpt::layoutReport(*r));
    // 365 is 350 + 1.5 x 10 for the kg line, and 6.5 is 5 pieces + 1.5 kg.
    for (const char* s : {"Számla melléklet", "4802", "350", "365", "6.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("QrSzlaMell")) << text.toStdString();
    EXPECT_TRUE(r->title.endsWith("-melleklet"));

    // Demo invoice 2: two monitors (99 800), two cables (3 980), one delivery
    // fee without a code (2 500).
    auto booked = buildSzlaMellekletReport(2, 0, rows).value();
    // A line without a code still forms a group of its own.
    ASSERT_EQ(rows->rowCount(), 3);
    const QString t2 = allText(rpt::layoutReport(*booked));
    // 99 800 + 3 980 + 2 500 = 106 280.
    for (const char* s : {"85285210", "99 800", "3 980", "2 500", "106 280"})
        EXPECT_TRUE(t2.contains(s)) << s;
}

TEST_F(Layouts, EnvelopeShiftsToTheMiddleAndCouponAddressesTheCustomer) {
    // The left edge of the first item on page 0 with that text, -1.0 when none has it.
    auto xOf = [](const rpt::Document& doc, const QString& text) {
        for (const rpt::PageItem& it : doc.pages[0].items)
            if (it.text == text)
                return it.rect.left();
        return -1.0;
    };
    // The setting and the flag are switched together: 'N' with false, 'I' with true.
    sqlExec("UPDATE beallit SET boritekkozepre = 'N';");
    const rpt::Document plain = rpt::layoutReport(*buildBoritekokReport(QList<int>{1}, false));
    sqlExec("UPDATE beallit SET boritekkozepre = 'I';");
    const rpt::Document centred = rpt::layoutReport(*buildBoritekokReport(QList<int>{1}, true));
    const QString issuer = sqlStr("SELECT tulajdonos FROM tulajdonos LIMIT 1;", "");
    for (const QString& t :
         {QStringLiteral("Alfa Irodatechnika Kft."), QStringLiteral("1051"), issuer}) {
        ASSERT_GE(xOf(plain, t), 0) << t.toStdString();
        // Centring moves the customer's name, the postcode and the issuer alike by 24 mm to the
        // right.
        EXPECT_NEAR(xOf(centred, t) - xOf(plain, t), 24, 0.01) << t.toStdString();
    }
    EXPECT_FALSE(allText(plain).contains("A küldemény számlát tartalmaz"));
    // Only the centred envelope carries this note.
    EXPECT_TRUE(allText(centred).contains("A küldemény számlát tartalmaz"));

    // The coupon carries the customer's name, postcode with town, street and the issuer.
    const QString coupon = allText(rpt::layoutReport(*buildAjanlottReport(1)));
    for (const QString& t :
         {QStringLiteral("Alfa Irodatechnika Kft."), QStringLiteral("1051 Budapest"),
          QStringLiteral("Nádor utca 21."), issuer})
        EXPECT_TRUE(coupon.contains(t)) << t.toStdString() << "\n" << coupon.toStdString();
}

} // namespace
