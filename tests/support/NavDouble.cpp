// A stand-in for the tax authority's online invoice service.
#include "tests/support/NavDouble.h"
#include "PennarPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUuid>
#include <QXmlStreamReader>

#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <future>

namespace {

// Namespace URIs that the request root must carry and that every answer declares, as the default
// namespace and as the ns2 and ns3 prefixes.
const char* const kApiNs = "http://schemas.nav.gov.hu/OSA/3.0/api";
const char* const kCommonNs = "http://schemas.nav.gov.hu/NTCA/1.0/common";
const char* const kBaseNs = "http://schemas.nav.gov.hu/OSA/3.0/base";

// ---- request reading ------------------------------------------------------

struct Node {
    // Local name only, without prefix. Lookups match on this name and on the parent's name, so a
    // lookup can be scoped just one level up.
    QString name;
    // Local name of the enclosing element; it is empty only for the root.
    QString parent;
    QString ns;
    // Only this element's own character data, collected over all its chunks. Text of child
    // elements goes to the children. Whitespace between children lands here too, which is why
    // readers trim it.
    QString text;
    // Keyed by local attribute name; a repeated name keeps the last value.
    QMap<QString, QString> attrs;
};

// Flattens the document into a list of elements in document order. The stack `open` holds indices
// of elements not yet closed. On a parse error the list may already hold some entries, and the
// function returns false with the reader's message. It also returns false when no element was
// read, and then leaves `error` untouched. The list is appended to, not cleared first.
bool parseNodes(const QByteArray& xml, QList<Node>& nodes, QString& error) {
    QXmlStreamReader r(xml);
    QList<int> open;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Node n;
            n.name = r.name().toString();
            n.ns = r.namespaceUri().toString();
            // The parent comes from the top of the stack, so only the direct parent's name is
            // kept.
            n.parent = open.isEmpty() ? QString() : nodes.at(open.last()).name;
            for (const auto& a : r.attributes())
                n.attrs.insert(a.name().toString(), a.value().toString());
            nodes.append(n);
            // Indices stay valid because the list only grows while parsing.
            open.append(static_cast<int>(nodes.size() - 1));
        } else if (r.isCharacters() && !open.isEmpty()) {
            // Character data always goes to the innermost open element.
            nodes[open.last()].text += r.text();
        } else if (r.isEndElement()) {
            // The reader reports a stray end tag as an error, so the stack is not empty here.
            open.removeLast();
        }
    }
    if (r.hasError()) {
        error = r.errorString();
        return false;
    }
    return !nodes.isEmpty();
}

// Linear scan in document order; an empty `parent` matches any parent. For example,
// `firstNode(req, "taxNumber", "user")` skips a taxNumber under any other parent. The pointer
// points into `nodes` and holds only while that list is unchanged.
const Node* firstNode(const QList<Node>& nodes, const QString& name, const QString& parent = {}) {
    for (const Node& n : nodes)
        if (n.name == name && (parent.isEmpty() || n.parent == parent))
            return &n;
    return nullptr;
}

QString firstElementText(const QList<Node>& nodes, const QString& name,
                         const QString& parent = {}) {
    const Node* n = firstNode(nodes, name, parent);
    // A missing element and an empty one both give an empty string.
    return n ? n->text.trimmed() : QString();
}

// ---- crypto (independent of the program's own routines) --------------------

QString sha512Upper(const QString& s) {
    // Hashes the UTF-8 bytes and returns 128 uppercase hex digits. The password check compares
    // with this exact form, so lowercase hex would not match.
    return QString::fromLatin1(
        QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha512).toHex().toUpper());
}

// Same form as sha512Upper, using SHA3-512; it is used for the request signature.
QString sha3Upper(const QString& s) {
    return QString::fromLatin1(
        QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha3_512).toHex().toUpper());
}

// Folds the key into 16 bytes by XOR at position i % 16. A 16-byte key is used as it is, and a
// shorter one is padded with zero bytes. With a 32-byte key, bytes 0 and 16 are merged into k[0].
// The cipher is AES-128 in ECB mode with no IV and with the library's default block padding, and
// the result is Base64.
QByteArray aesEncryptB64(const QByteArray& plain, const QByteArray& key) {
    unsigned char k[16] = {0};
    for (qsizetype i = 0; i < key.size(); ++i)
        k[i % 16] ^= static_cast<unsigned char>(key.at(i));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds at most one block, so the plain size plus 32 leaves room. For example, 5 plain
    // bytes give 16 cipher bytes, and 16 plain bytes give 32.
    QByteArray out(plain.size() + 32, '\0');
    int l1 = 0;
    int l2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, k, nullptr);
    EVP_EncryptUpdate(ctx, o, &l1, reinterpret_cast<const unsigned char*>(plain.constData()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, o + l1, &l2);
    EVP_CIPHER_CTX_free(ctx);
    // Cuts the buffer to the bytes that were actually written by the update and final calls.
    out.truncate(l1 + l2);
    return out.toBase64();
}

// ---- answers ------------------------------------------------------------------

QString xmlEscaped(const QString& s) {
    QString o = s;
    // The ampersand is replaced first so that the entities added next are not escaped again.
    // Quotes are left as they are, which is enough because el only writes element content.
    o.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    o.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    o.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return o;
}

QString el(const QString& name, const QString& text) {
    // Both %1 markers take the name, which is inserted without escaping; only the text is escaped.
    // For example, el("index", "1") gives <index>1</index>.
    return QStringLiteral("<%1>%2</%1>").arg(name, xmlEscaped(text));
}

QString timestampText(const QDateTime& t) {
    // Converts to UTC with milliseconds and appends Z, giving the form yyyy-MM-ddTHH:mm:ss.zzzZ.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// When the request has no software element, a fixed block is sent. Otherwise each of the eight
// fields found with parent software is copied back, in the fixed order of the array. Absent fields
// are skipped, and a field's trimmed text is escaped again on output.
QString softwareEcho(const QList<Node>& req) {
    static const char* const fields[] = {
        "softwareId",      "softwareName",       "softwareOperation",      "softwareMainVersion",
        "softwareDevName", "softwareDevContact", "softwareDevCountryCode", "softwareDevTaxNumber"};
    QString out = QStringLiteral("<software>");
    if (!firstNode(req, QStringLiteral("software"))) {
        out += el("softwareId", "HU00000000DOUBLE-1") + el("softwareName", "double") +
               el("softwareOperation", "ONLINE_SERVICE") + el("softwareMainVersion", "1") +
               el("softwareDevName", "double") + el("softwareDevContact", "double");
    } else {
        for (const char* f : fields) {
            const Node* n = firstNode(req, QString::fromLatin1(f), QStringLiteral("software"));
            if (n)
                out += el(QString::fromLatin1(f), n->text.trimmed());
        }
    }
    return out + QStringLiteral("</software>");
}

// Builds a complete answer document. The header echoes the request id and gives the timestamp and
// fixed versions. The result holds the function code, then the error code and message only when
// they are non-empty. Then come the software echo and `body`, which is appended raw, so callers
// must pass ready-made markup.
QString doubleAnswer(const QString& root, const QList<Node>& req, const QDateTime& now,
                     const QString& funcCode, const QString& errorCode, const QString& message,
                     const QString& body) {
    QString requestId = firstElementText(req, QStringLiteral("requestId"));
    // The request id is echoed only if it has 1 to 30 characters from the allowed set; otherwise
    // UNKNOWN is sent. For example, an id with a space in it, or an empty id after a parse
    // failure, both become UNKNOWN.
    static const QRegularExpression idPattern(QStringLiteral("^[+a-zA-Z0-9_]{1,30}$"));
    if (!idPattern.match(requestId).hasMatch())
        requestId = QStringLiteral("UNKNOWN");
    QString out =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<%1 xmlns=\"%2\" xmlns:ns2=\"%3\" xmlns:ns3=\"%4\">")
            .arg(root, QLatin1String(kApiNs), QLatin1String(kCommonNs), QLatin1String(kBaseNs));
    // Header and result elements carry the ns2 prefix declared on the root.
    out += QStringLiteral("<ns2:header>") + el("ns2:requestId", requestId) +
           el("ns2:timestamp", timestampText(now)) + el("ns2:requestVersion", "3.0") +
           el("ns2:headerVersion", "1.0") + QStringLiteral("</ns2:header>");
    out += QStringLiteral("<ns2:result>") + el("ns2:funcCode", funcCode);
    if (!errorCode.isEmpty())
        out += el("ns2:errorCode", errorCode);
    if (!message.isEmpty())
        out += el("ns2:message", message);
    out += QStringLiteral("</ns2:result>");
    out += softwareEcho(req) + body + QStringLiteral("</%1>").arg(root);
    return out;
}

// Whitespace runs are collapsed and the text is cut to 1000 characters, so long multi-line xmllint
// output fits in a single message. The inner elements carry the ns2 prefix, while the wrapper
// element has none.
QString technicalMessage(const QString& result, const QString& code, const QString& message) {
    return QStringLiteral("<technicalValidationMessages>") +
           el("ns2:validationResultCode", result) + el("ns2:validationErrorCode", code) +
           el("ns2:message", message.simplified().left(1000)) +
           QStringLiteral("</technicalValidationMessages>");
}

// Unlike technicalMessage, the elements are unprefixed and the message is not shortened.
QString businessMessage(const QString& result, const QString& code, const QString& message) {
    return QStringLiteral("<businessValidationMessages>") + el("validationResultCode", result) +
           el("validationErrorCode", code) + el("message", message) +
           QStringLiteral("</businessValidationMessages>");
}

// gzip, as the service compresses invoice data (zlib's deflate with a gzip header).
QByteArray gzipCompress(const QByteArray& in) {
    z_stream s{};
    // Window bits of 15 + 16 select a gzip wrapper instead of the zlib one. Level 9 gives the best
    // compression.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized from deflateBound plus some spare room, so that the one deflate call
    // with Z_FINISH below is expected to write the whole stream.
    QByteArray out(int(deflateBound(&s, uLong(in.size()))) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // total_out is the count of bytes actually produced; the spare room is dropped.
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// Maps the service segment of the URL path to the stem of its root element. handle() appends
// Request to check the incoming root and Response to name the answer; for example, manageInvoice
// expects ManageInvoiceRequest. Only these seven services are served, and any other name gets 404.
const QMap<QString, QString>& namespaceRoots() {
    static const QMap<QString, QString> roots = {
        {QStringLiteral("tokenExchange"), QStringLiteral("TokenExchange")},
        {QStringLiteral("manageInvoice"), QStringLiteral("ManageInvoice")},
        {QStringLiteral("queryTransactionStatus"), QStringLiteral("QueryTransactionStatus")},
        {QStringLiteral("queryTransactionList"), QStringLiteral("QueryTransactionList")},
        {QStringLiteral("queryTaxpayer"), QStringLiteral("QueryTaxpayer")},
        {QStringLiteral("queryInvoiceData"), QStringLiteral("QueryInvoiceData")},
        {QStringLiteral("queryInvoiceDigest"), QStringLiteral("QueryInvoiceDigest")},
    };
    return roots;
}

} // namespace

// ---- schema helpers -------------------------------------------------------------

QString navSchemasDir() {
    // The schema folder in the source tree, given by a build-time macro. When invoiceApi.xsd is
    // not there, an empty string is returned, and handle() then rejects every service request with
    // "schemas not found".
    const QString dir = QStringLiteral(PENNAR_SOURCE_DIR "/interfaces/schemas");
    return QFileInfo::exists(dir + QStringLiteral("/invoiceApi.xsd")) ? QDir::cleanPath(dir)
                                                                      : QString();
}

// Writes the XML to a temporary file and runs xmllint with the given schema, with network access
// off. An empty result means the XML is valid. Otherwise the result is xmllint's error output with
// the temporary path replaced by "request". The file is removed when `file` goes out of scope.
QString navXsdErrors(const QByteArray& xml, const QString& xsdFile) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/navdouble-XXXXXX.xml"));
    if (!file.open())
        return QStringLiteral("cannot write a temporary file");
    file.write(xml);
    // Flushing is needed so that xmllint reads the whole document and not just part of it.
    file.flush();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QStringLiteral("--schema"), xsdFile, file.fileName()});
    // Waits up to 60 seconds. The wait also fails when xmllint could not be started, so that case
    // is reported here as well.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    // A crash or any non-zero exit code counts as invalid.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    err.replace(file.fileName(), QStringLiteral("request"));
    return err.isEmpty() ? QStringLiteral("xmllint failed") : err;
}

// ---- the server -----------------------------------------------------------------

NavDouble::NavDouble() {
    // The port and the promise are held through shared pointers, so the thread keeps its own
    // references while the constructor reads them. A port of 0 remains when listening failed.
    auto portOut = std::make_shared<std::atomic<quint16>>(0);
    auto ready = std::make_shared<std::promise<void>>();
    std::future<void> started = ready->get_future();
    // The server lives only inside this thread and is driven by blocking waits, with no event
    // loop. Connections are served one at a time, each with a single request.
    thread_ = std::thread([this, portOut, ready] {
        QTcpServer server;
        // Port 0 lets the system pick a free port, and binding to LocalHost accepts only local
        // clients.
        if (server.listen(QHostAddress::LocalHost, 0))
            portOut->store(server.serverPort());
        // The port is stored before the promise is set, so the constructor's load after the wait
        // sees it.
        ready->set_value();
        if (!server.isListening())
            return;
        // stop_ is checked on each pass. The 20 ms wait below limits how long the destructor waits
        // while the server is idle.
        while (!stop_) {
            // One wake-up accepts every connection waiting at that moment:
            // those beyond the first wait in the server's list, and only
            // the list tells of them (no new connection may come to wake
            // the wait again while their clients wait for an answer).
            if (!server.hasPendingConnections() && !server.waitForNewConnection(20))
                continue;
            // The socket is owned here and deleted at the end of each pass, including the early
            // continues.
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            if (!s)
                continue;
            QByteArray buf;
            // Reads until the blank line that ends the header. Each wait lasts up to 5 seconds.
            while (!buf.contains("\r\n\r\n") && s->waitForReadyRead(5000))
                buf += s->readAll();
            const qsizetype headEnd = buf.indexOf("\r\n\r\n");
            // A client that never sends a full header is closed without any answer.
            if (headEnd < 0)
                continue;
            // Lines are split on LF, so they keep their CR, which the trim below removes. The
            // first line gives the method and the path.
            const QList<QByteArray> lines = buf.left(headEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            qsizetype length = 0;
            // The header name is matched without regard to case; mid(15) skips the 15 characters
            // of "content-length:". A later header line overrides an earlier one, and a missing
            // header leaves the length at 0.
            for (const QByteArray& l : lines)
                if (l.toLower().startsWith("content-length:"))
                    length = l.mid(15).trimmed().toLongLong();
            QByteArray body = buf.mid(headEnd + 4);
            // No size limit applies here; handle() rejects bodies over 10 MiB.
            while (body.size() < length && s->waitForReadyRead(5000))
                body += s->readAll();

            Exchange ex;
            // handle() takes the mutex itself, so it is not held at this point.
            Response r = handle(first.value(0), QString::fromUtf8(first.value(1)), body, ex);
            Fault fault;
            int delay;
            {
                QMutexLocker lock(&mutex_);
                // An error code is answered by handle() itself.
                fault = fault_ == Fault::ErrorCode ? Fault::None : takeFault(ex.service);
                // The delay is copied under the lock, so the sleep below does not block the test
                // thread's calls.
                delay = delayMs_;
                if (fault == Fault::Custom) {
                    r.status = 200;
                    r.body = customAnswer_;
                }
            }
            if (fault == Fault::Html503) {
                r.status = 503;
                r.contentType = "text/html";
                r.body = "<html><body><h1>503 Service Unavailable</h1></body></html>";
            }
            // Sleeps in 10 ms steps so that the destructor can end the delay early.
            if (fault == Fault::Late) {
                const auto until =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
                while (!stop_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Recorded before the answer goes out: the client may look at
            // the record as soon as it has read the answer.
            ex.answer = r.body;
            ex.httpStatus = r.status;
            {
                QMutexLocker lock(&mutex_);
                exchanges_.append(ex);
            }
            QByteArray payload = r.body;
            qsizetype announced = payload.size();
            // CutConnection announces the full length but sends half of it, so the client sees the
            // connection close early. CutXml announces the shortened length, so the HTTP reply is
            // complete but the XML is cut. For a 100-byte body, the first announces 100 and sends
            // 50, and the second announces 50 and sends 50.
            if (fault == Fault::CutConnection)
                payload = payload.left(payload.size() / 2);
            if (fault == Fault::CutXml) {
                payload = payload.left(payload.size() / 2);
                announced = payload.size();
            }
            // The reason phrase is a fixed X. Connection: close tells the client that each
            // connection carries one exchange.
            QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n" +
                              "Content-Type: " + r.contentType + "\r\n" +
                              "Content-Length: " + QByteArray::number(announced) + "\r\n" +
                              "Connection: close\r\n\r\n";
            s->write(head + payload);
            s->waitForBytesWritten(5000);
            s->disconnectFromHost();
            // Waits up to one second for the peer to close before the socket is deleted.
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(1000);
        }
    });
    // The constructor returns only after the thread has tried to listen, so port_ is final from
    // then on.
    started.wait();
    port_ = portOut->load();
}

NavDouble::~NavDouble() {
    // The thread sees the flag after its current wait ends. That takes at most about 20 ms while
    // idle, or one 10 ms step during a delay, but a socket read can hold it for up to 5 seconds
    // per wait.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

QString NavDouble::urlTemplate() const {
    // Only %1 is filled in. %SERVICE% stays literal for the caller to replace with a service name
    // such as manageInvoice, giving a path that handle() accepts.
    return QStringLiteral("http://127.0.0.1:%1/invoiceService/v3/%SERVICE%").arg(port_);
}

void NavDouble::addUser(const User& user) {
    QMutexLocker lock(&mutex_);
    // Keyed by login, so adding the same login again replaces the earlier user.
    users_.insert(user.login, user);
}

void NavDouble::addTaxpayer(const QString& taxNumber8, const Taxpayer& taxpayer) {
    QMutexLocker lock(&mutex_);
    // The key is compared with the taxNumber that a queryTaxpayer request places directly under
    // its root.
    taxpayers_.insert(taxNumber8, taxpayer);
}

// The outcome is copied into each transaction when it is created, so it affects only later
// uploads. processingQueries is read at each status query, so it affects existing transactions
// too.
void NavDouble::setOutcome(Outcome outcome, int processingQueries) {
    QMutexLocker lock(&mutex_);
    outcome_ = outcome;
    processingQueries_ = processingQueries;
}

// Replaces any earlier fault, including a custom answer. The status and error code are used only
// by an error-code fault. An empty service means any service, and a negative count means without
// limit.
void NavDouble::setFault(Fault fault, int delayMs, int httpStatus, const QString& errorCode,
                         const QString& service, int times) {
    QMutexLocker lock(&mutex_);
    fault_ = fault;
    delayMs_ = delayMs;
    faultStatus_ = httpStatus;
    faultCode_ = errorCode;
    faultService_ = service;
    faultTimes_ = times;
}

// Must be called with the mutex held. Each call for a matching service uses up one count. With
// times set to 2, the first two matching requests get the fault and the third is answered
// normally; with -1 the count never runs out.
NavDouble::Fault NavDouble::takeFault(const QString& service) {
    // Faults stand for the operations; a request that names none (the
    // program's question whether the service answers at all) is answered
    // as it is.
    if (fault_ == Fault::None || faultTimes_ == 0 || service.isEmpty())
        return Fault::None;
    if (!faultService_.isEmpty() && faultService_ != service)
        return Fault::None;
    if (faultTimes_ > 0)
        --faultTimes_;
    return fault_;
}

void NavDouble::setCustomAnswer(const QByteArray& body) {
    QMutexLocker lock(&mutex_);
    // The custom answer applies to every service and never runs out, until setFault replaces it.
    fault_ = Fault::Custom;
    faultService_.clear();
    faultTimes_ = -1;
    customAnswer_ = body;
}

void NavDouble::setInvoiceDataChecks(bool on) {
    QMutexLocker lock(&mutex_);
    // When on, each upload's decoded invoice data is checked against invoiceData.xsd. Any errors
    // make its status query answer ABORTED.
    invoiceDataChecks_ = on;
}

// Plants an earlier report named HELD1, HELD2 and so on. It is dated one day before the real
// clock, with no offset applied. It is not in the transaction list, so status and list queries do
// not see it. It does count for duplicate numbers and for outbound invoice data queries.
void NavDouble::addHeldInvoice(const QByteArray& invoiceData) {
    QMutexLocker lock(&mutex_);
    Transaction tr;
    tr.id = QStringLiteral("HELD%1").arg(held_.size() + 1);
    tr.operation = QStringLiteral("CREATE");
    tr.invoiceData = invoiceData;
    QList<Node> inv;
    QString error;
    if (parseNodes(invoiceData, inv, error))
        tr.invoiceNumber = firstElementText(inv, QStringLiteral("invoiceNumber"));
    tr.insDate = QDateTime::currentDateTimeUtc().addDays(-1);
    held_.append(tr);
}

// Plants an invoice that another supplier issued to the taxpayer. It is stored even when the data
// does not parse, with empty number, date and supplier, and then no query matches it by those
// fields.
void NavDouble::addInboundInvoice(const QByteArray& invoiceData, bool compressed) {
    QMutexLocker lock(&mutex_);
    Inbound in;
    in.data = invoiceData;
    in.compressed = compressed;
    QList<Node> inv;
    QString error;
    if (parseNodes(invoiceData, inv, error)) {
        in.number = firstElementText(inv, QStringLiteral("invoiceNumber"));
        in.issueDate = firstElementText(inv, QStringLiteral("invoiceIssueDate"));
        // The supplier's tax number is the taxpayerId directly under supplierTaxNumber.
        in.supplierTax = firstElementText(inv, QStringLiteral("taxpayerId"),
                                          QStringLiteral("supplierTaxNumber"));
        in.supplierName = firstElementText(inv, QStringLiteral("supplierName"));
    }
    inbound_.append(in);
}

void NavDouble::setDigestPageSize(int n) {
    QMutexLocker lock(&mutex_);
    // A minimum of 1 keeps the page count division in handle() from dividing by zero.
    digestPageSize_ = qMax(1, n);
}

void NavDouble::expireTokens() {
    QMutexLocker lock(&mutex_);
    // Uses the real clock. handle() compares against the offset clock, so a large negative offset
    // could still find these tokens valid.
    for (Token& t : tokens_)
        t.validTo = QDateTime::currentDateTimeUtc().addSecs(-1);
}

// The offset is added to the real time for every request. It moves the timestamp check, token
// lifetimes and the recorded insert dates.
void NavDouble::setClockOffsetSecs(qint64 secs) {
    QMutexLocker lock(&mutex_);
    clockOffset_ = secs;
}

QList<NavDouble::Exchange> NavDouble::exchanges() const {
    QMutexLocker lock(&mutex_);
    // Returns a copy taken under the lock, so it can be read while the server thread keeps
    // appending.
    return exchanges_;
}

QList<NavDouble::Transaction> NavDouble::transactions() const {
    QMutexLocker lock(&mutex_);
    return transactions_;
}

// Plain token values in the order they were issued, not the encrypted form sent to the client.
QStringList NavDouble::issuedTokens() const {
    QMutexLocker lock(&mutex_);
    QStringList out;
    for (const Token& t : tokens_)
        out << t.value;
    return out;
}

// Runs entirely under the mutex, so test calls on this object wait while xmllint runs. Checks are
// made in a fixed order: path, method, size, well-formedness, root, schema, versions, hash types,
// timestamp, login, user relation, request id, signature, then an injected error code. The first
// failure decides the answer.
NavDouble::Response NavDouble::handle(const QByteArray& method, const QString& path,
                                      const QByteArray& body, Exchange& ex) {
    QMutexLocker lock(&mutex_);
    // The offset clock is used for every time comparison and timestamp in this request.
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(clockOffset_);
    ex.request = body;
    Response r;
    // Answered OK with no checks. The recorded request is the path with its query string, since
    // that carries the data.
    if (path.startsWith(QLatin1String("/manageinvoice.php?"))) {
        // The maker's reporting script of the server mode.
        ex.service = QStringLiteral("manageinvoice.php");
        ex.request = path.toUtf8();
        r.contentType = "text/plain";
        r.body = "OK";
        return r;
    }
    if (path.startsWith(QLatin1String("/vestora/"))) {
        // The document store's web scripts.
        ex.service = QStringLiteral("vestora");
        ex.request = path.toUtf8();
        r.contentType = "text/html";
        r.body = "<html><body>OK</body></html>";
        return r;
    }
    // \w+ allows letters, digits and underscore. The captured name must also be a known service.
    static const QRegularExpression pathPattern(QStringLiteral("^/invoiceService/v3/(\\w+)$"));
    const auto pm = pathPattern.match(path);
    ex.service = pm.hasMatch() ? pm.captured(1) : QString();
    if (!pm.hasMatch() || !namespaceRoots().contains(ex.service)) {
        r.status = 404;
        r.contentType = "text/plain";
        r.body = "not found";
        ex.errorCode = QStringLiteral("NOT_FOUND");
        return r;
    }
    if (method != "POST") {
        r.status = 405;
        r.contentType = "text/plain";
        r.body = "method not allowed";
        ex.errorCode = QStringLiteral("METHOD_NOT_ALLOWED");
        return r;
    }
    QList<Node> req;
    // Records the code and message in the exchange and builds a GeneralErrorResponse with function
    // code ERROR. `technical` is inserted as its body. The answer echoes the request id and
    // software only when `req` has been parsed.
    auto fail = [&](int status, const QString& code, const QString& message,
                    const QString& technical = {}) {
        ex.errorCode = code;
        ex.message = message;
        r.status = status;
        r.body = doubleAnswer(QStringLiteral("GeneralErrorResponse"), req, now,
                              QStringLiteral("ERROR"), code, message, technical)
                     .toUtf8();
        return r;
    };

    // The limit is 10 MiB.
    if (body.size() > 10 * 1024 * 1024)
        return fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("request too large"));
    QString parseError;
    if (!parseNodes(body, req, parseError)) {
        // Clearing drops partly parsed elements, so the error answer falls back to UNKNOWN and the
        // fixed software block.
        req.clear();
        return fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("not well-formed"),
                    technicalMessage(QStringLiteral("ERROR"), QStringLiteral("SCHEMA_VIOLATION"),
                                     parseError));
    }
    const QString root = namespaceRoots().value(ex.service) + QStringLiteral("Request");
    // The first node is always the root, since parseNodes lists elements in document order.
    if (req.first().name != root || req.first().ns != QLatin1String(kApiNs))
        return fail(400, QStringLiteral("INVALID_REQUEST"),
                    QStringLiteral("root element %1 expected").arg(root),
                    technicalMessage(QStringLiteral("ERROR"), QStringLiteral("SCHEMA_VIOLATION"),
                                     req.first().name));
    const QString schemas = navSchemasDir();
    const QString xsdErrors = schemas.isEmpty()
                                  ? QStringLiteral("schemas not found")
                                  : navXsdErrors(body, schemas + QStringLiteral("/invoiceApi.xsd"));
    if (!xsdErrors.isEmpty())
        return fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("schema violation"),
                    technicalMessage(QStringLiteral("ERROR"), QStringLiteral("SCHEMA_VIOLATION"),
                                     xsdErrors));
    // requestVersion must be 3.0. headerVersion may be absent, but when present it must be 1.0.
    if (firstElementText(req, QStringLiteral("requestVersion")) != QLatin1String("3.0"))
        return fail(400, QStringLiteral("INVALID_REQUEST_VERSION"), QStringLiteral("3.0 expected"));
    const Node* headerVersion = firstNode(req, QStringLiteral("headerVersion"));
    if (headerVersion && headerVersion->text.trimmed() != QLatin1String("1.0"))
        return fail(400, QStringLiteral("INVALID_HEADER_VERSION"), QStringLiteral("1.0 expected"));
    const Node* pwd = firstNode(req, QStringLiteral("passwordHash"));
    const Node* sig = firstNode(req, QStringLiteral("requestSignature"));
    if (pwd->attrs.value(QStringLiteral("cryptoType")) != QLatin1String("SHA-512"))
        return fail(400, QStringLiteral("INVALID_PASSWORD_HASH_CRYPTO"), QStringLiteral("SHA-512"));
    if (sig->attrs.value(QStringLiteral("cryptoType")) != QLatin1String("SHA3-512"))
        return fail(400, QStringLiteral("INVALID_REQUEST_SIGNATURE_HASH_CRYPTO"),
                    QStringLiteral("SHA3-512"));
    const QString timestamp = firstElementText(req, QStringLiteral("timestamp"));
    const QDateTime ts = QDateTime::fromString(timestamp, Qt::ISODateWithMs);
    // Allows up to 24 hours either way. A clock offset of two days makes a correct client
    // timestamp fail.
    if (!ts.isValid() || qAbs(ts.secsTo(now)) > 24 * 3600)
        return fail(400, QStringLiteral("INVALID_TIMESTAMP"), timestamp);
    const QString login = firstElementText(req, QStringLiteral("login"));
    const auto user = users_.constFind(login);
    // An unknown login and a wrong hash give the same answer.
    if (user == users_.constEnd() || pwd->text.trimmed() != sha512Upper(user->password))
        return fail(401, QStringLiteral("INVALID_SECURITY_USER"), QStringLiteral("login"));
    const QString taxNumber =
        firstElementText(req, QStringLiteral("taxNumber"), QStringLiteral("user"));
    // The taxNumber must be the one directly under user, and it must equal the user's own. The
    // status for this case is 500.
    if (taxNumber != user->taxNumber)
        return fail(500, QStringLiteral("INVALID_USER_RELATION"), taxNumber);
    const QString requestId = firstElementText(req, QStringLiteral("requestId"));
    // Ids are kept per tax number for the object's lifetime. An id is recorded before the
    // signature check, so a retry after a rejected signature needs a new id.
    if (requestIds_.value(taxNumber).contains(requestId))
        return fail(400, QStringLiteral("REQUEST_ID_NOT_UNIQUE"), requestId);
    requestIds_[taxNumber].append(requestId);

    // Operations of an upload, in document order.
    struct Op {
        // From the index child; it stays 0 when absent.
        int index;
        QString operation;
        // Base64 text exactly as sent; it is hashed in this form and decoded later.
        QString data;
    };
    QList<Op> ops;
    // The outer invoiceOperation elements are found by their parent invoiceOperations. The inner
    // scan runs until the next child of invoiceOperations and reads only direct children. The
    // inner invoiceOperation holds the operation code and shares its name with the outer element;
    // only the parent tells them apart.
    for (qsizetype i = 0; i < req.size(); ++i) {
        if (req[i].name != QLatin1String("invoiceOperation") ||
            req[i].parent != QLatin1String("invoiceOperations"))
            continue;
        Op op{0, {}, {}};
        for (qsizetype j = i + 1;
             j < req.size() && req[j].parent != QLatin1String("invoiceOperations"); ++j) {
            if (req[j].parent != QLatin1String("invoiceOperation"))
                continue;
            if (req[j].name == QLatin1String("index"))
                op.index = req[j].text.trimmed().toInt();
            else if (req[j].name == QLatin1String("invoiceOperation"))
                op.operation = req[j].text.trimmed();
            else if (req[j].name == QLatin1String("invoiceData"))
                op.data = req[j].text.trimmed();
        }
        ops.append(op);
    }
    // The signed string is the request id, the timestamp as UTC yyyyMMddHHmmss with milliseconds
    // dropped, and the user's sign key. It is followed by the SHA3 of each operation code plus its
    // data. For a query with no operations, it is just the id, time and key, and the whole string
    // is hashed again with SHA3.
    QString signed_ =
        requestId + ts.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + user->signKey;
    for (const Op& op : ops)
        signed_ += sha3Upper(op.operation + op.data);
    if (sig->text.trimmed() != sha3Upper(signed_))
        return fail(400, QStringLiteral("INVALID_REQUEST_SIGNATURE"), QStringLiteral("signature"));

    // The injected error is consumed only after all checks have passed, so rejected requests do
    // not use up its count.
    if (fault_ == Fault::ErrorCode && takeFault(ex.service) == Fault::ErrorCode)
        return fail(faultStatus_, faultCode_, QStringLiteral("injected"));

    const QString service = ex.service;
    const QString answerRoot = namespaceRoots().value(service) + QStringLiteral("Response");
    auto ok = [&](const QString& content) {
        r.status = 200;
        r.body = doubleAnswer(answerRoot, req, now, QStringLiteral("OK"), {}, {}, content).toUtf8();
        return r;
    };

    if (service == QLatin1String("tokenExchange")) {
        // The token is a random UUID followed by TOK and is valid for 300 seconds. It is stored
        // even if it is never used, and the client receives only its AES form under the user's
        // exchange key.
        Token t{QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("TOK"),
                taxNumber, now.addSecs(300)};
        tokens_.append(t);
        return ok(el("encodedExchangeToken", QString::fromLatin1(aesEncryptB64(
                                                 t.value.toUtf8(), user->exchangeKey.toUtf8()))) +
                  el("tokenValidityFrom", timestampText(now)) +
                  el("tokenValidityTo", timestampText(t.validTo)));
    }
    if (service == QLatin1String("manageInvoice")) {
        const QString token = firstElementText(req, QStringLiteral("exchangeToken"));
        bool valid = false;
        // A token counts only if it was issued for the same tax number and has not reached its end
        // time.
        for (const Token& t : tokens_)
            if (t.value == token && t.taxNumber == taxNumber && t.validTo > now)
                valid = true;
        if (!valid)
            return fail(400, QStringLiteral("INVALID_EXCHANGE_TOKEN"), QStringLiteral("token"));
        // Indexes must run 1, 2, 3 in document order; 1 followed by 3 fails at the second one.
        for (qsizetype i = 0; i < ops.size(); ++i)
            if (ops[i].index != i + 1)
                return fail(400, QStringLiteral("INDEX_NOT_SEQUENTIAL"), QStringLiteral("index"));
        Transaction tr;
        // The id is DBL, a six-digit zero-padded counter, X, and milliseconds since the epoch. The
        // seventh upload gets DBL000007X followed by the time.
        tr.id = QStringLiteral("DBL%1X%2")
                    .arg(nextTransaction_++, 6, 10, QLatin1Char('0'))
                    .arg(now.toMSecsSinceEpoch());
        // Only the first operation is stored. With no operations, value(0) yields an empty one.
        tr.operation = ops.value(0).operation;
        tr.invoiceData = QByteArray::fromBase64(ops.value(0).data.toLatin1());
        tr.outcome = outcome_;
        {
            QList<Node> inv;
            QString invError;
            if (parseNodes(tr.invoiceData, inv, invError))
                tr.invoiceNumber = firstElementText(inv, QStringLiteral("invoiceNumber"));
            if (invoiceDataChecks_)
                tr.schemaErrors = schemas.isEmpty()
                                      ? QStringLiteral("schemas not found")
                                      : navXsdErrors(tr.invoiceData,
                                                     schemas + QStringLiteral("/invoiceData.xsd"));
            // A number the supplier already reported (and that was not
            // refused) is a duplicate.
            for (const Transaction& earlier : transactions_ + held_)
                if (!tr.invoiceNumber.isEmpty() && earlier.invoiceNumber == tr.invoiceNumber &&
                    earlier.schemaErrors.isEmpty() && earlier.outcome != Outcome::Aborted &&
                    earlier.outcome != Outcome::NumberNotUnique &&
                    tr.operation == QLatin1String("CREATE"))
                    tr.outcome = Outcome::NumberNotUnique;
        }
        tr.insDate = now;
        transactions_.append(tr);
        return ok(el("transactionId", tr.id));
    }
    if (service == QLatin1String("queryTransactionStatus")) {
        const QString id = firstElementText(req, QStringLiteral("transactionId"));
        for (Transaction& tr : transactions_) {
            if (tr.id != id)
                continue;
            // The count is raised on every query, PROCESSING ones included. With processingQueries
            // at 2, queries 1 and 2 answer PROCESSING and the third gives the final status.
            ++tr.queries;
            QString status;
            QString messages;
            if (tr.queries <= processingQueries_) {
                status = QStringLiteral("PROCESSING");
            } else if (!tr.schemaErrors.isEmpty()) {
                status = QStringLiteral("ABORTED");
                messages = technicalMessage(QStringLiteral("ERROR"),
                                            QStringLiteral("SCHEMA_VIOLATION"), tr.schemaErrors);
            } else if (tr.outcome == Outcome::Done) {
                status = QStringLiteral("DONE");
            } else if (tr.outcome == Outcome::DoneWithWarning) {
                status = QStringLiteral("DONE");
                messages =
                    businessMessage(QStringLiteral("WARN"), QStringLiteral("INCORRECT_COUNTY_CODE"),
                                    QStringLiteral("warning"));
            } else if (tr.outcome == Outcome::Aborted) {
                status = QStringLiteral("ABORTED");
                messages =
                    technicalMessage(QStringLiteral("ERROR"), QStringLiteral("SCHEMA_VIOLATION"),
                                     QStringLiteral("invoice data"));
            } else {
                status = QStringLiteral("ABORTED");
                messages = businessMessage(QStringLiteral("ERROR"),
                                           QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE"),
                                           QStringLiteral("stored already"));
            }
            // Always a single result with index 1. The stored invoice data is added in Base64 only
            // when returnOriginalRequest is true.
            return ok(QStringLiteral("<processingResults><processingResult>") + el("index", "1") +
                      el("invoiceStatus", status) + messages +
                      el("compressedContentIndicator", "false") +
                      (firstElementText(req, QStringLiteral("returnOriginalRequest")) ==
                               QLatin1String("true")
                           ? el("originalRequest", QString::fromLatin1(tr.invoiceData.toBase64()))
                           : QString()) +
                      QStringLiteral("</processingResult>") + el("originalRequestVersion", "3.0") +
                      QStringLiteral("</processingResults>"));
        }
        // An unknown transaction id gets an OK answer with no results.
        return ok({});
    }
    if (service == QLatin1String("queryInvoiceDigest")) {
        // Only INBOUND digests hold data; any other direction gets an empty page 1 of 1.
        if (firstElementText(req, QStringLiteral("invoiceDirection")) != QLatin1String("INBOUND"))
            return ok(QStringLiteral("<invoiceDigestResult>") + el("currentPage", "1") +
                      el("availablePage", "1") + QStringLiteral("</invoiceDigestResult>"));
        const QString from = firstElementText(req, QStringLiteral("dateFrom"));
        const QString to = firstElementText(req, QStringLiteral("dateTo"));
        QList<const Inbound*> found;
        // Dates are compared as text, with both ends inclusive. This orders correctly only when
        // both sides use the same yyyy-MM-dd form.
        for (const Inbound& in : inbound_)
            if (in.issueDate >= from && in.issueDate <= to)
                found.append(&in);
        // The page count is rounded up, with at least one page. Five matches at page size 2 give 3
        // pages, and page 3 holds only the fifth match; no matches still give 1 page.
        const int pages = qMax(1, int((found.size() + digestPageSize_ - 1) / digestPageSize_));
        const int page = firstElementText(req, QStringLiteral("page")).toInt();
        if (page < 1 || page > pages)
            return fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("page"));
        QString items;
        for (qsizetype i = qsizetype(page - 1) * digestPageSize_;
             i < found.size() && i < qsizetype(page) * digestPageSize_; ++i)
            items += QStringLiteral("<invoiceDigest>") + el("invoiceNumber", found[i]->number) +
                     el("invoiceOperation", "CREATE") + el("invoiceCategory", "NORMAL") +
                     el("invoiceIssueDate", found[i]->issueDate) +
                     el("supplierTaxNumber", found[i]->supplierTax) +
                     el("supplierName", found[i]->supplierName) +
                     el("insDate", timestampText(now)) + QStringLiteral("</invoiceDigest>");
        return ok(QStringLiteral("<invoiceDigestResult>") +
                  el("currentPage", QString::number(page)) +
                  el("availablePage", QString::number(pages)) + items +
                  QStringLiteral("</invoiceDigestResult>"));
    }
    // Looks up an inbound invoice by its number and supplier tax number. Compressed data is sent
    // gzipped in Base64 with the indicator true. No match gives an OK answer with no result.
    if (service == QLatin1String("queryInvoiceData") &&
        firstElementText(req, QStringLiteral("invoiceDirection")) == QLatin1String("INBOUND")) {
        const QString number = firstElementText(req, QStringLiteral("invoiceNumber"));
        const QString supplier = firstElementText(req, QStringLiteral("supplierTaxNumber"));
        for (const Inbound& in : inbound_) {
            if (in.number != number || in.supplierTax != supplier)
                continue;
            const QByteArray data = in.compressed ? gzipCompress(in.data) : in.data;
            return ok(QStringLiteral("<invoiceDataResult>") +
                      el("invoiceData", QString::fromLatin1(data.toBase64())) +
                      QStringLiteral("<auditData>") + el("insdate", timestampText(now)) +
                      el("insCusUser", "supplier") + el("source", "XML") +
                      el("transactionId", "SUPPLIER1") + el("index", "1") +
                      el("originalRequestVersion", "3.0") + QStringLiteral("</auditData>") +
                      el("compressedContentIndicator", in.compressed ? "true" : "false") +
                      QStringLiteral("</invoiceDataResult>"));
        }
        return ok({});
    }
    if (service == QLatin1String("queryInvoiceData")) {
        // The invoice filed under the number: the first report of it that
        // the service took (planted ones first, they are older).
        const QString number = firstElementText(req, QStringLiteral("invoiceNumber"));
        // Reports that were refused, or that were not CREATE operations, are skipped. The user
        // named in the audit data is the login that asks, not the one that uploaded.
        for (const Transaction& tr : held_ + transactions_) {
            if (tr.invoiceNumber != number || !tr.schemaErrors.isEmpty() ||
                tr.outcome == Outcome::Aborted || tr.outcome == Outcome::NumberNotUnique ||
                tr.operation != QLatin1String("CREATE"))
                continue;
            return ok(QStringLiteral("<invoiceDataResult>") +
                      el("invoiceData", QString::fromLatin1(tr.invoiceData.toBase64())) +
                      QStringLiteral("<auditData>") + el("insdate", timestampText(tr.insDate)) +
                      el("insCusUser", login) + el("source", "XML") + el("transactionId", tr.id) +
                      el("index", "1") + el("originalRequestVersion", "3.0") +
                      QStringLiteral("</auditData>") + el("compressedContentIndicator", "false") +
                      QStringLiteral("</invoiceDataResult>"));
        }
        return ok({});
    }
    if (service == QLatin1String("queryTaxpayer")) {
        // Only the taxNumber directly under the request root counts, not the one in the user
        // header. An unknown or invalid taxpayer gets only the validity flag set to false.
        const QString wanted = firstElementText(req, QStringLiteral("taxNumber"), root);
        const auto tp = taxpayers_.constFind(wanted);
        QString content = el("infoDate", timestampText(now));
        if (tp == taxpayers_.constEnd() || !tp->valid)
            return ok(content + el("taxpayerValidity", "false"));
        content += el("taxpayerValidity", "true") + QStringLiteral("<taxpayerData>") +
                   el("taxpayerName", tp->name) + QStringLiteral("<taxNumberDetail>") +
                   el("ns3:taxpayerId", wanted) + el("ns3:vatCode", tp->vatCode) +
                   el("ns3:countyCode", tp->countyCode) + QStringLiteral("</taxNumberDetail>") +
                   el("incorporation", "ORGANIZATION");
        if (!tp->addresses.isEmpty()) {
            content += QStringLiteral("<taxpayerAddressList>");
            for (const Address& a : tp->addresses) {
                content += QStringLiteral("<taxpayerAddressItem>") +
                           el("taxpayerAddressType", a.type) + QStringLiteral("<taxpayerAddress>") +
                           el("ns3:countryCode", a.countryCode) +
                           el("ns3:postalCode", a.postalCode) + el("ns3:city", a.city) +
                           el("ns3:streetName", a.streetName) +
                           el("ns3:publicPlaceCategory", a.publicPlaceCategory);
                // Optional address parts are sent only when they are non-empty.
                const QList<QPair<const char*, QString>> optional = {{"ns3:number", a.number},
                                                                     {"ns3:building", a.building},
                                                                     {"ns3:staircase", a.staircase},
                                                                     {"ns3:floor", a.floor},
                                                                     {"ns3:door", a.door}};
                for (const auto& [name, value] : optional)
                    if (!value.isEmpty())
                        content += el(QString::fromLatin1(name), value);
                content += QStringLiteral("</taxpayerAddress></taxpayerAddressItem>");
            }
            content += QStringLiteral("</taxpayerAddressList>");
        }
        return ok(content + QStringLiteral("</taxpayerData>"));
    }
    // queryTransactionList
    const QDateTime from = QDateTime::fromString(
        firstElementText(req, QStringLiteral("dateTimeFrom")), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(firstElementText(req, QStringLiteral("dateTimeTo")),
                                               Qt::ISODateWithMs);
    // Both ends must parse, and `from` must not be later than `to`.
    if (!from.isValid() || !to.isValid() || from > to)
        return fail(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("interval"));
    QString items;
    // Lists every uploaded transaction in the inclusive interval, whatever its tax number. Planted
    // reports are left out, and the result is always a single page.
    for (const Transaction& tr : transactions_) {
        if (tr.insDate < from || tr.insDate > to)
            continue;
        items += QStringLiteral("<transaction>") + el("insDate", timestampText(tr.insDate)) +
                 el("insCusUser", login) + el("source", "XML") + el("transactionId", tr.id) +
                 el("requestStatus", "FINISHED") + el("technicalAnnulment", "false") +
                 el("originalRequestVersion", "3.0") + el("itemCount", "1") +
                 QStringLiteral("</transaction>");
    }
    return ok(QStringLiteral("<transactionListResult>") + el("currentPage", "1") +
              el("availablePage", "1") + items + QStringLiteral("</transactionListResult>"));
}
