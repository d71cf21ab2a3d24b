// The bulk item maintenance: its reads, and its writes through the item and customer stores.
#include "master_data/CikkKarbantartas.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Ugyfel.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace cikkkarb {

namespace {

using Binds = std::initializer_list<std::pair<const char*, QVariant>>;

// Runs Sql with its ":name" marks bound (the executor reads a routine's
// Hungarian message as the server sent it, in UTF-8).
QSqlQuery run(const QString& sql, Binds binds) {
    QSqlQuery q(mainDb());
    NamedValues named;
    // Each mark is written with its colon, which is cut off before binding, so ":pkulcs" is bound
    // by the name "pkulcs".
    for (const auto& [mark, value] : binds)
        named.append({QString::fromLatin1(mark).mid(1), value});
    execBound(q, sql, named, QString());
    return q;
}

int countOf(const QString& sql, Binds binds) {
    QSqlQuery q = run(sql, binds);
    return q.next() ? q.value(0).toInt() : 0;
}

// True when the statement returns at least one row; the row's values are not read.
bool used(const QString& sql, Binds binds) {
    QSqlQuery q = run(sql, binds);
    return q.next();
}

// Tables that keep an item code, with what the message calls their rows.
struct Hasznalo {
    const char* table;
    const char* column;
    const char* what;
};
// Six tables are checked for an item code. The third field is the text the caller shows for each
// table where the code is still used.
constexpr Hasznalo kCikkHasznalok[] = {
    {"szla_sor", "cikkszam", "könyvelt bizonylatok tételei"},
    {"szla_sor1", "cikkszam", "nem könyvelt bizonylatok tételei"},
    {"mozgas_sorok", "cikkszam", "készletmozgások"},
    {"cmr_sor", "cikkszam", "CMR fuvarlevelek"},
    {"minta_sor", "cikkszam", "számlaminták"},
    {"rendszeres", "cikkszam", "rendszeres számlák"},
};
// Five tables are checked for a customer key.
constexpr Hasznalo kUgyfelHasznalok[] = {
    {"szla", "ugyfel", "bizonylatok"},      {"mozgas", "ugyfel", "készletmozgások"},
    {"cmr", "ugyfel", "CMR fuvarlevelek"},  {"rendszeres", "ugyfel", "rendszeres számlák"},
    {"munkaszam", "ugyfel", "munkaszámok"},
};

// The uses of Key among Tables, read with shared locks, so that no row
// naming it can be added until the transaction ends.
template <std::size_t N> QStringList uses(const Hasznalo (&tables)[N], const QVariant& key) {
    QStringList out;
    for (const Hasznalo& h : tables) {
        // Table and column names are put into the text with arg(), since names cannot be bound;
        // they come only from the constant tables above. The key itself is bound. LIMIT 1 stops at
        // the first row found.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pkulcs LIMIT 1 "
                                           "LOCK IN SHARE MODE;")
                                .arg(QLatin1String(h.table), QLatin1String(h.column));
        if (used(sql, {{":pkulcs", key}}))
            out << QString::fromUtf8(h.what);
    }
    return out;
}

} // namespace

void cikkHelyreallit(const QString& cikkszam) {
    masterdata::CikkStore().setDeleted(cikkszam, false);
}

void ugyfelHelyreallit(int ugyfel) {
    masterdata::UgyfelStore().setDeleted(ugyfel, false);
}

// The item row must exist with torolve='I'. FOR UPDATE locks it for the checks and the purge. An
// empty list comes back both after a purge and when there is no deleted item of that code; in that
// case nothing changes. Otherwise the list names the tables that still use the code, and nothing
// is removed.
QStringList cikkVeglegesTorol(const QString& cikkszam) {
    QStringList found;
    db::runTransaction(QStringLiteral("a(z) %1 cikk végleges törlése").arg(cikkszam), [&] {
        // The list is cleared inside the body, so it holds only what the body's latest run found.
        found.clear();
        if (!used(QStringLiteral("SELECT 1 FROM cikkszam WHERE cikkszam = :pcikkszam "
                                 "AND torolve = 'I' FOR UPDATE;"),
                  {{":pcikkszam", cikkszam}}))
            return;
        found = uses(kCikkHasznalok, cikkszam);
        if (!found.isEmpty())
            return;
        masterdata::CikkStore().purgeDeleted(cikkszam);
    });
    return found;
}

// The customer is handled like the item above: it must already be marked deleted, it is locked FOR
// UPDATE, and any use found keeps it in place.
QStringList ugyfelVeglegesTorol(int ugyfel) {
    QStringList found;
    db::runTransaction(QStringLiteral("a(z) %1 ügyfél végleges törlése").arg(ugyfel), [&] {
        found.clear();
        if (!used(QStringLiteral("SELECT 1 FROM ugyfel WHERE ugyfel = :pugyfel "
                                 "AND torolve = 'I' FOR UPDATE;"),
                  {{":pugyfel", ugyfel}}))
            return;
        found = uses(kUgyfelHasznalok, ugyfel);
        if (!found.isEmpty())
            return;
        masterdata::UgyfelStore().remove(ugyfel);
    });
    return found;
}

// A rate is valid when it parses, is not negative, is below 100, and has at most two decimals.
// "27" passes, while "5.125" and "100" fail. Equal rates also fail. Nothing is written here, so
// the counts describe the table at the time of planning.
Result<AfakulcsTerv> afakulcsTervez(const QString& regi, const QString& uj) {
    const std::optional<Decimal> r = Decimal::parse(regi);
    const std::optional<Decimal> u = Decimal::parse(uj);
    auto valid = [](const std::optional<Decimal>& d) {
        return d.has_value() && !d->isNegative() && *d < Decimal(100) && d->rounded(2) == *d;
    };
    if (!valid(r))
        return Failure(
            QStringLiteral("Érvénytelen jelenlegi áfa kulcs: \"%1\".").arg(regi.trimmed()));
    if (!valid(u))
        return Failure(
            QStringLiteral("Érvénytelen új áfa kulcs: \"%1\". Adjon meg 0 és 100 közötti "
                           "számot, legfeljebb két tizedessel.")
                .arg(uj.trimmed()));
    if (*r == *u)
        return Failure(QStringLiteral("Az új áfa kulcs megegyezik a jelenlegivel."));
    AfakulcsTerv terv;
    terv.regi = *r;
    terv.uj = *u;
    // The items get the one ordinary VAT code of the new rate, so that the
    // lines made from them carry the rate the item shows.
    QSqlQuery q = run(QStringLiteral("SELECT afakod FROM afakod WHERE afakulcs = :pkulcs "
                                     "AND afakod > 0 AND torolve = 'N' AND valaszthato = 'I' "
                                     "AND pirel = '' AND tm = 'N';"),
                      {{":pkulcs", terv.uj.toString()}});
    QList<int> codes;
    while (q.next())
        codes << q.value(0).toInt();
    // Zero or several matching VAT codes both fail, so the change is never made with a chosen
    // code.
    if (codes.size() != 1)
        return Failure(QStringLiteral("A(z) %1% áfa kulcshoz nincs egyértelmű áfa kód (Áfa kódok). "
                                      "Ilyen kulcsra a cikkeket egyenként kell átállítani.")
                           .arg(terv.uj.toShortString()));
    terv.afakod = codes.first();
    // There is no torolve filter, so deleted items are counted, as the confirmation text says.
    terv.valtozik =
        countOf(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE afakulcs = :pkulcs;"),
                {{":pkulcs", terv.regi.toString()}});
    // The items already at the new rate are counted for the confirmation's extra line.
    terv.ujraszamol =
        countOf(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE afakulcs = :pkulcs;"),
                {{":pkulcs", terv.uj.toString()}});
    return terv;
}

// NettoMarad is passed on as true and BruttoMarad as false. The store's count of changed items is
// returned.
int afakulcsValt(const AfakulcsTerv& terv, AfaModszer modszer) {
    return masterdata::CikkStore().changeVatRate(terv.regi, terv.uj, terv.afakod,
                                                 modszer == AfaModszer::NettoMarad);
}

void ujCikkszamAlaphelyzet() {
    masterdata::CikkStore().clearNewCodes();
}

// Gives "code: name" of the item that holds Code, or an empty string when none does.
QString cikkszamFoglalo(const QString& code) {
    QSqlQuery q = run(QStringLiteral("SELECT CONCAT(cikkszam, ': ', cikkszam_nev) FROM cikkszam "
                                     "WHERE cikkszam = :pcikkszam;"),
                      {{":pcikkszam", code}});
    return q.next() ? q.value(0).toString() : QString();
}

void ujCikkszamBeallit(const QString& cikkszam, const QString& uj) {
    masterdata::CikkStore().setNewCode(cikkszam, uj);
}

// Only items whose ujcikkszam is set and differs from their code are returned. The new code is
// trimmed after it is read.
QList<Atszamozas> atszamozandok() {
    QSqlQuery q = run(QStringLiteral("SELECT cikkszam,ujcikkszam FROM cikkszam\r\n"
                                     "WHERE (ujcikkszam<>'') AND (ujcikkszam<>cikkszam);"),
                      {});
    QList<Atszamozas> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString().trimmed()});
    return out;
}

// New codes are grouped case-insensitively through toUpper, so "ab1" and "AB1" collide. Each new
// code shared by more than one old code gives one line, such as "AB1: X, Y", in the order the
// codes first appear.
QStringList atszamozasUtkozesek(const QList<Atszamozas>& lista) {
    QHash<QString, QStringList> byCode;
    QStringList order;
    for (const Atszamozas& a : lista) {
        const QString key = a.uj.toUpper();
        if (!byCode.contains(key))
            order << key;
        byCode[key] << a.regi;
    }
    QStringList out;
    for (const QString& key : std::as_const(order)) {
        if (byCode.value(key).size() > 1)
            out << key + QStringLiteral(": ") + byCode.value(key).join(QStringLiteral(", "));
    }
    return out;
}

// The pairs keep the list's order, and Lepes is handed to the store unchanged.
void atszamoz(const QList<Atszamozas>& lista, const std::function<void(int)>& lepes) {
    QList<QPair<QString, QString>> codes;
    codes.reserve(lista.size());
    for (const Atszamozas& a : lista)
        codes.append({a.regi, a.uj});
    masterdata::CikkStore().renumber(codes, lepes);
}

} // namespace cikkkarb
