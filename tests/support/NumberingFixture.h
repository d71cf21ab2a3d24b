#pragma once
// Shared by the numbering tests: a customer and items, drafts made through
// the document routines, workstations on connections of their own running
// at once, and the number texts a series must end up with.

#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace numbering {

// A document line of the item: quantity and unit price in whole units.
docdata::DocumentLine bookingLine(const QString& item, int qty, int price);

// A new document of the kind for the customer, made by the user "teszt".
docdata::NewDocument newDocument(DocKind kind = DocKind::Invoice, int customer = 1);

// A new document of Head with Lines, made and booked as the editor does it:
// saved as a draft, then booked (on Store's connection, or the main one).
// Its key.
int bookedDocument(docdata::DocumentStore& store, const docdata::NewDocument& head,
                   const QList<docdata::DocumentLine>& lines);
int bookedDocument(const docdata::NewDocument& head, const QList<docdata::DocumentLine>& lines);

// Customer 1 (Hungarian company) and items "A1" (27 %) and "HIBA", whose
// line fails when it is moved to the booked table (a test trigger), so a
// booking of a draft holding it fails in its middle.
void alapadatok();

// A draft of the kind with one line of the item; its key. A modifying kind
// names an original kept elsewhere.
int piszkozat(const QString& tip, const QString& cikkszam = QStringLiteral("A1"));

// One workstation's call: the first column of the first row of a CALL on
// its own connection; the server's error (number and text) goes to hibak.
int hivas(QSqlDatabase& db, const QString& sql, QStringList& hibak);

// Runs munka(index, connection, errors) on n threads at once, each with a
// connection of its own opened before any of them starts. Returns every
// error the workstations met.
QStringList parhuzamosan(const ConnParams& params, int n,
                         const std::function<void(int, QSqlDatabase&, QStringList&)>& munka);

// The number texts of a series, by the rule written out here: prefix
// followed by the numbers first..last padded to width.
QStringList szovegek(const QString& elotag, int first, int last, int width = 6);

// The numbered documents' texts, sorted; and the series whose numbers and
// issue dates do not ascend together (empty when all do), a series being
// the text without its number.
QStringList szamok(const QString& where = QStringLiteral("1"));
QStringList nemNovekvoSorozatok();

// The server's current year.
int yearNow();

} // namespace numbering
