#pragma once
// A job number: one row of table munkaszam with its column table and store.
// The store alone writes munkaszam (the shared code-table editor saves the
// fields of its dialog through the same description).

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct Munkaszam {
    QString munkaszam;
    QString munkaszam_nev;
    QString szerzodes;
    int ugyfel = 0;
    std::optional<QDate> datum;
    std::optional<QDate> dat_tervhatid;
    std::optional<QDate> dat_hatid;
    bool lezarva = false;
    std::optional<QDate> dat_lezar;
    int munkaszam_statusz = 0;
    int statusz = 0;
    std::optional<QString> megjegyzes;
};

const Table<Munkaszam>& munkaszamTable();

class MunkaszamStore : public Store<Munkaszam> {
public:
    explicit MunkaszamStore(QSqlDatabase db = mainDb())
        : Store(munkaszamTable(), QStringLiteral("a munkaszám"), std::move(db)) {}

    // Closes the job as of the server's day; false when there is no such job.
    bool close(const QString& job) const;
    // Gives the job a status of the "munkaszam_statusz" code table.
    bool setStatus(const QString& job, int status) const;
};

} // namespace masterdata
