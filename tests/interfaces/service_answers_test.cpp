// Reading the online service's answers.
#include "interfaces/PirelHttp.h"
#include "interfaces/PirelKeres.h"
#include "interfaces/PirelValasz.h"
#include "tests/support/NavDouble.h"

#include <gtest/gtest.h>

namespace {

// Converts to std::string so that gtest compares the text with the C string literals below and
// prints both sides readably when they differ.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// Wraps the given processingResult fragments in a status-query response whose common result
// carries function code OK under the ns2 prefix. The answer is then valid and ok, and only the
// processingResults content changes from case to case.
QByteArray statusAnswer(const QString& results) {
    return "<QueryTransactionStatusResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
           "xmlns:ns2=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">"
           "<ns2:result><ns2:funcCode>OK</ns2:funcCode></ns2:result><processingResults>" +
           results.toUtf8() + "</processingResults></QueryTransactionStatusResponse>";
}

// Builds one processingResult with index 1 and the given invoice status. Any validation messages
// go between the status and the compressedContentIndicator element.
QString resultAnswer(const QString& status, const QString& messages) {
    return "<processingResult><index>1</index><invoiceStatus>" + status + "</invoiceStatus>" +
           messages +
           "<compressedContentIndicator>false</compressedContentIndicator></processingResult>";
}

// Technical validation messages put their children under the ns2 prefix, while the business ones
// below carry none. The parser must read the result and error codes in both forms.
QString technicalResult(const QString& result, const QString& code) {
    return "<technicalValidationMessages><ns2:validationResultCode>" + result +
           "</ns2:validationResultCode><ns2:validationErrorCode>" + code +
           "</ns2:validationErrorCode></technicalValidationMessages>";
}

// Business messages can be chained, as in WARN followed by ERROR, to check that a later, more
// serious result wins over an earlier one.
QString businessResult(const QString& result, const QString& code) {
    return "<businessValidationMessages><validationResultCode>" + result +
           "</validationResultCode><validationErrorCode>" + code +
           "</validationErrorCode></businessValidationMessages>";
}

} // namespace

// The kept status comes from the first processing result. DONE stays DONE even with WARN or INFO
// messages. ABORTED becomes the worst validation result code: a technical ERROR gives "ERROR",
// CRITICAL gives "CRITICAL", and business WARN then ERROR gives "ERROR". An empty
// processingResults gives an empty status.
TEST(OnlineAnswer, StatusKeptForAStatusAnswer) {
    struct Case {
        const char* what;
        QString results;
        const char* status;
    };
    const Case cases[] = {
        {"processing", resultAnswer("PROCESSING", ""), "PROCESSING"},
        {"done", resultAnswer("DONE", ""), "DONE"},
        {"done with warning",
         resultAnswer("DONE", businessResult("WARN", "X") + businessResult("INFO", "Y")), "DONE"},
        {"technical error", resultAnswer("ABORTED", technicalResult("ERROR", "SCHEMA_VIOLATION")),
         "ERROR"},
        {"critical", resultAnswer("ABORTED", technicalResult("CRITICAL", "X")), "CRITICAL"},
        {"business error",
         resultAnswer("ABORTED", businessResult("WARN", "W") + businessResult("ERROR", "B")),
         "ERROR"},
        // Only the invoice held under the number tells whether it is this one.
        {"number already stored",
         resultAnswer("ABORTED", businessResult("ERROR", "INVOICE_NUMBER_NOT_UNIQUE")), "ERROR"},
        // The first processing result decides, as the service lists one per invoice.
        {"first result",
         resultAnswer("DONE", "") + resultAnswer("ABORTED", technicalResult("ERROR", "X")), "DONE"},
        {"no result", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is a well-formed OK answer, so each is expected to parse and count as ok
        // whatever status it carries.
        const PirelValasz v = pirelValaszElemez(statusAnswer(c.results));
        // The parse error is printed only when parsing fails, to show where the built XML went
        // wrong.
        ASSERT_TRUE(v.valid) << toStdText(v.parseError);
        EXPECT_TRUE(v.ok());
        EXPECT_EQ(toStdText(pirelStatuszKod(v)), c.status);
    }
}

// The same error answer is written with ns2/ns3 prefixes, with common/base prefixes, and with a
// default namespace. Values must be found by local name whatever the prefix.
TEST(OnlineAnswer, ValuesAreFoundWhateverThePrefix) {
    struct Case {
        const char* what;
        QByteArray xml;
    };
    const Case cases[] = {
        {"ns2 and ns3",
         R"(<R xmlns:ns2="urn:c" xmlns:ns3="urn:b"><ns2:result><ns2:funcCode>ERROR</ns2:funcCode><ns2:errorCode>INVALID_SECURITY_USER</ns2:errorCode><ns2:message>Hibás &amp; rossz</ns2:message></ns2:result><ns3:city>Győr</ns3:city></R>)"},
        {"common and base",
         R"(<R xmlns:common="urn:c" xmlns:base="urn:b"><common:result><common:funcCode>ERROR</common:funcCode><common:errorCode>INVALID_SECURITY_USER</common:errorCode><common:message>Hibás &amp; rossz</common:message></common:result><base:city>Győr</base:city></R>)"},
        {"default namespace",
         R"(<R xmlns="urn:a"><result><funcCode>ERROR</funcCode><errorCode>INVALID_SECURITY_USER</errorCode><message>Hibás &amp; rossz</message></result><city>Győr</city></R>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PirelValasz v = pirelValaszElemez(c.xml);
        ASSERT_TRUE(v.valid);
        // The answer is valid, but function code ERROR makes ok() false; validity and success are
        // kept apart.
        EXPECT_FALSE(v.ok());
        EXPECT_EQ(toStdText(v.funcCode), "ERROR");
        EXPECT_EQ(toStdText(v.errorCode), "INVALID_SECURITY_USER");
        // The &amp; entity in the message must come back decoded as a plain ampersand.
        EXPECT_EQ(toStdText(v.message), "Hibás & rossz");
        // value() looks up an element outside the result block by local name alone, here under a
        // different namespace than the result.
        EXPECT_EQ(toStdText(v.value("city")), "Győr");
    }
}

// The whole answer parses. Each prefix must not: 10 bytes stops inside the root tag, the closing
// result tag's offset keeps funcCode OK but drops the rest, and size minus 3 loses only the end of
// the closing root tag.
TEST(OnlineAnswer, BrokenAnswersAreNotAnswers) {
    const QByteArray whole =
        R"(<R xmlns:ns2="urn:c"><ns2:result><ns2:funcCode>OK</ns2:funcCode></ns2:result><transactionId>T1</transactionId></R>)";
    EXPECT_TRUE(pirelValaszElemez(whole).valid);
    // Cut after the function code: it must not count as an OK answer.
    for (qsizetype cut : {qsizetype(10), whole.indexOf("</ns2:result>"), whole.size() - 3}) {
        SCOPED_TRACE(cut);
        const PirelValasz v = pirelValaszElemez(whole.left(cut));
        EXPECT_FALSE(v.valid);
        EXPECT_FALSE(v.ok());
    }
    // An unclosed HTML page, an empty body and plain text are all rejected as answers rather than
    // read as partial XML.
    EXPECT_FALSE(pirelValaszElemez("<html><body>503</body>").valid);
    EXPECT_FALSE(pirelValaszElemez("").valid);
    EXPECT_FALSE(pirelValaszElemez("Service Unavailable").valid);
}

// pirelValaszSzoveg strips only the ns2 to ns5 prefixes, matching case-insensitively since NS3
// goes too. ns6 and base stay: "<ns6:e/>" and "<base:f/>" come through unchanged.
TEST(OnlineAnswer, LoggedTextLosesOnlyTheServicePrefixes) {
    EXPECT_EQ(
        toStdText(pirelValaszSzoveg("<ns2:a><NS3:b/><ns4:c/><ns5:d/><ns6:e/><base:f/></ns2:a>")),
        "<a><b/><c/><d/><ns6:e/><base:f/></a>");
}

// A general error answer carries its error code in the common result and the validation details in
// a technical block under ns2.
TEST(OnlineAnswer, ErrorAnswerMessages) {
    const QByteArray xml =
        R"(<GeneralErrorResponse xmlns="http://schemas.nav.gov.hu/OSA/3.0/api" xmlns:ns2="http://schemas.nav.gov.hu/NTCA/1.0/common"><ns2:result><ns2:funcCode>ERROR</ns2:funcCode><ns2:errorCode>INVALID_REQUEST</ns2:errorCode></ns2:result><technicalValidationMessages><ns2:validationResultCode>ERROR</ns2:validationResultCode><ns2:validationErrorCode>SCHEMA_VIOLATION</ns2:validationErrorCode><ns2:message>taxNumber</ns2:message></technicalValidationMessages></GeneralErrorResponse>)";
    const PirelValasz v = pirelValaszElemez(xml);
    EXPECT_FALSE(v.ok());
    EXPECT_EQ(toStdText(v.errorCode), "INVALID_REQUEST");
    // The technical validation message, read as the log shows it.
    EXPECT_EQ(toStdText(v.value("validationResultCode")), "ERROR");
    EXPECT_EQ(toStdText(v.value("validationErrorCode")), "SCHEMA_VIOLATION");
    EXPECT_EQ(toStdText(v.value("message")), "taxNumber");
    // An error answer holds no processing result: no status to keep.
    EXPECT_EQ(pirelStatuszKod(v), "");
}

// seat() is null with no addresses, falls back to the first address when none is HQ, and prefers
// the HQ address even when it is added after the SITE one.
TEST(OnlineAnswer, TaxpayerSeatIsTheHeadquarters) {
    PirelAdozo a;
    EXPECT_EQ(a.seat(), nullptr);
    PirelCim site;
    site.type = "SITE";
    site.city = "Győr";
    a.addresses = {site};
    ASSERT_NE(a.seat(), nullptr);
    EXPECT_EQ(a.seat()->city, "Győr"); // no seat listed: the first address
    PirelCim hq;
    hq.type = "HQ";
    hq.city = "Budapest";
    a.addresses.append(hq);
    EXPECT_EQ(a.seat()->city, "Budapest");
}

// The double must answer as the service does, or the tests above prove
// nothing: its answers validate against the published schema, and it refuses
// what the service refuses.
TEST(OnlineDouble, AnswersValidateAndBadRequestsAreRefused) {
    // The schema directory must exist, or the validation at the end could not run; the message
    // tells where it was looked for.
    const QString dir = navSchemasDir();
    ASSERT_FALSE(dir.isEmpty()) << "published schemas not found in interfaces/schemas";
    NavDouble nav;
    // The same login, password, keys and tax number are given to the settings below, so the double
    // accepts the requests they sign.
    nav.addUser({"pennarteszt1", "jelszo12", "ab-cd12-3456789ef0gh1ABCDEFGHIJK", "abcdef0123456789",
                 "12345678"});
    NavDouble::Taxpayer t;
    t.name = "Példa Kft";
    NavDouble::Address a;
    a.postalCode = "1051";
    a.city = "Budapest";
    a.streetName = "Nádor";
    a.publicPlaceCategory = "utca";
    a.number = "7";
    t.addresses = {a};
    // Only 87654321 is registered, so the two taxpayer queries below give one found and one
    // not-found answer.
    nav.addTaxpayer("87654321", t);
    // The first upload's status answer then carries warning messages, which also have to validate.
    nav.setOutcome(NavDouble::Outcome::DoneWithWarning);
    PirelBeallitas b;
    b.login = "pennarteszt1";
    b.password = "jelszo12";
    b.signKey = "ab-cd12-3456789ef0gh1ABCDEFGHIJK";
    b.exchangeKey = "abcdef0123456789";
    b.taxNumber8 = "12345678";
    b.urlTemplate = nav.urlTemplate();
    // Builds each service URL from the double's template, so every request goes to the double.
    auto post = [&](const char* service, const QByteArray& body) {
        return pirelPost(pirelUrl(b, service), body, 5000, 20000);
    };

    const auto token = post("tokenExchange", pirelTokenKeres(b, pirelKozosMost()));
    ASSERT_TRUE(token.complete);
    // The double's plain issued token is used directly, so this test does not depend on decrypting
    // the encoded one.
    const QString plain = nav.issuedTokens().value(0);
    const auto upload = post("manageInvoice",
                             pirelManageInvoiceKeres(b, pirelKozosMost(), plain, "CREATE", "QQ=="));
    // Reading the transaction id from the upload answer proves the upload was accepted; an empty
    // id stops the test.
    const QString trid = pirelValaszElemez(upload.body).value("transactionId");
    ASSERT_FALSE(trid.isEmpty());
    post("queryTransactionStatus", pirelStatuszKeres(b, pirelKozosMost(), trid));
    // Switching the outcome makes the second upload's status answer a not-unique refusal, adding
    // one more answer kind to validate.
    nav.setOutcome(NavDouble::Outcome::NumberNotUnique);
    const auto second = post("manageInvoice",
                             pirelManageInvoiceKeres(b, pirelKozosMost(), plain, "CREATE", "QQ=="));
    post("queryTransactionStatus",
         pirelStatuszKeres(b, pirelKozosMost(),
                           pirelValaszElemez(second.body).value("transactionId")));
    post("queryTaxpayer", pirelAdoszamKeres(b, pirelKozosMost(), "87654321"));
    post("queryTaxpayer", pirelAdoszamKeres(b, pirelKozosMost(), "11111111"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Asks for page 1 over a two-minute window around now, which covers both uploads made above.
    post("queryTransactionList",
         pirelTranzakcioListaKeres(b, pirelKozosMost(), 1, now.addSecs(-60), now.addSecs(60)));

    // Refusals, each for its own reason.
    QByteArray wrongRoot = pirelTokenKeres(b, pirelKozosMost());
    const auto r1 = post("queryTaxpayer", wrongRoot);
    QByteArray badCrypto = pirelTokenKeres(b, pirelKozosMost());
    // The password hash is declared with an unsupported crypto type while still being a
    // well-formed request.
    badCrypto.replace("cryptoType=\"SHA-512\"", "cryptoType=\"MD5\"");
    const auto r2 = post("tokenExchange", badCrypto);
    QByteArray invalid = pirelTokenKeres(b, pirelKozosMost());
    // A letter in the tax number breaks the schema's pattern, giving a schema-violation refusal.
    invalid.replace("<common:taxNumber>12345678", "<common:taxNumber>1234567X");
    const auto r3 = post("tokenExchange", invalid);
    // The v2 path does not exist on the double, so this exchange gets a 404 rather than a service
    // answer.
    const auto r4 =
        pirelPost(QString("http://127.0.0.1:%1/invoiceService/v2/tokenExchange").arg(nav.port()),
                  pirelTokenKeres(b, pirelKozosMost()), 5000, 20000);
    EXPECT_EQ(r1.status, 400);
    EXPECT_EQ(r2.status, 400);
    EXPECT_EQ(r3.status, 400);
    EXPECT_EQ(r4.status, 404);
    EXPECT_EQ(toStdText(pirelValaszElemez(r1.body).errorCode), "INVALID_REQUEST");
    EXPECT_EQ(toStdText(pirelValaszElemez(r2.body).errorCode), "INVALID_PASSWORD_HASH_CRYPTO");
    EXPECT_EQ(toStdText(pirelValaszElemez(r3.body).value("validationErrorCode")),
              "SCHEMA_VIOLATION");

    // Twelve exchanges: token, two uploads, two status queries, two taxpayer queries and one list
    // make 8, plus the 4 refusals.
    const auto exchanges = nav.exchanges();
    ASSERT_EQ(exchanges.size(), 12);
    for (const auto& ex : exchanges) {
        SCOPED_TRACE(toStdText(ex.service + " " + ex.errorCode));
        // The 404 exchange is skipped; every other answer, refusals included, must produce no
        // schema errors.
        if (ex.httpStatus == 404)
            continue;
        EXPECT_EQ(toStdText(navXsdErrors(ex.answer, dir + "/invoiceApi.xsd")), "");
    }
}
