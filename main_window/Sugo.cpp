// The help and the maker's web pages: the help page of a command, the user guide shipped with the
// program, and the settings that name the maker's hosts.
#include "main_window/Sugo.h"

#include "foundation/app/ErrLog.h"
#include "foundation/app/MainShared.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Utmutato.h"
#include "main_window/Verzio.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

bool openWebLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        appErrLogWrite(QStringLiteral("Nem webcím, nem nyitom meg: ") + link);
        return false;
    }
    exeIndit(url.toString(), true, QString());
    return true;
}

// The https address of Path on a host of the settings; empty unless the
// setting is a plain host name (with an optional http(s) prefix and port),
// so that a setting cannot turn a help command into another kind of link.
QString makerPageUrl(const QString& host, const QString& path) {
    static const QRegularExpression plainHost(
        QStringLiteral("^(https?://)?[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?/?$"));
    if (!plainHost.match(host).hasMatch())
        return QString();
    return makerUrl(host, path);
}

// Where a setting of the settings file is set, for the messages.
QString iniPlace(const char* key) {
    return QStringLiteral("a beállításfájl [Web] szakaszának „%1” sorában (%2)")
        .arg(QString::fromLatin1(key), QDir::toNativeSeparators(IniPath));
}

// Opens a page of the maker's documentation or home page; says so when the
// settings name no usable host.
void openMakerPage(const QString& path, QWidget* owner) {
    const QString url = makerPageUrl(webSetting("Host"), path);
    if (url.isEmpty() || !openWebLink(url))
        msgError(QStringLiteral("Nincs beállítva a gyártó webcíme, ezért a weboldal nem nyitható "
                                "meg. A webcím %1 adható meg.")
                     .arg(iniPlace("Host")),
                 owner);
}

// The user guide shipped with the program, opened as a PDF.
void openDocumentation(QWidget* owner) {
    const Result<QString> pdf = utmutatoPdf();
    if (!pdf.ok()) {
        msgError(pdf.error(), owner);
        return;
    }
    const QString& path = pdf.value();
    if (!exeMegnyit(path))
        msgInfo(QStringLiteral("A felhasználói útmutató elkészült, de ezen a gépen nincs "
                               "PDF-megjelenítő, amely megnyitná. A PDF itt van: %1")
                    .arg(QDir::toNativeSeparators(path)),
                owner);
}

void sugoOldal(const QString& page, QWidget* owner) {
    if (webSetting("Host").trimmed().isEmpty())
        openDocumentation(owner);
    else
        openMakerPage(page, owner);
}

QString webSetting(const char* key) {
    return iniReadStr(QStringLiteral("Web"), QString::fromLatin1(key), QString()).trimmed();
}

QString onlineCaption(bool copyId, const QString& host) {
    const QString name = host.isEmpty() ? QStringLiteral("Web") : host;
    return name + (copyId ? QStringLiteral(" ID másol") : QStringLiteral(" - Webes felület"));
}
