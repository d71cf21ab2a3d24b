#pragma once
// A stand-in for the tax authority's online invoice service: a small HTTP
// server on 127.0.0.1 (a free port) in its own thread. It checks requests the
// way the service does -- schema (xmllint against the published schemas),
// crypto types, timestamp window, user and password hash, unique request id,
// request signature, exchange token -- and answers as the service answers,
// with namespace prefixes ns2: (common) and ns3: (base). Its digests and
// cipher are computed independently of the program's own code (Qt's hashes,
// OpenSSL's encrypt direction), so it is an oracle, not a mirror.
//
// It also stands in for the document store's web scripts: any path under
// /vestora/ is answered with a page and recorded as service "vestora".
//
// Faults can be injected for the following requests: a late answer, a cut
// connection, a cut XML document, an HTML error page, or any error code.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

// The folder of the published schemas kept in the tree
// (interfaces/schemas); empty when it holds no invoiceApi.xsd.
QString navSchemasDir();
// Runs xmllint --noout --schema XSD on the bytes; empty when valid, else
// xmllint's complaint.
QString navXsdErrors(const QByteArray& xml, const QString& xsdFile);

class NavDouble {
public:
    struct User {
        QString login;
        QString password;
        QString signKey;
        QString exchangeKey;
        QString taxNumber; // 8 digits
    };
    struct Address {
        QString type = QStringLiteral("HQ");
        QString countryCode = QStringLiteral("HU");
        QString postalCode, city, streetName, publicPlaceCategory, number, building, staircase,
            floor, door;
    };
    struct Taxpayer {
        bool valid = true;
        QString name;
        QString vatCode = QStringLiteral("2");
        QString countyCode = QStringLiteral("41");
        QList<Address> addresses;
    };
    enum class Outcome { Done, DoneWithWarning, Aborted, NumberNotUnique };
    enum class Fault { None, Late, CutConnection, CutXml, Html503, ErrorCode, Custom };

    struct Exchange {
        QString service;
        QByteArray request;
        int httpStatus = 0;
        QString errorCode; // empty when the request was accepted
        QString message;
        QByteArray answer;
    };
    struct Transaction {
        QString id;
        QString operation;
        QByteArray invoiceData; // decoded
        QString invoiceNumber;
        QString schemaErrors; // of the invoice data; the transaction ends ABORTED
        Outcome outcome = Outcome::Done;
        int queries = 0;
        QDateTime insDate;
    };

    NavDouble();
    ~NavDouble();
    NavDouble(const NavDouble&) = delete;
    NavDouble& operator=(const NavDouble&) = delete;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/invoiceService/v3/%SERVICE%"
    QString urlTemplate() const;

    void addUser(const User& user);
    void addTaxpayer(const QString& taxNumber8, const Taxpayer& taxpayer);
    // Outcome of the transactions created from now on, and how many status
    // queries answer PROCESSING before it shows.
    void setOutcome(Outcome outcome, int processingQueries = 0);
    // The fault applies to the following requests until reset to None: to
    // every operation, or only to Service when given, and Times times (-1:
    // without end). Late: answers after delayMs. ErrorCode:
    // GeneralErrorResponse with httpStatus and code. CutConnection after a
    // manageInvoice: the invoice is received, only its answer is lost.
    void setFault(Fault fault, int delayMs = 0, int httpStatus = 400, const QString& errorCode = {},
                  const QString& service = {}, int times = -1);
    // Fault Custom: every request is answered with these bytes (HTTP 200).
    void setCustomAnswer(const QByteArray& body);
    // Whether uploaded invoice data documents are checked against the
    // invoice data schema (on by default; a failure ends the transaction
    // ABORTED with a technical error).
    void setInvoiceDataChecks(bool on);
    // An invoice the service holds already (reported by another program,
    // say): queryInvoiceData returns it, and an upload of its number is
    // "not unique". InvoiceData is the invoice data document.
    void addHeldInvoice(const QByteArray& invoiceData);
    // An invoice a supplier reported about us: listed by queryInvoiceDigest
    // (INBOUND, by its issue date) and returned by queryInvoiceData INBOUND
    // under its number and the supplier's tax number base; Compressed: sent
    // gzip-compressed with compressedContentIndicator true.
    void addInboundInvoice(const QByteArray& invoiceData, bool compressed = false);
    // Digest entries per page (default 100).
    void setDigestPageSize(int n);
    // Makes every issued exchange token expired.
    void expireTokens();
    // Moves the double's clock (for the timestamp window).
    void setClockOffsetSecs(qint64 secs);

    QList<Exchange> exchanges() const;
    QList<Transaction> transactions() const;
    // Plain exchange tokens issued so far.
    QStringList issuedTokens() const;

private:
    struct Token {
        QString value;
        QString taxNumber;
        QDateTime validTo;
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "application/xml;charset=UTF-8";
        QByteArray body;
    };

    void run(std::shared_ptr<std::atomic<quint16>> portOut);
    // The injected fault for a request to Service (counted); None when none
    // applies. The caller holds the mutex.
    Fault takeFault(const QString& service);
    Response handle(const QByteArray& method, const QString& path, const QByteArray& body,
                    Exchange& ex);

    mutable QMutex mutex_;
    QMap<QString, User> users_; // by login
    QMap<QString, Taxpayer> taxpayers_;
    QList<Token> tokens_;
    QList<Transaction> transactions_;
    QList<Transaction> held_; // planted by addHeldInvoice
    struct Inbound {
        QByteArray data;
        bool compressed = false;
        QString number, supplierTax, supplierName, issueDate;
    };
    QList<Inbound> inbound_;
    int digestPageSize_ = 100;
    QList<Exchange> exchanges_;
    QMap<QString, QStringList> requestIds_; // per tax number
    Outcome outcome_ = Outcome::Done;
    int processingQueries_ = 0;
    Fault fault_ = Fault::None;
    int delayMs_ = 0;
    int faultStatus_ = 400;
    QString faultCode_;
    QString faultService_;
    int faultTimes_ = -1;
    bool invoiceDataChecks_ = true;
    QByteArray customAnswer_;
    qint64 clockOffset_ = 0;
    int nextTransaction_ = 1;

    std::atomic<bool> stop_{false};
    quint16 port_ = 0;
    std::thread thread_;
};
