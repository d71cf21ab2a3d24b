// The per-workstation document marks.
#include "documents/data/SzlaJelolStore.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>

namespace docdata {

namespace {

// Runs Text with the workstation first and then the condition's values.
void execWith(const QString& text, const QString& gep, const SqlCond& cond) {
    // The workstation is bound first because each statement built here puts its gep placeholder
    // before the condition's text. In markAll, for example, "SELECT ?, szla FROM szla WHERE
    // <cond>" takes gep and then the condition's values in their order.
    QVariantList values{gep};
    values += cond.values;
    QSqlQuery q(mainDb());
    execBound(q, text, values);
}

QString condText(const SqlCond& cond) {
    // An empty condition becomes "1 = 1", so markAll, unmarkAll and invert then act on every
    // document in table szla.
    return cond.isEmpty() ? QStringLiteral("1 = 1") : cond.text;
}

} // namespace

void SzlaJelolStore::clearAll() {
    // Only rows with this workstation's gep are deleted, so the marks of other workstations stay.
    db::runStatement(
        QStringLiteral("a jelölések törlése"),
        [this] { sqlExec(QStringLiteral("DELETE FROM szla_jelol WHERE gep = ?;"), {gep_}); },
        mainDb());
}

void SzlaJelolStore::toggle(int szla) {
    db::runTransaction(QStringLiteral("a számla jelölése"), [this, szla] {
        QSqlQuery q(mainDb());
        execBound(q, QStringLiteral("DELETE FROM szla_jelol WHERE gep = ? AND szla = ?;"),
                  {gep_, szla});
        // The delete also shows whether a mark existed. When it removed no row, the document was
        // unmarked and is marked instead. The insert selects from szla, so a key with no document
        // adds nothing.
        if (q.numRowsAffected() == 0)
            sqlExec(QStringLiteral("INSERT INTO szla_jelol (gep, szla) SELECT ?, szla FROM szla "
                                   "WHERE szla = ?;"),
                    {gep_, szla});
    });
}

void SzlaJelolStore::markAll(const SqlCond& cond) {
    db::runStatement(
        QStringLiteral("a számlák jelölése"),
        [&] {
            // INSERT IGNORE skips documents that are already marked, so running it twice still
            // leaves one mark per document.
            execWith(QStringLiteral("INSERT IGNORE INTO szla_jelol (gep, szla) SELECT ?, szla "
                                    "FROM szla WHERE ") +
                         condText(cond) + QLatin1Char(';'),
                     gep_, cond);
        },
        mainDb());
}

void SzlaJelolStore::unmarkAll(const SqlCond& cond) {
    db::runStatement(
        QStringLiteral("a számlák jelölésének törlése"),
        [&] {
            // The condition sits in parentheses so that an OR inside it cannot get around the
            // j.gep = ? filter.
            execWith(QStringLiteral("DELETE j FROM szla_jelol j JOIN szla ON (szla.szla = j.szla) "
                                    "WHERE j.gep = ? AND (") +
                         condText(cond) + QStringLiteral(");"),
                     gep_, cond);
        },
        mainDb());
}

void SzlaJelolStore::invert(const SqlCond& cond) {
    // New marks come in as 'I', the marks already there are turned 'T' and
    // go; then the new ones are plain marks again.
    db::runTransaction(QStringLiteral("a számlák jelölésének megfordítása"), [&] {
        execWith(QStringLiteral("INSERT INTO szla_jelol (gep, szla, fordit) SELECT ?, szla, 'I' "
                                "FROM szla WHERE ") +
                     condText(cond) + QStringLiteral(" ON DUPLICATE KEY UPDATE fordit = 'T';"),
                 gep_, cond);
        // All three statements run in one transaction callback, so the 'I' and 'T' states exist
        // only between these steps.
        sqlExec(QStringLiteral("DELETE FROM szla_jelol WHERE gep = ? AND fordit = 'T';"), {gep_});
        sqlExec(
            QStringLiteral("UPDATE szla_jelol SET fordit = 'N' WHERE gep = ? AND fordit = 'I';"),
            {gep_});
    });
}

int SzlaJelolStore::markKeys(const QList<int>& keys) {
    int marked = 0;
    db::runTransaction(QStringLiteral("a számlák jelölése azonosító szerint"), [&] {
        // The count is reset at the start of the callback, so it starts from zero each time the
        // callback runs.
        marked = 0;
        for (const int k : keys) {
            // Keys of zero or less are skipped without sending a query.
            if (k <= 0)
                continue;
            QSqlQuery q(mainDb());
            execBound(q,
                      QStringLiteral("INSERT IGNORE INTO szla_jelol (gep, szla) SELECT ?, szla "
                                     "FROM szla WHERE szla = ?;"),
                      {gep_, k});
            // A key counts only when the insert added a row. A key that is already marked or has
            // no document affects 0 rows, so a key repeated in Keys is counted once.
            marked += q.numRowsAffected() > 0 ? 1 : 0;
        }
    });
    return marked;
}

bool SzlaJelolStore::isMarked(int szla) const {
    // The query counts rows rather than fetching one, so any count above zero means marked.
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_jelol WHERE gep = ? AND szla = ?;"),
                  {gep_, szla}, 0) > 0;
}

} // namespace docdata
