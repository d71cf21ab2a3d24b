// The item editor's price levels typed by keys in the real window, opened
// from the item list: the other side of the typed price comes from the
// server's line rule, and a document line of one unit of the item shows the
// same VAT.
#include "foundation/db/SqlBuilder.h"
#include "tests/support/MainWindowFixture.h"

#include "master_data/CikkSzerkeszt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// The row of the list showing the code.
int rowOf(QTableView* g, const QString& code) {
    QAbstractItemModel* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->data(m->index(r, c)).toString() == code)
                return r;
    return -1;
}

// The stored price of a level as its exact text.
QString stored(const QString& code, const QString& column) {
    QSqlQuery q(mainDb());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("SELECT ") + column +
              QStringLiteral(" FROM cikkszam WHERE cikkszam = ?"));
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<nincs>");
}

using ItemPrices = MainwinDemoTest;

} // namespace

TEST_F(ItemPrices, TypedNetOrGrossGivesTheOtherSideByTheLineRule) {
    struct Case {
        const char* code;
        int afakod;
        const char* kulcs;
        bool netMaster; // the net is typed (the settings' net master)
        int level;      // 0..4
        const char* typed;
        // The level as stored: net, VAT, gross (six decimals).
        const char *netto, *afa, *brutto;
        // A forint document line of one unit at the level's price.
        const char *sorNetto, *sorAfa, *sorBrutto;
    };
    const Case cases[] = {
        // 1 000 x 0.27 = 270.
        {"P27N", 1, "27", true, 0, "1000", "1000.000000", "270.000000", "1270.000000", "1000.00",
         "270.00", "1270.00"},
        // 1 234,567891 is 1 235 on the line; 1 235 x 0.18 = 222.3 -> 222.
        {"P18N", 2, "18", true, 2, "1234,567891", "1234.567891", "222.000000", "1456.567891",
         "1235.00", "222.00", "1457.00"},
        // 1 234,5 is 1 235; 1 235 x 0.05 = 61.75 -> 62.
        {"P5N", 3, "5", true, 3, "1234,5", "1234.500000", "62.000000", "1296.500000", "1235.00",
         "62.00", "1297.00"},
        {"P0N", 0, "0", true, 4, "99,5", "99.500000", "0.000000", "99.500000", "100.00", "0.00",
         "100.00"},
        // Gross 1 000: 1000 x 27 / 127 = 212.6 -> 213, net 787.
        {"P27B", 1, "27", false, 0, "1000", "787.000000", "213.000000", "1000.000000", "787.00",
         "213.00", "1000.00"},
        // Gross 1 180,999999 is 1 181; 1181 x 18 / 118 = 180.15 -> 180.
        {"P18B", 2, "18", false, 1, "1180,999999", "1000.999999", "180.000000", "1180.999999",
         "1001.00", "180.00", "1181.00"},
        // 105 x 5 / 105 = 5.
        {"P5B", 3, "5", false, 2, "105", "100.000000", "5.000000", "105.000000", "100.00", "5.00",
         "105.00"},
        {"P0B", 0, "0", false, 4, "50,5", "50.500000", "0.000000", "50.500000", "51.00", "0.00",
         "51.00"},
    };
    for (const Case& c : cases)
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, afakod, "
                               "afakulcs) VALUES (?, CONCAT('Ár próba ', ?), 'db', ?, ?)"),
                {QString::fromLatin1(c.code), QString::fromLatin1(c.code), c.afakod,
                 QString::fromLatin1(c.kulcs)});
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QTableView* grid = w.lists().grid(ViewCikk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        Beall.Alapnetto = c.netMaster;
        const int row = rowOf(grid, code);
        ASSERT_GE(row, 0);
        clickRow(grid, row);
        const QString suffix = c.level == 0 ? QString() : QString::number(c.level);
        const QString typedField =
            (c.netMaster ? QStringLiteral("netto") : QStringLiteral("brutto")) + suffix;
        bool opened = false;
        onNextModal([&](QWidget* dlg) {
            opened = true;
            auto* item = qobject_cast<Tfrm_CikkSzerkeszt*>(dlg);
            ASSERT_NE(item, nullptr);
            auto* field = dlg->findChild<QLineEdit*>(typedField);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, QLatin1String(c.typed));
            QTest::keyClick(field, Qt::Key_Tab);
            auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "not saved: " << sink.lastText().toStdString();
                item->reject();
            }
        });
        menuAction(QStringLiteral("aSzerkeszt"))->trigger();
        ASSERT_TRUE(opened);
        EXPECT_EQ(stored(code, QStringLiteral("netto") + suffix), QLatin1String(c.netto));
        EXPECT_EQ(stored(code, QStringLiteral("afa") + suffix), QLatin1String(c.afa));
        EXPECT_EQ(stored(code, QStringLiteral("brutto") + suffix), QLatin1String(c.brutto));

        // A draft forint document with one unit of the item at the level's
        // price, entered the way the price was typed.
        int szla = 0;
        {
            QSqlQuery h(mainDb());
            ASSERT_TRUE(h.exec(QStringLiteral("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1)")));
            ASSERT_TRUE(h.next());
            szla = h.value(0).toInt();
        }
        ASSERT_GT(szla, 0);
        testdb::adminExec(
            QStringLiteral("INSERT INTO szla_sor1 (szla, sor, cikkszam, cikkszam_nev, db, "
                           "egysar, netto, brutto, bruttoalap, afakod, afakulcs) "
                           "SELECT ?, 1, cikkszam, cikkszam_nev, 1, netto%1, netto%1, "
                           "brutto%1, ?, afakod, afakulcs FROM cikkszam "
                           "WHERE cikkszam = ?")
                .arg(suffix),
            {szla, c.netMaster ? QStringLiteral("N") : QStringLiteral("I"), code});
        QSqlQuery q(mainDb());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_NO_THROW(execBound(q,
                                  QStringLiteral("SELECT sornetto, sorafa, sorbrutto FROM "
                                                 "vw_sorosszeg1 WHERE szla = ?"),
                                  {szla}));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QLatin1String(c.sorNetto));
        EXPECT_EQ(q.value(1).toString(), QLatin1String(c.sorAfa));
        EXPECT_EQ(q.value(2).toString(), QLatin1String(c.sorBrutto));
        // The editor's VAT is the line's.
        EXPECT_EQ(Decimal::fromVariant(q.value(1)),
                  Decimal::fromVariant(stored(code, QStringLiteral("afa") + suffix)));
    }
}
