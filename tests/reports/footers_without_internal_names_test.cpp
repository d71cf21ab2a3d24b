// The footers of the printed papers show what their reader needs (the
// program's name, the page number, the web address, the paper's title) and
// no internal name of the program ("qrSzla", "QrSzla2", "qrGridPrint"...).
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/SzlaLayouts.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptDokuNyomtat.h"
#include "reports/rptSzla.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintSettingsTest.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"

#include <QRegularExpression>

namespace {

class FootersWithoutInternalNames : public ProgramAccountPrintTest {
protected:
    FootersWithoutInternalNames() : ProgramAccountPrintTest(QStringLiteral("fh2f_")) {}
    QString text(rpt::Report& r, const QString& name) {
        const QString path = dir_.filePath(name + ".pdf");
        EXPECT_EQ(rpt::writePdf(rpt::layoutReport(r), path), QString());
        return pdfToText(path);
    }
};

// A component name: "qr" or "Qr" followed by a capital (qrSzla, QrSzla2,
// qrSzlaAfaOssz, qrGridPrint, QrSzlaMell...).
const QRegularExpression kInternalName(QStringLiteral("\\b[qQ]r[A-Z]\\w*"));

} // namespace

TEST_F(FootersWithoutInternalNames, NoPaperPrintsAComponentName) {
    // Demo invoice 1 in every layout, its delivery notes and annex, and a
    // list report's frame.
    SzlaLayoutRun run;
    run.id = 1;
    run.draft = sqlStr("SELECT konyvelve FROM szla WHERE szla = 1;", "") != "I";
    struct Paper {
        QString what;
        std::unique_ptr<rpt::Report> report;
        bool pageNumber; // the footer counts pages
    };
    std::vector<Paper> papers;
    for (const char* layout : {"1", "2", "3", "4", "5", "6", "7", "csekk"})
        papers.push_back({QStringLiteral("layout ") + layout,
                          buildSzlaLayout(layout, readSzlaPrintData(1, false), run), false});
    papers.push_back({"default layout", buildSzlaReport(1, SzlaPrintOptions{}), true});
    papers.push_back({"delivery note", buildSzallevReport(1, false), false});
    std::shared_ptr<rpt::Table> rows;
    papers.push_back({"annex", buildSzlaMellekletReport(1, 0, rows), false});
    auto list = std::make_unique<rpt::Report>();
    listReportFurniture(*list, "Áfa összesítő");
    list->setData(std::make_shared<rpt::Table>(QStringList{"a"}));
    papers.push_back({"list report", std::move(list), true});
    int i = 0;
    for (Paper& p : papers) {
        SCOPED_TRACE(p.what.toStdString());
        ASSERT_TRUE(p.report);
        const QString t = text(*p.report, QString::number(i++));
        ASSERT_FALSE(t.isEmpty());
        const auto found = kInternalName.match(t);
        EXPECT_FALSE(found.hasMatch()) << found.captured().toStdString() << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains("Pennar")) << t.toStdString();
        if (p.pageNumber) {
            EXPECT_TRUE(t.contains("oldal: 1")) << t.toStdString();
        }
    }
}
