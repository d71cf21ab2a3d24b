// Grid print: columns laid out from the grid, long lists over pages, the sum last.
#include "reports/GridNyomtat.h"
#include "tests/support/ReportsFixture.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>

namespace {

class GridPrintTest : public DbTest {};

// The pages of the report sent to the preview, as pdftotext reads them.
QStringList pdfPages(RecordingPrintOutput& out) {
    QString text = out.lastPdfText();
    QStringList pages = text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

TEST_F(GridPrintTest, FiveHundredRowsBreakOverPagesWithTheSumOnTheLast) {
    QSqlQueryModel model;
    model.setQuery(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "SELECT i AS sorszam, CONCAT('Tétel ', i) AS nev, CAST(i * 1.5 AS DECIMAL(12,2)) AS "
            "osszeg "
            "FROM n ORDER BY i"),
        mainDb());
    ASSERT_FALSE(model.lastError().isValid()) << model.lastError().text().toStdString();
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Sorszám"));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Megnevezés"));
    model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Összeg"));
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(0, 60);
    grid.setColumnWidth(1, 240);
    grid.setColumnWidth(2, 100);

    RecordingPrintOutput out;
    TGridNyomtat opt;
    opt.title = QStringLiteral("Próba lista");
    opt.subtitle = QStringLiteral("Alcím");
    opt.sumField = QStringLiteral("osszeg");
    EXPECT_TRUE(gridNyomtat(&grid, false, opt, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.docs().size(), 1u);
    const QStringList pages = pdfPages(out);
    ASSERT_GE(pages.size(), 3) << "500 rows do not fit on two pages";
    // Every page repeats the title and the column captions.
    for (const QString& p : pages) {
        EXPECT_TRUE(p.contains(QStringLiteral("Próba lista")));
        EXPECT_TRUE(p.contains(QStringLiteral("Megnevezés")));
        EXPECT_TRUE(p.contains(QStringLiteral("qrGridPrint")));
    }
    // 1.5 * (1 + 2 + ... + 500) = 1.5 * 125250 = 187875, only on the last page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Összesen")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("sorok száma: 500")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("187875")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Tétel 500")));
    for (int i = 0; i + 1 < pages.size(); ++i)
        EXPECT_FALSE(pages.at(i).contains(QStringLiteral("Összesen")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("Tétel 1 ")));
}

TEST_F(GridPrintTest, ColumnsTakeTheirShareOfThePageAndNoSumWithoutASumField) {
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT 'a' AS egy, 'b' AS ketto"), mainDb());
    QTableView grid;
    grid.setModel(&model);
    grid.setColumnWidth(0, 100);
    grid.setColumnWidth(1, 300);
    TGridNyomtat opt;
    opt.title = QStringLiteral("Cím");
    auto r = buildGridReport(&grid, opt);
    // 575 layout pixels across the printable width: 144 and 431 pixels wide,
    // the second starting at 144 + 4 = 148.
    const double px = r->bodyWidth() / 575;
    const rpt::Band& d = r->detail();
    ASSERT_EQ(d.elements.size(), 2u);
    EXPECT_NEAR(d.elements.at(0).geometry.width(), 144 * px, 1e-6);
    EXPECT_NEAR(d.elements.at(1).geometry.x(), 148 * px, 1e-6);
    EXPECT_NEAR(d.elements.at(1).geometry.width(), 431 * px, 1e-6);
    // Without a sum field the printed list ends with its last row: no sum,
    // no row count.
    {
        RecordingPrintOutput out;
        EXPECT_TRUE(gridNyomtat(&grid, false, opt, msgAskerOver(nullptr)).ok());
        ASSERT_EQ(out.docs().size(), 1u);
        const QStringList pages = pdfPages(out);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.first().contains(QStringLiteral("Cím")));
        EXPECT_FALSE(pages.first().contains(QStringLiteral("Összesen")));
        EXPECT_FALSE(pages.first().contains(QStringLiteral("sorok száma")));
    }
    // Landscape turns the page and widens the layout to 838 pixels.
    opt.portrait = false;
    auto l = buildGridReport(&grid, opt);
    EXPECT_GT(l->pageSize.width(), l->pageSize.height());
    EXPECT_NEAR(l->detail().elements.at(1).geometry.width(), 629 * (l->bodyWidth() / 838), 1e-6);
}
