// The document store's reads for the windows, lists and outputs, values bound.
#include "documents/data/DocumentStore.h"

#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentLists.h"
#include "documents/data/KindProperties.h"

#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/SqlBuilder.h"

#include <QSqlQuery>

namespace docdata {

namespace {

// Every read in this file runs through here. The query is forward-only because each caller walks
// its rows once, from first to last. execBound binds c.values to the placeholders of c.text in
// order.
QSqlQuery run(const QSqlDatabase& db, const SqlCond& c) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    execBound(q, c.text, c.values);
    return q;
}

// Takes column 0 of each row as an int; a NULL value becomes 0 through toInt.
QList<int> keys(const QSqlDatabase& db, const SqlCond& c) {
    QSqlQuery q = run(db, c);
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// Takes the first column of each row as text, with no values bound; a NULL row comes out as an
// empty string.
QStringList texts(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q = run(db, {sql, {}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Rows of key, customer, number and kind name.
QList<DocumentRef> refs(const QSqlDatabase& db, const SqlCond& c) {
    // Reads the four columns by position, so each caller's select must list the key, the customer,
    // the number text and the kind name in that order. The last member of each DocumentRef is left
    // empty.
    QSqlQuery q = run(db, c);
    QList<DocumentRef> out;
    while (q.next())
        out << DocumentRef{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                           q.value(3).toString(), QString()};
    return out;
}

// Each bound is the first int of its own query, with 0 passed as firstInt's fallback.
KeyRange range(const QSqlDatabase& db, const SqlCond& low, const SqlCond& high) {
    return {firstInt(low.text, low.values, 0, db), firstInt(high.text, high.values, 0, db)};
}

} // namespace

KeyRange DocumentStore::keysIssued(const QDate& from, const QDate& to, bool byFulfilment) const {
    // The where text opens a parenthesis that the second placeholder's text closes. BETWEEN
    // includes both ends, and byFulfilment switches the date from issue to fulfilment.
    const QString where = byFulfilment ? QStringLiteral(" WHERE (dat_szallhat BETWEEN ?")
                                       : QStringLiteral(" WHERE (dat_kiadva BETWEEN ?");
    // The same query is built around MIN or MAX, so the two bounds always cover exactly the same
    // rows.
    auto of = [&](const char* what) {
        return SqlBuilder(QStringLiteral("SELECT %1(szla) FROM szla").arg(QLatin1String(what)))
            .add(where, from)
            .add(QStringLiteral(" AND ?)"), to)
            .cond();
    };
    return range(db_, of("MIN"), of("MAX"));
}

Result<KeyRange> DocumentStore::keysNumbered(int first, int last) const {
    // A draft without a number yet does not count: a later draft would
    // stretch the range over invoices numbered after the last one asked for.
    const Result<SqlCond> kinds =
        sqlKindWith(QStringLiteral("szlatip"), KindFlag::NumberedAtCreation, true);
    // A kind without its row in the kinds table fails the read, and its error is passed on
    // unchanged.
    if (!kinds)
        return Failure(kinds.error());
    // The tail starts with the parenthesis that closes each query's number condition and then adds
    // the kind condition, so both bounds share it.
    const SqlCond tail = SqlBuilder(QStringLiteral(") AND ")).add(kinds.value()).cond();
    // The low key is that of the oldest document numbered first or later. The high key is that of
    // the newest document numbered from 1 up to last, and szlaszam > 0 keeps unnumbered documents
    // out of it.
    return range(
        db_,
        SqlBuilder()
            .add(QStringLiteral("SELECT MIN(szla) FROM szla WHERE (szlaszam >= ?"), first)
            .add(tail)
            .cond(),
        SqlBuilder()
            .add(QStringLiteral("SELECT MAX(szla) FROM szla WHERE (szlaszam > 0 AND szlaszam <= ?"),
                 last)
            .add(tail)
            .cond());
}

// Returns numbers rather than keys: the smallest and the largest szlaszam over every kind.
KeyRange DocumentStore::numbersUsed() const {
    return range(db_, {QStringLiteral("SELECT MIN(szlaszam) FROM szla"), {}},
                 {QStringLiteral("SELECT MAX(szlaszam) FROM szla"), {}});
}

QDate DocumentStore::lastIssued() const {
    const std::optional<QVariant> v =
        queryFirstValue(QStringLiteral("SELECT MAX(dat_kiadva) FROM szla"), {}, db_);
    // An empty answer and a NULL maximum, as over an empty table, both give an invalid QDate.
    return v && !v->isNull() ? v->toDate() : QDate();
}

// COALESCE turns "no invoice at all" into 0, so 0 means none.
int DocumentStore::newestInvoice() const {
    return firstInt(QStringLiteral("SELECT COALESCE(MAX(szla), 0) FROM szla WHERE szlatip = ?"),
                    {toSql(DocKind::Invoice)}, 0, db_);
}

int DocumentStore::newestOfCustomer(int customer) const {
    return firstInt(QStringLiteral("SELECT MAX(szla) FROM szla WHERE ugyfel = ?"), {customer}, 0,
                    db_);
}

// More than one document can carry the same kind and number. The keys of all of them are returned,
// newest first.
QList<int> DocumentStore::keysOfNumber(const QString& kind, int number) const {
    return keys(db_, {QStringLiteral("SELECT szla FROM szla WHERE szlatip = ? AND szlaszam = ? "
                                     "ORDER BY szla DESC"),
                      {kind, number}});
}

QList<DocumentRef> DocumentStore::ofNumbers(const QList<qlonglong>& numbers, bool byKey) const {
    // An empty list would produce IN (), which SQL does not accept, so no rows are returned
    // without running a query.
    if (numbers.isEmpty())
        return {};
    SqlBuilder b(byKey ? QStringLiteral("SELECT szla, szlastr FROM szla WHERE szla IN (")
                       : QStringLiteral("SELECT szla, szlastr FROM szla WHERE szlaszam IN ("));
    // One placeholder is added per number, the first without a comma: three numbers give IN (?, ?,
    // ?).
    for (qsizetype i = 0; i < numbers.size(); ++i)
        b.add(i == 0 ? QStringLiteral("?") : QStringLiteral(", ?"), numbers.at(i));
    // ORDER BY 1 sorts by the first selected column, the key. Only the key and the number text of
    // each result are filled.
    QSqlQuery q = run(db_, b.add(QStringLiteral(") ORDER BY 1")).cond());
    QList<DocumentRef> out;
    while (q.next()) {
        DocumentRef r;
        r.key = q.value(0).toInt();
        r.numberText = q.value(1).toString();
        out << r;
    }
    return out;
}

// The shown condition is wrapped in parentheses so that an OR inside it cannot escape the draft
// test.
QList<int> DocumentStore::draftsIn(const SqlCond& shown) const {
    return keys(db_,
                SqlBuilder(QStringLiteral("SELECT szla.szla FROM szla WHERE ("))
                    .add(shown)
                    .add(QStringLiteral(") AND (szla.konyvelve = 'N') ORDER BY szla.szla DESC"))
                    .cond());
}

QList<int> DocumentStore::unprintedInvoicesIn(const SqlCond& shown,
                                              std::optional<bool> cheque) const {
    SqlBuilder b(QStringLiteral("SELECT szla.szla FROM szla WHERE ("));
    b.add(shown).add(QStringLiteral(") AND szla.nyomtatva = 0 AND szla.konyvelve = 'I' AND "
                                    "szla.szlatip = ?"),
                     toSql(DocKind::Invoice));
    // With no cheque value, the payment type is not looked at. True keeps payment types marked
    // csekkes 'I', and false keeps those marked 'N'. COALESCE counts a payment type without a row
    // or a value as 'N'.
    if (cheque)
        b.add(QStringLiteral(" AND COALESCE((SELECT f.csekkes FROM fiztip f WHERE f.fiztip "
                             "= szla.fiztip), 'N') = ?"),
              *cheque ? QStringLiteral("I") : QStringLiteral("N"));
    return keys(db_, b.cond());
}

// A customer is listed once per invoice, so the list can repeat. Both from and to are included,
// and the order is by number, then key.
QList<int> DocumentStore::customersOfInvoicesIn(const SqlCond& shown, int from, int to) const {
    return keys(db_, SqlBuilder(QStringLiteral("SELECT szla.ugyfel FROM szla WHERE ("))
                         .add(shown)
                         .add(QStringLiteral(") AND szla.szlatip = ?"), toSql(DocKind::Invoice))
                         .add(QStringLiteral(" AND szla.szlaszam >= ?"), from)
                         .add(QStringLiteral(" AND szla.szlaszam <= ?"), to)
                         .add(QStringLiteral(" ORDER BY szla.szlaszam, szla.szla"))
                         .cond());
}

// The shown condition runs inside a subquery over the unaliased szla table, since it names its
// columns as szla.x while the outer query calls the table s. Only customers marked kellvestora 'I'
// are kept.
QList<DocumentRef> DocumentStore::storeUploadsIn(const SqlCond& shown) const {
    return refs(db_,
                SqlBuilder(QStringLiteral(
                               "SELECT s.szla, s.ugyfel, s.szlastr, t.szlatip_nev FROM szla s "
                               "JOIN ugyfel u ON (u.ugyfel = s.ugyfel) JOIN szlatip t ON "
                               "(t.szlatip = s.szlatip) WHERE (u.kellvestora = 'I') AND s.szla IN "
                               "(SELECT szla.szla FROM szla WHERE ("))
                    .add(shown)
                    .add(QStringLiteral(")) ORDER BY s.szla"))
                    .cond());
}

QList<DocumentRef> DocumentStore::storeUploadsOn(const QDate& day) const {
    // Reuses the from line (index 1) and the where line (index 2) of storeUploadLines, so these
    // indexes must match its line order. Its select and order lines are replaced by the four
    // columns refs reads and an order of its own.
    const QStringList lines = storeUploadLines();
    // The list's from and where lines with the day bound.
    return refs(db_, SqlBuilder(QStringLiteral("SELECT szla.szla, szla.ugyfel, szla.szlastr, "
                                               "szlatip.szlatip_nev ") +
                                lines.at(1) + QLatin1Char(' ') + lines.at(2))
                         .add(QStringLiteral(" AND (szla.dat_kiadva = ?) ORDER BY szla.szla"), day)
                         .cond());
}

Result<QList<int>> DocumentStore::expiredOffers(const QDate& cutoff) const {
    const Result<SqlCond> kinds = sqlKindWith(QStringLiteral("szlatip"), KindFlag::OfferLike);
    if (!kinds)
        return Failure(kinds.error());
    QList<int> out;
    // Selects drafts of offer-like kinds issued strictly before cutoff, by ascending key. Keys
    // that are not positive are dropped.
    for (const int k :
         keys(db_, SqlBuilder(QStringLiteral("SELECT szla FROM szla WHERE "))
                       .add(kinds.value())
                       .add(QStringLiteral(" AND (konyvelve = ?)"), toSql(DocState::Draft))
                       .add(QStringLiteral(" AND (dat_kiadva < ?) ORDER BY szla"), cutoff)
                       .cond()))
        if (k > 0)
            out << k;
    return out;
}

Result<int> DocumentStore::recentSameDayDrafts() const {
    const Result<SqlCond> kinds = sqlKindWith(QStringLiteral("szlatip"), KindFlag::BookedSameDay);
    if (!kinds)
        return Failure(kinds.error());
    // DATEDIFF counts the days from dat_kiadva to the server's date. A draft issued 29 days ago
    // gives 29 and counts; one issued 30 days ago does not.
    const SqlCond c = SqlBuilder()
                          .add(QStringLiteral("SELECT COUNT(*) FROM szla WHERE (konyvelve = ?) AND "
                                              "(DATEDIFF(CURDATE(), dat_kiadva) < 30) AND "),
                               toSql(DocState::Draft))
                          .add(kinds.value())
                          .cond();
    return firstInt(c.text, c.values, 0, db_);
}

std::optional<DocumentRef> DocumentStore::nextToReport() const {
    // A document waiting in vw_pirelkuldendo is offered only when it has no original or its
    // original is no longer waiting there, so an original goes before the documents that refer to
    // it. Among those left, one is picked at random.
    QSqlQuery q = run(
        db_, {QStringLiteral("SELECT k.szla, k.nav1 FROM vw_pirelkuldendo k JOIN szla s ON (s.szla "
                             "= k.szla) WHERE s.eredeti = 0 OR NOT EXISTS (SELECT 1 FROM "
                             "vw_pirelkuldendo e WHERE e.szla = s.eredeti) ORDER BY RAND() "
                             "LIMIT 1;"),
              {}});
    // When no document is waiting, the result is nullopt; otherwise only the key and the nav1 text
    // are set.
    if (!q.next())
        return std::nullopt;
    DocumentRef r;
    r.key = q.value(0).toInt();
    r.report = q.value(1).toString();
    return r;
}

std::optional<QString> DocumentStore::bankCurrency(int key) const {
    // The server function fn_szla_deviza works out the currency from the document's vat column.
    const std::optional<QVariant> v = queryFirstValue(
        QStringLiteral("SELECT fn_szla_deviza(vat) FROM szla WHERE szla = ?"), {key}, db_);
    // No row for the key gives nullopt, which a caller can tell apart from an empty currency.
    if (!v)
        return std::nullopt;
    return v->toString();
}

QString DocumentStore::warningText(int key) const {
    const std::optional<QVariant> v =
        queryFirstValue(QStringLiteral("SELECT figy_szoveg FROM szla WHERE szla = ?"), {key}, db_);
    // The result is empty both when the key has no row and when the text is NULL.
    return v ? v->toString() : QString();
}

QStringList DocumentStore::sellerBanks() const {
    return texts(db_, QStringLiteral("SELECT DISTINCT tbank FROM szla ORDER BY 1;"));
}

// UNION drops duplicates, so a name used both by an active payment type and by past documents
// appears once. A name kept only on documents still appears.
QStringList DocumentStore::paymentTypeNames() const {
    return texts(db_, QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE torolve = 'N' "
                                     "UNION SELECT DISTINCT fiztip_nev FROM szla ORDER BY 1;"));
}

bool DocumentStore::bookedLocked(int key) const {
    // LOCK IN SHARE MODE holds a shared lock on the row until the surrounding transaction ends, so
    // other transactions cannot change its booked state in the meantime.
    const std::optional<QVariant> v = queryFirstValue(
        QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ? LOCK IN SHARE MODE"), {key}, db_);
    // A missing row counts as not booked.
    return v && v->toString() == toSql(DocState::Booked);
}

} // namespace docdata
