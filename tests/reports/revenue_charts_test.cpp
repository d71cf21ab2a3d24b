// The revenue charts on today's documents: the category pie and the monthly bars with their
// average worked by hand, the chart saved as a PNG, printed on a landscape page, and opened
// through its menu entry.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ReportsFixture.h"

#include "main_window/ActionIds.h"
#include "reports/Grafikonok.h"

#include <QImage>

namespace {

class ReportsGrafikon : public ReportsTest {};

TEST_F(ReportsGrafikon, CategoryPieAndMonthlyBarsWithTheirAverage) {
    repDocuments();
    const QString cat = sqlStr("SELECT kategoria FROM cikkszam WHERE cikkszam = 'A4-80';", {}, "");
    // Booked invoices not cancelled: 2 800 + 1 000 + 37.02 x 400 forints; the cancelled
    // invoice, the cancelling and corrective documents, the draft and the proforma not.
    Tfrm_chMegoszlas pie(today, today);
    ASSERT_EQ(pie.slices().size(), 1);
    EXPECT_EQ(pie.slices()[0].first, cat);
    EXPECT_DOUBLE_EQ(pie.slices()[0].second, 18608);

    // Every booked invoice-list document of the month counts in the revenue:
    // 2 800 + 10 000 - 10 000 + 1 000 - 250 + 14 808 net, gross
    // 3 365 + 12 700 - 12 700 + 1 270 - 317 + 18 808.
    Tfrm_chArbevetel net(true, today, today);
    ASSERT_EQ(net.bars().size(), 1);
    EXPECT_EQ(net.bars()[0].first, today.toString("yyyyMM"));
    EXPECT_DOUBLE_EQ(net.bars()[0].second, 18358);
    EXPECT_EQ(net.average(), Decimal(18358));
    EXPECT_EQ(net.seriesNames(), QStringList({"Nettó", "Nettó átlag"}));
    Tfrm_chArbevetel gross(false, today, today);
    EXPECT_DOUBLE_EQ(gross.bars()[0].second, 23126);
    EXPECT_EQ(gross.seriesNames(), QStringList({"Bruttó", "Bruttó átlag"}));

    // A period without documents: no bars.
    Tfrm_chArbevetel empty(true, today.addYears(3), today.addYears(3));
    EXPECT_TRUE(empty.bars().isEmpty());
}

TEST_F(ReportsGrafikon, SavedAsPngAndPrintedLandscape) {
    repDocuments();
    Tfrm_chArbevetel w(true, today.addMonths(-2), today);
    QTemporaryDir dir;
    const QString path = dir.filePath("arbevetel.png");
    ASSERT_TRUE(w.save(path));
    QImage img(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1200, 800));
    // Not a blank picture: the bars are drawn in blue.
    bool blue = false;
    for (int y = 0; y < img.height() && !blue; y += 4)
        for (int x = 0; x < img.width() && !blue; x += 4) {
            const QColor c = img.pixelColor(x, y);
            blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_TRUE(blue);

    RecordingPrintOutput out;
    w.print();
    ASSERT_EQ(out.docs.size(), 1u);
    EXPECT_EQ(out.docs[0].pageSize, QSizeF(297, 210));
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
