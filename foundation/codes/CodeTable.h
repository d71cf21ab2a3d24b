#pragma once
// The letters a code is stored under, one table per code, and the text a
// caller gets when a stored letter belongs to no value of the code.

#include "foundation/result/Result.h"

#include <QString>
#include <optional>
#include <span>
#include <stdexcept>

// Why a stored text is no value of its code: the data is not what the
// program was built for, so the caller must not guess a default. Code: what
// the text should have been ("bizonylattípus"); Text: as read.
QString unknownCodeText(const QString& code, const QString& text);

template <typename E> struct CodeRow {
    E value;
    const char* sql;
};

template <typename E> QString codeToSql(std::span<const CodeRow<E>> table, E value) {
    for (const CodeRow<E>& r : table)
        if (r.value == value)
            return QString::fromLatin1(r.sql);
    // Every value has a row; reaching this is a fault of the table itself.
    throw std::logic_error("code value without a stored text");
}

template <typename E>
std::optional<E> codeParse(std::span<const CodeRow<E>> table, const QString& text) {
    for (const CodeRow<E>& r : table)
        if (text == QLatin1String(r.sql))
            return r.value;
    return std::nullopt;
}

// The value of a stored text, or why it has none.
template <typename E>
Result<E> codeFromSql(std::span<const CodeRow<E>> table, const QString& text,
                      const QString& codeName) {
    if (const std::optional<E> v = codeParse(table, text))
        return *v;
    return Failure(unknownCodeText(codeName, text));
}
