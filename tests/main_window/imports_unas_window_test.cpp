// The webshop window opened from its menu entry: an export loaded, the order's candidate
// customer taken with "Ez a jó", the order invoiced with "Számláz" and gone from the list; an
// open line deleted, an invoiced order refused.

#include "interfaces/Unas.h"
#include "tests/interfaces/imports_seged.h"
#include "tests/main_window/mainroad_mainwin_seged.h"

#include <QFile>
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
    SqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99002, "
                           "'Ablak Teszt Bt')"));
    const int customer =
        SqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99002"), 0);
    const QString path = dir.filePath("unas.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QList<QByteArray> header(43, "Oszlop");
        f.write(header.join('\t') + "\r\n" + exportLine("\"W-1\"", "\"WA\"", "1270") +
                exportLine("\"W-1\"", "\"WB\"", "2540") + exportLine("\"W-2\"", "\"WA\"", "1270"));
    }
    start();
    OnNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_Unas*>(w);
        ASSERT_NE(frm, nullptr);
        frm->FileBetolt(path);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Betöltött új rendeléstételek: 3"));
        ASSERT_EQ(frm->list()->rowCount(), 3);
        // Without a customer the order is refused.
        imports::Press(frm, "aSzamlaz");
        EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs megadva ügyfél"));
        // The first line's orderer is the candidate.
        ASSERT_GE(frm->candidates()->rowCount(), 1);
        EXPECT_EQ(frm->candidates()->currentKey().toInt(), customer);
        imports::Press(frm, "aEzAJo");
        imports::Press(frm, "aSzamlaz");
        // Both lines of W-1 are invoiced; W-2 stays.
        EXPECT_EQ(frm->list()->rowCount(), 1);
        imports::Press(frm, "aTorol");
        EXPECT_EQ(frm->list()->rowCount(), 0);
        frm->reject();
    });
    QAction* a = menu("aUnas");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    const int doc =
        SqlInt(QStringLiteral("SELECT MAX(szla) FROM unas WHERE rendelesszam = 'W-1'"), {}, 0);
    ASSERT_GT(doc, 0);
    EXPECT_EQ(SqlInt(QStringLiteral("SELECT ugyfel FROM szla WHERE szla = ?"), {doc}, 0), customer);
    EXPECT_EQ(SqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?"), {doc}, 0), 2);
    EXPECT_EQ(SqlInt(QStringLiteral("SELECT COUNT(*) FROM unas WHERE rendelesszam = 'W-2'"), 0), 0);
}
