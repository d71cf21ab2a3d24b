#pragma once
// Shared set-up of the document tests: settings, a customer and items, and
// scripted pickers and dialogs.

#include "documents/BizValaszto.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QString>
#include <functional>

namespace doctest {

// Settings of a Hungarian issuer with reporting off, logged in as "teszt"
// (administrator), plus customers 1 (Hungarian company), 2 (private person),
// 3 (German company) and items A1 (27 %), B2 (5 %), T1 (sold by total, 200
// net, 25 %... code 1 rate is 27, so T1 uses a 25 % code made here).
void alapadatok();
// Only the settings (for a database that has its own data).
void alapBeallitasok();

// A draft of the kind with lines (code, quantity, price); returns its key.
int piszkozat(const QString& tip, int ugyfel,
              const std::vector<std::tuple<QString, double, double>>& sorok);

// The first value of the first row of SQL with Values bound to its "?" marks.
int queryInt(const QString& sql, const QVariantList& values = {});
QString queryText(const QString& sql, const QVariantList& values = {});

} // namespace doctest

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
