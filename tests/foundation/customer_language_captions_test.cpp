// Customer-language captions and the translation editor.
#include "admin/Forditas.h"
#include "foundation/db/KozosDB.h"
#include "foundation/i18n/LangLoadMy.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// Tests the customer-language captions and their editor: the nyelv table is loaded into a
// TNyelvTabla, and langTranslateTo looks a caption up in it, ignoring case and blanks, for the
// chosen language column. A caption it cannot find is inserted once, as written. LangTest counts
// exact-byte rows and reloads the table before each lookup. EditorTest opens Tfrm_Forditas as an
// administrator and writes numbered CSV files for its import.
class LangTest : public DbTest {
protected:
    int rows(const QString& text) {
        // BINARY compares bytes, so case or blank variants are counted apart; -1 is the result
        // when the query yields nothing.
        return sqlInt("SELECT COUNT(*) FROM nyelv WHERE BINARY nyelv = ?", {text}, -1);
    }
    QString translate(const QString& text, int lang) {
        // Reloading before each lookup makes rows added by sqlExec or by an earlier registration
        // visible.
        nyelvTablaBetolt(table);
        // The sentinel shows whether langTranslateTo wrote to out at all.
        QString out = "unchanged";
        langTranslateTo(table, text, lang, out);
        return out;
    }
    TNyelvTabla table;
};

class EditorTest : public LangTest {
protected:
    void SetUp() override {
        LangTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Reset to defaults, then the administrator flag set, so the editor opens; TearDown resets
        // again so later tests start without the right.
        Beall = TBeall{};
        Beall.Rendszergazda = true;
    }
    void TearDown() override {
        Beall = TBeall{};
        LangTest::TearDown();
    }
    QString file(const QByteArray& bytes) {
        // The counter gives each call its own name (imp1.csv, imp2.csv, …), so a test writing
        // several files keeps them all.
        const QString path = dir.filePath(QStringLiteral("imp%1.csv").arg(++files));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
    TestMsgSink sink;
};

} // namespace

// With language 0 or -1 the text comes back as given, even from an empty table.
TEST(LangNoDb, HungarianNeedsNoDatabase) {
    // No connection is open here: language 0 must not touch the database.
    TNyelvTabla empty;
    QString out;
    langTranslateTo(empty, "Számla", 0, out);
    EXPECT_EQ(out, "Számla");
    langTranslateTo(empty, "Számla", -1, out);
    EXPECT_EQ(out, "Számla");
}

TEST_F(LangTest, MissingCaptionIsRegisteredOnce) {
    EXPECT_EQ(translate("Fizetési határidő", 1), "Fizetési határidő");
    EXPECT_EQ(rows("Fizetési határidő"), 1);
    // Printing again, with another case or blanks, never adds a row.
    EXPECT_EQ(translate("Fizetési határidő", 1), "Fizetési határidő");
    // The trimmed, case-insensitive match finds the existing row, while the output keeps the
    // caller's spelling and blanks.
    EXPECT_EQ(translate("  FIZETÉSI HATÁRIDŐ ", 3), "  FIZETÉSI HATÁRIDŐ ");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv WHERE nyelv = 'Fizetési határidő'", 0), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv", 0), 1);
    // A text with quotes and backslashes is data.
    const QString odd = "Vevő's \\ \"név\"'); DROP TABLE nyelv; --";
    EXPECT_EQ(translate(odd, 2), odd);
    EXPECT_EQ(rows(odd), 1);
    // A caption of blanks only adds no row: the total stays at two, the original and the quoted
    // one.
    EXPECT_EQ(translate("   ", 2), "   ");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv", 0), 2);
}

TEST_F(LangTest, TranslationFoundIgnoringCaseAndBlanks) {
    sqlExec("INSERT INTO nyelv (nyelv, nyelv1, nyelv2, nyelv5) VALUES "
            "('Számla', 'Invoice', 'Rechnung', 'Fattura'), ('Összesen', '  ', NULL, NULL)");
    EXPECT_EQ(translate("Számla", 1), "Invoice");
    EXPECT_EQ(translate(" számla  ", 2), "Rechnung");
    EXPECT_EQ(translate("SZÁMLA", 5), "Fattura"); // every language, not only the first two
    EXPECT_EQ(translate("Számla", 3), "Számla");  // not translated yet
    // A translation of blanks only counts as missing, so the source text is returned.
    EXPECT_EQ(translate("Összesen", 1), "Összesen");
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM nyelv", 0), 2);
}

TEST_F(EditorTest, LanguageColumnSearchAndTyping) {
    sqlExec("INSERT INTO nyelv (nyelv, nyelv3) VALUES ('Kelt', 'Datum'), ('Ár', NULL), ('Bruttó', "
            "NULL)");
    Tfrm_Forditas ed;
    auto* grid = ed.findChild<QTableWidget*>("grdForditas");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(ed.windowTitle(), "Fordítás");
    ASSERT_EQ(grid->rowCount(), 3);
    // Column 1's header names the chosen language, language 1 until nyelvValaszt changes it.
    EXPECT_EQ(ed.grid()->horizontalHeaderItem(1)->text(), "nyelv 1.");
    ed.nyelvValaszt(3);
    EXPECT_EQ(ed.grid()->horizontalHeaderItem(1)->text(), "nyelv 3.");
    // keres moves the current row to a matching source text and returns true; with no match it
    // returns false.
    EXPECT_TRUE(ed.keres("ke"));
    const int row = ed.grid()->currentRow();
    EXPECT_EQ(ed.grid()->item(row, 0)->text(), "Kelt");
    EXPECT_EQ(ed.grid()->item(row, 1)->text(), "Datum");
    EXPECT_FALSE(ed.keres("xyz"));

    // Editing the language cell writes the chosen language's column (nyelv3) of that row only; the
    // quotes are stored as typed.
    ed.grid()->item(row, 1)->setText("Ausgestellt 'am'");
    EXPECT_EQ(sqlStr("SELECT nyelv3 FROM nyelv WHERE nyelv = 'Kelt'", ""), "Ausgestellt 'am'");
    EXPECT_EQ(sqlStr("SELECT COALESCE(nyelv1, '') FROM nyelv WHERE nyelv = 'Kelt'", "x"), "");
    // The source column cannot be edited.
    EXPECT_FALSE(ed.grid()->item(row, 0)->flags() & Qt::ItemIsEditable);
}

TEST_F(EditorTest, ImportTreatsEveryTextAsData) {
    sqlExec("INSERT INTO nyelv (nyelv, nyelv1) VALUES ('Kelt', 'Date')");
    Tfrm_Forditas ed;
    auto* grid = ed.findChild<QTableWidget*>("grdForditas");
    ASSERT_NE(grid, nullptr);
    // The first line is a header, so a file of only a header imports nothing.
    EXPECT_EQ(ed.import(file("forras;angol;nemet\n")), 0);
    EXPECT_EQ(grid->rowCount(), 1);

    const QByteArray text = "forras;angol;nemet;olasz;francia;spanyol\r\n"
                            "Szállítási cím;Delivery address\r\n"
                            "Kelt;Issued;Ausgestellt\r\n"
                            "idebele|it's \\ ok|\r\n"
                            "Megjegyzés\tRemark\tBemerkung\tNota\tRemarque\tObservación\r\n"
                            "\r\n";
    // Four lines with a source are counted, Kelt included; fields split on ";", "|" or tab,
    // missing fields stay empty, the sixth field goes to nyelv5, and the blank line is skipped.
    EXPECT_EQ(ed.import(file(text)), 4);
    EXPECT_EQ(grid->rowCount(), 4); // "Kelt" was there already
    EXPECT_EQ(sqlStr("SELECT nyelv1 FROM nyelv WHERE nyelv = 'Szállítási cím'", ""),
              "Delivery address");
    EXPECT_EQ(sqlStr("SELECT nyelv2 FROM nyelv WHERE nyelv = 'Szállítási cím'", "x"), "");
    // An existing translation is not overwritten by the import.
    EXPECT_EQ(sqlStr("SELECT nyelv1 FROM nyelv WHERE nyelv = 'Kelt'", ""), "Date"); // kept
    EXPECT_EQ(sqlStr("SELECT nyelv1 FROM nyelv WHERE nyelv = 'idebele'", ""), "it's \\ ok");
    EXPECT_EQ(sqlStr("SELECT nyelv5 FROM nyelv WHERE nyelv = 'Megjegyzés'", ""), "Observación");

    QStringEncoder cp1250("windows-1250");
    // A windows-1250 file is read correctly too: the accented source text matches.
    const QByteArray win = cp1250(QStringLiteral("fejléc\r\nFizetendő;Zu zahlen\r\n"));
    EXPECT_EQ(ed.import(file(win)), 1);
    EXPECT_EQ(sqlStr("SELECT nyelv1 FROM nyelv WHERE nyelv = 'Fizetendő'", ""), "Zu zahlen");
}

TEST_F(EditorTest, NonAdministratorCannotOpenIt) {
    Beall.Rendszergazda = false;
    // Without the administrator flag the editor does not open and the sink gets the no-right
    // message.
    forditasSzerkeszt();
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
}
