// The CMR note's row for its editor, written with bound values.
#include "documents/data/CmrStore.h"

#include "documents/data/BoundQuery.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Statements.h"
#include "foundation/db/Tranzakcio.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace docdata {

CmrFizetendo cmrOsszesit(const Decimal& fuvardij, const Decimal& kedvezmeny,
                         const Decimal& kiegeszito, const Decimal& egyeb) {
    // Decimal keeps the sums exact. For example, carriage 1000 less reductions 150 gives a balance
    // of 850, and adding supplementary 40 and other 10 gives a total of 900.
    const Decimal egyenleg = fuvardij - kedvezmeny;
    return {egyenleg, egyenleg + kiegeszito + egyeb};
}

const QStringList& CmrStore::textColumns() {
    // The list is built once on first use, and its order is the order of the SET clauses in save.
    static const QStringList cols = {
        QStringLiteral("felado1"),           QStringLiteral("atvevo_2"),
        QStringLiteral("arukiszhely_3"),     QStringLiteral("aruatvethely_4"),
        QStringLiteral("mellokmany_5"),      QStringLiteral("veszely_osztaly6"),
        QStringLiteral("veszely_szam6"),     QStringLiteral("veszely_betu6"),
        QStringLiteral("rendelkezes_13"),    QStringLiteral("visszaterites_14"),
        QStringLiteral("bermentve_15"),      QStringLiteral("bermentesitve_15"),
        QStringLiteral("fuvaros1_16"),       QStringLiteral("fuvaros2_17"),
        QStringLiteral("fenntartas_18"),     QStringLiteral("fizpenznem_191"),
        QStringLiteral("fizpenznem_192"),    QStringLiteral("kulmegall_20"),
        QStringLiteral("kiallitas_hely_21"), QStringLiteral("jarmu_251"),
        QStringLiteral("rendszam_251"),      QStringLiteral("jarmu_252"),
        QStringLiteral("rendszam_252")};
    return cols;
}

const QStringList& CmrStore::amountColumns() {
    // Rows 3 and 6 of box 19 are missing here on purpose, because save works them out instead of
    // taking them from the editor.
    static const QStringList cols = {
        QStringLiteral("fizetendo_1911"), QStringLiteral("fizetendo_1912"),
        QStringLiteral("fizetendo_1921"), QStringLiteral("fizetendo_1922"),
        QStringLiteral("fizetendo_1941"), QStringLiteral("fizetendo_1942"),
        QStringLiteral("fizetendo_1951"), QStringLiteral("fizetendo_1952"),
        QStringLiteral("raksuly_251"),    QStringLiteral("raksuly_252")};
    return cols;
}

QVariantMap CmrStore::read(int cmr) const {
    // An empty map means no such note, so callers cannot tell a missing row from a row with no
    // columns.
    QSqlQuery q = db::runBound(db_, QStringLiteral("SELECT * FROM cmr WHERE cmr = :cmr"),
                               {{QStringLiteral("cmr"), cmr}});
    QVariantMap out;
    if (!q.next())
        return out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i), r.value(i));
    return out;
}

bool CmrStore::save(int cmr, const QVariantMap& values) const {
    db::BoundValues bound;
    QStringList sets;
    // Every listed column is set even when Values lacks its key: it is written from an invalid
    // QVariant's text rather than skipped.
    for (const QString& c : textColumns()) {
        sets << c + QStringLiteral(" = :") + c;
        bound.append({c, values.value(c).toString()});
    }
    // Amounts are bound as Decimal text, so none passes through a double on the way to the column.
    auto amount = [&](const QString& c) { return Decimal::fromVariant(values.value(c)); };
    for (const QString& c : amountColumns()) {
        sets << c + QStringLiteral(" = :") + c;
        bound.append({c, amount(c).toString()});
    }
    // Box 19: balance (row 3) and total (row 6) of each payer column.
    for (const char* payer : {"1", "2"}) {
        const CmrFizetendo f = cmrOsszesit(amount(QStringLiteral("fizetendo_191") + payer),
                                           amount(QStringLiteral("fizetendo_192") + payer),
                                           amount(QStringLiteral("fizetendo_194") + payer),
                                           amount(QStringLiteral("fizetendo_195") + payer));
        for (const auto& [col, v] :
             {std::pair{QStringLiteral("fizetendo_193") + payer, f.egyenleg},
              std::pair{QStringLiteral("fizetendo_196") + payer, f.osszesen}}) {
            sets << col + QStringLiteral(" = :") + col;
            bound.append({col, v.toString()});
        }
    }
    // The issue time is bound as the QVariant itself, unlike the text and amount columns, which
    // are converted to strings.
    sets << QStringLiteral("kiallitas_ido_21 = :kiallitas_ido_21");
    bound.append(
        {QStringLiteral("kiallitas_ido_21"), values.value(QStringLiteral("kiallitas_ido_21"))});
    bound.append({QStringLiteral("cmr"), cmr});
    // A booked note is final: the statement changes only a draft.
    const QString sql = QStringLiteral("UPDATE cmr SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE cmr = :cmr AND konyvelve = 'N'");
    bool saved = false;
    db::runTransaction(
        QStringLiteral("a CMR mentése"),
        [&] {
            db::runBound(db_, sql, bound);
            QSqlQuery q =
                db::runBound(db_, QStringLiteral("SELECT konyvelve FROM cmr WHERE cmr = :cmr"),
                             {{QStringLiteral("cmr"), cmr}});
            // The UPDATE changes nothing on a booked or missing note, so success is judged by
            // reading konyvelve back in the same transaction. It is true only when the row exists
            // and is still a draft.
            saved = q.next() && q.value(0).toString() == QLatin1String("N");
        },
        db_);
    return saved;
}

bool CmrStore::book(int cmr) const {
    bool booked = false;
    db::runTransaction(
        QStringLiteral("a CMR könyvelése"),
        [&] {
            // The draft condition makes booking happen at most once. A second call, or an unknown
            // key, matches no row, so the affected count is 0 and the result is false.
            QSqlQuery q = db::runBound(db_,
                                       QStringLiteral("UPDATE cmr SET konyvelve = :booked "
                                                      "WHERE cmr = :cmr AND konyvelve = :draft"),
                                       {{QStringLiteral("booked"), toSql(DocState::Booked)},
                                        {QStringLiteral("cmr"), cmr},
                                        {QStringLiteral("draft"), toSql(DocState::Draft)}});
            booked = q.numRowsAffected() == 1;
        },
        db_);
    return booked;
}

bool CmrStore::cancel(int cmr) const {
    bool cancelled = false;
    db::runTransaction(
        QStringLiteral("a CMR sztornózása"),
        [&] {
            // Cancelling also marks the note booked, so a cancelled note can no longer be saved.
            // The storno condition makes a repeated cancel match no row and return false, whether
            // or not the note was booked before.
            QSqlQuery q =
                db::runBound(db_,
                             QStringLiteral("UPDATE cmr SET storno = :yes, konyvelve = :booked "
                                            "WHERE cmr = :cmr AND storno <> :yes2"),
                             {{QStringLiteral("yes"), toSql(YesNo::Yes)},
                              {QStringLiteral("booked"), toSql(DocState::Booked)},
                              {QStringLiteral("cmr"), cmr},
                              {QStringLiteral("yes2"), toSql(YesNo::Yes)}});
            cancelled = q.numRowsAffected() == 1;
        },
        db_);
    return cancelled;
}

QString CmrStore::refusal(int szla) const {
    const std::optional<QVariant> v =
        queryFirstValue(QStringLiteral("SELECT fn_cmr_hiba(?)"), {szla}, db_);
    // Without a row the result is an empty string; a NULL answer also reads as empty text, which
    // callers take as "a note can be made".
    return v ? v->toString() : QString();
}

QStringList CmrStore::notesOf(int szla) const {
    // Cancelled notes are filtered out by storno = 'N'. The numbers come from the vw_cmrfej view
    // joined on the note's key.
    QSqlQuery q = db::runBound(
        db_,
        QStringLiteral("SELECT f.sorszamstr FROM cmr c JOIN vw_cmrfej f ON (f.cmr = c.cmr) "
                       "WHERE c.szla = :szla AND c.storno = 'N' ORDER BY c.cmr"),
        {{QStringLiteral("szla"), szla}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int CmrStore::create(int szla, int fuvaros, const QString& user) const {
    int cmr = 0;
    db::runStatement(
        QStringLiteral("a CMR elkészítése"),
        [&] {
            // A null user is swapped for an empty string before binding. If the routine answers
            // with no row, callForInt yields 0 and so does the returned key.
            cmr = callForInt(db_, QStringLiteral("sp_ujcmr"), {szla, fuvaros},
                             {user.isNull() ? QStringLiteral("") : user});
        },
        db_);
    return cmr;
}

} // namespace docdata
