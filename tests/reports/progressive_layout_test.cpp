// Reports laid out a page at a time: a layout run over streamed rows gives the
// same pages as the whole layout, reads its rows only as far as the pages it
// made, shows "?" for the page count until the end and stops cleanly when
// dropped; the period summaries streamed from the server to a preview that
// opens on its first page, and the summaries by VAT type read a page at a time.
#include "tests/support/ReportsFixture.h"

#include "foundation/db/Connection.h"
#include "reports/Kimutatasok.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <memory>

using namespace rpt;

namespace {

// 300 rows in three groups of 100 ("A", "B", "C"); row i carries i + 1, so the
// groups sum to 5 050, 15 050 and 25 050 and the report to 45 150.
QVariantList sampleRow(int i) {
    return {QString(QChar('A' + i / 100)), QStringLiteral("Tétel %1").arg(i + 1), i + 1};
}

std::shared_ptr<Table> rowsInMemory() {
    auto t = std::make_shared<Table>(QStringList{"csoport", "nev", "osszeg"});
    for (int i = 0; i < 300; ++i)
        t->addRow(sampleRow(i));
    return t;
}

// The same rows handed out one by one; Read counts the rows asked for and
// Closed turns true when the reader is let go.
struct Probe {
    int read = 0;
    bool closed = false;
};

struct Closer {
    std::shared_ptr<Probe> probe;
    ~Closer() {
        if (probe)
            probe->closed = true;
    }
};

std::shared_ptr<StreamTable> rowsStreamed(const std::shared_ptr<Probe>& probe) {
    auto closer = std::make_shared<Closer>();
    closer->probe = probe;
    return std::make_shared<StreamTable>(QStringList{"csoport", "nev", "osszeg"},
                                         [closer](QVariantList& row) {
                                             Probe& p = *closer->probe;
                                             if (p.read == 300)
                                                 return false;
                                             row = sampleRow(p.read++);
                                             return true;
                                         });
}

// A list with a group per letter, its sums, a grand total and "page X/Y" at
// the foot of every page (5 mm rows on A4: about 50 rows a page).
std::unique_ptr<Report> groupedList(std::shared_ptr<const DataSource> rows) {
    auto r = std::make_unique<Report>();
    r->title = QStringLiteral("Lépésenkénti lista");
    r->setData(std::move(rows));
    r->pageHeader.height = 10;
    r->pageHeader.add(labelElement("Fejlec", "Lépésenkénti lista", {0, 0, 100, 6}));
    Group& g = r->master.addGroupByColumn("csop", "csoport");
    g.header.height = 6;
    g.header.add(fieldElement("csoport", {0, 0, 30, 5}));
    g.footer.height = 6;
    g.footer.add(sumElement("csop_osszeg", {150, 0, 40, 5})).align(Qt::AlignRight);
    r->master.addSum("csop_osszeg", "osszeg", Reset::Group, "csop");
    r->master.addSum("mind_osszeg", "osszeg");
    r->detail().height = 5;
    r->detail().add(fieldElement("nev", {0, 0, 60, 5}));
    r->detail().add(fieldElement("osszeg", {150, 0, 40, 5})).align(Qt::AlignRight);
    r->summary.height = 6;
    r->summary.add(sumElement("mind_osszeg", {150, 0, 40, 5})).align(Qt::AlignRight);
    r->pageFooter.height = 6;
    r->pageFooter.add(pageField(
        [](const PageInfo& i) {
            return QStringLiteral("oldal %1/%2").arg(i.page).arg(i.countText());
        },
        {0, 0, 40, 5}));
    return r;
}

std::vector<QStringList> allTexts(const Document& doc) {
    std::vector<QStringList> out;
    for (int p = 0; p < doc.pageCount(); ++p)
        out.push_back(doc.texts(p));
    return out;
}

TEST(ReportsProgressive, StreamedRunGivesTheWholeLayoutReadingOnlyWhatItShows) {
    auto whole = groupedList(rowsInMemory());
    const Document expected = layoutReport(*whole);
    ASSERT_GE(expected.pageCount(), 6); // 300 rows of 5 mm and 6 group bands
    const QStringList last = expected.texts(expected.pageCount() - 1);
    EXPECT_TRUE(last.contains("45150")) << last.join('|').toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("oldal %1/%1").arg(expected.pageCount())));

    auto probe = std::make_shared<Probe>();
    auto report = groupedList(rowsStreamed(probe));
    LayoutRun run(*report);
    run.advanceToPages(1);
    ASSERT_FALSE(run.finished());
    EXPECT_EQ(run.readyPages(), 1);
    // The first page holds fewer than 60 rows of 5 mm; the run read one row
    // past it, not the 300.
    EXPECT_GT(probe->read, 20);
    EXPECT_LT(probe->read, 60);
    // Its page count is not known yet.
    EXPECT_TRUE(run.document().texts(0).contains("oldal 1/?"))
        << run.document().texts(0).join('|').toStdString();
    // The first page is already what the whole layout prints there, apart
    // from the count.
    QStringList first = run.document().texts(0);
    first.replaceInStrings("oldal 1/?", QStringLiteral("oldal 1/%1").arg(expected.pageCount()));
    EXPECT_EQ(first, expected.texts(0));

    run.advanceToPages(3);
    EXPECT_EQ(run.readyPages(), 3);
    EXPECT_LT(probe->read, 300);
    run.finish();
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(probe->read, 300);
    EXPECT_TRUE(probe->closed); // spent readers are let go at the end
    EXPECT_EQ(allTexts(run.document()), allTexts(expected));
}

TEST(ReportsProgressive, DroppedRunStopsReadingAndLetsItsReaderGo) {
    auto probe = std::make_shared<Probe>();
    {
        auto report = groupedList(rowsStreamed(probe));
        LayoutRun run(*report);
        run.advanceToPages(2);
        EXPECT_EQ(run.readyPages(), 2);
        EXPECT_FALSE(probe->closed);
    }
    EXPECT_TRUE(probe->closed);
    EXPECT_LT(probe->read, 300);
}

TEST(ReportsProgressive, EmptyStreamMakesTheSameFrameOrNothing) {
    auto none = [] {
        return std::make_shared<StreamTable>(QStringList{"csoport", "nev", "osszeg"},
                                             [](QVariantList&) { return false; });
    };
    auto framed = groupedList(none());
    const Document doc = LayoutRun(*framed).take();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.texts(0).contains("oldal 1/1"));
    EXPECT_TRUE(doc.texts(0).contains("0")); // the grand total of nothing

    auto skipped = groupedList(none());
    skipped->printIfEmpty = false;
    EXPECT_EQ(LayoutRun(*skipped).take().pageCount(), 0);
}

// Watches the preview as it opens: the pages it shows then, the first
// one's text read from the print, and whether its title says the rest is
// still being laid out.
class FirstPageOutput : public RecordingPrintOutput {
public:
    FirstPageOutput() {
        onPreview = [this](QPrintPreviewDialog& d) {
            auto* w = d.findChild<QPrintPreviewWidget*>();
            ready = w ? w->pageCount() : -1;
            unfinished = d.windowTitle().endsWith(QStringLiteral(" (oldalak készülnek…)"));
        };
    }
    int ready = 0;
    bool unfinished = false;
};

class ReportsProgressiveDb : public ReportsTest {};

TEST_F(ReportsProgressiveDb, SummaryPreviewOpensOnItsFirstPageAndMatchesThePrint) {
    // 120 forint invoices of one line each: 1 000 x 27 % makes 1 270 gross, 127 000 in all.
    for (int i = 0; i < 120; ++i)
        repSzamla(1, {{1, 1000, 1}});
    RepChoice preview(0);
    FirstPageOutput out;
    out.readPreviews = false;
    szlaOsszesitoNyomtat(QStringLiteral("S"), true, today, today);
    EXPECT_EQ(out.ready, 1);
    EXPECT_TRUE(out.unfinished);
    EXPECT_TRUE(out.docs().empty());

    // The preview dropped, the main connection carries on, and the whole
    // document (laid out as for the printer) ends with the totals.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla WHERE dat_kiadva = CURDATE() AND szlatip = 'S' "
                     "AND konyvelve = 'I';",
                     0),
              120);
    out.readPreviews = true;
    szlaOsszesitoNyomtat(QStringLiteral("S"), true, today, today);
    ASSERT_EQ(out.docs().size(), 1u);
    EXPECT_EQ(out.ready, 1);
    const ShownReport doc = out.docs().back();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].contains("Kiadott számlák időszakra")) << doc.pages[0].toStdString();
    const QString text = out.lastPdfText();
    for (const char* s : {"Összesen", "120 000.00", "32 400.00", "152 400.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

// The summaries by VAT type read their rows a page at a time in the order currency, VAT
// type, number: the first page (100 rows) ends inside a group, and the next page must
// go on from its last row with no document lost or read twice.
TEST_F(ReportsProgressiveDb, ByVatTypeReadsPagesThatJoinUpAcrossGroups) {
    // 70 domestic forint invoices and 40 to a German buyer, 1 000 x 27 % each (1 270
    // gross), and 5 euro invoices of 10.00 x 27 % at 400 Ft.
    for (int i = 0; i < 70; ++i)
        repSzamla(1, {{1, 1000, 1}});
    for (int i = 0; i < 40; ++i)
        repSzamla(1, {{1, 1000, 1}}, QStringLiteral("szla_orsz = 'DE'"));
    for (int i = 0; i < 5; ++i)
        repSzamla(1, {{1, 10, 1}}, QStringLiteral("vat = 'EUR', vatszorzo = 400"));
    RepChoice preview(0);
    FirstPageOutput out;
    out.readPreviews = false;
    afatipusNyomtat(-1, true, today, today);
    EXPECT_EQ(out.ready, 1);
    EXPECT_TRUE(out.unfinished);

    out.readPreviews = true;
    afatipusNyomtat(-1, true, today, today);
    ASSERT_EQ(out.docs().size(), 1u);
    EXPECT_TRUE(out.docs()[0].pages[0].contains("Kiadott számlák devizában"));
    QString text = out.lastPdfText();
    // In the documents' currency: the euro group 5 x 10.00 / 2.70 / 12.70; the forint
    // EU group 40 x 1 000 / 270 / 1 270; the forints in all 110 x the same.
    for (const char* s :
         {"Belföldi", "50.00", "13.50", "63.50", "70 000.00", "18 900.00", "88 900.00", "40 000.00",
          "10 800.00", "50 800.00", "110 000.00", "29 700.00", "139 700.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    // In forints the euro group is 5 x 4 000 / 1 080 / 5 080.
    afatipusFtNyomtat(-1, true, today, today);
    ASSERT_EQ(out.docs().size(), 2u);
    text = out.lastPdfText();
    for (const char* s : {"Kiadott számlák Forintban", "20 000.00", "5 400.00", "25 400.00",
                          "50 800.00", "139 700.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

} // namespace
