// An invoice number the online invoice service calls not unique: decided by the invoice it holds.
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QRegularExpression>

using namespace navseged;

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}

// A published sample invoice carrying Number: another invoice under our
// number (other date, parties and amounts).
QByteArray masikSzamla(const QString& number) {
    QFile f(navSchemasDir() + QStringLiteral("/data-samples/Belfoldi_termekertekesites.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    xml.replace(QRegularExpression(QStringLiteral("<invoiceNumber>[^<]*</invoiceNumber>")),
                QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(number));
    return xml.toUtf8();
}

} // namespace

class OnlineNavTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    void TearDown() override { DemoDbTest::TearDown(); }
    int Jelentett() {
        const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
        const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
        EXPECT_TRUE(sent.ok()) << toStdText(sent.error());
        EXPECT_EQ(invoiceColumn(k, "nav1"), "OK");
        return k;
    }
    int Naplo(int szla, int tipus) {
        return sqlInt(
            QStringLiteral("SELECT COUNT(*) FROM szla_pirel WHERE szla = ? AND tipus = ?"),
            {szla, tipus}, -1);
    }
    bool Var(int szla) {
        return sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_pirelstatusz WHERE szla = ?"), {szla},
                      -1) == 1;
    }
    QList<NavDouble::Exchange> Lekerdezesek() {
        QList<NavDouble::Exchange> out;
        for (const auto& ex : nav.exchanges())
            if (ex.service == QLatin1String("queryInvoiceData"))
                out << ex;
        return out;
    }

    NavDouble nav;
    TestMsgSink sink;
};

// Another invoice holds the number: the document is in error, the user
// reads the service's code and text and what differs, and it is neither
// shown as reported nor awaited any more.
TEST_F(OnlineNavTest, NumberHeldByAnotherInvoiceIsAnError) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    nav.addHeldInvoice(masikSzamla(invoiceColumn(k, "szlastr")));
    const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
    ASSERT_TRUE(sent.ok()) << toStdText(sent.error());
    EXPECT_TRUE(Var(k));

    statuszParancs(k);
    EXPECT_EQ(invoiceColumn(k, "nav2"), "ERROR");
    EXPECT_FALSE(Var(k));
    const QString shown = sink.lastText();
    EXPECT_TRUE(shown.contains("INVOICE_NUMBER_NOT_UNIQUE")) << toStdText(shown);
    EXPECT_TRUE(shown.contains("stored already")) << toStdText(shown); // the service's text
    EXPECT_TRUE(shown.contains("bruttó összeg")) << toStdText(shown);
    EXPECT_TRUE(shown.contains("vevő adószáma")) << toStdText(shown);
    EXPECT_EQ(Naplo(k, PirelElteres), 1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT adoszamellenorizve IS NULL FROM ugyfel WHERE "
                                    "ugyfel = 1"),
                     -1),
              1);

    // The request asked for the own invoice by its number; the double's
    // answer holds the other invoice and passes the published schema.
    const auto q = Lekerdezesek();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(toStdText(q.first().errorCode), "");
    EXPECT_TRUE(q.first().request.contains("<invoiceDirection>OUTBOUND</invoiceDirection>"));
    EXPECT_FALSE(q.first().request.contains("supplierTaxNumber"));
    EXPECT_EQ(toStdText(navXsdErrors(q.first().answer, navSchemasDir() + "/invoiceApi.xsd")), "");
    EXPECT_TRUE(q.first().answer.contains("<invoiceDataResult>"));
}

// The service holds this very invoice (the first report's answer was taken
// and the user sent it again): the second report's "not unique" is done.
TEST_F(OnlineNavTest, NumberHeldByThisInvoiceIsDone) {
    const int k = Jelentett();
    sink.answers = {IdYes}; // "A számla egyszer már küldve lett. Megpróbálod újraküldeni?"
    feltoltParancs(k);
    const auto tr = nav.transactions();
    ASSERT_EQ(tr.size(), 2);
    ASSERT_EQ(tr[1].outcome, NavDouble::Outcome::NumberNotUnique);
    EXPECT_EQ(invoiceColumn(k, "trid"), tr[1].id);

    statusPollTick();
    EXPECT_EQ(invoiceColumn(k, "nav2"), "DONE");
    EXPECT_FALSE(Var(k));
    EXPECT_EQ(Naplo(k, PirelElteres), 0);
    EXPECT_EQ(Lekerdezesek().size(), 1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT adoszamellenorizve = CURDATE() FROM ugyfel WHERE "
                                    "ugyfel = 1"),
                     -1),
              1);
}

// While the service cannot be asked for the invoice it holds, nothing is
// decided and the poll asks again.
TEST_F(OnlineNavTest, NumberCheckWithoutAnswerDecidesNothing) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    nav.addHeldInvoice(masikSzamla(invoiceColumn(k, "szlastr")));
    const Result<Feltoltes> sent = pirelSzlaFeltolt(clientSettings(), k);
    ASSERT_TRUE(sent.ok()) << toStdText(sent.error());
    nav.setFault(NavDouble::Fault::Html503, 0, 503, {}, "queryInvoiceData");
    statusPollTick();
    EXPECT_EQ(invoiceColumn(k, "nav2"), "");
    EXPECT_TRUE(Var(k));
    EXPECT_EQ(Naplo(k, PirelElteres), 0);

    nav.setFault(NavDouble::Fault::None);
    statusPollTick();
    EXPECT_EQ(invoiceColumn(k, "nav2"), "ERROR");
    EXPECT_EQ(Naplo(k, PirelElteres), 1);
}
