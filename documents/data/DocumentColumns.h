#pragma once
// The columns of szla that the document record holds, each with its kind
// and the getter and setter of its record field: the store reads the header
// through them and writes the editable ones back, and the editor binds its
// fields to them by name.
//
// Values have the columns' shape: text, decimal numbers as exact text
// ("12.500000"), int, "I"/"N" for yes/no columns, QDate, and a null QVariant
// for NULL (and for a flag that is neither "I" nor "N").

#include "documents/data/Document.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace docdata {

enum class HeaderKind {
    Text,      // QString; the empty text, never NULL
    NullText,  // std::optional<QString>; nothing is NULL
    Integer,   // int
    Number,    // Decimal
    Flag,      // bool stored as "I"/"N"
    Undecided, // std::optional<bool>: "I", "N" or anything else (nothing)
    Date,      // QDate; invalid is NULL
};

struct HeaderColumn {
    QString name;
    HeaderKind kind;
    std::function<QVariant(const Document&)> get;
    std::function<void(Document&, const QVariant&)> set;
};

// Every column the record holds, in the order the store reads them.
const QList<HeaderColumn>& headerColumns();
// The column of a name; nullptr for a column the record does not hold.
const HeaderColumn* headerColumn(const QString& name);

// One column's value of a record (null for a column it does not hold), and
// setting it (a column it does not hold is ignored).
QVariant headerValue(const Document& d, const QString& name);
void setHeaderValue(Document& d, const QString& name, const QVariant& value);

} // namespace docdata
