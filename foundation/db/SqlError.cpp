// The exception that carries a server error, and the note of the conflicts met.
#include "foundation/db/SqlError.h"

#include <QSqlError>
#include <QStringDecoder>

SqlError::SqlError(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number) {
    db::noteError(number);
}

namespace {

// The driver reads the messages of prepared statements as Latin-1 although
// the server sends them in the connection's UTF-8 ("jogosultsÃ¡g"): such a
// text is read again as UTF-8. A text that is not valid UTF-8 that way
// stays as it came.
QString serverText(const QString& s) {
    bool high = false;
    for (const QChar c : s) {
        if (c.unicode() > 0xFF)
            return s;
        high = high || c.unicode() > 0x7F;
    }
    if (!high)
        return s;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString again = utf8.decode(s.toLatin1());
    return utf8.hasError() ? s : again;
}

} // namespace

SqlError SqlError::fromQt(const QSqlError& err, const QString& context) {
    bool ok = false;
    int number = err.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = 0;
    QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    if (text.isEmpty())
        text = err.driverText();
    text = serverText(text);
    if (number != 0)
        text += QStringLiteral(" (%1)").arg(number);
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    return SqlError(text, number);
}

namespace db {

namespace {

// Set when a conflict error was made in this thread: a unit whose code caught
// and swallowed it must still be retried, since the server rolled the
// transaction back (a deadlock) or left it half done (a lock-wait timeout).
thread_local bool conflictSeen = false;

} // namespace

bool isConflict(int number) {
    return number == 1213 || number == 1205 || number == 1180;
}

void noteError(int number) {
    if (isConflict(number))
        conflictSeen = true;
}

bool conflictNoted() {
    return conflictSeen;
}

void clearConflict() {
    conflictSeen = false;
}

} // namespace db
