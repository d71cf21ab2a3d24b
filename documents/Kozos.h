#pragma once
// The invoice routines: document headers and draft lines through the
// server's procedures, booking with its checks, the small lookups every
// document form uses and the print context of the invoice layouts.
//
// Online reporting and the PDF copy are reached through documentOutput()
// (documents/DocumentOutput.h).

#include "foundation/text/Tipusok.h"

#include "documents/data/Document.h"

#include <QList>
#include <QString>

class QWidget;
namespace docdata {
class DocumentStore;
}

// ---- creation and lines ----

// A new draft header through sp_szlafej. The key is the one the procedure
// created and returned; -1 when it returned none (or one not above the
// highest key read before the call).
int szlaLetrehoz(const QString& szlatip, int ugyfel, bool fa);
// Appends a draft line (sp_sorhozza3), recomputes the totals and returns
// the highest line number of the document. Tm and forrasSor are not used.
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
// the PDF folder unless nameOnly.
void szlaPdfNev(int szla, bool nameOnly, QString& fileName);
QString szlaPdfNev(int szla, bool nameOnly = false);
// The print context; left at its defaults when the document or its customer
// is missing.
void szlaAdatBetolt(int szla, TSzla& rec);
// The payment type; Name receives its name.
void fiztipBetolt(int fiztip, TFiztip& rec, QString& name);

// ---- lookups ----

QString ugyfelEmil(int ugyfel);
QString szlaTipNev(const QString& szlatip);
QString ugyfelNev(int ugyfel);
int ugyfelKeresKod(int ugyfelkod);
QString cikkNev(const QString& cikkszam);
Decimal ugyfelCikkAr(int ugyfel, const QString& cikkszam);
QString szlaSzamSzoveg(int szla);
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
bool szlaKonyvelt(int szla);

// ---- booking ----

// Books a document after the checks, in order, with their messages;
// true when it ended booked (and reported where required).
bool szlaKonyvel(int szla, bool kellPirel, QWidget* owner = nullptr);
// Reports a booked document that must be reported (the document it
// modifies first, when the service never accepted that one). A failure
// shows its message and leaves both booked and listed for sending again
// (vw_pirelkuldendo); true when nothing was left to send from here (also
// when another workstation reports it, or reports the original first:
// the status poll then sends this one after it).
bool szlaKonyveltFeltolt(int szla, QWidget* owner = nullptr);
// True when no other document modifies this one; otherwise, with Ask, the
// answer to the warning question.
bool szlaModositasEll(int szla, QWidget* owner, bool ask);
// Calls sp_konyveles; true when this call booked the document (false when
// it was booked already).
bool spKonyveles(int szla);
