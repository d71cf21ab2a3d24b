// Opening the chart module beside the program when the first chart is opened.
#include "reports/ChartModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

charts::NewChartPanel openChartModule(const QString& folder, QString* error) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(charts::moduleFileName));
    auto fail = [&](const QString& why) -> charts::NewChartPanel {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("A grafikon nem jeleníthető meg: a grafikonok modulja (%1) "
                                   "hiányzik a program mappájából (%2).")
                        .arg(QString::fromLatin1(charts::moduleFileName),
                             QDir::toNativeSeparators(folder)));
    // The library stays loaded to the end of the process: the charts' widgets
    // run its code.
    QLibrary lib(path);
    auto entry = reinterpret_cast<charts::NewChartPanel>(lib.resolve(charts::newChartPanelSymbol));
    if (entry == nullptr)
        return fail(QStringLiteral("A grafikon nem jeleníthető meg: a grafikonok modulja (%1) "
                                   "nem tölthető be: %2")
                        .arg(QDir::toNativeSeparators(path), lib.errorString()));
    return entry;
}

charts::NewChartPanel chartModule(QString* error) {
    static std::once_flag once;
    static charts::NewChartPanel entry = nullptr;
    static QString message;
    std::call_once(
        once, [] { entry = openChartModule(QCoreApplication::applicationDirPath(), &message); });
    if (entry == nullptr && error != nullptr)
        *error = message;
    return entry;
}
