// The bound statements of the document prints and the PDF copy.
#include "reports/data/PrintStore.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/transfer/ExportSource.h"
#include "master_data/data/Ugyfel.h"
#include "reports/engine/DataSource.h"

#include <QSqlQuery>
#include <algorithm>

namespace printdata {

namespace {

// A column of the document's header as the text the row holds.
Result<QString> headerText(const QString& column, int szla) {
    // Reads the whole header through the document store and takes one column from it by name; a
    // read error is passed on as the failure, and a document that is not found gives an empty
    // text.
    const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
    if (!d.ok())
        return Failure(d.error());
    return d.value() ? docdata::documentTable().value(*d.value(), column).toString() : QString();
}

// The customer of the document; nothing when either is missing.
Result<std::optional<masterdata::Ugyfel>> customerOf(int szla) {
    // Two reads: the document first, then its customer by the header's customer field; a document
    // that is not found gives an empty optional without asking the customer store.
    const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
    if (!d.ok())
        return Failure(d.error());
    if (!d.value())
        return std::optional<masterdata::Ugyfel>();
    return masterdata::UgyfelStore().read(d.value()->customer);
}

} // namespace

bool PrintStore::hasSerialNumbers(int szla) const {
    // Only the count is fetched; any count above zero answers true.
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor_gyszam WHERE szla = ?"), {szla},
                  0) > 0;
}

Result<QString> PrintStore::customerEmail(int szla) const {
    // A failed read of the document or the customer is passed on; no document and no customer both
    // give an empty address.
    const Result<std::optional<masterdata::Ugyfel>> u = customerOf(szla);
    if (!u.ok())
        return Failure(u.error());
    return u.value() ? u.value()->emil : QString();
}

Result<int> PrintStore::customerLanguage(int szla) const {
    const Result<std::optional<masterdata::Ugyfel>> u = customerOf(szla);
    if (!u.ok())
        return Failure(u.error());
    // The same two reads as the e-mail address; no document or no customer gives language 0.
    return u.value() ? u.value()->nyelv : 0;
}

// Each of booked, cancelled and kind reads the whole header again, so a caller asking for several
// of them reads the document several times.
Result<QString> PrintStore::booked(int szla) const {
    return headerText(QStringLiteral("konyvelve"), szla);
}

Result<QString> PrintStore::cancelled(int szla) const {
    return headerText(QStringLiteral("storno"), szla);
}

Result<QString> PrintStore::kind(int szla) const {
    return headerText(QStringLiteral("szlatip"), szla);
}

Result<int> PrintStore::paymentType(int szla) const {
    const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
    if (!d.ok())
        return Failure(d.error());
    // -1 stands for a document that is not found; a read error is passed on as the failure.
    return d.value() ? d.value()->paymentType : -1;
}

bool PrintStore::chequePayment(int fiztip) const {
    // The csekkes flag is read as text and judged by isYes; a payment type with no row hands it
    // the empty default.
    return isYes(
        sqlStr(QStringLiteral("SELECT csekkes FROM fiztip WHERE fiztip = ?"), {fiztip}, QString()));
}

Result<int> PrintStore::printCount(int szla) const {
    const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
    if (!d.ok())
        return Failure(d.error());
    // The print count sits among the header's further columns under nyomtatva; a document that is
    // not found, or a value that does not convert, reads as 0.
    return d.value() ? d.value()->further.value(QStringLiteral("nyomtatva")).toInt() : 0;
}

void PrintStore::addPrints(int szla, int copies) {
    // The document store changes the count; szlaMunka builds the work's label from the document
    // and the action's text.
    docdata::DocumentStore().addPrints(szla, copies,
                                       szlaMunka(szla, QStringLiteral("nyomtatásának számolása")));
}

int PrintStore::newestDocumentOf(int ugyfel) const {
    return docdata::DocumentStore().newestOfCustomer(ugyfel);
}

void PrintStore::recomputeTotals(int szla) {
    docdata::DocumentStore().recompute(szla);
}

void PrintStore::storePdf(int szla, const QByteArray& pdf) {
    // The existence test, the booked test and the write run in one transaction, and FOR UPDATE
    // makes the count a locking read for the rest of it.
    db::runTransaction(szlaMunka(szla, QStringLiteral("PDF másolatának mentése")), [&] {
        const bool exists =
            sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pdf WHERE szla = ? FOR UPDATE"),
                   {szla}, 0) > 0;
        // The copy of a booked document is final: the database refuses to
        // replace it, so the first one stays.
        const bool booked = docdata::DocumentStore().bookedLocked(szla);
        // A booked document that already has a copy leaves without writing; a booked document with
        // no copy yet still gets its first copy inserted below.
        if (exists && booked)
            return;
        // A draft's copy is overwritten in place and its rogzitve time set anew; the insert names
        // only pdf and szla.
        if (exists)
            sqlExec(QStringLiteral("UPDATE szla_pdf SET pdf = ?, rogzitve = NOW() WHERE szla = ?"),
                    {pdf, szla});
        else
            sqlExec(QStringLiteral("INSERT INTO szla_pdf (pdf, szla) VALUES (?, ?)"), {pdf, szla});
    });
}

void PrintStore::markSent(int szla) {
    docdata::DocumentStore().markSent(szla, szlaMunka(szla, QStringLiteral("küldöttnek jelölése")));
}

std::shared_ptr<rpt::Table> PrintStore::serialNumbers(int szla) const {
    // Sorted by line, then by the szla_sor_gyszam column, which fixes the order of the serial
    // numbers within one line.
    return readTableBound(QStringLiteral("SELECT sor, gyszam FROM szla_sor_gyszam WHERE szla = ? "
                                         "ORDER BY sor, szla_sor_gyszam"),
                          {szla});
}

std::shared_ptr<rpt::Table> readTableBound(const QString& sql, const QVariantList& values) {
    // Forward-only, high-precision reading: the rows are walked once, and DECIMAL values arrive as
    // exact text, which Table::fromQuery keeps exact.
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // execRows binds the values and runs the statement; its result is handed to clearRowValues
    // once the rows have been read.
    const qsizetype variables = execRows(mainDb(), q, sql, values, sql);
    auto t = std::make_shared<rpt::Table>(rpt::Table::fromQuery(q));
    // Every row is already copied into the table, so the row set is released before the remaining
    // results are drained.
    q.finish();
    // A procedure's call leaves its status result behind its rows.
    while (q.nextResult()) {
    }
    // The query is cleared and the bound values released only after every result is drained, so
    // the main connection has no pending result when the next statement comes.
    q.clear();
    clearRowValues(mainDb(), variables);
    return t;
}

std::shared_ptr<rpt::StreamTable> streamRows(const QString& sql, const QVariantList& values) {
    // sqlWithLiterals merges the statement and its values into one text, and the export source
    // runs that text.
    std::shared_ptr<TExportSource> src = sqlExportSource(sqlWithLiterals({sql, values}));
    // The first row is fetched before the column names are read; it stays unread in the source,
    // and pending tells the reader to hand it out without calling next again.
    const bool first = src->next();
    QStringList columns;
    for (const TExportField& f : src->fields())
        columns << f.name;
    const int n = static_cast<int>(columns.size());
    bool pending = first;
    // The reader holds its own copy of the source pointer, so the source stays open for as long as
    // the stream keeps the reader.
    auto reader = [src, n, pending](QVariantList& row) mutable {
        // After the first call, each call moves the source on; a false from next ends the stream,
        // and so does an empty result, where pending starts out false.
        if (!pending && !src->next())
            return false;
        pending = false;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QString t = src->text(i);
            // A null text becomes a null QVariant, so NULL stays apart from an empty string.
            row << (t.isNull() ? QVariant() : QVariant(t));
        }
        return true;
    };
    return std::make_shared<rpt::StreamTable>(columns, std::move(reader));
}

namespace {

// The pages of pagedRows: the page being handed out and where the next starts.
struct Pages {
    QString sql;
    QVariantList values;
    QList<int> keys; // columns of the key in the rows
    // Key values of the last row handed out; they are bound after Values for the next page and are
    // all null before the first page.
    QVariantList last;
    // Rows asked for by the next read; it doubles after each read up to 6400.
    int size = 100;
    std::shared_ptr<rpt::Table> page;
    int pos = 0;
    bool lastPage = false;

    void read() {
        // Each read binds Values, then the last key, then the page size, in that order, so the
        // procedure's parameters must come in that order.
        QVariantList bound = values;
        bound << last << size;
        page = readTableBound(sql, bound);
        pos = 0;
        // A page shorter than asked for is the last; a page that is exactly full is not known to
        // be the last, so one more read may come back empty.
        lastPage = page->rowCount() < size;
        // Page sizes run 100, 200, 400, 800, 1600, 3200, 6400, then stay at 6400.
        size = std::min(size * 2, 6400);
    }
};

} // namespace

std::shared_ptr<rpt::StreamTable> pagedRows(const QString& sql, const QVariantList& values,
                                            const QStringList& keyColumns) {
    // The page state is shared, so the reader lambda copies only the pointer and keeps the state
    // alive as long as the stream.
    auto p = std::make_shared<Pages>();
    p->sql = sql;
    p->values = values;
    // One null per key column for the first page.
    for (int i = 0; i < keyColumns.size(); ++i)
        p->last << QVariant();
    p->read();
    for (const QString& k : keyColumns)
        p->keys << p->page->columnIndex(k);
    const QStringList columns = p->page->columns();
    return std::make_shared<rpt::StreamTable>(columns, [p](QVariantList& row) {
        if (p->pos >= p->page->rowCount()) {
            if (p->lastPage)
                return false;
            p->read();
            // An empty page after a full one ends the stream.
            if (p->page->rowCount() == 0)
                return false;
        }
        const int n = static_cast<int>(p->page->columns().size());
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << p->page->value(p->pos, c);
        // The key of every row handed out is remembered, so the next page starts after the last
        // row the layout reached.
        for (int i = 0; i < p->keys.size(); ++i)
            p->last[i] = p->page->value(p->pos, p->keys[i]);
        ++p->pos;
        return true;
    });
}

} // namespace printdata
