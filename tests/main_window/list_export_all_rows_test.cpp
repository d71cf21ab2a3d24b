// "Excelbe" of the main window: the export window opened by the command
// writes every row of the list's filter and search, not only the loaded page.
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Actions.h"
#include "main_window/ListaExport.h"
#include "main_window/Main.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class ExportList : public MainwinTest {
protected:
    // Runs the command; while its window is open, Fill sets it up and the
    // export is started, then the window is closed.
    void exportWith(Tfrm_Main& w, const std::function<void(Tfrm_Hatarolt*)>& fill) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<Tfrm_Hatarolt*>(QApplication::activeModalWidget());
            if (f == nullptr)
                return;
            seen = true;
            fill(f);
            QTest::mouseClick(f->findChild<QPushButton*>("bExport"), Qt::LeftButton);
            QTest::mouseClick(f->findChild<QPushButton*>("bBezar"), Qt::LeftButton);
        });
        EXPECT_TRUE(w.execute("aExcelbe"));
        EXPECT_TRUE(seen) << "the export window did not open";
    }
    // The document numbers the export statement of the list reads, sorted.
    static QStringList exportedNumbers(const TListDataset& list) {
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec(listaExportSql(list))) << q.lastError().text().toStdString();
        QStringList numbers;
        while (q.next())
            numbers << q.value("szlastr").toString();
        numbers.sort();
        return numbers;
    }
};

void insertDoc(const QString& kind, const QString& number, const QString& customer) {
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) VALUES (?, "
        "'N', CURDATE(), ?, ?)",
        {kind, number, customer});
}

} // namespace

TEST_F(ExportList, EveryRowOfTheSearchIsExportedNotOnlyTheLoadedPage) {
    for (int i = 0; i < 450; ++i)
        insertDoc("S", QString("S-%1").arg(i, 4, 10, QChar('0')),
                  i % 3 == 0 ? "Árvíztűrő Kft." : "Béta Bt.");
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    Beall.Excelbe = true;
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    w.lists().searchBox(ViewSzla)->setText("Béta");
    TListDataset* d = w.lists().dataset(ViewSzla);
    ASSERT_TRUE(d->isOpen());
    QTRY_COMPARE_WITH_TIMEOUT(d->totalCount(), 300, 20000);
    EXPECT_EQ(statementsForRow(d, 199), 0); // one page loaded

    const QString path = dir.filePath("szla.csv");
    exportWith(w, [&](Tfrm_Hatarolt* f) {
        EXPECT_EQ(f->findChild<QLineEdit*>("edFile")->text(),
                  QDir(myDocumentsDir()).filePath("szla.csv"));
        f->findChild<QLineEdit*>("edFile")->setText(path);
        // Only the number and the customer.
        QTest::mouseClick(f->findChild<QPushButton*>("bEgyikSem"), Qt::LeftButton);
        auto* list = f->findChild<QListWidget*>("lbFields");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "szlastr" || list->item(i)->text() == "ugyfel_nev")
                list->item(i)->setCheckState(Qt::Checked);
        f->findChild<QRadioButton*>("rbCso")->setChecked(true);
    });
    EXPECT_EQ(sink.lastText(), path + " file kész.");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 302); // header, 300 rows, the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "szlastr|ugyfel_nev\r");
    QSet<QByteArray> numbers;
    for (int i = 1; i <= 300; ++i) {
        const QList<QByteArray> cells = lines[i].chopped(1).split('|');
        ASSERT_EQ(cells.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(cells[1], "B\xE9ta Bt.");
        numbers << cells[0];
    }
    QSet<QByteArray> expected;
    for (int i = 0; i < 450; ++i)
        if (i % 3 != 0)
            expected << QString("S-%1").arg(i, 4, 10, QChar('0')).toLatin1();
    EXPECT_EQ(numbers, expected);
    // The grid did not load the rest: its next page is read when asked.
    EXPECT_EQ(pageReadsOf(d, [d] { d->value(200, "szlastr"); }), 1);
}

TEST_F(ExportList, CountAndRightAndTheVoucherList) {
    for (int i = 0; i < 3; ++i)
        insertDoc("S", QString("S-%1").arg(i), "Vevő");
    insertDoc("P", "P-0", "Vevő");
    sqlExec("UPDATE beallit SET vanszb = 'I', vancmr = 'I'");
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    const TListDataset& list = *w.lists().dataset(ViewSzla);
    EXPECT_EQ(sqlInt(listaExportCountSql(list), -1), 3);
    // The statement reads the rows of the list's filter and search.
    EXPECT_EQ(exportedNumbers(list), QStringList({"S-0", "S-1", "S-2"}));
    w.lists().searchBox(ViewSzla)->setText("S-1");
    EXPECT_EQ(sqlInt(listaExportCountSql(list), -1), 1);
    EXPECT_EQ(exportedNumbers(list), QStringList({"S-1"}));
    w.lists().searchBox(ViewSzla)->clear();

    Beall.Excelbe = false;
    Beall.Rendszergazda = false;
    EXPECT_FALSE(w.execute("aExcelbe"));
    EXPECT_EQ(sink.lastText(), kNoRightText);

    // The voucher list offers no export: no window opens.
    Beall.Excelbe = true;
    w.lists().selectView(ViewSzB);
    ASSERT_EQ(w.lists().currentView(), int(ViewSzB));
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* f = QApplication::activeModalWidget()) {
            opened = true;
            f->close();
        }
    });
    w.execute("aExcelbe");
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}
