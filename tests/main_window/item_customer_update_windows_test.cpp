// The item and customer update windows opened from their menu entries: items from the
// clipboard with a column unticked, customers downloaded from a local web server (a missing
// address loads nothing), each with its result dialog and the rows after.

#include "foundation/dialogs/InpMemo.h"
#include "interfaces/TorzsFrissit.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/MainWindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolBar>

namespace {

class FrissitTest : public MainwinDemoTest {
public:
    // Looks up a main-window menu action by its object name, given as a Latin-1 C string.
    QAction* menu(const char* name) { return menuAction(QString::fromLatin1(name)); }
};

// The next "Eredmény" dialog over Owner: its text into Out, then closed.
void captureResult(QString* out, QWidget* owner) {
    // This must be armed before the button that opens the result dialog is pressed, because the
    // dialog is modal and the press only returns once the handler has closed it.
    onNextModal(
        [out](QWidget* w) {
            auto* memo = qobject_cast<Tfrm_Memo*>(w);
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->windowTitle(), QStringLiteral("Eredmény"));
            *out = memo->lines().join(QLatin1Char('\n'));
            memo->reject();
        },
        owner);
}

// Returns the texts of the list items whose tick state equals Ticked, in list order. Passing false
// gives the unticked items, such as "[db]" and "[nincs_ilyen]" in the clipboard case.
QStringList entries(QListWidget* list, bool ticked) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if ((list->item(i)->checkState() == Qt::Checked) == ticked)
            out << list->item(i)->text();
    return out;
}

} // namespace

TEST_F(FrissitTest, ItemsFromTheClipboardWithAColumnUnticked) {
    start();
    QString result;
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_TorzsFrissit*>(w);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(frm->windowTitle(), QStringLiteral("Cikktörzs frissítés"));
        // Downloading is offered only for a web address.
        EXPECT_FALSE(frm->findChild<QAction*>(QStringLiteral("aLetolt"))->isVisible());
        // The clipboard text has a header and two rows. Row IMP-2 carries "abc" in the price
        // column so that the effect of unticking that column can be checked.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Cikkszam;Cikkszam_nev;netto;db;nincs_ilyen\n"
                           "IMP-1;Import alma;12,5;7;x\n"
                           "IMP-2;Import körte;abc;1;x\n"));
        imports::pressButton(frm, "aVagolap");
        EXPECT_EQ(entries(frm->oszlopok, true),
                  QStringList({"[cikkszam]", "[cikkszam_nev]", "[netto]"}));
        EXPECT_EQ(entries(frm->oszlopok, false), QStringList({"[db]", "[nincs_ilyen]"}));
        frm->oszlopok->item(2)->setCheckState(Qt::Unchecked);
        captureResult(&result, frm);
        imports::pressButton(frm, "aImport");
        frm->reject();
    });
    QAction* a = menu("aCikktorzsFrissit");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(result.contains(QStringLiteral("Új cikkek száma: 2"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("\nIMP-1;Import alma\n")));
    // The unticked price is not read, so its bad value refuses nothing.
    EXPECT_TRUE(result.contains(QStringLiteral("Hibás, be nem töltött sorok száma: 0")));
    // The net price is stored as 0 even though IMP-1 had 12,5, because its column was unticked.
    // The db value is 0 as well, because "[db]" was never ticked.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(cikkszam_nev, '|', netto, '|', db) FROM "
                                    "cikkszam WHERE cikkszam = 'IMP-1'"),
                     QString()),
              QStringLiteral("Import alma|0.000000|0.000"));
    EXPECT_EQ(LastAction, QStringLiteral("frm_CikktorzsFrissit.aImport"));
}

TEST_F(FrissitTest, CustomersDownloadedFromAWebAddress) {
    // The web server serves files from this folder, so ugyfel.csv becomes reachable over HTTP and
    // nincs.csv does not exist.
    const QString root = dir.filePath("web");
    ASSERT_TRUE(QDir().mkpath(root));
    {
        QFile f(root + QStringLiteral("/ugyfel.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ugyfelkod;ugyfel_nev;szla_varos\r\n"
                "90001;\xc3\x81rv\xc3\xadzt\xc5\xb1r\xc5\x91 Kft.;Szeged\r\n"
                "x;Rossz;Eger\r\n");
    }
    imports::WebServer server(root);
    // The test waits up to 10 seconds for the server to accept connections before the window is
    // opened.
    QTRY_VERIFY_WITH_TIMEOUT(server.ready(), 10000);
    start();
    const QString target = dir.filePath("letoltott.csv");
    QString result;
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_TorzsFrissit*>(w);
        ASSERT_NE(frm, nullptr);
        EXPECT_EQ(frm->windowTitle(), QStringLiteral("Ügyféltörzs frissítés"));
        ASSERT_NE(frm->mezok, nullptr);
        EXPECT_FALSE(
            frm->mezok->findItems(QStringLiteral("ugyfel_nev"), Qt::MatchExactly).isEmpty());
        // The choice in eleres is set before the addresses are typed.
        frm->eleres->setCurrentIndex(1);
        frm->eLocal->setText(target);
        // A missing file: the message, and nothing loaded.
        frm->eHttp->setText(QStringLiteral("http://127.0.0.1:%1/nincs.csv").arg(server.port()));
        imports::pressButton(frm, "aLetolt");
        EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("A letöltés nem sikerült")))
            << sink.lastText().toStdString();
        // A failed download leaves the text area empty, so nothing could be imported from it.
        EXPECT_TRUE(frm->szoveg->toPlainText().isEmpty());
        frm->eHttp->setText(QStringLiteral("http://127.0.0.1:%1/ugyfel.csv").arg(server.port()));
        imports::pressButton(frm, "aLetolt");
        EXPECT_EQ(sink.lastText(), QStringLiteral("File letöltés kész."));
        // A successful download is saved to the path typed into eLocal, and that path becomes the
        // window's local file.
        EXPECT_EQ(frm->localFile(), target);
        EXPECT_EQ(entries(frm->oszlopok, true),
                  QStringList({"[ugyfelkod]", "[ugyfel_nev]", "[szla_varos]"}));
        captureResult(&result, frm);
        imports::pressButton(frm, "aImport");
        frm->reject();
    });
    QAction* a = menu("aUgyfelFrissit");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    // Only customer 90001 is added, and the row with key "x" is refused.
    EXPECT_TRUE(result.contains(QStringLiteral("Új ügyfelek száma: 1"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("3. sor: [ugyfelkod] nem egész szám: „x”")));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(ugyfel_nev, '|', szla_varos) FROM ugyfel "
                                    "WHERE ugyfelkod = 90001"),
                     QString()),
              QStringLiteral("Árvíztűrő Kft.|Szeged"));
}
