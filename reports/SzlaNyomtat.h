#pragma once
// Printing, PDF copy and mailing of one document: the routines between the
// document commands and the invoice layouts. The lower subsystems reach them
// through documents/DocumentOutput.h.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"

#include <QString>
#include <QStringList>

// Prints a document through the invoice dispatcher and, with a direct
// paper print when Beall.Autogarjegy is on and the document has serial
// numbers, its warranty card too. Questions on the way are asked through
// Kerdez, which is also told what the document's print has to say before
// the card is printed, and why the card was not printed. The failure says
// why the document was not printed: the PDF copy's path, the output's
// reason, or an empty text when the asked window has told the user.
Result<void> szlaNyomtat(int szla, bool printDirectly, bool pdf, const MsgAsker& kerdez);

// What the document routines' SzlaPdfMent runs (through DocumentOutput):
// writes the document's PDF copy into the PDF folder and stores it in
// szla_pdf (one row per document: a new copy replaces the stored one).
// False only when PDF copies are off (Beall.Pdfszla); a copy that could not
// be made stores nothing and answers why (an empty text when the print has
// told the user already). Kerdez: as for szlaNyomtat.
Result<bool> szlaPdfMasolatTarol(int szla, const MsgAsker& kerdez);

// Writes the PDF copy (under the name szlaPdfNev gives, in the PDF folder)
// and returns its path, or why it could not be made (an empty text when the
// print has told the user already). An older file of that name never
// stands in for the new copy. Kerdez: as for szlaNyomtat.
Result<QString> szlaPdfKeszit(int szla, const MsgAsker& kerdez);

// E-mail address of the document's customer; empty when none.
Result<QString> szlaUgyfelEmil(int szla);

// ---- the main window's single-document mail command ------------------------------

// The main window's invoice view (only booked documents are mailed from it).
inline constexpr int kSzamlaNezet = 2;

// What the window shows after the reason when the first step made no copy.
QString pdfMasolatHiba();

// First step of the PDF-copy mail: the PDF copy of the document, made now.
// Refuses a draft in the invoice view ("Bizonylat még nincs könyvelve") and
// a missing PDF folder with their texts; a copy that was not made answers
// why (an empty text when the print told the user already, or when there is
// no document). Storno and Lang are accepted for the caller's convenience.
// Kerdez: as for szlaNyomtat.
Result<void> pdfMasolatKeszit(int szla, int nezet, const QString& konyvelve, const QString& storno,
                              int lang, const MsgAsker& kerdez);

// What the second step did: the document was marked sent (the caller then
// re-reads its list), or what the user is told instead of a mail.
struct PdfKuldes {
    bool elkuldve = false;
    QString uzenet;
};
// Second step: hands the copy to the user's mail program addressed to the
// customer and marks the document sent. A customer without an address
// leaves the copy unsent with a note of where it is; a missing file ("PDF
// file nem található: ...") or a mail program that did not take it is a
// failure.
Result<PdfKuldes> pdfMasolatKuld(int szla);

// The QuickSend mail job of a document: a Windows-1250 file of six CR LF
// lines ("#email=", "#subject=", "#attachment=" the PDF copy's path,
// "#body", the text, "Bizonylatszám: " + number) named "S" + number + ".txt"
// in the mail-job folder (Beall.QuickSendEmil), overwriting one of the same
// name. Refused with the PDF folder's message when that is not set, and
// with "A levélfájl nem írható: ..." when the file cannot be written. The
// outside sender expects the PDF copy to be there; it is not made here.
Result<void> quickSendSzlaKuld(int szla, const QString& email, const QString& szlastr);
// The six lines of that file, without line ends.
QStringList quickSendLines(const QString& email, const QString& pdfPath, const QString& szlastr);

// Opens the desktop's mail composer (xdg-email) with the file attached; why
// not when no composer can be started.
Result<void> mailSendAttachment(const QString& address, const QString& subject, const QString& body,
                                const QString& file);
