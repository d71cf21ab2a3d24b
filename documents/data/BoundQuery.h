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
std::optional<QVariant> queryFirstValue(const QString& sql, const QVariantList& values,
                                        QSqlDatabase db = mainDb());

// The same as an integer: Default without a row or for NULL, 0 for a value
// that is no integer.
int firstInt(const QString& sql, const QVariantList& values, int def, QSqlDatabase db = mainDb());

// The first column of a routine's one-row answer (0 without a row): the
// routine called with Keys and then Values as its arguments, every one bound
// (execRows).
int callForInt(const QSqlDatabase& db, const QString& routine, const QList<int>& keys,
               const QVariantList& values = {});

// Every column of that answer's first row as integers (empty without a row).
QList<int> callRoutineForInts(const QSqlDatabase& db, const QString& routine,
                              const QList<int>& keys, const QVariantList& values = {});

} // namespace docdata
