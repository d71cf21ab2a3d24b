// Finds or makes the item a document line takes, through the item store.
#include "master_data/data/CikkSorhoz.h"

#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"

namespace masterdata {

namespace {

// The server's number for a row whose key is taken already.
constexpr int kDuplicateKey = 1062;

Cikk newItem(const LineItem& item, const Decimal& rate) {
    static const Decimal hundredth = *Decimal::Parse(QStringLiteral("0.01"));
    Cikk c;
    c.cikkszam = item.code;
    c.cikkszam_nev = item.name;
    c.cikkszam_nev2 = item.name2;
    c.afakod = item.vatCode;
    c.afakulcs = rate;
    // The columns hold six decimals; gross is net + VAT of what is stored.
    c.netto = item.net.Rounded(6);
    c.afa = (c.netto * rate * hundredth).Rounded(6);
    c.brutto = c.netto + c.afa;
    c.mert = item.unit;
    c.vtsz = item.tariff;
    c.kategoria = item.category;
    return c;
}

} // namespace

QString CikkSorhoz(const LineItem& item, QSqlDatabase db) {
    const CikkStore items(db);
    QString talalt;
    db::RunTransaction(
        QStringLiteral("a(z) %1 cikk felvétele").arg(item.code),
        [&] {
            talalt.clear();
            std::optional<Cikk> c = items.read(item.code);
            if (!c) {
                const std::optional<Afakod> afa = AfakodStore(db).read(item.vatCode);
                Cikk uj = newItem(item, afa ? afa->afakulcs : Decimal());
                try {
                    items.insertIn(uj);
                } catch (const SqlError& e) {
                    // Another workstation made it meanwhile: that one is used.
                    if (e.number() != kDuplicateKey)
                        throw;
                }
                c = items.read(item.code);
            }
            if (!c || c->cikkszam.compare(item.code.trimmed(), Qt::CaseInsensitive) != 0)
                return;
            talalt = c->cikkszam;
            if (!item.warranty.isEmpty())
                items.updateColumns(talalt, {{QStringLiteral("gariido"), item.warranty}});
        },
        db);
    return talalt;
}

} // namespace masterdata
