// Invoices whose report failed go out again by themselves, exactly once. With
// "Pirel Figyelő indítása" on, the main windows of two workstations (this
// process and a child process, each on a connection of its own through a
// program account) send an invoice booked while the online invoice service
// was down once it is up, and ask its status; with the setting off, the
// booking message names the command that sends it and nothing goes out by
// itself.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"

#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "foundation/text/IniFile.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NavDouble.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <iostream>
#include <memory>

using namespace navseged;

namespace {

const char* const kDbVar = "PENNAR_UJRAKULD_DB";
const char* const kUserVar = "PENNAR_UJRAKULD_USER";
const char* const kStopVar = "PENNAR_UJRAKULD_STOP";
// What the second workstation writes on its output: started, and one poll tick.
const char kKesz[] = "@munkaallomas-kesz@";
const char kTick[] = "@tick@";

// "Pirel Figyelő indítása" in the workstation's settings file.
void figyeloBeallitas(bool on) {
    QDir().mkpath(QFileInfo(IniPath).path());
    IniFile ini(IniPath);
    ini.writeBool(QStringLiteral("Pirel"), QStringLiteral("KellPirelFigyelo"), on);
    ASSERT_TRUE(ini.save());
}

// The start-up as the program body runs it, on the workstation's account.
bool startOn(Tfrm_Main& w, const ConnParams& account) {
    const QStringList args = {
        "Pennar", "--db-name=" + account.database, "--db-host=" + account.host,
        "--db-port=" + QString::number(account.port), "--db-user=" + account.user};
    QProcessEnvironment env;
    env.insert(QStringLiteral("PENNAR_DB_PASSWORD"), account.password);
    return w.FormCreate(args, env);
}

// The poll waits a minute between ticks while one invoice waits; the test
// shortens the wait of a running poll, the ticks themselves run as in the
// program.
void gyorsit(Tfrm_Main& w) {
    QTimer* t = w.findChild<QTimer*>("PirelTimer");
    if (t->isActive() && t->interval() > 100)
        t->setInterval(100);
}

QStringList varakozok() {
    QStringList out;
    sqlFillList(out, QStringLiteral("SELECT szla FROM vw_pirelkuldendo ORDER BY szla"));
    return out;
}

} // namespace

// The second workstation, run in a child process by the test below (this
// program started again with this test alone): its main window starts on its
// own account with the setting on and runs until the test tells it to stop.
TEST(DISABLED_UjrakuldoMunkaallomas, Fut) {
    const QByteArray db = qgetenv(kDbVar);
    ASSERT_FALSE(db.isEmpty()) << "started only by the re-send test";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestSettings settings(dir);
    szolgaltatasokRegisztral();
    figyeloBeallitas(true);
    TestMsgSink sink;
    ConnParams account = testdb::serverConnParams();
    account.database = QString::fromUtf8(db);
    account.user = QString::fromUtf8(qgetenv(kUserVar));
    account.password = QStringLiteral("program-jelszo");
    {
        Tfrm_Main w;
        ASSERT_TRUE(startOn(w, account)) << sink.texts().join(" | ").toStdString();
        ASSERT_TRUE(Beall.KellPirelFigyelo);
        ASSERT_TRUE(w.findChild<QTimer*>("PirelTimer")->isActive());
        QObject::connect(w.findChild<QTimer*>("PirelTimer"), &QTimer::timeout,
                         [] { std::cout << kTick << std::flush; });
        std::cout << kKesz << std::flush;
        const QString stop = QString::fromUtf8(qgetenv(kStopVar));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                gyorsit(w);
                return QFile::exists(stop);
            },
            240000));
        // The poll shows the user nothing.
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        w.findChild<QTimer*>("PirelTimer")->stop();
    }
}

namespace {

class Ujrakuldes : public MainwinDemoTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        MainwinDemoTest::SetUp();
        if (HasFailure())
            return;
        alapadatok(nav);
        nav.setOutcome(NavDouble::Outcome::Done);
        // The owner's online credentials, as the start-up reads them.
        const NavDouble::User u = navUser();
        sqlExec("UPDATE tulajdonos SET pirel_login = ?, pirel_pwd = ?, pirel_xmlsign = ?, "
                "pirel_exchange = ?",
                {u.login, u.password, u.signKey, u.exchangeKey});
        // Each workstation on an account of its own, as an install makes it.
        elso = testdb::programAccount(params, QStringLiteral("uk1_"));
        masodik = testdb::programAccount(params, QStringLiteral("uk2_"));
        // Booking here opens no window: one that came would be reported.
        windows.start();
    }
    void TearDown() override {
        if (child && child->state() != QProcess::NotRunning) {
            child->kill();
            child->waitForFinished(10000);
        }
        child.reset();
        win.reset();
        frm_Main = nullptr;
        EXPECT_TRUE(windows.hibak.isEmpty()) << windows.hibak.join("; ").toStdString();
        setDocumentOutput(nullptr);
        testdb::dropAccount(elso);
        testdb::dropAccount(masodik);
        MainwinDemoTest::TearDown();
    }
    // This workstation's window on its account, the poll's ticks counted.
    Tfrm_Main& startFirst() {
        win = std::make_unique<Tfrm_Main>();
        EXPECT_TRUE(startOn(*win, elso)) << sink.texts().join(" | ").toStdString();
        frm_Main = win.get();
        QObject::connect(win->findChild<QTimer*>("PirelTimer"), &QTimer::timeout,
                         [this] { ++ticks; });
        return *win;
    }
    void startSecond() {
        child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVar), params.database);
        env.insert(QString::fromLatin1(kUserVar), masodik.user);
        env.insert(QString::fromLatin1(kStopVar), stopFile());
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=DISABLED_UjrakuldoMunkaallomas.Fut")});
        ASSERT_TRUE(child->waitForStarted(10000));
    }
    QString stopFile() const { return dir.filePath(QStringLiteral("megall")); }
    QByteArray childOutput() {
        if (child)
            output += child->readAll();
        return output;
    }
    int childTicks() { return int(childOutput().count(kTick)); }
    // The child's output without its tick marks, for a failure's message.
    std::string childLog() { return QByteArray(childOutput()).replace(kTick, "").toStdString(); }
    // Booked while the service is down: the booking's message.
    QString bookedWhileDown(int& szla) {
        szla = piszkozat("S", 1, {{"A4-80", 2, 1890, 1}, {"TOLL-KEK", 5, 120, 1}});
        sink.shown.clear();
        EXPECT_FALSE(szlaKonyvel(szla, false));
        EXPECT_EQ(invoiceColumn(szla, "konyvelve"), "I");
        EXPECT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        return sink.lastText();
    }

    NavDouble nav;
    editorteszt::ModalLepesek windows;
    ConnParams elso;
    ConnParams masodik;
    std::unique_ptr<QProcess> child;
    QByteArray output;
    int ticks = 0;
};

} // namespace

TEST_F(Ujrakuldes, WatcherOnSendsTheWaitingInvoiceOnceFromTwoWorkstations) {
    figyeloBeallitas(true);
    // Down: every request gets the maintenance page.
    nav.setFault(NavDouble::Fault::Html503);
    Tfrm_Main& w = startFirst();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Beall.KellPirelFigyelo);
    ASSERT_TRUE(w.findChild<QTimer*>("PirelTimer")->isActive());
    ASSERT_EQ(varakozok(), QStringList());

    int k = 0;
    const QString text = bookedWhileDown(k);
    const QString szam = invoiceColumn(k, "szlastr");
    EXPECT_TRUE(text.startsWith("A bizonylat könyvelve, száma: " + szam +
                                ".\r\nA NAV-nak nem sikerült beküldeni. Oka: Hiba a token "
                                "lekérés közben: "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\nA beküldendők között marad: a program magától újra beküldi, "
                              "amint a NAV elérhető és a beállítások rendben vannak (kézzel: "
                              "„NAV Online feltöltés”)."))
        << text.toStdString();
    EXPECT_EQ(varakozok(), QStringList{QString::number(k)});

    // The second workstation starts; both keep trying while the service is down.
    startSecond();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gyorsit(w);
            return childOutput().contains(kKesz);
        },
        120000))
        << childLog();
    const int tokensBefore = serviceCalls(nav, "tokenExchange");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gyorsit(w);
            return serviceCalls(nav, "tokenExchange") >= tokensBefore + 4 && childTicks() >= 2 &&
                   ticks >= 2;
        },
        60000))
        << childLog();
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
    EXPECT_EQ(varakozok(), QStringList{QString::number(k)});

    // Up: the invoice goes out and its status is asked, nobody doing anything.
    nav.setFault(NavDouble::Fault::None);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gyorsit(w);
            return invoiceColumn(k, "nav2") == QLatin1String("DONE");
        },
        90000))
        << invoiceColumn(k, "nav1").toStdString() << " " << childLog();
    // Both go on ticking a while: nothing more is sent.
    const int sajat = ticks;
    const int masik = childTicks();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gyorsit(w);
            return ticks >= sajat + 3 && childTicks() >= masik + 3;
        },
        60000))
        << childLog();

    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    const QList<NavDouble::Transaction> tr = nav.transactions();
    ASSERT_EQ(tr.size(), 1);
    EXPECT_EQ(tr.first().invoiceNumber, szam);
    EXPECT_EQ(tr.first().schemaErrors, "");
    EXPECT_EQ(invoiceColumn(k, "nav1"), "OK");
    EXPECT_EQ(invoiceColumn(k, "trid"), tr.first().id);
    EXPECT_EQ(varakozok(), QStringList());
    {
        QSqlDatabase admin = openNamedConnection(QStringLiteral("ellenor"), params);
        EXPECT_EQ(testdb::textOf(admin, QStringLiteral("SELECT COUNT(*) FROM pirel_foglalas")),
                  "0");
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ellenor"));
    // The ticks showed this workstation nothing either.
    EXPECT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();

    QFile stop(stopFile());
    ASSERT_TRUE(stop.open(QIODevice::WriteOnly));
    stop.close();
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitCode(), 0) << childLog();
    EXPECT_TRUE(childOutput().contains("[  PASSED  ] 1 test")) << childLog();
    w.findChild<QTimer*>("PirelTimer")->stop();
}

TEST_F(Ujrakuldes, WatcherOffNamesTheCommandAndSendsNothingByItself) {
    figyeloBeallitas(false);
    nav.setFault(NavDouble::Fault::Html503);
    Tfrm_Main& w = startFirst();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(Beall.KellPirelFigyelo);
    ASSERT_TRUE(w.findChild<QTimer*>("PirelTimer")->isActive());

    int k = 0;
    const QString text = bookedWhileDown(k);
    EXPECT_TRUE(text.endsWith(
        "\r\nA beküldendők között marad, a program magától nem küldi be. Küldje be kézzel: a "
        "Számlák listáján rajta állva a „Számlázás” menü „NAV Online feltöltés” parancsával "
        "(Ctrl+Alt+F5, rendszergazdai joggal), amint a NAV elérhető és a beállítások rendben "
        "vannak.\r\n(A „Pirel Figyelő indítása” beállítással a program magától küldi be a "
        "várakozókat.)"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("újra beküldi")) << text.toStdString();

    // Up, and the poll ticks: it sends nothing (no token is even asked for).
    nav.setFault(NavDouble::Fault::None);
    const int before = ticks;
    const int tokens = serviceCalls(nav, "tokenExchange");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            gyorsit(w);
            return ticks >= before + 3;
        },
        60000));
    EXPECT_EQ(serviceCalls(nav, "tokenExchange"), tokens);
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
    EXPECT_EQ(varakozok(), QStringList{QString::number(k)});

    // The command the message names, where it names it, sends it once.
    QAction* upload = nullptr;
    QString menu;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu() != nullptr)
            for (QAction* a : top->menu()->actions())
                if (a->objectName() == QLatin1String("aPirel")) {
                    upload = a;
                    menu = top->text().remove(QLatin1Char('&'));
                }
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(menu, "Számlázás");
    EXPECT_EQ(upload->text().remove(QLatin1Char('&')), "NAV Online feltöltés");
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    sink.shown.clear();
    upload->trigger();
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    EXPECT_EQ(invoiceColumn(k, "nav1"), "OK");
    EXPECT_EQ(varakozok(), QStringList());
    w.findChild<QTimer*>("PirelTimer")->stop();
}
