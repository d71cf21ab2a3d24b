// The rights of a logged-in clerk in the main window: the look-back right
// limits every document filter and the search, and a double click runs
// the edit command through the one right test.

#include "admin/LoginAblak.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"
#include "tests/support/TestSettings.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

class ClerkWindow : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        settings.emplace(dir);
        szolgaltatasokRegisztral();
        testdb::adminExec("UPDATE beallit SET belepjelszo = 'I'");
        // Issues invoices and proformas, may not look back.
        testdb::adminExec(
            "INSERT INTO felhasznalo (felhasznalo, jelszomd5, telephely, szamlazhat, proformazhat, "
            "bejovotlathat, globalnezet) VALUES ('kata', ?, 1, 'I', 'I', 'I', 'I')",
            {jelszoHash("k1").value()});
        // The window runs on the program's restricted account.
        account = testdb::programAccount(params, QStringLiteral("pc_")).user;
        ASSERT_FALSE(HasFailure());
        const int days[] = {0, 20, 45, 400};
        for (const char* kind : {"S", "P", "B"})
            for (int d : days)
                testdb::adminExec(
                    QStringLiteral("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, "
                                   "ugyfel_nev, telephely) VALUES (?, 'N', CURDATE() - "
                                   "INTERVAL ? DAY, CONCAT(?, '-', ?), CONCAT('Vevő ', ?), 1)"),
                    {QString::fromLatin1(kind), d, QString::fromLatin1(kind), d, d});
    }
    void TearDown() override {
        if (!account.isEmpty())
            testdb::runSqlScript("mysql", "DROP USER IF EXISTS '" + account + "'@'localhost';");
        settings.reset();
        DbTest::TearDown();
    }
    // Starts the window; the login window is answered by keys as "kata".
    // The timer watches for it until it comes, however slow the machine, and
    // answers it again while it stays open (a busy machine may not have made
    // it the active window yet when the first answer came): a login window
    // that nobody answers would hold the test until its time-out.
    bool startAsClerk(Tfrm_Main& w) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            Tfrm_Login* login = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<Tfrm_Login*>(top); l != nullptr && l->isVisible())
                    login = l;
            if (login == nullptr)
                return;
            login->findChild<QLineEdit*>("edFelhasznalo")->clear();
            login->findChild<QLineEdit*>("edJelszo")->clear();
            login->findChild<QLineEdit*>("edFelhasznalo")->setFocus();
            QTest::keyClicks(login->findChild<QLineEdit*>("edFelhasznalo"), "kata");
            QTest::keyClick(login->findChild<QLineEdit*>("edFelhasznalo"), Qt::Key_Return);
            login->findChild<QLineEdit*>("edJelszo")->setFocus();
            QTest::keyClicks(login->findChild<QLineEdit*>("edJelszo"), "k1");
            QTest::keyClick(login->findChild<QLineEdit*>("edJelszo"), Qt::Key_Return);
        });
        answer.start(200);
        const QStringList args = {
            "Pennar", "--db-name=" + params.database, "--db-host=" + params.host,
            "--db-port=" + QString::number(params.port), "--db-user=" + account};
        QProcessEnvironment env;
        env.insert("PENNAR_DB_PASSWORD", "program-jelszo");
        return w.FormCreate(args, env);
    }

    QTemporaryDir dir;
    std::optional<TestSettings> settings;
    QString account;
    TestMsgSink sink;
};

TEST_F(ClerkWindow, LookBackRightLimitsEveryFilterAndTheSearch) {
    Tfrm_Main w;
    ASSERT_TRUE(startAsClerk(w));
    ASSERT_EQ(Beall.Felhasznalo, "kata");
    ASSERT_FALSE(Beall.Visszanezhet);
    // Documents of 0, 20, 45 and 400 days ago in each list: only the two
    // within a month are ever shown.
    struct Case {
        int view;
        DocFilter filter;
        int rows;
    } cases[] = {
        {ViewSzla, DocFilter::UtolsoHonap, 2},  {ViewSzla, DocFilter::Osszes, 2},
        {ViewSzla, DocFilter::Konyveletlen, 2}, {ViewSzla, DocFilter::Idoszak, 2},
        {ViewBejovo, DocFilter::BOsszes, 2},    {ViewProforma, DocFilter::POsszes, 2},
        {ViewProforma, DocFilter::PNemTelj, 2},
    };
    w.lists().setPeriod(QDate::currentDate().addYears(-2), QDate::currentDate());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " " << int(c.filter));
        w.lists().selectView(c.view);
        w.lists().setDocFilter(c.view, c.filter);
        ASSERT_NE(w.lists().dataset(c.view), nullptr);
        EXPECT_EQ(w.lists().dataset(c.view)->totalCount(), c.rows);
    }
    // The search of the invoice list finds the old document's number in no
    // filter either.
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().searchChanged(ViewSzla, "S-400");
    EXPECT_EQ(w.lists().dataset(ViewSzla)->totalCount(), 0);
    w.lists().searchChanged(ViewSzla, "S-20");
    EXPECT_EQ(w.lists().dataset(ViewSzla)->totalCount(), 1);
    w.findChild<QTimer*>("PirelTimer")->stop();
}

TEST_F(ClerkWindow, DoubleClickRunsTheEditCommandThroughItsRight) {
    testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'N' WHERE felhasznalo = 'kata'");
    Tfrm_Main w;
    ASSERT_TRUE(startAsClerk(w));
    ASSERT_FALSE(Beall.Szamlazhat);
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::UtolsoHonap);
    QTableView* grid = w.lists().grid(ViewSzla);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->rowCount(), 0);
    int opened = 0;
    registerMainCommand(ActionId::aSzerkeszt, [&opened] { ++opened; });
    sink.shown.clear();
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(LastAction, "frm_Main.aSzerkeszt");
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(opened, 0);
    w.findChild<QTimer*>("PirelTimer")->stop();
}

} // namespace
