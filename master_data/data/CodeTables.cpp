// The descriptions of the code tables without a record of their own.
#include "master_data/data/CodeTables.h"

namespace masterdata {

using db::ColumnKind;
using db::KeyKind;
using db::ValueColumn;

const db::Table<db::Values>& AdoszamTable() {
    static const db::Table<db::Values> table(QStringLiteral("adoszam"),
                                            {ValueColumn("adoszam", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("adoszam_nev", ColumnKind::Text),
                                             ValueColumn("torolve", ColumnKind::Text),
                                             ValueColumn("foszla_huf_utvet", ColumnKind::Text),
                                             ValueColumn("foszla_huf", ColumnKind::Text),
                                             ValueColumn("foszla_nemhuf", ColumnKind::Text),
                                             ValueColumn("foszla_kulf_huf", ColumnKind::Text),
                                             ValueColumn("foszla_kulf_nemhuf", ColumnKind::Text),
                                             ValueColumn("fkszam_utvet", ColumnKind::Text),
                                             ValueColumn("fkszam_belf", ColumnKind::Text),
                                             ValueColumn("fkszam_eu", ColumnKind::Text),
                                             ValueColumn("fkszam_nemeu", ColumnKind::Text),
                                             ValueColumn("fokszamafa", ColumnKind::Text),
                                             ValueColumn("bankszamla", ColumnKind::Text),
                                             ValueColumn("irsz", ColumnKind::Text),
                                             ValueColumn("varos", ColumnKind::Text),
                                             ValueColumn("kerulet", ColumnKind::Text),
                                             ValueColumn("cim", ColumnKind::Text),
                                             ValueColumn("kozterulet", ColumnKind::Text),
                                             ValueColumn("hazszam", ColumnKind::Text),
                                             ValueColumn("epulet", ColumnKind::Text),
                                             ValueColumn("lepcsohaz", ColumnKind::Text),
                                             ValueColumn("szint", ColumnKind::Text),
                                             ValueColumn("ajto", ColumnKind::Text)});
    return table;
}

const db::Table<db::Values>& CsomanyagTable() {
    static const db::Table<db::Values> table(QStringLiteral("csomanyag"),
                                            {ValueColumn("csomanyag", ColumnKind::Integer, KeyKind::Auto),
                                             ValueColumn("csomanyag_nev", ColumnKind::Text),
                                             ValueColumn("termekdij", ColumnKind::Number),
                                             ValueColumn("csk1", ColumnKind::Text),
                                             ValueColumn("csk23", ColumnKind::Text),
                                             ValueColumn("csk45", ColumnKind::Text),
                                             ValueColumn("csk67", ColumnKind::Text),
                                             ValueColumn("kt13", ColumnKind::Text),
                                             ValueColumn("kt45", ColumnKind::Text),
                                             ValueColumn("kt67", ColumnKind::Text)});
    return table;
}

const db::Table<db::Values>& EprDijkatTable() {
    static const db::Table<db::Values> table(QStringLiteral("epr_dijkat"),
                                            {ValueColumn("epr_dijkat", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("epr_dijkat_nev", ColumnKind::Text),
                                             ValueColumn("dij_konc", ColumnKind::Number),
                                             ValueColumn("dij_onk", ColumnKind::Number),
                                             ValueColumn("dij_ossz", ColumnKind::Number)});
    return table;
}

const db::Table<db::Values>& CmrFuvarosTable() {
    static const db::Table<db::Values> table(QStringLiteral("cmr_fuvaros"),
                                            {ValueColumn("cmr_fuvaros", ColumnKind::Integer, KeyKind::Auto),
                                             ValueColumn("cmr_fuvaros_nev", ColumnKind::Text),
                                             ValueColumn("cim", ColumnKind::Text),
                                             ValueColumn("orszag", ColumnKind::Text)});
    return table;
}

const db::Table<db::Values>& LevelszovegTable() {
    static const db::Table<db::Values> table(QStringLiteral("levelszoveg"),
                                            {ValueColumn("levelszoveg", ColumnKind::Integer, KeyKind::Auto),
                                             ValueColumn("levelszoveg_nev", ColumnKind::Text),
                                             ValueColumn("targysor", ColumnKind::Text),
                                             ValueColumn("szoveg", ColumnKind::NullText),
                                             ValueColumn("ezhtml", ColumnKind::Flag)});
    return table;
}

const db::Table<db::Values>& MunkaszamTable() {
    static const db::Table<db::Values> table(QStringLiteral("munkaszam"),
                                            {ValueColumn("munkaszam", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("munkaszam_nev", ColumnKind::Text),
                                             ValueColumn("szerzodes", ColumnKind::Text),
                                             ValueColumn("ugyfel", ColumnKind::Integer),
                                             ValueColumn("datum", ColumnKind::Date),
                                             ValueColumn("dat_tervhatid", ColumnKind::Date),
                                             ValueColumn("dat_hatid", ColumnKind::Date),
                                             ValueColumn("lezarva", ColumnKind::Flag),
                                             ValueColumn("dat_lezar", ColumnKind::Date),
                                             ValueColumn("munkaszam_statusz", ColumnKind::Integer),
                                             ValueColumn("statusz", ColumnKind::Integer),
                                             ValueColumn("megjegyzes", ColumnKind::NullText)});
    return table;
}

const db::Table<db::Values>& SzlatipTable() {
    static const db::Table<db::Values> table(QStringLiteral("szlatip"),
                                            {ValueColumn("szlatip", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("szlatip_nev", ColumnKind::Text),
                                             ValueColumn("szlatip_nev1", ColumnKind::Text),
                                             ValueColumn("szlatip_nev2", ColumnKind::Text),
                                             ValueColumn("tipus", ColumnKind::Integer),
                                             ValueColumn("szorzo", ColumnKind::Integer),
                                             ValueColumn("osszegszoveg", ColumnKind::Text),
                                             ValueColumn("evanev", ColumnKind::Flag),
                                             ValueColumn("pirelkell", ColumnKind::Flag),
                                             ValueColumn("szamozas_letrehozaskor", ColumnKind::Flag),
                                             ValueColumn("szamlalista", ColumnKind::Flag),
                                             ValueColumn("kozos_sorozat", ColumnKind::Flag),
                                             ValueColumn("modosito", ColumnKind::Flag),
                                             ValueColumn("tetelmodosito", ColumnKind::Flag),
                                             ValueColumn("eredeti_szamla", ColumnKind::Flag),
                                             ValueColumn("hatralek", ColumnKind::Flag),
                                             ValueColumn("proformanyomtato", ColumnKind::Flag),
                                             ValueColumn("ajanlat", ColumnKind::Flag)});
    return table;
}

const db::Table<db::Values>& VtszTable() {
    static const db::Table<db::Values> table(QStringLiteral("vtsz"),
                                            {ValueColumn("vtsz", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("vtsz_nev", ColumnKind::Text),
                                             ValueColumn("vtsz_mert", ColumnKind::Text)});
    return table;
}

const db::Table<db::Values>& SzjTable() {
    static const db::Table<db::Values> table(QStringLiteral("szj"),
                                            {ValueColumn("szj", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("szj_nev", ColumnKind::Text),
                                             ValueColumn("szj_tipus", ColumnKind::Text)});
    return table;
}

const db::Table<db::Values>& ZaradekTable() {
    static const db::Table<db::Values> table(QStringLiteral("zaradek"),
                                            {ValueColumn("zaradek", ColumnKind::Text, KeyKind::Typed),
                                             ValueColumn("zaradek_szoveg", ColumnKind::NullText)});
    return table;
}

db::Table<db::Values> NamedCodeTable(const QString& table, bool textKey,
                                     const QString& parentColumn) {
    QList<db::Column<db::Values>> columns{
        ValueColumn(table, textKey ? ColumnKind::Text : ColumnKind::Integer,
                    textKey ? KeyKind::Typed : KeyKind::Auto),
        ValueColumn(table + QStringLiteral("_nev"), ColumnKind::Text)};
    if (!parentColumn.isEmpty())
        columns << ValueColumn(parentColumn, ColumnKind::Integer);
    return db::Table<db::Values>(table, columns);
}

} // namespace masterdata
