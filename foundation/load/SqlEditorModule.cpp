// Opening the SQL editor module beside the program when the first SQL editor is opened.
#include "foundation/load/SqlEditorModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

Result<sqleditor::NewSqlEditor> openSqlEditorModule(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(sqleditor::moduleFileName));
    if (!QFileInfo::exists(path))
        return Failure(
            QStringLiteral("Az SQL szerkesztő nem nyitható meg: az SQL szerkesztő modulja "
                           "(%1) hiányzik a program mappájából (%2).")
                .arg(QString::fromLatin1(sqleditor::moduleFileName),
                     QDir::toNativeSeparators(folder)));
    // The library stays loaded to the end of the process: the editors' widgets
    // run its code.
    QLibrary lib(path);
    auto entry =
        reinterpret_cast<sqleditor::NewSqlEditor>(lib.resolve(sqleditor::newSqlEditorSymbol));
    if (entry == nullptr)
        return Failure(
            QStringLiteral("Az SQL szerkesztő nem nyitható meg: az SQL szerkesztő modulja "
                           "(%1) nem tölthető be: %2")
                .arg(QDir::toNativeSeparators(path), lib.errorString()));
    return entry;
}

Result<sqleditor::NewSqlEditor> sqlEditorModule() {
    static std::once_flag once;
    static Result<sqleditor::NewSqlEditor> entry = Failure();
    std::call_once(once,
                   [] { entry = openSqlEditorModule(QCoreApplication::applicationDirPath()); });
    return entry;
}
