// The bulk item upkeep run from the main window's menu on a small fixture:
// deleting a deleted item for good, changing a VAT rate of the items and
// renumbering an item, each through its window's buttons; the rows it writes
// worked out by hand, and no table beyond the item's own changes.
#include "tests/support/MainWindowFixture.h"

#include "master_data/CikkszamJavit.h"
#include "tests/support/ToolBarClick.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolBar>

namespace {

QString one(const QString& sql) {
    return sqlStr(sql, QStringLiteral("<nincs>"));
}

// The checksum of every base table of the database, by name.
QMap<QString, QString> tableSums() {
    QStringList tables;
    {
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = DATABASE() AND table_type = "
                                          "'BASE TABLE' ORDER BY table_name")));
        while (q.next())
            tables << QLatin1Char('`') + q.value(0).toString() + QLatin1Char('`');
    }
    QMap<QString, QString> out;
    QSqlQuery q(mainDb());
    EXPECT_TRUE(q.exec(QStringLiteral("CHECKSUM TABLE ") + tables.join(QStringLiteral(", "))));
    while (q.next())
        out.insert(q.value(0).toString().section(QLatin1Char('.'), -1), q.value(1).toString());
    return out;
}

// The tables whose checksum differs.
QStringList changedTables(const QMap<QString, QString>& before) {
    const QMap<QString, QString> after = tableSums();
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            out << it.key();
    return out;
}

using bulkseged::clickAction;

void closeWindow(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
}

class BulkItems : public MainwinTest {
protected:
    void SetUp() override {
        MainwinTest::SetUp();
        if (HasFailure())
            return;
        // DEL: deleted, with packaging, an EPR category and a product; NET
        // and GROSS at 27 %; KEEP at 18 %, the one renumbered.
        sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, afa, "
                "brutto, netto1, afa1, brutto1, torolve) VALUES "
                "('DEL', 'Törlendő', 1, 27, 10, 2.7, 12.7, 0, 0, 0, 'I'), "
                "('NET', 'Nettós', 1, 27, 1000, 270, 1270, 200.5, 54.135, 254.635, 'N'), "
                "('GROSS', 'Bruttós', 1, 27, 787.401575, 212.598425, 1000, 0, 0, 0, 'N'), "
                "('KEEP', 'Marad', 2, 18, 100, 18, 118, 0, 0, 0, 'N')");
        sqlExec("INSERT INTO csomanyag (csomanyag, csomanyag_nev) VALUES (1, 'Papír')");
        sqlExec("INSERT INTO cikkcsom (cikkszam, csomanyag, mennyiseg) VALUES ('DEL', 1, 0.2), "
                "('NET', 1, 0.5)");
        sqlExec("INSERT INTO cikkszam_epr_dijkat (cikkszam, epr_dijkat, kg) VALUES "
                "('DEL', 'E1', 0.1), ('NET', 'E1', 0.3)");
        sqlExec("INSERT INTO termek (termek_nev, cikk) VALUES ('Régi', 'DEL'), ('Új', 'NET')");
    }
    // Opens the window of the menu command and runs Drive on it, then closes it.
    void run(const char* action, const std::function<void(QWidget*)>& drive) {
        QAction* a = menuAction(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        bool opened = false;
        onNextModal([&](QWidget* dlg) {
            opened = true;
            drive(dlg);
            closeWindow(dlg);
        });
        a->trigger();
        EXPECT_TRUE(opened) << action;
    }
    // Every table outside the item's own that may change: the search
    // pieces the item triggers keep.
    static bool allowed(const QString& table, const QStringList& own) {
        return own.contains(table) || table.startsWith(QLatin1String("kereso"));
    }
};

} // namespace

TEST_F(BulkItems, PurgeRateChangeAndRenumberFromTheMenuWriteOnlyTheItemTables) {
    start();
    // The start-up repairs run once after the first paint; they are over
    // before the first command.
    QTRY_VERIFY_WITH_TIMEOUT(sqlInt(QStringLiteral("SELECT COUNT(*) FROM adatjavitas"), 0) > 0,
                             20000);
    QApplication::processEvents();

    // ---- a deleted item deleted for good ----
    auto before = tableSums();
    sink.answers = {IdYes};
    run("aToroltCikk", [](QWidget* frm) {
        auto* items = frm->findChild<QTableView*>(QStringLiteral("grdCikk"));
        ASSERT_NE(items, nullptr);
        QAbstractItemModel* m = items->model();
        ASSERT_EQ(m->rowCount(), 1);
        ASSERT_EQ(m->index(0, 0).data().toString(), "DEL");
        items->setCurrentIndex(m->index(0, 1));
        clickAction(frm, "aTorol");
    });
    EXPECT_EQ(sink.shown.value(0).text, "Valóban véglegesen töröljem?");
    EXPECT_EQ(one("SELECT GROUP_CONCAT(cikkszam ORDER BY cikkszam) FROM cikkszam"),
              "GROSS,KEEP,NET");
    EXPECT_EQ(one("SELECT GROUP_CONCAT(cikkszam) FROM cikkcsom"), "NET");
    EXPECT_EQ(one("SELECT GROUP_CONCAT(cikkszam) FROM cikkszam_epr_dijkat"), "NET");
    EXPECT_EQ(one("SELECT GROUP_CONCAT(cikk) FROM termek"), "NET");
    QStringList changed = changedTables(before);
    for (const QString& t : changed)
        EXPECT_TRUE(allowed(t, {"cikkszam", "cikkcsom", "cikkszam_epr_dijkat", "termek"}))
            << t.toStdString();
    EXPECT_TRUE(changed.contains("termek"));

    // ---- 27 % to 5 %, the net kept ----
    before = tableSums();
    sink.shown.clear();
    sink.answers = {IdYes};
    run("aAfakulcs", [](QWidget* frm) {
        frm->findChild<QComboBox*>(QStringLiteral("cbRegi"))->setCurrentText(QStringLiteral("27"));
        auto* edit = frm->findChild<QLineEdit*>(QStringLiteral("edUj"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("5"));
        QTest::mouseClick(frm->findChild<QRadioButton*>(QStringLiteral("rbNetto")), Qt::LeftButton);
        QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("bBeallit")), Qt::LeftButton);
    });
    EXPECT_EQ(sink.lastText(), "Áfa kulcs beállítása kész: 2 cikk.");
    // 1000 x 5 / 100 = 50; 200.5 x 5 / 100 = 10.025; 787.401575 x 0.05 =
    // 39.37007875 -> 39.370079.
    EXPECT_EQ(one("SELECT CONCAT(afakulcs, '/', afakod, '/', netto, '/', afa, '/', brutto, '/', "
                  "netto1, '/', afa1, '/', brutto1) FROM cikkszam WHERE cikkszam = 'NET'"),
              "5.00/3/1000.000000/50.000000/1050.000000/200.500000/10.025000/210.525000");
    EXPECT_EQ(one("SELECT CONCAT(afakulcs, '/', netto, '/', afa, '/', brutto) FROM cikkszam "
                  "WHERE cikkszam = 'GROSS'"),
              "5.00/787.401575/39.370079/826.771654");
    EXPECT_EQ(one("SELECT CONCAT(afakulcs, '/', afakod, '/', netto, '/', afa, '/', brutto) FROM "
                  "cikkszam WHERE cikkszam = 'KEEP'"),
              "18.00/2/100.000000/18.000000/118.000000");
    changed = changedTables(before);
    for (const QString& t : changed)
        EXPECT_TRUE(allowed(t, {"cikkszam"})) << t.toStdString();
    EXPECT_TRUE(changed.contains("cikkszam"));

    // ---- KEEP renumbered to KEEP-2 ----
    before = tableSums();
    sink.shown.clear();
    // The window offers to empty the codes entered before: no; then the
    // run: yes.
    sink.answers = {IdNo, IdYes};
    run("aCikkJavit", [](QWidget* frm) {
        auto* grid = frm->findChild<QTableView*>(QStringLiteral("grdCikkszam"));
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel* m = grid->model();
        QTRY_COMPARE_WITH_TIMEOUT(m->rowCount(), 3, 10000);
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == "KEEP")
                row = r;
        ASSERT_GE(row, 0);
        const QModelIndex cell = m->index(row, CikkszamJavitModel::kUjOszlop);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("KEEP-2"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        clickAction(frm, "aModosit");
    });
    EXPECT_EQ(sink.lastText(), "Cikkszám(ok) módosítása kész.")
        << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(cikkszam, '=', cikkszam_nev, '/', "
                  "COALESCE(ujcikkszam, 'NULL')) ORDER BY cikkszam) FROM cikkszam"),
              "GROSS=Bruttós/NULL,KEEP-2=Marad/NULL,NET=Nettós/NULL");
    changed = changedTables(before);
    for (const QString& t : changed)
        EXPECT_TRUE(allowed(t, {"cikkszam"})) << t.toStdString();
}
