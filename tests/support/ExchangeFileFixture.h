#pragma once
// Helpers of the exchange-file tests: documents made through the document store on the demo
// database, the schema check through xmllint, and files read back.

#include "PennarPaths.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace exports {

QString schemaPath();

// xmllint's verdict on a file: empty when it validates, else its output.
QString xsdValidationErrors(const QString& path);

QByteArray readFileBytes(const QString& path);

docdata::DocumentLine documentLine(const QString& item, const QString& name, const char* qty,
                                   const char* price, int vatCode);

// A booked document of Kind for Customer, in Currency at Rate when given.
int makeBookedDocument(DocKind kind, int customer, const QList<docdata::DocumentLine>& lines,
                       const QString& currency = QString(), const char* rate = "1");

// A new customer with the given name and billing address; its key.
int makeCustomer(const QString& name, const QString& postcode, const QString& city,
                 const QString& street, const QString& taxNumber = QString());

} // namespace exports
