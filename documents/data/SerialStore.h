#pragma once
// The warranty serial numbers of document lines (szla_sor_gyszam), written
// only through the server's routines sp_gyszam_add and sp_gyszam_del, with
// bound values, each call one unit of the transaction guard (several
// numbers of one command in one unit).
// It alone calls them: no other code writes szla_sor_gyszam.

#include "foundation/db/Connection.h"

#include <QString>
#include <QStringList>

namespace docdata {

class SerialStore {
public:
    explicit SerialStore(QSqlDatabase db = mainDb()) : db_(std::move(db)) {}

    // Adds the numbers to line Sor of document Szla, in order, all or none.
    void add(int szla, int sor, const QStringList& numbers) const;
    // Removes one number of the line.
    void remove(int szla, int sor, const QString& number) const;
    // The numbers of a line, in order.
    QStringList numbers(int szla, int sor) const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
