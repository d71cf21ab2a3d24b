// Reads the string literals of the program's C++ sources for the tests that check its SQL.
#include "tests/support/SourceLiterals.h"

#include "PennarPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testsrc {

QList<Literal> literalsOf(const QString& file, const QString& src) {
    QList<Literal> out;
    int line = 1;
    int i = 0;
    const int n = src.size();
    int lastEnd = -1; // where the previous literal ended, to join adjacent ones
    // Joins a literal to the previous one when only whitespace lies between them, as the compiler
    // does: "SELECT " "x" becomes "SELECT x". A comment between them breaks the join, because its
    // characters are not spaces.
    auto add = [&](int startLine, const QString& text, int start) {
        bool adjacent = lastEnd >= 0 && !out.isEmpty();
        for (int k = lastEnd; adjacent && k < start; ++k)
            if (!src[k].isSpace())
                adjacent = false;
        if (adjacent)
            out.last().text += text;
        else
            out.append({file, startLine, text});
    };
    while (i < n) {
        const QChar c = src[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('/')) {
            // Stops on the newline itself, so the newline branch still counts the line.
            while (i < n && src[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && src[i + 1] == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(src[i] == QLatin1Char('*') && src[i + 1] == QLatin1Char('/'))) {
                if (src[i] == QLatin1Char('\n'))
                    ++line;
                ++i;
            }
            i += 2;
        } else if (c == QLatin1Char('\'')) {
            // A character literal (or a digit separator, which the digits
            // around it leave harmless).
            ++i;
            // Skips the character after a backslash, so '\'' ends at its own closing quote; a
            // newline also ends the scan.
            while (i < n && src[i] != QLatin1Char('\'') && src[i] != QLatin1Char('\n')) {
                if (src[i] == QLatin1Char('\\'))
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('R') && i + 1 < n && src[i + 1] == QLatin1Char('"') &&
                   (i == 0 || !(src[i - 1].isLetterOrNumber() || src[i - 1] == QLatin1Char('_')) ||
                    src[i - 1] == QLatin1Char('u') || src[i - 1] == QLatin1Char('8') ||
                    src[i - 1] == QLatin1Char('L') || src[i - 1] == QLatin1Char('U'))) {
            const int open = src.indexOf(QLatin1Char('('), i + 2);
            // The delimiter is whatever lies between the quote and the first '(', and the string
            // ends at ')' followed by that delimiter and a quote; the text is taken as written,
            // without unescaping.
            const QString delim = src.mid(i + 2, open - i - 2);
            const QString close = QLatin1Char(')') + delim + QLatin1Char('"');
            const int end = src.indexOf(close, open);
            const QString text = src.mid(open + 1, end - open - 1);
            const int startLine = line;
            add(startLine, text, i);
            // The raw text's own newlines advance the line counter, because the scan jumps past
            // them.
            line += text.count(QLatin1Char('\n'));
            i = end + close.size();
            lastEnd = i;
        } else if (c == QLatin1Char('"')) {
            const int start = i;
            ++i;
            QString text;
            while (i < n && src[i] != QLatin1Char('"')) {
                if (src[i] == QLatin1Char('\\') && i + 1 < n) {
                    // An escape keeps the character after the backslash, except \n, which becomes
                    // a space: "a\"b" gives a"b and "\t" gives t. An unclosed string runs to the
                    // end of the source.
                    text += src[i + 1] == QLatin1Char('n') ? QChar(QLatin1Char(' ')) : src[i + 1];
                    i += 2;
                    continue;
                }
                text += src[i];
                ++i;
            }
            ++i;
            add(line, text, start);
            lastEnd = i;
        } else {
            ++i;
        }
    }
    return out;
}

QList<Literal> programLiterals() {
    QList<Literal> all;
    const QString root = QStringLiteral(PENNAR_SOURCE_DIR);
    // Walks every .cpp and .h file below the source tree.
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size() + 1);
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        // Skips files directly in the top folder, as well as the tests, bench, build* and hidden
        // top-level folders.
        if (!rel.contains(QLatin1Char('/')) || top == QLatin1String("tests") ||
            top == QLatin1String("bench") || top.startsWith(QLatin1String("build")) ||
            top.startsWith(QLatin1Char('.')))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Paths are kept relative to the top of the tree; the content is decoded as UTF-8, and
        // unreadable files are left out.
        all += literalsOf(rel, QString::fromUtf8(f.readAll()));
    }
    return all;
}

} // namespace testsrc
