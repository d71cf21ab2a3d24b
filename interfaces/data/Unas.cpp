// The webshop order lines' table: loading, customer assignment, invoicing marks, deletion.
#include "interfaces/data/Unas.h"

#include "foundation/db/SqlBuilder.h"

#include <QSqlError>

namespace interfacesdata {

using namespace db;

// The list is built once and shared by every call. insertLines binds its values by position in
// this exact order, so each export line must hold its 43 values in the same sequence.
const QStringList& unasOszlopok() {
    static const QStringList cols = {"megrendelo",
                                     "rendelesszam",
                                     "cikkszam",
                                     "termek_nev",
                                     "mennyiseg",
                                     "datum",
                                     "penznem",
                                     "netto",
                                     "brutto",
                                     "osszesen",
                                     "szall_dij",
                                     "kezelesi_ktg",
                                     "kedvezmeny",
                                     "kedvezmeny_szaz",
                                     "tetel_statusz",
                                     "megrendeles_statusz",
                                     "szallitasi_mod",
                                     "csomagszam",
                                     "fizetesi_mod",
                                     "cim_nev",
                                     "cim_irsz",
                                     "cim_varos",
                                     "cim_cim",
                                     "cim_orszag",
                                     "ugyfel_nev",
                                     "szla_irsz",
                                     "szla_varos",
                                     "szla_cim",
                                     "szla_orszag",
                                     "adoszam",
                                     "kapcsolat",
                                     "emil",
                                     "telefon",
                                     "mobil",
                                     "szamlaszam",
                                     "tranzakcio",
                                     "fiz_statusz",
                                     "fiz_osszeg",
                                     "fuggo_osszeg",
                                     "eredet",
                                     "ip",
                                     "kupon",
                                     "megjegyzes"};
    return cols;
}

// The statement names the 43 columns plus filenev, with one "?" for each of them, 44 in all.
// INSERT IGNORE skips a line that clashes with a row already in the table, and numRowsAffected is
// then 0, so that line is not counted.
int UnasStore::insertLines(const QList<QVariantList>& lines, const QString& fileName) const {
    QStringList names = unasOszlopok();
    names << QStringLiteral("filenev");
    const QString sql = QStringLiteral("INSERT IGNORE INTO unas (") + names.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") +
                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    int added = 0;
    db::runTransaction(
        QStringLiteral("a webáruház rendeléseinek betöltése"),
        [&] {
            // The unit of work may run the lambda again, so the count restarts on each run instead
            // of adding to an earlier one.
            added = 0;
            // One statement prepared for every line of the file.
            QSqlQuery q(db_);
            // The statement is prepared once per run and then executed for each line.
            prepareBound(q, sql, sql);
            for (const QVariantList& line : lines) {
                // The const line is copied so the file name can be appended as its 44th value; a
                // line with more or fewer than 43 values misaligns the placeholders.
                execPrepared(q, QVariantList(line) << fileName, sql);
                added += q.numRowsAffected() > 0 ? 1 : 0;
            }
        },
        db_);
    return added;
}

// The customer is set on every line of the order, whether it is open or already invoiced.
void UnasStore::setCustomer(const QString& order, int customer) const {
    db::runTransaction(
        QStringLiteral("a rendelés ügyfelének megadása"),
        [&] {
            runBound(db_, QStringLiteral("UPDATE unas SET ugyfel = :u WHERE rendelesszam = :r"),
                     {{QStringLiteral("u"), customer}, {QStringLiteral("r"), order}});
        },
        db_);
}

// No unit of work of its own: the update joins whatever the caller is running. Only lines still
// open ('N') are marked, so a second call for the same order changes nothing and returns 0.
int UnasStore::markInvoicedIn(const QString& order, int document) const {
    QSqlQuery q = runBound(db_,
                           QStringLiteral("UPDATE unas SET szla = :s, kesz = 'I' WHERE "
                                          "rendelesszam = :r AND kesz = 'N'"),
                           {{QStringLiteral("s"), document}, {QStringLiteral("r"), order}});
    return q.numRowsAffected();
}

// The key is the line's unas column. An invoiced line ('I') or a missing key deletes nothing and
// returns false.
bool UnasStore::removeOpen(int key) const {
    bool removed = false;
    db::runTransaction(
        QStringLiteral("a rendelés tételének törlése"),
        [&] {
            QSqlQuery q =
                runBound(db_, QStringLiteral("DELETE FROM unas WHERE unas = :k AND kesz = 'N'"),
                         {{QStringLiteral("k"), key}});
            removed = q.numRowsAffected() > 0;
        },
        db_);
    return removed;
}

// Each distinct non-empty payment method from the lines that is not yet the name of a payment type
// in fiztip, sorted by its text.
QStringList UnasStore::newPaymentMethods() const {
    QStringList out;
    QSqlQuery q = runBound(db_,
                           QStringLiteral("SELECT DISTINCT fizetesi_mod FROM unas WHERE "
                                          "fizetesi_mod <> '' AND fizetesi_mod NOT IN "
                                          "(SELECT fiztip_nev FROM fiztip) ORDER BY 1"),
                           {});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace interfacesdata
