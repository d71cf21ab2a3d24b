// The bank statement window paying a line onto a document whose kind letter
// names no kind (a row written by another program): the window tells the
// letter before the payment is booked, and nothing is written: neither the
// document (its change counter included) nor a payment, nor the line.

#include "interfaces/BankBetolt.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QFile>

namespace {

using BankPaymentUnknownKind = MainwinDemoTest;

// Everything the payment would write, as one text.
QString written(int document) {
    return sqlStr(QStringLiteral("SELECT CONCAT_WS('/', s.szlatip, s.penzfizetve, s.fizetve, "
                                 "s.valtozat, (SELECT COUNT(*) FROM kifizetes k WHERE k.szla = "
                                 "s.szla), (SELECT GROUP_CONCAT(osszeg) FROM banktabla)) FROM szla "
                                 "s WHERE s.szla = ?"),
                  {document}, QString());
}

} // namespace

TEST_F(BankPaymentUnknownKind, ThePaymentTellsTheLetterAndBooksNothing) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99041, "
                           "'Betu Teszt Kft')"));
    const int customer =
        sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99041"), 0);
    testdb::adminExec(
        QStringLiteral("INSERT INTO szla (szlatip, konyvelve, storno, ugyfel, ugyfel_nev, "
                       "szlastr, dat_kiadva, dat_fizhat, netto, afa, brutto, penzfizetve, "
                       "fizetve) SELECT 'Q', 'I', 'N', ugyfel, ugyfel_nev, 'WB-9401', CURDATE(), "
                       "CURDATE(), 1000, 0, 1000, 0, 'N' FROM ugyfel WHERE ugyfel = ?"),
        {customer});
    const int document = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    const QString path = dir.filePath("kivonat.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"1\";\"J\";\"1000,00\";\"HUF\";\"20261210\";\"\";\"\";\"1-2\";\"Betu Teszt "
                "Kft\";\"WB-9401\"\r\n");
    }
    QString before;
    start();
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_BankBetolt*>(w);
        ASSERT_NE(frm, nullptr);
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        frm->Megnyit(path);
        ASSERT_EQ(frm->list()->rowCount(), 1);
        // The customer by its name; a document of no kind is not among
        // what is owed, so none is proposed.
        EXPECT_EQ(frm->list()->value(QStringLiteral("egyezes")).toString(), QStringLiteral("Név"));
        EXPECT_EQ(frm->list()->value(QStringLiteral("szla")).toInt(), 0);
        before = written(document);
        EXPECT_EQ(before, QStringLiteral("Q/0.00/N/0/0/1000.00"));
        // F11 opens the picker on the customer's documents; Enter takes it.
        onNextModal(
            [&](QWidget* p) {
                auto* picker = qobject_cast<Tfrm_BankKeres*>(p);
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->list()->rowCount(), 1);
                EXPECT_EQ(picker->list()->currentKey().toInt(), document);
                QTest::keyClick(picker->grid(), Qt::Key_Return);
            },
            frm);
        const qsizetype messages = sink.shown.size();
        frm->grid()->setFocus();
        QTest::keyClick(frm, Qt::Key_F11);
        ASSERT_EQ(sink.shown.size(), messages + 1);
        EXPECT_EQ(sink.lastText(),
                  QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”."));
        EXPECT_EQ(written(document), before);
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    QAction* a = menuAction(QStringLiteral("aOTP"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(written(document), before);
}
