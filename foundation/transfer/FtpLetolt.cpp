// Listing and downloading files of an FTP server through libcurl.
#include "foundation/transfer/FtpLetolt.h"

#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

// Write callback for libcurl. It appends each chunk to the QByteArray given through
// CURLOPT_WRITEDATA. Returning size * count tells libcurl the whole chunk was taken; any other
// count would end the transfer with a write error.
size_t toBuffer(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// Only the host goes into a message, never the user or the password. Codes not listed here get
// libcurl's own text after the Hungarian prefix.
QString messageOf(CURLcode code, const QString& host) {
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
    default:
        return QStringLiteral("Az FTP letöltés nem sikerült: ") +
               QString::fromUtf8(curl_easy_strerror(code));
    }
}

// Fetches Path (folder ending in "/" for a listing) into Data.
bool fetch(const TFtpCel& source, const QString& path, bool listOnly, QByteArray& data,
           QString& error) {
    // The host must begin and end with a letter or digit, with only letters, digits, dots and
    // hyphens between, and may have a port of up to five digits. For example "srv-1:2121" passes,
    // but "a@b" or "b/c" fails, so nothing but a host and port comes before the path in the URL.
    static const QRegularExpression plainHost(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    const QString host = source.host.trimmed();
    if (!plainHost.match(host).hasMatch()) {
        error = QStringLiteral("Érvénytelen FTP kiszolgáló: ") + host;
        return false;
    }
    // The path arrives percent-encoded from folderPath. The user and password are set as options,
    // so the URL never holds them.
    const QByteArray url = (QStringLiteral("ftp://") + host + path).toUtf8();
    const QByteArray user = source.user.toUtf8();
    const QByteArray password = source.password.toUtf8();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = QStringLiteral("Az FTP letöltés nem indítható.");
        return false;
    }
    CURL* c = curl.get();
    QByteArray buffer;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // libcurl may use only the ftp protocol for this transfer.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    // With a listing, the server sends bare names (one per line) instead of full listing lines.
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, listOnly ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, toBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    // Waits at most 15 s for the connection and 600 s for the whole transfer. It also gives up
    // when less than 1 byte/s arrives for 60 s.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        error = messageOf(code, host);
        return false;
    }
    // Data is written only on success, so a failed or broken transfer leaves it untouched.
    data = buffer;
    return true;
}

// Splits remoteDir on '/', drops empty parts and percent-encodes each one. For example, "be//ki
// 2/" gives "/be/ki%202/", and an empty remoteDir gives "/", the login folder.
QString folderPath(const TFtpCel& source) {
    QString path;
    for (const QString& part : source.remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    return path + QLatin1Char('/');
}

} // namespace

// Names is cleared only after a successful fetch. Trimming removes the '\r' of CRLF lines, and
// blank lines are skipped.
bool FtpLista(const TFtpCel& source, QStringList& names, QString& error) {
    QByteArray data;
    if (!fetch(source, folderPath(source), true, data, error))
        return false;
    names.clear();
    for (const QByteArray& line : data.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return true;
}

// The whole name is percent-encoded, so a '/' in it becomes %2F and cannot reach into another
// folder.
bool FtpLetolt(const TFtpCel& source, const QString& name, QByteArray& data, QString& error) {
    return fetch(source, folderPath(source) + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                 false, data, error);
}
