#pragma once
// Loading items and customers from delimited text: the text read in its code
// page, split into a header and data rows, and each row updating the item or
// customer with the same key or inserting a new one through the item and
// customer stores. Rows are validated before anything is sent; a row that
// cannot be loaded is refused whole with its line number and the reason, and
// the rows are written in units of a few hundred, so a failure or a stop
// never leaves half a row.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The text of a file: Windows-1250, or with Utf8 UTF-8 sequences repaired
// into letters (a byte-order mark dropped).
QString torzsSzoveg(const QByteArray& bytes, bool utf8);

// One named column of the header: its lower-case name and the field it reads.
struct TorzsOszlop {
    QString nev;
    int mezo = 0; // 0-based field of every data row
};

struct TorzsSor {
    int sorszam = 0; // line number in the text (the header is line 1)
    QStringList mezok;
};

// Fields are separated by ";", "|" or TAB, freely mixed, and trimmed. A field
// that starts with a double quote runs to its closing quote (a doubled quote
// stands for one, separators and line breaks inside belong to the value);
// elsewhere a quote is an ordinary character. Only the first 50 fields of
// the header are named; an empty header field names nothing and its column is
// not read. Empty lines are left out.
struct TorzsCsv {
    QList<TorzsOszlop> oszlopok;
    QList<TorzsSor> sorok;
};
TorzsCsv torzsCsvFeldolgoz(const QString& text);

enum class TorzsCel { Cikk, Ugyfel };

// Items: 0 update or insert, 1 only new rows, 2 only existing rows.
// Customers use 0 and 1.
enum class TorzsModszer { BetoltModosit = 0, CsakUj = 1, CsakModosit = 2 };

// The columns an import may write (lower-case): the stored columns of the
// item or customer without the key of the store, the stock columns and the
// document-store password.
QStringList torzsBetolthetoOszlopok(TorzsCel cel);
// The key column of the file: "cikkszam" or "ugyfelkod".
QString torzsKulcsOszlop(TorzsCel cel);

struct TorzsElutasitott {
    int sor = 0;
    QString ok;
};

struct TorzsEredmeny {
    // Set when nothing was done (the key column is missing).
    QString hiba;
    int uj = 0;
    int modositott = 0;
    int kihagyott = 0;
    QList<TorzsElutasitott> elutasitott;
    QStringList ujSorok; // "code;name" of every inserted row
    bool megszakitva = false;
};

// Called as rows are done; returning false stops the import after the rows
// already checked are written.
using TorzsHaladas = std::function<bool(int kesz, int osszes)>;

// Imports the rows of Csv, writing the columns named in Bejelolt (header
// names; the others, and those no import may write, are left out).
TorzsEredmeny torzsImport(TorzsCel cel, const TorzsCsv& csv, const QStringList& bejelolt,
                          TorzsModszer modszer, const TorzsHaladas& haladas = {});

// The result as the window shows it (date, counts, new rows, refused rows).
QStringList torzsEredmenySzoveg(TorzsCel cel, const TorzsEredmeny& e);
