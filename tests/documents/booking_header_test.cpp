// A new document's header written in one statement, and the search pieces of a series' numbers
// recorded with its counter, so a booking writes none while it holds the counter row.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <functional>

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;
using numbering::bookedDocument;
using numbering::bookingLine;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

NewDocument header(int customer, bool reverseCharge = false) {
    NewDocument h = numbering::newDocument(DocKind::Invoice, customer);
    h.reverseCharge = reverseCharge;
    return h;
}

class BookingHeader : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
        sqlExec(QStringLiteral("UPDATE tulajdonos SET varos = 'Győr', adoszam = '11111111-2-42';"));
        // 10: euro customer paying by card; 11: a payment type that no
        // longer exists and no currency of its own; 12: dollars, whose rate
        // is not positive.
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, fiztip, vat, "
            "kedvezmeny, arkat, afas) VALUES "
            "(10, 'Béta Bt', 'AT', 'Wien', 'ATU1234', 3, 'EUR', 5, 2, 'I'), "
            "(11, 'Gamma Zrt', 'HU', 'Pécs', '22222222-2-02', 99, '', 0, 0, 'N'), "
            "(12, 'Delta Ltd', 'GB', 'London', '', 2, 'USD', 0, 1, 'I');"));
        sqlExec(QStringLiteral("UPDATE vat SET vatszorzo = 0 WHERE vat = 'USD';"));
    }

    QString row(int key) {
        return sqlStr(
            QStringLiteral("SELECT CONCAT_WS('|', ugyfel, ugyfel_nev, szla_orsz, szla_varos, "
                           "adoszam, fa, afas, vat, vatszorzo, kedvezmeny, arkat, fiztip, "
                           "fiztip_nev, fizetve, IF(dat_fizetve = CURDATE(), 'ma', "
                           "COALESCE(dat_fizetve, '-')), DATEDIFF(dat_fizhat, dat_kiadva), tvaros, "
                           "tadoszam, kellpirel, konyvelve) FROM szla WHERE szla = ?"),
            {key}, QString());
    }
};

// Worked by hand from the fixture: the buyer's columns from the customer
// (the defaults for a key without a row), the payment type the customer's
// when it exists else the settings' (1, cash, paid at once), the rate the
// currency table's unless the currency is the home one or its rate is not
// positive, and the seller's columns from the owner row.
TEST_F(BookingHeader, NewHeaderTakesCustomerPaymentCurrencyAndSeller) {
    struct Case {
        int customer;
        bool reverseCharge;
        const char* expected;
    };
    const Case cases[] = {
        {10, false,
         "10|Béta Bt|AT|Wien|ATU1234|N|I|EUR|400.000000|5.00|2|3|Bankkártya|I|ma|0|Győr|"
         "11111111-2-42|I|N"},
        {10, true,
         "10|Béta Bt|AT|Wien|ATU1234|I|N|EUR|400.000000|5.00|2|3|Bankkártya|I|ma|0|Győr|"
         "11111111-2-42|I|N"},
        {11, false,
         "11|Gamma Zrt|HU|Pécs|22222222-2-02|N|N|HUF|1.000000|0.00|0|1|Készpénz|I|ma|0|Győr|"
         "11111111-2-42|I|N"},
        {12, false,
         "12|Delta Ltd|GB|London||N|I|USD|1.000000|0.00|1|2|Átutalás|N|-|8|Győr|"
         "11111111-2-42|I|N"},
        {999, false, "999||HU|||N|I|HUF|1.000000|0.00|0|1|Készpénz|I|ma|0|Győr|11111111-2-42|I|N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer);
        const int key = DocumentStore().create(header(c.customer, c.reverseCharge), {});
        ASSERT_GT(key, 0);
        EXPECT_EQ(row(key), QString::fromUtf8(c.expected));
    }
    // A seller registered abroad reports nothing to the online service.
    sqlExec(QStringLiteral("UPDATE tulajdonos SET orszag = 'AT';"));
    const int abroad = DocumentStore().create(header(1), {});
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT kellpirel FROM szla WHERE szla = ?"), {abroad}, QString()),
        QStringLiteral("N"));
}

// The pieces every number of a new series can hold, by hand: the prefix's
// own pieces, the prefix's last two characters with each first digit, its
// last character with each two first digits, and every three digits; the
// same pieces past the number's first character in kereso_belso.
TEST_F(BookingHeader, NewCounterRecordsThePiecesOfItsNumbers) {
    testdb::adminExec(QStringLiteral("CALL szamlalo_keszit('S', 'SA', 2031);"));
    testdb::adminExec(QStringLiteral("CALL szamlalo_keszit('*', 'X', 0);"));
    auto has = [](const char* table, const QString& piece) {
        return sqlInt(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE lista = 'S' AND harmas = ?")
                          .arg(QLatin1String(table)),
                      {piece}, -1) == 1;
    };
    struct Case {
        QString number;
        int width;
    };
    // "sa-s-2031/" numbers are six digits wide, the continuous series
    // without a year ("x/") five.
    const Case cases[] = {{QStringLiteral("sa-s-2031/000001"), 6},
                          {QStringLiteral("sa-s-2031/987654"), 6},
                          {QStringLiteral("sa-s-2031/090909"), 6},
                          {QStringLiteral("x/00001"), 5},
                          {QStringLiteral("x/98765"), 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        for (int i = 0; i + 3 <= c.number.size(); ++i) {
            const QString piece = c.number.mid(i, 3);
            EXPECT_TRUE(has("kereso_harmas", piece)) << piece.toStdString();
            if (i > 0) {
                EXPECT_TRUE(has("kereso_belso", piece)) << piece.toStdString();
            }
        }
    }
    // "x/0" only ever starts a number of the "x/" series: it is not inside
    // any text, so a search for it stays an index range.
    EXPECT_FALSE(has("kereso_belso", QStringLiteral("x/0")));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(darabok ORDER BY szlatip) FROM "
                                    "szlasorszam WHERE (szlatip, szlabetu, ev) IN "
                                    "(('S', 'SA', 2031), ('*', 'X', 0))"),
                     QString()),
              QStringLiteral("I,I"));
    // A second call for an existing counter records nothing more.
    const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_harmas"), -1);
    testdb::adminExec(QStringLiteral("CALL szamlalo_keszit('S', 'SA', 2031);"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_harmas"), -1), before);
}

// Once a series' counter exists, bookings in it add no search piece (the
// customer's name was recorded with the first document), and each booked
// number is found by its pieces.
TEST_F(BookingHeader, BookingsOfANewSeriesWriteNoSearchPiece) {
    DocumentStore store;
    const int first = bookedDocument(store, header(1), {bookingLine(QStringLiteral("A1"), 1, 100)});
    ASSERT_GT(first, 0);
    const int harmas = sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_harmas"), -1);
    const int belso = sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_belso"), -1);
    QList<int> keys;
    for (int i = 0; i < 12; ++i)
        keys << bookedDocument(store, header(1), {bookingLine(QStringLiteral("A1"), 1, 100)});
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_harmas"), -1), harmas);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM kereso_belso"), -1), belso);
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {keys.last()}, QString()),
        QStringLiteral("SA-S-%1/000013").arg(year));
    // A counter row written without its pieces (darabok 'N') leaves them to
    // the header's trigger: its first number's pieces are there too.
    sqlExec(QStringLiteral("UPDATE beallit SET szlabetu = 'QZ';"));
    testdb::adminExec(QStringLiteral("INSERT INTO szlasorszam (szlatip, szlabetu, ev, utolso) "
                                     "VALUES ('S', 'QZ', YEAR(CURDATE()), 0);"));
    const int own = bookedDocument(store, header(1), {bookingLine(QStringLiteral("A1"), 1, 100)});
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {own}, QString()),
              QStringLiteral("QZ-S-%1/000001").arg(year));
    // Every piece of every number is there.
    EXPECT_EQ(
        testdb::adminInt(QStringLiteral("SELECT COUNT(*) FROM szla s JOIN seq_1_to_20 q "
                                        "ON q.seq <= CHAR_LENGTH(s.szlastr) - 2 "
                                        "LEFT JOIN kereso_harmas k ON k.lista = 'S' "
                                        "AND k.harmas = LOWER(SUBSTRING(s.szlastr, q.seq, 3)) "
                                        "WHERE s.szlastr <> '' AND k.harmas IS NULL"),
                         -1),
        0);
}

// Every piece of every document's buyer name is among the document list's
// pieces, whether the name is its customer's (recorded by the customer's
// triggers, so the document's trigger looks none up) or one of its own.
// missingNamePieces(from) counts, over the documents from that key on, the
// pieces no row of kereso_harmas holds and those past the first character
// that kereso_belso lacks.
TEST_F(BookingHeader, DocumentNamesAreAmongTheSearchPieces) {
    auto missingNamePieces = [](int fromKey) {
        return testdb::adminInt(
            QStringLiteral(
                "SELECT COUNT(*) FROM szla s JOIN seq_1_to_100 q ON q.seq <= "
                "CHAR_LENGTH(s.ugyfel_nev) - 2 LEFT JOIN kereso_harmas k ON k.lista = 'S' AND "
                "k.harmas = LOWER(SUBSTRING(s.ugyfel_nev, q.seq, 3)) LEFT JOIN kereso_belso b ON "
                "b.lista = 'S' AND b.harmas = LOWER(SUBSTRING(s.ugyfel_nev, q.seq, 3)) WHERE "
                "s.szla >= ? AND (k.harmas IS NULL OR (q.seq > 1 AND b.harmas IS NULL))"),
            {fromKey}, -1);
    };
    DocumentStore store;
    // The document list's pieces start empty: what the cases below need is
    // written by the triggers (or the upgrade step) as they run.
    testdb::adminExec(QStringLiteral("DELETE FROM kereso_harmas WHERE lista = 'S';"));
    testdb::adminExec(QStringLiteral("DELETE FROM kereso_belso WHERE lista = 'S';"));
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (20, 'Zöld Kert Bt');"));
    struct Case {
        const char* what;
        std::function<int()> make;
    };
    const Case cases[] = {
        {"a new customer's name",
         [&] {
             return bookedDocument(store, header(20), {bookingLine(QStringLiteral("A1"), 1, 100)});
         }},
        {"a draft's name changed to one no customer has",
         [&] {
             const int key = store.create(header(20), {});
             sqlExec(
                 QStringLiteral("UPDATE szla SET ugyfel_nev = 'Egyedi Vevő Kft' WHERE szla = ?"),
                 {key});
             return key;
         }},
        {"a renamed customer's new name",
         [&] {
             sqlExec(QStringLiteral("UPDATE ugyfel SET ugyfel_nev = 'Kék Tó Zrt' "
                                    "WHERE ugyfel = 20;"));
             return bookedDocument(store, header(20), {bookingLine(QStringLiteral("A1"), 1, 100)});
         }},
        {"a customer renamed after the document was made",
         [&] {
             const int key = store.create(header(20), {});
             sqlExec(QStringLiteral("UPDATE ugyfel SET ugyfel_nev = 'Piros Ház Kft' "
                                    "WHERE ugyfel = 20;"));
             return key;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.make(), 0);
        EXPECT_EQ(missingNamePieces(0), 0);
    }
    // A database of an older version, whose customers' names were never
    // recorded for the document list: the upgrade step records them, and
    // the next document of such a customer finds its name's pieces there.
    testdb::adminExec(QStringLiteral("DELETE FROM kereso_harmas WHERE lista = 'S';"));
    testdb::adminExec(QStringLiteral("DELETE FROM kereso_belso WHERE lista = 'S';"));
    QFile step(QStringLiteral(PENNAR_TESTS_DIR "/../schema/upgrade/0840_kereso_ugyfelnev.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));
    const int first = store.create(header(20), {});
    ASSERT_GT(first, 0);
    ASSERT_GT(store.create(header(10), {}), 0);
    EXPECT_EQ(missingNamePieces(first), 0);
}

} // namespace
