// The revenue charts on today's documents: the category pie and the monthly bars with their
// average worked by hand, the figures the chart module plots read back from its series
// exactly, the chart saved as a PNG, printed on a landscape page, and opened through its
// menu entry.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"

#include "charts/ChartPanel.h"
#include "main_window/ActionIds.h"
#include "reports/Grafikonok.h"

#include <QImage>
#include <QStandardItemModel>

namespace {

class ReportsGrafikon : public ReportsTest {};

// The values a chart plots, each as the exact decimal its shortest digits
// write ("18358", never rounded to a number of decimals: 18357.999 stays).
QStringList plotted(const QList<double>& values) {
    QStringList out;
    for (double v : values) {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(QVariant(v), &ok);
        out << (ok ? d.toString() : QStringLiteral("<%1>").arg(v));
    }
    return out;
}

TEST_F(ReportsGrafikon, CategoryPieAndMonthlyBarsWithTheirAverage) {
    repDocuments();
    const QString cat = sqlStr("SELECT kategoria FROM cikkszam WHERE cikkszam = 'A4-80';", {}, "");
    // Booked invoices not cancelled: 2 800 + 1 000 + 37.02 x 400 forints; the cancelled
    // invoice, the cancelling and corrective documents, the draft and the proforma not.
    Tfrm_chMegoszlas pie(today, today);
    ASSERT_EQ(pie.data()->rowCount(), 1);
    EXPECT_EQ(pie.data()->item(0, 0)->text(), cat);
    EXPECT_EQ(pie.data()->item(0, 1)->text().toStdString(), "18608.00");
    // The one slice is the whole.
    ASSERT_NE(pie.chart(), nullptr);
    const QStringList labels = pie.chart()->sliceLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_TRUE(labels[0].startsWith("100")) << labels[0].toStdString();
    EXPECT_TRUE(labels[0].endsWith("% " + cat)) << labels[0].toStdString();

    // Every booked invoice-list document of the month counts in the revenue:
    // 2 800 + 10 000 - 10 000 + 1 000 - 250 + 14 808 net, gross
    // 3 365 + 12 700 - 12 700 + 1 270 - 317 + 18 808.
    Tfrm_chArbevetel net(true, today, today);
    ASSERT_NE(net.chart(), nullptr);
    ASSERT_EQ(net.bars().size(), 1);
    EXPECT_EQ(net.bars()[0].first, today.toString("yyyyMM"));
    EXPECT_EQ(plotted(net.chart()->barValues()), QStringList({"18358"}));
    EXPECT_EQ(net.average().toString(2).toStdString(), "18358.00");
    EXPECT_EQ(net.chart()->seriesNames(), QStringList({"Nettó", "Nettó átlag"}));
    Tfrm_chArbevetel gross(false, today, today);
    ASSERT_NE(gross.chart(), nullptr);
    EXPECT_EQ(plotted(gross.chart()->barValues()), QStringList({"23126"}));
    EXPECT_EQ(gross.average().toString(2).toStdString(), "23126.00");
    EXPECT_EQ(gross.chart()->seriesNames(), QStringList({"Bruttó", "Bruttó átlag"}));

    // A period without documents: no bars.
    Tfrm_chArbevetel empty(true, today.addYears(3), today.addYears(3));
    EXPECT_TRUE(empty.bars().isEmpty());
}

TEST_F(ReportsGrafikon, SavedAsPngAndPrintedLandscape) {
    repDocuments();
    Tfrm_chArbevetel w(true, today, today);
    // What is drawn is what was worked out by hand above: today's 18 358 net
    // and the average line through it.
    ASSERT_NE(w.chart(), nullptr);
    EXPECT_EQ(plotted(w.chart()->barValues()), QStringList({"18358"}));
    EXPECT_EQ(w.average().toString(2).toStdString(), "18358.00");
    EXPECT_EQ(w.chart()->seriesNames(), QStringList({"Nettó", "Nettó átlag"}));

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
