// Upload of a file to an FTP server, and the listing and download of its files, through libcurl.
#include "foundation/transfer/FtpFeltolt.h"

#include "foundation/load/CurlApi.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {

size_t readFile(char* buffer, size_t size, size_t count, void* user) {
    auto* file = static_cast<QFile*>(user);
    const qint64 n = file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Connection, login, access and upload failures get fixed texts. Any other code appends libcurl's
// own description to failed, whose default is the upload wording.
QString messageOf(CURLcode code, const QString& host,
                  const QString& failed = QStringLiteral("Az FTP feltöltés nem sikerült: ")) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Az FTP kiszolgáló nem érhető el: ") + host;
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Az FTP kiszolgáló elutasította a bejelentkezést (") + host +
               QStringLiteral("): hibás felhasználó vagy jelszó.");
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("Az FTP kiszolgálón a távoli mappa vagy állomány nem érhető el.");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("Az FTP kiszolgáló nem fogadta el az állományt.");
    default:
        return failed + QString::fromUtf8(curlApi().value()->curl_easy_strerror(code));
    }
}

// The host when it is a plain name with an optional port; empty otherwise.
QString plainHostOf(const TFtpCel& target) {
    // Letters, digits, dots and dashes, starting and ending with a letter or digit, plus an
    // optional ":port" of up to five digits. "host-1.local:21" passes, while "user@host" or
    // "host/dir" fail, so the address cannot carry a login or a path.
    static const QRegularExpression plainHost(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    const QString host = target.host.trimmed();
    return plainHost.match(host).hasMatch() ? host : QString();
}

// The remote folder as path parts of the address, each encoded, with a
// closing "/".
QString folderPath(const TFtpCel& target) {
    // Empty parts from doubled or edge slashes are dropped: "/a//b c/" gives "/a/b%20c/", and an
    // empty folder gives "/".
    QString path;
    for (const QString& part : target.remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    return path + QLatin1Char('/');
}

// A libcurl handle on Url (FTP only) with Target's login and 15 s to
// connect, and the library it came from; CannotStart is the text when no
// handle can be had.
struct FtpSession {
    // The library's function table, used for every call on curl.
    const CurlApi* lib;
    // Owns the handle; the library's cleanup runs when the session leaves scope.
    std::unique_ptr<CURL, decltype(CurlApi::curl_easy_cleanup)> curl;
};

Result<FtpSession> ftpSession(const QString& url, const TFtpCel& target,
                              const QString& cannotStart) {
    const Result<const CurlApi*> loaded = curlApi();
    if (!loaded.ok())
        return Failure(loaded.error());
    const CurlApi* lib = loaded.value();
    // A failed init leaves a null handle, which is reported with cannotStart.
    FtpSession s{lib, {lib->curl_easy_init(), lib->curl_easy_cleanup}};
    if (!s.curl)
        return Failure(cannotStart);
    // libcurl keeps copies of the texts it is given.
    CURL* c = s.curl.get();
    lib->curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    lib->curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    lib->curl_easy_setopt(c, CURLOPT_USERNAME, target.user.toUtf8().constData());
    lib->curl_easy_setopt(c, CURLOPT_PASSWORD, target.password.toUtf8().constData());
    // The 15 s limit covers only the connect phase; each caller sets its own overall timeout.
    lib->curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    return s;
}

// Returning the full count tells libcurl that every byte was taken; any other value would abort
// the transfer.
size_t toBuffer(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Fetches Path (a folder ending in "/" for a listing of names) into Data.
Result<QByteArray> fetch(const TFtpCel& source, const QString& path, bool listOnly) {
    const QString host = plainHostOf(source);
    if (host.isEmpty())
        return Failure(QStringLiteral("Érvénytelen FTP kiszolgáló: ") + source.host.trimmed());
    Result<FtpSession> session = ftpSession(QStringLiteral("ftp://") + host + path, source,
                                            QStringLiteral("Az FTP letöltés nem indítható."));
    if (!session.ok())
        return Failure(session.error());
    const CurlApi* lib = session.value().lib;
    CURL* c = session.value().curl.get();
    QByteArray buffer;
    // With listOnly set, the server sends bare names instead of a full listing.
    lib->curl_easy_setopt(c, CURLOPT_DIRLISTONLY, listOnly ? 1L : 0L);
    lib->curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toBuffer);
    lib->curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    // Ten minutes in all, and the transfer is cut when it stays below one byte per second for 60
    // s, so a stalled server cannot hold the caller indefinitely.
    lib->curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    lib->curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const CURLcode code = lib->curl_easy_perform(c);
    if (code != CURLE_OK)
        return Failure(messageOf(code, host, QStringLiteral("Az FTP letöltés nem sikerült: ")));
    return buffer;
}

} // namespace

// Names are split on "\n" and trimmed, which also removes the "\r" of CRLF lines; blank entries
// are dropped.
Result<QStringList> ftpLista(const TFtpCel& source) {
    const Result<QByteArray> data = fetch(source, folderPath(source), true);
    if (!data.ok())
        return Failure(data.error());
    QStringList names;
    for (const QByteArray& line : data.value().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The name is encoded as a single path part, so a "/" in it becomes %2F rather than a folder step.
Result<QByteArray> ftpLetolt(const TFtpCel& source, const QString& name) {
    return fetch(source, folderPath(source) + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                 false);
}

Result<void> ftpFeltolt(const TFtpCel& target, const QString& localPath) {
    const QString host = plainHostOf(target);
    if (host.isEmpty())
        return Failure(QStringLiteral("Érvénytelen FTP kiszolgáló: ") + target.host.trimmed());
    // The file must stay open until the function returns, because readFile reads from it during
    // perform.
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("A feltöltendő állomány nem olvasható: ") + localPath);
    // The folder and file names are path parts of the address, each encoded.
    const QString path =
        folderPath(target) +
        QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(localPath).fileName()));
    Result<FtpSession> session = ftpSession(QStringLiteral("ftp://") + host + path, target,
                                            QStringLiteral("Az FTP feltöltés nem indítható."));
    if (!session.ok())
        return Failure(session.error());
    const CurlApi* lib = session.value().lib;
    CURL* c = session.value().curl.get();
    lib->curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    lib->curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    lib->curl_easy_setopt(c, CURLOPT_READDATA, &file);
    // The declared size tells the server the length, and with TRANSFERTEXT off the bytes go in
    // binary mode, unchanged.
    lib->curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    lib->curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Active data connection from the address the control connection uses.
    lib->curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    // The server has 15 s to connect back to the active port.
    lib->curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    lib->curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    lib->curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const CURLcode code = lib->curl_easy_perform(c);
    if (code != CURLE_OK)
        return Failure(messageOf(code, host));
    // readFile returning 0 early ends the upload with CURLE_OK, so the byte count is checked
    // against the size taken at the start.
    curl_off_t sent = 0;
    lib->curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (sent != curl_off_t(file.size()))
        return Failure(QStringLiteral("Az FTP feltöltés megszakadt."));
    return {};
}

Result<void> ftpTorol(const TFtpCel& target, const QString& remoteName) {
    const QString host = plainHostOf(target);
    if (host.isEmpty())
        return Failure(QStringLiteral("Érvénytelen FTP kiszolgáló: ") + target.host.trimmed());
    // A bare file name only: no folder part, no line break that would add
    // a command to the server's.
    const QString name = remoteName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return Failure(QStringLiteral("Érvénytelen állománynév: ") + remoteName);
    // The file is named from the login folder: the command runs before any
    // change of folder.
    QString path;
    for (const QString& part : target.remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.contains(QLatin1Char('\r')) || part.contains(QLatin1Char('\n')))
            return Failure(QStringLiteral("Érvénytelen FTP mappa."));
        // The parts are not percent-encoded here, because the path goes into a raw FTP command and
        // not into the address.
        path += part + QLatin1Char('/');
    }
    const QByteArray command = "DELE " + (path + name).toUtf8();
    // The address is the login folder itself. CURLOPT_QUOTE sends DELE before any transfer, and
    // NOBODY keeps anything from being fetched afterwards.
    Result<FtpSession> session = ftpSession(QStringLiteral("ftp://") + host + QLatin1Char('/'),
                                            target, QStringLiteral("Az FTP törlés nem indítható."));
    if (!session.ok())
        return Failure(session.error());
    const CurlApi* lib = session.value().lib;
    CURL* c = session.value().curl.get();
    // The list is freed when quote leaves scope, after perform has used it.
    std::unique_ptr<curl_slist, decltype(lib->curl_slist_free_all)> quote(
        lib->curl_slist_append(nullptr, command.constData()), lib->curl_slist_free_all);
    lib->curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());
    lib->curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    lib->curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    const CURLcode code = lib->curl_easy_perform(c);
    // QUOTE_ERROR means the server refused the DELE command itself; other failures go through
    // messageOf.
    if (code == CURLE_QUOTE_ERROR)
        return Failure(QStringLiteral("Az FTP kiszolgáló nem törölte az állományt: ") + name);
    if (code != CURLE_OK)
        return Failure(messageOf(code, host));
    return {};
}
