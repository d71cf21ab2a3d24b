// The writes of table nyelv: new source texts, typed and imported translations.
#include "foundation/i18n/NyelvStore.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"

#include <stdexcept>

namespace {

// The six placeholders are bound by import in order: the source text first, then the five
// translations from forditas.
const QString kInsert = QStringLiteral(
    "INSERT IGNORE INTO nyelv (nyelv, nyelv1, nyelv2, nyelv3, nyelv4, nyelv5) VALUES (?, ?, ?, "
    "?, ?, ?)");

} // namespace

void NyelvStore::addSource(const QString& source) const {
    // Only the nyelv column is bound, so the five language columns take whatever the table gives a
    // new row.
    db::runStatement(
        QStringLiteral("a fordítandó szöveg felvétele"),
        [&] { sqlExec(QStringLiteral("INSERT IGNORE INTO nyelv (nyelv) VALUES (?)"), {source}); },
        mainDb());
}

void NyelvStore::setTranslation(int ny, int lang, const QString& text) const {
    // The language picks one of the five columns nyelv1 ... nyelv5.
    if (lang < 1 || lang > 5)
        throw std::logic_error("no such language column");
    db::runStatement(
        QStringLiteral("a fordítás mentése"),
        [&] {
            // A column name cannot be bound as a value, so the language number is formatted into
            // the text; the range check above keeps it to nyelv1..nyelv5, and lang 2 gives "UPDATE
            // nyelv SET nyelv2 = ? WHERE ny = ?".
            sqlExec(QStringLiteral("UPDATE nyelv SET nyelv%1 = ? WHERE ny = ?").arg(lang),
                    {text, ny});
        },
        mainDb());
}

void NyelvStore::import(const QList<NyelvSor>& rows) const {
    db::runTransaction(
        QStringLiteral("a fordítások betöltése"),
        [&] {
            for (const NyelvSor& r : rows) {
                // One plus the five values of forditas make the six values that kInsert expects.
                QVariantList values{r.nyelv};
                for (const QString& t : r.forditas)
                    values << t;
                sqlExec(kInsert, values);
            }
        },
        mainDb());
}
