// The one reader of the catalogue's column facts: type, length, precision
// and scale of columns worked out from the schema files, the hidden mark,
// the table's order, the text widths the editors take from it, and a
// fresh read that sees a column added since.
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

// The catalogue reader's own tests, hidden and secret columns among them, which
// only the administrator sees.
using ColumnFacts = AdminDbTest;

TEST_F(ColumnFacts, ColumnsAsTheSchemaDeclaresThem) {
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        qint64 length;
        int precision;
        int scale;
        bool number;
    };
    const Case cases[] = {
        // mszam_dok.doknev_rovid VARCHAR(75)
        {"mszam_dok", "doknev_rovid", "varchar", 75, -1, -1, false},
        // mszam_dok.mszam_dok INT: ten digits, none after the point
        {"mszam_dok", "mszam_dok", "int", -1, 10, 0, true},
        // munkaszam.datum DATE
        {"munkaszam", "datum", "date", -1, -1, -1, false},
        // munkaszam.megjegyzes TEXT: 65,535 characters
        {"munkaszam", "megjegyzes", "text", 65535, -1, -1, false},
        // cikkszam.afakulcs DECIMAL(5,2), cikkszam.netto DECIMAL(18,6)
        {"cikkszam", "afakulcs", "decimal", -1, 5, 2, true},
        {"cikkszam", "netto", "decimal", -1, 18, 6, true},
        // beallit.mobilbolt CHAR(1), named in another case
        {"beallit", "MOBILBOLT", "char", 1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const db::TableColumns t = db::tableColumns(QString::fromLatin1(c.table));
        const db::ColumnFact* f = t.find(QString::fromLatin1(c.column));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name, QString::fromLatin1(c.column).toLower());
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->length, c.length);
        EXPECT_EQ(f->precision, c.precision);
        EXPECT_EQ(f->scale, c.scale);
        EXPECT_EQ(f->isNumber(), c.number);
        EXPECT_FALSE(f->invisible);
    }
}

TEST_F(ColumnFacts, OrderHiddenColumnsWidthsAndUnknownTables) {
    QStringList names;
    for (const db::ColumnFact& f : db::tableColumns(QStringLiteral("mszam_dok")).columns)
        names << f.name;
    EXPECT_EQ(names.join(','), "mszam_dok,munkaszam,doknev,doknev_rovid,datum");

    // beallit.optipassword VARCHAR(50) INVISIBLE
    const db::TableColumns settings = db::tableColumns(QStringLiteral("beallit"));
    ASSERT_NE(settings.find(QStringLiteral("optipassword")), nullptr);
    EXPECT_TRUE(settings.find(QStringLiteral("optipassword"))->invisible);

    // The widths of the text columns only: munkaszam VARCHAR(20), szerzodes
    // VARCHAR(20), megjegyzes TEXT; no width for the number and date columns.
    const QHash<QString, int> widths = columnWidths(QStringLiteral("munkaszam"));
    EXPECT_EQ(widths.value(QStringLiteral("munkaszam")), 20);
    EXPECT_EQ(widths.value(QStringLiteral("szerzodes")), 20);
    EXPECT_EQ(widths.value(QStringLiteral("megjegyzes")), 65535);
    EXPECT_FALSE(widths.contains(QStringLiteral("ugyfel")));
    EXPECT_FALSE(widths.contains(QStringLiteral("datum")));
    EXPECT_EQ(columnLengthOf(QStringLiteral("munkaszam"), QStringLiteral("MUNKASZAM_NEV")), 50);

    EXPECT_TRUE(db::tableColumns(QStringLiteral("nincs_ilyen_tabla")).isEmpty());
}

TEST_F(ColumnFacts, AFreshReadSeesAColumnAddedSince) {
    ASSERT_NE(db::tableColumns(QStringLiteral("mszam_dok")).find(QStringLiteral("doknev")),
              nullptr);
    testdb::adminExec(
        "ALTER TABLE mszam_dok ADD COLUMN megjegyzes2 VARCHAR(7) NOT NULL DEFAULT ''");
    // What was read before is kept ...
    EXPECT_EQ(db::tableColumns(QStringLiteral("mszam_dok")).find(QStringLiteral("megjegyzes2")),
              nullptr);
    // ... until a fresh read, which is kept from then on.
    const db::TableColumns fresh =
        db::tableColumns(QStringLiteral("mszam_dok"), mainDb(), db::CatalogueRead::Fresh);
    ASSERT_NE(fresh.find(QStringLiteral("megjegyzes2")), nullptr);
    EXPECT_EQ(fresh.find(QStringLiteral("megjegyzes2"))->length, 7);
    EXPECT_EQ(columnLengthOf(QStringLiteral("mszam_dok"), QStringLiteral("megjegyzes2")), 7);
    testdb::adminExec("ALTER TABLE mszam_dok DROP COLUMN megjegyzes2");
    db::tableColumns(QStringLiteral("mszam_dok"), mainDb(), db::CatalogueRead::Fresh);
}
