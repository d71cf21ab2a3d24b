#pragma once
// The one place where failures that no routine caught end: a line in the log
// file, fixed Hungarian advice for the failures we know, and for any other an
// offer to send the message to the maker's error-report page.

#include "foundation/app/ErrLog.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>

// What the handler does with a message.
struct AppErrDecision {
    enum Kind { LogOnly, Advice, Report } kind = Report;
    // Advice: the advice text. Report: the code-page advice shown before the
    // question, or empty.
    QString advice;
};

// The rules, in order: the messages only logged, the first matching advice,
// else the report question (with the code-page advice for "(1267)").
AppErrDecision appErrDecide(const QString& msg, const QString& activeForm);

// The report question's text.
QString appErrQuestion(const QString& msg);
// https://<host>/apperr.php?app=26&appnev=..&ver=..&form=..&database=..&client=..&err=..
// with every value percent-encoded; an invalid URL when host is empty.
QUrl appErrReportUrl(const QString& host, const QString& exeName, const QString& form,
                     const QString& database, const QString& client, const QString& msg);

// Logs Msg, then shows the advice or asks to report it. Never throws.
void appErrHandle(const QString& msg);

// A server's duplicate-key refusal (1062) in words a user reads: the field
// is named by Caption, which gets the key's name from the server's message
// ("PRIMARY" for the table's key) and returns the field's Hungarian caption
// (empty: "azonosító"). The server's own text is never shown. Empty when E
// is not a duplicate key.
QString duplicateKeyText(const std::exception& e,
                         const std::function<QString(const QString& keyName)>& caption);

// The application-wide exception handler: LastAction + "-" + the message.
void mainOnException(const std::exception& e);
void mainOnUnknownException();
