// The series counter hands its next number back through session variables
// of the booking routine's own statement: whatever a client leaves in them
// beforehand, a booking takes the next number of its series, today's date,
// and moves the counter on by exactly one.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

using docdata::DocumentStore;
using numbering::bookedDocument;
using numbering::mixedLines;
using numbering::newDocument;

namespace {

// Customers and items of numbering::alapadatok and mixedCustomersAndItems.
class BookingCounter : public NumberingDbTest {
protected:
    void SetUp() override {
        NumberingDbTest::SetUp();
        numbering::mixedCustomersAndItems();
    }
};

// The counter hands its next number back through session variables of the
// routine's own statement. Whatever the program's account leaves in them
// beforehand, a booking takes the next number of its series, today's date,
// and moves the counter on by exactly one.
TEST_F(BookingCounter, TheClientsSessionVariablesDoNotSteerTheNumber) {
    DocumentStore store(mainDb());
    const int first = bookedDocument(store, newDocument(DocKind::Invoice, 1), mixedLines());
    ASSERT_GT(first, 0);
    // The first invoice of the year's fresh series is number 1.
    ASSERT_EQ(sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {first}, -1), 1);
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
            bookedDocument(store, newDocument(DocKind::Invoice, c.customer), mixedLines());
        ASSERT_GT(key, 0) << c.what;
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS('|', szlaszam, szlastr, dat_kiadva = "
                                        "CURDATE(), konyvelve) FROM szla WHERE szla = ?"),
                         {key}, QString()),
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
