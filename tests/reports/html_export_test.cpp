// The HTML export of grids: the page's bytes for a small grid (escaped, in the code page it
// declares), the column widths as shares of the grid, the default file name, and the export
// of a main-window list through its menu entry.
#include "foundation/settings/Beall.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/ExportSource.h"
#include "reports/GridHtml.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Builds a model with three columns, appending each row's strings as items from left to right, so
// an empty list gives a model with headers and no rows.
std::unique_ptr<QStandardItemModel> smallModel(const QList<QStringList>& rows) {
    auto m = std::make_unique<QStandardItemModel>(0, 3);
    m->setHorizontalHeaderLabels({"Név", "Összeg", "Jel"});
    for (const QStringList& r : rows) {
        QList<QStandardItem*> items;
        for (const QString& v : r)
            items << new QStandardItem(v);
        m->appendRow(items);
    }
    return m;
}

// The widths 50, 30 and 10 come out as the th and td percentages in the expected page. Left
// alignment adds no align attribute, right and centre do. The title's angle brackets show the
// escaping in both title and h1.
THtmlLap smallPage() {
    THtmlLap p;
    p.title = "Vevők <lista>";
    p.appTitle = "Pennar";
    p.columns = {THtmlOszlop{"Név", 0, 50, Qt::AlignLeft, "Név", {}},
                 THtmlOszlop{"Összeg", 1, 30, Qt::AlignRight, "Összeg", {}},
                 THtmlOszlop{"Jel", 2, 10, Qt::AlignHCenter, "Jel", {}}};
    return p;
}

// The page with its time of export taken out.
QByteArray withoutTime(QByteArray page) {
    // Static, so the pattern is compiled once for all tests; it matches a four-digit year, dotted
    // date, a space and a colon-separated time.
    static const QRegularExpression time("\\d{4}\\.\\d{2}\\.\\d{2} \\d{2}:\\d{2}:\\d{2}");
    // Latin-1 maps each byte to one character and back, so the Windows-1250 bytes pass through the
    // replace unchanged.
    QString s = QString::fromLatin1(page);
    // Exactly one stamp must be found, so the replacement cannot hide a missing or repeated time.
    EXPECT_EQ(s.count(time), 1);
    s.replace(time, "IDO");
    return s.toLatin1();
}

TEST(ReportsHtml, PageBytesEscapedAndInTheDeclaredCodePage) {
    // The first row brings &, < and > together with Hungarian letters; the second row's Cyrillic
    // letters have no Windows-1250 byte and must come out as decimal character references, its
    // quotes as &quot;.
    auto m = smallModel({{"Árvíztűrő & <b>Kft</b>", "1 250", "I"}, {"Жуков \"Ltd\"", "-3", ""}});
    THtmlLap page = smallPage();
    // Given in lower case, this still puts the sum under the Összeg column: 1 250 + (-3) =
    // 1247.00, with two decimals.
    page.sumFields = {"összeg"};
    // Every change of the Jel value opens a shaded group row spanning the table; the two rows hold
    // "I" and an empty value, so each gets its own group row.
    page.groupField = "Jel";
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    auto rows = modelExportSource(m.get());
    htmlLapIr(buf, page, *rows);

    const QByteArray expected =
        "<!DOCTYPE html><html lang=\"hu-HU\"><head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"
        "<title>Vevők &lt;lista&gt;</title><meta name=\"GENERATOR\" content=\"Pennar\"></head>"
        "<body><h1>Vevők &lt;lista&gt;</h1><h3></h3><div align=\"center\"><center>"
        "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\" width=\"90%\">"
        "  <tr><th width=\"50%\" bgcolor=\"#C0C0C0\" >Név</th>"
        "<th width=\"30%\" bgcolor=\"#C0C0C0\" align=\"right\">Összeg</th>"
        "<th width=\"10%\" bgcolor=\"#C0C0C0\" align=\"center\">Jel</th>  </tr>"
        "<tr><td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\"><h3>I</h3></td></tr>"
        "<tr><td width=\"50%\">Árvíztűrő &amp; &lt;b&gt;Kft&lt;/b&gt;</td>"
        "<td width=\"30%\"><p align=\"right\">1 250</td>"
        "<td width=\"10%\"><p align=\"center\">I</td>  </tr>"
        "<tr><td width=\"95%\" colspan=\"11\" bgcolor=\"#EAEAEA\"><h3></h3></td></tr>"
        "<tr><td width=\"50%\">&#1046;&#1091;&#1082;&#1086;&#1074; &quot;Ltd&quot;</td>"
        "<td width=\"30%\"><p align=\"right\">-3</td>"
        "<td width=\"10%\"><p align=\"center\"></td>  </tr>"
        "  <tr><td width=\"50%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
        "</strong></font></td>"
        "<td width=\"30%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
        "<p align=\"right\">1247.00</strong></font></td>"
        "<td width=\"10%\" bgcolor=\"#C0C0C0\"><font face=\"Verdana\" size=\"1\"><strong>"
        "<p align=\"center\"></strong></font></td>  </tr>"
        "</table></center></div>"
        "<p><font face=\"Verdana\" size=\"1\">Összesen 2 sor.</font></p>"
        "<p><font face=\"Verdana\" size=\"1\">IDO</font></p>"
        "<p><font face=\"Courier New\" size=\"1\">Pennar</font></p></body></html>";
    // The expected text is written in UTF-8 here; the page holds Windows-1250 bytes.
    EXPECT_EQ(withoutTime(buf.data()), encodeCp1250(QString::fromUtf8(expected)));
    // The accented letters are single Windows-1250 bytes (ő is 0xF5, ű 0xFB).
    EXPECT_TRUE(buf.data().contains("\xC1rv\xEDzt\xFBr\xF5"));
    // 0xC3 begins the UTF-8 form of letters such as Á and Í, so its absence shows no UTF-8 bytes
    // leaked into the page.
    EXPECT_FALSE(buf.data().contains("\xC3"));
}

// With no rows there is not a single data cell: neither data rows, group rows nor a footer row,
// but the header row and the row count of 0 stay.
TEST(ReportsHtml, EmptyListGivesTheHeaderRowAndNoRows) {
    auto m = smallModel({});
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    auto rows = modelExportSource(m.get());
    htmlLapIr(buf, smallPage(), *rows);
    // Decoded back from Windows-1250 so the accented literals below compare as text.
    const QString page = decodeCp1250(buf.data());
    EXPECT_TRUE(page.contains("<th width=\"50%\" bgcolor=\"#C0C0C0\" >Név</th>"));
    EXPECT_FALSE(page.contains("<td"));
    EXPECT_TRUE(page.contains("Összesen 0 sor."));
}

// The columns add up to 650 pixels, but the shares match the 800-pixel view: 120/800 = 15, 330/800
// = 41.25 giving 41, 200/800 = 25; against 650 they would be 18, 50 and 30.
TEST(ReportsHtml, ColumnSharesOfTheGridWidthAndDefaultName) {
    auto m = smallModel({{"a", "1", "x"}});
    QTableView grid;
    grid.setModel(m.get());
    grid.resize(800, 300);
    grid.setColumnWidth(0, 120);
    grid.setColumnWidth(1, 330);
    grid.setColumnWidth(2, 200);
    auto rows = modelExportSource(m.get());
    const QList<THtmlOszlop> cols = gridHtmlOszlopok(&grid, *rows);
    ASSERT_EQ(cols.size(), 3);
    EXPECT_EQ(cols[0].percent, 15);
    EXPECT_EQ(cols[1].percent, 41);
    EXPECT_EQ(cols[2].percent, 25);

    // Beall.Html is a shared setting, so it is kept here and put back at the end for later tests.
    const QString saved = Beall.Html;
    Beall.Html = "/tmp/pennar-html-proba";
    THtmlLap page;
    page.title = "Ügyféltörténet";
    // The dialog gets the rows as a factory, not as a ready source.
    Tfrm_Grid2Html dlg(page, [&] { return modelExportSource(m.get()); });
    // The default file is the Beall.Html folder, the page title with its accents kept, and ".htm".
    EXPECT_EQ(dlg.path(), "/tmp/pennar-html-proba/Ügyféltörténet.htm");
    EXPECT_TRUE(dlg.openAfter());
    Beall.Html = saved;
}

} // namespace
