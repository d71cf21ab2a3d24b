// Upload of a file to an FTP server through libcurl.
#include "foundation/transfer/FtpFeltolt.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <memory>

namespace {

size_t readFile(char* buffer, size_t size, size_t count, void* user) {
    auto* file = static_cast<QFile*>(user);
    const qint64 n = file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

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
        return QStringLiteral("Az FTP kiszolgálón a távoli mappa vagy állomány nem érhető el.");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("Az FTP kiszolgáló nem fogadta el az állományt.");
    default:
        return QStringLiteral("Az FTP feltöltés nem sikerült: ") +
               QString::fromUtf8(curl_easy_strerror(code));
    }
}

// A host name or address with an optional port, nothing that could change
// the address's meaning.
bool plainHost(const QString& host, QString& error) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    if (pattern.match(host).hasMatch())
        return true;
    error = QStringLiteral("Érvénytelen FTP kiszolgáló: ") + host;
    return false;
}

} // namespace

bool FtpFeltolt(const TFtpCel& target, const QString& localPath, QString& error) {
    const QString host = target.host.trimmed();
    if (!plainHost(host, error))
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("A feltöltendő állomány nem olvasható: ") + localPath;
        return false;
    }
    // The folder and file names are path parts of the address, each encoded.
    QString path;
    for (const QString& part : target.remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    path += QLatin1Char('/') +
            QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(localPath).fileName()));
    const QByteArray url = (QStringLiteral("ftp://") + host + path).toUtf8();
    const QByteArray user = target.user.toUtf8();
    const QByteArray password = target.password.toUtf8();

    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = QStringLiteral("Az FTP feltöltés nem indítható.");
        return false;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Active data connection from the address the control connection uses.
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, 15000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        error = messageOf(code, host);
        return false;
    }
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (sent != curl_off_t(file.size())) {
        error = QStringLiteral("Az FTP feltöltés megszakadt.");
        return false;
    }
    return true;
}

bool FtpTorol(const TFtpCel& target, const QString& remoteName, QString& error) {
    const QString host = target.host.trimmed();
    if (!plainHost(host, error))
        return false;
    // A bare file name only: no folder part, no line break that would add
    // a command to the server's.
    const QString name = remoteName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
        name == QLatin1String(".") || name == QLatin1String("..")) {
        error = QStringLiteral("Érvénytelen állománynév: ") + remoteName;
        return false;
    }
    // The file is named from the login folder: the command runs before any
    // change of folder.
    QString path;
    for (const QString& part : target.remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.contains(QLatin1Char('\r')) || part.contains(QLatin1Char('\n'))) {
            error = QStringLiteral("Érvénytelen FTP mappa.");
            return false;
        }
        path += part + QLatin1Char('/');
    }
    const QByteArray url = (QStringLiteral("ftp://") + host + QLatin1Char('/')).toUtf8();
    const QByteArray user = target.user.toUtf8();
    const QByteArray password = target.password.toUtf8();
    const QByteArray command = "DELE " + (path + name).toUtf8();

    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = QStringLiteral("Az FTP törlés nem indítható.");
        return false;
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> quote(
        curl_slist_append(nullptr, command.constData()), curl_slist_free_all);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_QUOTE_ERROR) {
        error = QStringLiteral("Az FTP kiszolgáló nem törölte az állományt: ") + name;
        return false;
    }
    if (code != CURLE_OK) {
        error = messageOf(code, host);
        return false;
    }
    return true;
}
