#pragma once
// The invoice routines: document headers and draft lines through the
// server's procedures, booking with its checks, the small lookups every
// document form uses and the print context of the invoice layouts.
//
// Online reporting and the PDF copy are reached through documentOutput()
// (documents/DocumentOutput.h).

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "foundation/text/Tipusok.h"

#include "documents/data/Document.h"

#include <QList>
#include <QString>
#include <optional>

class QWidget;
namespace docdata {
class DocumentStore;
}

// ---- creation and lines ----

// A new draft header through sp_szlafej. The key is the one the procedure
// created and returned; -1 when it returned none (or one not above the
// highest key read before the call).
int szlaLetrehoz(const QString& szlatip, int ugyfel, bool fa);
// Appends a draft line through the document store (szla_sorok_beir),
// recomputes the totals in the same transaction and returns the line's
// number, the highest of the document. Tm and forrasSor are not used.
// Ar is the net unit price, or with brutto the gross one as typed.
// Store, when given, is the caller's own, whose statements stay prepared
// from one line to the next.
int szlaSorHozza(int szla, int afakod, const QString& cikkszam, const QString& nev,
                 const QString& tm, const Decimal& db, const Decimal& ar, int forrasSor,
                 const QString& megj, bool brutto = false, docdata::DocumentStore* store = nullptr);
void szlaCsomBeallit(int szla);
// Gives the document its delivery-note number in the transaction that
// stores it (the number it has already when it has one); 0 when the
// document does not exist.
int szallevSzamKiad(int szla);
// The document-kind picker; Szlatip unchanged when cancelled.
void szlaTipBeker(QString& szlatip);
// PDF file name of a document: its number with "/" as "-"; the full path in
// the PDF folder unless nameOnly. A failure names the kind letter of a row
// the program cannot read (so do the other reads of the header below).
Result<QString> szlaPdfNev(int szla, bool nameOnly = false);
// The print context; left at its defaults when the document or its customer
// is missing.
Result<void> szlaAdatBetolt(int szla, TSzla& rec);
// The payment type; Name receives its name.
void fiztipBetolt(int fiztip, TFiztip& rec, QString& name);

// ---- lookups ----

QString ugyfelEmil(int ugyfel);
QString szlaTipNev(const QString& szlatip);
QString ugyfelNev(int ugyfel);
int ugyfelKeresKod(int ugyfelkod);
QString cikkNev(const QString& cikkszam);
Decimal ugyfelCikkAr(int ugyfel, const QString& cikkszam);
// The document's number as printed; empty for none or no document.
Result<QString> szlaSzamSzoveg(int szla);
// The document and the work done on it, as the transaction guard's message
// names it: "a(z) SA-2026/000001 számú bizonylat könyvelése", or by its key
// for a document without a number yet.
QString szlaMunka(int szla, const QString& munka);
// The same from the document's number already at hand (szam, empty for a
// document without a number yet), without reading it.
QString szlaMunka(int szla, const QString& szam, const QString& munka);
Decimal afakodKulcs(int afakod);
// The VAT code a line of a document gets: the settings' reverse-charge code
// on a reverse-charge document, their EU code on one for a foreign buyer
// that is not VAT-liable, otherwise Afakod (0: the item's own).
int sorAfakod(int afakod, bool reverseCharge, bool vatLiable, const QString& country);
// Whether the document is booked (false for no document). Ok() tells that
// the row was read; the flag is the value.
Result<bool> szlaKonyvelt(int szla);

// ---- booking ----
//
// Booking asks and tells the user things on the way; these functions only
// answer, and the window that books shows the messages and asks the
// questions (documents/Konyvel.h runs the whole command for the windows).

// A message a booking step leaves for its window to show: an error, a
// warning or an information, and its text.
struct BizUzenet {
    MsgIcon fajta = MsgIcon::None;
    QString szoveg;
    static BizUzenet hiba(const QString& s) { return {MsgIcon::Error, s}; }
    static BizUzenet figyelmeztetes(const QString& s) { return {MsgIcon::Warning, s}; }
    static BizUzenet info(const QString& s) { return {MsgIcon::Information, s}; }
};
// A question asked before booking, with its caption; a "Nem" stops it.
struct BizKerdes {
    QString szoveg;
    QString cim;
};
// The row the checks read and the questions to ask, in order, before it is
// booked.
struct KonyvelesElott {
    docdata::Document doc;
    QList<BizKerdes> kerdesek;
};
// The checks before booking a document, on its row read once: the error
// that refuses it (it does not exist, it is booked already, it is another
// user's with Csaksajat), or the row and the questions (no lines; a
// fulfilment date more than 15 days from the issue date).
Result<KonyvelesElott> szlaKonyvelesElott(int szla);

// What a booking step ended with: Kesz when the document ended booked (and
// reported where required), and the message to show, if any.
struct KonyvelesEredmeny {
    bool kesz = false;
    std::optional<BizUzenet> uzenet;
};
// Books the document whose checks passed and whose questions were answered
// "Igen": a voucher after its own rules; a reportable one of a Hungarian
// issuer with the document it modifies reported first where the service
// never accepted it, then reported itself; every other kind booked.
KonyvelesEredmeny szlaKonyvelesVegrehajt(const docdata::Document& d, bool kellPirel);
// Reports a booked document that must be reported (the document it
// modifies first, when the service never accepted that one). A failure
// leaves both booked and listed for sending again (vw_pirelkuldendo) and
// says so; Kesz when nothing was left to send from here (also when another
// workstation reports it, or reports the original first: the status poll
// then sends this one after it).
KonyvelesEredmeny szlaKonyveltFeltoltes(int szla);
// True when another document modifies this one.
bool szlaModositva(int szla);
// Calls sp_konyveles; true when this call booked the document (false when
// it was booked already).
bool spKonyveles(int szla);
