#pragma once
// The yes/no flag of the tables ("I" yes, "N" no) and the document's
// booked state, which the same letters carry in column konyvelve.

#include <QString>
#include <QVariant>
#include <optional>

enum class YesNo { No, Yes };

QString toSql(YesNo v);
std::optional<YesNo> parseYesNo(const QString& text);

inline YesNo yesNo(bool b) {
    return b ? YesNo::Yes : YesNo::No;
}
// The letter of a boolean, as the flag columns store it.
inline QString yesNoSql(bool b) {
    return toSql(yesNo(b));
}

// How the program reads a flag column: true exactly when it holds the yes
// letter; the no letter, NULL and any other value read as false.
bool isYes(const QString& text);
bool isYes(const QVariant& value);
// True exactly when the column holds the no letter: where NULL or another
// value must not count as "no".
bool isNo(const QString& text);
bool isNo(const QVariant& value);

// Column konyvelve: a draft may still change, a booked document is final.
enum class DocState { Draft, Booked };

QString toSql(DocState v);
// Exactly the draft letter (a missing row's empty text is no draft).
bool isDraft(const QString& konyvelve);
bool isDraft(const QVariant& konyvelve);
// Exactly the booked letter.
bool isBooked(const QString& konyvelve);
bool isBooked(const QVariant& konyvelve);
