// The column table of cikkszam and its store.
#include "master_data/data/Cikk.h"

#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/CikkSuly.h"

namespace masterdata {

// Built once as a function-local static and shared by CikkStore and any BulkStore over it. The key
// cikkszam is a Typed text key, so bulk inserts send it. The stock columns of cikkszam are absent,
// so writes through this description leave them alone.
const Table<Cikk>& cikkTable() {
    static const Table<Cikk> table(
        QStringLiteral("cikkszam"),
        {textColumn<Cikk>("cikkszam", &Cikk::cikkszam, KeyKind::Typed),
         textColumn<Cikk>("cikkszam_nev", &Cikk::cikkszam_nev),
         textColumn<Cikk>("cikkszam_nev2", &Cikk::cikkszam_nev2),
         textColumn<Cikk>("termekszam", &Cikk::termekszam),
         textColumn<Cikk>("kategoria", &Cikk::kategoria),
         textColumn<Cikk>("szarmazas", &Cikk::szarmazas),
         textColumn<Cikk>("mert", &Cikk::mert),
         textColumn<Cikk>("megjegyzes", &Cikk::megjegyzes),
         textColumn<Cikk>("vtsz", &Cikk::vtsz),
         textColumn<Cikk>("kodtipus", &Cikk::kodtipus),
         intColumn<Cikk>("afakod", &Cikk::afakod),
         numberColumn<Cikk>("afakulcs", &Cikk::afakulcs),
         numberColumn<Cikk>("netto", &Cikk::netto),
         numberColumn<Cikk>("afa", &Cikk::afa),
         numberColumn<Cikk>("brutto", &Cikk::brutto),
         numberColumn<Cikk>("netto1", &Cikk::netto1),
         numberColumn<Cikk>("afa1", &Cikk::afa1),
         numberColumn<Cikk>("brutto1", &Cikk::brutto1),
         numberColumn<Cikk>("netto2", &Cikk::netto2),
         numberColumn<Cikk>("afa2", &Cikk::afa2),
         numberColumn<Cikk>("brutto2", &Cikk::brutto2),
         numberColumn<Cikk>("netto3", &Cikk::netto3),
         numberColumn<Cikk>("afa3", &Cikk::afa3),
         numberColumn<Cikk>("brutto3", &Cikk::brutto3),
         numberColumn<Cikk>("netto4", &Cikk::netto4),
         numberColumn<Cikk>("afa4", &Cikk::afa4),
         numberColumn<Cikk>("brutto4", &Cikk::brutto4),
         flagColumnOf<Cikk>("torolve", &Cikk::torolve),
         flagColumnOf<Cikk>("eloleg", &Cikk::eloleg),
         flagColumnOf<Cikk>("osszarmegad", &Cikk::osszarmegad),
         flagColumnOf<Cikk>("tm", &Cikk::tm),
         flagColumnOf<Cikk>("fiktiv", &Cikk::fiktiv),
         flagColumnOf<Cikk>("kozv_szolgaltatas", &Cikk::kozv_szolgaltatas),
         flagColumnOf<Cikk>("neta", &Cikk::neta),
         flagColumnOf<Cikk>("csomszer_forg_hoz", &Cikk::csomszer_forg_hoz),
         flagColumnOf<Cikk>("reszenkent_forg_hoz", &Cikk::reszenkent_forg_hoz),
         flagColumnOf<Cikk>("jovedeki", &Cikk::jovedeki),
         flagColumnOf<Cikk>("termdijas", &Cikk::termdijas),
         flagColumnOf<Cikk>("eprdijas", &Cikk::eprdijas),
         intColumn<Cikk>("ugyfel", &Cikk::ugyfel),
         textColumn<Cikk>("gariido", &Cikk::gariido),
         textColumn<Cikk>("gariszoveg", &Cikk::gariszoveg),
         intColumn<Cikk>("kulonb_szer_szab", &Cikk::kulonb_szer_szab),
         numberColumn<Cikk>("suly", &Cikk::suly),
         intColumn<Cikk>("csomagolas", &Cikk::csomagolas)});
    return table;
}

// These names must be columns of cikkTable. BulkStore::keepSearchPieces drops any name that
// table().column() cannot find, and that column's texts would then not be sent ahead.
QStringList cikkKeresoOszlopok() {
    return {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"),
            QStringLiteral("cikkszam_nev2"), QStringLiteral("termekszam")};
}

// Changes only torolve of the one row, in its own unit whose label names deletion or restoration
// according to Deleted. A code with no row changes nothing.
void CikkStore::setDeleted(const QString& cikkszam, bool deleted) const {
    db::runTransaction(
        deleted ? QStringLiteral("a cikk törlése") : QStringLiteral("a cikk helyreállítása"),
        [&] {
            runBound(db(),
                     QStringLiteral("UPDATE cikkszam SET torolve = :torolve "
                                    "WHERE cikkszam = :cikkszam"),
                     {{QStringLiteral("torolve"), flagValue(deleted)},
                      {QStringLiteral("cikkszam"), cikkszam}});
        },
        db());
}

bool CikkStore::purgeDeleted(const QString& cikkszam) const {
    bool removed = false;
    db::runTransaction(
        QStringLiteral("a(z) %1 cikk végleges törlése").arg(cikkszam),
        [&] {
            // The packaging and EPR rows of the code are deleted first, whatever the following
            // DELETE finds.
            CikkSulyStore(cikkCsomTabla(), db()).removeItem(cikkszam);
            CikkSulyStore(cikkEprTabla(), db()).removeItem(cikkszam);
            QSqlQuery q = runBound(db(),
                                   QStringLiteral("DELETE FROM cikkszam WHERE cikkszam = :cikkszam "
                                                  "AND torolve = 'I'"),
                                   {{QStringLiteral("cikkszam"), cikkszam}});
            // True only when a row with this code and torolve = 'I' existed; a live item stays
            // untouched.
            removed = q.numRowsAffected() > 0;
            // Removes every product whose cikk names no item, not only those of this code, and
            // runs even when nothing was removed.
            runBound(db(),
                     QStringLiteral("DELETE FROM termek WHERE termek.cikk NOT IN "
                                    "(SELECT cikkszam FROM cikkszam)"),
                     {});
        },
        db());
    return removed;
}

// The SET list is built before the unit opens. Inside, the rate update runs first, so the price
// statement, which selects afakulcs = uj and reads afakulcs in its formulas, sees the new rate on
// the items just moved.
int CikkStore::changeVatRate(const Decimal& regi, const Decimal& uj, int afakod,
                             bool netKept) const {
    // Net kept: VAT from the net, gross as their sum. Gross kept: net from
    // the gross, VAT as the difference. Both keep gross = net + VAT exact.
    QStringList sets;
    // An empty suffix is the base level, then 1 to 4: ten assignments for the five levels.
    for (const QString& n : {QString(), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("4")}) {
        const QString netto = QStringLiteral("netto") + n;
        const QString afa = QStringLiteral("afa") + n;
        const QString brutto = QStringLiteral("brutto") + n;
        if (netKept) {
            // Example at rate 27 with netto 100: afa = ROUND(100 * 27 / 100, 6) = 27, then brutto
            // = 100 + 27 = 127.
            const QString vat = QStringLiteral("ROUND(%1 * afakulcs / 100, 6)").arg(netto);
            sets << QStringLiteral("%1 = %2, %3 = %4 + %2").arg(afa, vat, brutto, netto);
        } else {
            // Example at rate 27 with brutto 127: net = ROUND(127 * 100 / 127, 6) = 100, so afa =
            // 127 - 100 = 27 and netto = 100; brutto itself is kept.
            const QString net = QStringLiteral("ROUND(%1 * 100 / (100 + afakulcs), 6)").arg(brutto);
            sets << QStringLiteral("%1 = %3 - %2, %4 = %2").arg(afa, net, brutto, netto);
        }
    }
    // The rate is bound as the positional parameter of the WHERE clause, as text from
    // Decimal::toString like the named values below.
    SqlBuilder prices(QStringLiteral("UPDATE cikkszam SET ") + sets.join(QStringLiteral(", ")));
    prices.add(QStringLiteral(" WHERE afakulcs = ?"), uj.toString());
    int changed = 0;
    db::runTransaction(
        QStringLiteral("az áfa kulcs módosítása"),
        [&] {
            QSqlQuery q = runBound(db(),
                                   QStringLiteral("UPDATE cikkszam SET afakulcs = :uj, afakod = "
                                                  ":afakod WHERE afakulcs = :regi"),
                                   {{QStringLiteral("uj"), uj.toString()},
                                    {QStringLiteral("afakod"), afakod},
                                    {QStringLiteral("regi"), regi.toString()}});
            // The count returned is that of the rate update only; the price recompute, which also
            // touches items already at Uj, is not counted.
            changed = q.numRowsAffected();
            QSqlQuery p(db());
            p.setForwardOnly(true);
            prices.exec(p);
        },
        db());
    return changed;
}

// Empties with '' rather than NULL, touching only rows that hold a non-empty new code.
void CikkStore::clearNewCodes() const {
    db::runTransaction(
        QStringLiteral("az új cikkszámok törlése"),
        [&] {
            runBound(db(),
                     QStringLiteral("UPDATE cikkszam SET ujcikkszam = '' WHERE ujcikkszam IS NOT "
                                    "NULL AND ujcikkszam <> ''"),
                     {});
        },
        db());
}

// Sets one item's ujcikkszam; a code with no row changes nothing.
void CikkStore::setNewCode(const QString& cikkszam, const QString& uj) const {
    db::runTransaction(
        QStringLiteral("az új cikkszám mentése"),
        [&] {
            runBound(db(),
                     QStringLiteral("UPDATE cikkszam SET ujcikkszam = :uj WHERE cikkszam = "
                                    ":cikkszam"),
                     {{QStringLiteral("uj"), uj}, {QStringLiteral("cikkszam"), cikkszam}});
        },
        db());
}

void CikkStore::renumber(const QList<QPair<QString, QString>>& codes,
                         const std::function<void(int)>& progress) const {
    db::runTransaction(
        QStringLiteral("a cikkszámok módosítása"),
        [&] {
            int done = 0;
            // Pairs go to the routine in list order. With three pairs, Progress gets 0, 1 and 2
            // before each pair, then 3 at the end.
            for (const auto& [regi, uj] : codes) {
                if (progress)
                    progress(done);
                try {
                    // The routine's Hungarian message as the server sent it.
                    QSqlQuery q(db());
                    execBound(
                        q, QStringLiteral("CALL sp_cikkszamjavit(:pregi, :puj)"),
                        NamedValues{{QStringLiteral("pregi"), regi}, {QStringLiteral("puj"), uj}},
                        QString());
                } catch (const SqlError& e) {
                    // A conflict error is rethrown unchanged, keeping its number and text. Any
                    // other error is thrown again with the old and new code placed before the
                    // server's message, under the same number.
                    if (db::isConflict(e.number()))
                        throw;
                    throw SqlError(QStringLiteral("A(z) %1 cikkszám nem módosítható erre: %2. %3")
                                       .arg(regi, uj, e.message()),
                                   e.number());
                }
                ++done;
            }
            // Reached only after every pair went through, inside the same unit, so a failing pair
            // skips this step. Here every new code is set to NULL, unlike the empty text written
            // by clearNewCodes.
            runBound(db(),
                     QStringLiteral("UPDATE cikkszam SET ujcikkszam = NULL WHERE ujcikkszam IS "
                                    "NOT NULL"),
                     {});
            if (progress)
                progress(done);
        },
        db());
}

} // namespace masterdata
