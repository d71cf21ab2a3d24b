// The search keystroke of the main window's lists: one statement that reads
// only what it shows, the count after the page, a stale count killed, the
// same answers as the search over the whole rows, and a start-up that reads
// the same rows whatever the number of documents.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "main_window/ListSql.h"

#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <set>

namespace {

class SearchTest : public MainwinTest {
protected:
    // Documents issued today: every third for "Árvíztűrő Kft.", the others
    // for "Béta Bt."; numbers "S-0000" on.
    void insertDocs(int from, int count) {
        testdb::adminExec(
            QString("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) "
                    "SELECT 'S', 'N', CURDATE(), CONCAT('S-', LPAD(seq, 5, '0')), "
                    "IF(seq % 3 = 0, 'Árvíztűrő Kft.', 'Béta Bt.') FROM seq_%1_to_%2")
                .arg(from)
                .arg(from + count - 1));
    }
    Tfrm_Main& invoices() {
        Tfrm_Main& w = start();
        w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        w.lists().selectView(ViewSzla);
        return w;
    }
};

} // namespace

TEST_F(SearchTest, AKeystrokeSendsOneStatementThatReadsOnlyWhatItShows) {
    insertDocs(1, 600);
    Tfrm_Main& w = invoices();
    QLineEdit* box = w.lists().searchBox(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    QTest::keyClicks(box, "zqx");
    struct Case {
        const char* typed; // the keystroke after the text already typed
        const char* before;
        qint64 maxRows; // rows read at most by the main connection
        int shown;
    };
    // "zqxw": no row holds it, so nothing of the table is read; "Béta": two
    // of every three rows hold it, the newest 300 rows give the page of 200;
    // "S-0012": 10 rows (S-00120..S-00129), at most the whole table is read
    // (the number's index answers it, see speed_listspeed_prefix_test).
    const Case cases[] = {
        {"w", "zqx", 0, 0},
        {"a", "Bét", 320, 200},
        {"2", "S-001", 1000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromUtf8(c.before));
        const auto counters =
            countersOf(mainDb(), [&] { typeIntoField(box, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(counters.at("COM_SELECT"), 1);
        EXPECT_LE(rowsRead(counters), c.maxRows);
        EXPECT_EQ(d->rowCount(), c.shown);
    }
}

TEST_F(SearchTest, TheCountFollowsThePageAndIsExact) {
    insertDocs(1, 450);
    Tfrm_Main& w = invoices();
    QLineEdit* box = w.lists().searchBox(ViewSzla);
    struct Case {
        const char* typed;
        int page;
        int total; // worked out from the fixture
    };
    const Case cases[] = {
        {"Béta", 200, 300},  // two of every three
        {"Árvíz", 150, 150}, // every third: the page is the whole list
        {"S-004", 51, 51},   // S-00040..S-00049 and S-00400..S-00450
        {"zqxw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        typeIntoField(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(w.lists().dataset(ViewSzla)->rowCount(), c.page);
        QTRY_VERIFY_WITH_TIMEOUT(w.lists().dataset(ViewSzla)->countExact(), 20000);
        EXPECT_EQ(w.lists().dataset(ViewSzla)->totalCount(), c.total);
        EXPECT_EQ(w.lists().dataset(ViewSzla)->countText(),
                  QString::number(c.total) + (c.total ? ": 1" : ": 0"));
    }
}

TEST_F(SearchTest, ANewerKeystrokeKillsTheCountStillRunning) {
    insertDocs(1, 300);
    Tfrm_Main& w = invoices();
    TListDataset* d = w.lists().dataset(ViewSzla);
    // A count that would take minutes: every row sleeps, except on the
    // window's own connection, where the page is read.
    const int mainId = sqlInt("SELECT CONNECTION_ID()", 0);
    d->close();
    d->setSearch(SqlBuilder().add("(CONNECTION_ID() = ?) OR (SLEEP(1) = 0)", mainId).cond());
    d->open();
    EXPECT_EQ(d->rowCount(), 200);
    const QString sleeping = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                             "INFO LIKE 'SELECT COUNT(*)%SLEEP(1)%' AND COMMAND = 'Execute'";
    QTRY_VERIFY_WITH_TIMEOUT(sqlInt(sleeping, 0) == 1, 20000);
    // The user types on: the old count is killed, the new one arrives.
    typeIntoField(w.lists().searchBox(ViewSzla), "Béta");
    QTRY_VERIFY_WITH_TIMEOUT(sqlInt(sleeping, 0) == 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(d->countExact(), 20000);
    EXPECT_EQ(d->totalCount(), 200);
}

TEST_F(SearchTest, AnswersAreThoseOfTheSearchOverTheWholeRows) {
    sqlExec("UPDATE beallit SET cikktorzslatszik = 'I'");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES "
            "('T1', 'Árvíztűrő tükörfúrógép'), ('T2', 'ARVIZTURO TUKORFUROGEP'), "
            "('T3', '100% pamut'), ('T4', '100 db csavar'), ('T5', 'a_b jel'), "
            "('T6', 'axb jel'), ('T7', 'C:\\\\mappa\\\\fajl'), ('T8', 'Ő betű')");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QLineEdit* box = w.lists().searchBox(ViewCikk);
    struct Case {
        const char* typed;
        std::set<QString> found;
    };
    // LIKE in the Hungarian collation ignores case and the acute accent but
    // keeps "ö" and "ü" apart from "o" and "u"; "%" and "_" stay wildcards; a
    // backslash matches itself; every word must be found.
    const std::vector<Case> cases = {
        {"árvíz", {"T1", "T2"}},    {"ARVÍZ", {"T1", "T2"}}, {"tükör fúró", {"T1"}},
        {"furo gep", {"T1", "T2"}}, {"tükör zqxw", {}},      {"100%", {"T3", "T4"}},
        {"fúró%gép", {"T1", "T2"}}, {"a_b", {"T5", "T6"}},   {"\\mappa", {"T7"}},
        {"mappa\\f", {"T7"}},       {"ő", {"T1", "T8"}},     {"zqxw", {}},
        {"jel", {"T5", "T6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        typeIntoField(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(listKeys(w.lists().dataset(ViewCikk)), c.found);
    }
}

TEST_F(SearchTest, TheUpgradeStepFillsThePiecesOfEarlierRows) {
    insertDocs(1, 30);
    testdb::adminExec("DELETE FROM kereso_harmas");
    QFile step(QStringLiteral(PENNAR_TESTS_DIR "/../schema/upgrade/0700_kereso.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));
    Tfrm_Main& w = invoices();
    typeIntoField(w.lists().searchBox(ViewSzla), "Árvíz");
    EXPECT_EQ(w.lists().dataset(ViewSzla)->rowCount(), 10);
}

// Notes how many start-up repairs had run when the window first painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(receiver);
        if (!painted && event->type() == QEvent::Paint && w && w->window() == window_) {
            painted = true;
            repairsAtPaint = sqlInt("SELECT COUNT(*) FROM adatjavitas", -1);
        }
        return false;
    }
    bool painted = false;
    int repairsAtPaint = -1;

private:
    QWidget* window_;
};

TEST_F(SearchTest, TheStartReadsTheSameRowsAt1kAnd20kDocuments) {
    int repairsBefore = 0;
    const auto startAndCount = [this, &repairsBefore] {
        Beall = TBeall{};
        StartFailed = false;
        startUnshown();
        // The repairs of this start, seen at the window's first paint.
        PaintWatch watch(win.get());
        win->show(); // the start tab's list is up
        const auto c = sessionCounters(mainDb());
        // What runs after the first paint: the repairs, never before it; they
        // run once for a database, and leave their row.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return watch.painted && sqlInt("SELECT COUNT(*) FROM adatjavitas", -1) == 1; },
            10000));
        EXPECT_EQ(watch.repairsAtPaint, repairsBefore);
        win.reset();
        return c;
    };
    insertDocs(1, 1000);
    startAndCount(); // the first start of a database does its own first things
    repairsBefore = 1;
    const auto small = startAndCount();
    insertDocs(1001, 19000);
    const auto large = startAndCount();
    EXPECT_EQ(small, large);
    // The repairs ran once, after the first paint of the first start.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM adatjavitas", 0), 1);
}

using SearchWithLiterals = DbTest;

// The driver writes the literals: a quote doubled, a backslash doubled, a
// date in ISO form; a mark inside a quoted literal is no mark.
TEST_F(SearchWithLiterals, ValuesBecomeLiteralsOnlyAtTheirMarks) {
    struct Case {
        SqlCond cond;
        QString text;
    };
    const QList<Case> cases = {
        {{"a LIKE ?", {"%x%"}}, "a LIKE '%x%'"},
        {{"(b = '?') AND (a = ?)", {7}}, "(b = '?') AND (a = 7)"},
        {{"a = ? OR c = ?", {"x' OR '1'='1", QDate(2024, 1, 5)}},
         "a = 'x'' OR ''1''=''1' OR c = '2024-01-05'"},
        {{"b = 'it\\'s ?' AND a = ?", {"?"}}, "b = 'it\\'s ?' AND a = '?'"},
        {{"a = ?", {"c:\\x"}}, "a = 'c:\\\\x'"},
        {{"a = ?", {QVariant()}}, "a = NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqlWithLiterals(c.cond), c.text) << c.text.toStdString();
    // What the server reads back is the value itself.
    for (const QString& v : {QStringLiteral("x' OR '1'='1"), QStringLiteral("c:\\x\\'"),
                             QStringLiteral("két\r\nsor"), QStringLiteral("\"idézet\"")})
        EXPECT_EQ(sqlStr(sqlWithLiterals({QStringLiteral("SELECT ?"), {v}}), QString()), v)
            << v.toStdString();
}
