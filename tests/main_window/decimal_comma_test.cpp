// Numbers as Hungarians write them: a unit price of 1 234,5 in the printed
// invoice, the editor's grid and the invoice list, and the revenue chart's
// labels, with the decimal comma and digits grouped by spaces; the number
// patterns of the settings keep their meaning.
#include "tests/support/ChartWindow.h"
#include "tests/support/ProgramAccountWindow.h"

#include "charts/ChartPanel.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"
#include "reports/Grafikonok.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptSzla.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDecimal.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QRegularExpression>

namespace {

class DecimalComma : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        // Three pieces at a net unit price of 1 234.5 and 27 %: net 3 703.5,
        // VAT 999.945; a forint invoice's gross is whole forints: 4 704.
        key_ = szlaLetrehoz("S", 1, false);
        szlaSorHozza(key_, 1, "A4-80", QString(), "N", 3, testDec(1234.5), 0, QString());
        ASSERT_TRUE(spKonyveles(key_));
        // The same invoice booked on 15 March 2019, a month the demo data
        // has nothing in: the fixture's session runs on that day.
        sqlExec("SET timestamp = UNIX_TIMESTAMP('2019-03-15 10:00:00')");
        const int old = szlaLetrehoz("S", 1, false);
        szlaSorHozza(old, 1, "A4-80", QString(), "N", 3, testDec(1234.5), 0, QString());
        const bool booked = spKonyveles(old);
        sqlExec("SET timestamp = DEFAULT");
        ASSERT_TRUE(booked);
        ASSERT_EQ(sqlStr(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"), {old}, ""),
                  "2019-03-15");
    }
    static QString cell(QTableView* g, int row, const QString& field) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
                return g->model()->index(row, c).data(Qt::DisplayRole).toString();
        return "<no column " + field + ">";
    }
    int key_ = 0;
};

} // namespace

TEST_F(DecimalComma, TheUnitPricePrintsWithTheDecimalComma) {
    startOnProgramAccount();
    auto r = buildSzlaReport(key_, SzlaPrintOptions{}).value();
    ASSERT_TRUE(r);
    const QString pdf = dir.filePath("szla.pdf");
    ASSERT_EQ(rpt::writePdf(rpt::layoutReport(*r), pdf), QString());
    const QString text = pdfToText(pdf);
    EXPECT_TRUE(text.contains("1 234,5")) << text.toStdString();
    EXPECT_FALSE(text.contains("1 234.5")) << text.toStdString();
    EXPECT_FALSE(text.contains("1 235 ")) << text.toStdString();
}

TEST_F(DecimalComma, TheEditorsGridAndTheListShowTheDecimalsThePriceHas) {
    Tfrm_Main& w = startOnProgramAccount();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(key_));
    QTableView* list = w.lists().grid(ViewSzla);
    const int row = w.lists().dataset(ViewSzla)->current();
    EXPECT_EQ(cell(list, row, "brutto"), "4 704,00");
    struct Shown {
        int column;
        const char* text;
    };
    const Shown shown[] = {{3, "1 234,5"}, {4, "3"}};
    bool opened = false;
    onNextModal([&](QWidget* dlg) {
        auto* grid = dlg->findChild<QTableView*>("grid");
        opened = grid != nullptr;
        if (grid != nullptr) {
            ASSERT_GE(grid->model()->rowCount(), 1);
            for (const Shown& s : shown)
                EXPECT_EQ(grid->model()->index(0, s.column).data().toString(),
                          QString::fromUtf8(s.text))
                    << s.column;
        }
        static_cast<QDialog*>(dlg)->reject();
    });
    doubleClickRow(list, row);
    EXPECT_TRUE(opened);
}

TEST_F(DecimalComma, TheRevenueChartLabelsAreWrittenAsTheProgramWritesNumbers) {
    startOnProgramAccount();
    Tfrm_chArbevetel chart(true, QDate(2019, 3, 1), QDate(2019, 3, 31));
    chart.show();
    QApplication::processEvents();
    QStringList labels;
    auto* view = chart.findChild<QGraphicsView*>("Chart1");
    ASSERT_NE(view, nullptr);
    for (QGraphicsItem* item : view->scene()->items()) {
        QString t;
        if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            t = s->text();
        else if (auto* x = dynamic_cast<QGraphicsTextItem*>(item))
            t = x->toPlainText();
        if (!t.isEmpty())
            labels << t.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), ' ');
    }
    // The bar of March 2019 carries the month's forint net, whole forints:
    // 3 703,5 -> 3 704; the axis runs to 110 % of it, 4 074.
    EXPECT_TRUE(labels.contains("3 704")) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains("4 074")) << labels.join(" | ").toStdString();
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9 ]*([.,][0-9]+)?$"));
    for (const QString& l : labels) {
        EXPECT_FALSE(l.contains("e+")) << l.toStdString();
        if (number.match(l).hasMatch()) {
            EXPECT_FALSE(l.contains('.')) << l.toStdString();
        }
    }
}

// The category chart's slice of the month's only category: 100,0 %.
TEST_F(DecimalComma, TheCategoryChartsShareHasTheDecimalComma) {
    startOnProgramAccount();
    Tfrm_chMegoszlas chart(QDate(2019, 3, 1), QDate(2019, 3, 31));
    ASSERT_NE(testsupport::drawnChart(&chart), nullptr);
    const QStringList slices = testsupport::drawnChart(&chart)->sliceLabels();
    ASSERT_EQ(slices.size(), 1) << slices.join(" | ").toStdString();
    EXPECT_TRUE(slices[0].startsWith("100,0% ")) << slices[0].toStdString();
}
