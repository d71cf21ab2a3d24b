#pragma once
// Requests to the online invoice service: settings and credentials, the
// common request fields, the request signature, and the requests of each
// operation, filled in memory from the request templates.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The service's address; %API% is "api-test" in test mode, else "api", and
// %SERVICE% is the operation.
inline constexpr const char* kPirelDefaultUrl =
    "https://%API%.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%";

namespace PirelService {
inline constexpr const char* TokenExchange = "tokenExchange";
inline constexpr const char* ManageInvoice = "manageInvoice";
inline constexpr const char* QueryTransactionStatus = "queryTransactionStatus";
inline constexpr const char* QueryTransactionList = "queryTransactionList";
inline constexpr const char* QueryTaxpayer = "queryTaxpayer";
inline constexpr const char* QueryInvoiceData = "queryInvoiceData";
inline constexpr const char* QueryInvoiceDigest = "queryInvoiceDigest";
} // namespace PirelService

// What the client needs to talk to the service. The credentials live only in
// memory while a request is made; they are never logged or shown.
struct PirelBeallitas {
    QString login;       // technical user
    QString password;    // its password's SHA-512 digest as stored (or the password itself)
    QString signKey;     // request signing key
    QString exchangeKey; // key of the exchange token
    QString taxNumber8;  // the owner's tax number base
    QString urlTemplate = QString::fromLatin1(kPirelDefaultUrl);
    bool test = false;   // the service's test environment
    bool server = false; // reporting is done by the maker's reporting service
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;       // every operation but the upload
    int uploadTimeoutMs = 60000; // manageInvoice
};

// The password hash a request carries: the stored SHA-512 digest as it is
// (in upper case), or the digest of a password given in clear.
QString pirelJelszoHash(const QString& password);

// The URL of an operation.
QString pirelUrl(const PirelBeallitas& b, const QString& service);
// True when the address template can reach the service: it names the
// operation (%SERVICE%) and gives an https address with a host, or an http
// one only on this machine (a local test service), since every request
// carries the login and its signature.
bool pirelCimErvenyes(const QString& urlTemplate);
// The address part of a command template of the settings (the quoted, or
// else the first, http(s) address in it); the built-in address when it has
// none. The command itself is never run.
QString pirelUrlSablon(const QString& commandTemplate);

// The fields taken from one instant: request id, timestamp and the timestamp
// shape the signature uses.
struct PirelKozos {
    QString requestId; // local yyMMddHHmmss + milliseconds (no leading zeros) + random
    QString timestamp; // UTC yyyy-MM-ddTHH:mm:ss.zzzZ
    QString tsMask;    // UTC yyyyMMddHHmmss
};
// The local fields are read in the zone Moment carries, the UTC ones from the
// same instant.
PirelKozos pirelKozosMezok(const QDateTime& moment, quint32 random);
// Now, with a random number from 0 to 2147483646.
PirelKozos pirelKozosMost();

// Upper-case SHA3-512 of (operation + Base64 invoice text).
QString pirelIndexHash(const QString& operation, const QString& invoiceB64);
// Upper-case SHA3-512 of requestId + tsMask + signKey + the index hashes.
QString pirelAlairas(const QString& requestId, const QString& tsMask, const QString& signKey,
                     const QStringList& indexHashes = {});

// The request template of an operation (empty for an unknown one).
QString pirelSablon(const QString& service);
// Replaces every %NAME% of the template whose name (ignoring case) is a key of
// Values (keys in upper case) by the XML-escaped value, in one pass: a value
// is never searched for placeholders again. Unknown placeholders stay.
QString pirelKitolt(const QString& tmpl, const QHash<QString, QString>& values);

// The common values of a request: id, timestamp, login, password hash, tax
// number, signature, software name and version.
QHash<QString, QString> pirelKozosErtekek(const PirelBeallitas& b, const PirelKozos& k,
                                          const QStringList& indexHashes = {});

// The requests, as UTF-8 bytes.
QByteArray pirelTokenKeres(const PirelBeallitas& b, const PirelKozos& k);
// One invoice; Token is the decrypted exchange token, InvoiceB64 the Base64
// of the compact invoice data document, Operation CREATE, MODIFY or STORNO.
QByteArray pirelManageInvoiceKeres(const PirelBeallitas& b, const PirelKozos& k,
                                   const QString& token, const QString& operation,
                                   const QString& invoiceB64);
// OriginalRequest asks the service to send back the invoice data documents
// of the transaction.
QByteArray pirelStatuszKeres(const PirelBeallitas& b, const PirelKozos& k,
                             const QString& transactionId, bool originalRequest = false);
QByteArray pirelAdoszamKeres(const PirelBeallitas& b, const PirelKozos& k,
                             const QString& taxNumber8);
// One invoice by its number: an own invoice (OUTBOUND) or, with the
// supplier's tax number base, an incoming one (INBOUND).
QByteArray pirelSzlaAdatKeres(const PirelBeallitas& b, const PirelKozos& k,
                              const QString& invoiceNumber, bool inbound,
                              const QString& supplierTaxNumber8 = {});
// Transactions of the user within [From, To] (UTC), one page.
QByteArray pirelTranzakcioListaKeres(const PirelBeallitas& b, const PirelKozos& k, int page,
                                     const QDateTime& from, const QDateTime& to);
// One page of the digest of the invoices issued from From to To: those
// suppliers reported about us (INBOUND) or our own (OUTBOUND).
QByteArray pirelDigestKeres(const PirelBeallitas& b, const PirelKozos& k, int page,
                            const QDate& from, const QDate& to, bool inbound = true);
