// Exactly-once reporting: workstations in processes of their own report and poll the same invoices
// at once, or die in the middle of a report.
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "tests/support/NavDouble.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>

using namespace navseged;

namespace {

const char* const kDbVar = "PENNAR_ONLINE_MUNKA_DB";
const char* const kSzlaVar = "PENNAR_ONLINE_MUNKA_SZLAK";
const char* const kEgyszerVar = "PENNAR_ONLINE_MUNKA_EGYSZER";

QList<int> kulcsok(const QByteArray& text) {
    QList<int> out;
    for (const QByteArray& k : text.split(','))
        if (k.toInt() > 0)
            out << k.toInt();
    return out;
}

bool mindKesz(const QList<int>& keys) {
    for (int k : keys)
        if (invoiceColumn(k, "nav2") != QLatin1String("DONE"))
            return false;
    return true;
}

} // namespace

// The workstation run in a child process by the tests below (this program
// started again with this test alone): it reports the invoices named in
// its environment as the report command and the status poll do, until the
// service has processed them all; or, told so, reports one invoice once.
TEST(DISABLED_OnlineMunkaallomas, Jelent) {
    const QByteArray db = qgetenv(kDbVar);
    ASSERT_FALSE(db.isEmpty()) << "started only by the exactly-once tests";
    ConnParams p = testdb::serverConnParams();
    p.database = QString::fromUtf8(db);
    openMainConnection(p);
    demoIssuerSettings();
    TestMsgSink sink;
    const QList<int> keys = kulcsok(qgetenv(kSzlaVar));
    ASSERT_FALSE(keys.isEmpty());
    if (qgetenv(kEgyszerVar) == "1") {
        (void)pirelSzlaFeltolt(clientSettings(), keys.first());
        return;
    }
    std::mt19937 rng(static_cast<unsigned>(QCoreApplication::applicationPid()));
    QList<int> order = keys;
    QDeadlineTimer deadline(200000);
    while (!mindKesz(keys) && !deadline.hasExpired()) {
        std::shuffle(order.begin(), order.end(), rng);
        for (int k : order) {
            // The report command sends what was not accepted yet.
            if (invoiceColumn(k, "nav1") != QLatin1String("OK"))
                (void)pirelSzlaFeltolt(clientSettings(), k);
            statusPollTick();
        }
    }
    EXPECT_TRUE(mindKesz(keys));
    closeMainConnection();
}

class OnlineEgyszerTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    void TearDown() override { DemoDbTest::TearDown(); }
    std::unique_ptr<QProcess> Munkaallomas(const QList<int>& keys, bool egyszer) {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVar), params.database);
        QStringList list;
        for (int k : keys)
            list << QString::number(k);
        env.insert(QString::fromLatin1(kSzlaVar), list.join(QLatin1Char(',')));
        env.insert(QString::fromLatin1(kEgyszerVar), egyszer ? "1" : "0");
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DISABLED_OnlineMunkaallomas.Jelent")});
        EXPECT_TRUE(proc->waitForStarted(10000));
        return proc;
    }
    int Foglalasok() { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM pirel_foglalas"), -1); }

    NavDouble nav;
    TestMsgSink sink;
};

TEST_F(OnlineEgyszerTest, TwoProcessesReportFiftyInvoicesOnce) {
    // Every report waits for one status question before it is done, so the
    // poll and the report command of both workstations overlap.
    nav.setOutcome(NavDouble::Outcome::Done, 1);
    QList<int> keys;
    for (int i = 0; i < 50; ++i)
        keys << konyvelt("S", 1 + i % 8, {{"A4-80", 1.0 + i % 3, 1890, 1}});
    auto a = Munkaallomas(keys, false);
    auto b = Munkaallomas(keys, false);
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(280000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    const auto tr = nav.transactions();
    EXPECT_EQ(tr.size(), 50);
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 50);
    QSet<QString> numbers;
    for (const auto& t : tr)
        numbers.insert(t.invoiceNumber);
    EXPECT_EQ(numbers.size(), 50);
    for (int k : keys) {
        EXPECT_EQ(invoiceColumn(k, "nav1"), "OK") << k;
        EXPECT_EQ(invoiceColumn(k, "nav2"), "DONE") << k;
    }
    EXPECT_EQ(Foglalasok(), 0);
}

// A workstation dies after its request left and before it saved the answer:
// the next one takes its claim over only after asking the service, which
// holds the invoice, so nothing is sent twice.
TEST_F(OnlineEgyszerTest, KilledBetweenSendingAndSavingSendsNoSecondReceipt) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    nav.setFault(NavDouble::Fault::Late, 4000, 400, {}, "manageInvoice", 1);
    auto proc = Munkaallomas({k}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav.transactions().size() == 1; }, 60000));
    proc->kill();
    ASSERT_TRUE(proc->waitForFinished(10000));
    EXPECT_EQ(invoiceColumn(k, "nav1"), kPirelBizonytalan);
    EXPECT_EQ(Foglalasok(), 1);

    // This workstation's poll, until the dead one's connection is gone.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            statusPollTick();
            return invoiceColumn(k, "nav2") == QLatin1String("DONE");
        },
        60000));
    EXPECT_EQ(invoiceColumn(k, "nav1"), "OK");
    ASSERT_EQ(nav.transactions().size(), 1);
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    EXPECT_EQ(invoiceColumn(k, "trid"), nav.transactions().first().id);
    EXPECT_EQ(Foglalasok(), 0);
}

// A live claim of another workstation is respected: nothing is sent.
TEST_F(OnlineEgyszerTest, LiveClaimOfAnotherWorkstationIsNotSentAgain) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    {
        QSqlDatabase other = openNamedConnection(QStringLiteral("masik"), params);
        QStringList errors;
        EXPECT_EQ(numbering::hivas(other,
                                   QStringLiteral("CALL sp_pirel_foglal(?, 'masik-jel', '', 600)"),
                                   {k}, errors),
                  1);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // Nothing failed: the other workstation reports it, and says so.
        const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
        ASSERT_TRUE(sent.ok()) << sent.error().toStdString();
        EXPECT_EQ(sent.value().allapot, Feltoltes::MasikJelenti);
        EXPECT_EQ(sent.value().uzenet.toStdString(),
                  "A számlát egy másik munkaállomás jelenti éppen.");
        EXPECT_FALSE(pirelKuldendoEgy());
        EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
        EXPECT_EQ(invoiceColumn(k, "nav1"), "");
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("masik"));
    // Its connection closed: the claim is taken over after asking the
    // service, which holds nothing, and the invoice is sent once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pirelKuldendoEgy(); }, 30000));
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
    EXPECT_EQ(invoiceColumn(k, "nav1"), "OK");
    int queries = 0;
    for (const auto& ex : nav.exchanges())
        if (ex.service == QLatin1String("queryInvoiceData"))
            ++queries;
    EXPECT_EQ(queries, 1);
}

// Another workstation finished the report (and let its claim go) after this
// one read the document among those to send, or a caller asks to send an
// invoice that is already accepted: nothing goes out a second time.
TEST_F(OnlineEgyszerTest, AReportFinishedElsewhereIsNotSentAgain) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    const Result<Feltoltes> first = pirelSzlaFeltolt(clientSettings(), k);
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    ASSERT_EQ(invoiceColumn(k, "nav1"), "OK");
    ASSERT_EQ(Foglalasok(), 0);
    struct Case {
        const char* what;
        std::optional<QString> read;
    };
    const Case cases[] = {
        {"the state read with the list, before the other finished", QString("")},
        {"no state read: the stored one is accepted", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<Feltoltes> again = pirelSzlaFeltolt(clientSettings(), k, {}, c.read);
        ASSERT_TRUE(again.ok()) << again.error().toStdString();
        EXPECT_EQ(again.value().allapot, Feltoltes::MasikJelenti);
        EXPECT_EQ(again.value().uzenet.toStdString(),
                  "A számlát egy másik munkaállomás már jelentette.");
        EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 1);
        EXPECT_EQ(nav.transactions().size(), 1);
        EXPECT_EQ(Foglalasok(), 0);
    }
}

// A report whose answer was lost is not sent again while the service holds
// another invoice under the number, or cannot be asked.
TEST_F(OnlineEgyszerTest, LostAnswerIsNotSentAgainUnlessTheServiceHoldsNothing) {
    struct Case {
        const char* what;
        bool masikSzamla;
        bool nincsValasz;
        const char* nav1;
        int elteres; // log rows naming what differs
    };
    const Case cases[] = {
        {"another invoice holds the number", true, false, "ERROR", 1},
        {"the service cannot be asked", false, true, kPirelBizonytalan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
        sqlExec(QStringLiteral("UPDATE szla SET nav1 = 'KULDES', pirelido = NOW() WHERE szla = ?"),
                {k});
        if (c.masikSzamla)
            nav.addHeldInvoice(QStringLiteral("<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/"
                                              "3.0/data\"><invoiceNumber>%1</invoiceNumber>"
                                              "<invoiceIssueDate>2020-01-01</invoiceIssueDate>"
                                              "</InvoiceData>")
                                   .arg(invoiceColumn(k, "szlastr"))
                                   .toUtf8());
        nav.setFault(c.nincsValasz ? NavDouble::Fault::Html503 : NavDouble::Fault::None, 0, 503, {},
                     "queryInvoiceData");
        const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
        EXPECT_FALSE(sent.ok());
        EXPECT_FALSE(sent.error().isEmpty());
        EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
        EXPECT_EQ(invoiceColumn(k, "nav1"), c.nav1);
        EXPECT_EQ(
            sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pirel WHERE szla = ? AND tipus = ?"),
                   {k, PirelElteres}, -1),
            c.elteres);
        EXPECT_EQ(Foglalasok(), 0);
    }
}
