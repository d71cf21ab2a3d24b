// Every routine, table and view that the program's SQL names is one its
// account may use: the SQL text of the sources is read, every name of a
// fresh database's routines, tables and views found in it, and each checked
// against the role's grants as the install makes them.
#include "PennarPaths.h"
#include "foundation/db/SqlBuilder.h"
#include "tests/support/TestDb.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// A string literal of a source file and the line it starts on; adjacent
// literals (the compiler joins them) are one.
struct Literal {
    QString file;
    int line = 0;
    QString text;
};

// The string literals of C++ source text: comments, character literals and
// escapes skipped, raw strings read whole.
QList<Literal> literalsOf(const QString& file, const QString& src) {
    QList<Literal> out;
    int line = 1;
    int i = 0;
    const int n = src.size();
    int lastEnd = -1; // where the previous literal ended, to join adjacent ones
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
            const QString delim = src.mid(i + 2, open - i - 2);
            const QString close = QLatin1Char(')') + delim + QLatin1Char('"');
            const int end = src.indexOf(close, open);
            const QString text = src.mid(open + 1, end - open - 1);
            const int startLine = line;
            add(startLine, text, i);
            line += text.count(QLatin1Char('\n'));
            i = end + close.size();
            lastEnd = i;
        } else if (c == QLatin1Char('"')) {
            const int start = i;
            ++i;
            QString text;
            while (i < n && src[i] != QLatin1Char('"')) {
                if (src[i] == QLatin1Char('\\') && i + 1 < n) {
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

// The program's own sources: everything but the tests, the benchmarks and
// build folders.
QList<Literal> programLiterals() {
    QList<Literal> all;
    const QString root = QStringLiteral(PENNAR_SOURCE_DIR);
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(root.size() + 1);
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (!rel.contains(QLatin1Char('/')) || top == QLatin1String("tests") ||
            top == QLatin1String("bench") || top.startsWith(QLatin1String("build")) ||
            top.startsWith(QLatin1Char('.')))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        all += literalsOf(rel, QString::fromUtf8(f.readAll()));
    }
    return all;
}

QStringList column(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString().toLower();
    return out;
}

// What a statement does to a table, and the right of the role it needs.
struct Use {
    QRegularExpression pattern; // the table name is the last capture
    QString right;              // as mysql.tables_priv writes it
};

class ProgramRights : public DbTest {};

TEST_F(ProgramRights, EveryRoutineTableAndViewTheProgramNamesIsGrantedToItsAccount) {
    QSqlDatabase admin = testdb::adminDb();
    const QString db = adminParams.database;
    const QSet<QString> routines = [&] {
        const QStringList l = column(
            admin, "SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?",
            {db});
        return QSet<QString>(l.begin(), l.end());
    }();
    const QSet<QString> tables = [&] {
        const QStringList l = column(
            admin, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?", {db});
        return QSet<QString>(l.begin(), l.end());
    }();
    ASSERT_GT(routines.size(), 100);
    ASSERT_GT(tables.size(), 100);
    // The role's grants in this database, as scripts/program-account left
    // them (a role's grants carry an empty host).
    const QStringList executable =
        column(admin,
               "SELECT Routine_name FROM mysql.procs_priv WHERE User = 'pennar_felhasznalo' AND "
               "Host = '' AND Db = ? AND FIND_IN_SET('Execute', Proc_priv)",
               {db});
    QHash<QString, QStringList> tableRights;
    {
        QSqlQuery q(admin);
        execBound(q,
                  "SELECT Table_name, CONCAT_WS(',', Table_priv, Column_priv) FROM "
                  "mysql.tables_priv WHERE User = 'pennar_felhasznalo' AND Host = '' AND Db = ?",
                  {db});
        while (q.next())
            tableRights.insert(q.value(0).toString().toLower(),
                               q.value(1).toString().split(QLatin1Char(','), Qt::SkipEmptyParts));
    }

    const QList<Literal> literals = programLiterals();
    ASSERT_GT(literals.size(), 1000);
    const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    const QList<Use> uses = {
        {QRegularExpression(QStringLiteral("\\b(?:INSERT(?:\\s+IGNORE)?|REPLACE)\\s+INTO\\s+`?("
                                           "\\w+)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Insert")},
        {QRegularExpression(QStringLiteral("\\bREPLACE\\s+INTO\\s+`?(\\w+)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Delete")},
        {QRegularExpression(QStringLiteral("(?:^|[;(]\\s*)UPDATE\\s+`?(\\w+)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Update")},
        {QRegularExpression(QStringLiteral("\\bDELETE\\s+FROM\\s+`?(\\w+)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Delete")},
        {QRegularExpression(QStringLiteral("\\b(?:FROM|JOIN)\\s+`?(\\w+)\\b`?(?!\\s*\\.)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Select")},
        {QRegularExpression(QStringLiteral("\\bTRUNCATE\\s+(?:TABLE\\s+)?`?(\\w+)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Drop")},
    };
    // The server's own tables of accounts and grants are the administrator's.
    const QRegularExpression serverTables(
        QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE)\\s+`?mysql`?\\s*\\.\\s*`?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);

    // Statements the program writes out for others to run, not runs itself:
    // file and right.
    const QList<QPair<QString, QString>> notRun = {
        // The backup file's text, restored by the administrator.
        {QStringLiteral("admin/data/Backup.cpp"), QStringLiteral("Drop")},
    };

    QStringList missing;
    QSet<QString> named;
    for (const Literal& l : literals) {
        const QString where = l.file + QLatin1Char(':') + QString::number(l.line);
        auto it = word.globalMatch(l.text);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString w = m.captured(0).toLower();
            QStringList called;
            if (routines.contains(w)) {
                called << w;
            } else if (m.capturedEnd(0) == l.text.size()) {
                // A name finished in code with a number ("sp_osszesito" + n):
                // each routine it can become.
                for (const QString& r : routines)
                    if (r.startsWith(w) && r.size() > w.size() &&
                        QRegularExpression(QStringLiteral("^\\d+$"))
                            .match(r.mid(w.size()))
                            .hasMatch())
                        called << r;
            }
            for (const QString& r : called) {
                named.insert(r);
                if (!executable.contains(r))
                    missing << where + QStringLiteral(": EXECUTE ") + r;
            }
        }
        for (const Use& u : uses) {
            auto um = u.pattern.globalMatch(l.text);
            while (um.hasNext()) {
                const QString t = um.next().captured(1).toLower();
                if (!tables.contains(t))
                    continue;
                named.insert(t);
                if (notRun.contains({l.file, u.right}))
                    continue;
                if (!tableRights.value(t).contains(u.right, Qt::CaseInsensitive))
                    missing << where + QLatin1Char(' ') + u.right.toUpper() + QStringLiteral(" ") +
                                   t;
            }
        }
        auto sm = serverTables.globalMatch(l.text);
        while (sm.hasNext())
            missing << where + QStringLiteral(" mysql.") + sm.next().captured(1);
    }
    // The scan reaches what it must: the routines of booking, the money
    // views and a table of each kind of right.
    for (const char* known : {"szla_konyvel", "sp_osszesito3", "vw_szlaosszeg", "szla", "beallit"})
        EXPECT_TRUE(named.contains(QString::fromLatin1(known))) << known;
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << "Not granted to pennar_felhasznalo:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace
