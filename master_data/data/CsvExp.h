#pragma once
// An export definition: one row of table csvexp, with its column table and
// store. The FTP password is not among the columns: the program's role can
// neither read nor write it; it is stored through sp_csvexp_jelszo_ment and
// read for an upload through sp_ftp_jelszo. Rows are deleted through
// sp_csvexp_torol for the same reason.
// The store and those routines alone write csvexp.

#include "foundation/db/Table.h"

#include <QString>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct CsvExp {
    int csvexp = 0;
    QString csvexp_nev;
    QString kategoria;
    std::optional<QString> szoveg_sql;
    int hatarolo = 0;
    int szovegjelolo = 0;
    QString file_local;
    bool ftp_kell = false;
    QString host_ftp;
    QString ftp_user;
    QString file_ftp;
    QString mezonevek;
    QString mezocimkek;
    QString csopmezok;
    QString summezok;
    QString parameterek;
    bool ezgrafikon = false;
    QString grafikonparam;
    QString keresmezok;
};

const Table<CsvExp>& csvExpTable();

class CsvExpStore : public Store<CsvExp> {
public:
    explicit CsvExpStore(QSqlDatabase db = mainDb())
        : Store(csvExpTable(), QStringLiteral("az export beállítás"), std::move(db)) {}

    // Saves the definition (a new one gets its key) and, when Password is
    // not null, its FTP password, in one unit.
    void save(CsvExp& r, const std::optional<QString>& password) const;
    // Deletes the definition; false when there was none.
    bool removeDefinition(int key) const;
    // The stored FTP password, for an upload only; empty when none.
    QString password(int key) const;
    bool hasPassword(int key) const;
};

} // namespace masterdata
