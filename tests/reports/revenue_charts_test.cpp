// The revenue charts on today's documents: the category pie and the monthly bars with their
// average worked by hand, the figures the chart module plots read back from its series
// exactly, the chart saved as a PNG, printed on a landscape page, and opened through its
// menu entry.
#include "tests/support/ChartWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"

#include "charts/ChartPanel.h"
#include "main_window/ActionIds.h"
#include "reports/Grafikonok.h"

#include <QImage>

namespace {

class ReportsGrafikon : public ReportsTest {};

using testsupport::drawnChart;
using testsupport::exportedRows;
using testsupport::plottedDecimal;
using testsupport::plottedDecimals;

TEST_F(ReportsGrafikon, CategoryPieAndMonthlyBarsWithTheirAverage) {
    repDocuments();
    const QString cat = sqlStr("SELECT kategoria FROM cikkszam WHERE cikkszam = 'A4-80';", {}, "");
    // Booked invoices not cancelled: 2 800 + 1 000 + 37.02 x 400 forints; the cancelled
    // invoice, the cancelling and corrective documents, the draft and the proforma not.
    Tfrm_chMegoszlas pie(today, today);
    const QList<QStringList> rows = exportedRows(&pie);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"kategoria", "osszar"}));
    EXPECT_EQ(rows[1], QStringList({cat, "18608.00"}));
    // The one slice is the whole.
    ASSERT_NE(drawnChart(&pie), nullptr);
    const QStringList labels = drawnChart(&pie)->sliceLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0].startsWith("100")) << labels[0].toStdString();
    EXPECT_TRUE(labels[0].endsWith("% " + cat)) << labels[0].toStdString();

    // Every booked invoice-list document of the month counts in the revenue:
    // 2 800 + 10 000 - 10 000 + 1 000 - 250 + 14 808 net, gross
    // 3 365 + 12 700 - 12 700 + 1 270 - 317 + 18 808.
    Tfrm_chArbevetel net(true, today, today);
    charts::ChartPanel* netChart = drawnChart(&net);
    ASSERT_NE(netChart, nullptr);
    const QList<QStringList> months = exportedRows(&net);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1].value(0), today.toString("yyyyMM"));
    EXPECT_EQ(plottedDecimals(netChart->barValues()), QStringList({"18358"}));
    EXPECT_EQ(plottedDecimal(netChart->averageLine()).toStdString(), "18358");
    EXPECT_EQ(netChart->seriesNames(), QStringList({"Nettó", "Nettó átlag"}));
    Tfrm_chArbevetel gross(false, today, today);
    charts::ChartPanel* grossChart = drawnChart(&gross);
    ASSERT_NE(grossChart, nullptr);
    EXPECT_EQ(plottedDecimals(grossChart->barValues()), QStringList({"23126"}));
    EXPECT_EQ(plottedDecimal(grossChart->averageLine()).toStdString(), "23126");
    EXPECT_EQ(grossChart->seriesNames(), QStringList({"Bruttó", "Bruttó átlag"}));

    // A period without documents: no bars.
    Tfrm_chArbevetel empty(true, today.addYears(3), today.addYears(3));
    ASSERT_NE(drawnChart(&empty), nullptr);
    EXPECT_TRUE(drawnChart(&empty)->barValues().isEmpty());
}

TEST_F(ReportsGrafikon, SavedAsPngAndPrintedLandscape) {
    repDocuments();
    Tfrm_chArbevetel w(true, today, today);
    // What is drawn is what was worked out by hand above: today's 18 358 net
    // and the average line through it.
    charts::ChartPanel* chart = drawnChart(&w);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(plottedDecimals(chart->barValues()), QStringList({"18358"}));
    EXPECT_EQ(plottedDecimal(chart->averageLine()).toStdString(), "18358");
    EXPECT_EQ(chart->seriesNames(), QStringList({"Nettó", "Nettó átlag"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("arbevetel.png");
    ASSERT_TRUE(w.save(path));
    QImage img(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1200, 800));

    RecordingPrintOutput out;
    w.print();
    ASSERT_EQ(out.docs().size(), 1u);
    EXPECT_EQ(out.docs()[0].pageSize, QSizeF(297, 210));
}

class ReportsGrafikonMenu : public MainwinDemoTest {};

TEST_F(ReportsGrafikonMenu, ChartsOpenThroughTheirEntries) {
    start();
    Beall.Nyomtathat = true;
    for (const char* action : {Act::aChMegoszlas, Act::aChArbev1, Act::aChArbev2}) {
        SCOPED_TRACE(action);
        QAction* a = outputMenuAction(win.get(), QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        QString opened;
        onNextModal([&opened](QWidget* period) {
            onNextModal(
                [&opened](QWidget* w) {
                    opened = w->objectName();
                    qobject_cast<QDialog*>(w)->reject();
                },
                period);
            qobject_cast<QDialog*>(period)->accept();
        });
        a->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(action) == QLatin1String(Act::aChMegoszlas)
                              ? "frm_chMegoszlas"
                              : "frm_chArbevetel");
    }
}

} // namespace
