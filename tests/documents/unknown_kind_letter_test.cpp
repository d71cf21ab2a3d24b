// A document kind letter that names no kind, as a row written by another
// program may hold it, handed to the document editor's entry: the user is
// told which letter it is, and nothing is opened, created or changed.
#include "documents/Mozgas.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QTimer>

using namespace editorteszt;

namespace {

// A draft row of Letter, written as the administrator (the program itself
// writes no such letter).
int storedDocument(const char* letter) {
    testdb::adminExec(QStringLiteral("INSERT INTO szla (szlatip, ugyfel, ugyfel_nev, konyvelve, "
                                     "dat_kiadva) VALUES (?, 1, 'Alfa Kft', 'N', CURDATE())"),
                      {QString::fromLatin1(letter)});
    return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), {}, 0);
}

} // namespace

using UnknownKindLetter = EditorDbTest;

TEST_F(UnknownKindLetter, TheEditorsEntryTellsTheLetterAndChangesNothing) {
    const int stored = storedDocument("Q");
    const int rows = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), {}, -1);
    const QString rowText = QStringLiteral("SELECT CONCAT(szlatip, '/', konyvelve, '/', "
                                           "IFNULL(szlaszam, 0)) FROM szla WHERE szla = ?");
    const QString before = sqlStr(rowText, {stored}, {});
    ASSERT_EQ(before, QStringLiteral("Q/N/0"));
    const struct {
        const char* letter;
        int szla; // -1: a new document of the letter
        const char* told;
    } cases[] = {
        {"Q", stored, "Ismeretlen bizonylattípus az adatbázisban: „Q”."},
        {"Q", -1, "Ismeretlen bizonylattípus az adatbázisban: „Q”."},
        {"s", stored, "Ismeretlen bizonylattípus az adatbázisban: „s”."},
        {"", -1, "Ismeretlen bizonylattípus az adatbázisban: „”."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(c.szla));
        TestMsgSink sink;
        // The editor must not open; if it did, it is closed so the test ends.
        bool editorOpened = false;
        QTimer guard;
        guard.setInterval(20);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<Tfrm_Mozgas*>(QApplication::activeModalWidget())) {
                editorOpened = true;
                w->reject();
            }
        });
        guard.start();
        EXPECT_EQ(szlaSzerkeszt(QString::fromLatin1(c.letter), c.szla, 1, false), -1);
        guard.stop();
        EXPECT_FALSE(editorOpened);
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.told));
        EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), {}, -1), rows);
        EXPECT_EQ(sqlStr(rowText, {stored}, {}), before);
    }
}
