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

// Runs the document print first; only on the card path is its failure reported before the warranty
// card is printed. The card's own failure goes to Kerdez and never changes the answer, so a
// printed document with a failed card still returns success.
Result<void> szlaNyomtat(int szla, bool printDirectly, bool pdf, const MsgAsker& kerdez) {
    const Result<void> printed = szlaFormaNyomtat(szla, printDirectly, pdf, kerdez);
    // A direct print brings the warranty card along, a PDF copy too; a
    // preview does not. What the document's print has to say comes before
    // the card's questions, and the card's failure after them; the answer
    // stays the document's.
    if (!(printDirectly && Beall.Autogarjegy && printdata::PrintStore().hasSerialNumbers(szla)))
        return printed;
    tellFailure(printed, kerdez);
    tellFailure(garijegyNyomtat(szla, true, kerdez), kerdez);
    // The failure text is left empty because Kerdez has already been told the reason, so the
    // caller does not show it a second time.
    if (!printed.ok())
        return Failure();
    return {};
}

// The steps run in order: resolve the path, remove a stale file, then print with both
// printDirectly and pdf true. The warranty-card rule of szlaNyomtat therefore also applies to a
// PDF copy.
Result<QString> szlaPdfKeszit(int szla, const MsgAsker& kerdez) {
    const Result<QString> pdf = szlaPdfUtvonal(szla);
    if (!pdf.ok())
        return pdf;
    const QString& path = pdf.value();
    // A file left by an earlier print must not pass for this one.
    if (QFile::exists(path) && !QFile::remove(path))
        return Failure(QStringLiteral("A régi PDF fájl nem törölhető: %1").arg(path));
    // Only the print's reason text is passed on, so an empty reason stays empty.
    if (const Result<void> printed = szlaNyomtat(szla, true, true, kerdez); !printed.ok())
        return Failure(printed.error());
    // Without the file the print has told the user why.
    if (!QFile::exists(path))
        return Failure();
    return path;
}

// Answers false without printing when PDF copies are off, and true only after the written file was
// read back and handed to storePdf.
Result<bool> szlaPdfMasolatTarol(int szla, const MsgAsker& kerdez) {
    if (!Beall.Pdfszla)
        return false;
    const Result<QString> path = szlaPdfKeszit(szla, kerdez);
    if (!path.ok())
        return Failure(path.error());
    // The stored bytes come from the file just written in the PDF folder, so the stored copy and
    // that file match.
    QFile f(path.value());
    if (!f.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("A PDF fájl nem olvasható: %1").arg(path.value()));
    printdata::PrintStore().storePdf(szla, f.readAll());
    return true;
}

Result<QString> szlaUgyfelEmil(int szla) {
    return printdata::PrintStore().customerEmail(szla);
}

QString pdfMasolatHiba() {
    return QStringLiteral("Hiba a PDF file létrehozásakor.");
}

Result<void> pdfMasolatKeszit(int szla, int nezet, const QString& konyvelve, const QString& storno,
                              int lang, const MsgAsker& kerdez) {
    Q_UNUSED(storno);
    Q_UNUSED(lang);
    // The folder is checked before the draft rule, so with no PDF folder even a draft in the
    // invoice view gets the folder's message.
    if (const Result<QString> folder = pdfMappa(); !folder.ok())
        return Failure(folder.error());
    if (nezet == kSzamlaNezet && isDraft(konyvelve))
        return Failure(QStringLiteral("Bizonylat még nincs könyvelve"));
    // An id below 1 means no document, and it fails with an empty text so nothing is shown.
    if (szla < 1)
        return Failure();
    const Result<QString> made = szlaPdfKeszit(szla, kerdez);
    if (!made.ok())
        return Failure(made.error());
    return {};
}

Result<void> mailSendAttachment(const QString& address, const QString& subject, const QString& body,
                                const QString& file) {
    const int rc = mapiMailSend(subject, body, file, QString(), QString(), QString(), address);
    // Any return code other than MailOk is a failure. Its text carries the file's native path so
    // the user can still find the copy.
    if (rc == MailOk)
        return {};
    const QString why = mapiMailHiba(rc);
    return Failure(QStringLiteral("A PDF fájl itt van: %1\r\nA levél átadása a levelezőprogramnak "
                                  "nem sikerült: %2")
                       .arg(QDir::toNativeSeparators(file), why));
}

Result<PdfKuldes> pdfMasolatKuld(int szla) {
    // A path that cannot be resolved becomes empty and gets the same not-found text as a missing
    // file.
    const QString path = szlaPdfUtvonal(szla).valueOr(QString());
    if (path.isEmpty() || !QFile::exists(path))
        return Failure(QStringLiteral("PDF file nem található: \r\n") + path);
    const Result<QString> email = printdata::PrintStore().customerEmail(szla);
    if (!email.ok())
        return Failure(email.error());
    const QString address = email.value().trimmed();
    // An address of only whitespace counts as none. The answer is then success with elkuldve false
    // and a message, not a failure.
    if (address.isEmpty()) {
        PdfKuldes left;
        left.uzenet = QStringLiteral("A PDF másolat elkészült: %1\r\nA vevőnek nincs e-mail címe "
                                     "(a vevő adatlapján adható meg), ezért levélben nem ment el.")
                          .arg(QDir::toNativeSeparators(path));
        return left;
    }
    const QString text = QStringLiteral("Elektronikus másolat küldés");
    if (const Result<void> handed = mailSendAttachment(address, text, text, path); !handed.ok())
        return Failure(handed.error());
    // The document is marked sent only after the mail program has taken the message.
    printdata::PrintStore().markSent(szla);
    PdfKuldes sent;
    sent.elkuldve = true;
    return sent;
}

// The three header lines come first, then the "#body" marker, then the body lines; the caller adds
// CR LF after each.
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
    // For example, number "A/15" names the file "SA-15.txt", while the Bizonylatszám line inside
    // still reads "A/15".
    QString name = szlastr;
    // The number names the file inside the folder, never a folder.
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path =
        QDir(Beall.QuickSendEmil).filePath(QStringLiteral("S") + name + QStringLiteral(".txt"));
    QByteArray bytes;
    for (const QString& line : quickSendLines(oneLine(email), pdf, oneLine(szlastr)))
        bytes += encodeCp1250(line) + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier job file of that name as it was.
    QSaveFile f(path);
    if (!openPrivate(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Failure(QStringLiteral("A levélfájl nem írható: %1").arg(path));
    return {};
}
