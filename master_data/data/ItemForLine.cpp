// Finds or makes the item a document line takes, through the item store.
#include "master_data/data/ItemForLine.h"

#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"

#include <QSqlQuery>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

namespace {

// The server's number for a row whose key is taken already.
constexpr int kDuplicateKey = 1062;

Cikk newItem(const LineItem& item, const Decimal& rate) {
    static const Decimal hundredth = *Decimal::parse(QStringLiteral("0.01"));
    Cikk c;
    c.cikkszam = item.code;
    c.cikkszam_nev = item.name;
    c.cikkszam_nev2 = item.name2;
    c.afakod = item.vatCode;
    c.afakulcs = rate;
    // The columns hold six decimals; gross is net + VAT of what is stored.
    c.netto = item.net.rounded(6);
    c.afa = (c.netto * rate * hundredth).rounded(6);
    c.brutto = c.netto + c.afa;
    c.mert = item.unit;
    c.vtsz = item.tariff;
    c.kategoria = item.category;
    return c;
}

// The stored spelling of a code another workstation has just committed: a
// locking read sees it, where the unit's own snapshot would not.
QString committedCode(const QSqlDatabase& db, const QString& code) {
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT cikkszam FROM cikkszam WHERE cikkszam = "
                                          ":cikkszam LOCK IN SHARE MODE"),
                           {{QStringLiteral("cikkszam"), code}});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

QString itemForLine(const LineItem& item, QSqlDatabase db) {
    const CikkStore items(db);
    QString stored;
    db::runTransaction(
        QStringLiteral("a(z) %1 cikk felvétele").arg(item.code),
        [&] {
            stored.clear();
            std::optional<Cikk> c = items.read(item.code);
            if (!c) {
                const std::optional<Afakod> vat = AfakodStore(db).read(item.vatCode);
                Cikk fresh = newItem(item, vat ? vat->afakulcs : Decimal());
                try {
                    items.insertIn(fresh);
                    stored = fresh.cikkszam;
                } catch (const SqlError& e) {
                    if (e.number() != kDuplicateKey)
                        throw;
                    stored = committedCode(db, item.code);
                }
            } else {
                stored = c->cikkszam;
            }
            if (stored.compare(item.code.trimmed(), Qt::CaseInsensitive) != 0) {
                stored.clear();
                return;
            }
            if (!item.warranty.isEmpty())
                items.updateColumns(stored, {{QStringLiteral("gariido"), item.warranty}});
        },
        db);
    return stored;
}

} // namespace masterdata
