#pragma once
// The main window's own reads and writes: the default payment type, the
// notices, the start-up and exit counts, the stale offers, and the record
// commands of the item, customer and CMR lists. Every value travels bound;
// every write runs inside the transaction guard. Of the tables it alone
// writes the notices' read marks (uzenet) and the record of the start-up
// repairs (adatjavitas); the other writes go through the stores of their
// tables (settings, documents, items, customers).

#include "foundation/result/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace maindata {

// Whether a payment type with this key exists.
bool fiztipLetezik(int fiztip);
// Stores the default payment type of the settings row.
void alapFiztipMent(int fiztip);

// A notice of table uzenet.
struct Uzenet {
    int id = 0;
    QString szoveg;
    QString link;
    bool csakEgyszer = false;
};
// The first unread notice (lowest key), if any.
std::optional<Uzenet> elsoOlvasatlanUzenet();
// "Rendben": the notice stays unread, its last acknowledgement is stamped;
// ForGood: it is read for good.
void uzenetNyugtaz(int id, bool forGood);

// The start-up repairs of rows older versions wrote (the customers' codes,
// the forint remainders of paid documents), run when no workstation has run
// them for Key yet, in one transaction with the record of Key; true when
// this call ran them.
bool startRepairsOnce(const QString& key);

// Unbooked offers and proformas issued before the cut-off; a failure names a
// kind without its row in the kinds table (so does the count below).
Result<QList<int>> lejartAjanlatok(const QDate& cutoff);
// Moves one such document's draft lines to the booked table and marks it
// cancelled and booked, in one transaction; false when it was booked
// meanwhile (nothing changed).
bool ajanlatLezar(int szla);

// Unbooked invoices of the last 30 days (kinds advance, corrective,
// invoice, cancelling).
Result<int> frissKonyveletlenSzamlak();
// Booked documents of the reported kinds still awaiting their report to the
// online service.
int feltoltetlenSzamlak();
// The newest invoice's key (0 when none).
int legujabbSzamla();

// The list record commands.
void cikkTorol(const QString& cikkszam);
void ugyfelTorol(int ugyfel);

// The warning text of a row of a list (0 items by Kod, 1 customers and 2 to
// 6 documents by Kulcs); empty when it has none.
QString figyelmeztetesSzoveg(int lista, int kulcs, const QString& kod);
// Sets the warning text (an empty text clears the warning) through sp_figy.
void figyelmeztet(int lista, int kulcs, const QString& kod, const QString& szoveg);

} // namespace maindata
