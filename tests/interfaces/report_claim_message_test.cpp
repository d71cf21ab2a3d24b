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
#include "tests/support/NumberingFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>

using namespace navseged;

namespace {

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
        otherWorkstationStops();
        setDocumentOutput(nullptr);
        if (!program.user.isEmpty())
            testdb::dropAccount(program);
        DemoDbTest::TearDown();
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
            ASSERT_EQ(testdb::errorOf(
                          root, QStringLiteral("UPDATE szla SET nav1 = 'OK' WHERE szla = ?"), {k}),
                      0);
            root.close();
            root = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("root_rc"));
            otherWorkstationClaims(program, k, QStringLiteral("OK"));
            // "Send it again?" Yes.
            sink.answers = {IdYes};
        } else if (c.masik == Masik::Jelenti) {
            otherWorkstationClaims(program, k, QString());
        }
        sink.shown.clear();
        feltoltParancs(k);
        ASSERT_FALSE(sink.shown.isEmpty());
        if (c.icon == MsgIcon::Error)
            EXPECT_TRUE(sink.lastText().startsWith(QString::fromUtf8(c.text)))
                << sink.lastText().toStdString();
        else
            EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.text));
        EXPECT_EQ(sink.shown.last().icon, c.icon);
        // Nothing reached the service from here.
        EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
        otherWorkstationStops();
    }
}
