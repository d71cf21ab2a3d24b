// The page footers name the layout or report that printed the page
// ("qrSzla", "QrSzla2", "qrGridPrint"...), read back from the rendered
// pages; layout 1 takes that name from the caption file like its other
// footer labels, and the default layout prints no amount in words.
#include "reports/GridNyomtat.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaLayouts.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptDokuNyomtat.h"
#include "reports/rptGari.h"
#include "reports/rptSzla.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"

#include "foundation/db/KozosDB.h"
#include "foundation/text/ProcessValues.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>

namespace {

class FooterReportNames : public ProgramAccountPrintTest {
protected:
    FooterReportNames() : ProgramAccountPrintTest(QStringLiteral("fnam_")) {}
    // The text of the report's pages as a PDF reader gets it.
    QString text(rpt::Report& r) {
        const QString path = dir_.filePath(QStringLiteral("p%1.pdf").arg(next_++));
        EXPECT_EQ(rpt::writePdf(rpt::layoutReport(r), path), QString());
        return pdfToText(path);
    }
    static SzlaLayoutRun run(int id, int lang = 0) {
        SzlaLayoutRun r;
        r.id = id;
        r.lang = lang;
        r.draft = sqlStr(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {id}, "") !=
                  QLatin1String("I");
        return r;
    }
    int next_ = 0;
};

// Every name of the kind a layout or report bears: "qr" or "Qr" and a capital.
QStringList reportNames(const QString& text) {
    static const QRegularExpression name(QStringLiteral("\\b[qQ]r[A-Z]\\w*"));
    QStringList out;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QString n = it.next().captured();
        if (!out.contains(n))
            out << n;
    }
    return out;
}

} // namespace

// Demo invoice 1 in every layout, its delivery note, annex and warranty
// card, a list report and a grid print: each page carries its own name and
// no other, beside the program's name.
TEST_F(FooterReportNames, EveryPaperNamesItsLayout) {
    struct Paper {
        const char* what;
        std::function<std::unique_ptr<rpt::Report>()> build;
        QStringList names; // as the footer prints them
    };
    const std::vector<Paper> papers = {
        {"default layout",
         [] { return buildSzlaReport(1, SzlaPrintOptions{}).value(); },
         {"qrSzla"}},
        {"layout 1",
         [] { return buildSzlaLayout("1", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzla2"}},
        // The roll's footer lines name no layout.
        {"layout 2 (roll)",
         [] { return buildSzlaLayout("2", readSzlaPrintData(1, false).value(), run(1)); },
         {}},
        {"layout 3",
         [] { return buildSzlaLayout("3", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzla4"}},
        {"layout 4",
         [] { return buildSzlaLayout("4", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzla5"}},
        {"layout 5 (three languages)",
         [] { return buildSzlaLayout("5", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzla6"}},
        {"layout 6 (window envelope)",
         [] { return buildSzlaLayout("6", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzlaAblakos"}},
        {"layout 7",
         [] { return buildSzlaLayout("7", readSzlaPrintData(1, false).value(), run(1)); },
         {"qrSzla7"}},
        {"postal cheque",
         [] { return buildSzlaLayout("csekk", readSzlaPrintData(1, false).value(), run(1)); },
         {"QrSzlaCsekk"}},
        {"delivery note", [] { return buildSzallevReport(1, false).value(); }, {"qrSzallev"}},
        {"annex",
         [] {
             std::shared_ptr<rpt::Table> rows;
             return buildSzlaMellekletReport(1, 0, rows).value();
         },
         {"QrSzlaMell"}},
        {"warranty card", [] { return buildGariReport(1, 0).value(); }, {"qrGari"}},
        {"list report",
         [] {
             auto r = std::make_unique<rpt::Report>();
             listReportFurniture(*r, QStringLiteral("Áfa összesítés"),
                                 QStringLiteral("qrSzlaAfaOssz"));
             auto rows = std::make_shared<rpt::Table>(QStringList{"a"});
             rows->addRow({QStringLiteral("sor")});
             r->setData(rows);
             return r;
         },
         {"qrSzlaAfaOssz"}},
    };
    for (const Paper& p : papers) {
        SCOPED_TRACE(p.what);
        auto report = p.build();
        ASSERT_TRUE(report);
        const QString t = text(*report);
        ASSERT_FALSE(t.isEmpty()) << "pdftotext missing or PDF unreadable";
        EXPECT_EQ(reportNames(t), p.names) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Pennar"))) << t.toStdString();
    }

    // The grid print of a window's grid: its frame's name on every page.
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("Megnevezés")});
    for (int i = 0; i < 120; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("Tétel %1").arg(i + 1)));
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 300);
    TGridNyomtat opt;
    opt.title = QStringLiteral("Próba lista");
    auto g = buildGridReport(&grid, opt);
    const QString path = dir_.filePath(QStringLiteral("grid.pdf"));
    ASSERT_EQ(rpt::writePdf(rpt::layoutReport(*g), path), QString());
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 2) << "120 rows fill more than one page";
    for (const QString& page : pages) {
        if (page.trimmed().isEmpty())
            continue;
        EXPECT_EQ(reportNames(page), QStringList{QStringLiteral("qrGridPrint")})
            << page.toStdString();
    }
}

// Layout 1 reads its footer from the caption file of the customer's
// language, the layout's name (QRLabel17) too: a caption kept there prints in
// its place; without the file the design name prints. Layout 3 marks its
// footer untranslatable and keeps its name.
TEST_F(FooterReportNames, TheCaptionFileSetsLayoutOnesName) {
    const QString savedDataDir = DataDir;
    DataDir = dir_.path();
    {
        QFile f(dir_.filePath(QStringLiteral("lang01.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[lang]\r\nQRLabel17=Form E1\r\n");
    }
    const struct {
        const char* layout;
        int lang;
        const char* shown;  // the name the footer prints
        const char* absent; // a name it must not print
    } cases[] = {
        {"1", 1, "Form E1", "QrSzla2"},
        // No "lang02.ini": the design caption.
        {"1", 2, "QrSzla2", "Form E1"},
        {"1", 0, "QrSzla2", "Form E1"},
        {"3", 1, "QrSzla4", "Form E1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " in language " + std::to_string(c.lang));
        auto r = buildSzlaLayout(QString::fromLatin1(c.layout), readSzlaPrintData(1, false).value(),
                                 run(1, c.lang));
        ASSERT_TRUE(r);
        const QString t = text(*r);
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.shown))) << t.toStdString();
        EXPECT_FALSE(t.contains(QString::fromLatin1(c.absent))) << t.toStdString();
    }
    DataDir = savedDataDir;
}

// The default layout's summary has no amount in words, in forints or in
// euro; the layouts that carry words keep them (layout 3 in forints). Demo
// invoice 1 is in forints, demo invoice 4 in euro.
TEST_F(FooterReportNames, TheDefaultLayoutPrintsNoAmountInWords) {
    ASSERT_EQ(sqlStr(QStringLiteral("SELECT vat FROM szla WHERE szla = 1"), QString()),
              QStringLiteral("HUF"));
    ASSERT_EQ(sqlStr(QStringLiteral("SELECT vat FROM szla WHERE szla = 4"), QString()),
              QStringLiteral("EUR"));
    for (const int id : {1, 4}) {
        SCOPED_TRACE(id);
        auto r = buildSzlaReport(id, SzlaPrintOptions{}).value();
        const QString t = text(*r);
        EXPECT_TRUE(t.contains(QStringLiteral("Fizetendő"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("azaz"))) << t.toStdString();
    }
    auto three = buildSzlaLayout(QStringLiteral("3"), readSzlaPrintData(1, false).value(), run(1));
    EXPECT_TRUE(text(*three).contains(QStringLiteral("azaz ")));
}
