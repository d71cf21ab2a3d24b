#pragma once
// A postcode with one of its towns: one row of table irsz. A postcode can
// serve several towns, so a row is known by both values together.
// The store alone writes irsz.

#include "foundation/db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace masterdata {

struct Irsz {
    QString irsz;
    QString varos;
};

class IrszStore {
public:
    explicit IrszStore(QSqlDatabase db = mainDb()) : db_(std::move(db)) {}

    // The towns of a postcode in alphabetical order; empty when unknown.
    QStringList varosok(const QString& irsz) const;
    // The first of them, or nothing.
    std::optional<QString> varos(const QString& irsz) const;
    // Adds the pair; false when it was there already.
    bool insert(const Irsz& r) const;
    // Deletes the pair; false when there was none.
    bool remove(const Irsz& r) const;

private:
    QSqlDatabase db_;
};

} // namespace masterdata
