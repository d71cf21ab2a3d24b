// The user guide shipped inside the program, rendered to PDF for the help menu.
#include "main_window/Utmutato.h"

#include "foundation/text/Seged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

QString utmutatoHtml() {
    // The guide lives in a resource of this static library: registered here,
    // where the linker keeps it.
    Q_INIT_RESOURCE(utmutato);
    QFile f(QStringLiteral(":/utmutato/utmutato.html"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

Result<QString> utmutatoPdf() {
    const QString html = utmutatoHtml();
    if (html.isEmpty()) {
        return Failure(QStringLiteral("A felhasználói útmutató hiányzik a programból."));
    }
    const QString folder = DataDir.isEmpty() ? QDir::tempPath() : DataDir;
    if (!QDir().mkpath(folder)) {
        return Failure(
            QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)));
    }
    // Written afresh each time: the guide always matches this program.
    const QString path = QDir(folder).filePath(QStringLiteral("Pennar-felhasznaloi-utmutato.pdf"));
    QFile::remove(path);
    {
        QPdfWriter pdf(path);
        pdf.setTitle(QStringLiteral("Pennar – felhasználói útmutató"));
        pdf.setCreator(QStringLiteral("Pennar"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(&pdf);
    }
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        return Failure(QStringLiteral("A felhasználói útmutató nem írható ki: %1")
                           .arg(QDir::toNativeSeparators(path)));
    }
    return path;
}
