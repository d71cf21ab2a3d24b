#pragma once
// Shared by the numbering tests: a customer and items, drafts made through
// the document routines, workstations on connections of their own running
// at once, and the number texts a series must end up with.

#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace numbering {

// One line of szla_sorok_beir's array: item, quantity, unit price, and 'I'
// when the price is a gross one.
inline QString routineLine(const char* item, const char* qty, const char* price,
                           const char* gross = "N") {
    return QStringLiteral("[\"%1\",\"\",\"\",\"%2\",\"%3\",0,\"\",null,\"\",null,\"%4\"]")
        .arg(QString::fromLatin1(item), QString::fromLatin1(qty), QString::fromLatin1(price),
             QString::fromLatin1(gross));
}

// The lines as the routine's array.
inline QString routineLines(const QStringList& each) {
    return QLatin1Char('[') + each.join(QLatin1Char(',')) + QLatin1Char(']');
}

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

// Beside alapadatok: customer 2 pays by transfer in euros (the seed's
// rate, 400), customer 3 in cash in forints (payment type 1: paid at once,
// rounded to five forints); items "M1" exempt (VAT code 6, AAM) and "F1"
// domestic reverse charge (VAT code 21).
void mixedCustomersAndItems();

// One document's lines of every VAT case, worked out by hand:
//   A1 3 x 333.33 net, 27 %: base 999.99 (forint: 1 000), VAT 270 (270.00);
//   A1 1 x 1 000 gross, 27 %: VAT 1 000 x 27 / 127 = 212.598... -> 213
//      (212.60), net 787 (787.40); stored per unit: net 787.401575,
//      VAT 212.598425, gross 1 000;
//   M1 2 x 500 exempt: 1 000 net, no VAT;
//   F1 1 x 800 reverse charge: 800 net, no VAT.
// Forint document: net 1 000 + 787 + 1 000 + 800 = 3 587, VAT 483, gross
// 4 070. Euro document: net 999.99 + 787.40 + 1 000 + 800 = 3 587.39,
// VAT 482.60, gross 4 069.99; in forints at 400: VAT 193 040.
QList<docdata::DocumentLine> mixedLines();

// A draft of the kind with one line of the item; its key. A modifying kind
// names an original kept elsewhere.
int piszkozat(const QString& tip, const QString& cikkszam = QStringLiteral("A1"));

// One workstation's call: the first column of the first row of a CALL on
// its own connection, Values bound to its "?" marks; the server's error
// (number and text) goes to hibak.
int hivas(QSqlDatabase& db, const QString& sql, const QVariantList& values, QStringList& hibak);

// The same call as a workstation's program makes it: a call that waited
// past the session's lock wait for a lock another workstation held (1205:
// the series' counter row while the other one books, a row the other one
// is writing) is made again, as the program's transaction guard makes it
// again, until the guard's budget of two minutes has passed; any other
// error goes to hibak at once, and so does the last wait when the budget is
// spent. The routines roll back what a call did before its error, so a call
// made again does its work once.
int hivasUjra(QSqlDatabase& db, const QString& sql, const QVariantList& values, QStringList& hibak);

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
// Where is a condition with Values bound to its "?" marks.
QStringList szamok(const QString& where = QStringLiteral("1"), const QVariantList& values = {});
QStringList nemNovekvoSorozatok();

// The server's current year.
int yearNow();

} // namespace numbering

// A fresh database with numbering::alapadatok.
class NumberingDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
    }
};
