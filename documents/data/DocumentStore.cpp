// Reads and writes document headers and lines with bound values, each write one guarded unit.
#include "documents/data/DocumentStore.h"
#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentColumns.h"

#include "foundation/codes/CodeTable.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/StatementCache.h"
#include "foundation/db/Tranzakcio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace docdata {

namespace {

// A counter row that is missing when a number is given (a new year, new
// series settings): the unit is rolled back, the row made, the unit re-run.
constexpr int kMissingCounter = 45001;
// Lines per call of szla_sorok_beir: their JSON text stays far below the
// server's packet limit (a longer document is written in several calls).
constexpr int kLinesPerStatement = 1000;

QString munka(int key, const QString& what) {
    return QStringLiteral("a(z) %1 azonosítójú bizonylat %2").arg(key).arg(what);
}

// A query that reads exact decimals (DECIMAL columns as text).
QSqlQuery exactQuery(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

// Runs Sql once with its values bound by the executor's rule (NULL, the
// empty text, Decimal as exact text).
QSqlQuery bound(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q = exactQuery(db);
    execBound(q, sql, values, QString());
    return q;
}

QVariant decimal(const Decimal& d) {
    return QVariant::fromValue(d);
}

bool yes(const QVariant& v) {
    return v.toString() == QLatin1String("I");
}

std::optional<QString> nullableText(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

Decimal dec(const QVariant& v) {
    return Decimal::fromVariant(v);
}

// Where the kind letter stands in the header read.
int kindColumnIndex() {
    static const int index = [] {
        const QList<db::Column<Document>>& cols = documentTable().columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].name == QLatin1String("szlatip"))
                return i;
        return -1;
    }();
    return index;
}

// The header read: the record's columns, then what it reads with the row.
QString headerSelect() {
    static const QString sql = [] {
        QStringList cols;
        for (const db::Column<Document>& c : documentTable().columns())
            cols << QStringLiteral("s.") + c.name;
        // Subqueries read without locks even when the header is locked.
        return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
               QStringLiteral(", (SELECT f.pirel FROM fiztip f WHERE f.fiztip = s.fiztip), "
                              "(SELECT COUNT(*) FROM szla_sor1 l WHERE l.szla = s.szla), "
                              "CURDATE() FROM szla s WHERE s.szla = ?");
    }();
    return sql;
}

// The record of the header row; a failure when its kind letter is no kind
// (a row another program wrote), with the letter named.
Result<Document> documentFrom(const QSqlQuery& q) {
    const Result<StoredKind> kind = storedKindFromSql(q.value(kindColumnIndex()).toString());
    if (!kind.ok())
        return Failure(kind.error());
    Document d;
    int i = 0;
    for (const db::Column<Document>& c : documentTable().columns())
        c.set(d, q.value(i++));
    d.paymentMethod = q.value(i++).toString();
    d.draftLines = q.value(i++).toInt();
    d.serverToday = q.value(i++).toDate();
    return d;
}

// Lines as szla_sorok_beir reads them: one JSON array, an array of values
// a line. Quantities and prices go as text, so they reach the server's
// DECIMAL columns exactly; texts are cut to their columns' widths.
QString linesJson(const QList<DocumentLine>& lines, qsizetype from, qsizetype n) {
    QJsonArray rows;
    for (qsizetype i = from; i < from + n; ++i) {
        const DocumentLine& l = lines[i];
        rows.append(QJsonArray{
            l.item.left(15), l.name.left(50), l.remark.left(255), l.quantity.toString(),
            l.unitPrice.toString(), l.vatCode, l.tariff.left(25),
            l.date.isValid() ? QJsonValue(l.date.toString(Qt::ISODate)) : QJsonValue(),
            l.eraseCode.left(25), l.job ? QJsonValue(l.job->left(20)) : QJsonValue(),
            l.grossPrice ? QStringLiteral("I") : QStringLiteral("N"), l.listPrice.toString(),
            l.remark2.left(255),
            l.service ? QJsonValue(*l.service ? QStringLiteral("I") : QStringLiteral("N"))
                      : QJsonValue()});
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// The new header's values, in the order szla_fej_keszit and the routines
// that call it take them first.
QVariantList newHeaderValues(const NewDocument& head) {
    return {head.customer,
            toSql(head.kind, head.letterKind),
            head.reverseCharge ? QStringLiteral("I") : QStringLiteral("N"),
            head.productFee ? QStringLiteral("I") : QStringLiteral("N"),
            head.user,
            head.site};
}

// Inserts draft lines numbered from first on; the caller holds the header.
// (The routine's last argument would write them into the booked table.)
void insertLines(db::StatementCache& statements, int key, int first,
                 const QList<DocumentLine>& lines) {
    const QString sql = QStringLiteral("CALL szla_sorok_beir(?, ?, ?, ?)");
    for (qsizetype from = 0; from < lines.size(); from += kLinesPerStatement) {
        const qsizetype n = std::min<qsizetype>(kLinesPerStatement, lines.size() - from);
        statements.run(sql,
                       {key, first + int(from), linesJson(lines, from, n), QStringLiteral("N")});
    }
}

void callWithKey(const QSqlDatabase& db, const char* sql, int key) {
    bound(db, QString::fromLatin1(sql), {key});
}

// The session variable a routine's OUT parameter lands in.
int sessionInt(const QSqlDatabase& db, const QString& variable) {
    QSqlQuery q = bound(db, QStringLiteral("SELECT ") + variable);
    if (!q.next())
        throw SqlError::fromQt(q.lastError());
    return q.value(0).toInt();
}

// Runs a unit that hands out a number (the counter row locked last) as one
// transaction that reads committed rows without gap locks, as the server's
// numbering routines do: copying and moving lines then locks only the rows
// written, and a workstation never waits on another's neighbouring rows.
// Inside a running unit the unit is simply part of it. The unit learns
// whether the transaction is its own: then its first routine starts it and
// its last commits it on the server (no round trips of their own, and the
// counter row is released at once); any error rolls it back here. A
// counter row that is missing rolls the unit back; makeCounter() makes it
// in a statement of its own and the unit runs again.
void runNumbering(const QSqlDatabase& dbIn, const db::RetryPolicy& retries, const QString& what,
                  const std::function<void(bool ownTransaction)>& unit,
                  const std::function<void()>& makeCounter) {
    QSqlDatabase db = dbIn;
    if (db::inTransactionUnit(db)) {
        unit(false);
        return;
    }
    for (int proba = 0;; ++proba) {
        try {
            db::runStatement(
                what,
                [&] {
                    try {
                        unit(true);
                    } catch (...) {
                        QSqlQuery rollback(db);
                        rollback.exec(QStringLiteral("ROLLBACK"));
                        throw;
                    }
                },
                db, retries);
            return;
        } catch (const SqlError& e) {
            if (e.number() != kMissingCounter || proba >= 2)
                throw;
            makeCounter();
        }
    }
}

} // namespace

DocumentStore::DocumentStore(QSqlDatabase db, db::RetryPolicy retries)
    : db_(std::move(db)), retries_(std::move(retries)),
      statements_(std::make_shared<db::StatementCache>(db_)) {}

QHash<QString, ColumnShape> DocumentStore::headerShapes() const {
    QHash<QString, ColumnShape> shapes;
    for (const db::ColumnFact& f : db::tableColumns(QStringLiteral("szla"), db_).columns) {
        ColumnShape c;
        if (f.length >= 0 && f.length < 65536)
            c.width = int(f.length);
        c.number = f.isNumber();
        shapes.insert(f.name, c);
    }
    return shapes;
}

DocumentRead DocumentStore::read(int key, Lock lock) const {
    QString sql = headerSelect();
    if (lock == Lock::ForUpdate)
        sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery q = bound(db_, sql, {key});
    if (!q.next())
        return std::optional<Document>();
    Result<Document> d = documentFrom(q);
    if (!d.ok())
        return Failure(d.error());
    return std::optional<Document>(std::move(d).value());
}

int DocumentStore::keyOfNumber(const QString& number) const {
    return firstInt(QStringLiteral("SELECT MIN(szla) FROM szla WHERE szlastr = ?"), {number}, 0,
                    db_);
}

bool DocumentStore::hasNumberOfTaxpayer(const QString& number, const QString& tax8) const {
    return firstInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE szlastr = ? AND "
                                   "LEFT(REPLACE(adoszam, '-', ''), 8) = ?"),
                    {number, tax8}, 0, db_) > 0;
}

bool DocumentStore::imported(int importId) const {
    return firstInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE szlaimpid = ?"), {importId}, 0,
                    db_) > 0;
}

bool DocumentStore::modified(int key) const {
    return firstInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE eredeti = ?"), {key}, 0, db_) >
           0;
}

QList<DocumentLine> DocumentStore::lines(int key, bool booked) const {
    // The line totals are the money views' (the server's one rule). The
    // DECIMAL columns come as their text (the driver would otherwise turn
    // each one into a double first, only to hand back the text), read once
    // into the record.
    QSqlQuery q = exactQuery(db_);
    q.setForwardOnly(true);
    execBound(
        q,
        QStringLiteral("SELECT l.szla, l.sor, l.cikkszam, l.cikkszam_nev, l.megjegyzes, "
                       "CAST(l.db AS CHAR), CAST(l.egysar AS CHAR), l.afakod, "
                       "CAST(l.afakulcs AS CHAR), CAST(l.netto AS CHAR), CAST(l.afa AS CHAR), "
                       "CAST(l.brutto AS CHAR), l.vtsz, l.mert, l.datum, l.adattorlokod, "
                       "l.munkaszam, l.bruttoalap, l.szolgaltatas, CAST(o.sornetto AS CHAR), "
                       "CAST(o.sorafa AS CHAR), CAST(o.sorbrutto AS CHAR), c.kategoria "
                       "FROM %1 l JOIN %2 o ON (o.szla = l.szla AND o.sor = l.sor) LEFT JOIN "
                       "cikkszam c ON (c.cikkszam = l.cikkszam) WHERE l.szla = ? ORDER BY l.sor")
            .arg(booked ? QStringLiteral("szla_sor") : QStringLiteral("szla_sor1"),
                 booked ? QStringLiteral("vw_sorosszeg") : QStringLiteral("vw_sorosszeg1")),
        QVariantList{key}, QString());
    QList<DocumentLine> out;
    // The driver knows the row count: the records are made in place, once.
    if (const int n = q.size(); n > 0)
        out.reserve(n);
    while (q.next()) {
        DocumentLine& l = out.emplaceBack();
        int i = 0;
        l.document = q.value(i++).toInt();
        l.line = q.value(i++).toInt();
        l.item = q.value(i++).toString();
        l.name = q.value(i++).toString();
        l.remark = q.value(i++).toString();
        l.quantity = dec(q.value(i++));
        l.unitPrice = dec(q.value(i++));
        l.vatCode = q.value(i++).toInt();
        l.vatRate = dec(q.value(i++));
        l.net = dec(q.value(i++));
        l.vat = dec(q.value(i++));
        l.gross = dec(q.value(i++));
        l.tariff = q.value(i++).toString();
        l.unit = q.value(i++).toString();
        l.date = q.value(i++).toDate();
        l.eraseCode = q.value(i++).toString();
        l.job = nullableText(q.value(i++));
        l.grossPrice = yes(q.value(i++));
        l.service = yes(q.value(i++));
        l.lineNet = dec(q.value(i++));
        l.lineVat = dec(q.value(i++));
        l.lineGross = dec(q.value(i++));
        l.category = q.value(i++).toString();
    }
    return out;
}

Totals DocumentStore::totals(int key, bool booked) const {
    QSqlQuery q =
        bound(db_,
              QStringLiteral("SELECT netto, afa, brutto, afaft FROM %1 WHERE "
                             "szla = ?")
                  .arg(booked ? QStringLiteral("vw_szlaosszeg") : QStringLiteral("vw_szlaosszeg1")),
              {key});
    Totals t;
    if (q.next()) {
        t.net = dec(q.value(0));
        t.vat = dec(q.value(1));
        t.gross = dec(q.value(2));
        t.vatHuf = dec(q.value(3));
    }
    return t;
}

int DocumentStore::createHeader(const NewDocument& head, bool startTransaction) {
    const QString sql =
        startTransaction
            ? QStringLiteral("CALL szla_uj_kezd(?, ?, ?, ?, ?, ?, @pennar_uj_szla)")
            : QStringLiteral("CALL szla_fej_keszit(?, ?, ?, ?, ?, ?, @pennar_uj_szla)");
    statements_->run(sql, newHeaderValues(head));
    return sessionInt(db_, QStringLiteral("@pennar_uj_szla"));
}

int DocumentStore::createInOneCall(const NewDocument& head, const QList<DocumentLine>& lines) {
    // The last argument would book the document in the same call; a new
    // document is always saved as a draft first.
    const QString sql = QStringLiteral("CALL szla_uj_zar(?, ?, ?, ?, ?, ?, ?, ?, @pennar_uj_szla)");
    statements_->run(sql, newHeaderValues(head)
                              << linesJson(lines, 0, lines.size()) << QStringLiteral("N"));
    return sessionInt(db_, QStringLiteral("@pennar_uj_szla"));
}

int DocumentStore::create(const NewDocument& head, const QList<DocumentLine>& lines) {
    int key = 0;
    runNumbering(
        db_, retries_, QStringLiteral("az új bizonylat mentése"),
        [&](bool own) {
            // A transaction of its own is one call of the server's: header,
            // lines, totals and, for the kinds numbered when made, the number
            // (the counter row locked last) and the commit, with no round
            // trip between them.
            if (own && lines.size() <= kLinesPerStatement) {
                key = createInOneCall(head, lines);
                return;
            }
            key = createHeader(head, own);
            insertLines(*statements_, key, 1, lines);
            callWithKey(db_, own ? "CALL szla_uj_lezar_zar(?)" : "CALL szla_uj_lezar(?)", key);
        },
        [&] { makeCounter(toSql(head.kind, head.letterKind)); });
    return key;
}

void DocumentStore::makeCounter(const QString& kind) {
    db::runStatement(
        QStringLiteral("a(z) %1 bizonylatfajta számlálójának létrehozása").arg(kind),
        [&] { bound(db_, QStringLiteral("CALL szamlalo_keszit_tip(?)"), {kind}); }, db_, retries_);
}

bool DocumentStore::bookInUnit(int key) {
    statements_->run(QStringLiteral("CALL szla_konyvel(?, @pennar_konyvelt)"), {key});
    return sessionInt(db_, QStringLiteral("@pennar_konyvelt")) == 1;
}

int DocumentStore::appendLines(int key, const QList<DocumentLine>& lines) {
    int last = 0;
    db::runTransaction(
        munka(key, QStringLiteral("tételeinek mentése")),
        [&] {
            // Each statement prepared once for the store's life: an editor
            // adding line after line sends only their runs.
            QSqlQuery& fej = statements_->run(
                QStringLiteral("SELECT s.konyvelve, (SELECT COALESCE(MAX(l.sor), 0) FROM "
                               "szla_sor1 l WHERE l.szla = s.szla) FROM szla s WHERE s.szla = ? "
                               "FOR UPDATE"),
                {key});
            if (!fej.next())
                throw SqlError(QStringLiteral("A bizonylat nem létezik."), 0);
            const bool booked = yes(fej.value(0));
            const int first = fej.value(1).toInt() + 1;
            fej.finish();
            if (booked)
                throw SqlError(QStringLiteral("Könyvelt bizonylat tételei nem módosíthatók."), 0);
            insertLines(*statements_, key, first, lines);
            statements_->run(QStringLiteral("CALL szla_osszesit(?)"), {key});
            last = first + int(lines.size()) - 1;
        },
        db_, retries_);
    return last;
}

int DocumentStore::writeColumns(int key, const QList<QPair<QString, QVariant>>& values,
                                const QString& also, const QString& condition,
                                const QList<QPair<QString, QVariant>>& extra) const {
    QStringList names;
    for (const auto& cv : values)
        names << cv.first;
    db::BoundValues bound = values;
    bound.append({QString::fromLatin1(db::kOldKey), key});
    bound.append(extra);
    QSqlQuery q = db::runBound(db_, documentTable().updateSql(names, also, condition), bound);
    return q.numRowsAffected();
}

namespace {

// The columns of Values, each one checked to be in the set Group of the
// column table: their names come from code, never from data.
void checkIn(const QList<QPair<QString, QVariant>>& values, unsigned group, const char* what) {
    const QStringList allowed = documentTable().columnsIn(group);
    for (const auto& cv : values)
        if (!allowed.contains(cv.first))
            throw std::logic_error(std::string("not ") + what + ": " + cv.first.toStdString());
}

} // namespace

Result<void> DocumentStore::saveHeaderColumns(int key, int version,
                                              const QList<QPair<QString, QVariant>>& values,
                                              const std::function<void()>& after, bool recompute) {
    checkIn(values, DocumentColumns::HeaderEditor, "an editable document column");
    bool saved = false;
    db::runTransaction(
        munka(key, QStringLiteral("fejének mentése")),
        [&] {
            saved = writeColumns(key, values, QStringLiteral("valtozat = valtozat + 1"),
                                 QStringLiteral("valtozat = :olvasott_valtozat"),
                                 {{QStringLiteral("olvasott_valtozat"), version}}) > 0;
            if (!saved)
                return;
            if (recompute)
                callWithKey(db_, "CALL szla_osszesit(?)", key);
            if (after)
                after();
        },
        db_, retries_);
    if (!saved)
        return Failure(QStringLiteral("A bizonylatot időközben más módosította, a módosítás nem "
                                      "került mentésre."));
    return {};
}

Result<void> DocumentStore::saveHeader(const Document& d, const std::function<void()>& after,
                                       bool recompute) {
    QList<QPair<QString, QVariant>> values;
    for (const auto& cv : documentTable().valuesIn(d, DocumentColumns::HeaderEditor)) {
        // A flag nobody has decided keeps what the row holds.
        if (documentTable().column(cv.first)->kind == db::ColumnKind::OptionalFlag &&
            cv.second.isNull())
            continue;
        values.append(cv);
    }
    return saveHeaderColumns(d.key, d.version, values, after, recompute);
}

Result<void> DocumentStore::saveClauses(int key, const DocumentClauses& clauses) {
    const Failure booked(
        QStringLiteral("A bizonylat már könyvelve lett, a záradékok nem menthetők."));
    Document d;
    d.clauses = clauses;
    const QList<QPair<QString, QVariant>> values =
        documentTable().valuesIn(d, DocumentColumns::Clauses);
    bool saved = false;
    db::runTransaction(
        munka(key, QStringLiteral("záradékainak mentése")),
        [&] {
            saved = false;
            QSqlQuery lock = bound(
                db_, QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ? FOR UPDATE"), {key});
            if (!lock.next() || !isDraft(lock.value(0)))
                return;
            lock.finish();
            writeColumns(key, values);
            saved = true;
        },
        db_, retries_);
    if (!saved)
        return booked;
    return {};
}

void DocumentStore::setLineText(int key, int line, LineText which, const QString& value) {
    const QString column = which == LineText::Name     ? QStringLiteral("cikkszam_nev")
                           : which == LineText::Remark ? QStringLiteral("megjegyzes")
                                                       : QStringLiteral("adattorlokod");
    const int width = which == LineText::Name ? 50 : which == LineText::Remark ? 255 : 25;
    db::runStatement(
        munka(key, QStringLiteral("tételének mentése")),
        [&] {
            bound(db_,
                  QStringLiteral("UPDATE szla_sor1 SET %1 = ? WHERE szla = "
                                 "? AND sor = ?")
                      .arg(column),
                  {value.left(width), key, line});
        },
        db_, retries_);
}

void DocumentStore::setLinePrice(int key, int line, const Decimal& price, bool gross) {
    db::runTransaction(
        munka(key, QStringLiteral("tételének mentése")),
        [&] {
            // The per-unit amounts from the price and the line's rate, by the
            // money functions' rule; bruttoalap is set last, after they read it.
            const QString flag = gross ? QStringLiteral("I") : QStringLiteral("N");
            bound(db_,
                  QStringLiteral("UPDATE szla_sor1 SET egysar = fn_egysar_netto(?, ?, afakulcs), "
                                 "netto = egysar, afa = fn_egysar_afa(?, ?, afakulcs), "
                                 "brutto = fn_egysar_brutto(?, ?, afakulcs), bruttoalap = ? "
                                 "WHERE szla = ? AND sor = ?"),
                  {decimal(price), flag, decimal(price), flag, decimal(price), flag, flag, key,
                   line});
            callWithKey(db_, "CALL szla_osszesit(?)", key);
        },
        db_, retries_);
}

void DocumentStore::setLineQuantity(int key, int line, const Decimal& quantity) {
    db::runTransaction(
        munka(key, QStringLiteral("tételének mentése")),
        [&] {
            bound(db_, QStringLiteral("UPDATE szla_sor1 SET db = ? WHERE szla = ? AND sor = ?"),
                  {decimal(quantity), key, line});
            callWithKey(db_, "CALL szla_osszesit(?)", key);
        },
        db_, retries_);
}

void DocumentStore::deleteLine(int key, int line) {
    db::runStatement(
        munka(key, QStringLiteral("tételének törlése")),
        [&] {
            bound(db_, QStringLiteral("CALL sp_sortorol(?, ?)"), {key, line});
        },
        db_, retries_);
}

void DocumentStore::swapLines(int key, int first, int second) {
    db::runStatement(
        munka(key, QStringLiteral("tételeinek cseréje")),
        [&] {
            bound(db_, QStringLiteral("CALL sp_sorcsere(?, ?, ?)"), {key, first, second});
        },
        db_, retries_);
}

void DocumentStore::setReverseCharge(int key, int vatCode) {
    db::runTransaction(
        munka(key, QStringLiteral("fordított adózásra állítása")),
        [&] {
            writeColumns(key,
                         {{QStringLiteral("fa"), toSql(YesNo::Yes)},
                          {QStringLiteral("afas"), toSql(YesNo::No)}},
                         QStringLiteral("brutto = netto, afa = 0"));
            bound(db_,
                  QStringLiteral("UPDATE szla_sor1 SET afakod = ?, afakulcs = "
                                 "0, afa = 0, brutto = netto, bruttoalap = "
                                 "'N' WHERE szla = ?"),
                  {vatCode, key});
            callWithKey(db_, "CALL szla_osszesit(?)", key);
        },
        db_, retries_);
}

void DocumentStore::setCustomer(int key, int customer) {
    db::runStatement(
        munka(key, QStringLiteral("vevőjének beállítása")),
        [&] {
            bound(db_, QStringLiteral("CALL sp_setugyfel(?, ?)"), {key, customer});
        },
        db_, retries_);
}

void DocumentStore::setCurrency(int key, const QString& currency, const Decimal& rate) {
    db::runTransaction(
        munka(key, QStringLiteral("devizanemének beállítása")),
        [&] {
            bound(db_, QStringLiteral("CALL sp_setvat(?, ?, ?)"), {key, currency, decimal(rate)});
        },
        db_, retries_);
}

// The routine is a transaction of its own: the guard runs it as one
// statement and calls it again after a conflict it rolled back whole.
int DocumentStore::generateRecurring(int customer, const QString& kind, const QDate& end,
                                     const QString& user, int key) {
    int made = 0;
    db::runStatement(
        QStringLiteral("a rendszeres tételek számlázása"),
        [&] {
            made = callForInt(db_, QStringLiteral("sp_genrendszeres"), {customer},
                              {kind.left(1), end, user.left(15), key});
        },
        db_, retries_);
    return made;
}

void DocumentStore::cancelOther(int key) {
    db::runStatement(
        munka(key, QStringLiteral("sztornózása")),
        [&] { callWithKey(db_, "CALL sp_bizsztorno(?)", key); }, db_, retries_);
}

void DocumentStore::setPackaging(int key) {
    db::runStatement(
        munka(key, QStringLiteral("csomagolási adatainak beállítása")),
        [&] { callWithKey(db_, "CALL sp_szlasetcsom(?)", key); }, db_, retries_);
}

// The numbering routine is a transaction of its own (the counter row locked
// last): the guard runs it as a statement and calls it again after a
// conflict, which the routine rolled back whole.
int DocumentStore::deliveryNumber(int key) {
    int number = 0;
    db::runStatement(
        munka(key, QStringLiteral("szállítólevélszámának kiadása")),
        [&] { number = callForInt(db_, QStringLiteral("sp_szallevszam"), {key}); }, db_, retries_);
    return number;
}

bool DocumentStore::closeExpiredOffer(int key, const QString& what) {
    return db::runTransactionValue(
        what,
        [&] {
            // The header is locked and read again: a document booked since
            // its key was read is left alone.
            QSqlQuery state = bound(
                db_, QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ? FOR UPDATE"), {key});
            if (!state.next() || !isDraft(state.value(0)))
                return false;
            state.finish();
            callWithKey(db_, "CALL szla_sorok_atmozgat(?)", key);
            writeColumns(key, {{QStringLiteral("storno"), toSql(YesNo::Yes)},
                               {QStringLiteral("konyvelve"), toSql(DocState::Booked)}});
            return true;
        },
        db_, retries_);
}

void DocumentStore::recompute(int key) {
    db::runStatement(
        munka(key, QStringLiteral("összesítése")),
        [&] { callWithKey(db_, "CALL sp_szlaosszar(?)", key); }, db_, retries_);
}

void DocumentStore::write(const QString& what, int key,
                          const QList<QPair<QString, QVariant>>& values, const QString& also,
                          const QString& condition, const QList<QPair<QString, QVariant>>& extra) {
    db::runStatement(
        what, [&] { writeColumns(key, values, also, condition, extra); }, db_, retries_);
}

void DocumentStore::addPrints(int key, int copies, const QString& what) {
    write(what, key, {}, QStringLiteral("nyomtatva = COALESCE(nyomtatva, 0) + :peldany"), {},
          {{QStringLiteral("peldany"), std::max(1, copies)}});
}

void DocumentStore::markSent(int key, const QString& what) {
    write(what, key, {{QStringLiteral("kuldve"), toSql(YesNo::Yes)}});
}

// A forint remainder under one forint left by a payment counts as paid: the
// server's routine settles the booked forint documents that were paid (a
// booked document's paid total changes only through the payment routines).
void DocumentStore::settleRoundingRemainders() {
    db::runStatement(
        QStringLiteral("a fillérmaradékok rendezése"),
        [&] { callRoutineForInts(db_, QStringLiteral("sp_fillermaradek_rendez"), {}); }, db_,
        retries_);
}

void DocumentStore::setExternalOriginal(int key, const QString& number) {
    write(munka(key, QStringLiteral("eredeti számának mentése")), key,
          {{QStringLiteral("elozmenynelkul"), toSql(YesNo::Yes)},
           {QStringLiteral("eredetistr"), number.left(50)},
           {QStringLiteral("modositdb"), 1}});
}

void DocumentStore::setAdvanceLink(int key, int line, int advance) {
    db::runStatement(
        munka(key, QStringLiteral("előleg hivatkozásának mentése")),
        [&] {
            bound(db_,
                  QStringLiteral("UPDATE szla_sor1 SET elolegszla = ? WHERE szla = ? AND sor = ?"),
                  {advance, key, line});
        },
        db_, retries_);
}

void DocumentStore::setImported(int key, int importId, const QString& plate) {
    write(munka(key, QStringLiteral("betöltési azonosítójának mentése")), key,
          {{QStringLiteral("szlaimpid"), importId}, {QStringLiteral("rendszam"), plate.left(20)}});
}

void DocumentStore::setSupplierNumber(int key, const QString& number) {
    write(munka(key, QStringLiteral("számának mentése")), key,
          {{QStringLiteral("szlastr"), number.left(50)}});
}

void DocumentStore::setIssued(int key, const QDate& date) {
    write(munka(key, QStringLiteral("keltének mentése")), key,
          {{QStringLiteral("dat_kiadva"), date}}, {}, QStringLiteral("konyvelve = :tervezet"),
          {{QStringLiteral("tervezet"), toSql(DocState::Draft)}});
}

void DocumentStore::markForReport(int key) {
    write(munka(key, QStringLiteral("jelölése")), key,
          {{QStringLiteral("kellpirel"), toSql(YesNo::Yes)}});
}

void DocumentStore::markUploadFailed(int key) {
    write(munka(key, QStringLiteral("jelölése")), key,
          {{QStringLiteral("kesz"), toSql(YesNo::No)}});
}

void DocumentStore::setReportState(int key, const ReportState& state, const QString& what) {
    QList<QPair<QString, QVariant>> values;
    if (state.sent)
        values.append({QStringLiteral("nav1"), *state.sent});
    if (state.status)
        values.append({QStringLiteral("nav2"), *state.status});
    if (state.transaction)
        values.append({QStringLiteral("trid"), *state.transaction});
    if (values.isEmpty())
        return;
    checkIn(values, DocumentColumns::ReportState, "a report state column");
    write(what, key, values);
}

void DocumentStore::markReportAsked(int key, const QString& what) {
    write(what, key, {}, QStringLiteral("pirelido = NOW()"));
}

bool DocumentStore::markReportSending(int key, const QString& jel, const QString& what) {
    return db::runTransactionValue(
        what, [&] { return callForInt(db_, QStringLiteral("sp_pirel_kuldes"), {key}, {jel}) == 1; },
        db_, retries_);
}

void DocumentStore::setWarning(int key, const QString& text) {
    const QString flag = toSql(text.trimmed().isEmpty() ? YesNo::No : YesNo::Yes);
    db::runTransaction(
        QStringLiteral("a figyelmeztetés mentése"),
        [&] {
            // The routine writes the warning of an item, a customer or (list
            // 2) a document.
            bound(db_, QStringLiteral("CALL sp_figy(2, ?, '', ?, ?)"),
                  {key, flag, text.isNull() ? QStringLiteral("") : text});
        },
        db_, retries_);
}

void DocumentStore::stampBookingAttempt(int key) {
    write(munka(key, QStringLiteral("könyvelése")), key, {},
          QStringLiteral("dat_konyvelve_utc = UTC_TIMESTAMP()"));
}

void DocumentStore::prepareBooking(int key) {
    db::runStatement(
        munka(key, QStringLiteral("könyvelése")),
        [&] { callWithKey(db_, "CALL szla_szamlalo_elore(?)", key); }, db_, retries_);
}

// The routines below are transactions of their own on the server; the
// guard re-runs them on a conflict.
bool DocumentStore::book(int key) {
    bool booked = false;
    if (db::inTransactionUnit(db_)) {
        // sp_konyveles is a transaction of its own and would commit the
        // caller's unit half done: the booking becomes part of the unit.
        booked = bookInUnit(key);
        return booked;
    }
    db::runStatement(
        munka(key, QStringLiteral("könyvelése")),
        [&] { booked = callForInt(db_, QStringLiteral("sp_konyveles"), {key}) == 1; }, db_,
        retries_);
    return booked;
}

int DocumentStore::cancel(int key, const QString& user) {
    int uj = 0;
    db::runStatement(
        munka(key, QStringLiteral("sztornózása")),
        [&] { uj = callForInt(db_, QStringLiteral("sp_szlasztorno"), {key}, {user}); }, db_,
        retries_);
    return uj;
}

int DocumentStore::copy(int key, const QString& kind, int n, const QString& user) {
    int uj = 0;
    db::runStatement(
        munka(key, QStringLiteral("másolása")),
        [&] {
            uj = callForInt(db_, QStringLiteral("sp_szlamasol"), {key}, {kind, n, user});
        },
        db_, retries_);
    return uj;
}

int DocumentStore::fulfil(int key, const QString& kind, bool again, const QString& user) {
    int uj = 0;
    db::runStatement(
        munka(key, QStringLiteral("teljesítése")),
        [&] {
            uj = callForInt(db_, QStringLiteral("sp_teljesul"), {key},
                            {kind, again ? QStringLiteral("I") : QStringLiteral("N"), user});
        },
        db_, retries_);
    return uj;
}

int DocumentStore::settlePaidFlags(int customer) {
    int settled = 0;
    db::runStatement(
        QStringLiteral("a kiegyenlített bizonylatok fizetettnek jelölése"),
        [&] { settled = callForInt(db_, QStringLiteral("sp_fizetve_rendez"), {customer}); }, db_,
        retries_);
    return settled;
}

int DocumentStore::voucherNumber(int key) {
    int number = 0;
    db::runStatement(
        munka(key, QStringLiteral("pénztárbizonylat-számának kiadása")),
        [&] { number = callForInt(db_, QStringLiteral("sp_penztarbiz"), {key}); }, db_, retries_);
    return number;
}

Result<int> DocumentStore::combine(int customer, const QString& workstation, DocKind kind,
                                   const QString& user) {
    QList<int> row;
    db::runStatement(
        QStringLiteral("a(z) %1 azonosítójú ügyfél összevont számlájának elkészítése")
            .arg(customer),
        [&] {
            row = callRoutineForInts(db_, QStringLiteral("sp_szlakeszit_ossz"), {customer},
                                     {workstation, toSql(kind), user});
        },
        db_, retries_);
    // The routine's second value says why it made nothing.
    switch (row.value(1)) {
    case 0:
        return row.value(0);
    case 1:
        return Failure(QStringLiteral("Nincs tétel jelölve"));
    case 2:
        return Failure(
            QStringLiteral("Ezt a bizonylatot közben egy másik munkahelyen teljesítették."));
    case 3:
        return Failure(QStringLiteral("A jelölt bizonylatok devizaneme eltér, nem kerülhetnek egy "
                                      "számlára."));
    }
    throw std::logic_error("sp_szlakeszit_ossz answered an unknown refusal");
}

int DocumentStore::makeDataCorrection(int invoice, const QString& user) {
    int uj = 0;
    db::runStatement(
        munka(invoice, QStringLiteral("módosító okiratának elkészítése")),
        [&] { uj = callForInt(db_, QStringLiteral("sp_szlamodosit"), {invoice}, {user}); }, db_,
        retries_);
    return uj;
}

namespace {

// The buyer's address text from the header's address parts.
const char* const kBuyerAddress =
    "fn_cimstr(szla_irsz, szla_varos, szla_kerulet, szla_cim, szla_kozterulet, szla_hazszam, "
    "szla_epulet, szla_lepcsohaz, szla_szint, szla_ajto, szla_hrsz)";

} // namespace

Result<void> DocumentStore::recordCorrection(int key, const Correction& c) {
    QList<QPair<QString, QVariant>> columns;
    auto text = [&](const char* column, const std::optional<QString>& v) {
        if (v)
            columns.append({QString::fromLatin1(column), *v});
    };
    auto date = [&](const char* column, const std::optional<QDate>& v) {
        if (v)
            columns.append({QString::fromLatin1(column), *v});
    };
    text("ugyfel_nev", c.customerName);
    text("adoszam", c.taxNumber);
    text("kozadoszam", c.euTaxNumber);
    if (c.address) {
        const BuyerAddress& a = *c.address;
        text("szla_irsz", a.postCode);
        text("szla_varos", a.city);
        text("szla_kerulet", a.district);
        text("szla_cim", a.street);
        text("szla_kozterulet", a.streetKind);
        text("szla_hazszam", a.houseNumber);
        text("szla_epulet", a.building);
        text("szla_lepcsohaz", a.staircase);
        text("szla_szint", a.floor);
        text("szla_ajto", a.door);
    }
    date("dat_szallhat", c.fulfilled);
    if (c.paymentType) {
        columns.append({QStringLiteral("fiztip"), c.paymentType->first});
        columns.append({QStringLiteral("fiztip_nev"), c.paymentType->second.left(25)});
    }
    date("dat_fizhat", c.due);
    text("megjegyzes", c.remark);
    checkIn(columns, DocumentColumns::CorrectedData, "a corrected column");
    QList<QPair<QString, QVariant>> values = {{QStringLiteral("szlamodadat"), c.code},
                                              {QStringLiteral("szlamodadat_nev"), c.name.left(50)}};
    values.append(columns);
    // Assignments run left to right: the address text reads the new parts.
    QString also;
    if (c.correctValue)
        values.append({QStringLiteral("helyesertek"), c.correctValue->left(99)});
    else
        also = QStringLiteral("helyesertek = LEFT(%1, 99), ").arg(QLatin1String(kBuyerAddress));
    also += QStringLiteral("valtozat = valtozat + 1");
    bool saved = false;
    db::runTransaction(
        munka(key, QStringLiteral("javított adatának mentése")),
        [&] {
            saved = writeColumns(key, values, also,
                                 QStringLiteral("szlatip = :javito AND konyvelve = :tervezet AND "
                                                "kesz = :nem_kesz"),
                                 {{QStringLiteral("javito"), toSql(DocKind::DataModifying)},
                                  {QStringLiteral("tervezet"), toSql(DocState::Draft)},
                                  {QStringLiteral("nem_kesz"), toSql(YesNo::No)}}) == 1;
        },
        db_, retries_);
    if (!saved)
        return Failure(QStringLiteral("Az okirat már le van zárva, nem módosítható."));
    return {};
}

// ---- payments ----------------------------------------------------------------------

namespace {

// One payment by the server's routine inside the running unit, its
// arguments bound (execRows); the routine's one row comes back as text
// (exact decimals).
PaymentResult callPay(const QSqlDatabase& db, int key, const Decimal& amount, const QDate& date,
                      const QString& reference, const QString& user) {
    QSqlQuery q = exactQuery(db);
    const qsizetype variables =
        execRows(db, q, QStringLiteral("CALL sp_kifizet(?, ?, ?, ?, ?)"),
                 {key, decimal(amount), date, reference.left(50), user.left(15)}, QString());
    PaymentResult r;
    if (q.next()) {
        r.recorded = dec(q.value(0));
        r.rest = dec(q.value(1));
        r.paid = yes(q.value(2));
    }
    while (q.nextResult()) {
    }
    q.clear();
    clearRowValues(db, variables);
    return r;
}

} // namespace

std::optional<PaymentState> DocumentStore::paymentState(int key) const {
    QSqlQuery q = bound(db_,
                        QStringLiteral("SELECT brutto, penzfizetve, fizetve, storno, "
                                       "dat_fizetve, fizbiz, vat, ugyfel, kerek FROM szla "
                                       "WHERE szla = ?"),
                        {key});
    if (!q.next())
        return std::nullopt;
    PaymentState p;
    p.gross = dec(q.value(0));
    p.paid = dec(q.value(1));
    p.paidFlag = yes(q.value(2));
    p.cancelled = yes(q.value(3));
    p.paidOn = q.value(4).toDate();
    p.reference = q.value(5).toString();
    p.currency = q.value(6).toString();
    p.customer = q.value(7).toInt();
    p.rounding = dec(q.value(8));
    return p;
}

PaymentResult DocumentStore::pay(int key, const Decimal& amount, const QDate& date,
                                 const QString& reference, const QString& user) {
    return db::runTransactionValue(
        munka(key, amount.isNegative() ? QStringLiteral("kifizetésének visszavonása")
                                       : QStringLiteral("kifizetése")),
        [&] { return callPay(db_, key, amount, date, reference, user); }, db_, retries_);
}

namespace {

// The invoices of a currency: a forint document may name its currency
// with an empty text.
const char* const kCurrencyCond = "(vat = ? OR (? = 'HUF' AND vat = ''))";

} // namespace

Decimal DocumentStore::openDebt(int customer, const QString& currency) const {
    QSqlQuery q = bound(db_,
                        QStringLiteral("SELECT COALESCE(SUM(hatralek), 0) FROM "
                                       "vw_kifizetendo WHERE ugyfel = ? AND %1")
                            .arg(QLatin1String(kCurrencyCond)),
                        {customer, currency, currency});
    return q.next() ? dec(q.value(0)) : Decimal();
}

RepaymentResult DocumentStore::repayDebt(int customer, const QString& currency,
                                         const Decimal& amount, const QDate& date,
                                         const QString& reference, const QString& user) {
    return db::runTransactionValue(
        QStringLiteral("a(z) %1 azonosítójú ügyfél tartozásának törlesztése").arg(customer),
        [&] {
            RepaymentResult r;
            r.rest = amount;
            // The invoices as they stand now, their rows locked in key order
            // (the order every payment takes them in), so two repayments of
            // one customer wait for each other instead of paying twice.
            QSqlQuery q = bound(db_,
                                QStringLiteral("SELECT s.szla FROM szla s WHERE s.szla IN "
                                               "(SELECT szla FROM vw_kifizetendo WHERE "
                                               "ugyfel = ? AND %1) ORDER BY s.szla FOR "
                                               "UPDATE")
                                    .arg(QLatin1String(kCurrencyCond)),
                                {customer, currency, currency});
            QList<int> keys;
            while (q.next())
                keys << q.value(0).toInt();
            for (int key : keys) {
                if (r.rest <= Decimal())
                    break;
                const PaymentResult p = callPay(db_, key, r.rest, date, reference, user);
                if (p.recorded.isZero())
                    continue;
                r.recorded += p.recorded;
                r.rest -= p.recorded;
                r.documents << key;
            }
            return r;
        },
        db_, retries_);
}

} // namespace docdata
