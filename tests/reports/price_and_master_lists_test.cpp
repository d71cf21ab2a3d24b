// The price lists of a range of categories (grouped, by name, in two and four page columns)
// and the master-data lists read back from their PDF, the price-list window driven by its
// tabs, and a category text with an apostrophe bound as a value.
#include "tests/support/ReportsFixture.h"

#include "reports/Listak.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class ReportsListak : public ReportsTest {};

TEST_F(ReportsListak, PriceListsOfACategoryRange) {
    // Books and paper only (KONYV to PAPIR), with the categories' headers.
    QString text = run([] { arlistaNyomtat("KONYV", "PAPIR"); });
    for (const char* s : {"Árlista", "KONYV - PAPIR", "Könyv", "Papíráru", "Adózási zsebkönyv",
                          "Másolópapír A4 80g 500 lap", "1 890.00", "2 400.30", "Mért.egys."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("QrArlista")) << text.toStdString();
    EXPECT_FALSE(text.contains("Íróasztal")) << text.toStdString();
    EXPECT_FALSE(text.contains("Informatika"));

    // Without the headers each item shows its category's name under it.
    text = run([] { arlistaNevNyomtat("KONYV", "PAPIR"); });
    EXPECT_TRUE(text.contains("ár (bruttó)"));
    EXPECT_GE(text.count("Papíráru"), 4) << text.toStdString();

    // Gross prices under "bruttó" in two page columns.
    text = run([] { arlista2NevNyomtat("PAPIR", "PAPIR", false); });
    EXPECT_TRUE(text.contains("bruttó"));
    EXPECT_TRUE(text.contains("5 067.30"));
    EXPECT_FALSE(text.contains("3 990.00"));
    EXPECT_EQ(lastPageSize, QSizeF(210, 297));

    // The compact list: landscape, four columns, by name without captions.
    text = run([] { arlista3Nyomtat("BUTOR", "SZOLG", false); });
    EXPECT_EQ(lastPageSize, QSizeF(297, 210));
    EXPECT_FALSE(text.contains("Megnevezés"));
    EXPECT_TRUE(text.contains("Szaktanácsadás"));

    // A range that sorts backwards, or a text with an apostrophe, lists nothing and fails
    // nothing.
    text = run([] { arlistaNyomtat("PAPIR", "KONYV"); });
    EXPECT_FALSE(text.contains("Másolópapír"));
    text = run([] { arlistaNyomtat("O'Brien", "Z'"); });
    EXPECT_TRUE(text.contains("Papíráru"));
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(ReportsListak, ItemAndCustomerLists) {
    QString text = run([] { cikkListaNyomtat(); });
    for (const char* s :
         {"Cikktörzs", "BUTOR", "Íróasztal 160x80", "59 900.00", "Raktári készletek"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    RecordingPrintOutput out;
    EXPECT_TRUE(ugyfelListaNyomtat(true, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.docs().size(), 1u);
    text = out.lastPdfText();
    for (const char* s : {"Ügyféltörzs", "Vevők", "Alfa Irodatechnika Kft.", "Adószám",
                          "23456787-2-41", "Kapcsolattartó"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(ReportsListak, PriceListWindowRunsTheTabsReport) {
    RecordingPrintOutput out;
    RepChoice preview(0);
    QStringList tabs;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), "frm_NyomArlista");
        auto* pages = w->findChild<QTabWidget*>("pcArlista");
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        // The whole range is proposed; the compact tab's OK runs its report.
        EXPECT_EQ(w->findChild<QComboBox*>("cbKat20")->currentText(), "BUTOR");
        EXPECT_EQ(w->findChild<QComboBox*>("cbKat21")->currentText(), "SZOLG");
        w->findChild<QPushButton*>("btnOK2")->click();
        qobject_cast<QDialog*>(w)->reject();
    });
    arlistaAblak();
    EXPECT_EQ(tabs, QStringList({"Részletes", "Csak kisker (2 oszlop)", "Tömör (4 oszlop)"}));
    ASSERT_EQ(out.docs().size(), 1u);
    EXPECT_EQ(out.docs()[0].pageSize, QSizeF(297, 210));
}

} // namespace
