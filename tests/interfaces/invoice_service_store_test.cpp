// The online client's writes against the server: the service's texts arrive
// as they were sent (quotes and statement pieces stay text), and the tax
// number check marks only the document's own customer.
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/data/OnlineStore.h"
#include "tests/support/DocumentSettingsFixture.h"

#include <gtest/gtest.h>

namespace {

class OnlineStoreTest : public DraftInvoiceTest {
protected:
    // Reads one szla column of the fixture's draft doc_, with "?" when the row is missing. The
    // column name is spliced into the SQL, so only literal column names from the tests belong
    // here.
    QString col(const char* column) const {
        return sqlStr(
            QStringLiteral("SELECT %1 FROM szla WHERE szla = ?").arg(QLatin1String(column)), {doc_},
            QStringLiteral("?"));
    }
    onlinedata::OnlineStore store;
};

TEST_F(OnlineStoreTest, ServiceTextsArriveAsSent) {
    // Both the fresh draft and an id with no document read back as an empty state, not an error;
    // "(hiba)" would only show up for a failed read.
    EXPECT_EQ(store.sendState(doc_).valueOr(QStringLiteral("(hiba)")), QString());
    EXPECT_EQ(store.sendState(doc_ + 1000).valueOr(QStringLiteral("(hiba)")), QString());
    struct Case {
        const char* funcCode;
        const char* trid;
    };
    // Quotes, backslashes and statement fragments must read back exactly as given. A null trid
    // reads back as an empty column.
    const Case cases[] = {
        {"OK", "4Q1ZK7W3XJ2CD9PA"},
        {"ERROR", "x', nav2='DONE"},
        {"O'K\\", "'; DROP TABLE szla; --"},
        // No transaction id at all: an empty one.
        {"OK", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trid ? c.trid : "(none)");
        store.setSendResult(doc_, QString::fromLatin1(c.funcCode), QString::fromLatin1(c.trid));
        EXPECT_EQ(store.sendState(doc_).valueOr(QStringLiteral("(hiba)")),
                  QString::fromLatin1(c.funcCode));
        EXPECT_EQ(col("trid"), QString::fromLatin1(c.trid));
        EXPECT_EQ(col("nav2"), QString()) << "the status is not touched";
    }
    // setAccepted writes nav1 OK together with the trid. setStatus changes only nav2. setDone
    // writes OK and DONE and replaces trid.
    store.setAccepted(doc_, QStringLiteral("T'1"));
    EXPECT_EQ(col("nav1"), QStringLiteral("OK"));
    EXPECT_EQ(col("trid"), QStringLiteral("T'1"));
    store.setStatus(doc_, QStringLiteral("RECEIVED"));
    EXPECT_EQ(col("nav2"), QStringLiteral("RECEIVED"));
    store.setDone(doc_, QStringLiteral("T2"));
    EXPECT_EQ(col("nav1") + "/" + col("nav2") + "/" + col("trid"), QStringLiteral("OK/DONE/T2"));
}

TEST_F(OnlineStoreTest, ExchangeLogKeepsTheWholeText) {
    const QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<a b='c'>\\' ); DELETE FROM szla; "
                                       "-- árvíztűrő</a>");
    store.logExchange(doc_, 7, xml);
    // The empty log text is stored as an empty string, not NULL; the COALESCE would turn NULL into
    // 'NULL'.
    store.logExchange(doc_, 8, QString());
    EXPECT_EQ(
        sqlStr(QStringLiteral(
                   "SELECT COALESCE(xmltext, 'NULL') FROM szla_pirel WHERE szla = ? AND tipus = 8"),
               {doc_}, QStringLiteral("?")),
        QString());
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pirel WHERE szla = ?"), {doc_}, 0),
              2);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT xmltext FROM szla_pirel WHERE szla = ? AND tipus = 7"),
                     {doc_}, QString()),
              xml);
    // The szla row still exists, so the DELETE fragment was stored as text and never ran.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE szla = ?"), {doc_}, 0), 1);
}

TEST_F(OnlineStoreTest, TaxNumberCheckMarksOnlyTheDocumentsCustomer) {
    sqlExec(QStringLiteral("UPDATE ugyfel SET adoszamellenorizve = NULL;"));
    // Exactly one customer gets today's date, and it is customer 1, the draft's own customer.
    EXPECT_TRUE(store.markTaxNumberChecked(doc_).ok());
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE adoszamellenorizve = "
                                    "CURDATE();"),
                     -1),
              1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE adoszamellenorizve = "
                                    "CURDATE();"),
                     -1),
              1);
    // No such document: nobody is marked.
    sqlExec(QStringLiteral("UPDATE ugyfel SET adoszamellenorizve = NULL;"));
    // For an id with no document the call still reports success and marks nobody.
    EXPECT_TRUE(store.markTaxNumberChecked(doc_ + 1000).ok());
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE adoszamellenorizve IS NOT "
                                    "NULL;"),
                     -1),
              0);
}

} // namespace
