// The yes/no letters of the flag columns and the booked state.
#include "foundation/codes/YesNo.h"

#include "foundation/codes/CodeTable.h"

#include <array>

namespace {

// Only "N" and "I" map to a value; any other text, the empty one included, parses to nullopt.
constexpr std::array<CodeRow<YesNo>, 2> kYesNo{{{YesNo::No, "N"}, {YesNo::Yes, "I"}}};

YesNo fromState(DocState v) {
    // Booked maps to the yes letter and Draft to the no letter, so konyvelve holds the same
    // letters as the flag columns.
    return v == DocState::Booked ? YesNo::Yes : YesNo::No;
}

QString text(const QVariant& v) {
    // NULL becomes the empty text, which matches neither letter, so both isYes and isNo answer
    // false for it.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString toSql(YesNo v) {
    return codeToSql<YesNo>(kYesNo, v);
}

std::optional<YesNo> parseYesNo(const QString& text) {
    return codeParse<YesNo>(kYesNo, text);
}

bool isYes(const QString& text) {
    return parseYesNo(text) == YesNo::Yes;
}

bool isYes(const QVariant& value) {
    return isYes(text(value));
}

bool isNo(const QString& text) {
    return parseYesNo(text) == YesNo::No;
}

bool isNo(const QVariant& value) {
    return isNo(text(value));
}

QString toSql(DocState v) {
    return toSql(fromState(v));
}

bool isDraft(const QString& konyvelve) {
    return isNo(konyvelve);
}

bool isDraft(const QVariant& konyvelve) {
    return isNo(konyvelve);
}

bool isBooked(const QString& konyvelve) {
    return isYes(konyvelve);
}

bool isBooked(const QVariant& konyvelve) {
    return isYes(konyvelve);
}
