// Opening the chart module beside the program when the first chart is opened.
#include "reports/ChartModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

Result<charts::NewChartPanel> openChartModule(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(charts::moduleFileName));
    if (!QFileInfo::exists(path))
        return Failure(QStringLiteral("A grafikon nem jeleníthető meg: a grafikonok modulja (%1) "
                                      "hiányzik a program mappájából (%2).")
                           .arg(QString::fromLatin1(charts::moduleFileName),
                                QDir::toNativeSeparators(folder)));
    // The library stays loaded to the end of the process: the charts' widgets
    // run its code.
    QLibrary lib(path);
    auto entry = reinterpret_cast<charts::NewChartPanel>(lib.resolve(charts::newChartPanelSymbol));
    if (entry == nullptr)
        return Failure(QStringLiteral("A grafikon nem jeleníthető meg: a grafikonok modulja (%1) "
                                      "nem tölthető be: %2")
                           .arg(QDir::toNativeSeparators(path), lib.errorString()));
    return entry;
}

Result<charts::NewChartPanel> chartModule() {
    static std::once_flag once;
    static Result<charts::NewChartPanel> entry = Failure();
    std::call_once(once, [] { entry = openChartModule(QCoreApplication::applicationDirPath()); });
    return entry;
}
