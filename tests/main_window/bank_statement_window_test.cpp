// The bank statement window opened from its menu entry: a statement loaded, the line whose
// remark names an invoice booked with F11 and Enter in the picker on the proposed invoice, the
// line matched by the payer's name settled with F6 over the customer's open invoices (the rest
// kept on the line and told), the settled line dropped by "Frissít". A line in euros taken
// onto a forint invoice in the picker is refused and told; the picker keeps its place also
// when left with Esc.

#include "interfaces/BankBetolt.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QStatusBar>

namespace {

class BankWindowTest : public MainwinDemoTest {
public:
    QAction* menu(const char* name) { return menuAction(QString::fromLatin1(name)); }
};

int invoice(int customer, const char* number, const char* gross) {
    testdb::adminExec(
        QStringLiteral("INSERT INTO szla (szlatip, konyvelve, storno, ugyfel, ugyfel_nev, "
                       "szlastr, dat_kiadva, dat_fizhat, netto, afa, brutto, penzfizetve, "
                       "fizetve) SELECT 'S', 'I', 'N', ugyfel, ugyfel_nev, ?, CURDATE(), "
                       "CURDATE(), ?, 0, ?, 0, 'N' FROM ugyfel WHERE ugyfel = ?"),
        {QString::fromLatin1(number), QString::fromLatin1(gross), QString::fromLatin1(gross),
         customer});
    return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
}

} // namespace

TEST_F(BankWindowTest, LoadBookAndSettleFromTheWindow) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99031, "
                           "'Ablak Bank Kft')"));
    const int customer =
        sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99031"), 0);
    const int first = invoice(customer, "WB-9001", "1000.00");
    const int second = invoice(customer, "WB-9002", "500.00");
    const QString path = dir.filePath("kivonat.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"Sz\xe1mla\";\"Ir\xe1ny\";\"\xd6sszeg\"\r\n"
                "\"1\";\"J\";\"1000,00\";\"HUF\";\"20261210\";\"\";\"\";\"1-2\";\"Valaki\";"
                "\"WB-9001\"\r\n"
                "\"1\";\"J\";\"700,00\";\"HUF\";\"20261211\";\"\";\"\";\"3-4\";\"Ablak Bank "
                "Kft\";\"december\"\r\n");
    }
    start();
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_BankBetolt*>(w);
        ASSERT_NE(frm, nullptr);
        // The window's keys reach its commands while it is the active one.
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        frm->Megnyit(path);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Betöltött jóváírások: 2"));
        ASSERT_EQ(frm->list()->rowCount(), 2);
        EXPECT_EQ(frm->list()->value(QStringLiteral("szla")).toInt(), first);
        EXPECT_TRUE(frm->statusText(2).startsWith(QStringLiteral("Összesen: 1")))
            << frm->statusText(2).toStdString();
        // F11 opens the picker on the proposed invoice; Enter takes it.
        onNextModal(
            [&](QWidget* p) {
                auto* picker = qobject_cast<Tfrm_BankKeres*>(p);
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->list()->rowCount(), 2);
                EXPECT_EQ(picker->list()->currentKey().toInt(), first);
                QTest::keyClick(picker->grid(), Qt::Key_Return);
            },
            frm);
        frm->grid()->setFocus();
        QTest::keyClick(frm, Qt::Key_F11);
        EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Kifizetve: ")))
            << sink.lastText().toStdString();
        EXPECT_TRUE(sink.lastText().contains(QStringLiteral("a(z) WB-9001 számlán")));
        // The second line: the customer by its name; F6 pays WB-9002 and keeps 200.
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        QTest::keyClick(frm->grid(), Qt::Key_Down);
        EXPECT_EQ(frm->list()->value(QStringLiteral("egyezes")).toString(), QStringLiteral("Név"));
        QTest::keyClick(frm, Qt::Key_F6);
        EXPECT_TRUE(sink.lastText().contains(QStringLiteral("maradt")))
            << sink.lastText().toStdString();
        // "Frissít" drops the settled first line.
        imports::pressButton(frm, "aFrissit");
        EXPECT_EQ(frm->list()->rowCount(), 1);
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    QAction* a = menu("aOTP");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, fizetve) FROM szla WHERE szla = ?"),
                     {first}, QString()),
              QStringLiteral("1000.00I"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, fizetve) FROM szla WHERE szla = ?"),
                     {second}, QString()),
              QStringLiteral("500.00I"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(osszeg, ':', datum) ORDER BY "
                                    "kifizetes) FROM kifizetes WHERE szla IN (?, ?)"),
                     {first, second}, QString()),
              QStringLiteral("1000.00:2026-12-10,500.00:2026-12-11"));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(osszeg) FROM banktabla"), QString()),
              QStringLiteral("200.00"));
}

TEST_F(BankWindowTest, AEuroLineIsNotBookedOnAForintInvoice) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99032, "
                           "'Deviza Kft')"));
    const int customer =
        sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99032"), 0);
    const int huf = invoice(customer, "WB-9101", "300.00");
    const QString path = dir.filePath("eur.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"1\";\"J\";\"300,00\";\"EUR\";\"20261210\";\"\";\"\";\"1-2\";\"Deviza "
                "Kft\";\"WB-9101\"\r\n");
    }
    start();
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_BankBetolt*>(w);
        ASSERT_NE(frm, nullptr);
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        frm->Megnyit(path);
        ASSERT_EQ(frm->list()->rowCount(), 1);
        // The customer by its name; its forint invoice is not proposed.
        EXPECT_EQ(frm->list()->value(QStringLiteral("egyezes")).toString(), QStringLiteral("Név"));
        EXPECT_EQ(frm->list()->value(QStringLiteral("szla")).toInt(), 0);
        // The picker moved and left with Esc opens where it was left.
        QPoint left;
        onNextModal(
            [&](QWidget* p) {
                auto* picker = qobject_cast<Tfrm_BankKeres*>(p);
                ASSERT_NE(picker, nullptr);
                picker->move(picker->x() + 30, picker->y() + 20);
                left = picker->pos();
                QTest::keyClick(picker->grid(), Qt::Key_Escape);
            },
            frm);
        frm->grid()->setFocus();
        QTest::keyClick(frm, Qt::Key_F11);
        // Enter takes the forint invoice: refused and told, nothing booked.
        onNextModal(
            [&](QWidget* p) {
                auto* picker = qobject_cast<Tfrm_BankKeres*>(p);
                ASSERT_NE(picker, nullptr);
                // Within the width of the window frame.
                EXPECT_LE((picker->pos() - left).manhattanLength(), 4)
                    << picker->x() << "," << picker->y();
                ASSERT_EQ(picker->list()->currentKey().toInt(), huf);
                QTest::keyClick(picker->grid(), Qt::Key_Return);
            },
            frm);
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        frm->grid()->setFocus();
        QTest::keyClick(frm, Qt::Key_F11);
        EXPECT_EQ(sink.lastText(),
                  QStringLiteral("A banki tétel devizaneme (EUR) eltér a(z) WB-9101 számláétól "
                                 "(HUF): a tétel nem könyvelhető erre a számlára."));
        QTest::keyClick(frm, Qt::Key_Escape);
    });
    QAction* a = menu("aOTP");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, fizetve) FROM szla WHERE szla = ?"),
                     {huf}, QString()),
              QStringLiteral("0.00N"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kifizetes WHERE szla = ?"), {huf}, -1),
              0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(osszeg) FROM banktabla"), QString()),
              QStringLiteral("300.00"));
}
