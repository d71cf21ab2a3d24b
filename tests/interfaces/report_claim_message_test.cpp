// The online report command on a workstation that another one beats to the
// report: it is told that the other workstation is reporting (or has
// reported) the invoice, not that an error happened; a real failure is
// still told as one.
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/PirelParancs.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>

using namespace navseged;

namespace {

const QString kMasik = QStringLiteral("masik_munkaallomas");

// The demo data with the service double, the program's account as the
// install makes it on the main connection; another workstation on the same
// account when a case needs one.
class ReportClaimMessage : public DemoDbTest {
protected:
    // Prepares users, settings and secrets as the administrator and opens
    // the program's accounts it attacks or works on itself.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        alapadatok(nav);
        szolgaltatasokRegisztral();
        program = testdb::programAccount(params, QStringLiteral("rc_"));
        ASSERT_FALSE(HasFailure());
        openMainConnection(program);
    }
    void TearDown() override {
        masikLeall();
        setDocumentOutput(nullptr);
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        DemoDbTest::TearDown();
    }
    // The other workstation claims the report of the document with its
    // report state Nav1 and holds the claim while its connection lives.
    void masikFoglal(int szla, const QString& nav1) {
        QSqlDatabase other = openNamedConnection(kMasik, program);
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("CALL sp_pirel_foglal(%1, 'masik-jel', '%2', 600)")
                               .arg(szla)
                               .arg(nav1)));
        ASSERT_TRUE(q.next());
        ASSERT_EQ(q.value(0).toInt(), 1);
    }
    void masikLeall() {
        if (QSqlDatabase::contains(kMasik)) {
            QSqlDatabase::database(kMasik, false).close();
            QSqlDatabase::removeDatabase(kMasik);
        }
    }
    int feltoltesek() {
        int n = 0;
        for (const auto& ex : nav.exchanges())
            if (ex.service == QLatin1String("manageInvoice"))
                ++n;
        return n;
    }

    ConnParams program;
    NavDouble nav;
    TestMsgSink sink;
};

} // namespace

TEST_F(ReportClaimMessage, TheWorkstationThatLostTheClaimIsToldWhatTheOtherDoes) {
    enum class Masik { Nincs, Jelenti, Jelentette };
    struct Case {
        const char* what;
        Masik masik;
        const char* text; // the whole text, or its start for a failure
        MsgIcon icon;
    };
    const Case cases[] = {
        {"reporting now", Masik::Jelenti, "A számlát egy másik munkaállomás jelenti éppen.",
         MsgIcon::Information},
        {"reported, claim still held", Masik::Jelentette,
         "A számlát egy másik munkaállomás már jelentette.", MsgIcon::Information},
        {"no other workstation, the service refuses", Masik::Nincs, "Hiba a feltöltés közben:\r\n",
         MsgIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
        ASSERT_GT(k, 0);
        nav.setFault(c.masik == Masik::Nincs ? NavDouble::Fault::ErrorCode : NavDouble::Fault::None,
                     0, 500, QStringLiteral("INVALID_SECURITY_USER"),
                     QStringLiteral("tokenExchange"));
        if (c.masik == Masik::Jelentette) {
            // Written by the root connection: the report state is the
            // service routines' to set.
            QSqlDatabase root = openNamedConnection(QStringLiteral("root_rc"), params);
            QSqlQuery q(root);
            ASSERT_TRUE(
                q.exec(QStringLiteral("UPDATE szla SET nav1 = 'OK' WHERE szla = %1").arg(k)));
            q.finish();
            root.close();
            root = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("root_rc"));
            masikFoglal(k, QStringLiteral("OK"));
            // "Send it again?" Yes.
            sink.answers = {IdYes};
        } else if (c.masik == Masik::Jelenti) {
            masikFoglal(k, QString());
        }
        sink.shown.clear();
        pirelFeltoltParancs(k, nullptr);
        ASSERT_FALSE(sink.shown.isEmpty());
        if (c.icon == MsgIcon::Error)
            EXPECT_TRUE(sink.lastText().startsWith(QString::fromUtf8(c.text)))
                << sink.lastText().toStdString();
        else
            EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.text));
        EXPECT_EQ(sink.shown.last().icon, c.icon);
        // Nothing reached the service from here.
        EXPECT_EQ(feltoltesek(), 0);
        masikLeall();
    }
}
