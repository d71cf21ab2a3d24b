// The stores of the smaller code tables against a real database, one table
// of cases: each record goes in with hostile text (quotes, backslashes, a
// stacked statement, accents), comes back the same and is stored as typed,
// is changed and deleted by its own key only (the tables a user keeps in the
// shared code-table editor are written through it in code_table_writes_test).
// Also the bound-value helpers of the database unit, the postcode store and
// the store of the ISO currency list, which only reads.

#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Csomagolas.h"
#include "master_data/data/Csoport.h"
#include "master_data/data/DevizaKod.h"
#include "master_data/data/Irsz.h"
#include "master_data/data/Kategoria.h"
#include "master_data/data/KeyList.h"
#include "master_data/data/Orszag.h"
#include "tests/support/TestDb.h"

#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace masterdata;

namespace {

const QString kDrop = QStringLiteral("x'; DROP TABLE ugyfel; --");
const QString kQuotes = QStringLiteral("O'Brien \"Kft.\" \\ őŰ€");
const QString kBackslash = QStringLiteral("végén \\");

// A cell read back with its key bound.
QString cell(const QString& sql, const QVariant& key) {
    return sqlStr(sql, {key}, QStringLiteral("<no row>"));
}

int tableCount(const char* table) {
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                 "table_schema = DATABASE() AND table_name = ?;"),
                  {QString::fromLatin1(table)}, -1);
}

// One store's case: the record as written, the change made to it, and the
// stored texts expected after each step (worked out by hand), read by
// "SELECT <probe> FROM <table> WHERE <key> = ?".
template <class R> struct StoreCase {
    R record;
    std::function<void(R&)> change;
    QString probe;
    QString storedFirst;
    QString storedChanged;
};

// Every column of A and B holds the same value (decimals by value).
template <class R> void expectSame(const Table<R>& table, const R& a, const R& b) {
    for (const Column<R>& col : table.columns()) {
        const QVariant va = col.get(a);
        const QVariant vb = col.get(b);
        if (col.kind == ColumnKind::Number) {
            EXPECT_EQ(Decimal::fromVariant(va), Decimal::fromVariant(vb)) << col.name.toStdString();
            continue;
        }
        EXPECT_EQ(va.isNull(), vb.isNull()) << col.name.toStdString();
        EXPECT_EQ(va.toString(), vb.toString()) << col.name.toStdString();
    }
}

template <class R, class S> void runCase(const S& store, StoreCase<R> c) {
    const Table<R>& t = store.table();
    const QString probeSql = QStringLiteral("SELECT ") + c.probe + QStringLiteral(" FROM ") +
                             t.name() + QStringLiteral(" WHERE ") + t.key().name +
                             QStringLiteral(" = ?;");
    const int rowsBefore =
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM ") + t.name() + QStringLiteral(";"), -1);

    R r = c.record;
    store.insert(r);
    const QVariant key = t.key().get(r);
    if (t.key().key == KeyKind::Auto) {
        EXPECT_GT(key.toInt(), 0);
    }
    EXPECT_EQ(cell(probeSql, key), c.storedFirst);
    auto back = store.read(key);
    ASSERT_TRUE(back.has_value());
    expectSame(t, r, *back);

    c.change(r);
    EXPECT_TRUE(store.update(r));
    EXPECT_EQ(cell(probeSql, key), c.storedChanged);
    back = store.read(key);
    ASSERT_TRUE(back.has_value());
    expectSame(t, r, *back);

    // Only this row went and came: the seed rows are all still there.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ") + t.name() + QStringLiteral(";"), -1),
              rowsBefore + 1);
    EXPECT_TRUE(store.remove(key));
    EXPECT_FALSE(store.read(key).has_value());
    EXPECT_FALSE(store.remove(key));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ") + t.name() + QStringLiteral(";"), -1),
              rowsBefore);
    EXPECT_EQ(tableCount("ugyfel"), 1);
}

struct NamedCase {
    const char* name;
    std::function<void()> run;
};

} // namespace

using CodeStores = DbTest;

TEST_F(CodeStores, EachStoreRoundTripsHostileTextNullsAndDecimals) {
    const std::vector<NamedCase> cases = {
        {"kategoria: a key that is only quotes",
         [] {
             runCase<Kategoria>(KategoriaStore(),
                                {{QStringLiteral("''\"\"'"), kBackslash, false},
                                 [](Kategoria& k) { k.kategoria_nev = QString(); },
                                 QStringLiteral("CONCAT('[', kategoria_nev, ']', kategoria)"),
                                 QStringLiteral("[végén \\]''\"\"'"),
                                 QStringLiteral("[]''\"\"'")});
         }},
        {"orszag: three-character key of quote, backslash and semicolon",
         [] {
             runCase<Orszag>(OrszagStore(), {{QStringLiteral("'\\;"), kQuotes, true},
                                             [](Orszag& o) { o.unios = false; },
                                             QStringLiteral("CONCAT(orszag_nev, '|', unios)"),
                                             QStringLiteral("O'Brien \"Kft.\" \\ őŰ€|I"),
                                             QStringLiteral("O'Brien \"Kft.\" \\ őŰ€|N")});
         }},
        {"csoport",
         [] {
             runCase<Csoport>(CsoportStore(), {{0, kDrop, false},
                                               [](Csoport& c) { c.torolve = true; },
                                               QStringLiteral("CONCAT(csoport_nev, '|', torolve)"),
                                               QStringLiteral("x'; DROP TABLE ugyfel; --|N"),
                                               QStringLiteral("x'; DROP TABLE ugyfel; --|I")});
         }},
        {"csomagolas",
         [] {
             runCase<Csomagolas>(CsomagolasStore(),
                                 {{0, QStringLiteral("Raklap 'EUR' \\ 120×80"), false},
                                  [](Csomagolas& c) { c.csomagolas_nev = kQuotes; },
                                  QStringLiteral("csomagolas_nev"),
                                  QStringLiteral("Raklap 'EUR' \\ 120×80"),
                                  kQuotes});
         }},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// The ISO currency list is only read: a row put in by the administrator
// comes back by its own key, hostile text and all; a key that looks like
// SQL finds nothing.
TEST_F(CodeStores, CurrencyCodesAreReadBackByTheirOwnKey) {
    testdb::adminExec(QStringLiteral("INSERT INTO deviza (deviza, deviza_nev) VALUES (?, ?)"),
                      {QStringLiteral("Q'\\"), QStringLiteral("Gulden \"régi\"")});
    const DevizaKodStore store;
    const auto row = store.read(QStringLiteral("Q'\\"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->deviza, QStringLiteral("Q'\\"));
    EXPECT_EQ(row->deviza_nev, QStringLiteral("Gulden \"régi\""));
    const auto seeded = store.read(QStringLiteral("EUR"));
    ASSERT_TRUE(seeded.has_value());
    EXPECT_EQ(seeded->deviza_nev, QStringLiteral("Euró"));
    EXPECT_FALSE(store.read(QStringLiteral("' OR '1'='1")).has_value());
    EXPECT_FALSE(store.read(QStringLiteral("Q'")).has_value());
}

TEST_F(CodeStores, KeyListIsInKeyOrder) {
    OrszagStore store;
    for (const char* code : {"ZZB", "ZZA", "ZZ'"}) {
        Orszag o{QString::fromLatin1(code), QStringLiteral("próba"), false};
        store.insert(o);
    }
    const QStringList keys = keyList(orszagTable());
    const qsizetype a = keys.indexOf(QStringLiteral("ZZA"));
    const qsizetype b = keys.indexOf(QStringLiteral("ZZB"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_LT(a, b);
    EXPECT_TRUE(keys.contains(QStringLiteral("ZZ'")));
    EXPECT_EQ(keys.size(), sqlInt(QStringLiteral("SELECT COUNT(*) FROM orszag;"), -1));
}

TEST_F(CodeStores, CategoriesUsedByItemsBecomeRowsNamedAfterTheirCode) {
    Cikk c;
    c.cikkszam = QStringLiteral("K-1");
    c.cikkszam_nev = QStringLiteral("Próba");
    c.kategoria = QStringLiteral("'; --\\ő");
    c.mert = QStringLiteral("db");
    CikkStore().insert(c);
    Kategoria kept{QStringLiteral("MEGVAN"), QStringLiteral("Saját név"), false};
    KategoriaStore().insert(kept);
    Cikk d = c;
    d.cikkszam = QStringLiteral("K-2");
    d.kategoria = QStringLiteral("MEGVAN");
    CikkStore().insert(d);

    KategoriaStore().addUsedByItems();
    const auto made = KategoriaStore().read(QStringLiteral("'; --\\ő"));
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->kategoria_nev, QStringLiteral("'; --\\ő"));
    EXPECT_FALSE(made->torolve);
    // An existing row keeps its own name.
    EXPECT_EQ(KategoriaStore().read(QStringLiteral("MEGVAN"))->kategoria_nev, "Saját név");
    // Items without a category make no empty row.
    EXPECT_FALSE(KategoriaStore().read(QString()).has_value());
}

TEST_F(CodeStores, PostcodesKeepSeveralTownsAndDeleteOnlyTheNamedPair) {
    IrszStore store;
    const QString code = QStringLiteral("9'; --");
    EXPECT_TRUE(store.insert({code, QStringLiteral("Tűz'falva")}));
    EXPECT_TRUE(store.insert({code, QStringLiteral("Álom \\ tanya")}));
    EXPECT_FALSE(store.insert({code, QStringLiteral("Tűz'falva")}));
    EXPECT_EQ(store.varosok(code),
              QStringList({QStringLiteral("Álom \\ tanya"), QStringLiteral("Tűz'falva")}));
    EXPECT_EQ(store.varos(code).value_or(QString()), QStringLiteral("Álom \\ tanya"));
    EXPECT_FALSE(store.varos(QStringLiteral("9' OR '1'='1")).has_value());
    EXPECT_TRUE(store.remove({code, QStringLiteral("Álom \\ tanya")}));
    EXPECT_FALSE(store.remove({code, QStringLiteral("Álom \\ tanya")}));
    EXPECT_EQ(store.varosok(code), QStringList({QStringLiteral("Tűz'falva")}));
}

// ---- the bound-value helpers of the database unit ----

TEST_F(CodeStores, BoundHelpersSendValuesNeverAsSql) {
    struct Case {
        const char* name;
        QVariant value;
        QString expected; // CONCAT('[', ?, ']'), or <null> for NULL
    };
    const std::vector<Case> cases = {
        {"stacked statement", kDrop, QStringLiteral("[x'; DROP TABLE ugyfel; --]")},
        {"quotes and accents", kQuotes, QStringLiteral("[O'Brien \"Kft.\" \\ őŰ€]")},
        {"trailing backslash", kBackslash, QStringLiteral("[végén \\]")},
        {"question mark", QStringLiteral("?"), QStringLiteral("[?]")},
        {"empty text", QString(), QStringLiteral("[]")},
        {"NULL", QVariant(), QStringLiteral("<null>")},
        {"integer", 42, QStringLiteral("[42]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT COALESCE(CONCAT('[', ?, ']'), '<null>');"),
                         {c.value}, QStringLiteral("<no row>")),
                  c.expected);
    }
    // Marks and values that differ in number send nothing.
    EXPECT_THROW(sqlStr(QStringLiteral("SELECT ?, ?;"), {1}, QString()), std::invalid_argument);
    EXPECT_THROW(sqlStr(QStringLiteral("SELECT 1;"), {1}, QString()), std::invalid_argument);
    // A "?" inside a quoted literal is text, not a mark.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT('?', ?);"), {QStringLiteral("!")}, QString()),
              "?!");
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT ? + 1;"), {41}, 0), 42);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT 1 FROM ugyfel WHERE ugyfel_nev = ?;"), {kDrop}, -7),
              -7);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT DATE(?);"), {QStringLiteral("2026-02-28")}, QString()),
              "2026-02-28");
    QStringList list;
    sqlFillList(list, QStringLiteral("SELECT ? UNION ALL SELECT ?;"),
                {kQuotes, QStringLiteral("b")});
    EXPECT_EQ(list, QStringList({kQuotes, QStringLiteral("b")}));

    sqlExec(QStringLiteral("INSERT INTO csoport (csoport_nev) VALUES (?);"), {kDrop});
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT csoport_nev FROM csoport WHERE csoport = ?;"),
                     {sqlInt(QStringLiteral("SELECT LAST_INSERT_ID()"), 0)}, QString()),
              kDrop);
    EXPECT_EQ(tableCount("ugyfel"), 1);
}

TEST_F(CodeStores, BoundCallAnswersItsRowsAndLeavesNoValueInTheSession) {
    // The salt routine answers one row for any name; the name goes in as a
    // value even when it looks like SQL.
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("CALL sp_belepes_so(?);"),
                                           {QStringLiteral("x'); DROP TABLE ugyfel; --")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.first().value(0).toString().isEmpty());
    EXPECT_EQ(tableCount("ugyfel"), 1);
    // The connection is free for the next statement, and the value did not
    // stay behind in a session variable.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT COALESCE(@pennar_kv0, '<null>');"), QString()),
              "<null>");
    // Rows of a plain SELECT, in order.
    const QList<QSqlRecord> two =
        sqlRows(QStringLiteral("SELECT ? AS a UNION ALL SELECT ?;"), {1, 2});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].value(0).toInt(), 1);
    EXPECT_EQ(two[1].value(0).toInt(), 2);
}

TEST_F(CodeStores, NamesOfTablesMustBePlainIdentifiers) {
    for (const char* bad : {"ugyfel; DROP TABLE x", "ugyfel`", "1abc", "a b", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(lookupName(1, QString::fromLatin1(bad), QString()), std::invalid_argument);
        EXPECT_THROW(nextId(QString::fromLatin1(bad)), std::invalid_argument);
    }
    Csoport c{0, QStringLiteral("Nagyker"), false};
    CsoportStore().insert(c);
    EXPECT_EQ(lookupName(c.csoport, QStringLiteral("csoport"), QStringLiteral("-")), "Nagyker");
    EXPECT_EQ(lookupName(c.csoport + 1000, QStringLiteral("csoport"), QStringLiteral("-")), "-");
    EXPECT_EQ(lookupNameStr(QStringLiteral("HU' OR '1'='1"), QStringLiteral("orszag"),
                            QStringLiteral("-")),
              "-");
    EXPECT_EQ(nextId(QStringLiteral("csoport")), c.csoport + 1);
}
