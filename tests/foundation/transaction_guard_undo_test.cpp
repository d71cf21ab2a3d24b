// A unit that returns a failure: what it wrote is undone (the whole
// transaction, or inside a running unit its own part only), it runs once,
// and its failure text comes back as it gave it; a success stays.

#include "foundation/db/KozosDB.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "tests/support/TestDb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

class GuardUndo : public DbTest {
protected:
    // A scratch table of the test's own, which the administrator makes.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        DbTest::SetUp();
        sqlExec("CREATE TABLE proba (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, szoveg "
                "VARCHAR(20) NOT NULL)");
    }
    static QStringList rows() {
        QStringList out;
        QSqlQuery q(mainDb());
        EXPECT_TRUE(q.exec("SELECT szoveg FROM proba ORDER BY id"))
            << q.lastError().text().toStdString();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static void insert(const char* text) {
        sqlExec("INSERT INTO proba (szoveg) VALUES (?)", {QString::fromLatin1(text)});
    }
};

struct UndoCase {
    const char* name;
    bool fails;
    const char* text;      // the failure's text
    QStringList remaining; // rows left after the unit
};

TEST_F(GuardUndo, AFailureUndoesTheUnitAndComesBackAsGiven) {
    const UndoCase cases[] = {
        {"success stays", false, "", {"a", "b"}},
        {"failure with a text", true, "Ez már számlázva lett.", {}},
        {"failure without a text", true, "", {}},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        sqlExec("DELETE FROM proba");
        int calls = 0;
        const Result<void> r = db::runTransactionResult("a próba munka", [&]() -> Result<void> {
            ++calls;
            insert("a");
            insert("b");
            if (c.fails)
                return Failure(QString::fromUtf8(c.text));
            return {};
        });
        EXPECT_EQ(r.ok(), !c.fails);
        EXPECT_EQ(r.error(), QString::fromUtf8(c.text));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(rows(), c.remaining);
        EXPECT_FALSE(db::inTransactionUnit(mainDb()));
    }
}

TEST_F(GuardUndo, AFailingInnerUnitUndoesOnlyItsOwnPart) {
    // The outer unit goes on after the inner one's failure and commits what
    // it wrote before and after it.
    Result<void> inner;
    db::runTransaction("a külső munka", [&] {
        insert("elotte");
        inner = db::runTransactionResult("a belső munka", []() -> Result<void> {
            insert("belul");
            return Failure(QStringLiteral("Más munkaállomás megelőzte."));
        });
        insert("utana");
    });
    EXPECT_FALSE(inner.ok());
    EXPECT_EQ(inner.error(), QStringLiteral("Más munkaállomás megelőzte."));
    EXPECT_EQ(rows(), QStringList({"elotte", "utana"}));

    // An inner success stays with the outer unit's commit.
    sqlExec("DELETE FROM proba");
    db::runTransaction("a külső munka", [&] {
        ASSERT_TRUE(db::runTransactionResult("a belső munka", []() -> Result<void> {
                        insert("belul");
                        return {};
                    }).ok());
    });
    EXPECT_EQ(rows(), QStringList({"belul"}));
}

TEST_F(GuardUndo, AnOuterFailureUndoesAnInnerSuccess) {
    const Result<void> r = db::runTransactionResult("a külső munka", []() -> Result<void> {
        db::runTransaction("a belső munka", [] { insert("belul"); });
        return Failure(QStringLiteral("Nem menthető."));
    });
    EXPECT_EQ(r.error(), QStringLiteral("Nem menthető."));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(GuardUndo, AServerErrorIsStillThrownAfterTheRollback) {
    EXPECT_THROW((void)db::runTransactionResult("a próba munka",
                                                []() -> Result<void> {
                                                    insert("a");
                                                    // The same key again.
                                                    sqlExec("INSERT INTO proba (id, szoveg) "
                                                            "SELECT id, 'b' FROM proba");
                                                    return {};
                                                }),
                 SqlError);
    EXPECT_TRUE(rows().isEmpty());
}

} // namespace
