// The optician order files' table: registering, marking and the order server's settings.
#include "interfaces/data/Opti.h"

#include "foundation/db/KozosDB.h"

namespace interfacesdata {

using namespace db;

// The table description is built once, on the first call, as a function-local static, and the same
// object is returned afterwards. Its five columns map the database columns to Opti's members; only
// "opti", the file name, is marked as the key.
const Table<Opti>& optiTable() {
    static const Table<Opti> table(QStringLiteral("opti"),
                                   {textColumn<Opti>("opti", &Opti::opti, KeyKind::Typed),
                                    textColumn<Opti>("betoltve", &Opti::betoltve),
                                    intColumn<Opti>("szla", &Opti::szla),
                                    textColumn<Opti>("szlaszam", &Opti::szlaszam),
                                    textColumn<Opti>("ugyfel_nev", &Opti::ugyfel_nev)});
    return table;
}

// The lambda may run more than once inside runTransaction, so its count starts from zero on each
// run. Returns the number of names actually inserted into the table.
int OptiStore::registerNames(const QStringList& names) const {
    int added = 0;
    db::runTransaction(
        QStringLiteral("az optikai rendelések nyilvántartása"),
        [&] {
            // Resetting here keeps a repeated run from adding to the count of an earlier run.
            added = 0;
            for (const QString& name : names) {
                // INSERT IGNORE adds nothing for a name the table already holds, and the affected
                // row count is then 0. For names {a, b, a} with a already present, only b is
                // inserted, so added is 1.
                QSqlQuery q = runBound(db(),
                                       QStringLiteral("INSERT IGNORE INTO opti (opti) "
                                                      "VALUES (:opti)"),
                                       {{QStringLiteral("opti"), name}});
                added += q.numRowsAffected() > 0 ? 1 : 0;
            }
        },
        db());
    return added;
}

bool OptiStore::markLoaded(const QString& name, int document, const QString& number,
                           const QString& customerName) const {
    // The UPDATE only matches a row still waiting ('N'). A row already loaded ('I'), already
    // skipped ('X') or missing leaves marked false.
    bool marked = false;
    db::runTransaction(
        QStringLiteral("az optikai rendelés jelölése"),
        [&] {
            QSqlQuery q = runBound(
                db(),
                QStringLiteral("UPDATE opti SET betoltve = 'I', szla = :szla, szlaszam = :szam, "
                               "ugyfel_nev = :nev WHERE opti = :opti AND betoltve = 'N'"),
                {{QStringLiteral("szla"), document},
                 {QStringLiteral("szam"), number},
                 {QStringLiteral("nev"), customerName.left(100)},
                 {QStringLiteral("opti"), name}});
            marked = q.numRowsAffected() > 0;
        },
        db());
    return marked;
}

// Only a waiting row changes, and no result is returned, so a row already loaded or skipped stays
// as it was without notice.
void OptiStore::markSkipped(const QString& name) const {
    db::runTransaction(
        QStringLiteral("az optikai rendelés jelölése"),
        [&] {
            runBound(db(),
                     QStringLiteral("UPDATE opti SET betoltve = 'X' WHERE opti = :opti AND "
                                    "betoltve = 'N'"),
                     {{QStringLiteral("opti"), name}});
        },
        db());
}

QStringList OptiStore::waiting(const SqlCond& listed) const {
    QStringList out;
    QSqlQuery q(db());
    // The caller's condition is wrapped in parentheses so that an OR inside it cannot escape the
    // AND with betoltve = 'N'. Its values are bound, not pasted in. With an empty condition, every
    // waiting name is returned.
    execBound(q,
              QStringLiteral("SELECT opti FROM opti WHERE betoltve = 'N'") +
                  (listed.isEmpty() ? QString()
                                    : QStringLiteral(" AND (") + listed.text + QLatin1Char(')')) +
                  QStringLiteral(" ORDER BY opti"),
              listed.values);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

OptiSzerver OptiStore::server() const {
    OptiSzerver s;
    QSqlQuery q = runBound(
        db(),
        QStringLiteral("SELECT optihost, optiusername, optiport FROM beallit WHERE beallit = 1"),
        {});
    // With no settings row 1, host and user stay empty and port stays 0.
    if (q.next()) {
        s.host = q.value(0).toString().trimmed();
        s.user = q.value(1).toString();
        s.port = q.value(2).toInt();
    }
    // Not prepared: the driver gives no rows of a prepared CALL.
    s.password = sqlStr(QStringLiteral("CALL sp_ftp_jelszo('opti', 0)"), QString());
    return s;
}

} // namespace interfacesdata
