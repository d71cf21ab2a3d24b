// Invoice templates and the invoice made from one.
#include "documents/data/MintaStore.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>

namespace docdata {

using db::runBound;

namespace {

// The I/N text the minta tables use for their yes/no columns, and the text szamla compares
// against.
QString flagText(bool b) {
    return b ? QStringLiteral("I") : QStringLiteral("N");
}

} // namespace

int MintaStore::count() const {
    // Zero when the query yields no row.
    QSqlQuery q = runBound(db_, QStringLiteral("SELECT COUNT(*) FROM minta"), {});
    return q.next() ? q.value(0).toInt() : 0;
}

int MintaStore::insert(const QString& nev, bool kedvezmeny, const QString& vat) const {
    // Set inside the transaction body through the reference capture; it stays 0 if lastInsertId
    // gives no integer.
    int key = 0;
    db::runTransaction(
        QStringLiteral("a minta mentése"),
        [&] {
            // The name is cut to 50 characters and vat to 3 before binding, so longer input
            // reaches the database already shortened.
            QSqlQuery q =
                runBound(db_,
                         QStringLiteral(
                             "INSERT INTO minta (minta_nev, kedvezmeny, vat) VALUES (:n, :k, :v)"),
                         {{QStringLiteral("n"), nev.left(50)},
                          {QStringLiteral("k"), flagText(kedvezmeny)},
                          {QStringLiteral("v"), vat.left(3)}});
            key = q.lastInsertId().toInt();
        },
        db_);
    return key;
}

void MintaStore::update(int minta, const QString& nev, bool kedvezmeny, const QString& vat) const {
    db::runTransaction(
        QStringLiteral("a minta mentése"),
        [&] {
            runBound(db_,
                     QStringLiteral("UPDATE minta SET minta_nev = :n, kedvezmeny = :k, vat = :v "
                                    "WHERE minta = :m"),
                     {{QStringLiteral("n"), nev.left(50)},
                      {QStringLiteral("k"), flagText(kedvezmeny)},
                      {QStringLiteral("v"), vat.left(3)},
                      {QStringLiteral("m"), minta}});
        },
        db_);
}

void MintaStore::remove(int minta) const {
    db::runTransaction(
        QStringLiteral("a minta törlése"),
        [&] {
            runBound(db_, QStringLiteral("DELETE FROM minta WHERE minta = :m"),
                     {{QStringLiteral("m"), minta}});
        },
        db_);
}

int MintaStore::insertLine(MintaSor sor) const {
    db::runTransaction(
        QStringLiteral("a minta sorának mentése"),
        [&] {
            // Locking the template row serializes line inserts on one template, so two sessions
            // cannot both read the same MAX(sor) and take the same number.
            runBound(db_, QStringLiteral("SELECT minta FROM minta WHERE minta = :m FOR UPDATE"),
                     {{QStringLiteral("m"), sor.minta}});
            QSqlQuery n = runBound(
                db_,
                QStringLiteral("SELECT COALESCE(MAX(sor), 0) + 1 FROM minta_sor WHERE minta = :m"),
                {{QStringLiteral("m"), sor.minta}});
            sor.sor = n.next() ? n.value(0).toInt() : 1;
            // With kellcikkar the stored price is a default Decimal, because szamla then takes the
            // item's current price instead; cikkszam is cut to 15 and megjegyzes to 255
            // characters.
            runBound(
                db_,
                QStringLiteral("INSERT INTO minta_sor (minta, sor, cikkszam, kellcikkar, ar, db, "
                               "megjegyzes) VALUES (:m, :s, :c, :k, :a, :d, :j)"),
                {{QStringLiteral("m"), sor.minta},
                 {QStringLiteral("s"), sor.sor},
                 {QStringLiteral("c"), sor.cikkszam.left(15)},
                 {QStringLiteral("k"), flagText(sor.kellcikkar)},
                 {QStringLiteral("a"), (sor.kellcikkar ? Decimal() : sor.ar).toString()},
                 {QStringLiteral("d"), sor.db.toString()},
                 {QStringLiteral("j"), sor.megjegyzes.left(255)}});
        },
        db_);
    return sor.sor;
}

void MintaStore::updateLine(const MintaSor& sor) const {
    db::runTransaction(
        QStringLiteral("a minta sorának mentése"),
        [&] {
            // The same truncation and price rule as insertLine, with the row found by template and
            // line number.
            runBound(db_,
                     QStringLiteral("UPDATE minta_sor SET cikkszam = :c, kellcikkar = :k, ar = :a, "
                                    "db = :d WHERE minta = :m AND sor = :s"),
                     {{QStringLiteral("c"), sor.cikkszam.left(15)},
                      {QStringLiteral("k"), flagText(sor.kellcikkar)},
                      {QStringLiteral("a"), (sor.kellcikkar ? Decimal() : sor.ar).toString()},
                      {QStringLiteral("d"), sor.db.toString()},
                      {QStringLiteral("m"), sor.minta},
                      {QStringLiteral("s"), sor.sor}});
        },
        db_);
}

void MintaStore::removeLine(int minta, int sor) const {
    db::runTransaction(
        QStringLiteral("a minta sorának törlése"),
        [&] {
            const db::BoundValues k = {{QStringLiteral("m"), minta}, {QStringLiteral("s"), sor}};
            // The same template lock as insertLine, so a delete and its renumbering cannot
            // interleave with a new line taking MAX(sor) + 1.
            runBound(db_, QStringLiteral("SELECT minta FROM minta WHERE minta = :m FOR UPDATE"),
                     {{QStringLiteral("m"), minta}});
            runBound(db_, QStringLiteral("DELETE FROM minta_sor WHERE minta = :m AND sor = :s"), k);
            runBound(
                db_,
                QStringLiteral("UPDATE minta_sor SET sor = sor - 1 WHERE minta = :m AND sor > :s "
                               "ORDER BY sor"),
                k);
        },
        db_);
}

int MintaStore::szamla(int minta, int ugyfel, bool fa, const QString& user, int site) const {
    // The inner join on cikkszam leaves out lines whose item has no cikkszam row; the LEFT JOIN
    // keeps the rows for an unknown customer, and COALESCE then makes the discount 0.
    QSqlQuery q = runBound(
        db_,
        QStringLiteral("SELECT m.kedvezmeny, s.cikkszam, s.megjegyzes, c.afakod, c.netto, "
                       "s.kellcikkar, s.ar, s.db, COALESCE(u.kedvezmeny, 0) AS ukedv "
                       "FROM minta m JOIN minta_sor s ON (m.minta = s.minta) "
                       "JOIN cikkszam c ON (s.cikkszam = c.cikkszam) "
                       "LEFT JOIN ugyfel u ON (u.ugyfel = :u) WHERE m.minta = :m ORDER BY s.sor"),
        {{QStringLiteral("u"), ugyfel}, {QStringLiteral("m"), minta}});
    QList<DocumentLine> lines;
    while (q.next()) {
        DocumentLine l;
        l.item = q.value(1).toString();
        l.remark = q.value(2).toString();
        l.vatCode = q.value(3).toInt();
        // A kellcikkar of N takes the stored price (column 6); any other value takes the item's
        // current netto (column 4).
        Decimal ar = q.value(5).toString() == QLatin1String("N") ? Decimal::fromVariant(q.value(6))
                                                                 : Decimal::fromVariant(q.value(4));
        if (q.value(0).toString() == QLatin1String("I")) {
            const Decimal kedv = Decimal::fromVariant(q.value(8));
            // The discount is a percentage worked at six decimals: ar 1000 with kedv 12.5 gives
            // 1000 - 125 = 875.
            ar = (ar - (ar * kedv).dividedBy(Decimal(100), 6)).rounded(6);
        }
        l.unitPrice = ar;
        l.quantity = Decimal::fromVariant(q.value(7));
        lines << l;
    }
    // The lines are read before create is called; the head is always an Invoice, with fa passed as
    // the reverse-charge setting.
    NewDocument head;
    head.kind = DocKind::Invoice;
    head.customer = ugyfel;
    head.reverseCharge = fa;
    head.user = user;
    head.site = site;
    return DocumentStore(db_).create(head, lines);
}

} // namespace docdata
