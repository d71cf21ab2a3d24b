#pragma once
// The online invoice report state of a document: what its report's answer
// said (column nav1) and how far the service has processed it (nav2).

#include <QString>
#include <optional>

// The mark of an upload whose answer is not known yet, as nav1 stores it.
inline constexpr const char* kNavSendingText = "KULDES";

// nav1: the function code of the upload's answer, or the mark of an upload
// whose answer is not known yet.
enum class NavSend {
    None,     // never sent
    Sending,  // sent, answer not known yet
    Accepted, // the service took the report for processing
    Refused,  // the service refused the report
};

// nav2: the processing status of an accepted report.
enum class NavResult {
    None,
    Received,
    Processing,
    Saved,
    Done,
    Aborted,
    Error,
};

QString toSql(NavSend v);
std::optional<NavSend> parseNavSend(const QString& text);
bool isNavSend(const QString& text, NavSend v);

QString toSql(NavResult v);
std::optional<NavResult> parseNavResult(const QString& text);
bool isNavResult(const QString& text, NavResult v);
