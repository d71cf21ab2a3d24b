// Every routine, table and view that the program's SQL names is one its
// account may use: the SQL text of the sources is read, every name of a
// fresh database's routines, tables and views found in it, and each checked
// against the role's grants as the install makes them.
#include "foundation/db/SqlBuilder.h"
#include "tests/support/SourceLiterals.h"
#include "tests/support/TestDb.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using testsrc::Literal;
using testsrc::programLiterals;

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
