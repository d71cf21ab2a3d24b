// Cutting a console script into statements at its delimiters.
#include "foundation/db/SqlScript.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The new delimiter of a "delimiter" line; empty when the line is no such
// line or names none (the delimiter then stays).
bool delimiterLine(const QString& line, QString& next) {
    // Any run of whitespace separates words, so "DELIMITER   $$" gives the words "DELIMITER" and
    // "$$"; a third word is ignored.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty() ||
        words.first().compare(QLatin1String("delimiter"), Qt::CaseInsensitive) != 0)
        return false;
    // A bare "delimiter" line still counts as a delimiter line: it is dropped from the script and
    // the delimiter stays as it was.
    next = words.size() > 1 ? words.at(1) : QString();
    return true;
}

} // namespace

SqlScript sqlScriptSplit(const QString& text) {
    SqlScript out;
    QString delimiter = QStringLiteral(";");
    QStringList pending;
    int pendingLine = 0;
    // CR LF, CR and LF each end a line, and empty pieces count too, so "a;\n" gives two lines for
    // lineCount.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    out.lineCount = int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        QString next;
        if (delimiterLine(line, next)) {
            if (!next.isEmpty())
                delimiter = next;
            continue;
        }
        // The statement's line is the first non-empty line that joined it, counted from 1, so
        // blank lines before it do not move it.
        if (pending.isEmpty())
            pendingLine = i + 1;
        pending << line;
        // The delimiter must close the trimmed line. "a; b;" goes to the server as the single text
        // "a; b".
        if (!line.endsWith(delimiter))
            continue;
        QString statement = pending.join(QLatin1Char('\n')).trimmed();
        // With delimiter "$$" and the lines "BEGIN" and "END $$", the joined text "BEGIN\nEND $$"
        // loses its last two characters and becomes "BEGIN\nEND".
        statement.chop(delimiter.size());
        statement = statement.trimmed();
        pending.clear();
        // A line that is only the delimiter yields an empty statement, which is dropped.
        if (!statement.isEmpty())
            out.statements.append({statement, pendingLine});
    }
    if (!pending.isEmpty()) {
        out.rest = pending.join(QLatin1Char('\n'));
        out.restLine = pendingLine;
    }
    return out;
}
