#pragma once
// Single values the document routines read, sent as fixed statement texts
// with their values bound beside them, never pasted in.

#include "foundation/db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace docdata {

// The first column of the first row (DECIMAL as exact text, NULL as a null
// QVariant); nothing when there is no row.
std::optional<QVariant> FirstValue(const QString& sql, const QVariantList& values,
                                   QSqlDatabase db = MainDb());

// The same as an integer: Default without a row or for NULL, 0 for a value
// that is no integer.
int FirstInt(const QString& sql, const QVariantList& values, int def, QSqlDatabase db = MainDb());

} // namespace docdata
