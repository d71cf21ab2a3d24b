#pragma once
// The letters a code is stored under, one table per code, and the error a
// caller sees when a stored letter belongs to no value of the code.

#include <QString>
#include <optional>
#include <span>
#include <stdexcept>

// A stored text that is no value of its code: the data is not what the
// program was built for, so the caller must not guess a default.
class UnknownCode : public std::runtime_error {
public:
    // Code: what the text should have been ("bizonylattípus"); Text: as read.
    UnknownCode(const QString& code, const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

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

template <typename E>
E codeFromSql(std::span<const CodeRow<E>> table, const QString& text, const QString& codeName) {
    if (const std::optional<E> v = codeParse(table, text))
        return *v;
    throw UnknownCode(codeName, text);
}
