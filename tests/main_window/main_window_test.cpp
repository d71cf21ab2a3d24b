// The main window against a real database: start-up steps, lists, paging,
// view switch, timers, notices, reconnect and the command table.
#include "PennarPaths.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Actions.h"
#include "main_window/ListController.h"
#include "main_window/Main.h"
#include "main_window/Sugo.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/SummaryFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The notices' links are kept, not opened.
template <class Base> class WindowTestT : public MainwinTestT<Base> {
protected:
    // Plans are only recorded, so the notice test reads launcher.plans() to see what a click would
    // have opened.
    actionpdf::RecordingLauncher launcher;
};

using WindowTest = WindowTestT<DbTest>;
using DemoWindowTest = WindowTestT<DemoDbTest>;

// Adds a bare document of the given type, issued daysAgo days before the server's date. Its
// customer name is "Vevő " plus the number, so every document has a name of its own.
void insertDoc(const QString& kind, int daysAgo, const QString& number,
               const QString& booked = "N") {
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) VALUES (?, ?, "
        "CURDATE() - INTERVAL ? DAY, ?, CONCAT('Vevő ', ?))",
        {kind, booked, daysAgo, number, number});
}

} // namespace

// The database version is set away from the program's own. The first answer confirms the message
// and the second, Yes, answers the update question, which is what updateRequested() reports.
TEST_F(WindowTest, VersionMismatchStopsWithTheMessageAndTheUpdateQuestion) {
    testdb::adminExec("UPDATE verzio SET verzio = '24.0.1.1000'");
    sink.answers = {IdOk, IdYes};
    Tfrm_Main w;
    EXPECT_FALSE(runStart(w));
    EXPECT_TRUE(StartFailed);
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].text, "Eltérő verziók, hiba lehetséges, frissítse programját, "
                                  "adatbázisát\r\nadatbázis : 24.0.1.1000\r\nprogram: 24.0.1.1388");
    EXPECT_EQ(sink.shown[1].caption, "Kérdés");
    EXPECT_TRUE(w.updateRequested());
}

// The first start stands for a cancelled pick: the fake picker returns -1 and beallit keeps 999.
// In the second start the picker gets -1 as the current value with pick set, and its choice is
// stored both in the table and in Beall.
TEST_F(WindowTest, MissingDefaultPaymentTypeIsAskedAndACancelStoresNothing) {
    sqlExec("UPDATE beallit SET alapfiztip = 999");
    {
        Tfrm_Main w;
        // Registered after the window: it answers the window's own pickers.
        MainwinFakeServices services;
        services.paymentTypePick = [](int, bool) { return -1; };
        ASSERT_TRUE(runStart(w)) << sink.lastText().toStdString();
    }
    EXPECT_TRUE(sink.texts().contains("Alap fizetési mód nincs beállítva. Állítsd be!"));
    EXPECT_EQ(sqlInt("SELECT alapfiztip FROM beallit", 0), 999);

    const int existing = sqlInt("SELECT MIN(fiztip) FROM fiztip", 0);
    ASSERT_GT(existing, 0);
    Tfrm_Main w;
    MainwinFakeServices services;
    services.paymentTypePick = [existing](int current, bool pick) {
        EXPECT_EQ(current, -1);
        EXPECT_TRUE(pick);
        return existing;
    };
    ASSERT_TRUE(runStart(w));
    EXPECT_EQ(sqlInt("SELECT alapfiztip FROM beallit", 0), existing);
    EXPECT_EQ(Beall.Alapfiztip, existing);
}

// With a 30-day limit, the 31-day-old offer and the 45-day-old proforma become cancelled and
// booked ("II"). The offer exactly 30 days old and the 45-day-old invoice stay "NN".
TEST_F(WindowTest, StaleOffersAndProformasAreCancelledAfterTheLimit) {
    sqlExec("UPDATE beallit SET arajanlatlejar = 30");
    insertDoc("A", 31, "A-31");
    insertDoc("A", 30, "A-30");
    insertDoc("P", 45, "P-45");
    insertDoc("S", 45, "S-45");
    const int old = sqlInt("SELECT szla FROM szla WHERE szlastr = 'A-31'", 0);
    // A-31 gets one line in szla_sor1, so the final checks can see the cancel move it into
    // szla_sor.
    testdb::adminExec("INSERT INTO szla_sor1 (szla, sor, cikkszam, db) VALUES (?, 1, 'X', 2)",
                      {old});
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w)) << sink.lastText().toStdString();
    EXPECT_EQ(sqlStr("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szlastr = 'A-31'", ""),
              "II");
    EXPECT_EQ(sqlStr("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szlastr = 'P-45'", ""),
              "II");
    EXPECT_EQ(sqlStr("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szlastr = 'A-30'", ""),
              "NN");
    EXPECT_EQ(sqlStr("SELECT CONCAT(storno, konyvelve) FROM szla WHERE szlastr = 'S-45'", ""),
              "NN");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_sor WHERE szla = ?", {old}, 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {old}, 0), 0);
}

// With vanszb on and vancmr off, the window still ends its tabs with "CMR" and "Sz.B", nine in
// all.
TEST_F(WindowTest, TabSetFollowsTheSettings) {
    EXPECT_EQ(tabCaptions(false, false).size(), 7);
    EXPECT_EQ(tabCaptions(true, false).last(), "CMR");
    sqlExec("UPDATE beallit SET vanszb = 'I', vancmr = 'N'");
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    QStringList tabs;
    for (int i = 0; i < w.lists().tabs()->count(); ++i)
        tabs << w.lists().tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Termékek", "Vevők", "Számlák", "Bejövő", "Proformák",
                                 "Árajánlatok", "Szállítók", "CMR", "Sz.B"}));
    EXPECT_EQ(w.windowTitle().left(8), "Pennar: ");
}

TEST_F(WindowTest, StartingWithAFileDoesNotSkipTheLogin) {
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'I'");
    // Every message the aborted start may still show is answered with Cancel.
    sink.defaultAnswer = IdCancel;
    EXPECT_TRUE(commandLineFileMode(startArgs({"file=/tmp/import.szla"})));
    // The login window cannot be answered here: closing it stands for a
    // cancel, which must stop the start without granting anything.
    bool loginShown = false;
    onNextModal([&loginShown](QWidget* login) {
        loginShown = true;
        login->close();
    });
    Tfrm_Main w;
    EXPECT_FALSE(runStart(w, {"file=/tmp/import.szla"}));
    EXPECT_TRUE(loginShown);
    EXPECT_FALSE(Beall.Rendszergazda);
    EXPECT_NE(Beall.Felhasznalo, "rendszergazda");
}

TEST_F(WindowTest, ListsPageByKeyAndSwitchBackToTheSameRow) {
    // i % 20 spreads the 450 invoices over 20 days. Days 0 to 9 get 23 each and days 10 to 19 get
    // 22 each, which the date-sorted positions below depend on.
    for (int i = 0; i < 450; ++i)
        insertDoc("S", i % 20, QString("S-%1").arg(i, 4, 10, QChar('0')));
    for (int i = 0; i < 5; ++i)
        insertDoc("P", 1, QString("P-%1").arg(i));
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    ASSERT_TRUE(d->isOpen());
    // The page is shown first; the count follows from a connection of its
    // own, and then the grid sees every row while the model holds the first
    // page.
    EXPECT_EQ(d->rowCount(), 200);
    QTRY_COMPARE_WITH_TIMEOUT(d->totalCount(), 450, 20000);
    EXPECT_EQ(d->rowCount(), 450);
    // Row 199 lies in the first 200-row page already read, so reaching it needs no statement.
    EXPECT_EQ(statementsForRow(d, 199), 0);
    // The text holds the total and the 1-based current row.
    EXPECT_EQ(d->countText(), "450: 1");
    // The last row reads the last page only (rows 400 to 449), nothing between.
    EXPECT_EQ(pageReadsOf(d, [d] { EXPECT_EQ(d->value(449, "szlastr").toString(), "S-0000"); }), 1);
    EXPECT_EQ(statementsForRow(d, 400), 0);
    // Row 399 belongs to the 200–399 page, not yet loaded, so exactly one more page read is
    // needed.
    EXPECT_EQ(pageReadsOf(d, [d] { d->value(399, "szlastr"); }), 1);

    // Typing in the search box of a list sorted by its number finds the
    // first number (in the list's order) that starts with the digits.
    const int expected = sqlInt("SELECT MAX(szla) FROM szla WHERE szlatip = 'S' AND "
                                "CAST(szla AS CHAR) LIKE '12%'",
                                0);
    ASSERT_TRUE(d->locatePrefix("szla", "12"));
    EXPECT_EQ(d->currentKey().toInt(), expected);
    // A prefix with no match returns false and leaves the current row where it was.
    EXPECT_FALSE(d->locatePrefix("szla", "Béta"));
    EXPECT_EQ(d->currentKey().toInt(), expected);

    // A row far down: the list loads the page around it only.
    const int far = sqlInt("SELECT szla FROM szla WHERE szlastr = 'S-0010'", 0);
    // Reopening drops the loaded pages, so locating the row has to load the page around it.
    d->open();
    ASSERT_TRUE(d->locateKey(far));
    EXPECT_EQ(d->currentKey().toInt(), far);
    EXPECT_EQ(statementsForRow(d, 400), 0);
    EXPECT_EQ(pageReadsOf(d, [d] { d->value(0, "szlastr"); }), 1);
    // S-0010 is the 11th document made; in falling key order it sits at 0-based row 439, shown as
    // "450: 440". Its page holds row 400 but not row 0.
    QTRY_COMPARE_WITH_TIMEOUT(d->countText(), QString("450: 440"), 20000);
    w.lists().StatuszFrissit(ViewSzla);

    w.lists().selectView(ViewProforma);
    // d itself now reports the five proformas, so the document views share this dataset object.
    // Switching back to the invoices must restore the remembered key.
    EXPECT_EQ(d->totalCount(), 5);
    w.lists().selectView(ViewVevo);
    w.lists().selectView(ViewSzla);
    EXPECT_EQ(d->currentKey().toInt(), far);

    // Sorting by a column keeps pages in that order, the key breaking ties:
    // by issue date the oldest day (19 days back: S-0019, S-0039 … S-0439)
    // comes first, each day's documents in the order they were made, also
    // across the page boundary at row 200 and on the last page.
    w.lists().sortBy(ViewSzla, "dat_kiadva");
    QTRY_VERIFY_WITH_TIMEOUT(d->countExact(), 20000);
    struct Placed {
        int row;
        const char* number;
    };
    // Days 19 down to 10 hold 22 documents each, taking rows 0–219. Day 19 covers rows 0–21 and
    // day 18 starts at row 22. Day 10 starts at 9 × 22 = 198 with S-0010, crossing row 200 at
    // S-0050. Day 9 starts at 220 with S-0009, and day 0 ends at row 449 with S-0440.
    const Placed byDate[] = {{0, "S-0019"},   {1, "S-0039"},   {21, "S-0439"},  {22, "S-0018"},
                             {198, "S-0010"}, {199, "S-0030"}, {200, "S-0050"}, {219, "S-0430"},
                             {220, "S-0009"}, {449, "S-0440"}};
    for (const Placed& p : byDate)
        EXPECT_EQ(d->value(p.row, "szlastr").toString(), p.number) << p.row;
    // The numbers are zero-padded to four digits, so text order equals numeric order.
    w.lists().sortBy(ViewSzla, "szlastr");
    QTRY_VERIFY_WITH_TIMEOUT(d->countExact(), 20000);
    EXPECT_EQ(d->value(0, "szlastr").toString(), "S-0000");
    EXPECT_EQ(d->value(399, "szlastr").toString(), "S-0399");
    EXPECT_EQ(w.lists().sortField(ViewSzla), "szlastr");

    // Search box in filter mode: typed text bound as a literal.
    w.lists().searchBox(ViewSzla)->setText("S-04");
    // "S-04" matches S-0400 to S-0449, fifty documents.
    EXPECT_EQ(d->totalCount(), 50);
    w.lists().searchBox(ViewSzla)->setText("x') OR (1=1");
    // The quote-and-OR text finds nothing: it is matched as plain text, not run as SQL.
    EXPECT_EQ(d->totalCount(), 0);
}

TEST_F(WindowTest, PollTimingAndClock) {
    struct Case {
        int pending, current, next;
    };
    // Traced from the table: with nothing waiting the current interval is kept; one waiting halves
    // 120000 to 60000; two waiting drop 60000 to 5000; five waiting stay at 5000.
    for (const Case& c : QList<Case>{{0, 120000, 120000},
                                     {1, 120000, 60000},
                                     {2, 60000, 5000},
                                     {5, 5000, 5000},
                                     {0, 60000, 60000},
                                     {0, 5000, 5000}})
        EXPECT_EQ(pollInterval(c.pending, c.current), c.next);
    // The clock statement must give the server's time to the minute, in the format shown here.
    EXPECT_EQ(sqlStr(clockSql(), ""), sqlStr("SELECT DATE_FORMAT(NOW(), '%Y.%m.%d %H:%i')", "-"));
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    // Clearing every other document's flag leaves N-1 and N-2 as the only waiting reports.
    sqlExec("UPDATE szla SET kellpirel = 'N'");
    insertDoc("S", 0, "N-1", "I");
    insertDoc("S", 0, "N-2", "I");
    sqlExec("UPDATE szla SET kellpirel = 'I', nav1 = 'OK', trid = 'T1', nav2 = '' WHERE szlastr "
            "LIKE 'N-%'");
    int asked = 0;
    registerMainCommand(ActionId::PirelStatuszLekerdez, [&asked] { ++asked; });
    // With server mode off, the window itself asks for statuses.
    Beall.Pirelserver = false;
    w.findChild<QTimer*>("PirelTimer")->setInterval(120000);
    // Two waiting statuses give a 5 s interval and one status request. After N-1 is done a single
    // one waits, giving a minute. With none waiting the minute is kept.
    w.PirelTick();
    EXPECT_EQ(w.findChild<QTimer*>("PirelTimer")->interval(), 5000);
    EXPECT_EQ(asked, 1);
    sqlExec("UPDATE szla SET nav2 = 'DONE' WHERE szlastr = 'N-1'");
    w.PirelTick();
    EXPECT_EQ(w.findChild<QTimer*>("PirelTimer")->interval(), 60000);
    sqlExec("UPDATE szla SET nav2 = 'DONE'");
    w.PirelTick();
    EXPECT_EQ(w.findChild<QTimer*>("PirelTimer")->interval(), 60000);
    w.findChild<QTimer*>("PirelTimer")->stop();
}

// With "Pirel Figyelő indítása" on, a tick first sends a booked invoice whose
// report is still waiting, then asks a status; the waiting invoices count for
// the next interval. Off, the waiting invoice is neither sent nor counted.
TEST_F(WindowTest, WatcherSettingSendsTheWaitingInvoicesOnTheTick) {
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    sqlExec("UPDATE szla SET kellpirel = 'N'");
    insertDoc("S", 0, "V-1", "I");
    insertDoc("S", 0, "V-2", "I");
    // V-1 was never sent (nav1 and trid empty); V-2 was sent and waits for its status.
    sqlExec("UPDATE szla SET kellpirel = 'I', nav1 = '', trid = '', nav2 = '' WHERE szlastr = "
            "'V-1'");
    sqlExec("UPDATE szla SET kellpirel = 'I', nav1 = 'OK', trid = 'T2', nav2 = '' WHERE szlastr "
            "= 'V-2'");
    QStringList steps;
    registerMainCommand(ActionId::PirelKuldendoKuld, [&steps] { steps << "kuld"; });
    registerMainCommand(ActionId::PirelStatuszLekerdez, [&steps] { steps << "statusz"; });
    Beall.Pirelserver = false;
    struct Case {
        bool figyelo;
        QStringList steps;
        int interval; // one waiting status alone: a minute; with the waiting send: 5 s
    };
    const Case cases[] = {
        {false, {"statusz"}, 60000},
        {true, {"kuld", "statusz"}, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figyelo);
        Beall.KellPirelFigyelo = c.figyelo;
        steps.clear();
        w.findChild<QTimer*>("PirelTimer")->setInterval(120000);
        w.PirelTick();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(w.findChild<QTimer*>("PirelTimer")->interval(), c.interval);
    }
    // In server mode the maker's server reports: the window sends nothing.
    Beall.Pirelserver = true;
    steps.clear();
    w.PirelTick();
    EXPECT_TRUE(steps.isEmpty());
    w.findChild<QTimer*>("PirelTimer")->stop();
}

// A second connection kills the window's own. The next clock tick has to reconnect and set the
// character set and collation again, and the status panel must show text.
TEST_F(WindowTest, ReconnectResendsTheCharacterSet) {
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    const int id = sqlInt("SELECT CONNECTION_ID()", 0);
    {
        QSqlDatabase other = openNamedConnection("killer", params);
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec("KILL " + QString::number(id)));
    }
    // removeDatabase runs after the block, so the connection's QSqlDatabase and query objects are
    // already gone.
    QSqlDatabase::removeDatabase("killer");
    w.clockTick();
    EXPECT_NE(sqlInt("SELECT CONNECTION_ID()", 0), id);
    EXPECT_EQ(sqlStr("SELECT @@collation_connection", ""), "utf8mb4_hungarian_ci");
    EXPECT_FALSE(w.findChild<QLabel*>("StatusPanel1")->text().isEmpty());
    EXPECT_EQ(sqlStr("SELECT @@character_set_connection", ""), "utf8mb4");
}

// Two notices: the lower key, 5, is shown first. Its link is a local path, which is shown but not
// launched. Notice 9 is flagged as once-only, and its display hides the second button and uses
// another fill colour.
TEST_F(WindowTest, NoticesShowTheLowerKeyAndItsButtons) {
    sqlExec("INSERT INTO uzenet (uzenet, szoveg, link, csakegyszer) VALUES "
            "(5, 'Első', '/usr/bin/xterm', 'N'), (9, 'Második', 'https://example.hu/a', 'I')");
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    // The grid keeps its colouring delegate after its sort column is marked.
    EXPECT_STREQ(w.lists().grid(ViewSzla)->itemDelegate()->metaObject()->className(),
                 "TListDelegate");
    w.UzenetMutat();
    EXPECT_EQ(w.findChild<QLabel*>("LblUzenet")->text(), "Első");
    EXPECT_FALSE(w.findChild<QPushButton*>("BtnUzenet2")->isHidden());
    EXPECT_EQ(w.findChild<QFrame*>("pUzenet")->property("fill").value<QColor>(),
              QColor(0, 128, 192));
    // A notice link that is no web address is never started.
    auto* link = w.findChild<QLabel*>("LblUzLink");
    EXPECT_EQ(link->text(), "/usr/bin/xterm");
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(launcher.plans().empty());
    w.UzenetGomb(false);
    // UzenetGomb(false) records a read date but leaves olvasva 'N', so the same notice comes back
    // on the next display.
    EXPECT_EQ(
        sqlStr("SELECT CONCAT(olvasva, dat_olvasva IS NOT NULL) FROM uzenet WHERE uzenet = 5", ""),
        "N1");
    // The grid keeps its colouring delegate after its sort column is marked.
    EXPECT_STREQ(w.lists().grid(ViewSzla)->itemDelegate()->metaObject()->className(),
                 "TListDelegate");
    w.UzenetMutat();
    EXPECT_EQ(w.findChild<QLabel*>("LblUzenet")->text(), "Első");
    // UzenetGomb(true) dismisses notice 5, so the next display moves on to 9.
    w.UzenetGomb(true);
    // The grid keeps its colouring delegate after its sort column is marked.
    EXPECT_STREQ(w.lists().grid(ViewSzla)->itemDelegate()->metaObject()->className(),
                 "TListDelegate");
    w.UzenetMutat();
    EXPECT_EQ(w.findChild<QLabel*>("LblUzenet")->text(), "Második");
    EXPECT_TRUE(w.findChild<QPushButton*>("BtnUzenet2")->isHidden());
    EXPECT_EQ(w.findChild<QFrame*>("pUzenet")->property("fill").value<QColor>(),
              QColor(255, 128, 128));
    EXPECT_EQ(link->text(), "https://example.hu/a");
    QTest::mouseClick(link, Qt::LeftButton);
    // QTRY_COMPARE waits, so a launch handed over through the event loop is still counted.
    QTRY_COMPARE(launcher.plans().size(), 1u);
    EXPECT_EQ(launcher.plans()[0].url.toString(), "https://example.hu/a");
}

TEST_F(WindowTest, CommandTableRightsAndLastAction) {
    const auto& table = actionTable();
    ASSERT_EQ(table.size(), 208u); // and the salesmen list's command
    EXPECT_STREQ(table.front().name, "aUj");
    EXPECT_STREQ(table[206].name, "aEPRKimutatas");
    EXPECT_STREQ(table.back().name, "aUzletkoto");
    QSet<QString> names;
    for (const TActionDef& a : table)
        names.insert(a.name);
    EXPECT_EQ(names.size(), 208);
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        TRight right;
    };
    for (const Row& r : QList<Row>{{"aSzallito", "Új számla", "F6", TRight::Szamla},
                                   {"aBeallit", "Beállítások", "Alt+Enter", TRight::Admin},
                                   {"aUj", "Új sor", "Ins", TRight::Record},
                                   {"aArajanlat", "Árajánlatok", "Alt+7", TRight::None},
                                   {"aSzallitok", "Szállítólevelek", "Alt+6", TRight::None},
                                   {"aExcelbe", "Excelbe", "Ctrl+E", TRight::Excel},
                                   {"aCsv", "Adat export", "", TRight::Print},
                                   {"aTeljesult", "Teljesült", "Ctrl+Enter", TRight::Szamla}}) {
        const TActionDef* a = findActionDef(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_STREQ(a->caption, r.caption);
        EXPECT_STREQ(a->shortcut, r.shortcut);
        EXPECT_EQ(a->right, r.right) << r.name;
    }
    TBeall b;
    b.Szb = true;
    EXPECT_TRUE(rightGranted(b, TRight::Konyvel, ViewSzB));
    EXPECT_FALSE(rightGranted(b, TRight::Konyvel, ViewSzla));
    EXPECT_FALSE(rightGranted(b, TRight::Record, ViewCikk));
    EXPECT_TRUE(rightGranted(b, TRight::Record, ViewVevo));
    b.Rendszergazda = true;
    EXPECT_TRUE(rightGranted(b, TRight::Print, ViewSzla));

    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    // A command of another window: disabled until registered, and honest.
    EXPECT_FALSE(w.action("aVevoVesz")->isEnabled());
    EXPECT_FALSE(w.execute("aVevoVesz"));
    EXPECT_EQ(LastAction, "frm_Main.aVevoVesz");
    int ran = 0;
    registerMainCommand(ActionId::aVevoVesz, [&ran] { ++ran; });
    EXPECT_TRUE(w.execute("aVevoVesz"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(LastAction, "frm_Main.aVevoVesz");
    // A command is refused without its right, before it asks anything.
    Beall.Szamlazhat = false;
    sink.shown.clear();
    // The refusal shows exactly one message, the rights notice, so the command asked nothing
    // first; LastAction is still updated.
    EXPECT_FALSE(w.execute("aEbbolEladok"));
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(LastAction, "frm_Main.aEbbolEladok");
    Beall.Szamlazhat = true;
    // View switches through the table.
    w.action("aMozgas")->trigger();
    EXPECT_EQ(LastAction, "frm_Main.aMozgas");
    EXPECT_EQ(w.lists().tabs()->currentIndex(), ViewSzla);
    w.action("aElozo")->trigger();
    EXPECT_EQ(w.lists().tabs()->currentIndex(), ViewVevo);
    w.lists().selectView(w.lists().tabs()->count() - 1);
    w.action("aKovetkezo")->trigger();
    EXPECT_EQ(w.lists().tabs()->currentIndex(), ViewCikk);
    // The period-and-site filter without the right.
    Beall.Globalnezet = false;
    // Enabled by hand, so that execute reaches the right check instead of stopping at a disabled
    // action.
    w.action("aSzur6")->setEnabled(true);
    w.execute("aSzur6");
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
}

// While the command runs, a poll tick must not move the current row even though a document was
// added. Once the command ends, the list has four rows and is still on the confirmed one.
TEST_F(WindowTest, ARefreshDuringACommandWaitsUntilItEnds) {
    for (int i = 0; i < 3; ++i)
        insertDoc("S", 0, QString("R-%1").arg(i));
    Tfrm_Main w;
    ASSERT_TRUE(runStart(w));
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    const int confirmed = sqlInt("SELECT MIN(szla) FROM szla", 0);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(confirmed));
    int seen = 0;
    registerMainCommand(ActionId::aVevoVesz, [&] {
        // The poll fires while the command's question is open; another
        // workstation has added documents meanwhile.
        insertDoc("S", 0, "R-new");
        w.PirelTick();
        seen = w.lists().dataset(ViewSzla)->currentKey().toInt();
    });
    EXPECT_TRUE(w.execute("aVevoVesz"));
    EXPECT_EQ(seen, confirmed);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->totalCount(), 4);
    EXPECT_EQ(w.lists().dataset(ViewSzla)->currentKey().toInt(), confirmed);
    w.findChild<QTimer*>("PirelTimer")->stop();
}

TEST_F(WindowTest, StartupHelpers) {
    // Traced: views 0–2 map to themselves, 3–5 to 4–6, and 6 or −1 to 0.
    for (auto [in, out] :
         QList<QPair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 0}, {-1, 0}})
        EXPECT_EQ(startTabView(in), out);
    for (auto [in, up, down] :
         QList<std::tuple<int, int, int>>{{10, 10, 9}, {8, 9, 8}, {12, 10, 11}, {9, 10, 8}}) {
        EXPECT_EQ(fontSizeUp(in), up);
        EXPECT_EQ(fontSizeDown(in), down);
    }
    EXPECT_FALSE(commandLineFileMode({"Pennar", "--db-name=x"}));
    // Spaces around "file" and "=" are accepted.
    EXPECT_TRUE(commandLineFileMode({"Pennar", " file = /a/b.szla"}));
    // The payment repair leaves unpaid small documents, drafts and other
    // currencies alone; the customers' unknown codes get the defaults.
    testdb::adminExec(
        "INSERT INTO szla (szlatip, konyvelve, brutto, penzfizetve, vat, szlastr) VALUES "
        "('S', 'I', 0.5, 0, 'HUF', 'K1'), ('S', 'I', 1000.4, 1000, 'HUF', 'K2'), "
        "('S', 'I', 10.5, 10, 'EUR', 'K3'), ('S', 'N', 500.6, 500, 'HUF', 'K4')");
    sqlExec("INSERT INTO ugyfel (ugyfel_nev, szla_orsz, vat, arkat) VALUES "
            "('Régi', 'XX', 'ZZZ', 2), ('Német', 'DE', 'EUR', 3)");
    // Only K2 qualifies for the repair: booked, in forints, partly paid, with a remainder under
    // one forint. K1 was never paid, K3 is in euros and K4 is a draft. The customer with unknown
    // codes XX/ZZZ gets HU/HUF and keeps its price category; the German one keeps DE/EUR.
    EXPECT_TRUE(dataRepairsOnce());
    const auto paid = [](const char* number) {
        return sqlStr(QStringLiteral("SELECT CONCAT(penzfizetve, '') FROM szla WHERE szlastr = ?"),
                      {QString::fromLatin1(number)}, QStringLiteral("<hiba>"));
    };
    EXPECT_EQ(paid("K1"), "0.00");
    EXPECT_EQ(paid("K2"), "1000.40");
    EXPECT_EQ(paid("K3"), "10.00");
    EXPECT_EQ(paid("K4"), "500.00");
    EXPECT_EQ(testdb::textOf(mainDb(),
                             "SELECT GROUP_CONCAT(CONCAT(szla_orsz, '/', vat, '/', arkat) "
                             "ORDER BY ugyfel_nev) FROM ugyfel WHERE ugyfel_nev IN ('Régi', "
                             "'Német')"),
              "DE/EUR/3,HU/HUF/2");
    // Once for the version and schema step: a second start mends nothing.
    testdb::adminExec("UPDATE szla SET penzfizetve = 1000 WHERE szlastr = 'K2'");
    // The second call returns false, and K2's re-broken amount is left at 1000.00.
    EXPECT_FALSE(dataRepairsOnce());
    EXPECT_EQ(paid("K2"), "1000.00");
}

// Every tab's dataset must open and fill the status panel. The invoice summary for the shifted day
// must hold exactly the item row and a total row. A screenshot of the rendered window is saved
// next to the binaries.
TEST_F(DemoWindowTest, EveryListOpensAndTheWindowRenders) {
    // A booked invoice of one line, 3 x 1 000 at 27 %, moved a year back so
    // that the invoice list's summary of that day shows it alone.
    const QDate day = bookedInvoiceAYearBack("OSSZ-3", "Összesített", 3, 1000);

    Tfrm_Main& w = start();
    ASSERT_FALSE(HasFailure());
    for (int v = 0; v < w.lists().tabs()->count(); ++v) {
        w.lists().selectView(v);
        EXPECT_TRUE(w.lists().dataset(v)->isOpen()) << v;
        EXPECT_FALSE(w.findChild<QLabel*>("StatusPanel0")->text().isEmpty());
    }
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    EXPECT_GT(w.lists().dataset(ViewSzla)->rowCount(), 0);
    // The invoice list's summary of the day: the item's line and the total.
    w.lists().summaryFrom()->setDate(day);
    w.lists().summaryTo()->setDate(day);
    w.lists().ToggleOsszesito();
    const QStandardItemModel* m = w.lists().findChild<QStandardItemModel*>("QryOsszesito");
    ASSERT_NE(m, nullptr);
    const auto figure = [m](int row, const char* field) {
        return summaryCell(m, row, field, Qt::UserRole);
    };
    // Two rows: one for the item's line and one for the total.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(figure(0, "cikkszam").toString(), "OSSZ-3");
    struct Figure {
        int row;
        const char* field;
        const char* value;
    };
    // 3 × 1000 gives 3000 net, and 27 % on top gives 3810 gross, in both the item row and the
    // total row.
    const Figure figures[] = {{0, "db", "3"},
                              {0, "netto", "3000"},
                              {0, "brutto", "3810"},
                              {1, "netto", "3000"},
                              {1, "brutto", "3810"}};
    for (const Figure& f : figures)
        EXPECT_EQ(Decimal::fromVariant(figure(f.row, f.field)), *Decimal::parse(f.value))
            << f.row << " " << f.field << " " << figure(f.row, f.field).toString().toStdString();
    // The grid keeps its colouring delegate after its sort column is marked.
    EXPECT_STREQ(w.lists().grid(ViewSzla)->itemDelegate()->metaObject()->className(),
                 "TListDelegate");
    w.UzenetMutat();
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString file = QDir(PENNAR_BINARY_DIR).filePath("mainwindow_screenshot.png");
    EXPECT_TRUE(shot.save(file));
    w.hide();
}

// A No answer leaves the item's torolve flag 'N'. Yes sets it to 'I' and moves the current row to
// another item. Without the item right the command is refused with a single message.
TEST_F(DemoWindowTest, DeleteAsksFirstAndActsOnTheRowShownAtTheStart) {
    Tfrm_Main& w = startUnshown();
    ASSERT_FALSE(HasFailure());
    w.lists().selectView(ViewCikk);
    const QString item = w.lists().dataset(ViewCikk)->currentKey().toString();
    ASSERT_FALSE(item.isEmpty());
    sink.answers = {IdNo};
    EXPECT_TRUE(w.execute("aTorol"));
    EXPECT_EQ(sink.lastText(), "Valóban töröljem a sort?");
    EXPECT_EQ(sqlStr("SELECT torolve FROM cikkszam WHERE cikkszam = ?", {item}, ""), "N");
    sink.answers = {IdYes};
    EXPECT_TRUE(w.execute("aTorol"));
    EXPECT_EQ(sqlStr("SELECT torolve FROM cikkszam WHERE cikkszam = ?", {item}, ""), "I");
    EXPECT_NE(w.lists().dataset(ViewCikk)->currentKey().toString(), item);
    // Without the item right the command is refused before its question.
    Beall.Cikkszerkeszt = false;
    sink.shown.clear();
    EXPECT_FALSE(w.execute("aTorol"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    // The document commands are wired to the documents' routines.
    for (const char* name : {"aSzallito", "aProforma", "aKonyvel", "aKonyvelOsszes", "aJovair",
                             "aUjMasolat", "aSzerkeszt", "aMasol"})
        EXPECT_TRUE(w.action(name)->isEnabled()) << name;
    EXPECT_TRUE(w.action("aSzur4")->isEnabled());
}
