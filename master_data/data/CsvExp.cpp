// The column table and store of csvexp, the export definitions.
#include "master_data/data/CsvExp.h"

#include "foundation/db/KozosDB.h"

namespace masterdata {

// Built once on the first call. The key is given by the database, so a definition with key 0 is
// new; szoveg_sql is the one nullable text column, matching its std::optional field.
const Table<CsvExp>& csvExpTable() {
    static const Table<CsvExp> table(QStringLiteral("csvexp"),
                                     {intColumn<CsvExp>("csvexp", &CsvExp::csvexp, KeyKind::Auto),
                                      textColumn<CsvExp>("csvexp_nev", &CsvExp::csvexp_nev),
                                      textColumn<CsvExp>("kategoria", &CsvExp::kategoria),
                                      nullTextColumn<CsvExp>("szoveg_sql", &CsvExp::szoveg_sql),
                                      intColumn<CsvExp>("hatarolo", &CsvExp::hatarolo),
                                      intColumn<CsvExp>("szovegjelolo", &CsvExp::szovegjelolo),
                                      textColumn<CsvExp>("file_local", &CsvExp::file_local),
                                      flagColumnOf<CsvExp>("ftp_kell", &CsvExp::ftp_kell),
                                      textColumn<CsvExp>("host_ftp", &CsvExp::host_ftp),
                                      textColumn<CsvExp>("ftp_user", &CsvExp::ftp_user),
                                      textColumn<CsvExp>("file_ftp", &CsvExp::file_ftp),
                                      textColumn<CsvExp>("mezonevek", &CsvExp::mezonevek),
                                      textColumn<CsvExp>("mezocimkek", &CsvExp::mezocimkek),
                                      textColumn<CsvExp>("csopmezok", &CsvExp::csopmezok),
                                      textColumn<CsvExp>("summezok", &CsvExp::summezok),
                                      textColumn<CsvExp>("parameterek", &CsvExp::parameterek),
                                      flagColumnOf<CsvExp>("ezgrafikon", &CsvExp::ezgrafikon),
                                      textColumn<CsvExp>("grafikonparam", &CsvExp::grafikonparam),
                                      textColumn<CsvExp>("keresmezok", &CsvExp::keresmezok)});
    return table;
}

// The row and the password go in one transaction, so a failure in the procedure call also undoes
// the insert or update.
void CsvExpStore::save(CsvExp& r, const std::optional<QString>& password) const {
    db::runTransaction(
        QStringLiteral("az export beállítás mentése"),
        [&] {
            // Key 0 marks a definition not yet stored. The insert must run first, because the
            // password call below passes r.csvexp, which a new row only has once it is inserted.
            if (r.csvexp == 0)
                insertIn(r);
            else
                updateIn(r);
            // Only a null optional skips the password; an empty but present string is still sent
            // to the procedure.
            if (password)
                runBound(
                    db(), QStringLiteral("CALL sp_csvexp_jelszo_ment(:kulcs, :jelszo)"),
                    {{QStringLiteral("kulcs"), r.csvexp}, {QStringLiteral("jelszo"), *password}});
        },
        db());
}

bool CsvExpStore::removeDefinition(int key) const {
    bool found = false;
    db::runTransaction(
        QStringLiteral("az export beállítás törlése"),
        [&] {
            // The read decides the result; it runs inside the same unit and before the delete. The
            // procedure runs whether or not the row was there.
            found = read(key).has_value();
            runBound(db(), QStringLiteral("CALL sp_csvexp_torol(:kulcs)"),
                     {{QStringLiteral("kulcs"), key}});
        },
        db());
    return found;
}

QString CsvExpStore::password(int key) const {
    // Through the session's variables: the driver gives no rows of a
    // prepared CALL.
    return sqlStr(QStringLiteral("CALL sp_ftp_jelszo('csvexp', ?)"), {key}, QString());
}

bool CsvExpStore::hasPassword(int key) const {
    QSqlQuery q = runBound(db(), QStringLiteral("SELECT fn_csvexp_van_jelszo(:kulcs)"),
                           {{QStringLiteral("kulcs"), key}});
    // No row, or a zero from the function, means no password; any nonzero value means one is
    // stored.
    return q.next() && q.value(0).toInt() != 0;
}

} // namespace masterdata
