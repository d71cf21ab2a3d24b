// The main window's own statements, with bound values, in guarded units.
#include "main_window/data/MainData.h"

#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/BeallitTar.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlQuery>

namespace maindata {

namespace {

// Each statement runs forward-only on the main connection, with Values bound to its "?" marks in
// order; the query comes back before its first row, so callers step it with next().
QSqlQuery run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    execBound(q, sql, values);
    return q;
}

// Reads the first column of the first row as an int, and gives 0 when the statement returns no
// row.
int count(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = run(sql, values);
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

bool fiztipLetezik(int fiztip) {
    return count(QStringLiteral("SELECT COUNT(*) FROM fiztip WHERE fiztip = ?"), {fiztip}) > 0;
}

void alapFiztipMent(int fiztip) {
    beallit::alapFiztipMent(fiztip);
}

// Unread means olvasva holds the No mark; ordering by the key with LIMIT 1 picks the lowest unread
// key, and no such row gives nullopt.
std::optional<Uzenet> elsoOlvasatlanUzenet() {
    QSqlQuery q = run(QStringLiteral("SELECT uzenet, szoveg, link, csakegyszer FROM uzenet "
                                     "WHERE olvasva = ? ORDER BY uzenet LIMIT 1"),
                      {toSql(YesNo::No)});
    if (!q.next())
        return std::nullopt;
    Uzenet u;
    u.id = q.value(0).toInt();
    u.szoveg = q.value(1).toString();
    u.link = q.value(2).toString();
    // Anything but an explicit "N" shows the notice once.
    u.csakEgyszer = !isNo(q.value(3));
    return u;
}

// Either way dat_olvasva gets the server's NOW(). Without ForGood the olvasva mark is left as it
// is, so elsoOlvasatlanUzenet returns the same notice again at its next call.
void uzenetNyugtaz(int id, bool forGood) {
    db::runTransaction(QStringLiteral("az üzenet nyugtázása"), [id, forGood] {
        if (forGood)
            run(QStringLiteral(
                    "UPDATE uzenet SET olvasva = ?, dat_olvasva = NOW() WHERE uzenet = ?"),
                {toSql(YesNo::Yes), id});
        else
            run(QStringLiteral("UPDATE uzenet SET dat_olvasva = NOW() WHERE uzenet = ?"), {id});
    });
}

// The record of Key is inserted before the repairs, inside the same guarded unit. INSERT IGNORE
// leaves an existing key alone, so numRowsAffected is 0 when Key was recorded earlier; then the
// repairs are skipped and the call returns false.
bool startRepairsOnce(const QString& key) {
    return db::runTransactionValue(QStringLiteral("az indítási adatjavítás"), [&key] {
        QSqlQuery q = run(
            QStringLiteral("INSERT IGNORE INTO adatjavitas (kulcs, lefutott) VALUES (?, NOW())"),
            {key});
        if (q.numRowsAffected() != 1)
            return false;
        // The customer repairs run before the document remainders, and true is returned only after
        // both calls come back.
        masterdata::UgyfelStore().repairCodes();
        docdata::DocumentStore().settleRoundingRemainders();
        return true;
    });
}

Result<QList<int>> lejartAjanlatok(const QDate& cutoff) {
    // The offer-like kinds (offers and proformas) expire while still drafts.
    return docdata::DocumentStore().expiredOffers(cutoff);
}

bool ajanlatLezar(int szla) {
    return docdata::DocumentStore().closeExpiredOffer(szla,
                                                      QStringLiteral("a lejárt ajánlat lezárása"));
}

Result<int> frissKonyveletlenSzamlak() {
    return docdata::DocumentStore().recentSameDayDrafts();
}

int feltoltetlenSzamlak() {
    // The server's own count, over the kinds the kind table has reported.
    return count(QStringLiteral("SELECT fn_vanmegpirel()"), {});
}

int legujabbSzamla() {
    return docdata::DocumentStore().newestInvoice();
}

void cikkTorol(const QString& cikkszam) {
    masterdata::CikkStore().setDeleted(cikkszam, true);
}

void ugyfelTorol(int ugyfel) {
    masterdata::UgyfelStore().setDeleted(ugyfel, true);
}

// List 0 reads the item by Kod and list 1 the customer by Kulcs; any other list value, including
// ones outside 2..6, goes to the document store by Kulcs. No row gives an empty string.
QString figyelmeztetesSzoveg(int lista, int kulcs, const QString& kod) {
    if (lista != 0 && lista != 1)
        return docdata::DocumentStore().warningText(kulcs);
    QSqlQuery q =
        lista == 0
            ? run(QStringLiteral("SELECT figy_szoveg FROM cikkszam WHERE cikkszam = ?"), {kod})
            : run(QStringLiteral("SELECT figy_szoveg FROM ugyfel WHERE ugyfel = ?"), {kulcs});
    return q.next() ? q.value(0).toString() : QString();
}

void figyelmeztet(int lista, int kulcs, const QString& kod, const QString& szoveg) {
    // A document's warning (lists 2 to 6) is the document store's to write.
    if (lista >= 2 && lista <= 6) {
        docdata::DocumentStore().setWarning(kulcs, szoveg);
        return;
    }
    // A text of only spaces counts as empty, so it is sent with the No mark, while the untrimmed
    // text itself is still passed on.
    const QString jel = toSql(szoveg.trimmed().isEmpty() ? YesNo::No : YesNo::Yes);
    // Lists 0 and 1, and any value outside 2..6, reach sp_figy. A null Kod or text is bound as an
    // empty string.
    db::runTransaction(QStringLiteral("a figyelmeztetés mentése"), [&] {
        run(QStringLiteral("CALL sp_figy(?, ?, ?, ?, ?)"),
            {lista, kulcs, kod.isNull() ? QStringLiteral("") : kod, jel,
             szoveg.isNull() ? QStringLiteral("") : szoveg});
    });
}

} // namespace maindata
