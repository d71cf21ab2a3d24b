// Fetching, keeping and checking the TLS certificate of a database server.
#include "foundation/db/ServerCertificate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <memory>
#include <mutex>

#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

namespace {

// The capability bits of the protocol's greeting and TLS request.
constexpr quint32 kLongPassword = 0x00000001;
constexpr quint32 kProtocol41 = 0x00000200;
constexpr quint32 kSsl = 0x00000800;
constexpr quint32 kSecureConnection = 0x00008000;
constexpr quint8 kUtf8mb4 = 45;

// Owns one descriptor and closes it when destroyed; fd_ stays -1 until open succeeds, so a failed
// open leaves nothing to close.
class Socket {
public:
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

    // Connects to the first address of Host:Port that answers within the time.
    Result<void> open(const QString& host, int port, int timeoutSeconds) {
        // AF_UNSPEC asks for IPv4 and IPv6 addresses alike; they are tried in getaddrinfo's order
        // until one connects.
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                        &found) != 0 ||
            found == nullptr)
            return Failure(QStringLiteral("A kiszolgáló nem található: %1").arg(host));
        // The guard frees the address list on every return below, including the failure after the
        // loop.
        const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> all(found, &freeaddrinfo);
        for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
            // SOCK_CLOEXEC keeps the descriptor out of any child process started through exec.
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0)
                continue;
            if (connectWithin(fd, a, timeoutSeconds)) {
                fd_ = fd;
                // With these timeouts a silent server makes a blocking recv or send fail after
                // timeoutSeconds instead of hanging; readExact and writeAll then return false.
                timeval tv{timeoutSeconds, 0};
                setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
                setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
                return {};
            }
            ::close(fd);
        }
        return Failure(QStringLiteral("A kiszolgáló nem érhető el: %1:%2").arg(host).arg(port));
    }

    // recv may return fewer bytes than asked, so it loops; EINTR is retried, while end of stream
    // or any other error returns false with Out only partly filled.
    bool readExact(char* out, qsizetype n) {
        while (n > 0) {
            const ssize_t got = ::recv(fd_, out, size_t(n), 0);
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                return false;
            }
            out += got;
            n -= got;
        }
        return true;
    }
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE; a
    // partial send continues from the byte where it stopped.
    bool writeAll(const QByteArray& data) {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t put =
                ::send(fd_, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
            if (put <= 0) {
                if (put < 0 && errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
        return true;
    }

private:
    // A blocking connect has no timeout of its own, so the socket is made non-blocking, poll waits
    // up to the timeout for it to become writable, and SO_ERROR tells whether the connect
    // succeeded; EINPROGRESS is a non-blocking connect still under way.
    static bool connectWithin(int fd, const addrinfo* a, int timeoutSeconds) {
        const int flags = fcntl(fd, F_GETFL, 0);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                return false;
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, timeoutSeconds * 1000) != 1)
                return false;
            int err = 0;
            socklen_t len = sizeof err;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
                return false;
        }
        // The old flags come back only on success, making the socket blocking again for recv and
        // send under their timeouts; on failure the caller closes the descriptor.
        fcntl(fd, F_SETFL, flags);
        return true;
    }
    int fd_ = -1;
};

// Reads Bytes bytes starting at At, least significant first: bytes 0x2c 0x00 0x00 give 44.
quint32 littleEndian(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint32(quint8(b.at(at + i))) << (8 * i);
    return v;
}

// Appends the lowest byte first: 32 in three bytes is 0x20 0x00 0x00.
void appendLittleEndian(QByteArray& b, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// The server's greeting; its capability bits, or why there is none.
Result<quint32> greeting(Socket& s) {
    // Each packet starts with a four-byte header, a three-byte length and a sequence number; the
    // length must be 1 to 65536 before a body is allocated, so an answer from another kind of
    // service cannot ask for a huge buffer.
    char head[4];
    if (!s.readExact(head, 4))
        return Failure(QStringLiteral("A kiszolgáló nem válaszolt."));
    const QByteArray h(head, 4);
    const quint32 length = littleEndian(h, 0, 3);
    if (length < 1 || length > 65536)
        return Failure(QStringLiteral("A kiszolgáló nem adatbázis-kiszolgálóként válaszolt."));
    QByteArray body(qsizetype(length), '\0');
    if (!s.readExact(body.data(), body.size()))
        return Failure(QStringLiteral("A kiszolgáló nem válaszolt."));
    if (quint8(body.at(0)) == 0xff) {
        // An error packet: number, then (with a "#" and its state) the text.
        QByteArray text = body.mid(3);
        // The "#" and the five-character state that follows it take six bytes, skipped to reach
        // the text.
        if (text.startsWith('#'))
            text = text.mid(6);
        return Failure(QStringLiteral("A kiszolgáló elutasította a kapcsolatot: ") +
                       QString::fromUtf8(text));
    }
    // The version text starts after the first byte and ends at its NUL; if it ends at 7, caps is 7
    // + 1 + 4 + 8 + 1 = 21 and the flags are bytes 21 and 22.
    const qsizetype versionEnd = body.indexOf('\0', 1);
    // Version, thread id (4), first part of the scramble (8), filler (1).
    const qsizetype caps = versionEnd + 1 + 4 + 8 + 1;
    // The first byte must be the greeting's protocol version 10; the size check keeps the two flag
    // bytes inside the body.
    if (body.at(0) != 10 || versionEnd < 0 || caps + 2 > body.size())
        return Failure(QStringLiteral("A kiszolgáló nem adatbázis-kiszolgálóként válaszolt."));
    // Only the lower two bytes of the capability flags are read; every flag this file tests lies
    // within them.
    return littleEndian(body, caps, 2);
}

struct SslFree {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
    void operator()(SSL* s) const { SSL_free(s); }
    void operator()(X509* x) const { X509_free(x); }
};

} // namespace

// The SHA-256 of the DER is 32 bytes, shown as 64 upper-case hex digits joined by 31 colons, 95
// characters in all.
QString certificateFingerprint(const QByteArray& der) {
    return QString::fromLatin1(
        QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper());
}

// Drops whitespace and colons, requires exactly 64 hex digits and rebuilds the form
// certificateFingerprint gives, so the two compare as plain strings; any other input gives an
// empty string.
QString fingerprintTyped(const QString& typed) {
    QString hex = typed;
    hex.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!digits.match(hex).hasMatch())
        return {};
    return QString::fromLatin1(QByteArray::fromHex(hex.toLatin1()).toHex(':').toUpper());
}

Result<QByteArray> fetchServerCertificate(const QString& host, int port, int timeoutSeconds) {
    Socket s;
    if (const Result<void> opened = s.open(host, port, timeoutSeconds); !opened.ok())
        return Failure(opened.error());
    const Result<quint32> caps = greeting(s);
    if (!caps.ok())
        return Failure(caps.error());
    // Without the SSL capability the server cannot switch to TLS, so there is no certificate to
    // fetch.
    if ((caps.value() & kSsl) == 0)
        return Failure(QStringLiteral("A kiszolgáló nem ad titkosított (TLS) kapcsolatot."));
    // The TLS request: capabilities, largest packet, character set, filler.
    QByteArray request;
    // Header: length 32 and sequence number 1, the packet after the greeting's 0; the body is 4 +
    // 4 + 1 + 23 = 32 bytes.
    appendLittleEndian(request, 32, 3);
    request.append(char(1));
    appendLittleEndian(request, kLongPassword | kProtocol41 | kSsl | kSecureConnection, 4);
    // The largest packet, 16 * 1024 * 1024 = 16777216 bytes.
    appendLittleEndian(request, 16 * 1024 * 1024, 4);
    request.append(char(kUtf8mb4));
    request.append(QByteArray(23, '\0'));
    if (!s.writeAll(request))
        return Failure(QStringLiteral("A kiszolgáló bontotta a kapcsolatot."));
    // The certificate is only read here, not trusted: the caller compares
    // its fingerprint with the one the server's owner gave.
    const std::unique_ptr<SSL_CTX, SslFree> ctx(SSL_CTX_new(TLS_client_method()));
    if (!ctx)
        return Failure(QStringLiteral("A TLS nem indítható."));
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_NONE, nullptr);
    const std::unique_ptr<SSL, SslFree> ssl(SSL_new(ctx.get()));
    // The TLS handshake runs on the same socket right after the request, where the server switches
    // to TLS.
    if (!ssl || SSL_set_fd(ssl.get(), s.fd()) != 1 || SSL_connect(ssl.get()) != 1)
        return Failure(QStringLiteral("A titkosított kapcsolat nem jött létre a kiszolgálóval."));
    // The 1 in SSL_get1_peer_certificate hands over a reference the caller must free, hence the
    // X509 deleter.
    const std::unique_ptr<X509, SslFree> cert(SSL_get1_peer_certificate(ssl.get()));
    if (!cert)
        return Failure(QStringLiteral("A kiszolgáló nem mutatott tanúsítványt."));
    // With a null output i2d_X509 only returns the DER length; the second call writes into der,
    // and any count other than that length is a failure.
    const int length = i2d_X509(cert.get(), nullptr);
    QByteArray der(length > 0 ? length : 0, '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    if (length <= 0 || i2d_X509(cert.get(), &out) != length)
        return Failure(QStringLiteral("A kiszolgáló tanúsítványa nem olvasható."));
    // Sends TLS close_notify; its result does not matter since the certificate is already read,
    // and Socket closes the descriptor at the end of the scope.
    SSL_shutdown(ssl.get());
    return der;
}

Result<QString> pinServerCertificate(const QString& host, int port, const QString& typed,
                                     int timeoutSeconds) {
    // An empty result means the typed text is no fingerprint, and the server is not contacted at
    // all.
    const QString wanted = fingerprintTyped(typed);
    if (wanted.isEmpty())
        return Failure(QStringLiteral("A tanúsítvány ujjlenyomata 64 hexadecimális jegy "
                                      "(kettőspontokkal vagy anélkül), ahogy a kiszolgáló "
                                      "indításakor kiírja."));
    const Result<QByteArray> der = fetchServerCertificate(host, port, timeoutSeconds);
    if (!der.ok())
        return Failure(der.error());
    const QString shown = certificateFingerprint(der.value());
    if (shown != wanted)
        return Failure(QStringLiteral("A kiszolgáló tanúsítványának ujjlenyomata nem a megadott: "
                                      "lehet, hogy nem a kívánt kiszolgálóhoz kapcsolódik. "
                                      "Ellenőrizze az ujjlenyomatot a kiszolgáló gépén.\n"
                                      "A kiszolgálóé: %1")
                           .arg(shown));
    // The pinned certificate is kept as base64 DER, the form pinnedCertificatePem and
    // pinnedFingerprint decode.
    return QString::fromLatin1(der.value().toBase64());
}

// Rebuilds PEM from the kept base64: the certificate's base64 in lines of 64 characters between
// the BEGIN and END lines; an empty decoding gives an empty string.
QString pinnedCertificatePem(const QString& kept) {
    const QByteArray der = QByteArray::fromBase64(kept.toLatin1());
    if (der.isEmpty())
        return {};
    QString pem = QStringLiteral("-----BEGIN CERTIFICATE-----\n");
    const QString b64 = QString::fromLatin1(der.toBase64());
    for (qsizetype i = 0; i < b64.size(); i += 64)
        pem += b64.mid(i, 64) + QLatin1Char('\n');
    return pem + QStringLiteral("-----END CERTIFICATE-----\n");
}

QString pinnedFingerprint(const QString& kept) {
    const QByteArray der = QByteArray::fromBase64(kept.toLatin1());
    return der.isEmpty() ? QString() : certificateFingerprint(der);
}

namespace {

// Guards the host-to-PEM map that pinCertificate and pinnedCertificateFor share across threads.
std::mutex pinsLock;
QHash<QString, QString>& pins() {
    static QHash<QString, QString> byServer;
    return byServer;
}

// The host is trimmed and lower-cased, so " Host" and "host" on the same port share a pin; another
// port is another entry.
QString serverKey(const QString& host, int port) {
    return host.trimmed().toLower() + QLatin1Char('|') + QString::number(port);
}

} // namespace

// An empty PEM removes the server's pin instead of storing an empty one.
void pinCertificate(const QString& host, int port, const QString& pem) {
    const std::lock_guard<std::mutex> g(pinsLock);
    if (pem.isEmpty())
        pins().remove(serverKey(host, port));
    else
        pins().insert(serverKey(host, port), pem);
}

QString pinnedCertificateFor(const QString& host, int port) {
    const std::lock_guard<std::mutex> g(pinsLock);
    return pins().value(serverKey(host, port));
}

// One temporary file per distinct PEM, held in a static map for the process's life so the path
// stays valid; the same PEM always gets the same path back.
QString pinnedCertificateFile(const QString& pem) {
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<QTemporaryFile>> files;
    const std::lock_guard<std::mutex> g(lock);
    auto it = files.find(pem);
    if (it != files.end())
        return (*it)->fileName();
    // QTemporaryFile makes the file with mode 0600.
    auto file = std::make_shared<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("pennar-tanusitvany-XXXXXX.pem")));
    // PEM text is ASCII, so its Latin-1 byte count equals pem.size(); a failed file is not kept,
    // and the next call tries again.
    if (!file->open() || file->write(pem.toLatin1()) != pem.size() || !file->flush())
        return {};
    files.insert(pem, file);
    return file->fileName();
}

QString encryptionRequiredText() {
    return QStringLiteral(
        "A kiszolgáló csak titkosított (TLS) kapcsolatot fogad, és ehhez a kapcsolatnál meg kell "
        "adni a kiszolgáló tanúsítványának ujjlenyomatát. Kérje el a kiszolgáló gazdájától (a "
        "kiszolgáló indításakor kiírja), és a Tárhelyek listájában nyissa meg a kapcsolatot, "
        "majd írja be a „Tanúsítvány ujjlenyomata (SHA-256)” mezőbe; új kapcsolatnál az "
        "Adatbázis beállítás ablakában a tanúsítvány ujjlenyomatának mezőjébe. Ha a kiszolgáló "
        "nem kér titkosítást, ellenőrizze a felhasználó nevét és jelszavát.");
}

QString certificateMismatchText() {
    return QStringLiteral(
        "A kiszolgáló tanúsítványa eltér attól, amelyet a kapcsolat beállításakor mentettünk, "
        "ezért a program nem kapcsolódik: lehet, hogy nem a megszokott kiszolgáló válaszol. "
        "Szóljon a kiszolgáló gazdájának. Ha a kiszolgáló tanúsítványa valóban megváltozott, a "
        "Tárhelyek listájában adja meg a kapcsolat új ujjlenyomatát (a kiszolgáló indításakor "
        "kiírja).");
}
