// A table's trigger that the server cannot read (an error in its body, a corrupted trigger file)
// on a single server: the transaction guard passes it on after one try, on the same session, with
// nothing saved; only a cluster node whose state is changing has it tried again.
#include "documents/data/DocumentStore.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using docdata::DocumentLine;
using docdata::DocumentStore;
using docdata::NewDocument;
using testdb::textOf;

// A trigger that answers every new document header with the server's
// error Number while @hibas_trigger is set on the session.
class TriggerErrorSingleServer : public DemoDbTest {
protected:
    void addFailingTrigger(int number) {
        testdb::runSqlScript(
            params.database,
            QStringLiteral("DELIMITER //\n"
                           "CREATE TRIGGER proba_hibas BEFORE INSERT ON szla FOR EACH ROW\n"
                           "BEGIN\n"
                           "  IF @hibas_trigger = 1 THEN\n"
                           "    SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = %1,\n"
                           "      MESSAGE_TEXT = 'Trigger ''szla_konyvelt_modosit'' has an error "
                           "in its body: ''proba''';\n"
                           "  END IF;\n"
                           "END //\n")
                .arg(number));
    }
};

TEST_F(TriggerErrorSingleServer, IsPassedOnAfterOneTryOnTheSameSessionWithNothingSaved) {
    // The test server is a single server: the guard's question of the node
    // costs it nothing beyond one read.
    QSqlDatabase db = mainDb();
    ASSERT_EQ(clusterNodeState(db), ClusterNodeState::SingleServer);
    struct Case {
        int number;
        const char* marker;
    };
    for (const Case& c :
         {Case{1710, "torzs-1710"}, Case{1602, "torzs-1602"}, Case{1064, "torzs-1064"}}) {
        SCOPED_TRACE(c.number);
        testdb::adminExec(QStringLiteral("DROP TRIGGER IF EXISTS proba_hibas"));
        addFailingTrigger(c.number);
        const QString session = textOf(db, QStringLiteral("SELECT CONNECTION_ID()"));
        const int before = testdb::adminInt(QStringLiteral("SELECT COUNT(*) FROM szla"), -1);
        sqlExec(QStringLiteral("SET @hibas_trigger = 1"));
        int tries = 0;
        int number = 0;
        QString message;
        try {
            db::runTransaction(QStringLiteral("a próba bizonylat"), [&] {
                ++tries;
                NewDocument head;
                head.kind = DocKind::Invoice;
                head.customer = 1;
                head.user = QStringLiteral("teszt");
                DocumentLine line;
                line.item = QStringLiteral("A4-80");
                line.name = QStringLiteral("Másolópapír A4 80g 500 lap");
                line.remark = QString::fromLatin1(c.marker);
                line.quantity = Decimal(1);
                line.unitPrice = Decimal(1000);
                line.vatCode = 1;
                DocumentStore(db).create(head, {line});
            });
        } catch (const SqlError& e) {
            number = e.number();
            message = e.message();
        }
        sqlExec(QStringLiteral("SET @hibas_trigger = NULL"));
        EXPECT_EQ(tries, 1);
        EXPECT_EQ(number, c.number);
        EXPECT_TRUE(message.contains(QStringLiteral("szla_konyvelt_modosit")))
            << message.toStdString();
        // The same session, and no header or line of the try is left.
        EXPECT_EQ(textOf(db, QStringLiteral("SELECT CONNECTION_ID()")), session);
        EXPECT_EQ(testdb::adminInt(QStringLiteral("SELECT COUNT(*) FROM szla"), -1), before);
        EXPECT_EQ(testdb::adminInt(QStringLiteral("SELECT COUNT(*) FROM szla_sor1 WHERE "
                                                  "megjegyzes = ?"),
                                   {QString::fromLatin1(c.marker)}, -1),
                  0);
    }
}

} // namespace
