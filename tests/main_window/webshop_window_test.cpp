// The webshop window opened from its menu entry: an export loaded, the order's candidate
// customer taken with "Ez a jó", the order invoiced with "Számláz" and gone from the list; an
// open line deleted, an invoiced order refused.

#include "interfaces/Unas.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/MainWindowFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QToolBar>

namespace {

class UnasWindowTest : public MainwinDemoTest {
public:
    QAction* menu(const char* name) { return menuAction(QString::fromLatin1(name)); }
};

QByteArray exportLine(const QByteArray& order, const QByteArray& code, const QByteArray& gross) {
    QList<QByteArray> f(43);
    f[0] = "\"Ablak Teszt Bt\"";
    f[1] = order;
    f[2] = code;
    f[3] = "\"T\xc3\xa9tel " + code + "\"";
    f[4] = "1";
    f[8] = gross;
    return f.join('\t') + "\r\n";
}

} // namespace

TEST_F(UnasWindowTest, LoadAssignInvoice) {
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99002, "
                           "'Ablak Teszt Bt')"));
    const int customer =
        sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99002"), 0);
    const QString path = dir.filePath("unas.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QList<QByteArray> header(43, "Oszlop");
        f.write(header.join('\t') + "\r\n" + exportLine("\"W-1\"", "\"WA\"", "1270") +
                exportLine("\"W-1\"", "\"WB\"", "2540") + exportLine("\"W-2\"", "\"WA\"", "1270"));
    }
    start();
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_Unas*>(w);
        ASSERT_NE(frm, nullptr);
        frm->FileBetolt(path);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Betöltött új rendeléstételek: 3"));
        ASSERT_EQ(frm->list()->rowCount(), 3);
        // Without a customer the order is refused.
        imports::pressButton(frm, "aSzamlaz");
        EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs megadva ügyfél"));
        // The first line's orderer is the candidate the grid offers.
        const QAbstractItemModel* offered = frm->candidateGrid->model();
        ASSERT_GE(offered->rowCount(), 1);
        EXPECT_EQ(offered->index(frm->candidateGrid->currentIndex().row(), 0).data().toString(),
                  QStringLiteral("Ablak Teszt Bt"));
        imports::pressButton(frm, "aEzAJo");
        imports::pressButton(frm, "aSzamlaz");
        // Both lines of W-1 are invoiced; W-2 stays.
        EXPECT_EQ(frm->list()->rowCount(), 1);
        imports::pressButton(frm, "aTorol");
        EXPECT_EQ(frm->list()->rowCount(), 0);
        frm->reject();
    });
    QAction* a = menu("aUnas");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    const int doc =
        sqlInt(QStringLiteral("SELECT MAX(szla) FROM unas WHERE rendelesszam = 'W-1'"), {}, 0);
    ASSERT_GT(doc, 0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT ugyfel FROM szla WHERE szla = ?"), {doc}, 0), customer);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?"), {doc}, 0), 2);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM unas WHERE rendelesszam = 'W-2'"), 0), 0);
}

// "Cikk adatlap" (F3) creates the line's new item and opens it; "Ügyfél adatlap" (F2) and
// "Nincs itt" (F7) on an order without a customer open a new customer filled from the order;
// the list reads the view with the billing address as one text.
TEST_F(UnasWindowTest, ItemAndCustomerCards) {
    const QString path = dir.filePath("unas2.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QList<QByteArray> line(43);
        line[0] = "\"K\xc3\xa1rtya Bt\"";
        line[1] = "\"W-7\"";
        line[2] = "\"WC-1\"";
        line[3] = "\"Lap [piros]\"";
        line[4] = "1";
        line[8] = "1270";
        line[25] = "7621";
        line[26] = "\"P\xc3\xa9\x63s\"";
        line[27] = "\"Kossuth t\xc3\xa9r 1.\"";
        QList<QByteArray> header(43, "Oszlop");
        f.write(header.join('\t') + "\r\n" + line.join('\t') + "\r\n");
    }
    start();
    QStringList opened;
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_Unas*>(w);
        ASSERT_NE(frm, nullptr);
        frm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
        frm->FileBetolt(path);
        ASSERT_EQ(frm->list()->rowCount(), 1);
        EXPECT_EQ(frm->list()->value(QStringLiteral("szlacimstr")).toString(),
                  QStringLiteral("7621 Pécs Kossuth tér 1."));
        auto card = [&](Qt::Key key, const char* field) {
            onNextModal(
                [&, field](QWidget* d) {
                    auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(field));
                    opened << (e != nullptr ? e->text() : QStringLiteral("?"));
                    qobject_cast<QDialog*>(d)->reject();
                },
                frm);
            frm->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
            frm->grid->setFocus();
            QTest::keyClick(frm, key);
        };
        card(Qt::Key_F3, "cikkszam_nev");
        card(Qt::Key_F2, "ugyfel_nev");
        card(Qt::Key_F7, "ugyfel_nev");
        frm->reject();
    });
    QAction* a = menu("aUnas");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(opened, QStringList({QStringLiteral("Lap [piros]"), QStringLiteral("Kártya Bt"),
                                   QStringLiteral("Kártya Bt")}));
    // The new item at 27 % from the line's gross price: net 1000.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(afakod, '|', brutto, '|', netto) FROM cikkszam "
                                    "WHERE cikkszam = 'WC-1'"),
                     QString()),
              QStringLiteral("1|1270.000000|1000.000000"));
}
