// The descriptions and stores of the code tables without a record of their own.
#include "master_data/data/CodeTables.h"

#include "master_data/data/Csomagolas.h"
#include "master_data/data/Csoport.h"
#include "master_data/data/Kategoria.h"
#include "master_data/data/Szarmazas.h"

#include <QMutex>
#include <memory>

namespace masterdata {

using db::ColumnKind;
using db::KeyKind;
using db::valueColumn;

// Built on the first call and kept for the process: the function-local static is initialized once,
// even when first calls run concurrently, and every caller gets a reference to the same
// description. The key, adoszam, is a typed text code, and every other column is plain text.
const db::Table<db::Values>& adoszamTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("adoszam"), {valueColumn("adoszam", ColumnKind::Text, KeyKind::Typed),
                                    valueColumn("adoszam_nev", ColumnKind::Text),
                                    valueColumn("torolve", ColumnKind::Text),
                                    valueColumn("foszla_huf_utvet", ColumnKind::Text),
                                    valueColumn("foszla_huf", ColumnKind::Text),
                                    valueColumn("foszla_nemhuf", ColumnKind::Text),
                                    valueColumn("foszla_kulf_huf", ColumnKind::Text),
                                    valueColumn("foszla_kulf_nemhuf", ColumnKind::Text),
                                    valueColumn("fkszam_utvet", ColumnKind::Text),
                                    valueColumn("fkszam_belf", ColumnKind::Text),
                                    valueColumn("fkszam_eu", ColumnKind::Text),
                                    valueColumn("fkszam_nemeu", ColumnKind::Text),
                                    valueColumn("fokszamafa", ColumnKind::Text),
                                    valueColumn("bankszamla", ColumnKind::Text),
                                    valueColumn("irsz", ColumnKind::Text),
                                    valueColumn("varos", ColumnKind::Text),
                                    valueColumn("kerulet", ColumnKind::Text),
                                    valueColumn("cim", ColumnKind::Text),
                                    valueColumn("kozterulet", ColumnKind::Text),
                                    valueColumn("hazszam", ColumnKind::Text),
                                    valueColumn("epulet", ColumnKind::Text),
                                    valueColumn("lepcsohaz", ColumnKind::Text),
                                    valueColumn("szint", ColumnKind::Text),
                                    valueColumn("ajto", ColumnKind::Text)});
    return table;
}

// The key is a number the database gives (KeyKind::Auto), as namedCodeStore's note describes;
// termekdij is the one numeric column, and the rest are text.
const db::Table<db::Values>& csomanyagTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("csomanyag"),
        {valueColumn("csomanyag", ColumnKind::Integer, KeyKind::Auto),
         valueColumn("csomanyag_nev", ColumnKind::Text),
         valueColumn("termekdij", ColumnKind::Number), valueColumn("csk1", ColumnKind::Text),
         valueColumn("csk23", ColumnKind::Text), valueColumn("csk45", ColumnKind::Text),
         valueColumn("csk67", ColumnKind::Text), valueColumn("kt13", ColumnKind::Text),
         valueColumn("kt45", ColumnKind::Text), valueColumn("kt67", ColumnKind::Text)});
    return table;
}

// Keyed by a typed text code; the three fee columns dij_konc, dij_onk and dij_ossz are numeric.
const db::Table<db::Values>& eprDijkatTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("epr_dijkat"),
        {valueColumn("epr_dijkat", ColumnKind::Text, KeyKind::Typed),
         valueColumn("epr_dijkat_nev", ColumnKind::Text),
         valueColumn("dij_konc", ColumnKind::Number), valueColumn("dij_onk", ColumnKind::Number),
         valueColumn("dij_ossz", ColumnKind::Number)});
    return table;
}

// The key is given by the database; name, address and country are plain text.
const db::Table<db::Values>& cmrFuvarosTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("cmr_fuvaros"),
        {valueColumn("cmr_fuvaros", ColumnKind::Integer, KeyKind::Auto),
         valueColumn("cmr_fuvaros_nev", ColumnKind::Text), valueColumn("cim", ColumnKind::Text),
         valueColumn("orszag", ColumnKind::Text)});
    return table;
}

// szoveg may be null (NullText), unlike the other text columns, and ezhtml is a flag.
const db::Table<db::Values>& levelszovegTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("levelszoveg"),
        {valueColumn("levelszoveg", ColumnKind::Integer, KeyKind::Auto),
         valueColumn("levelszoveg_nev", ColumnKind::Text),
         // The editor takes at most 50 characters of a subject (the column holds 255).
         valueColumn("targysor", ColumnKind::Text).withLength(50),
         valueColumn("szoveg", ColumnKind::NullText), valueColumn("ezhtml", ColumnKind::Flag)});
    return table;
}

// Keyed by a typed text code; tipus and szorzo are integers, and the run of yes/no settings from
// evanev to ajanlat are flag columns.
const db::Table<db::Values>& szlatipTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("szlatip"),
        {valueColumn("szlatip", ColumnKind::Text, KeyKind::Typed),
         valueColumn("szlatip_nev", ColumnKind::Text),
         valueColumn("szlatip_nev1", ColumnKind::Text),
         valueColumn("szlatip_nev2", ColumnKind::Text), valueColumn("tipus", ColumnKind::Integer),
         valueColumn("szorzo", ColumnKind::Integer), valueColumn("osszegszoveg", ColumnKind::Text),
         valueColumn("evanev", ColumnKind::Flag), valueColumn("pirelkell", ColumnKind::Flag),
         valueColumn("szamozas_letrehozaskor", ColumnKind::Flag),
         valueColumn("szamlalista", ColumnKind::Flag),
         valueColumn("kozos_sorozat", ColumnKind::Flag), valueColumn("modosito", ColumnKind::Flag),
         valueColumn("tetelmodosito", ColumnKind::Flag),
         valueColumn("eredeti_szamla", ColumnKind::Flag), valueColumn("hatralek", ColumnKind::Flag),
         valueColumn("proformanyomtato", ColumnKind::Flag),
         valueColumn("ajanlat", ColumnKind::Flag)});
    return table;
}

// Three text columns, the first of them the typed key.
const db::Table<db::Values>& vtszTable() {
    static const db::Table<db::Values> table(QStringLiteral("vtsz"),
                                             {valueColumn("vtsz", ColumnKind::Text, KeyKind::Typed),
                                              valueColumn("vtsz_nev", ColumnKind::Text),
                                              valueColumn("vtsz_mert", ColumnKind::Text)});
    return table;
}

// Same shape as the vtsz description: a typed text key, a name and a type column.
const db::Table<db::Values>& szjTable() {
    static const db::Table<db::Values> table(QStringLiteral("szj"),
                                             {valueColumn("szj", ColumnKind::Text, KeyKind::Typed),
                                              valueColumn("szj_nev", ColumnKind::Text),
                                              valueColumn("szj_tipus", ColumnKind::Text)});
    return table;
}

// Only two columns: the typed code and a clause text that may be null.
const db::Table<db::Values>& zaradekTable() {
    static const db::Table<db::Values> table(
        QStringLiteral("zaradek"), {valueColumn("zaradek", ColumnKind::Text, KeyKind::Typed),
                                    valueColumn("zaradek_szoveg", ColumnKind::NullText)});
    return table;
}

// Each store function builds a fresh store by value around the static description above, so the
// description outlives every store made from it; the second value is the phrase that names a row,
// as the what argument of namedCodeStore does.
db::Store<db::Values> adoszamStore() {
    return {adoszamTable(), QStringLiteral("az adószám")};
}

db::Store<db::Values> csomanyagStore() {
    return {csomanyagTable(), QStringLiteral("a csomagolóanyag")};
}

db::Store<db::Values> eprDijkatStore() {
    return {eprDijkatTable(), QStringLiteral("az EPR díjkategória")};
}

db::Store<db::Values> cmrFuvarosStore() {
    return {cmrFuvarosTable(), QStringLiteral("a fuvarozó")};
}

db::Store<db::Values> levelszovegStore() {
    return {levelszovegTable(), QStringLiteral("a levélszöveg")};
}

db::Store<db::Values> szlatipStore() {
    return {szlatipTable(), QStringLiteral("a számlatípus")};
}

db::Store<db::Values> vtszStore() {
    return {vtszTable(), QStringLiteral("a VTSZ kód")};
}

db::Store<db::Values> szjStore() {
    return {szjTable(), QStringLiteral("az SZJ kód")};
}

db::Store<db::Values> zaradekStore() {
    return {zaradekTable(), QStringLiteral("a záradék")};
}

namespace {

// Builds or finds the description of a named code table. All four arguments make up the cache key,
// so a repeat call with the same table and flags returns the same object, while the same table
// with different flags gets a description of its own. Entries are never removed, so every returned
// reference stays valid for the process.
const db::Table<db::Values>& namedCodeTable(const QString& table, bool textKey,
                                            const QString& parentColumn, bool softDelete) {
    // The cache is shared by all callers, so each look-up and insert happens under this mutex.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const db::Table<db::Values>>> made;
    // The identity joins the arguments with '|': table x with a numeric key, parent column p and
    // soft delete gives "x|N|p|I"; with a text key, no parent and no soft delete it gives "x|T||".
    const QString id = QStringList{table, textKey ? QStringLiteral("T") : QStringLiteral("N"),
                                   parentColumn, softDelete ? QStringLiteral("I") : QString()}
                           .join(QLatin1Char('|'));
    QMutexLocker lock(&mutex);
    auto it = made.find(id);
    // This is the first request for this identity. The columns are, in order: the key named as the
    // table, the name in <table>_nev, the parent column when one is given, then the torolve flag
    // when rows are only marked deleted.
    if (it == made.end()) {
        QList<db::Column<db::Values>> columns{
            valueColumn(table, textKey ? ColumnKind::Text : ColumnKind::Integer,
                        textKey ? KeyKind::Typed : KeyKind::Auto),
            valueColumn(table + QStringLiteral("_nev"), ColumnKind::Text)};
        if (!parentColumn.isEmpty())
            columns << valueColumn(parentColumn, ColumnKind::Integer);
        if (softDelete)
            columns << valueColumn("torolve", ColumnKind::Flag);
        // The description is held through shared_ptr so it sits on the heap: QHash may move its
        // slots as it grows, but the object a returned reference points to stays put.
        it = made.insert(id, std::make_shared<const db::Table<db::Values>>(table, columns));
    }
    // Dereferences the iterator to the shared_ptr and that to the description; the reference stays
    // valid after the lock is released because entries are never erased.
    return **it;
}

} // namespace

// The four tables with a record of their own get their typed store, wrapped as a RowStore, and for
// them what, textKey, parentColumn and softDelete go unused. Every other table gets a generic
// store over the cached description.
db::RowStore namedCodeStore(const QString& table, const QString& what, bool textKey,
                            const QString& parentColumn, bool softDelete) {
    if (table == QLatin1String("csoport"))
        return db::RowStore(CsoportStore());
    if (table == QLatin1String("csomagolas"))
        return db::RowStore(CsomagolasStore());
    if (table == QLatin1String("kategoria"))
        return db::RowStore(KategoriaStore());
    if (table == QLatin1String("szarmazas"))
        return db::RowStore(SzarmazasStore());
    // The what phrase goes to this store only; the cached description is shared by every store
    // made for the same identity.
    return db::RowStore(
        db::Store<db::Values>(namedCodeTable(table, textKey, parentColumn, softDelete), what));
}

} // namespace masterdata
