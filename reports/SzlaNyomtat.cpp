// Printing, PDF copy and mailing of one document.
#include "reports/SzlaNyomtat.h"
#include "foundation/codes/YesNo.h"
#include "foundation/transfer/MapiMail.h"

#include "documents/Kozos.h"
#include "foundation/app/MainShared.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"
#include "reports/NyomKozos.h"
#include "reports/SzlaForma.h"
#include "reports/data/PrintStore.h"
#include "reports/rptBejovo.h"
#include "reports/rptGari.h"
#include "reports/rptSzla.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

void szlaNyomtat(int szla, bool printDirectly, bool pdf) {
    szlaFormaNyomtat(szla, printDirectly, pdf);
    // A direct print brings the warranty card along, a PDF copy too; a
    // preview does not.
    if (!printDirectly || !Beall.Autogarjegy)
        return;
    if (printdata::PrintStore().hasSerialNumbers(szla))
        garijegyNyomtat(szla, true);
}

QString szlaPdfKeszit(int szla) {
    const Result<QString> pdf = szlaPdfUtvonal(szla);
    if (!pdf.ok()) {
        msgError(pdf.error());
        return {};
    }
    const QString& path = pdf.value();
    // A file left by an earlier print must not pass for this one.
    if (QFile::exists(path) && !QFile::remove(path)) {
        msgError(QStringLiteral("A régi PDF fájl nem törölhető: %1").arg(path));
        return {};
    }
    szlaNyomtat(szla, true, true);
    return QFile::exists(path) ? path : QString();
}

bool szlaPdfMasolatTarol(int szla) {
    if (!Beall.Pdfszla)
        return false;
    const QString path = szlaPdfKeszit(szla);
    if (path.isEmpty())
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        msgError(QStringLiteral("A PDF fájl nem olvasható: %1").arg(path));
        return true;
    }
    printdata::PrintStore().storePdf(szla, f.readAll());
    return true;
}

QString szlaUgyfelEmil(int szla) {
    return printdata::PrintStore().customerEmail(szla);
}

bool pdfMasolatKeszit(int szla, int nezet, const QString& konyvelve, const QString& storno,
                      int lang) {
    Q_UNUSED(storno);
    Q_UNUSED(lang);
    bool ok = false;
    if (const Result<QString> folder = pdfMappa(); !folder.ok()) {
        msgError(folder.error());
    } else if (nezet == kSzamlaNezet && isDraft(konyvelve)) {
        msgError(QStringLiteral("Bizonylat még nincs könyvelve"));
    } else if (szla >= 1) {
        ok = !szlaPdfKeszit(szla).isEmpty();
    }
    if (!ok)
        msgError(QStringLiteral("Hiba a PDF file létrehozásakor."));
    return ok;
}

bool mailSendAttachment(const QString& address, const QString& subject, const QString& body,
                        const QString& file) {
    const int rc = mapiMailSend(subject, body, file, QString(), QString(), QString(), address);
    if (rc == MailOk)
        return true;
    const QString why = mapiMailHiba(rc);
    msgError(QStringLiteral("A PDF fájl itt van: %1\r\nA levél átadása a levelezőprogramnak nem "
                            "sikerült: %2")
                 .arg(QDir::toNativeSeparators(file), why));
    return false;
}

bool pdfMasolatKuld(int szla) {
    const QString path = szlaPdfUtvonal(szla).valueOr(QString());
    if (path.isEmpty() || !QFile::exists(path)) {
        msgError(QStringLiteral("PDF file nem található: \r\n") + path);
        return false;
    }
    const QString address = printdata::PrintStore().customerEmail(szla).trimmed();
    if (address.isEmpty()) {
        msgInfo(QStringLiteral("A PDF másolat elkészült: %1\r\nA vevőnek nincs e-mail címe (a "
                               "vevő adatlapján adható meg), ezért levélben nem ment el.")
                    .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const QString text = QStringLiteral("Elektronikus másolat küldés");
    if (!mailSendAttachment(address, text, text, path))
        return false;
    printdata::PrintStore().markSent(szla);
    return true;
}

QStringList quickSendLines(const QString& email, const QString& pdfPath, const QString& szlastr) {
    const QString text = QStringLiteral("Elektronikus számlamásolat küldés");
    return {QStringLiteral("#email=") + email,
            QStringLiteral("#subject=") + text,
            QStringLiteral("#attachment=") + pdfPath,
            QStringLiteral("#body"),
            text,
            QStringLiteral("Bizonylatszám: ") + szlastr};
}

Result<void> quickSendSzlaKuld(int szla, const QString& email, const QString& szlastr) {
    const Result<QString> pdfPath = szlaPdfUtvonal(szla);
    if (!pdfPath.ok())
        return Failure(pdfPath.error());
    const QString& pdf = pdfPath.value();
    // A line break in a value would add a line of its own to the job.
    auto oneLine = [](QString v) {
        return v.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QString name = szlastr;
    // The number names the file inside the folder, never a folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path =
        QDir(Beall.QuickSendEmil).filePath(QStringLiteral("S") + name + QStringLiteral(".txt"));
    QByteArray bytes;
    for (const QString& line : quickSendLines(oneLine(email), pdf, oneLine(szlastr)))
        bytes += encodeCp1250(line) + "\r\n";
    QSaveFile f(path);
    if (!openPrivate(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Failure(QStringLiteral("A levélfájl nem írható: %1").arg(path));
    return {};
}
