// File names, files, downloads and web helpers of the helper library.
#include "foundation/load/CurlApi.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

// Turns the error state of a failed file into the Hungarian text shown to the user, with the path
// in the platform's separators. Open and permission errors read as a missing folder or no right,
// write and resize errors as a full disk or no right, and rename, remove and copy errors as a file
// that cannot be replaced. Any other state, NoError included, gets the general text.
QString fajlHiba(const QFileDevice& file, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("A fájl nem nyitható meg: %1 (a mappa nem létezik, vagy nincs "
                              "hozzá jogosultság).")
            .arg(name);
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("A fájl nem írható: %1 (megtelt a lemez, vagy nincs hozzá "
                              "jogosultság).")
            .arg(name);
    case QFileDevice::ReadError:
        return QStringLiteral("A fájl nem olvasható: %1.").arg(name);
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
        return QStringLiteral("A fájl nem cserélhető le: %1 (nincs hozzá jogosultság, vagy más "
                              "program használja).")
            .arg(name);
    default:
        return QStringLiteral("Hiba a fájl kezelése közben: %1.").arg(name);
    }
}

// Each character that Windows forbids in file names becomes "-", so the length is kept: "a/b:c?"
// gives "a-b-c-".
QString validFileName(const QString& s) {
    static const QString bad = QStringLiteral("\"*/:<>?\\|");
    QString out = s;
    for (QChar& c : out)
        if (bad.contains(c))
            c = QLatin1Char('-');
    return out;
}

// Blanks and characters with a special meaning in web addresses become "-", and the result is
// lower-cased. For example, "Ár lista.pdf" gives "_r-lista.pdf".
QString webFileName(const QString& s) {
    static const QString bad = QStringLiteral(" \"!#%&'*+/:?@\\");
    QString out = s;
    for (QChar& c : out) {
        if (bad.contains(c))
            c = QLatin1Char('-');
        // Every character of the upper half of the code page but "€".
        else if (c.unicode() > 0x80 && c != QChar(0x20AC))
            c = QLatin1Char('_');
    }
    return out.toLower();
}

// Looks up the first three letters of the extension, with the dot optional and case ignored:
// ".XLSX" becomes "xls" and gets the Excel type. An unknown extension gives an empty string.
QString mimeType(const QString& ext) {
    QString e = ext;
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    e = e.left(3).toLower();
    static const QHash<QString, QString> types = {
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("exe"), QStringLiteral("application/octet-stream")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("rar"), QStringLiteral("application/rar")},
        {QStringLiteral("7z"), QStringLiteral("application/7z")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
    };
    return types.value(e);
}

namespace {

// This is the curl write callback. Returning anything but the full byte count makes curl stop with
// a write error, so a short write fails the whole download.
size_t writeToFile(char* data, size_t size, size_t count, void* target) {
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 n = qint64(size * count);
    return file->write(data, n) == n ? size * count : 0;
}

// Downloads URL into FILENAME through a temporary file; or the reason of a
// failure.
Result<void> download(const QString& url, const QString& fileName) {
    // An address that does not parse or has no scheme is rejected before any file is opened.
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return Failure(QStringLiteral("Érvénytelen letöltési cím: %1").arg(url));
    // The QSaveFile replaces the target only at commit. An uncommitted QSaveFile is discarded when
    // it goes out of scope, so every early return leaves any earlier file of that name as it was.
    QSaveFile file(fileName);
    if (!openPrivate(file, QIODevice::WriteOnly))
        return Failure(QStringLiteral("A fájl nem írható: %1").arg(fileName));
    const Result<const CurlApi*> loaded = curlApi();
    if (!loaded.ok())
        return Failure(loaded.error());
    const CurlApi* c = loaded.value();
    CURL* curl = c->curl_easy_init();
    if (curl == nullptr)
        return Failure(QStringLiteral("A letöltés nem indítható."));
    const QByteArray encoded = parsed.toEncoded();
    char errbuf[CURL_ERROR_SIZE] = {0};
    c->curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    // Only these protocols may start a transfer; redirects may lead only to HTTP or HTTPS, at most
    // five hops.
    c->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps");
    c->curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    c->curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // An HTTP status of 400 or above fails the transfer instead of saving the error page as the
    // file.
    c->curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    c->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    c->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The connection must open within 30 s and the whole transfer finish within 300 s. A transfer
    // below 1 byte/s for 60 s is aborted. NOSIGNAL keeps curl from using signals for these
    // timeouts.
    c->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    c->curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    c->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c->curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    c->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    c->curl_easy_setopt(curl, CURLOPT_USERAGENT, "Pennar/24.0.1.1388");
    c->curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    c->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    c->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const CURLcode rc = c->curl_easy_perform(curl);
    c->curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        // The detailed text curl wrote into errbuf is preferred; the generic text for the code is
        // the fallback.
        const QString reason =
            errbuf[0] ? QString::fromUtf8(errbuf) : QString::fromUtf8(c->curl_easy_strerror(rc));
        file.cancelWriting();
        return Failure(QStringLiteral("A letöltés nem sikerült: %1").arg(reason));
    }
    // A failed commit leaves the target file unchanged.
    if (!file.commit())
        return Failure(QStringLiteral("A fájl nem írható: %1").arg(fileName));
    return {};
}

} // namespace

bool downloadFile(const QString& url, const QString& fileName) {
    // The same download with the failure reason dropped.
    return download(url, fileName).ok();
}

Result<void> downloadFileWait(const QString& url, const QString& fileName, bool deleteAfter) {
    const Result<void> downloaded = download(url, fileName);
    if (!downloaded.ok())
        return downloaded;
    // With deleteAfter, the file is removed once it has been found, so only the outcome of the
    // download reaches the caller.
    if (!QFileInfo::exists(fileName))
        return Failure(QStringLiteral("A letöltött fájl nem található: %1").arg(fileName));
    if (deleteAfter)
        QFile::remove(fileName);
    return {};
}
