// The stored texts of the online invoice report states.
#include "foundation/codes/NavState.h"

#include "foundation/codes/CodeTable.h"

#include <array>

namespace {

// None is stored as the empty text, so an empty nav1 parses to None and not to nullopt.
constexpr std::array<CodeRow<NavSend>, 4> kSend{{
    {NavSend::None, ""},
    {NavSend::Sending, kNavSendingText},
    {NavSend::Accepted, "OK"},
    {NavSend::Refused, "ERROR"},
}};

// Error here and Refused in kSend share the text "ERROR"; separate tables keep the two columns
// apart.
constexpr std::array<CodeRow<NavResult>, 7> kResult{{
    {NavResult::None, ""},
    {NavResult::Received, "RECEIVED"},
    {NavResult::Processing, "PROCESSING"},
    {NavResult::Saved, "SAVED"},
    {NavResult::Done, "DONE"},
    {NavResult::Aborted, "ABORTED"},
    {NavResult::Error, "ERROR"},
}};

} // namespace

QString toSql(NavSend v) {
    return codeToSql<NavSend>(kSend, v);
}

std::optional<NavSend> parseNavSend(const QString& text) {
    return codeParse<NavSend>(kSend, text);
}

bool isNavSend(const QString& text, NavSend v) {
    // A text outside the table parses to nullopt, so it gives false for every value V.
    return parseNavSend(text) == v;
}

QString toSql(NavResult v) {
    return codeToSql<NavResult>(kResult, v);
}

std::optional<NavResult> parseNavResult(const QString& text) {
    return codeParse<NavResult>(kResult, text);
}

bool isNavResult(const QString& text, NavResult v) {
    return parseNavResult(text) == v;
}
