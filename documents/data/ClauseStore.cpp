// Reads and writes the clause columns of a document header with bound values.
#include "documents/data/ClauseStore.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace docdata {

namespace {

// Runs Sql once with its values bound by the executor's rule; amounts
// arrive as text, so none passes through a double.
QSqlQuery bound(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    // A statement that cannot be prepared is named in the error.
    prepareBound(q, sql, sql);
    execPrepared(q, values, QString());
    return q;
}

} // namespace

ClauseStore::ClauseStore(QSqlDatabase db) : db_(std::move(db)) {}

const QStringList& ClauseStore::columns() {
    static const QStringList list = {
        QStringLiteral("penzforgelsz"),
        QStringLiteral("onszamla"),
        QStringLiteral("termekdij_szlas_atvallalasin"),
        QStringLiteral("termekdij_szlas_atvallalas"),
        QStringLiteral("termekdij_szerzes_atvallalas"),
        QStringLiteral("vissz_igeny"),
        QStringLiteral("csomszer_forg_hoz"),
        QStringLiteral("reszenkent_forg_hoz"),
        QStringLiteral("vevo_nyilatkozat"),
        QStringLiteral("vevo_nem_fizet"),
        QStringLiteral("reklam_papirin"),
        QStringLiteral("reklam_papir"),
        QStringLiteral("jovedeki_vamtarifa"),
        QStringLiteral("jov_eng_ker"),
        QStringLiteral("jov_eng_keresk_jov_ert"),
        QStringLiteral("energia_adoin"),
        QStringLiteral("energia_ado"),
        QStringLiteral("csomagk_jovedeki_adoin"),
        QStringLiteral("csomagk_jovedeki_ado"),
        QStringLiteral("eng_import_adoin"),
        QStringLiteral("eng_import_ado"),
        QStringLiteral("nem_jov_eng_keresk_szla"),
        QStringLiteral("import_vamtarifa"),
        QStringLiteral("neta"),
        QStringLiteral("adoment_hiv"),
        QStringLiteral("jov_eng_keresk_szla"),
        QStringLiteral("bekezdes_pontja"),
        QStringLiteral("bekezdes_alpontja"),
        QStringLiteral("kot_szla"),
        QStringLiteral("kot_szla_kelte"),
        QStringLiteral("kotelezett_neve"),
        QStringLiteral("kotelezett_adoszama"),
        QStringLiteral("termek_dij"),
        QStringLiteral("iktatott_idoszak"),
        QStringLiteral("eng_szam"),
        QStringLiteral("vevo_szam"),
        QStringLiteral("kt_irsz"),
        QStringLiteral("kt_varos"),
        QStringLiteral("kt_kerulet"),
        QStringLiteral("kt_cim"),
        QStringLiteral("kt_kozterulet"),
        QStringLiteral("kt_hazszam"),
        QStringLiteral("kt_epulet"),
        QStringLiteral("kt_lepcsohaz"),
        QStringLiteral("kt_szint"),
        QStringLiteral("kt_ajto"),
    };
    return list;
}

std::optional<Clauses> ClauseStore::read(int key) const {
    QSqlQuery q = bound(db_,
                        QStringLiteral("SELECT %1, fa, konyvelve FROM szla WHERE szla = ?")
                            .arg(columns().join(QStringLiteral(", "))),
                        {key});
    if (!q.next())
        return std::nullopt;
    Clauses c;
    const QSqlRecord r = q.record();
    for (const QString& col : columns())
        c.values.insert(col, r.value(col));
    c.reverseCharge = isYes(r.value(QStringLiteral("fa")));
    c.draft = isDraft(r.value(QStringLiteral("konyvelve")));
    return c;
}

QHash<QString, int> ClauseStore::textWidths() const {
    QHash<QString, int> widths;
    for (const db::ColumnFact& f : db::tableColumns(QStringLiteral("szla"), db_).columns)
        if (f.length >= 0 && f.length < 65536 && columns().contains(f.name))
            widths.insert(f.name, int(f.length));
    return widths;
}

bool ClauseStore::save(int key, const QList<QPair<QString, QVariant>>& values) const {
    if (values.isEmpty())
        return false;
    QStringList sets;
    for (const auto& cv : values) {
        // Column names come from the one list above, never from data.
        if (!columns().contains(cv.first))
            throw std::logic_error("not a clause column: " + cv.first.toStdString());
        sets << cv.first + QStringLiteral(" = ?");
    }
    const QString sql = QStringLiteral("UPDATE szla SET %1 WHERE szla = ? AND konyvelve = ?")
                            .arg(sets.join(QStringLiteral(", ")));
    bool saved = false;
    db::runTransaction(
        QStringLiteral("a(z) %1 azonosítójú bizonylat záradékainak mentése").arg(key),
        [&] {
            saved = false;
            QSqlQuery lock = bound(
                db_, QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ? FOR UPDATE"), {key});
            if (!lock.next() || !isDraft(lock.value(0)))
                return;
            QVariantList args;
            for (const auto& cv : values)
                args << cv.second;
            bound(db_, sql, args << key << toSql(DocState::Draft));
            saved = true;
        },
        db_);
    return saved;
}

} // namespace docdata
