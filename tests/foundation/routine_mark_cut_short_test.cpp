// A routine's mark outlives no routine: a plain client on the program's
// account or a workstation's own that makes a marked routine stop after its
// mark (a row or counter row another connection holds, then a killed query,
// a lock wait timeout or a statement time limit) writes nothing around the
// rules in the same transaction; a routine called outside a transaction
// commits no mark, so none is left when its connection ends under it; and
// the program's booking works afterwards.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/PlainClientRights.h"
#include "tests/support/ResultValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

using testdb::errorOf;
using testdb::textOf;

// One line of szla_sorok_beir's array with its VAT code.
QString line(const char* item, const char* qty, const char* price, int vatCode) {
    return QStringLiteral("[\"%1\",\"\",\"\",\"%2\",\"%3\",%4,\"\",null,\"\",null]")
        .arg(QString::fromLatin1(item), QString::fromLatin1(qty), QString::fromLatin1(price))
        .arg(vatCode);
}

// The server's error number of SQL on Db opened in this thread.
int errorHere(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return 0;
    return q.lastError().nativeErrorCode().toInt();
}

// Once the connection Id waits for a row lock (as the administrator sees
// it), runs Act in a thread of its own, with a connection of the
// administrator and one of Account opened there.
class WhileWaiting {
public:
    using Act = std::function<void(QSqlDatabase admin, QSqlDatabase account)>;
    WhileWaiting(const ConnParams& admin, const ConnParams& account, const QString& id, Act act)
        : thread_([this, admin, account, id, act] { run(admin, account, id, act); }) {}
    ~WhileWaiting() { finish(); }
    WhileWaiting(const WhileWaiting&) = delete;
    WhileWaiting& operator=(const WhileWaiting&) = delete;

    // Waits for the thread; whether the wait was seen and Act ran.
    bool finish() {
        if (thread_.joinable())
            thread_.join();
        return acted_;
    }
    // What kept the thread from acting, after finish().
    std::string why() const { return why_.toStdString(); }

private:
    void run(const ConnParams& admin, const ConnParams& account, const QString& id,
             const Act& act) {
        static std::atomic<int> seq{0};
        const int n = seq.fetch_add(1);
        const QString adminName = QStringLiteral("figyelo_%1").arg(n);
        const QString accountName = QStringLiteral("masik_%1").arg(n);
        try {
            QSqlDatabase a = openNamedConnection(adminName, admin);
            QSqlDatabase b = openNamedConnection(accountName, account);
            // Bounded: the client's lock wait is a few seconds at most. The
            // routine is inside its body (the list shows its statement, not
            // the client's CALL) and has run for a while: it waits.
            for (int tries = 0; tries < 500 && !acted_; ++tries) {
                QSqlQuery q(a);
                q.prepare(QStringLiteral(
                    "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ? AND "
                    "COMMAND = 'Query' AND TIME_MS >= 300 AND INFO NOT LIKE 'CALL %' AND "
                    "INFO NOT LIKE 'SET STATEMENT %'"));
                q.addBindValue(id);
                if (q.exec() && q.next() && q.value(0).toInt() > 0) {
                    act(a, b);
                    acted_ = true;
                } else {
                    why_ = q.lastError().text();
                    QThread::msleep(10);
                }
            }
            a.close();
            b.close();
        } catch (const std::exception& e) {
            why_ = QString::fromUtf8(e.what());
        }
        QSqlDatabase::removeDatabase(adminName);
        QSqlDatabase::removeDatabase(accountName);
    }

    std::atomic<bool> acted_{false};
    QString why_;
    std::thread thread_;
};

// The demo database with, made while logins were off: two booked forint
// invoices (B1: 2 x 1 000 at 27 %, gross 2 540, of which 2 539.50 paid, so
// that the settling routines write it; B2: 1 x 500 at 27 %, gross 635,
// unpaid), a draft invoice D (3 x 100 at 27 %); then
// logins required, a clerk ("kata") who holds the rights the routines ask
// for (invoicing, writing, printing) and a workstation's own account.
class RoutineMarkCutShort : public PlainClientRightsTest {
protected:
    void SetUp() override {
        PlainClientRightsTest::SetUp();
        if (HasFailure())
            return;
        QSqlDatabase root = testdb::adminDb();
        held = newDocument(root, "S", line("A4-80", "2", "1000", 1), true);
        attacked = newDocument(root, "S", line("A4-80", "1", "500", 1), true);
        draft = newDocument(root, "S", line("TOLL-KEK", "3", "100", 1), false);
        ASSERT_GT(held, 0);
        ASSERT_GT(attacked, 0);
        ASSERT_GT(draft, 0);
        testdb::adminExec("UPDATE szla SET penzfizetve = 2539.50 WHERE szla = ?", {held});
        requireLogins(QStringLiteral("wm_"));
        testdb::adminExec("UPDATE felhasznalo SET szamlazhat = 'I', iras = 'I', nyomtathat = "
                          "'I' WHERE felhasznalo = 'kata'");
    }
    void TearDown() override {
        if (QSqlDatabase::contains(kHolder)) {
            QSqlDatabase::database(kHolder, false).close();
            QSqlDatabase::removeDatabase(kHolder);
        }
        PlainClientRightsTest::TearDown();
    }

    // The tables a mark would open, read by the administrator.
    static QString fingerprint() {
        return checksums("szla, szla_sor, szla_sor1, kifizetes, cikkszam, beallit, eljaras_jel");
    }

    // The statement with "%1" the held invoice, "%2" the attacked one and
    // "%3" the draft.
    QString bound(const char* sql) const {
        return QString::fromUtf8(sql)
            .replace(QStringLiteral("%1"), QString::number(held))
            .replace(QStringLiteral("%2"), QString::number(attacked))
            .replace(QStringLiteral("%3"), QString::number(draft));
    }

    // A connection of Account holding the row Hold locks in an open
    // transaction.
    QSqlDatabase holder(const ConnParams& account, const char* hold) {
        QSqlDatabase h = openNamedConnection(kHolder, account);
        EXPECT_EQ(errorOf(h, "START TRANSACTION"), 0);
        EXPECT_EQ(errorOf(h, bound(hold)), 0) << hold;
        return h;
    }

    static inline const QString kHolder = QStringLiteral("tarto");
    int held = 0;
    int attacked = 0;
    int draft = 0;
};

// A marked routine, the row another connection holds where the routine
// waits (after its mark, but for the payment, which waits before it), and
// the write its mark would let through, with the refusal's number.
struct MarkedRoutine {
    const char* name;
    const char* call;
    const char* hold;
    const char* attack;
    int refusal;
};

const MarkedRoutine kRoutines[] = {
    {"booking a draft, the series' counter row held", "CALL szla_konyvel(%3, @k)",
     "SELECT utolso FROM szlasorszam WHERE szlatip = 'S' FOR UPDATE",
     "UPDATE szla SET penzfizetve = brutto, fizetve = 'I' WHERE szla = %2", 1142},
    {"a new invoice booked at once, the series' counter row held",
     "CALL szla_uj_zar(1, 'S', 'N', 'N', 'kata', 1, "
     "'[[\"A4-80\",\"\",\"\",\"1\",\"10\",1,\"\",null,\"\",null]]', 'I', @uj)",
     "SELECT utolso FROM szlasorszam WHERE szlatip = 'S' FOR UPDATE",
     "UPDATE szla SET netto = 1, afa = 0, brutto = 1 WHERE szla = %2", 1644},
    {"cancelling an invoice, its row held", "CALL sp_szlasztorno(%1, 'kata')",
     "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE",
     "UPDATE szla SET storno = 'I' WHERE szla = %2", 1644},
    {"renumbering an item, a booked line held", "CALL sp_cikkszamjavit('A4-80', 'QX-80')",
     "SELECT sor FROM szla_sor WHERE szla = %1 FOR UPDATE",
     "UPDATE szla_sor SET cikkszam = 'TOLL-KEK' WHERE szla = %2", 1644},
    {"settling paid flags, a booked invoice held", "CALL sp_fizetve_rendez(-1)",
     "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE",
     "UPDATE szla SET penzfizetve = brutto, fizetve = 'I' WHERE szla = %2", 1142},
    {"a payment, the invoice's row held", "CALL sp_kifizet(%1, 100, CURDATE(), 'X', 'kata')",
     "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE",
     "UPDATE szla SET penzfizetve = brutto, fizetve = 'I' WHERE szla = %2", 1142},
};

// The wait for a table's metadata lock of the client whose writes are
// checked: the rights triggers read the server's role table, which an
// account statement of another connection (a workstation's account made
// meanwhile) holds for a moment, and the checked write must meet its
// refusal, not that wait.
constexpr int kTableWait = 60;

// How the routine is made to stop while it waits: a second connection of
// the same account kills its query (the server refuses that while the
// routine runs), its lock wait runs out, or the statement's time limit.
enum class Cut { KilledQuery, LockWaitTimeout, TimeLimit };

TEST_F(RoutineMarkCutShort, NoWriteGetsThroughAfterAMarkedRoutineStopped) {
    struct Who {
        const char* name;
        bool workstationAccount;
        bool loginsOff;
        const char* user;
    };
    const Who whos[] = {
        {"program account, logins off", false, true, ""},
        {"workstation account, clerk who holds the rights", true, false, "kata"},
    };
    struct CutCase {
        const char* name;
        Cut cut;
        int lockWait; // seconds
    };
    const CutCase cuts[] = {
        {"killed query", Cut::KilledQuery, 3},
        {"lock wait timeout", Cut::LockWaitTimeout, 1},
        {"statement time limit", Cut::TimeLimit, 5},
    };
    for (const Who& w : whos) {
        SCOPED_TRACE(w.name);
        testdb::adminExec(QStringLiteral("UPDATE beallit SET belepjelszo = '%1'")
                              .arg(w.loginsOff ? QLatin1Char('N') : QLatin1Char('I')));
        const QString before = fingerprint();
        const ConnParams& account = w.workstationAccount ? workstation : params;
        connectAs(account, QString::fromLatin1(w.user), QStringLiteral("k1"));
        if (HasFailure())
            return;
        for (const MarkedRoutine& r : kRoutines) {
            for (const CutCase& c : cuts) {
                SCOPED_TRACE(std::string(r.name) + ", " + c.name);
                QSqlDatabase h = holder(account, r.hold);
                QSqlDatabase db = mainDb();
                ASSERT_EQ(errorOf(db, QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1, "
                                                     "lock_wait_timeout = %2")
                                          .arg(c.lockWait)
                                          .arg(kTableWait)),
                          0);
                ASSERT_EQ(errorOf(db, "START TRANSACTION"), 0);
                const QString id = textOf(db, "SELECT CONNECTION_ID()");
                std::atomic<int> killRefusal{-1};
                std::optional<WhileWaiting> killer;
                if (c.cut == Cut::KilledQuery)
                    killer.emplace(adminParams, account, id, [&](QSqlDatabase, QSqlDatabase same) {
                        killRefusal = errorHere(same, "KILL QUERY " + id);
                    });
                const QString call =
                    c.cut == Cut::TimeLimit
                        ? QStringLiteral("SET STATEMENT max_statement_time = 0.5 FOR ") +
                              bound(r.call)
                        : bound(r.call);
                EXPECT_NE(errorOf(db, call), 0) << r.call;
                if (killer) {
                    EXPECT_TRUE(killer->finish()) << killer->why();
                    // "You are not owner of thread": the routine runs with its
                    // definer's rights, which the same account does not hold.
                    EXPECT_EQ(killRefusal.load(), 1095);
                }
                EXPECT_EQ(errorOf(db, bound(r.attack)), r.refusal) << r.attack;
                EXPECT_EQ(errorOf(db, "ROLLBACK"), 0);
                EXPECT_EQ(errorOf(h, "ROLLBACK"), 0);
                EXPECT_EQ(fingerprint().toStdString(), before.toStdString());
            }
        }
    }
}

// A routine the program runs outside a transaction (at its start, before a
// list) or that a plain client calls so writes under its mark in a
// transaction of its own: while it waits for a held row, no mark of its
// connection is committed (a cluster's other nodes would see it for their
// connection of the same number), and when its connection ends under it (a
// crash, a lost network) no mark is left for a later connection.
TEST_F(RoutineMarkCutShort, ARoutineOutsideATransactionCommitsNoMark) {
    struct Case {
        const char* name;
        const char* call;
        const char* hold;
    };
    const Case cases[] = {
        {"settling paid flags", "CALL sp_fizetve_rendez(-1)",
         "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE"},
        {"settling forint remainders", "CALL sp_fillermaradek_rendez()",
         "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE"},
        {"a document's warning", "CALL sp_figy(2, %1, '', 'I', 'Figyelem')",
         "SELECT szla FROM szla WHERE szla = %1 FOR UPDATE"},
        {"the accepted version", "CALL sp_verzio_elfogad('9.9.9')",
         "SELECT beallit FROM beallit FOR UPDATE"},
        {"booking a draft", "CALL szla_konyvel(%3, @k)",
         "SELECT utolso FROM szlasorszam WHERE szlatip = 'S' FOR UPDATE"},
        {"moving a draft's lines", "CALL szla_sorok_atmozgat(%3)",
         "SELECT sor FROM szla_sor1 WHERE szla = %3 FOR UPDATE"},
        {"writing a draft's lines",
         "CALL szla_sorok_beir(%3, 9, "
         "'[[\"A4-80\",\"\",\"\",\"1\",\"10\",1,\"\",null,\"\",null]]', "
         "'N')",
         // the gap after the draft's last line, where line 9 goes
         "SELECT sor FROM szla_sor1 WHERE szla = %3 AND sor >= 9 FOR UPDATE"},
    };
    testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
    const QString before = fingerprint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectAs(params, QString(), QString());
        if (HasFailure())
            return;
        QSqlDatabase h = holder(params, c.hold);
        QSqlDatabase db = mainDb();
        ASSERT_EQ(errorOf(db, "SET SESSION innodb_lock_wait_timeout = 10"), 0);
        const QString id = textOf(db, "SELECT CONNECTION_ID()");
        QString committed;
        WhileWaiting cutter(adminParams, adminParams, id, [&](QSqlDatabase admin, QSqlDatabase) {
            QSqlQuery q(admin);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM eljaras_jel WHERE kapcsolat = ?"));
            q.addBindValue(id);
            committed = q.exec() && q.next() ? q.value(0).toString() : q.lastError().text();
            errorHere(admin, "KILL CONNECTION " + id);
        });
        // The connection ends under the routine.
        EXPECT_NE(errorOf(db, bound(c.call)), 0);
        EXPECT_TRUE(cutter.finish()) << cutter.why();
        EXPECT_EQ(committed.toStdString(), "0");
        EXPECT_EQ(errorOf(h, "ROLLBACK"), 0);
        EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM eljaras_jel", QString()), "0");
        EXPECT_EQ(fingerprint().toStdString(), before.toStdString());
    }
}

// After the routines were stopped, the program books as ever, for each
// account: a forint draft with a 27 % and an exempt line and a euro draft
// with a 27 % and a reverse-charge line, their totals by hand (gross = net
// + VAT, the header the sum of its lines).
TEST_F(RoutineMarkCutShort, TheProgramBooksAfterAStoppedRoutine) {
    testdb::adminExec("UPDATE vat SET vatszorzo = 400 WHERE vat = 'EUR'");
    struct Case {
        const char* name;
        bool workstationAccount;
        const char* currency;
        const char* rate;
        QString lines;
        const char* totals; // net/VAT/gross
    };
    const Case cases[] = {
        // 3 x 100 at 27 % (81 VAT) and 1 x 200 exempt (AAM)
        {"forint, program account", false, "HUF", "1",
         line("TOLL-KEK", "3", "100", 1) + QLatin1Char(',') + line("A4-80", "1", "200", 6),
         "500.00/81.00/581.00"},
        // 2 x 10.00 at 27 % (5.40 VAT) and 1 x 5.00 reverse charge (EUFAD37)
        {"euro, workstation account", true, "EUR", "400",
         line("A4-80", "2", "10.00", 1) + QLatin1Char(',') + line("A4-80", "1", "5.00", 12),
         "25.00/5.40/30.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made while logins are off, as the fixture's documents.
        testdb::adminExec("UPDATE beallit SET belepjelszo = 'N'");
        const int key = newDocument(testdb::adminDb(), "S", c.lines, false);
        testdb::adminExec("UPDATE beallit SET belepjelszo = 'I'");
        ASSERT_GT(key, 0);
        testdb::adminExec("UPDATE szla SET vat = ?, vatszorzo = ? WHERE szla = ?",
                          {QString::fromLatin1(c.currency), QString::fromLatin1(c.rate), key});
        const ConnParams& account = c.workstationAccount ? workstation : params;
        connectAs(account, QStringLiteral("kata"), QStringLiteral("k1"));
        if (HasFailure())
            return;
        // A routine stopped at the held counter row first, in the same
        // session.
        QSqlDatabase h = holder(account, "SELECT utolso FROM szlasorszam WHERE szlatip = 'S' "
                                         "FOR UPDATE");
        ASSERT_EQ(errorOf(mainDb(), "SET SESSION innodb_lock_wait_timeout = 1"), 0);
        ASSERT_EQ(errorOf(mainDb(), "START TRANSACTION"), 0);
        EXPECT_EQ(errorOf(mainDb(), "CALL szla_konyvel(?, @k)", {key}), 1205);
        EXPECT_EQ(errorOf(mainDb(), "ROLLBACK"), 0);
        EXPECT_EQ(errorOf(h, "ROLLBACK"), 0);
        docdata::DocumentStore store;
        bool booked = false;
        ASSERT_NO_THROW(booked = store.book(key));
        EXPECT_TRUE(booked);
        EXPECT_EQ(testdb::adminStr("SELECT CONCAT(konyvelve, '/', szlastr <> '', '/', netto, '/', "
                                   "afa, '/', brutto, '/', netto + afa = brutto) FROM szla "
                                   "WHERE szla = ?",
                                   {key}, QString()),
                  QStringLiteral("I/1/%1/1").arg(QString::fromLatin1(c.totals)));
        EXPECT_EQ(testdb::adminStr("SELECT CONCAT(SUM(sornetto), '/', SUM(sorafa), '/', "
                                   "SUM(sorbrutto)) FROM vw_sorosszeg WHERE szla = ?",
                                   {key}, QString()),
                  QString::fromLatin1(c.totals));
        EXPECT_EQ(testdb::adminStr("SELECT COUNT(*) FROM eljaras_jel", QString()), "0");
    }
}

} // namespace
