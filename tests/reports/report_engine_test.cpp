// The banded report engine: pagination, groups and sums, page numbers,
// "print when", stretching text, copies, sub-details; PDFs read back with
// pdftotext and a page rendered to an image.

#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "tests/support/PagePicture.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PennarPaths.h"
#include <gtest/gtest.h>

using namespace rpt;

// Readable failure messages for texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// 40 rows in two groups of 20 ("A", "B"); row i has amount i + 1, so the
// groups sum to 210 and 610 and the report to 820.
std::shared_ptr<Table> fortyRows() {
    // Amounts are stored as ints, so the sums come back as whole numbers.
    auto t = std::make_shared<Table>(QStringList{"csoport", "nev", "osszeg"});
    for (int i = 0; i < 40; ++i)
        t->addRow({i < 20 ? "A" : "B", QStringLiteral("Tétel %1").arg(i + 1), i + 1});
    return t;
}

// The page number is counted from 1 within its copy, so the last page of two shows "2/2".
QString pageOfPages(const PageInfo& p) {
    return QStringLiteral("%1/%2").arg(p.page).arg(p.pageCount);
}

// Copy 0 is the original; every later copy is marked as a copy.
QString copyMark(const PageInfo& p) {
    return p.copy == 0 ? QStringLiteral("Eredeti") : QStringLiteral("Másolat");
}

// A list report of the kind the summaries use: header and column header on
// every page, one group level with footer sums, a summary and a footer.
Report listReport(std::shared_ptr<const DataSource> rows) {
    Report r;
    r.title = QStringLiteral("Próbalista");
    r.setData(std::move(rows));
    r.pageHeader.height = 10;
    r.pageHeader.add(labelElement("Fejlec", "Próbalista fejléc", {0, 0, 100, 6}))
        .setFont("Arial", 12, true);
    r.columnHeader.height = 6;
    r.columnHeader.add(labelElement("Oszlop1", "Megnevezés", {0, 0, 60, 5})).setBold();
    r.columnHeader.add(labelElement("Oszlop2", "Összeg", {150, 0, 40, 5}))
        .setBold()
        .align(Qt::AlignRight);

    // The group breaks whenever the "csoport" value changes, so 20 rows of "A" are followed by 20
    // of "B".
    Group& g = r.master.addGroupByColumn("csop", "csoport");
    g.header.height = 7;
    g.header.add(labelElement("CsopCim", "Csoport:", {0, 1, 20, 5}));
    g.header.add(fieldElement("csoport", {20, 1, 20, 5}));
    g.footer.height = 7;
    g.footer.add(labelElement("CsopOssz", "Csoport összesen", {0, 1, 60, 5}));
    g.footer.add(sumElement("csopSum", {150, 1, 40, 5})).align(Qt::AlignRight);
    g.footer.add(sumElement("csopDb", {100, 1, 20, 5})).formatWith([](const QVariant& v) {
        return QStringLiteral("%1 db").arg(v.toInt());
    });

    // Both group aggregates reset at each break of "csop", so the footers show 20 db with 210, and
    // 20 db with 610.
    r.master.addSum("csopSum", "osszeg", Reset::Group, "csop");
    r.master.addAggregate({"csopDb", AggKind::Count, {}, {}, Reset::Group, "csop"});
    // No reset is given, so this sum runs over every row and reaches 820 in the summary.
    r.master.addSum("mindSum", "osszeg");
    // This sum starts again from zero on every page, so each footer shows only that page's rows.
    r.master.addSum("lapSum", "osszeg", Reset::Page);

    Band& d = r.detail();
    d.height = 6;
    d.add(fieldElement("nev", {0, 0.5, 60, 5}));
    d.add(fieldElement("osszeg", {150, 0.5, 40, 5})).align(Qt::AlignRight);

    r.summary.height = 8;
    r.summary.add(labelElement("Mind", "Mindösszesen", {0, 1, 60, 6})).setBold();
    r.summary.add(sumElement("mindSum", {150, 1, 40, 6})).setBold().align(Qt::AlignRight);

    r.pageFooter.height = 8;
    // The line spans the 190 mm between the side margins of A4.
    r.pageFooter.add(lineElement(0, 0, 190, 0));
    r.pageFooter.add(pageField(pageOfPages, {150, 2, 40, 5})).align(Qt::AlignRight);
    r.pageFooter.add(sumElement("lapSum", {0, 2, 60, 5})).formatWith([](const QVariant& v) {
        return QStringLiteral("Lapösszeg: %1").arg(v.toInt());
    });
    return r;
}

// Page sizes in points as pdfinfo reports them, one per page.
QStringList pdfPageSizes(const QString& path) {
    // Asks pdfinfo for the sizes of pages 1 to 99; a timeout or an error exit gives an empty list.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("99"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList sizes;
    // A line such as "Page    1 size: 595.28 x 841.89 pts" becomes "595x842".
    const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = re.match(line);
        if (m.hasMatch())
            sizes << QStringLiteral("%1x%2")
                         .arg(qRound(m.captured(1).toDouble()))
                         .arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

// Top left corner (points) of the first occurrence of a word in a PDF.
QPointF wordPosition(const QString& path, const QString& word) {
    QProcess p;
    // With -bbox, pdftotext writes each word with its box in points, measured from the top-left
    // corner of the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {-1, -1};
    // The word is escaped so dots and other signs match literally; the first match in the output
    // wins.
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
            .arg(QRegularExpression::escape(word)));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    // (-1, -1) stands for "not found", which the callers catch with a positive x check.
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())
                        : QPointF(-1, -1);
}

int occurrences(const QString& hay, const QString& needle) {
    return static_cast<int>(hay.count(needle));
}

// Every text of a document page joined, for display-list checks.
QString textOfPage(const Document& doc, int page, int copy = 0) {
    return doc.texts(page, copy).join(QLatin1Char('\n'));
}

// Returns the top, in mm, of the first text item that matches exactly, or -1 if there is none.
double topOf(const Document& doc, int page, const QString& text) {
    for (const PageItem& it : doc.pages[static_cast<size_t>(page)].items) {
        if (it.kind == PageItem::Text && it.text == text)
            return it.rect.top();
    }
    return -1;
}

class PrintingEngine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pdf(const QString& name) const { return dir.filePath(name); }
};

TEST_F(PrintingEngine, ListReportToPdfRepeatsHeadersAndNumbersPages) {
    Report r = listReport(fortyRows());
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString path = pdf("lista.pdf");
    // writePdf returns an empty string on success and a message on failure.
    ASSERT_EQ(writePdf(doc, path), QString());

    const QStringList pages = pdfPages(path);
    // Both pages must come back; an empty list means pdftotext failed or could not run.
    ASSERT_EQ(pages.size(), 2) << "pdftotext missing or PDF unreadable";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(occurrences(pages[i], "Próbalista fejléc"), 1);
        EXPECT_EQ(occurrences(pages[i], "Megnevezés"), 1);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1/2").arg(i + 1)));
    }
    // Each row printed exactly once over the two pages.
    const QString all = pages.join(QString());
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Tétel %1\\b").arg(i))), 1) << i;
    // The label, the count and the sum are read in that order on the line, so each group footer is
    // checked as a whole.
    EXPECT_TRUE(all.contains(QRegularExpression("Csoport összesen\\s+20 db\\s+210\\b")));
    EXPECT_TRUE(all.contains(QRegularExpression("Csoport összesen\\s+20 db\\s+610\\b")));
    EXPECT_TRUE(pages[1].contains(QRegularExpression("Mindösszesen\\s+820\\b")));
}

TEST_F(PrintingEngine, PageSumsResetOnEveryPageAndAddUpToTheTotal) {
    Report r = listReport(fortyRows());
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 2);
    int total = 0;
    int rowsSeen = 0;
    for (int p = 0; p < 2; ++p) {
        // This is the sum of the amounts of the rows found on page p, which that page's footer
        // must repeat.
        int expected = 0;
        const QStringList texts = doc.texts(p);
        for (int i = 1; i <= 40; ++i) {
            if (texts.contains(QStringLiteral("Tétel %1").arg(i)))
                expected += i, ++rowsSeen;
        }
        EXPECT_TRUE(texts.contains(QStringLiteral("Lapösszeg: %1").arg(expected))) << p;
        total += expected;
    }
    EXPECT_EQ(rowsSeen, 40);
    EXPECT_EQ(total, 820);
}

TEST_F(PrintingEngine, GroupHeaderShowsFirstRowAndFooterClosesBeforeNextGroup) {
    Report r = listReport(fortyRows());
    Document doc = layoutReport(r);
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all << doc.texts(p);
    const auto at = [&](const QString& s, int from = 0) { return all.indexOf(s, from); };
    // The search runs over every page's texts in print order, so "A" is group A's header field and
    // the first "210" is group A's footer sum.
    const int headerA = at("A");
    const int footerA = at("210");
    const int headerB = at("B");
    ASSERT_GE(headerA, 0);
    ASSERT_GE(headerB, 0);
    EXPECT_LT(at("Tétel 20"), footerA);
    EXPECT_LT(footerA, headerB);
    EXPECT_LT(headerB, at("Tétel 21"));
}

TEST_F(PrintingEngine, PrintWhenHidesElementsAndBands) {
    Report r = listReport(fortyRows());
    // Mark only amounts above 35; skip the detail of row 10 altogether.
    r.detail().add(labelElement("Nagy", "NAGY", {100, 0.5, 20, 5})).when([](const Context& c) {
        // Amounts 36 to 40 pass, so there are five marks.
        return c.value("osszeg").toInt() > 35;
    });
    // Amount 10 belongs to "Tétel 10"; its whole detail band is skipped.
    r.detail().printWhen = [](const Context& c) { return c.value("osszeg").toInt() != 10; };
    Document doc = layoutReport(r);
    QString all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all += textOfPage(doc, p) + '\n';
    EXPECT_EQ(occurrences(all, "NAGY"), 5);
    EXPECT_FALSE(all.contains(QRegularExpression("Tétel 10\\b")));
    // A hidden row still counts in the sums: hiding is about printing only.
    EXPECT_TRUE(doc.texts(doc.pageCount() - 1).contains("820"));
}

TEST_F(PrintingEngine, WrappedTextStretchesItsBandAndPushesTheNextRow) {
    auto rows = std::make_shared<Table>(QStringList{"nev", "megj"});
    const QString longText =
        QStringLiteral("Ez egy hosszú megjegyzés, amely több sorba tördelődik, mert a mező "
                       "csak negyven milliméter széles, és semmi sem veszhet el belőle.");
    rows->addRow({"Első", longText});
    rows->addRow({"Második", ""});
    Report r;
    r.setData(rows);
    r.detail().height = 6;
    r.detail().add(fieldElement("nev", {0, 0, 30, 5}));
    // The frame follows the stretched height of the field.
    r.detail().add(fieldElement("megj", {40, 0, 40, 5})).autoStretch().setFrame(FrameAll);
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    const double first = topOf(doc, 0, "Első");
    const double second = topOf(doc, 0, "Második");
    ASSERT_GE(first, 0);
    // With a 6 mm band, a gap over 12 mm between the two rows shows that the first band grew with
    // its wrapped lines.
    EXPECT_GT(second - first, 12.0) << "band did not grow";

    // Every word is printed, on lines no wider than the field.
    QStringList wrapped;
    for (const PageItem& it : doc.pages[0].items) {
        // The field sits at x 40 plus the 10 mm left margin, so the wrapped lines start at 50.
        if (it.kind == PageItem::Text && it.rect.left() == 50)
            wrapped << it.text;
    }
    EXPECT_GE(wrapped.size(), 4);
    // Joined back, the lines give the whole text, so no word was dropped at a break.
    EXPECT_EQ(wrapped.join(' ').simplified(), longText.simplified());

    const QString path = pdf("wrap.pdf");
    ASSERT_EQ(writePdf(doc, path), QString());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (const char* word : {"tördelődik,", "milliméter", "belőle."})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(word))) << word;
}

TEST_F(PrintingEngine, CopiesRepeatEveryPageWithTheirOwnMark) {
    Report r = listReport(fortyRows());
    // The layout still has 2 pages; the copies are added when writing, each copy's pages in order,
    // which gives 4 PDF pages.
    r.copies = 2;
    r.pageHeader.add(pageField(copyMark, {150, 0, 40, 6})).align(Qt::AlignRight);
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString path = pdf("copies.pdf");
    ASSERT_EQ(writePdf(doc, path), QString());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 4);
    const char* marks[] = {"Eredeti", "Eredeti", "Másolat", "Másolat"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains(QString::fromUtf8(marks[i])));
        EXPECT_FALSE(
            pages[i].contains(i < 2 ? QStringLiteral("Másolat") : QStringLiteral("Eredeti")));
        // Page numbers restart with each copy.
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1/2").arg(i % 2 + 1)));
    }
}

TEST_F(PrintingEngine, TitleOnFirstPageOnlySummaryAtBottomFooterOnEveryPage) {
    Report r = listReport(fortyRows());
    r.titleBand.height = 15;
    r.titleBand.add(labelElement("Cim", "SZÁMLA", {0, 0, 190, 12})).setFont("Arial", 20, true);
    // The summary and its child band are pushed down to end just above the page footer.
    r.summary.alignToBottom = true;
    r.summary.addChild(6).add(labelElement("Alairas", "átvétel igazolás", {0, 0, 60, 5}));
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.texts(0).contains("SZÁMLA"));
    EXPECT_FALSE(doc.texts(1).contains("SZÁMLA"));
    // Summary and its child end where the page footer starts: 297 - 10
    // margin - 8 footer.
    EXPECT_NEAR(topOf(doc, 1, "Mindösszesen"), 297 - 10 - 8 - 6 - 8 + 1, 0.01);
    EXPECT_NEAR(topOf(doc, 1, "átvétel igazolás"), 297 - 10 - 8 - 6, 0.01);
    // The title pushes the first page's column header down.
    EXPECT_NEAR(topOf(doc, 0, "Megnevezés"), 10 + 10 + 15, 0.01);
    EXPECT_NEAR(topOf(doc, 1, "Megnevezés"), 10 + 10, 0.01);
}

TEST_F(PrintingEngine, EmptyDataPrintsFrameOrNothing) {
    Report r = listReport(std::make_shared<Table>(QStringList{"csoport", "nev", "osszeg"}));
    Document doc = layoutReport(r);
    // With no rows, one page is still laid out, with its summary and footer but no group footer.
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts(0);
    EXPECT_TRUE(texts.contains("Mindösszesen"));
    EXPECT_FALSE(texts.contains("Csoport összesen"));
    EXPECT_TRUE(texts.contains("1/1"));

    // With printIfEmpty off there are no pages, writePdf returns a message and no file is made.
    r.printIfEmpty = false;
    Document none = layoutReport(r);
    EXPECT_EQ(none.pageCount(), 0);
    EXPECT_FALSE(writePdf(none, pdf("ures.pdf")).isEmpty());
    EXPECT_FALSE(QFile::exists(pdf("ures.pdf")));
}

TEST_F(PrintingEngine, BeforePrintSwitchesBandHeightPerRow) {
    // The invoice line band: tall with a remark, short without.
    auto rows = std::make_shared<Table>(QStringList{"nev", "sormegj"});
    rows->addRow({"Egy", "megjegyzés"});
    rows->addRow({"Kettő", ""});
    rows->addRow({"Három", ""});
    Report r;
    r.setData(rows);
    Band& d = r.detail();
    d.add(fieldElement("nev", {0, 0, 50, 5}));
    d.add(fieldElement("sormegj", {0, 6, 50, 5})).setName("remark");
    // beforePrint runs before each row and changes the band itself, so height and visibility are
    // set again for every row.
    d.beforePrint = [](Band& b, const Context& c) {
        const bool remark = !c.value("sormegj").toString().isEmpty();
        b.height = remark ? 14 : 7;
        b.find("remark")->visible = remark;
    };
    Document doc = layoutReport(r);
    const double y1 = topOf(doc, 0, "Egy");
    // The first row has a remark and takes 14 mm; the second has none and takes 7, so the third
    // starts 14 + 7 = 21 mm below the first.
    EXPECT_NEAR(topOf(doc, 0, "Kettő") - y1, 14, 0.01);
    EXPECT_NEAR(topOf(doc, 0, "Három") - y1, 21, 0.01);
}

TEST_F(PrintingEngine, BandTallerThanAPageContinuesOnTheNextWithoutLosingLines) {
    QStringList memo;
    for (int i = 1; i <= 120; ++i)
        memo << QStringLiteral("Sor %1").arg(i);
    auto rows = std::make_shared<Table>(QStringList{"megj"});
    // A single row holds 120 lines, far more than one A4 page can take.
    rows->addRow({memo.join('\n')});
    Report r;
    r.setData(rows);
    r.pageHeader.height = 8;
    r.pageHeader.add(labelElement("F", "Fej", {0, 0, 40, 5}));
    r.detail().height = 5;
    r.detail().add(fieldElement("megj", {0, 0, 80, 5})).autoStretch().setFrame(FrameAll);
    Document doc = layoutReport(r);
    ASSERT_GE(doc.pageCount(), 2);
    QStringList printed;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // The page header is printed first on every page, including the pages that only continue
        // the band.
        EXPECT_EQ(doc.texts(p).first(), "Fej") << p;
        for (const PageItem& it : doc.pages[static_cast<size_t>(p)].items) {
            if (it.kind == PageItem::Text && it.text != "Fej") {
                printed << it.text;
                // No line runs past the bottom margin at 287 mm.
                EXPECT_LE(it.rect.bottom(), 297 - 10 + 0.01) << p;
            }
        }
    }
    // Every memo line is printed once, in order, across the pages.
    EXPECT_EQ(printed, memo);
    // The frame is cut into one part per page: open at the cut.
    const auto& firstPage = doc.pages[0].items;
    auto box = std::find_if(firstPage.begin(), firstPage.end(),
                            [](const PageItem& it) { return it.kind == PageItem::Box; });
    ASSERT_NE(box, firstPage.end());
    // The first part has no bottom edge because the band goes on to the next page.
    EXPECT_EQ(box->frame, unsigned(FrameLeft | FrameTop | FrameRight));
}

TEST_F(PrintingEngine, WindowsFontNamesMapToLiberation) {
    EXPECT_EQ(mapFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(mapFontFamily("Times New Roman"), "Liberation Serif");
    // The match ignores case.
    EXPECT_EQ(mapFontFamily("courier new"), "Liberation Mono");
    EXPECT_EQ(mapFontFamily("DejaVu Sans"), "DejaVu Sans");
    Report r = listReport(fortyRows());
    Document doc = layoutReport(r);
    ASSERT_FALSE(doc.fonts.empty());
    // QFontInfo reports the family actually resolved, so this needs Liberation Sans to be
    // installed.
    for (const QFont& f : doc.fonts)
        EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");
}

TEST_F(PrintingEngine, PdfReplacesAnOldFileAndFailsCleanlyOnABadFolder) {
    Report r = listReport(fortyRows());
    Document doc = layoutReport(r);
    const QString path = pdf("szamla.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("régi");
    }
    ASSERT_EQ(writePdf(doc, path), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // Only the new file is left, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"szamla.pdf"});

    // Missing parent folders are not created, and the message says why.
    const QString bad = dir.filePath("nincs/ilyen/mappa/x.pdf");
    const QString msg = writePdf(doc, bad);
    EXPECT_TRUE(msg.contains("nem hozható létre")) << msg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(PrintingEngine, PageRendersToAnImageThatIsNotBlank) {
    Report r = listReport(fortyRows());
    r.titleBand.height = 20;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    r.titleBand.add(pictureElement(logo, {0, 0, 40, 20}, true));
    r.titleBand.add(boxElement({50, 2, 60, 16}, FrameAll, 0.5));
    Document doc = layoutReport(r);
    const QImage img = pagePicture(doc, 0, 100);
    // At 100 dpi, 210 mm is 826.8 px, which rounds to 827.
    ASSERT_EQ(img.width(), qRound(210 / 25.4 * 100));
    int dark = 0;
    // Every second pixel of every second line is sampled, which is enough to tell the page from a
    // blank one.
    for (int y = 0; y < img.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(line[x]) < 128;
    }
    EXPECT_GT(dark, 500);
    // The logo's blue sits at its place: 10 mm margin + 10 mm header.
    const QColor c = img.pixelColor(qRound(20 / 25.4 * 100), qRound(28 / 25.4 * 100));
    EXPECT_EQ(c, QColor(Qt::darkBlue));
    // Kept for a look by eye.
    EXPECT_TRUE(img.save(QStringLiteral(PENNAR_BINARY_DIR "/printing_engine_page1.png")));
}

TEST_F(PrintingEngine, PrinterPathPaintsTheSamePagesAtFullPage) {
    // Paper and the preview dialog go through QPrinter; its PDF output shows
    // what a printer would get.
    Report r = listReport(fortyRows());
    r.copies = 2;
    Document doc = layoutReport(r);
    const QString path = pdf("nyomtato.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ASSERT_TRUE(paintDocument(doc, printer));
        // fullPage means coordinates start at the paper corner, not at the printable area.
        EXPECT_TRUE(printer.fullPage());
        EXPECT_EQ(printer.docName(), "Próbalista");
    }
    const QStringList pages = pdfPages(path);
    // Two copies of two pages each.
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[3].contains("2/2"));
    EXPECT_TRUE(pages[3].contains(QRegularExpression("Mindösszesen\\s+820\\b")));
    // A4 is 595 x 842 points.
    EXPECT_EQ(pdfPageSizes(path), QStringList(4, "595x842"));

    // Same place on the sheet as in a PDF copy: both measure from the corner.
    const QString direct = pdf("kozvetlen.pdf");
    ASSERT_EQ(writePdf(doc, direct), QString());
    const QPointF a = wordPosition(path, "Mindösszesen");
    const QPointF b = wordPosition(direct, "Mindösszesen");
    ASSERT_GT(a.x(), 0);
    EXPECT_NEAR(a.x(), b.x(), 0.5);
    EXPECT_NEAR(a.y(), b.y(), 0.5);
    // 10 mm is 28.35 points.
    EXPECT_NEAR(a.x(), 10 / 25.4 * 72, 1.0); // the left margin
}

TEST_F(PrintingEngine, PageSizesOfRollAndLandscapeReportsReachThePdf) {
    struct Case {
        QSizeF mm;
        QString pts;
    } cases[] = {
        {{75, 1000}, "213x2835"}, // receipt roll
        {Report::a4Landscape(), "842x595"},
        {{148, 210}, "420x595"}, // A5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pts.toStdString());
        Report r = listReport(fortyRows());
        r.pageSize = c.mm;
        r.margins = {3, 2, 2, 2};
        Document doc = layoutReport(r);
        const QString path = pdf("meret.pdf");
        ASSERT_EQ(writePdf(doc, path), QString());
        const QStringList sizes = pdfPageSizes(path);
        ASSERT_FALSE(sizes.isEmpty());
        // Every page of a report has the same size.
        EXPECT_EQ(sizes, QStringList(sizes.size(), c.pts));
        EXPECT_EQ(sizes.size(), doc.pageCount());
    }
}

TEST_F(PrintingEngine, ElementsAreFoundByNameAndMovedTogether) {
    Report r = listReport(fortyRows());
    Band& child = r.summary.addChild(5);
    child.add(labelElement("Gyerek", "Alsó sor", {0, 0, 40, 5}));
    ASSERT_NE(r.find("CsopOssz"), nullptr); // in a group footer
    ASSERT_NE(r.find("Gyerek"), nullptr);   // in a child band
    EXPECT_EQ(r.find("NincsIlyen"), nullptr);

    // Captions can be rewritten before layout, e.g. translated.
    for (Element* e : r.labels()) {
        if (e->tag != 999 && e->text == "Mindösszesen")
            e->text = "Grand total";
    }
    // Every element moves 24 mm right, so the page header text starts at 10 + 24.
    r.shiftAll(24, 0);
    Document doc = layoutReport(r);
    const int last = doc.pageCount() - 1;
    EXPECT_TRUE(doc.texts(last).contains("Grand total"));
    EXPECT_TRUE(doc.texts(last).contains("Alsó sor"));
    bool seen = false;
    for (const PageItem& it : doc.pages[0].items) {
        if (it.kind == PageItem::Text && it.text == "Próbalista fejléc") {
            EXPECT_NEAR(it.rect.left(), 10 + 24, 0.01);
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(PrintingEngine, ColumnsFlowDownThenAcrossUnderTheirOwnHeaders) {
    // A price list in two columns: 40 rows of 8 mm do not fit one column.
    Report r = listReport(fortyRows());
    r.detail().height = 8;
    r.columns = 2;
    r.columnSpacing = 10;
    r.master.groups.clear();
    // Two columns with 10 mm between them leave 90 mm each, so the elements are cut to 40 mm and
    // fit.
    for (Element& e : r.detail().elements)
        e.geometry.setWidth(std::min(e.geometry.width(), 40.0));
    // The amount moves inside the column; the second column is found below by x >= 50.
    r.detail().find("osszeg")->geometry.moveLeft(50);
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto& items = doc.pages[0].items;
    auto left = [&](const QString& text) {
        for (const PageItem& it : items) {
            // itemText also resolves page fields, such as "1/1", with the page info; lines have no
            // text.
            if (it.kind != PageItem::Line && doc.itemText(it, doc.info(0, 0)) == text)
                return it.rect.left();
        }
        return -1.0;
    };
    int headers = 0;
    for (const PageItem& it : items)
        headers += it.kind == PageItem::Text && it.text == "Megnevezés";
    EXPECT_EQ(headers, 2);
    EXPECT_NEAR(left("Tétel 1"), 10, 0.01);
    EXPECT_NEAR(left("Tétel 40"), 10 + 90 + 10, 0.01);
    // The second column starts where the first one did.
    const double firstTop = topOf(doc, 0, "Tétel 1");
    int i = 2;
    // This finds the first row whose left edge lies in the second column.
    while (i < 40 && left(QStringLiteral("Tétel %1").arg(i)) < 50)
        ++i;
    EXPECT_NEAR(topOf(doc, 0, QStringLiteral("Tétel %1").arg(i)), firstTop, 0.01);
    // 253 / 8 is 31.6, so 31 rows fill the first column and row 32 opens the second.
    EXPECT_EQ(i, 32); // (297 - 20 - 8 footer - 10 header - 6 column header) / 8 rows fit
    // Page furniture still spans the page.
    EXPECT_NEAR(left("1/1"), 10 + 150, 0.01);
}

TEST_F(PrintingEngine, ReportWithoutDataPrintsItsDetailOnce) {
    Report r; // an envelope: one detail, no rows
    r.detail().height = 30;
    r.detail().add(labelElement("Cimzett", "Címzett", {0, 0, 80, 6}));
    // Without data, the context reports one row, so this prints "1".
    r.detail().add(valueElement([](const Context& c) { return c.rowCount(); }, {0, 10, 80, 6}));
    Document doc = layoutReport(r);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.texts(0), (QStringList{"Címzett", "1"}));
}

TEST_F(PrintingEngine, NestedGroupsCloseInnerFirstAndResetTheirOwnSums) {
    // Kind -> currency, as the invoice period summaries group.
    auto rows = std::make_shared<Table>(QStringList{"szlatip", "vat", "brutto"});
    const struct {
        const char* tip;
        const char* vat;
        int brutto;
    } data[] = {{"E", "EUR", 10}, {"E", "EUR", 20}, {"E", "HUF", 5},
                {"S", "HUF", 7},  {"S", "HUF", 1},  {"S", "USD", 4}};
    for (const auto& d : data)
        rows->addRow({d.tip, d.vat, d.brutto});
    Report r;
    r.setData(rows);
    Group& kind = r.master.addGroupByColumn("tip", "szlatip");
    Group& cur = r.master.addGroupByColumn("vat", "vat");
    // A footer reads the column value of the group that is closing, together with that group's own
    // sum.
    auto footer = [](Band& b, const QString& prefix, const QString& sum) {
        b.height = 5;
        const QString column = prefix == "T" ? "szlatip" : "vat";
        b.add(valueElement(
            [prefix, column, sum](const Context& c) {
                return QStringLiteral("%1 %2: %3")
                    .arg(prefix, c.value(column).toString())
                    .arg(c.aggregate(sum).toString());
            },
            {0, 0, 100, 5}));
    };
    footer(kind.footer, "T", "tipSum");
    footer(cur.footer, "V", "vatSum");
    r.master.addSum("tipSum", "brutto", Reset::Group, "tip");
    r.master.addSum("vatSum", "brutto", Reset::Group, "vat");
    r.master.addAggregate({"atlag", AggKind::Average, "brutto", {}, Reset::Never, {}});
    r.summary.height = 5;
    r.summary.add(sumElement("atlag", {0, 0, 50, 5})).formatWith([](const QVariant& v) {
        return QString::number(v.toDouble(), 'f', 2);
    });
    Document doc = layoutReport(r);
    EXPECT_EQ(doc.texts(0), (QStringList{"V EUR: 30", "V HUF: 5", "T E: 35", "V HUF: 8", "V USD: 4",
                                         "T S: 12", "7.83"}));
}

} // namespace
