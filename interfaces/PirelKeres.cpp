// Requests to the online invoice service.
#include "interfaces/PirelKeres.h"

#include "foundation/text/Digest.h"
#include "foundation/text/XMLFunc.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <random>

namespace {

// The head shared by every request. pirelSablon puts in %ROOT%, and pirelKitolt fills the other
// placeholders from pirelKozosErtekek. The root element is left open here; pirelSablon closes it.
const char* const kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<%ROOT% xmlns:common="http://schemas.nav.gov.hu/NTCA/1.0/common" xmlns="http://schemas.nav.gov.hu/OSA/3.0/api">
	<common:header>
		<common:requestId>%REQUESTID%</common:requestId>
		<common:timestamp>%TIMESTAMP%</common:timestamp>
		<common:requestVersion>3.0</common:requestVersion>
		<common:headerVersion>1.0</common:headerVersion>
	</common:header>
	<common:user>
		<common:login>%LOGIN%</common:login>
		<common:passwordHash cryptoType="SHA-512">%PASSWORDHASH%</common:passwordHash>
		<common:taxNumber>%TAXNUMBER%</common:taxNumber>
		<common:requestSignature cryptoType="SHA3-512">%REQUESTSIGNATURE%</common:requestSignature>
	</common:user>
	<software>
		<softwareId>HUPENNAR-000000001</softwareId>
		<softwareName>%SWNAME%</softwareName>
		<softwareOperation>LOCAL_SOFTWARE</softwareOperation>
		<softwareMainVersion>%SWMAINVERSION%</softwareMainVersion>
		<softwareDevName>Pennar</softwareDevName>
		<softwareDevContact>pennar@localhost</softwareDevContact>
		<softwareDevCountryCode>HU</softwareDevCountryCode>
	</software>
)";

// One service's request: the name it is looked up by, its root element, and the elements after the
// software block (empty for the token exchange).
struct Body {
    const char* service;
    const char* root;
    const char* body;
};

const Body kBodies[] = {
    {PirelService::TokenExchange, "TokenExchangeRequest", ""},
    {PirelService::ManageInvoice, "ManageInvoiceRequest",
     R"(	<exchangeToken>%EXCHANGETOKEN%</exchangeToken>
	<invoiceOperations>
		<compressedContent>false</compressedContent>
		<invoiceOperation>
			<index>1</index>
			<invoiceOperation>%OPERATION%</invoiceOperation>
			<invoiceData>%INVOICE%</invoiceData>
		</invoiceOperation>
	</invoiceOperations>
)"},
    {PirelService::QueryTransactionStatus, "QueryTransactionStatusRequest",
     R"(	<transactionId>%TRANSACTIONID%</transactionId>
	<returnOriginalRequest>%RETURNORIGINAL%</returnOriginalRequest>
)"},
    {PirelService::QueryTransactionList, "QueryTransactionListRequest",
     R"(	<page>%PAGE%</page>
	<insDate>
		<dateTimeFrom>%TOL%</dateTimeFrom>
		<dateTimeTo>%IG%</dateTimeTo>
	</insDate>
)"},
    {PirelService::QueryTaxpayer, "QueryTaxpayerRequest",
     R"(	<taxNumber>%QRYTAXNUMBER%</taxNumber>
)"},
    {PirelService::QueryInvoiceDigest, "QueryInvoiceDigestRequest",
     R"(	<page>%PAGE%</page>
	<invoiceDirection>%BOUND%</invoiceDirection>
	<invoiceQueryParams>
		<mandatoryQueryParams>
			<invoiceIssueDate>
				<dateFrom>%TOL%</dateFrom>
				<dateTo>%IG%</dateTo>
			</invoiceIssueDate>
		</mandatoryQueryParams>
	</invoiceQueryParams>
)"},
    {PirelService::QueryInvoiceData, "QueryInvoiceDataRequest",
     R"(	<invoiceNumberQuery>
		<invoiceNumber>%INVOICENUMBER%</invoiceNumber>
		<invoiceDirection>%BOUND%</invoiceDirection>
		<supplierTaxNumber>%CLIENTTAXNUMBER%</supplierTaxNumber>
	</invoiceNumberQuery>
)"},
};

// Replaces every match, in any case. The text is taken by value, so the caller's string is left
// unchanged.
QString replaceIgnoringCase(QString text, const QString& from, const QString& to) {
    return text.replace(from, to, Qt::CaseInsensitive);
}

// An unknown service gives an empty template, and so empty bytes.
QByteArray buildRequest(const QString& service, const QHash<QString, QString>& values) {
    return pirelKitolt(pirelSablon(service), values).toUtf8();
}

// The milliseconds always have three digits here: 5 ms gives ".005Z".
QString utcStamp(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace

QString pirelUrl(const PirelBeallitas& b, const QString& service) {
    QString url = replaceIgnoringCase(b.urlTemplate, QStringLiteral("%API%"),
                                      b.test ? QStringLiteral("api-test") : QStringLiteral("api"));
    return replaceIgnoringCase(url, QStringLiteral("%SERVICE%"), service);
}

namespace {

// A host written as a loopback address: 127.0.0.0/8 in any form inet_aton
// reads ("127.1" too), ::1, or a 127.x address written as IPv6.
bool isLoopbackAddress(const QString& host) {
    const QByteArray h = host.toLatin1();
    in_addr v4{};
    if (::inet_aton(h.constData(), &v4) != 0)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, h.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

} // namespace

// The template is expanded for the token exchange with a default PirelBeallitas, then parsed
// strictly, and it must yield a host. https passes with any host; http passes only for localhost
// or a loopback address; any other scheme fails.
bool pirelCimErvenyes(const QString& urlTemplate) {
    // A template without %SERVICE% (in any case) is refused before any parsing.
    if (!urlTemplate.contains(QLatin1String("%SERVICE%"), Qt::CaseInsensitive))
        return false;
    PirelBeallitas b;
    b.urlTemplate = urlTemplate;
    const QUrl url(pirelUrl(b, QString::fromLatin1(PirelService::TokenExchange)), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") &&
           (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            isLoopbackAddress(url.host()));
}

QString pirelUrlSablon(const QString& commandTemplate) {
    static const QRegularExpression quoted(QStringLiteral("\"(https?://[^\"\\s]+)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(QStringLiteral("(https?://[^\"\\s]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto m = quoted.match(commandTemplate);
    if (!m.hasMatch())
        m = bare.match(commandTemplate);
    return m.hasMatch() ? m.captured(1) : QString::fromLatin1(kPirelDefaultUrl);
}

// requestId joins the local time to the second, the milliseconds without padding and the random
// number, so its length varies: 7 ms adds "7", 120 ms adds "120". timestamp and tsMask use the
// same moment in UTC; tsMask has no separators or milliseconds, the form pirelAlairas
// concatenates.
PirelKozos pirelKozosMezok(const QDateTime& moment, quint32 random) {
    const QDateTime& local = moment; // in its own zone: the local wall clock
    const QDateTime utc = moment.toUTC();
    PirelKozos k;
    k.requestId = local.toString(QStringLiteral("yyMMddHHmmss")) +
                  QString::number(local.time().msec()) + QString::number(random);
    k.timestamp = utcStamp(utc);
    k.tsMask = utc.toString(QStringLiteral("yyyyMMddHHmmss"));
    return k;
}

PirelKozos pirelKozosMost() {
    // Each thread has its own generator, seeded once from random_device, so concurrent calls share
    // no state.
    static thread_local std::mt19937 gen{std::random_device{}()};
    // The range is 0 to 2147483646 inclusive, so the number adds at most ten digits to requestId.
    std::uniform_int_distribution<quint32> dist(0, 2147483646u);
    return pirelKozosMezok(QDateTime::currentDateTime(), dist(gen));
}

// The index hash of one operation is sha3Hex of the operation name followed directly by the Base64
// invoice.
QString pirelIndexHash(const QString& operation, const QString& invoiceB64) {
    return sha3Hex(operation + invoiceB64);
}

// The signature is sha3Hex of requestId, tsMask, signKey and every index hash, concatenated in
// that order with no separators. Requests without an invoice pass no index hashes.
QString pirelAlairas(const QString& requestId, const QString& tsMask, const QString& signKey,
                     const QStringList& indexHashes) {
    return sha3Hex(requestId + tsMask + signKey + indexHashes.join(QString()));
}

// Service names are compared in any case; the first match in kBodies wins, and an unknown name
// gives an empty string.
QString pirelSablon(const QString& service) {
    for (const Body& b : kBodies) {
        if (service.compare(QLatin1String(b.service), Qt::CaseInsensitive) != 0)
            continue;
        const QString root = QString::fromLatin1(b.root);
        QString head = QString::fromLatin1(kHead);
        head.replace(QStringLiteral("%ROOT%"), root);
        return head + QString::fromLatin1(b.body) + QStringLiteral("</") + root +
               QStringLiteral(">\n");
    }
    return {};
}

// Fills each %NAME% whose name, upper-cased, is a key of Values, and XML-escapes the value. So
// keys must be upper case, while names in the template may be in any case.
QString pirelKitolt(const QString& tmpl, const QHash<QString, QString>& values) {
    static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z0-9_]+)%"));
    QString out;
    out.reserve(tmpl.size());
    qsizetype pos = 0;
    auto it = placeholder.globalMatch(tmpl);
    while (it.hasNext()) {
        const auto m = it.next();
        const auto found = values.constFind(m.captured(1).toUpper());
        // pos does not move past a placeholder that has no value, so "%foo%" is copied out
        // unchanged by the next append.
        if (found == values.constEnd())
            continue;
        out += QStringView(tmpl).mid(pos, m.capturedStart() - pos);
        out += xmlEscape(found.value());
        pos = m.capturedEnd();
    }
    // Copies whatever follows the last filled placeholder, or the whole template when none was
    // filled.
    out += QStringView(tmpl).mid(pos);
    return out;
}

// A value of exactly 128 hex digits is taken as a digest already computed and is only upper-cased.
// Anything else, the empty string included, is hashed with sha2Hex.
QString pirelJelszoHash(const QString& password) {
    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{128}$"));
    return digest.match(password).hasMatch() ? password.toUpper() : sha2Hex(password);
}

// IndexHashes enters only the request signature; the other values go straight into the head.
QHash<QString, QString> pirelKozosErtekek(const PirelBeallitas& b, const PirelKozos& k,
                                          const QStringList& indexHashes) {
    return {
        {QStringLiteral("REQUESTID"), k.requestId},
        {QStringLiteral("TIMESTAMP"), k.timestamp},
        {QStringLiteral("LOGIN"), b.login},
        {QStringLiteral("PASSWORDHASH"), pirelJelszoHash(b.password)},
        {QStringLiteral("TAXNUMBER"), b.taxNumber8},
        {QStringLiteral("REQUESTSIGNATURE"),
         pirelAlairas(k.requestId, k.tsMask, b.signKey, indexHashes)},
        {QStringLiteral("SWNAME"), QStringLiteral("Pennar")},
        {QStringLiteral("SWMAINVERSION"), QStringLiteral("24.0.1.1388")},
    };
}

QByteArray pirelTokenKeres(const PirelBeallitas& b, const PirelKozos& k) {
    return buildRequest(QString::fromLatin1(PirelService::TokenExchange), pirelKozosErtekek(b, k));
}

QByteArray pirelManageInvoiceKeres(const PirelBeallitas& b, const PirelKozos& k,
                                   const QString& token, const QString& operation,
                                   const QString& invoiceB64) {
    // The manage request carries a single operation, so its one index hash is all the signature
    // gets.
    auto values = pirelKozosErtekek(b, k, {pirelIndexHash(operation, invoiceB64)});
    values.insert(QStringLiteral("EXCHANGETOKEN"), token);
    values.insert(QStringLiteral("OPERATION"), operation);
    values.insert(QStringLiteral("INVOICE"), invoiceB64);
    return buildRequest(QString::fromLatin1(PirelService::ManageInvoice), values);
}

QByteArray pirelStatuszKeres(const PirelBeallitas& b, const PirelKozos& k,
                             const QString& transactionId, bool originalRequest) {
    auto values = pirelKozosErtekek(b, k);
    values.insert(QStringLiteral("TRANSACTIONID"), transactionId);
    // The flag is written as the literal text true or false.
    values.insert(QStringLiteral("RETURNORIGINAL"),
                  originalRequest ? QStringLiteral("true") : QStringLiteral("false"));
    return buildRequest(QString::fromLatin1(PirelService::QueryTransactionStatus), values);
}

QByteArray pirelAdoszamKeres(const PirelBeallitas& b, const PirelKozos& k,
                             const QString& taxNumber8) {
    auto values = pirelKozosErtekek(b, k);
    values.insert(QStringLiteral("QRYTAXNUMBER"), taxNumber8);
    return buildRequest(QString::fromLatin1(PirelService::QueryTaxpayer), values);
}

QByteArray pirelTranzakcioListaKeres(const PirelBeallitas& b, const PirelKozos& k, int page,
                                     const QDateTime& from, const QDateTime& to) {
    auto values = pirelKozosErtekek(b, k);
    values.insert(QStringLiteral("PAGE"), QString::number(page));
    // The range bounds go out in UTC with milliseconds and a trailing Z, through utcStamp.
    values.insert(QStringLiteral("TOL"), utcStamp(from));
    values.insert(QStringLiteral("IG"), utcStamp(to));
    return buildRequest(QString::fromLatin1(PirelService::QueryTransactionList), values);
}

QByteArray pirelSzlaAdatKeres(const PirelBeallitas& b, const PirelKozos& k,
                              const QString& invoiceNumber, bool inbound,
                              const QString& supplierTaxNumber8) {
    // The template is built here rather than through buildRequest, so that a line can be removed
    // before it is filled.
    QString tmpl = pirelSablon(QString::fromLatin1(PirelService::QueryInvoiceData));
    // An own invoice is asked for without the supplier's tax number: the
    // template keeps that element on a line of its own.
    if (!inbound) {
        QStringList lines = tmpl.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Only the first line that names supplierTaxNumber is removed. %CLIENTTAXNUMBER% goes
            // with it, and its value is then unused.
            if (lines[i].contains(QLatin1String("supplierTaxNumber"))) {
                lines.removeAt(i);
                break;
            }
        }
        tmpl = lines.join(QLatin1Char('\n'));
    }
    auto values = pirelKozosErtekek(b, k);
    values.insert(QStringLiteral("INVOICENUMBER"), invoiceNumber);
    values.insert(QStringLiteral("BOUND"),
                  inbound ? QStringLiteral("INBOUND") : QStringLiteral("OUTBOUND"));
    // left(8) keeps the first eight characters: "12345678-1-23" becomes "12345678".
    values.insert(QStringLiteral("CLIENTTAXNUMBER"), supplierTaxNumber8.left(8));
    return pirelKitolt(tmpl, values).toUtf8();
}

QByteArray pirelDigestKeres(const PirelBeallitas& b, const PirelKozos& k, int page,
                            const QDate& from, const QDate& to, bool inbound) {
    auto values = pirelKozosErtekek(b, k);
    values.insert(QStringLiteral("PAGE"), QString::number(page));
    values.insert(QStringLiteral("BOUND"),
                  inbound ? QStringLiteral("INBOUND") : QStringLiteral("OUTBOUND"));
    // The dates are plain ISO dates (yyyy-MM-dd), unlike the UTC timestamps of the transaction
    // list.
    values.insert(QStringLiteral("TOL"), from.toString(Qt::ISODate));
    values.insert(QStringLiteral("IG"), to.toString(Qt::ISODate));
    return buildRequest(QString::fromLatin1(PirelService::QueryInvoiceDigest), values);
}
