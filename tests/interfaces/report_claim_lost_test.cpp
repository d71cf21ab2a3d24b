// The workstation that loses the report claim to another: its booking stands, it is told the truth,
// and a credit note made meanwhile is booked and reported after its original.
#include "documents/BizParancs.h"
#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/NavDouble.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>
#include <QTest>

using namespace navseged;

namespace {

class OnlineClaimTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
        szolgaltatasokRegisztral();
    }
    void TearDown() override {
        otherWorkstationStops();
        setDocumentOutput(nullptr);
        DemoDbTest::TearDown();
    }

    NavDouble nav;
    TestMsgSink sink;
};

} // namespace

TEST_F(OnlineClaimTest, TheLoserBooksAndIsToldWhatTheOtherWorkstationDoes) {
    // The booking of a draft whose report another workstation claimed first.
    const int d = piszkozat("S", 1, {{"A4-80", 2, 1890, 1}});
    otherWorkstationClaims(params, d, QString());
    EXPECT_TRUE(szlaKonyvel(d, true));
    EXPECT_EQ(invoiceColumn(d, "konyvelve"), "I");
    EXPECT_FALSE(invoiceColumn(d, "szlastr").isEmpty());
    ASSERT_FALSE(sink.shown.isEmpty());
    EXPECT_EQ(sink.lastText(), "A számlát egy másik munkaállomás jelenti éppen.");
    EXPECT_EQ(sink.shown.last().icon, MsgIcon::Information);
    // Nothing was sent from here, and the document is not marked failed:
    // the other workstation is on it.
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
    EXPECT_EQ(invoiceColumn(d, "nav1"), "");
    otherWorkstationStops();

    // The other workstation has reported it and not yet let its claim go:
    // the report from the menu says so.
    const int k = konyvelt("S", 1, {{"A4-80", 1, 1890, 1}});
    sqlExec(QStringLiteral("UPDATE szla SET nav1 = 'OK' WHERE szla = ?"), {k});
    otherWorkstationClaims(params, k, QStringLiteral("OK"));
    sink.shown.clear();
    EXPECT_TRUE(szlaKonyveltFeltolt(k));
    EXPECT_EQ(sink.lastText(), "A számlát egy másik munkaállomás már jelentette.");
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);
}

TEST_F(OnlineClaimTest, ACreditNoteMadeMeanwhileBooksAndIsReportedAfterItsOriginal) {
    nav.setOutcome(NavDouble::Outcome::Done);
    const int s = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    otherWorkstationClaims(params, s, QString());
    const int j = szlaMasol(s, QStringLiteral("J"), -1);
    ASSERT_GT(j, 0);
    EXPECT_TRUE(szlaKonyvel(j, true));
    EXPECT_EQ(invoiceColumn(j, "konyvelve"), "I");
    // No window sends the waiting reports here: the user is told to send it.
    const QString told = sink.lastText();
    EXPECT_TRUE(told.startsWith(
        QStringLiteral("Az eredeti számlát (%1) egy másik munkaállomás jelenti éppen. A "
                       "bizonylat könyvelve, a program magától nem küldi be. Az eredeti "
                       "számla után küldje be kézzel: ")
            .arg(invoiceColumn(s, "szlastr"))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("„NAV Online feltöltés”"))) << told.toStdString();
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);

    // While the original is with the other workstation, the poll sends
    // neither: the original is claimed, the credit note waits for it.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pirelKuldendoEgy());
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 0);

    // The other workstation goes away; this one's poll takes the original
    // over and reports it, then the credit note.
    otherWorkstationStops();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            pirelKuldendoEgy();
            return invoiceColumn(s, "nav1") == QLatin1String("OK") &&
                   invoiceColumn(j, "nav1") == QLatin1String("OK");
        },
        60000));
    const auto tr = nav.transactions();
    ASSERT_EQ(tr.size(), 2);
    EXPECT_EQ(tr[0].invoiceNumber, invoiceColumn(s, "szlastr"));
    EXPECT_EQ(tr[1].invoiceNumber, invoiceColumn(j, "szlastr"));
    EXPECT_EQ(serviceCalls(nav, "manageInvoice"), 2);
}
