// Qt's own dialog texts in the program's language, and the folder a file dialog opens in.
#include "foundation/i18n/QtForditas.h"

#include "foundation/money/Amounts.h"
#include "foundation/text/GridShares.h"
#include "foundation/text/Seged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const char* const kQtCatalogues[] = {"qtbase", "qt"};

} // namespace

bool qtForditasTelepit() {
    static const bool installed = [] {
        auto* app = QCoreApplication::instance();
        if (app == nullptr)
            return false;
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        bool base = false;
        for (const char* catalogue : kQtCatalogues) {
            auto* t = new QTranslator(app);
            if (t->load(QLocale(QLocale::Hungarian, QLocale::Hungary),
                        QString::fromLatin1(catalogue), QStringLiteral("_"), folder) &&
                QCoreApplication::installTranslator(t)) {
                base = true;
                break; // "qt" only gathers "qtbase" and the modules
            }
            delete t;
        }
        return base;
    }();
    return installed;
}

void programNyelvBeallit() {
    qtForditasTelepit();
    setShownDecimalMark(QLocale(QLocale::Hungarian, QLocale::Hungary).decimalPoint().front());
    // Every list, picker and grid of the program with its headings whole.
    gridHeadingsEverywhere();
}

QString fajlDialogusMappa(const QString& setting) {
    const QString s = setting.trimmed();
    // A relative setting would be read against the working folder.
    if (!s.isEmpty() && !QDir::isRelativePath(s)) {
        const QFileInfo fi(s);
        if (fi.isDir())
            return fi.absoluteFilePath();
        if (fi.absoluteDir().exists() && (fi.exists() || !s.endsWith(QLatin1Char('/'))))
            return fi.absolutePath();
    }
    const QString docs = myDocumentsDir();
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString fajlDialogusFajl(const QString& file) {
    const QString f = file.trimmed();
    const QFileInfo fi(f);
    if (f.isEmpty())
        return fajlDialogusMappa();
    if (!QDir::isRelativePath(f) && fi.absoluteDir().exists())
        return fi.absoluteFilePath();
    return QDir(fajlDialogusMappa()).filePath(fi.fileName());
}
