// Requests to the online service: headers, signatures and bodies.
#include "interfaces/PirelKeres.h"
#include "interfaces/PirelValasz.h"
#include "tests/support/NavDouble.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Fixed settings: every known-answer hash and signature below is computed from exactly these
// values together with exampleRequestCommon, so changing any field breaks those expectations.
PirelBeallitas testCredentials() {
    PirelBeallitas b;
    b.login = "pennarteszt1";
    b.password = "Jelszo-123";
    b.signKey = "ab-cd12-3456789ef0gh1ABCDEFGHIJK";
    b.exchangeKey = "abcdef0123456789";
    b.taxNumber8 = "12345678";
    return b;
}

// Gives a fixed instant and random part so the request id, timestamp and mask are deterministic
// and can be compared with literal strings.
PirelKozos exampleRequestCommon() {
    // 2024-05-01 10:15:30.042 in Budapest (summer time), random part 21234567.
    return pirelKozosMezok(
        QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30, 42), QTimeZone("Europe/Budapest")),
        21234567);
}

// Converts to std::string so that gtest prints readable text when a comparison fails.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(OnlineRequest, CommonFieldsFromOneInstant) {
    const PirelKozos k = exampleRequestCommon();
    // The id is yyMMddHHmmss in the instant's own zone, then milliseconds without leading zeros,
    // then the random part: 240501 101530 42 21234567.
    EXPECT_EQ(toStdText(k.requestId), "2405011015304221234567");
    // The timestamp and the mask are in UTC, so 10:15 Budapest summer time (UTC+2) becomes 08:15.
    EXPECT_EQ(toStdText(k.timestamp), "2024-05-01T08:15:30.042Z");
    EXPECT_EQ(toStdText(k.tsMask), "20240501081530");
    // Milliseconds without leading zeros; the id stays within the service's
    // pattern and length even with the largest random part.
    const PirelKozos k2 =
        pirelKozosMezok(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 5), Qt::UTC), 2147483646);
    // 241231 235959 5 2147483646 is 23 digits, inside the 13 to 25 that the pattern below allows.
    EXPECT_EQ(toStdText(k2.requestId), "24123123595952147483646");
    EXPECT_EQ(toStdText(k2.timestamp), "2024-12-31T23:59:59.005Z");
    // The current time and random part are unknown here, so only the shape of the id is checked.
    const PirelKozos now = pirelKozosMost();
    EXPECT_TRUE(QRegularExpression("^[0-9]{13,25}$").match(now.requestId).hasMatch())
        << toStdText(now.requestId);
    // Two ids built one after the other are expected to differ.
    EXPECT_NE(pirelKozosMost().requestId, pirelKozosMost().requestId);
}

TEST(OnlineRequest, SignatureKnownAnswers) {
    const PirelKozos k = exampleRequestCommon();
    const PirelBeallitas b = testCredentials();
    // pirelKozosErtekek returns the values keyed by upper-case names that the request templates
    // are filled from; the password hash is 128 upper-case hex digits.
    EXPECT_EQ(toStdText(pirelKozosErtekek(b, k).value("PASSWORDHASH")),
              "CF4D799AEBA41DF9E53AD9194C61BABF3C0B1C04D1292480C3F41707764B731C27BC50F247D517770E1"
              "86755FEFE2B96513854751C55F57073A32C31620A25F4");
    // Without index hashes the signature covers only the request id, the mask and the sign key.
    EXPECT_EQ(toStdText(pirelAlairas(k.requestId, k.tsMask, b.signKey)),
              "2D332AD3BAB50BAE8EB3ECB61EF0B9A3DC01211493F331746F86D55262D15BFD6025B18B9925F5B8E2"
              "9111CB37245BD7CA2C110549675ACCD349EA87923E156E");

    const QString invoiceB64 =
        "PD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGluZz0iVVRGLTgiPz48SW52b2ljZURhdGE+PGludm9pY2VOdW1iZXI+U1"
        "otMjAyNC8wMDAxPC9pbnZvaWNlTnVtYmVyPjxzdXBwbGllck5hbWU+UMOpbGRhIEtmdDwvc3VwcGxpZXJOYW1lPjwv"
        "SW52b2ljZURhdGE+";
    // The index hash binds the operation code to the base64 invoice data; the signature then takes
    // these hashes in the list order.
    const QString index = pirelIndexHash("CREATE", invoiceB64);
    EXPECT_EQ(toStdText(index),
              "E22E4BBC2D6E02F4E8DBD47B59E855F2DE5FCB0478B917A32BD5A3D6E958EC9F2BC31B13FD1B84BBE62"
              "0013EF4D269ED533AC6B3C7E9530B919C22E2932EAEDA");
    EXPECT_EQ(toStdText(pirelAlairas(k.requestId, k.tsMask, b.signKey, {index})),
              "D8F99F557A67F7E0BDC8CADF0132CF3C905D1C954E091AC64140D1EAB7D0B34379D280F67C9AB7031DE"
              "E6F8EA271588FF1F09DA478F940C47BC530C9CE70B666");
    // One changed byte of the invoice or another operation changes the signature.
    QString changed = invoiceB64;
    // Changes a single base64 character of the invoice data.
    changed[10] = 'A';
    EXPECT_NE(pirelIndexHash("CREATE", changed), index);
    // Same data, other operation code: the operation is part of the hash.
    EXPECT_NE(pirelIndexHash("MODIFY", invoiceB64), index);
}

TEST(OnlineRequest, WorkedExampleOfTheServiceDocumentation) {
    // Two invoices in one upload, signed as the service's interface
    // description shows it.
    const QString first = pirelIndexHash("CREATE", "QWJjZDEyMzQ=");
    // The second invoice is hashed with its own operation code; each invoice of an upload gets its
    // own index hash.
    const QString second = pirelIndexHash("MODIFY", "RGNiYTQzMjE=");
    EXPECT_EQ(toStdText(first),
              "4317798460962869BC67F07C48EA7E4A3AFA301513CEB87B8EB94ECF92BC220A89C480F87F0860E85E2"
              "9A3B6C0463D4F29712C5AD48104A6486CE839DC2F24CB");
    EXPECT_EQ(toStdText(second),
              "A881218238933F6FFB9E167445CB4DAA9749BCF484FDE48AB7649FD25E8B634A4736A65A7C4A8E28311"
              "19F739837E006566F97370415AAD55E268605206F2A6C");
    // The index hashes are passed in upload order, first then second.
    EXPECT_EQ(toStdText(pirelAlairas("TSTKFT1222564", "20171230182545",
                                     "ce-8f5e-215119fa7dd621DLMRHRLH2S", {first, second})),
              "60BC80609EE3B8F42FE904200A49A1921A1DADA08D55319ACD40C59F626514B74EEA49011D372600A10"
              "DBCF8199D590DA9C2841D987308F2D83DAE17C2470C42");
    // The same id, mask and key without index hashes give a different signature.
    EXPECT_EQ(toStdText(pirelAlairas("TSTKFT1222564", "20171230182545",
                                     "ce-8f5e-215119fa7dd621DLMRHRLH2S")),
              "0493F2F0247A2DF076775631FFDFA8B6D39D051F4928D26426CD29895EEDB24960A23E4C6443A54806E"
              "A8B0E126A7B97940169FEADE6EE42FC99E3BE6F74AB04");
}

TEST(OnlineRequest, SignaturesOfThePublishedSamples) {
    // The signature key below belongs to the published sample requests, so recomputing each
    // sample's requestSignature checks the whole chain against independent data.
    const QString dir = navSchemasDir();
    ASSERT_FALSE(dir.isEmpty()) << "published schemas not found in interfaces/schemas";
    const QString signKey = "ac-ts0o-2f399zam4u397Q45CEA4S3XG";
    const QStringList samples = {"tokenExchange.xml", "queryTaxpayer.xml",
                                 "queryTransactionStatus.xml", "queryTransactionList.xml",
                                 "manageInvoice.xml"};
    for (const QString& name : samples) {
        SCOPED_TRACE(toStdText(name));
        QFile f(dir + "/api-samples/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const PirelValasz v = pirelValaszElemez(f.readAll());
        ASSERT_TRUE(v.valid);
        const QString ts = v.value("timestamp");
        // The mask is rebuilt from the sample's ISO timestamp converted to UTC, in the same
        // yyyyMMddHHmmss form as PirelKozos::tsMask.
        const QString mask =
            QDateTime::fromString(ts, Qt::ISODateWithMs).toUTC().toString("yyyyMMddHHmmss");
        QStringList indexHashes;
        // findAll matches both the outer operation element and the inner code element of the same
        // name; only the outer one has children.
        for (const PirelElem* op : v.root.findAll("invoiceOperation")) {
            if (op->children.isEmpty())
                continue; // the operation code inside the operation element
            QString code;
            // The code is the text of the inner element of the same name; if there were several,
            // the last one wins.
            for (const PirelElem& c : op->children)
                if (c.name == "invoiceOperation")
                    code = c.text.trimmed();
            indexHashes << pirelIndexHash(code, op->value("invoiceData").trimmed());
        }
        // Only the invoice upload sample carries operations, three of them; the others are signed
        // without index hashes.
        EXPECT_EQ(indexHashes.size(), name == "manageInvoice.xml" ? 3 : 0);
        // Trimmed because the element text may carry surrounding whitespace.
        EXPECT_EQ(pirelAlairas(v.value("requestId"), mask, signKey, indexHashes),
                  v.value("requestSignature").trimmed());
    }
}

TEST(OnlineRequest, EveryRequestIsValidAgainstThePublishedSchema) {
    const QString dir = navSchemasDir();
    ASSERT_FALSE(dir.isEmpty()) << "published schemas not found in interfaces/schemas";
    const QString xsd = dir + "/invoiceApi.xsd";
    const PirelBeallitas b = testCredentials();
    const PirelKozos k = exampleRequestCommon();
    struct Case {
        const char* name;
        QByteArray xml;
    };
    // The order matters: cases[1] is read back below as the upload request.
    const Case cases[] = {
        {"token", pirelTokenKeres(b, k)},
        {"upload", pirelManageInvoiceKeres(b, k, "b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U",
                                           "CREATE", "QWJjZDEyMzQ=")},
        {"status", pirelStatuszKeres(b, k, "4ABCDEFGH12345")},
        {"taxpayer", pirelAdoszamKeres(b, k, "87654321")},
        {"own invoice", pirelSzlaAdatKeres(b, k, "SA-2026/000001", false)},
        {"incoming invoice", pirelSzlaAdatKeres(b, k, "B-17", true, "11111111-2-41")},
        {"list",
         pirelTranzakcioListaKeres(b, k, 1, QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC),
                                   QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::UTC))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // navXsdErrors returns an empty string when the schema accepts the request.
        EXPECT_EQ(toStdText(navXsdErrors(c.xml, xsd)), "");
        // A '%' left over would be an unfilled placeholder, since pirelKitolt leaves unknown names
        // as they are.
        EXPECT_FALSE(c.xml.contains('%')) << c.xml.toStdString();
        // None of the raw password, sign key or exchange key may appear in any request.
        EXPECT_FALSE(c.xml.contains(b.password.toUtf8()));
        EXPECT_FALSE(c.xml.contains(b.signKey.toUtf8()));
        EXPECT_FALSE(c.xml.contains(b.exchangeKey.toUtf8()));
    }
    // A request the schema refuses is noticed (the check can fail).
    PirelBeallitas bad = b;
    // Four digits is too short for the schema, which proves that the validation can fail at all.
    bad.taxNumber8 = "1234";
    EXPECT_NE(navXsdErrors(pirelTokenKeres(bad, k), xsd), "");

    // Parses the upload back to check that its signature and password hash are the same values
    // computed directly.
    const PirelValasz upload = pirelValaszElemez(cases[1].xml);
    EXPECT_EQ(toStdText(upload.value("requestSignature")),
              toStdText(pirelAlairas(k.requestId, k.tsMask, b.signKey,
                                     {pirelIndexHash("CREATE", "QWJjZDEyMzQ=")})));
    EXPECT_EQ(toStdText(upload.value("passwordHash")),
              toStdText(pirelKozosErtekek(b, k).value("PASSWORDHASH")));
    // The software name and main version are fixed in the request.
    EXPECT_EQ(toStdText(upload.value("softwareName")), "Pennar");
    EXPECT_EQ(toStdText(upload.value("softwareMainVersion")), "24.0.1.1388");
}

TEST(OnlineRequest, FillingIsOnePassIgnoringCaseAndEscapes) {
    const QHash<QString, QString> values = {{"LOGIN", "a<b&%TAXNUMBER%"}, {"TAXNUMBER", "1"}};
    // Placeholder names match regardless of case, values are XML-escaped, and filling is one pass:
    // the %TAXNUMBER% inside LOGIN's value stays as text, and %UNKNOWN% has no value so it is
    // kept.
    EXPECT_EQ(toStdText(pirelKitolt("<l>%login%</l><t>%TaxNumber%</t><u>%UNKNOWN%</u>", values)),
              "<l>a&lt;b&amp;%TAXNUMBER%</l><t>1</t><u>%UNKNOWN%</u>");
    // An unknown template name yields an empty template.
    EXPECT_TRUE(pirelSablon("nincsIlyenKeres").isEmpty());
    // Templates are looked up by upper-case request name.
    EXPECT_TRUE(pirelSablon("TOKENEXCHANGE").contains("TokenExchangeRequest"));
}

TEST(OnlineRequest, AddressOfTheService) {
    PirelBeallitas b;
    // With default settings the address is the production host.
    EXPECT_EQ(toStdText(pirelUrl(b, "tokenExchange")),
              "https://api.onlineszamla.nav.gov.hu/invoiceService/v3/tokenExchange");
    // The test flag switches the host to api-test.
    b.test = true;
    EXPECT_EQ(toStdText(pirelUrl(b, "manageInvoice")),
              "https://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/manageInvoice");
    struct Case {
        QString command;
        QString url;
    };
    const Case cases[] = {
        {"", kPirelDefaultUrl},
        {"%CURLEXE% -X POST --tlsv1.2 -d @In\\%INPUTXML% -o \"Out\\%OUTPUTXML%\" "
         "\"https://%API%.example.hu/invoiceService/v3/%service%\"",
         "https://%API%.example.hu/invoiceService/v3/%service%"},
        {"curl http://127.0.0.1:8080/invoiceService/v3/%SERVICE% -o x",
         "http://127.0.0.1:8080/invoiceService/v3/%SERVICE%"},
        {"curl.exe -d @x", kPirelDefaultUrl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toStdText(pirelUrlSablon(c.command)), toStdText(c.url));
    // With the test flag set, %API% becomes api-test and %service% the service name.
    b.urlTemplate = pirelUrlSablon(cases[1].command);
    EXPECT_EQ(toStdText(pirelUrl(b, "queryTaxpayer")),
              "https://api-test.example.hu/invoiceService/v3/queryTaxpayer");
}
