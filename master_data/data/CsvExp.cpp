// The column table and store of csvexp, the export definitions.
#include "master_data/data/CsvExp.h"

#include "foundation/db/KozosDB.h"

namespace masterdata {

const Table<CsvExp>& CsvExpTable() {
    static const Table<CsvExp> table(QStringLiteral("csvexp"),
                                     {IntColumn<CsvExp>("csvexp", &CsvExp::csvexp, KeyKind::Auto),
                                      TextColumn<CsvExp>("csvexp_nev", &CsvExp::csvexp_nev),
                                      TextColumn<CsvExp>("kategoria", &CsvExp::kategoria),
                                      NullTextColumn<CsvExp>("szoveg_sql", &CsvExp::szoveg_sql),
                                      IntColumn<CsvExp>("hatarolo", &CsvExp::hatarolo),
                                      IntColumn<CsvExp>("szovegjelolo", &CsvExp::szovegjelolo),
                                      TextColumn<CsvExp>("file_local", &CsvExp::file_local),
                                      FlagColumn<CsvExp>("ftp_kell", &CsvExp::ftp_kell),
                                      TextColumn<CsvExp>("host_ftp", &CsvExp::host_ftp),
                                      TextColumn<CsvExp>("ftp_user", &CsvExp::ftp_user),
                                      TextColumn<CsvExp>("file_ftp", &CsvExp::file_ftp),
                                      TextColumn<CsvExp>("mezonevek", &CsvExp::mezonevek),
                                      TextColumn<CsvExp>("mezocimkek", &CsvExp::mezocimkek),
                                      TextColumn<CsvExp>("csopmezok", &CsvExp::csopmezok),
                                      TextColumn<CsvExp>("summezok", &CsvExp::summezok),
                                      TextColumn<CsvExp>("parameterek", &CsvExp::parameterek),
                                      FlagColumn<CsvExp>("ezgrafikon", &CsvExp::ezgrafikon),
                                      TextColumn<CsvExp>("grafikonparam", &CsvExp::grafikonparam),
                                      TextColumn<CsvExp>("keresmezok", &CsvExp::keresmezok)});
    return table;
}

void CsvExpStore::save(CsvExp& r, const std::optional<QString>& password) const {
    db::RunTransaction(
        QStringLiteral("az export beállítás mentése"),
        [&] {
            if (r.csvexp == 0)
                insertIn(r);
            else
                updateIn(r);
            if (password)
                RunBound(
                    db(), QStringLiteral("CALL sp_csvexp_jelszo_ment(:kulcs, :jelszo)"),
                    {{QStringLiteral("kulcs"), r.csvexp}, {QStringLiteral("jelszo"), *password}});
        },
        db());
}

bool CsvExpStore::removeDefinition(int key) const {
    bool found = false;
    db::RunTransaction(
        QStringLiteral("az export beállítás törlése"),
        [&] {
            found = read(key).has_value();
            RunBound(db(), QStringLiteral("CALL sp_csvexp_torol(:kulcs)"),
                     {{QStringLiteral("kulcs"), key}});
        },
        db());
    return found;
}

QString CsvExpStore::password(int key) const {
    QSqlQuery q = RunBound(db(), QStringLiteral("CALL sp_ftp_jelszo('csvexp', :kulcs)"),
                           {{QStringLiteral("kulcs"), key}});
    const QString p = q.next() ? q.value(0).toString() : QString();
    while (q.nextResult()) {
    }
    return p;
}

bool CsvExpStore::hasPassword(int key) const {
    QSqlQuery q = RunBound(db(), QStringLiteral("SELECT fn_csvexp_van_jelszo(:kulcs)"),
                           {{QStringLiteral("kulcs"), key}});
    return q.next() && q.value(0).toInt() != 0;
}

} // namespace masterdata
