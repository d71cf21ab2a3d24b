// The exchange with the online service double.
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelStatusz.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/NavDouble.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Converts to std::string so that gtest compares with literals and prints readable text on
// failure.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// One user shared by the double and the fixture's settings; the non-ASCII password checks that
// hashing and signing take it as it is.
const NavDouble::User kUser{"pennarteszt1", QStringLiteral("Jelszó-123"),
                            "ab-cd12-3456789ef0gh1ABCDEFGHIJK", "abcdef0123456789", "12345678"};

// One szla_pirel log row: the document key, the kind of exchange and the logged XML text.
struct LogRow {
    int szla;
    int tipus;
    QString text;
};

} // namespace

// Each test gets a database with one customer and one type 'S' invoice of theirs, plus a double
// that knows kUser. The settings are signed with kUser's credentials and point at the double.
class OnlineExchangeTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        nav.addUser(kUser);
        // These tests exchange a stub invoice; the invoice data documents
        // themselves are checked where they are built.
        nav.setInvoiceDataChecks(false);
        b.login = kUser.login;
        b.password = kUser.password;
        b.signKey = kUser.signKey;
        b.exchangeKey = kUser.exchangeKey;
        b.taxNumber8 = kUser.taxNumber;
        // The URL template routes every call made with these settings to this test's double.
        b.urlTemplate = nav.urlTemplate();
        b.timeoutMs = 20000;
        b.uploadTimeoutMs = 20000;
        sqlExec("INSERT INTO ugyfel (ugyfel_nev) VALUES ('Vevő Kft')");
        // LAST_INSERT_ID gives the new customer's key, which the invoice row then references.
        ugyfel = sqlInt(QStringLiteral("SELECT LAST_INSERT_ID()"), 0);
        sqlExec("INSERT INTO szla (szlatip, ugyfel, szlastr) VALUES ('S', ?, 'SZ-2024/0001')",
                {ugyfel});
        szla = sqlInt(QStringLiteral("SELECT LAST_INSERT_ID()"), 0);
    }
    void TearDown() override { DbTest::TearDown(); }

    // Rows come in log key order, so request and answer sit at consecutive indexes in the order
    // they were exchanged.
    QList<LogRow> exchangeLog() {
        QList<LogRow> rows;
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec("SELECT szla, tipus, xmltext FROM szla_pirel ORDER BY szla_pirel"));
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
        return rows;
    }
    QString columnOf(const QString& column) {
        // The column name is spliced into the SQL text, so only literal column names from these
        // tests go there.
        return sqlStr("SELECT " + column + " FROM szla WHERE szla = ?", {szla}, "?");
    }

    // Token exchange and upload of a small invoice; the transaction id.
    QString upload(bool* ok = nullptr) {
        // The encoded token is decrypted with the exchange key before the upload. The transaction
        // id is then read back from the document row, which proves pirelKuld stored it there
        // rather than only returning it.
        const Result<QString> encoded = pirelTokenKer(b, szla);
        EXPECT_TRUE(encoded.ok()) << toStdText(encoded.error());
        const QString token = pirelTokenVisszafejt(b, encoded.valueOr(QString()));
        const QString invoice = base64Encode(QStringLiteral("<InvoiceData>Példa</InvoiceData>"));
        const Result<QString> sent =
            pirelKuld(b, PirelFeltoltes, szla, PirelService::ManageInvoice,
                      pirelManageInvoiceKeres(b, pirelKozosMost(), token, "CREATE", invoice));
        // ok is written only when the caller passes a pointer.
        if (ok)
            *ok = sent.ok();
        return columnOf("trid");
    }

    NavDouble nav;
    PirelBeallitas b;
    int ugyfel = 0;
    int szla = 0;
    // Counts main-window refreshes and records their delays, so tests can check what each exchange
    // asks the window to do.
    MainwinFakeServices mainWindow;
};

TEST_F(OnlineExchangeTest, TokenExchangeGivesATokenTheExchangeKeyOpens) {
    const Result<QString> encoded = pirelTokenKer(b, szla);
    ASSERT_TRUE(encoded.ok()) << toStdText(encoded.error());
    ASSERT_FALSE(encoded.value().isEmpty());
    // Decrypting the encoded token must give exactly what the double issued, which proves the
    // exchange key opens it.
    const QString token = pirelTokenVisszafejt(b, encoded.value());
    EXPECT_EQ(nav.issuedTokens(), QStringList{token});
    // Request and answer are logged under the document with kind 1.
    const auto log = exchangeLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].szla, szla);
    EXPECT_EQ(log[0].tipus, 1);
    EXPECT_TRUE(log[0].text.contains("<TokenExchangeRequest"));
    EXPECT_TRUE(log[1].text.contains("<TokenExchangeResponse"));
    EXPECT_TRUE(log[1].text.contains("<funcCode>OK</funcCode>")) << toStdText(log[1].text);
    // A token exchange asks for exactly one window refresh.
    EXPECT_EQ(mainWindow.refreshes, 1);
    EXPECT_EQ(nav.exchanges().value(0).errorCode, "");
}

TEST_F(OnlineExchangeTest, UploadStoresTheTransactionAndStatusRunsToDone) {
    // With this setting the first status query answers PROCESSING and the second DONE, as the
    // checks below show.
    nav.setOutcome(NavDouble::Outcome::Done, 1);
    bool ok = false;
    const QString trid = upload(&ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(nav.transactions().size(), 1);
    EXPECT_EQ(trid, nav.transactions().first().id);
    EXPECT_EQ(columnOf("nav1"), "OK");
    EXPECT_EQ(nav.transactions().first().invoiceData,
              QByteArray("<InvoiceData>Példa</InvoiceData>"));

    // The last argument is the force flag. Outside server mode the query runs either way, as both
    // calls here show.
    EXPECT_TRUE(pirelStatuszLekerdez(b, szla, trid, false).ok());
    EXPECT_EQ(columnOf("nav2"), "PROCESSING");
    EXPECT_NE(columnOf("pirelido"), "");
    // The customer's tax-number check date stays empty while the invoice is processing and is set
    // to the server date once it is DONE.
    EXPECT_TRUE(
        sqlStr("SELECT adoszamellenorizve FROM ugyfel WHERE ugyfel = ?", {ugyfel}, "?").isEmpty());
    EXPECT_TRUE(pirelStatuszLekerdez(b, szla, trid, true).ok());
    EXPECT_EQ(columnOf("nav2"), "DONE");
    EXPECT_EQ(testdb::queryDate("SELECT adoszamellenorizve FROM ugyfel WHERE ugyfel = ?", {ugyfel}),
              serverDate());
    // Each status query asks for one refresh after 3000 ms; the token exchange and upload add no
    // delayed ones.
    EXPECT_EQ(mainWindow.refreshDelays, QList<int>({3000, 3000}));
    const auto log = exchangeLog();
    ASSERT_EQ(log.size(), 8); // token, upload, two status queries: request and answer each
    // Kinds by exchange: 1 for the token, 2 for the upload request at index 2, 3 for the status
    // query whose answer closes the log at index 7.
    EXPECT_EQ(log[2].tipus, 2);
    EXPECT_EQ(log[7].tipus, 3);
}

TEST_F(OnlineExchangeTest, StatusKeptInTheDocumentPerOutcome) {
    struct Case {
        NavDouble::Outcome outcome;
        const char* nav2;
    };
    const Case cases[] = {
        {NavDouble::Outcome::Done, "DONE"},
        // Accepted with a warning is done, not "WARN" polled for ever.
        {NavDouble::Outcome::DoneWithWarning, "DONE"},
        {NavDouble::Outcome::Aborted, "ERROR"},
        // A number already stored is decided by the invoice held under it
        // (number_not_unique_test).
    };
    // Each case uploads a new transaction for the same document, with the outcome set before the
    // upload it applies to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nav2);
        nav.setOutcome(c.outcome);
        const QString trid = upload();
        EXPECT_TRUE(pirelStatuszLekerdez(b, szla, trid, true).ok());
        EXPECT_EQ(toStdText(columnOf("nav2")), c.nav2);
    }
}

TEST_F(OnlineExchangeTest, ExchangeLogHoldsNoCredentialOrToken) {
    const QString trid = upload();
    (void)pirelStatuszLekerdez(b, szla, trid, true);
    // The password, its sha2Hex digest, both keys and the plain token must never appear in the
    // log. The encoded token taken from the double's own answer is added below.
    const QStringList secrets = {b.password, sha2Hex(b.password), b.signKey, b.exchangeKey,
                                 nav.issuedTokens().value(0)};
    QString encodedToken;
    for (const auto& ex : nav.exchanges())
        if (ex.service == "tokenExchange")
            encodedToken = pirelValaszElemez(ex.answer).value("encodedExchangeToken");
    const auto log = exchangeLog();
    ASSERT_EQ(log.size(), 6);
    for (const LogRow& row : log) {
        for (const QString& s : secrets + QStringList{encodedToken}) {
            // Each secret must have been obtained, or checking the log against it would prove
            // nothing.
            ASSERT_FALSE(s.isEmpty());
            EXPECT_FALSE(row.text.contains(s)) << toStdText(row.text);
        }
    }
    // What is logged is still the exchange: the upload request with its
    // invoice, its blanked token and hash, and the answer with the id.
    EXPECT_TRUE(log[2].text.contains("<exchangeToken>***</exchangeToken>"));
    // The password hash is kept as an element but its value is masked.
    EXPECT_TRUE(log[2].text.contains(">***</common:passwordHash>"));
    EXPECT_TRUE(
        log[2].text.contains(base64Encode(QStringLiteral("<InvoiceData>Példa</InvoiceData>"))));
    // Index 3 is the upload answer; its transaction id is logged in full.
    EXPECT_TRUE(log[3].text.contains("<transactionId>" + trid + "</transactionId>"));
    EXPECT_TRUE(log[1].text.contains("<encodedExchangeToken>***</encodedExchangeToken>"));
}

TEST_F(OnlineExchangeTest, ErrorAnswersAreReadAndRefuseTheUpload) {
    struct Case {
        const char* what;
        // arrange breaks either the double or the copied settings, so each case differs from a
        // working upload in one way only.
        std::function<void(NavDouble&, PirelBeallitas&)> arrange;
        const char* errorCode;
        long httpStatus;
    };
    const Case cases[] = {
        {"wrong password", [](NavDouble&, PirelBeallitas& x) { x.password = "rossz"; },
         "INVALID_SECURITY_USER", 401},
        {"wrong signing key", [](NavDouble&, PirelBeallitas& x) { x.signKey = "rossz-kulcs"; },
         "INVALID_REQUEST_SIGNATURE", 400},
        {"other tax number", [](NavDouble&, PirelBeallitas& x) { x.taxNumber8 = "87654321"; },
         "INVALID_USER_RELATION", 500},
        {"clock two days off",
         [](NavDouble& n, PirelBeallitas&) { n.setClockOffsetSecs(2 * 86400); },
         "INVALID_TIMESTAMP", 400},
        {"service fault",
         [](NavDouble& n, PirelBeallitas&) {
             n.setFault(NavDouble::Fault::ErrorCode, 0, 500, "OPERATION_FAILED");
         },
         "OPERATION_FAILED", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh double per case keeps a fault, clock offset or changed user away from the
        // fixture's double and from the other cases.
        NavDouble double_;
        double_.addUser(kUser);
        PirelBeallitas x = b;
        x.urlTemplate = double_.urlTemplate();
        c.arrange(double_, x);
        // The document is reset, so the nav1 and trid checks below show what this refused upload
        // wrote.
        sqlExec("UPDATE szla SET nav1 = '', trid = '' WHERE szla = ?", {szla});
        PirelEredmeny e;
        const Result<QString> sent =
            pirelKuld(x, PirelFeltoltes, szla, PirelService::ManageInvoice,
                      pirelManageInvoiceKeres(x, pirelKozosMost(), "token", "CREATE", "QQ=="), &e);
        EXPECT_FALSE(sent.ok());
        EXPECT_TRUE(e.answered);
        EXPECT_EQ(e.httpStatus, c.httpStatus);
        EXPECT_EQ(toStdText(e.valasz.funcCode), "ERROR");
        EXPECT_EQ(toStdText(e.valasz.errorCode), c.errorCode);
        // For an answered refusal the error text is empty; the details come back through
        // PirelEredmeny instead.
        EXPECT_EQ(sent.error(), "");
        // A service that failed while handling the upload may hold the
        // invoice: the document is not marked refused.
        EXPECT_EQ(toStdText(columnOf("nav1")),
                  std::string(c.errorCode) == "OPERATION_FAILED" ? "" : "ERROR");
        EXPECT_EQ(columnOf("trid"), "");
    }
}

TEST_F(OnlineExchangeTest, TokenAndRequestIdRules) {
    const Result<QString> encoded = pirelTokenKer(b, szla);
    ASSERT_TRUE(encoded.ok()) << toStdText(encoded.error());
    // The token was issued but has expired before it is used, so the upload must be refused for
    // the token.
    nav.expireTokens();
    PirelEredmeny e;
    EXPECT_FALSE(pirelKuld(b, PirelFeltoltes, szla, PirelService::ManageInvoice,
                           pirelManageInvoiceKeres(b, pirelKozosMost(),
                                                   pirelTokenVisszafejt(b, encoded.value()),
                                                   "CREATE", "QQ=="),
                           &e)
                     .ok());
    EXPECT_EQ(toStdText(e.valasz.errorCode), "INVALID_EXCHANGE_TOKEN");

    // The same body, and so the same request id, is sent twice: the first is accepted and the
    // repeat is refused as not unique.
    const QByteArray again = pirelTokenKeres(b, pirelKozosMost());
    EXPECT_TRUE(pirelKuld(b, PirelToken, szla, PirelService::TokenExchange, again).ok());
    EXPECT_FALSE(pirelKuld(b, PirelToken, szla, PirelService::TokenExchange, again, &e).ok());
    EXPECT_EQ(toStdText(e.valasz.errorCode), "REQUEST_ID_NOT_UNIQUE");
}

TEST_F(OnlineExchangeTest, RefusedStatusQueryKeepsTheStatus) {
    const QString trid = upload();
    ASSERT_TRUE(pirelStatuszLekerdez(b, szla, trid, true).ok());
    ASSERT_EQ(columnOf("nav2"), "DONE");
    // From here on the double answers status queries with an INVALID_REQUEST refusal.
    nav.setFault(NavDouble::Fault::ErrorCode, 0, 400, "INVALID_REQUEST");
    EXPECT_FALSE(pirelStatuszLekerdez(b, szla, trid, true).ok());
    // A refused query must not overwrite the DONE status kept from the earlier answer.
    EXPECT_EQ(columnOf("nav2"), "DONE");
}

// A late answer or a cut connection gives the no-answer message and logs nothing. A cut XML or an
// HTML 503 gives the broken-answer message and logs one request and answer pair, so expectedRows
// grows by 2 for those cases only.
TEST_F(OnlineExchangeTest, NoUsableAnswerIsAFailure) {
    const QString trid = upload();
    ASSERT_EQ(columnOf("nav1"), "OK");
    const qsizetype logged = exchangeLog().size();
    struct Case {
        NavDouble::Fault fault;
        QString reply;
        bool logged;
    };
    const Case cases[] = {
        {NavDouble::Fault::Late, pirelNincsValaszUzenet(), false},
        {NavDouble::Fault::CutConnection, pirelNincsValaszUzenet(), false},
        {NavDouble::Fault::CutXml, pirelHibasValaszUzenet(), true},
        {NavDouble::Fault::Html503, pirelHibasValaszUzenet(), true},
    };
    qsizetype expectedRows = logged;
    for (const Case& c : cases) {
        SCOPED_TRACE(toStdText(c.reply));
        NavDouble double_;
        double_.addUser(kUser);
        double_.setFault(c.fault, 3000);
        PirelBeallitas x = b;
        x.urlTemplate = double_.urlTemplate();
        // Short only where the answer is late: the double's schema check
        // may take a while on a busy machine.
        x.timeoutMs = x.uploadTimeoutMs = c.fault == NavDouble::Fault::Late ? 700 : 20000;
        PirelEredmeny e;
        const Result<QString> sent =
            pirelKuld(x, PirelFeltoltes, szla, PirelService::ManageInvoice,
                      pirelManageInvoiceKeres(x, pirelKozosMost(), "t", "CREATE", "QQ=="), &e);
        EXPECT_FALSE(sent.ok());
        const QString reply = sent.error();
        EXPECT_EQ(reply, c.reply);
        EXPECT_TRUE(reply.contains("NAV Online szerver nem"));
        // timedOut is set only for the late answer, telling a timeout apart from a connection that
        // was cut.
        EXPECT_EQ(e.timedOut, c.fault == NavDouble::Fault::Late);
        expectedRows += c.logged ? 2 : 0;
        EXPECT_EQ(exchangeLog().size(), expectedRows);
        // The earlier accepted upload is not wiped by what was no answer.
        EXPECT_EQ(columnOf("nav1"), "OK");
        EXPECT_EQ(columnOf("trid"), trid);
    }
    // Nobody listening at all.
    quint16 closedPort;
    {
        // The double is destroyed at the end of this block, so its port is left with nothing
        // listening.
        NavDouble gone;
        closedPort = gone.port();
    }
    PirelBeallitas x = b;
    x.urlTemplate = QString("http://127.0.0.1:%1/invoiceService/v3/%SERVICE%").arg(closedPort);
    // Asked for document key 77 with nothing listening; the error text must still read as the
    // no-answer message.
    const Result<QString> reply = pirelTokenKer(x, 77);
    EXPECT_FALSE(reply.ok());
    // The document key is no error code: the message does not show it.
    EXPECT_EQ(toStdText(reply.error()),
              "Hiba: NAV Online szerver nem válaszol (nincs hálózati kapcsolat, vagy a "
              "szerver nem érhető el).");
}

TEST_F(OnlineExchangeTest, TaxpayerQueryGivesTheRegisteredSeat) {
    NavDouble::Taxpayer t;
    t.name = "PÉLDA KERESKEDELMI KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG";
    NavDouble::Address site;
    site.type = "SITE";
    site.postalCode = "9021";
    site.city = "GYŐR";
    site.streetName = "ARADI VÉRTANÚK";
    site.publicPlaceCategory = "ÚTJA";
    site.number = "3";
    NavDouble::Address hq = site;
    hq.type = "HQ";
    hq.postalCode = "1051";
    hq.city = "BUDAPEST";
    hq.streetName = "NÁDOR";
    hq.publicPlaceCategory = "UTCA";
    hq.number = "7";
    hq.floor = "2";
    // The SITE address is listed before the HQ address, so seat() has to pick HQ rather than the
    // first one.
    t.addresses = {site, hq};
    nav.addTaxpayer("87654321", t);

    const Result<PirelAdozo> found = pirelAdozoLekerdez(b, "87654321");
    ASSERT_TRUE(found.ok()) << found.error().toStdString();
    const PirelAdozo& a = found.value();
    EXPECT_EQ(a.name, t.name);
    EXPECT_EQ(a.taxpayerId, "87654321");
    // The VAT code "2" comes from the double's answer, not from anything set in this test.
    EXPECT_EQ(a.vatCode, "2");
    ASSERT_EQ(a.addresses.size(), 2);
    ASSERT_NE(a.seat(), nullptr);
    EXPECT_EQ(a.seat()->city, "BUDAPEST");
    EXPECT_EQ(a.seat()->floor, "2");
    const auto log = exchangeLog();
    ASSERT_EQ(log.size(), 2);
    // A taxpayer query belongs to no document, so it is logged with key -1 and kind 0.
    EXPECT_EQ(log[1].szla, -1);
    EXPECT_EQ(log[1].tipus, 0);

    const Result<PirelAdozo> unknown = pirelAdozoLekerdez(b, "11111111");
    EXPECT_FALSE(unknown.ok());
    // An unknown tax number fails with an empty error text.
    EXPECT_EQ(unknown.error(), "");
}

TEST_F(OnlineExchangeTest, TransactionListFindsTheUpload) {
    const QString trid = upload();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The window runs from an hour before now to a minute after, which covers the upload just
    // made.
    const Result<PirelTranzakcioLista> found =
        pirelTranzakcioListaLekerdez(b, 1, now.addSecs(-3600), now.addSecs(60));
    ASSERT_TRUE(found.ok()) << toStdText(found.error());
    const PirelTranzakcioLista& list = found.value();
    EXPECT_EQ(list.availablePage, 1);
    ASSERT_EQ(list.items.size(), 1);
    EXPECT_EQ(list.items.first().transactionId, trid);
    EXPECT_EQ(list.items.first().requestStatus, "FINISHED");
}

// In server mode an unforced status query succeeds without a request: nothing is exchanged and
// pirelido stays empty. One 3000 ms refresh is still asked for.
TEST_F(OnlineExchangeTest, ServerModeAsksNothingUnlessForced) {
    b.server = true;
    const Result<void> asked = pirelStatuszLekerdez(b, szla, "TRID", false);
    EXPECT_TRUE(asked.ok());
    EXPECT_EQ(asked.error(), "");
    EXPECT_TRUE(nav.exchanges().isEmpty());
    EXPECT_EQ(columnOf("pirelido"), "");
    EXPECT_EQ(mainWindow.refreshDelays, QList<int>{3000});
}

TEST_F(OnlineExchangeTest, SettingsComeFromTheSettingsRecordAndTable) {
    const TBeall saved = Beall;
    // The surrounding spaces in the login must be trimmed.
    Beall.Pirel_login = " pennarteszt1 ";
    Beall.Pirel_pwd = "Jelszó-123";
    Beall.Pirel_xmlsign = kUser.signKey;
    Beall.Pirel_exchange = kUser.exchangeKey;
    Beall.Adoszam8 = "12345678";
    Beall.Pirelteszt = true;
    // With an empty curlindit the default URL template is used. With a curl command line that
    // holds a quoted URL, the template is taken from that URL.
    testdb::adminExec("UPDATE beallit SET curlindit = ''");
    PirelBeallitas s = pirelBeallitasAkt();
    EXPECT_EQ(s.login, "pennarteszt1");
    EXPECT_TRUE(s.test);
    EXPECT_EQ(s.urlTemplate, kPirelDefaultUrl);
    testdb::adminExec("UPDATE beallit SET curlindit = ?",
                      {QString("curl -d @x \"" + nav.urlTemplate() + "\" -o y")});
    s = pirelBeallitasAkt();
    EXPECT_EQ(s.urlTemplate, nav.urlTemplate());
    // The calls without settings take them from the same place.
    const Result<QString> token = pirelTokenKer(szla);
    ASSERT_TRUE(token.ok()) << toStdText(token.error());
    EXPECT_EQ(nav.issuedTokens(), QStringList{pirelTokenVisszafejt(s, token.value())});
    EXPECT_TRUE(pirelStatuszLekerdez(szla, "NINCS", true).ok());
    EXPECT_EQ(nav.exchanges().size(), 2);
    // The global settings are restored so that later tests see them unchanged.
    Beall = saved;
}

// An unknown function code makes the query fail with the broken-answer message. An 80-character
// status or one holding a quote and markup is accepted as an answer but not stored, so nav2 stays
// DONE in every case.
TEST_F(OnlineExchangeTest, AnswersOutsideTheServiceRulesChangeNothing) {
    const QString trid = upload();
    ASSERT_TRUE(pirelStatuszLekerdez(b, szla, trid, true).ok());
    ASSERT_EQ(columnOf("nav2"), "DONE");
    struct Case {
        const char* what;
        QByteArray body;
        bool hibas;
    };
    const QByteArray head = "<R xmlns:ns2=\"urn:c\"><ns2:result><ns2:funcCode>";
    const Case cases[] = {
        {"unknown function code", head + "MAYBE</ns2:funcCode></ns2:result></R>", true},
        {"overlong status",
         head + "OK</ns2:funcCode></ns2:result><processingResult><invoiceStatus>" +
             QByteArray(80, 'X') + "</invoiceStatus></processingResult></R>",
         false},
        {"status with markup",
         head + "OK</ns2:funcCode></ns2:result><processingResult><invoiceStatus>DONE'; --"
                "</invoiceStatus></processingResult></R>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nav.setCustomAnswer(c.body);
        Result<void> asked;
        // A malformed answer must not throw; it can only produce a failed or ignored result.
        EXPECT_NO_THROW(asked = pirelStatuszLekerdez(b, szla, trid, true));
        EXPECT_EQ(asked.ok(), !c.hibas);
        EXPECT_EQ(asked.error(), c.hibas ? pirelHibasValaszUzenet() : QString());
        EXPECT_EQ(columnOf("nav2"), "DONE");
    }
    // An upload answer with an impossible transaction id stores none.
    nav.setCustomAnswer(head +
                        "OK</ns2:funcCode></ns2:result><transactionId>a b'c</transactionId></R>");
    // The upload still counts as accepted and nav1 becomes OK, but a transaction id with a space
    // and a quote is not stored, so trid stays empty.
    EXPECT_TRUE(pirelKuld(b, PirelFeltoltes, szla, PirelService::ManageInvoice,
                          pirelManageInvoiceKeres(b, pirelKozosMost(), "t", "CREATE", "QQ=="))
                    .ok());
    EXPECT_EQ(columnOf("nav1"), "OK");
    EXPECT_EQ(columnOf("trid"), "");
}
