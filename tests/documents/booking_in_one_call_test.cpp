// A document created and booked in one call of the server stores the same header and lines as
// the same document made as a draft and booked afterwards: totals worked out by hand in forints
// and euros, cash rounding, exempt and reverse-charge lines; a modifying kind still goes through
// its own checks; the session variables a client may set do not steer the number.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using docdata::DocumentLine;
using docdata::DocumentStore;
using numbering::bookingLine;
using numbering::mixedLines;
using numbering::newDocument;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Customers and items of numbering::alapadatok and mixedCustomersAndItems.
class BookingInOneCall : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        numbering::mixedCustomersAndItems();
    }
};

// One line of 1 003 net at 27 %: VAT 270.81 -> 271, gross 1 274, which
// rounds in cash to 1 275 (correction +1).
QList<DocumentLine> cashLines() {
    return {bookingLine(QStringLiteral("A1"), 1, 1003)};
}

// The columns that tell the two documents apart: the key, the number and
// its text, and the times they were made and booked.
bool differsByRight(const QString& column) {
    static const QStringList own = {QStringLiteral("szla"), QStringLiteral("szlaszam"),
                                    QStringLiteral("szlastr"), QStringLiteral("letrehozva"),
                                    QStringLiteral("dat_konyvelve")};
    return own.contains(column);
}

QSqlRecord rowOf(const QString& sql, int key) {
    QSqlQuery q(mainDb());
    q.prepare(sql);
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return {};
    return q.record();
}

// The columns whose values differ between two rows, as "name: a / b".
QStringList differences(const QSqlRecord& a, const QSqlRecord& b) {
    QStringList out;
    if (a.count() != b.count() || a.isEmpty())
        return {QStringLiteral("rows of %1 and %2 columns").arg(a.count()).arg(b.count())};
    for (int i = 0; i < a.count(); ++i) {
        const QString name = a.fieldName(i);
        if (differsByRight(name))
            continue;
        const QVariant x = a.value(i);
        const QVariant y = b.value(name);
        if (x.isNull() != y.isNull() || x.toString() != y.toString())
            out << QStringLiteral("%1: %2 / %3").arg(name, x.toString(), y.toString());
    }
    return out;
}

struct OneCallCase {
    const char* name;
    DocKind kind;
    int customer;
    bool cash;
    // netto/afa/brutto/afaft/kerek/penzfizetve, worked out above
    const char* totals;
};

void PrintTo(const OneCallCase& c, std::ostream* os) {
    *os << c.name;
}

class BookingInOneCallCases : public BookingInOneCall,
                              public ::testing::WithParamInterface<OneCallCase> {};

TEST_P(BookingInOneCallCases, StoresWhatADraftBookedAfterwardsStores) {
    const OneCallCase& c = GetParam();
    DocumentStore store(mainDb());
    const QList<DocumentLine> lines = c.cash ? cashLines() : mixedLines();
    const int once = store.createAndBook(newDocument(c.kind, c.customer), lines);
    ASSERT_GT(once, 0);
    const int draft = store.create(newDocument(c.kind, c.customer), lines);
    ASSERT_TRUE(store.book(draft));

    const QString header = QStringLiteral("SELECT * FROM szla WHERE szla = ?");
    EXPECT_EQ(differences(rowOf(header, once), rowOf(header, draft)), QStringList());
    const QString linesSql = QStringLiteral(
        "SELECT COUNT(*) AS n, GROUP_CONCAT(CONCAT_WS('|', sor, cikkszam, cikkszam_nev, db, "
        "egysar, netto, afa, brutto, afakod, afakulcs, vtsz, mert, datum, bruttoalap, "
        "szolgaltatas, ajanlottar) ORDER BY sor SEPARATOR ';') AS sorok FROM szla_sor WHERE "
        "szla = ?");
    EXPECT_EQ(differences(rowOf(linesSql, once), rowOf(linesSql, draft)), QStringList());
    EXPECT_EQ(rowOf(linesSql, once).value(0).toInt(), lines.size());

    // Both booked and numbered, one after the other, in their series.
    EXPECT_EQ(
        sqlInt(QStringLiteral(
                   "SELECT COUNT(*) FROM szla a JOIN szla b ON (b.szla = ?) WHERE a.szla = ? AND "
                   "a.konyvelve = 'I' AND b.konyvelve = 'I' AND b.szlaszam = a.szlaszam + 1 AND "
                   "a.szlaszam > 0 AND b.szlabetu = a.szlabetu AND a.szlastr <> b.szlastr"),
               {draft, once}, -1),
        1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor1;"), -1), 0);

    // The totals worked out by hand; header = sum of its lines and gross =
    // net + VAT on both.
    const QString totals = QStringLiteral(
        "SELECT CONCAT_WS('/', netto, afa, brutto, afaft, kerek, penzfizetve) FROM szla WHERE "
        "szla = %1;");
    EXPECT_EQ(sqlStr(totals.arg(once), QString()), QString::fromLatin1(c.totals));
    EXPECT_EQ(sqlStr(totals.arg(draft), QString()), QString::fromLatin1(c.totals));
    EXPECT_EQ(
        sqlInt(QStringLiteral(
                   "SELECT COUNT(*) FROM szla s JOIN vw_szlaosszeg v ON (v.szla = s.szla) WHERE "
                   "s.szla IN (?, ?) AND s.netto = v.netto AND s.afa = v.afa AND s.brutto = "
                   "v.brutto AND s.afaft = v.afaft AND s.brutto = s.netto + s.afa"),
               {once, draft}, -1),
        2);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndCurrencies, BookingInOneCallCases,
    ::testing::Values(OneCallCase{"InvoiceInForints", DocKind::Invoice, 1, false,
                                  "3587.00/483.00/4070.00/483.00/0.00/0.00"},
                      OneCallCase{"InvoiceInEuros", DocKind::Invoice, 2, false,
                                  "3587.39/482.60/4069.99/193040.00/0.00/0.00"},
                      OneCallCase{"AdvanceInEuros", DocKind::Advance, 2, false,
                                  "3587.39/482.60/4069.99/193040.00/0.00/0.00"},
                      OneCallCase{"VoucherInForints", DocKind::Voucher, 1, false,
                                  "3587.00/483.00/4070.00/483.00/0.00/0.00"},
                      OneCallCase{"InvoicePaidInCash", DocKind::Invoice, 3, true,
                                  "1003.00/271.00/1274.00/271.00/1.00/1274.00"}),
    [](const ::testing::TestParamInfo<OneCallCase>& info) { return std::string(info.param.name); });

// A modifying document made and booked in one call takes its modification
// index like one booked afterwards: one that names no original is refused
// with the online service's rule, and nothing of it stays.
TEST_F(BookingInOneCall, AModifyingKindStillNeedsItsOriginal) {
    DocumentStore store(mainDb());
    const int counters =
        sqlInt(QStringLiteral("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam;"), -1);
    for (DocKind kind : {DocKind::DataModifying, DocKind::Corrective}) {
        QString message;
        try {
            store.createAndBook(newDocument(kind, 1), mixedLines());
        } catch (const SqlError& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.contains(
            QStringLiteral("A módosító bizonylaton nincs megadva az eredeti számla száma.")))
            << toSql(kind).toStdString() << ": " << message.toStdString();
    }
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla;"), -1), 0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor;"), -1), 0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COALESCE(SUM(utolso), 0) FROM szlasorszam;"), -1),
              counters);
}

// The counter hands its next number back through session variables of the
// routine's own statement. Whatever the program's account leaves in them
// beforehand, a booking takes the next number of its series, today's date,
// and moves the counter on by exactly one.
TEST_F(BookingInOneCall, TheClientsSessionVariablesDoNotSteerTheNumber) {
    DocumentStore store(mainDb());
    const int first = store.createAndBook(newDocument(DocKind::Invoice, 1), mixedLines());
    ASSERT_GT(first, 0);
    // The first invoice of the year's fresh series is number 1.
    ASSERT_EQ(sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = %1;").arg(first), -1),
              1);
    const QString counterOfS = QStringLiteral(
        "SELECT utolso FROM szlasorszam WHERE szlatip = 'S' AND ev = YEAR(CURDATE());");
    ASSERT_EQ(sqlInt(counterOfS, -1), 1);

    // What the client leaves in the variables, the customer of the next
    // invoice (1 pays in forints, 2 in euros) and the number it must get.
    struct Left {
        const char* what;
        const char* sql;
        int customer;
        int number;
    };
    const Left cases[] = {
        {"a number far ahead",
         "SET @pennar_sorszam = 900, @pennar_sorszam_datum = '2099-12-31', "
         "@pennar_sorszam_darabok = 'I';",
         1, 2},
        {"a number behind",
         "SET @pennar_sorszam = 0, @pennar_sorszam_datum = '2000-01-01', "
         "@pennar_sorszam_darabok = 'N';",
         2, 3},
        {"texts",
         "SET @pennar_sorszam = 'x', @pennar_sorszam_datum = 'y', "
         "@pennar_sorszam_darabok = 'z';",
         1, 4},
    };
    for (const Left& c : cases) {
        sqlExec(QString::fromLatin1(c.sql));
        const int key =
            store.createAndBook(newDocument(DocKind::Invoice, c.customer), mixedLines());
        ASSERT_GT(key, 0) << c.what;
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS('|', szlaszam, szlastr, dat_kiadva = "
                                        "CURDATE(), konyvelve) FROM szla WHERE szla = %1;")
                             .arg(key),
                         QString()),
                  QStringLiteral("%1|SA-S-%2/%3|1|I")
                      .arg(c.number)
                      .arg(numbering::yearNow())
                      .arg(c.number, 6, 10, QLatin1Char('0')))
            << c.what;
        EXPECT_EQ(sqlInt(counterOfS, -1), c.number) << c.what;
    }
    // Gapless and single: the four numbers of the series follow each other.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(COUNT(*), '/', COUNT(DISTINCT szlaszam), '/', "
                                    "MAX(szlaszam) - MIN(szlaszam)) FROM szla WHERE szlatip = 'S' "
                                    "AND konyvelve = 'I';"),
                     QString()),
              QStringLiteral("4/4/3"));
}

} // namespace
