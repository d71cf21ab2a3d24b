// Optician orders from an FTP server the test starts: the window opened from its menu entry
// registers the "*.xml" files once, loads each order as a draft with its lines (right and left
// eye, a name with spaces, a decimal comma), skips the excluded customer, leaves an unknown
// customer's order waiting, and never loads a file twice.

#include "documents/data/DocumentStore.h"
#include "interfaces/OptiBetoltes.h"
#include "interfaces/OptiRendeles.h"
#include "tests/support/FtpDouble.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestDb.h"

#include <QLineEdit>
#include <QToolBar>

namespace {

// The fixture serves order files from a local FTP double and points the stored opti settings at
// it. r1 is a full order with two positions. r2 is for customer 403124. r3 is for an unknown
// customer. r4 has an upper-case extension, uses windows-1250, and has a position before its
// header. jegyzet.txt is not an order.
class OptiTest : public MainwinDemoTest {
public:
    // This looks the action up by its object name through menuAction.
    QAction* menu(const char* name) { return menuAction(QString::fromLatin1(name)); }

protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        // The FTP double must be listening before files are written to its root and its port is
        // stored.
        ASSERT_TRUE(ftp.ready());
        root = ftp.root();
        // The second position uses a single-quoted name and a decimal comma ("800,00"). side 1 and
        // 2 later become "(Jobb)" and "(Bal)" in the line names.
        write("r1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<order>\n"
                        "  <ord id=\"1\" cusKey2=\"7001\" date=\"2026-12-01\"/>\n"
                        "  <ordp type=\"LEN-1\" name=\"Lencse \xc3\xb6ntött 1,5\" value=\"1500.0\" "
                        "qty=\"2\" side=\"1\"/>\n"
                        "  <ordp type=\"LEN-2\" name='Lencse vékony' value=\"800,00\" qty=\"1\" "
                        "side=\"2\"/>\n"
                        "</order>\n");
        // The test expects this order's state to be "X": it is registered but never loaded.
        write("r2.xml", "<order><ord cusKey2=\"403124\"/><ordp type=\"X\" name=\"X\" value=\"1\" "
                        "qty=\"1\" side=\"1\"/></order>");
        // Customer 999999 is not in ugyfel, so this order stays "N" and keeps waiting.
        write("r3.xml", "<order><ord cusKey2=\"999999\"/><ordp type=\"X\" name=\"X\" value=\"1\" "
                        "qty=\"1\" side=\"1\"/></order>");
        // The byte \xfb is read as windows-1250 because of the declaration. The first ordp comes
        // before ord and is dropped. The second ordp has no side attribute, yet it ends up with
        // "(Bal)".
        write("r4.XML",
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
              "<order><ordp type=\"ELOTTE\" name=\"el\" value=\"9\" qty=\"9\" side=\"1\"/>"
              "<ord cusKey2=\"7001\"/><ordp type=\"T\" name=\"T\xfbz\" value=\"10\" qty=\"3\"/>"
              "</order>");
        // This name does not match "*.xml", so it is never registered and its state reads "-".
        write("jegyzet.txt", "nem rendelés");
        // Customer 7001 is the one r1 and r4 name, which is what lets them load.
        sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_varos) VALUES "
                               "(7001, 'Optika Kft.', 'Pécs')"));
        // The port comes from the double because it is chosen at run time. The user name and
        // password match the ones the double was built with.
        testdb::adminExec(
            QStringLiteral("UPDATE beallit SET optihost = '127.0.0.1', optiusername = "
                           "'pennar', optipassword = 'titok', optiport = ?"),
            {ftp.port()});
    }
    // The ASSERT only leaves this helper; SetUp goes on even if a file could not be written.
    void write(const char* name, const QByteArray& bytes) {
        QFile f(root + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Returns the betoltve column of the file's opti row, or "-" when the file was never
    // registered.
    static QString state(const char* name) {
        return sqlStr(QStringLiteral("SELECT betoltve FROM opti WHERE opti = ?"),
                      {QString::fromLatin1(name)}, QStringLiteral("-"));
    }
    // -1 marks a failed query, so it can never equal a real count.
    static int documents() { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), -1); }
    FtpDouble ftp{QStringLiteral("pennar"), QStringLiteral("titok")};
    QString root;
};

} // namespace

TEST_F(OptiTest, OrdersFromTheFtpFolderLoadedOnce) {
    start();
    const int before = documents();
    // The window the menu opens is modal, so all checks on it run inside this handler. The handler
    // must close the window for trigger() to return.
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_OptiBetoltes*>(w);
        ASSERT_NE(frm, nullptr);
        // There are four rows, from r1, r2, r3 and r4.XML; jegyzet.txt is left out.
        imports::pressButton(frm, "aBeolvas");
        EXPECT_EQ(frm->list()->rowCount(), 4) << sink.lastText().toStdString();
        // The same listing again adds nothing.
        imports::pressButton(frm, "aBeolvas");
        EXPECT_EQ(frm->list()->rowCount(), 4);
        // r1 and r4 load, r2 is skipped and r3 stays; the summary counts 2 loaded.
        frm->General(DocKind::Invoice);
        // Only the unknown customer's order still waits.
        EXPECT_EQ(frm->list()->rowCount(), 1);
        EXPECT_TRUE(sink.lastText().contains(QStringLiteral("Betöltött rendelések: 2")))
            << sink.lastText().toStdString();
        EXPECT_TRUE(
            sink.lastText().contains(QStringLiteral("r3.xml: Ismeretlen ügyfélkód: 999999")));
        // A second run loads nothing again.
        frm->General(DocKind::Invoice);
        EXPECT_TRUE(sink.lastText().contains(QStringLiteral("Betöltött rendelések: 0")));
        // Closing the window ends the modal loop started by trigger() below.
        frm->reject();
    });
    QAction* a = menu("aOpti");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();

    // Exactly two invoices are added, one each for r1 and r4.
    EXPECT_EQ(documents(), before + 2);
    EXPECT_EQ(state("r1.xml"), QStringLiteral("I"));
    EXPECT_EQ(state("r2.xml"), QStringLiteral("X"));
    EXPECT_EQ(state("r3.xml"), QStringLiteral("N"));
    EXPECT_EQ(state("r4.XML"), QStringLiteral("I"));
    EXPECT_EQ(state("jegyzet.txt"), QStringLiteral("-"));

    docdata::DocumentStore store;
    const int key = sqlInt(QStringLiteral("SELECT szla FROM opti WHERE opti = 'r1.xml'"), {}, 0);
    const auto doc = headerreads::readHeader(store, key);
    ASSERT_TRUE(doc.has_value());
    EXPECT_FALSE(doc->booked);
    EXPECT_EQ(doc->kind, DocKind::Invoice);
    EXPECT_EQ(doc->customerName, QStringLiteral("Optika Kft."));
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT ugyfel_nev FROM opti WHERE opti = 'r1.xml'"), QString()),
        QStringLiteral("Optika Kft."));
    const auto lines = store.lines(key, false);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].item, QStringLiteral("LEN-1"));
    // The side value 1 gives the "(Jobb)" suffix on the name; the decimal comma in the name is
    // kept as text.
    EXPECT_EQ(lines[0].name, QStringLiteral("Lencse öntött 1,5 (Jobb)"));
    EXPECT_EQ(lines[0].quantity.toString(2), QStringLiteral("2.00"));
    EXPECT_EQ(lines[1].name, QStringLiteral("Lencse vékony (Bal)"));
    // 2 x 1500 + 1 x 800 at 27 %.
    const docdata::Totals t = store.totals(key, false);
    EXPECT_EQ(t.net.toString(2), QStringLiteral("3800.00"));
    EXPECT_EQ(t.vat.toString(2), QStringLiteral("1026.00"));
    EXPECT_EQ(t.gross.toString(2), QStringLiteral("4826.00"));

    // The Windows-1250 order: the position before its header is left out.
    const int key4 = sqlInt(QStringLiteral("SELECT szla FROM opti WHERE opti = 'r4.XML'"), {}, 0);
    // One line is left: the ELOTTE position before the header is dropped, and only "T" remains.
    const auto lines4 = store.lines(key4, false);
    ASSERT_EQ(lines4.size(), 1);
    EXPECT_EQ(lines4[0].name, QStringLiteral("Tűz (Bal)"));
}

// The search box narrows the list to the names holding the typed word (a letter typed on the
// grid starts it, the arrow keys go back to the grid), and "Generál" loads only the orders the
// list shows.
TEST_F(OptiTest, SearchBoxNarrowsTheListAndWhatIsLoaded) {
    start();
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_OptiBetoltes*>(w);
        ASSERT_NE(frm, nullptr);
        imports::pressButton(frm, "aBeolvas");
        ASSERT_EQ(frm->list()->rowCount(), 4);
        auto* search = frm->findChild<QLineEdit*>(QStringLiteral("edKeres"));
        ASSERT_NE(search, nullptr);
        frm->grid()->setFocus();
        // A letter typed on the grid moves into the search box as its first character.
        QTest::keyClick(frm->grid(), Qt::Key_R);
        EXPECT_EQ(search->text(), QStringLiteral("r"));
        // The search text "r4" leaves only r4.XML, which becomes the current row.
        QTest::keyClick(search, Qt::Key_4);
        EXPECT_EQ(frm->list()->rowCount(), 1);
        EXPECT_EQ(frm->list()->currentKey().toString(), QStringLiteral("r4.XML"));
        // The Down arrow hands focus back to the grid.
        QTest::keyClick(search, Qt::Key_Down);
        EXPECT_EQ(frm->focusWidget(), frm->grid());
        // Only the one row still shown is loaded, so r1 stays registered but unloaded ("N").
        frm->General(DocKind::Invoice);
        EXPECT_TRUE(sink.lastText().contains(QStringLiteral("Betöltött rendelések: 1")))
            << sink.lastText().toStdString();
        frm->reject();
    });
    QAction* a = menu("aOpti");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(state("r4.XML"), QStringLiteral("I"));
    EXPECT_EQ(state("r1.xml"), QStringLiteral("N"));
}

// The attributes are read by an XML parser. Entities are decoded ("&amp;", "&#233;", "&quot;").
// The quotes and space in "'12 34'" are dropped, giving 1234. A non-numeric value reads as 0, and
// " 1 " is trimmed to side 1, which gives "(Jobb)".
TEST(optiRendelesOlvas, AttributesByTheXmlParser) {
    const OptiRendeles r = optiRendelesOlvas(
        "<order><ord cusKey2=\"'12 34'\"/>"
        "<ordp type=\"A&amp;B\" name=\"K&#233;k &quot;x&quot;\" value=\"abc\" qty=\"1.5\" "
        "side=\" 1 \"/></order>");
    EXPECT_TRUE(r.hiba.isEmpty());
    EXPECT_EQ(r.ugyfelkod, 1234);
    ASSERT_EQ(r.tetelek.size(), 1);
    EXPECT_EQ(r.tetelek[0].cikkszam, QStringLiteral("A&B"));
    EXPECT_EQ(r.tetelek[0].nev, QStringLiteral("Kék \"x\" (Jobb)"));
    EXPECT_EQ(r.tetelek[0].ar.toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(r.tetelek[0].db.toString(2), QStringLiteral("1.50"));
    // An unclosed document yields a non-empty hiba instead of a partial order.
    EXPECT_FALSE(optiRendelesOlvas("<order><ord cusKey2=\"1\">").hiba.isEmpty());
}
