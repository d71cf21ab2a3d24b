#pragma once
// An item: the master data of one row of table cikkszam as the item editor
// keeps it (code, names, VAT, the five price levels, flags). Stock columns
// are left out on purpose: they belong to the booking routines, and an
// editor that wrote back what it read would undo their work.
// The store (and BulkStore over its description, for the imports) alone writes
// these columns of cikkszam; the bulk maintenance (CikkKarbantartas) still
// writes the VAT and renumbering columns itself.

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Cikk {
    QString cikkszam;
    QString cikkszam_nev;
    QString cikkszam_nev2;
    QString termekszam;
    QString kategoria;
    QString szarmazas;
    QString mert;
    QString megjegyzes;
    QString vtsz;
    QString kodtipus;
    int afakod = 0;
    Decimal afakulcs;
    Decimal netto;
    Decimal afa;
    Decimal brutto;
    Decimal netto1;
    Decimal afa1;
    Decimal brutto1;
    Decimal netto2;
    Decimal afa2;
    Decimal brutto2;
    Decimal netto3;
    Decimal afa3;
    Decimal brutto3;
    Decimal netto4;
    Decimal afa4;
    Decimal brutto4;
    bool torolve = false;
    bool eloleg = false;
    bool osszarmegad = false;
    bool tm = false;
    bool fiktiv = false;
    bool kozv_szolgaltatas = false;
    bool neta = false;
    bool csomszer_forg_hoz = false;
    bool reszenkent_forg_hoz = false;
    bool jovedeki = false;
    bool termdijas = false;
    bool eprdijas = false;
    int ugyfel = 0;
    QString gariido;
    QString gariszoveg;
    int kulonb_szer_szab = 0;
    Decimal suly;
    int csomagolas = 0;
};

const Table<Cikk>& CikkTable();

// The item texts whose search pieces (list "C") the item triggers keep
// (schema/1800_kereso.sql): what the item list searches.
QStringList CikkKeresoOszlopok();

class CikkStore : public Store<Cikk> {
public:
    explicit CikkStore(QSqlDatabase db = mainDb())
        : Store(CikkTable(), QStringLiteral("a cikk"), std::move(db)) {}

    // The deleted mark (torolve): a deleted item stays for its documents.
    void setDeleted(const QString& cikkszam, bool deleted) const;
};

} // namespace masterdata
