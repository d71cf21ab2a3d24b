// The charts' library loads with the first chart, not at start: before a chart the test
// program (linked as the program is) has neither Qt Charts nor the chart module mapped;
// a chart opened through its menu entry loads both and draws the figures worked by hand;
// a missing or broken module is named in Hungarian.
#include "tests/support/ChartWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/TestDecimal.h"

#include "charts/ChartPanel.h"
#include "documents/data/DocumentStore.h"
#include "main_window/ActionIds.h"
#include "reports/ChartModule.h"
#include "reports/Grafikonok.h"

#include <QFile>

namespace {

using testsupport::drawnChart;
using testsupport::exportedRows;
using testsupport::libraryMapped;
using testsupport::plottedDecimal;
using testsupport::plottedDecimals;

class Speed3ChartModule : public ReportsTest {};

TEST_F(Speed3ChartModule, LoadedWithTheFirstChartAndDrawsTheFigures) {
    repDocuments();
    ASSERT_FALSE(libraryMapped("libQt6Charts"));
    ASSERT_FALSE(libraryMapped("libpennar_charts"));
    // The month's booked invoice-list documents: net 2 800 + 10 000 - 10 000 + 1 000 - 250
    // + 14 808 = 18 358; gross 3 365 + 12 700 - 12 700 + 1 270 - 317 + 18 808 = 23 126.
    Tfrm_chArbevetel net(true, today, today);
    EXPECT_TRUE(libraryMapped("libQt6Charts"));
    EXPECT_TRUE(libraryMapped("libpennar_charts"));
    charts::ChartPanel* netChart = drawnChart(&net);
    ASSERT_NE(netChart, nullptr);
    EXPECT_TRUE(netChart->widget()->inherits("QChartView"));
    EXPECT_EQ(plottedDecimals(netChart->barValues()), QStringList({"18358"}));
    EXPECT_EQ(netChart->seriesNames(), QStringList({"Nettó", "Nettó átlag"}));
    const QList<QStringList> months = exportedRows(&net);
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[1].value(0), today.toString("yyyyMM"));
    Tfrm_chArbevetel gross(false, today, today);
    ASSERT_NE(drawnChart(&gross), nullptr);
    EXPECT_EQ(plottedDecimals(drawnChart(&gross)->barValues()), QStringList({"23126"}));
    // Booked invoices not cancelled, by category: 2 800 + 1 000 + 14 808.
    Tfrm_chMegoszlas pie(today, today);
    const QList<QStringList> slices = exportedRows(&pie);
    ASSERT_EQ(slices.size(), 2);
    EXPECT_EQ(slices[1].value(1), "18608.00");
    ASSERT_NE(drawnChart(&pie), nullptr);
    EXPECT_EQ(drawnChart(&pie)->seriesNames().size(), 1);
}

class Speed3ChartMenu : public MainwinDemoTest {};

TEST_F(Speed3ChartMenu, TheMenuEntryOpensTheChartAfterStart) {
    start();
    Beall.Nyomtathat = true;
    ASSERT_FALSE(libraryMapped("libQt6Charts"));
    QAction* a = outputMenuAction(win.get(), QString::fromLatin1(Act::aChArbev1));
    ASSERT_NE(a, nullptr);
    QString opened;
    bool drawn = false;
    onNextModal([&](QWidget* period) {
        onNextModal(
            [&](QWidget* w) {
                opened = w->objectName();
                auto* chart = w->findChild<QWidget*>(QStringLiteral("Chart1"));
                drawn = chart != nullptr && chart->inherits("QChartView");
                qobject_cast<QDialog*>(w)->reject();
            },
            period);
        qobject_cast<QDialog*>(period)->accept();
    });
    a->trigger();
    EXPECT_EQ(opened, "frm_chArbevetel");
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(libraryMapped("libQt6Charts"));
}

// A booked invoice of today with one line of Item.
int invoiceOf(const char* item, double db, double ar, int afakod, const QString& set = {}) {
    const int k = sqlInt("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1);", 0);
    EXPECT_GT(k, 0);
    docdata::DocumentLine line;
    line.item = QString::fromLatin1(item);
    line.name = QStringLiteral("Teszt");
    line.quantity = testDec(db);
    line.unitPrice = testDec(ar);
    line.vatCode = afakod;
    docdata::DocumentStore().appendLines(k, {line});
    if (!set.isEmpty())
        sqlExec("UPDATE szla SET " + set + " WHERE szla = ?;", {k});
    sqlExec("CALL sp_szlaosszar(?);", {k});
    EXPECT_EQ(sqlInt(QString("CALL sp_konyveles(?)"), {k}, 0), 1);
    return k;
}

// Shares that fall on a half of a tenth of a percent: worked out as doubles they
// round down (0.15 is a little less than 0.15 as a double), worked out exactly up.
TEST_F(Speed3ChartModule, SharesAndSumsAreExact) {
    // PAPIR: 30 forints at 27 %. IRODA: 3 x 12.34 euros at 400 forints (14 808) at 27 %,
    // and 5 162 forints exempt: 19 970. Together 20 000: 0.15 % and 99.85 %.
    invoiceOf("A4-80", 1, 30, 1);
    invoiceOf("TOLL-KEK", 3, 12.34, 1, "vat = 'EUR', vatszorzo = 400");
    invoiceOf("TOLL-KEK", 1, 5162, 5);
    Tfrm_chMegoszlas pie(today, today);
    ASSERT_NE(drawnChart(&pie), nullptr);
    EXPECT_EQ(drawnChart(&pie)->sliceLabels(), QStringList({"99.9% IRODA", "0.2% PAPIR"}));
    EXPECT_EQ(
        exportedRows(&pie),
        QList<QStringList>({{"kategoria", "osszar"}, {"IRODA", "19970.00"}, {"PAPIR", "30.00"}}));
    // The month's net, and its average over the one month: 20 000.
    Tfrm_chArbevetel net(true, today, today);
    ASSERT_NE(drawnChart(&net), nullptr);
    EXPECT_EQ(plottedDecimals(drawnChart(&net)->barValues()), QStringList({"20000"}));
    EXPECT_EQ(plottedDecimal(drawnChart(&net)->averageLine()).toStdString(), "20000");
}

TEST(Speed3ChartModuleMissing, NamedInHungarian) {
    QTemporaryDir dir;
    const Result<charts::NewChartPanel> missing = openChartModule(dir.path());
    EXPECT_FALSE(missing.ok());
    QString error = missing.error();
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("A grafikon nem jeleníthető meg: a grafikonok "
                                                   "modulja (libpennar_charts.so) hiányzik a "
                                                   "program mappájából")))
        << error.toStdString();
    // A file of that name that is no library.
    QFile broken(dir.filePath("libpennar_charts.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("nem könyvtár");
    broken.close();
    const Result<charts::NewChartPanel> notALibrary = openChartModule(dir.path());
    EXPECT_FALSE(notALibrary.ok());
    error = notALibrary.error();
    EXPECT_TRUE(error.contains(QString::fromUtf8("nem tölthető be"))) << error.toStdString();
    EXPECT_FALSE(libraryMapped("libQt6Charts"));
}

} // namespace
