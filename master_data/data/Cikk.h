#pragma once
// An item: the master data of one row of table cikkszam as the item editor
// keeps it (code, names, VAT, the five price levels, flags). Stock columns
// are left out on purpose: they belong to the booking routines, and an
// editor that wrote back what it read would undo their work.
// The store (and BulkStore over its description, for the imports) alone writes
// table cikkszam: these columns, the new codes of the renumbering
// (ujcikkszam), the VAT rate of the items in bulk and the removal of deleted
// items; a code is changed by the server's routine sp_cikkszamjavit, which
// the store calls. It also alone writes table termek: it removes the
// products left without an item when an item is removed.

#include "foundation/db/Table.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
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

const Table<Cikk>& cikkTable();

// The item texts whose search pieces (list "C") the item triggers keep
// (schema/1800_kereso.sql): what the item list searches.
QStringList cikkKeresoOszlopok();

class CikkStore : public Store<Cikk> {
public:
    explicit CikkStore(QSqlDatabase db = mainDb())
        : Store(cikkTable(), QStringLiteral("a cikk"), std::move(db)) {}

    // The deleted mark (torolve): a deleted item stays for its documents.
    void setDeleted(const QString& cikkszam, bool deleted) const;

    // Removes a deleted item for good, with its packaging and EPR rows
    // (through their store) and the products left without an item; the
    // caller has checked that nothing uses it. False when Cikkszam is no
    // deleted item (nothing is written).
    bool purgeDeleted(const QString& cikkszam) const;

    // Gives every item of rate Regi the rate Uj and VAT code Afakod, then
    // recomputes the five price levels of every item at rate Uj in one
    // statement: with NetKept VAT = net x rate / 100 and gross = net + VAT,
    // otherwise net = gross x 100 / (100 + rate) and VAT = gross - net (six
    // decimals). Returns the items whose rate changed.
    int changeVatRate(const Decimal& regi, const Decimal& uj, int afakod, bool netKept) const;

    // The new codes of the renumbering (ujcikkszam): every one emptied, or
    // one set.
    void clearNewCodes() const;
    void setNewCode(const QString& cikkszam, const QString& uj) const;
    // Gives each item (old code, new code) its new code through
    // sp_cikkszamjavit, which carries it into every table that names it, and
    // empties the new codes, all in one unit. Progress(done) is called
    // before each item and once at the end.
    void renumber(const QList<QPair<QString, QString>>& codes,
                  const std::function<void(int)>& progress) const;
};

} // namespace masterdata
