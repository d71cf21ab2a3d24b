// The tests' databases are copies of a template built once a run from
// schema/: a copy holds what a fresh install and scripts/program-account
// make (tables, rows, routines, views, triggers, events, the role's grants
// and the program account's), works for the program's account as an
// install does, stays apart from its template, and a changed schema/ gets a
// template of its own.

#include "PennarPaths.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestDbCopy.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCatalogue = QStringLiteral("katalogus");

// Every row of SQL on DB (values bound to its "?" marks), its values joined
// with '|', leaving out the columns named in Skip.
QStringList rowsOf(QSqlDatabase db, const QString& sql, const QVariantList& values = {},
                   const QStringList& skip = {}) {
    QSqlQuery q(db);
    execBound(q, sql, values);
    QStringList out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList fields;
        for (int i = 0; i < r.count(); ++i)
            if (!skip.contains(r.fieldName(i), Qt::CaseInsensitive))
                fields << (r.isNull(i) ? QStringLiteral("NULL") : r.value(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QString quoted(const QString& name) {
    return QLatin1Char('`') + name + QLatin1Char('`');
}

// What a database holds that a copy must hold alike, the database's own
// name taken out of it, part by part.
struct Catalogue {
    QStringList schema, tables, data, routines, views, triggers, events, roleGrants;
};

Catalogue catalogueOf(QSqlDatabase db, const QString& name) {
    static const QRegularExpression timeOfDay(QStringLiteral("\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?"));
    Catalogue c;
    c.schema = rowsOf(db,
                      "SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME "
                      "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?",
                      {name});
    const QStringList tables = rowsOf(db,
                                      "SELECT TABLE_NAME FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE' "
                                      "ORDER BY TABLE_NAME",
                                      {name});
    for (const QString& t : tables) {
        QSqlQuery q(db);
        execBound(q, QStringLiteral("SHOW CREATE TABLE %1.%2").arg(quoted(name), quoted(t)), {});
        c.tables << (q.next() ? q.value(1).toString() : QStringLiteral("<nincs>"));
        // The rows as they are, in key order; the time of day of the install
        // (the demo data is dated from it) is left out: the template was
        // built earlier the same day. The install draws the secret of the
        // stand-in login salts at random: a copy keeps its template's, one
        // row as an install has.
        // The day sums are spread over slots by the booking connection's
        // number, which differs between two installs: only a day's slots
        // together mean anything.
        QString select = QStringLiteral("SELECT * FROM %1.%2");
        if (t == QLatin1String("szla_nap_osszeg"))
            select = QStringLiteral("SELECT nap, szlatip, SUM(nettoft), SUM(afaft), "
                                    "SUM(bizonylatok) FROM %1.%2 GROUP BY nap, szlatip "
                                    "ORDER BY nap, szlatip");
        else if (t == QLatin1String("szla_kategoria_nap"))
            select = QStringLiteral("SELECT nap, szlatip, kategoria, SUM(nettoft), SUM(sorok) "
                                    "FROM %1.%2 GROUP BY nap, szlatip, kategoria "
                                    "ORDER BY nap, szlatip, kategoria");
        QStringList rows = rowsOf(db, select.arg(quoted(name), quoted(t)));
        if (t == QLatin1String("jelszo_titok"))
            rows = QStringList(rows.size(), QStringLiteral("(véletlen)"));
        rows.replaceInStrings(timeOfDay, QStringLiteral("hh:mm:ss"));
        c.data << t + QLatin1Char(' ') + rows.join(QLatin1Char('\n'));
    }
    c.routines =
        rowsOf(db, "SELECT * FROM mysql.proc WHERE db = ? ORDER BY type, name", {name},
               {QStringLiteral("db"), QStringLiteral("created"), QStringLiteral("modified")});
    c.views = rowsOf(db,
                     "SELECT TABLE_NAME, REPLACE(VIEW_DEFINITION, CONCAT('`', ?, '`.'), ''), "
                     "CHECK_OPTION, IS_UPDATABLE, DEFINER, SECURITY_TYPE, CHARACTER_SET_CLIENT, "
                     "COLLATION_CONNECTION, ALGORITHM FROM information_schema.VIEWS "
                     "WHERE TABLE_SCHEMA = ? ORDER BY TABLE_NAME",
                     {name, name});
    c.triggers = rowsOf(db,
                        "SELECT TRIGGER_NAME, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, "
                        "ACTION_ORDER, ACTION_STATEMENT, ACTION_TIMING, SQL_MODE, DEFINER, "
                        "CHARACTER_SET_CLIENT, COLLATION_CONNECTION, DATABASE_COLLATION "
                        "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ? "
                        "ORDER BY TRIGGER_NAME",
                        {name});
    c.events = rowsOf(db, "SELECT * FROM information_schema.EVENTS WHERE EVENT_SCHEMA = ?", {name},
                      {QStringLiteral("EVENT_SCHEMA"), QStringLiteral("CREATED"),
                       QStringLiteral("LAST_ALTERED")});
    const QStringList noTime{QStringLiteral("Db"), QStringLiteral("Timestamp")};
    for (const char* table : {"db", "tables_priv", "columns_priv", "procs_priv"})
        c.roleGrants << rowsOf(db,
                               QStringLiteral("SELECT '%1', t.* FROM mysql.%1 t WHERE Db = ? "
                                              "ORDER BY 2, 3, 4, 5")
                                   .arg(QString::fromLatin1(table)),
                               {name}, noTime);
    c.roleGrants.sort();
    return c;
}

// The grants of a program account, its own name and its database's taken
// out.
QStringList accountGrants(QSqlDatabase db, const ConnParams& account) {
    QStringList grants =
        rowsOf(db, QStringLiteral("SHOW GRANTS FOR '%1'@'localhost'").arg(account.user));
    for (QString& g : grants)
        g.replace(account.user, QStringLiteral("<fiok>"))
            .replace(account.database, QStringLiteral("<adatbazis>"));
    grants.sort();
    return grants;
}

class DatabaseCopy : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            admin = openNamedConnection(kCatalogue, testdb::serverConnParams());
        } catch (const SqlError& e) {
            FAIL() << "cannot reach the test server: " << e.what();
        }
    }
    void TearDown() override {
        for (const QString& c : connections)
            QSqlDatabase::removeDatabase(c);
        admin.close();
        admin = QSqlDatabase();
        QSqlDatabase::removeDatabase(kCatalogue);
        if (HasFailure())
            return;
        for (const ConnParams& a : accounts)
            testdb::dropAccount(a);
        for (const QString& d : databases)
            testdb::dropDatabase(d);
    }
    // A database name of this test with Suffix.
    QString named(const QString& suffix) {
        const QString name = testdb::nameForCurrentTest().left(50) + suffix;
        databases << name;
        return name;
    }
    ConnParams account(const ConnParams& database, const QString& prefix) {
        const ConnParams a = testdb::programAccount(database, prefix);
        accounts << a;
        return a;
    }
    QSqlDatabase open(const ConnParams& p) {
        const QString name = QStringLiteral("kapcsolat%1").arg(connections.size());
        connections << name;
        return openNamedConnection(name, p);
    }

    QSqlDatabase admin;
    QStringList databases;
    QStringList connections;
    QList<ConnParams> accounts;
};

// A catalogue part with something in it, so that equal parts are not two
// empty ones.
void expectSame(const QStringList& fresh, const QStringList& copy, const char* part,
                bool mayBeEmpty = false) {
    if (!mayBeEmpty) {
        EXPECT_FALSE(fresh.isEmpty()) << part << " of the fresh install is empty";
    }
    EXPECT_EQ(copy.size(), fresh.size()) << part;
    for (qsizetype i = 0; i < std::min(fresh.size(), copy.size()); ++i)
        EXPECT_EQ(copy[i].toStdString(), fresh[i].toStdString()) << part << " #" << i;
}

} // namespace

// Without and with the demo data: the copy and a fresh install with the
// install's account script hold the same, part by part, and their program
// accounts hold the same grants.
TEST_F(DatabaseCopy, ACopyHoldsWhatAFreshInstallHolds) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "no demo");
        const ConnParams fresh = testdb::createFresh(named(demo ? "_fd" : "_f"), demo);
        const ConnParams freshAccount = account(fresh, QStringLiteral("kf_"));
        const ConnParams copy = testdb::createCopy(named(demo ? "_md" : "_m"), demo);
        const ConnParams copyAccount = account(copy, QStringLiteral("km_"));
        ASSERT_FALSE(HasFailure());
        const Catalogue f = catalogueOf(admin, fresh.database);
        const Catalogue c = catalogueOf(admin, copy.database);
        expectSame(f.schema, c.schema, "schema");
        expectSame(f.tables, c.tables, "tables");
        expectSame(f.data, c.data, "rows");
        expectSame(f.routines, c.routines, "routines");
        expectSame(f.views, c.views, "views");
        expectSame(f.triggers, c.triggers, "triggers");
        expectSame(f.events, c.events, "events", true);
        expectSame(f.roleGrants, c.roleGrants, "the role's grants");
        expectSame(accountGrants(admin, freshAccount), accountGrants(admin, copyAccount),
                   "the program account's grants");
    }
    // The demo data is in the demo copy only.
    const int plain =
        testdb::valueOf(
            admin, QStringLiteral("SELECT COUNT(*) FROM %1.szla").arg(quoted(databases.at(1))), {})
            .toInt();
    const int demo =
        testdb::valueOf(
            admin, QStringLiteral("SELECT COUNT(*) FROM %1.szla").arg(quoted(databases.at(3))), {})
            .toInt();
    EXPECT_EQ(plain, 0);
    EXPECT_GT(demo, 0);
}

// The program's account on a copy: the routines of the role's list run, the
// others and the read-only tables refuse it, the triggers guard the data;
// what it writes stays in the copy, its template is untouched.
TEST_F(DatabaseCopy, TheProgramsAccountWorksOnACopyAsOnAnInstall) {
    const ConnParams copy = testdb::createCopy(named("_m"), false);
    const ConnParams program = account(copy, QStringLiteral("km_"));
    ASSERT_FALSE(HasFailure());
    QSqlDatabase db = open(program);
    EXPECT_EQ(testdb::textOf(db, "SELECT fn_jog('iras')"), "1");
    EXPECT_EQ(testdb::errorOf(db, "CALL szerep_jogok()"), 1370);
    EXPECT_EQ(testdb::errorOf(db, "INSERT INTO verzio (verzio) VALUES ('9.9')"), 1142);
    // The users' trigger keeps only the verifier of a password.
    EXPECT_EQ(
        testdb::errorOf(admin, QStringLiteral("INSERT INTO %1.felhasznalo (felhasznalo, jelszomd5) "
                                              "VALUES ('masolat', MD5('titok'))")
                                   .arg(quoted(copy.database))),
        0);
    EXPECT_TRUE(testdb::textOf(admin, QStringLiteral("SELECT jelszomd5 FROM %1.felhasznalo WHERE "
                                                     "felhasznalo = 'masolat'")
                                          .arg(quoted(copy.database)))
                    .startsWith("$md5-k$"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1.ugyfel");
    const QString before = testdb::textOf(admin, count.arg(quoted(testdb::templateName(false))));
    EXPECT_EQ(testdb::errorOf(db, "INSERT INTO ugyfel (ugyfel_nev) VALUES ('Másolat Kft')"), 0);
    EXPECT_EQ(testdb::textOf(admin, count.arg(quoted(testdb::templateName(false)))), before);
    EXPECT_EQ(testdb::textOf(db, "SELECT COUNT(*) FROM ugyfel").toInt(), before.toInt() + 1);
}

// A schema/ with one more file (a table with a row, a view and a trigger on
// it) gets a template of its own, and its copies hold the new parts; the
// schema/ of the tree keeps its template.
TEST_F(DatabaseCopy, AChangedSchemaGetsATemplateOfItsOwn) {
    QDir source(qEnvironmentVariable("PENNAR_SCHEMA_DIR").isEmpty()
                    ? QStringLiteral(PENNAR_SOURCE_DIR "/schema")
                    : qEnvironmentVariable("PENNAR_SCHEMA_DIR"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& f : source.entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), dir.filePath(f)));
    {
        QFile extra(dir.filePath(QStringLiteral("9990_masolat_proba.sql")));
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
        extra.write("CREATE TABLE masolat_proba (id INT PRIMARY KEY, nev VARCHAR(20));\n"
                    "INSERT INTO masolat_proba VALUES (1, 'első');\n"
                    "CREATE VIEW v_masolat_proba AS SELECT nev FROM masolat_proba;\n"
                    "CREATE TRIGGER masolat_proba_nagybetu BEFORE INSERT ON masolat_proba "
                    "FOR EACH ROW SET NEW.nev = UPPER(NEW.nev);\n");
    }
    const QString treeTemplate = testdb::templateName(false);
    const QByteArray oldDir = qgetenv("PENNAR_SCHEMA_DIR");
    qputenv("PENNAR_SCHEMA_DIR", dir.path().toUtf8());
    const QString changedTemplate = testdb::templateName(false);
    const ConnParams copy = testdb::createCopy(named("_v"), false);
    qputenv("PENNAR_SCHEMA_DIR", oldDir);
    databases << changedTemplate;
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(changedTemplate, treeTemplate);
    EXPECT_EQ(testdb::templateName(false), treeTemplate);
    QSqlDatabase db = open(copy);
    EXPECT_EQ(testdb::textOf(db, "SELECT nev FROM v_masolat_proba"), "első");
    EXPECT_EQ(testdb::errorOf(db, "INSERT INTO masolat_proba VALUES (2, 'második')"), 0);
    EXPECT_EQ(testdb::textOf(db, "SELECT nev FROM masolat_proba WHERE id = 2"), "MÁSODIK");
    // The tree's template has no such table.
    EXPECT_EQ(
        testdb::errorOf(admin,
                        QStringLiteral("SELECT 1 FROM %1.masolat_proba").arg(quoted(treeTemplate))),
        1146);
}
