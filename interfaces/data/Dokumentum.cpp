// The document store's settings and the rows of its stored files.
#include "interfaces/data/Dokumentum.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace vestoradata {

namespace {

// Reads each field by column name, so it works with any select that names the columns in kColumns.
// Yes/no columns become bools through isYes.
Dokumentum fromRecord(const QSqlRecord& r) {
    Dokumentum d;
    d.dokumentum = r.value(QStringLiteral("dokumentum")).toInt();
    d.ugyfel = r.value(QStringLiteral("ugyfel")).toInt();
    d.leiras = r.value(QStringLiteral("leiras")).toString();
    d.eredetifilenev = r.value(QStringLiteral("eredetifilenev")).toString();
    d.ujfilenev = r.value(QStringLiteral("ujfilenev")).toString();
    d.teljesfilenev = r.value(QStringLiteral("teljesfilenev")).toString();
    d.tipus = r.value(QStringLiteral("tipus")).toString();
    d.filemeret = r.value(QStringLiteral("filemeret")).toLongLong();
    d.szla = r.value(QStringLiteral("szla")).toInt();
    d.mozgas = r.value(QStringLiteral("mozgas")).toInt();
    d.ezszamla = isYes(r.value(QStringLiteral("ezszamla")).toString());
    d.ezmozgas = isYes(r.value(QStringLiteral("ezmozgas")).toString());
    return d;
}

// The one select list used by read and byDay. Every name here must be one that fromRecord reads.
const QString kColumns = QStringLiteral(
    "dokumentum, ugyfel, leiras, eredetifilenev, ujfilenev, teljesfilenev, tipus, filemeret, "
    "szla, mozgas, ezszamla, ezmozgas");

} // namespace

Beallitas beallitasOlvas() {
    Beallitas b;
    const QList<QSqlRecord> rows = sqlRows(
        QStringLiteral("SELECT ftp_host, ftp_username, ftp_mappa, betoltphp FROM vx_beallit "
                       "LIMIT 1"));
    // With no settings row, host, user, folder and script stay empty. Host, folder and script are
    // trimmed; the user name is not.
    if (!rows.isEmpty()) {
        b.host = rows.first().value(0).toString().trimmed();
        b.user = rows.first().value(1).toString();
        b.mappa = rows.first().value(2).toString().trimmed();
        b.betoltphp = rows.first().value(3).toString().trimmed();
    }
    // The password comes only from the routine's first row. No row leaves it empty.
    const QList<QSqlRecord> pwd = sqlRows(QStringLiteral("CALL sp_ftp_jelszo('vestora', 0)"));
    if (!pwd.isEmpty())
        b.password = pwd.first().value(0).toString();
    return b;
}

int DokumentumStore::insert(const Dokumentum& d) const {
    int key = 0;
    db::runTransaction(QStringLiteral("a dokumentum rögzítése"), [&] {
        // Texts are cut to the column widths before binding: 50, 255, 255, 1024 and 100
        // characters.
        sqlExec(QStringLiteral("INSERT INTO dokumentum (ugyfel, leiras, eredetifilenev, ujfilenev, "
                               "teljesfilenev, tipus, filemeret, szla, mozgas, ezszamla, ezmozgas) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {d.ugyfel, d.leiras.left(50), d.eredetifilenev.left(255), d.ujfilenev.left(255),
                 d.teljesfilenev.left(1024), d.tipus.left(100), d.filemeret, d.szla, d.mozgas,
                 yesNoSql(d.ezszamla), yesNoSql(d.ezmozgas)});
        // Read in the same unit and on the same connection as the insert, so it gives this row's
        // new key.
        key = sqlInt(QStringLiteral("SELECT LAST_INSERT_ID()"), 0);
    });
    return key;
}

std::optional<Dokumentum> DokumentumStore::read(int key) const {
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT ") + kColumns +
                    QStringLiteral(" FROM dokumentum WHERE dokumentum = ?"),
                {key});
    // A key with no row gives nothing, not an empty row.
    if (rows.isEmpty())
        return std::nullopt;
    return fromRecord(rows.first());
}

void DokumentumStore::remove(int key) const {
    // Deletes only the row. The stored file itself is not touched here.
    db::runStatement(
        QStringLiteral("a dokumentum törlése"),
        [&] { sqlExec(QStringLiteral("DELETE FROM dokumentum WHERE dokumentum = ?"), {key}); },
        mainDb());
}

QList<Dokumentum> DokumentumStore::byDay(const QDate& day, bool older) const {
    QList<Dokumentum> out;
    // Both comparisons are strict, so rows of Day itself are returned by neither call. Rows come
    // in key order.
    const QString sql = QStringLiteral("SELECT ") + kColumns +
                        (older ? QStringLiteral(" FROM dokumentum WHERE DATE(datum) < ?")
                               : QStringLiteral(" FROM dokumentum WHERE DATE(datum) > ?")) +
                        QStringLiteral(" ORDER BY dokumentum");
    for (const QSqlRecord& r : sqlRows(sql, {day}))
        out << fromRecord(r);
    return out;
}

qint64 DokumentumStore::totalSize() const {
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT COALESCE(SUM(filemeret), 0) FROM dokumentum"));
    // An empty table sums to 0.
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

// Only invoice rows ('Számla') still unprocessed ('N') are listed, in key order.
QList<int> DokumentumStore::lettersDue() const {
    QList<int> out;
    for (const QSqlRecord& r :
         sqlRows(QStringLiteral("SELECT dokumentum FROM dokumentum WHERE feldolgozva = 'N' AND "
                                "leiras = 'Számla' ORDER BY dokumentum")))
        out << r.value(0).toInt();
    return out;
}

int DokumentumStore::lastKey() const {
    // 0 when the table is empty.
    return sqlInt(QStringLiteral("SELECT COALESCE(MAX(dokumentum), 0) FROM dokumentum"), 0);
}

bool DokumentumStore::claimLetter(int key) const {
    bool claimed = false;
    db::runStatement(
        QStringLiteral("a dokumentum levelének jelölése"),
        [&] {
            QSqlQuery q(mainDb());
            execBound(q,
                      QStringLiteral("UPDATE dokumentum SET feldolgozva = 'I' WHERE dokumentum = ? "
                                     "AND feldolgozva = 'N'"),
                      QVariantList{key}, QString());
            // The update only changes a row that is still 'N'. Exactly one changed row means this
            // call won the claim; a row already claimed, or a missing key, gives false.
            claimed = q.numRowsAffected() == 1;
        },
        mainDb());
    return claimed;
}

void DokumentumStore::letterFailed(int key) const {
    db::runStatement(
        QStringLiteral("a dokumentum levelének jelölése"),
        [&] {
            // Sets the row back to 'N' unconditionally, so lettersDue lists it again.
            sqlExec(QStringLiteral("UPDATE dokumentum SET feldolgozva = 'N' WHERE dokumentum = ?"),
                    {key});
        },
        mainDb());
}

void DokumentumStore::markProcessedUpTo(int lastKey) const {
    db::runStatement(
        QStringLiteral("a dokumentumok jelölése"),
        [&] {
            // Bounded by LastKey, so rows inserted after that key was read are left for the next
            // run. Invoice rows keep waiting for their letters.
            sqlExec(QStringLiteral("UPDATE dokumentum SET feldolgozva = 'I' WHERE feldolgozva = "
                                   "'N' AND leiras <> 'Számla' AND dokumentum <= ?"),
                    {lastKey});
        },
        mainDb());
}

} // namespace vestoradata
