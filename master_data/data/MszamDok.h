#pragma once
// A file attached to a job number: one row of table mszam_dok with its
// column table and store. The store alone writes mszam_dok (the rename of
// a job moves its files' rows in the server's own trigger).

#include "foundation/db/Table.h"

#include <QDate>
#include <QString>
#include <optional>

namespace masterdata {

// The table description and its store of the database layer.
using namespace db;

struct MszamDok {
    int mszam_dok = 0;
    QString munkaszam;
    QString doknev;       // the path as chosen
    QString doknev_rovid; // its file name, at most 75 characters
    std::optional<QDate> datum;
};

const Table<MszamDok>& mszamDokTable();

class MszamDokStore : public Store<MszamDok> {
public:
    explicit MszamDokStore(QSqlDatabase db = mainDb())
        : Store(mszamDokTable(), QStringLiteral("a csatolt dokumentum"), std::move(db)) {}

    // Attaches the file of Path to Job, dated the server's day; the new
    // row's key (the keys of a job's files grow in the order attached).
    int attach(const QString& job, const QString& path) const;
};

} // namespace masterdata
