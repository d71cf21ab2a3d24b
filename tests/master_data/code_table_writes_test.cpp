// Rows of the code tables written only through their stores, driven as the
// user does: a job's attached files added by keys in the window its menu
// entry opens and read back with their keys, a list's delete command
// removing (or marking) exactly the chosen row and refusing where the row
// is in use, a list and the editor it opens showing its row alike, the list
// writing through its table's own store, and rows made, changed and deleted in the
// windows the main window's commands open, stored as worked out by hand,
// refused input told and nothing stored.
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/TorzsSzlaMegj.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/Torzsadat.h"
#include "master_data/data/Bank.h"
#include "master_data/data/Csoport.h"
#include "master_data/data/Kategoria.h"
#include "master_data/data/Mert.h"
#include "master_data/data/Szarmazas.h"
#include "master_data/data/Szlamegj.h"
#include "master_data/data/Uzletkoto.h"
#include "tests/support/CodeTableFixture.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/GridFieldText.h"
#include "tests/support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <memory>

namespace {

bool activate(QWidget* w) {
    return QTest::qWaitFor(
        [w] {
            w->activateWindow();
            return QApplication::activeWindow() == w;
        },
        5000);
}

// A key pressed on the window's grid, as the user does.
void pressOnGrid(Tfrm_TorzsLista* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTableView* grid = w->panel()->grid();
    grid->setFocus();
    QTest::keyClick(grid, key, mods);
}

// Columns of a row and the text shown of each.
using Shown = QList<std::pair<QString, QString>>;

// The text an editor's field shows; its widget is named after its column.
QString fieldText(QDialog* d, const QString& column) {
    QWidget* w = d->findChild<QWidget*>(column);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    return QStringLiteral("<no field>");
}

// The list opened, shown, active and on the row of Key.
bool openOn(Tfrm_TorzsLista* f, const QVariant& key) {
    f->open();
    f->show();
    return activate(f) && f->panel()->locateKey(key);
}

class JobFiles : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        testdb::runSqlScript(params.database, "UPDATE beallit SET vanmunkaszam = 'I';");
    }
};

} // namespace

TEST_F(JobFiles, FilesAttachedByKeysAreStoredInOrderAndOneIsDeletedByItsCommand) {
    start();
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('M-7', 'Hét', 1), "
            "('M-8', 'Nyolc', 1)");
    // A file of another job with key 40: the keys run on from it, 41 and 42.
    sqlExec("INSERT INTO mszam_dok (mszam_dok, munkaszam, doknev, doknev_rovid, datum) VALUES "
            "(40, 'M-8', '/regi/terv.pdf', 'terv.pdf', '2026-01-05')");
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // 84 characters; the short name keeps the first 75.
    const QString longName = QStringLiteral("Árajánlat_").repeated(8) + QStringLiteral(".pdf");
    const QString longShort = QStringLiteral("Árajánlat_").repeated(7) + QStringLiteral("Árajá");
    const QStringList paths = {files.filePath(QStringLiteral("alaprajz.pdf")),
                               files.filePath(longName)};
    for (const QString& p : paths) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    QList<int> currentAfterInsert;
    int rowsShown = -1;
    QString confirm;
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsMunkaszam*>(w);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->panel()->locateKey(QStringLiteral("M-7")));
        onModal<Tfrm_MSzamDok>([&](Tfrm_MSzamDok* docs) {
            ASSERT_TRUE(activate(docs));
            for (const QString& path : paths) {
                onModal<QFileDialog>([path](QFileDialog* d) {
                    d->selectFile(path);
                    static_cast<QDialog*>(d)->accept(); // "Megnyitás"
                });
                ASSERT_TRUE(activate(docs));
                pressOnGrid(docs, Qt::Key_Insert); // "Új dokumentum"
                currentAfterInsert << docs->panel()->currentKey().toInt();
            }
            rowsShown = docs->panel()->rowCount();
            // The first file is deleted through the list's own command.
            docs->panel()->setCurrentRow(0);
            sink.answers = {IdYes};
            ASSERT_TRUE(activate(docs));
            pressOnGrid(docs, Qt::Key_Delete, Qt::ControlModifier);
            confirm = sink.lastText();
            docs->reject();
        });
        list->aCsatolt->trigger();
        list->reject();
    });
    menuAction("aMunkaszam")->trigger();

    EXPECT_EQ(currentAfterInsert, (QList<int>{41, 42}));
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(confirm, "Valóban töröljem a sort?");
    // Only the first file's row is gone; the other job's row is untouched.
    const QList<QSqlRecord> rows =
        sqlRows("SELECT mszam_dok, munkaszam, doknev, doknev_rovid, datum = CURDATE() AS ma "
                "FROM mszam_dok ORDER BY mszam_dok");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("mszam_dok").toInt(), 40);
    EXPECT_EQ(rows[0].value("doknev_rovid").toString(), "terv.pdf");
    EXPECT_EQ(rows[1].value("mszam_dok").toInt(), 42);
    EXPECT_EQ(rows[1].value("munkaszam").toString(), "M-7");
    EXPECT_EQ(rows[1].value("doknev").toString(), paths[1]);
    EXPECT_EQ(rows[1].value("doknev_rovid").toString(), longShort);
    EXPECT_EQ(rows[1].value("ma").toInt(), 1);
}

using CodeTableWrites = CodeTableTest;

// Each list's delete by its key (Ctrl+Del) on the chosen row: the state of
// the table after it, worked out from the seed rows.
TEST_F(CodeTableWrites, DeleteRemovesOrMarksExactlyTheChosenRowOrRefuses) {
    sqlExec("INSERT INTO telephely (telephely, telephely_nev) VALUES (2, 'Raktár')");
    sqlExec(
        "INSERT INTO csoport (csoport, csoport_nev) VALUES (1, 'Viszonteladó'), (2, 'Nagyker')");
    struct Case {
        const char* what;
        std::function<Tfrm_TorzsLista*()> make;
        QVariant key;
        const char* message; // the last message shown
        const char* state;   // SQL of the table's state afterwards
        const char* expected;
        bool listed; // the row is in the list afterwards
    };
    const Case cases[] = {
        {"a unit is removed", [] { return new Tfrm_TorzsMe(false); }, QStringLiteral("fm"),
         "Valóban töröljem a sort?",
         "SELECT CONCAT(COUNT(*), '/', SUM(mert = 'fm'), '/', SUM(mert = 'm')) FROM mert", "20/0/1",
         false},
        {"a payment type is marked deleted",
         [] { return new Tfrm_TorzsFiztip(false, false, false); }, 2, "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(fiztip, torolve) ORDER BY fiztip) FROM fiztip", "1N,2I,3N,4N",
         false},
        {"the default payment type is refused",
         [] { return new Tfrm_TorzsFiztip(false, false, false); }, 1,
         "Alapértelmezett fizetési mód nem törölhető",
         "SELECT GROUP_CONCAT(CONCAT(fiztip, torolve) ORDER BY fiztip) FROM fiztip", "1N,2N,3N,4N",
         true},
        {"the home country is refused", [] { return new Tfrm_TorzsOrszag(false); },
         QStringLiteral("HU"), "Ez az országkód nem szerkeszthető.",
         "SELECT COUNT(*) FROM orszag WHERE orszag = 'HU'", "1", true},
        {"the base site is refused", [] { return new Tfrm_TorzsTelephely(false); }, 1,
         "Alap telephely nem törölhető, csak átnevezhető.",
         "SELECT GROUP_CONCAT(CONCAT(telephely, torolve) ORDER BY telephely) FROM telephely",
         "1N,2N", true},
        {"another site is marked deleted", [] { return new Tfrm_TorzsTelephely(false); }, 2,
         "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(telephely, torolve) ORDER BY telephely) FROM telephely",
         "1N,2I", true}, // the upkeep list shows deleted sites too
        {"a group of a list that keeps deleted rows",
         [] {
             return new Tfrm_Torzsadat(false, QStringLiteral("csoport"), QStringLiteral("Csoport"),
                                       -1, QString(), true, false);
         },
         2, "Valóban töröljem a sort?",
         "SELECT GROUP_CONCAT(CONCAT(csoport, torolve) ORDER BY csoport) FROM csoport", "1N,2I",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tfrm_TorzsLista> f(c.make());
        ASSERT_TRUE(openOn(f.get(), c.key));
        sink.shown.clear();
        sink.answers = {IdYes};
        pressOnGrid(f.get(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(sqlStr(QString::fromUtf8(c.state), QString()), QString::fromUtf8(c.expected));
        EXPECT_EQ(f->panel()->locateKey(c.key), c.listed);
        // Undo a mark so that the next case starts from the seed rows.
        sqlExec("UPDATE fiztip SET torolve = 'N'");
        sqlExec("UPDATE telephely SET torolve = 'N'");
    }
}

// The editor a list opens describes the table as the list does: the columns
// the list shows of its row, the editor shows of the same row, alike.
TEST_F(CodeTableWrites, AListAndItsEditorShowTheRowAlike) {
    struct Case {
        const char* what;
        std::function<Tfrm_TorzsLista*()> make;
        QVariant key;
        Shown shown;
    };
    sqlExec("INSERT INTO munkaszam (munkaszam, munkaszam_nev, ugyfel) VALUES ('M-1', 'Egy', 0)");
    sqlExec("INSERT INTO csoport (csoport, csoport_nev) VALUES (1, 'Viszonteladó')");
    const Case cases[] = {
        {"job numbers",
         [] { return new Tfrm_TorzsMunkaszam(false, -1); },
         QStringLiteral("M-1"),
         {{"munkaszam", "M-1"}, {"munkaszam_nev", "Egy"}}},
        {"units",
         [] { return new Tfrm_TorzsMe(false); },
         QStringLiteral("kg"),
         {{"mert", "kg"}, {"navmert", "KILOGRAM"}}},
        {"payment types",
         [] { return new Tfrm_TorzsFiztip(false, false, false); },
         2,
         {{"fiztip_nev", "Átutalás"}, {"pirel", "TRANSFER"}}},
        {"groups",
         [] {
             return new Tfrm_Torzsadat(false, QStringLiteral("csoport"), QStringLiteral("Csoport"),
                                       -1, QString(), true, false);
         },
         1,
         {{"csoport_nev", "Viszonteladó"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tfrm_TorzsLista> f(c.make());
        ASSERT_TRUE(openOn(f.get(), c.key));
        QTableView* grid = f->panel()->grid();
        Shown edited;
        onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
            for (const auto& [column, text] : c.shown)
                edited.append({column, fieldText(d, column)});
            d->reject();
        });
        pressOnGrid(f.get(), Qt::Key_F2); // "Szerkeszt"
        Shown listed;
        for (const auto& [column, text] : c.shown)
            listed.append({column, gridFieldText(grid, grid->currentIndex().row(), column)});
        EXPECT_EQ(listed, c.shown);
        EXPECT_EQ(edited, c.shown);
    }
}

// ---- rows written through the windows a user opens the tables in ----------------------

namespace {

// The program's start on a fresh database (the program's account), its
// code tables opened from their commands.
using CodeTableUserRows = MainwinTest;

// Typed into an editor's field as the user does: the field emptied first
// (select all, delete), then the keys, Enter between lines; a check box is
// clicked; a list of choices takes the typed text as its search.
void retype(Tfrm_TorzsSzerkeszt* d, const char* column, const QString& text) {
    QWidget* w = d->field(QString::fromLatin1(column));
    ASSERT_NE(w, nullptr) << column;
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        return;
    }
    w->setFocus();
    if (!qobject_cast<QComboBox*>(w)) {
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(w, Qt::Key_Return);
        editorteszt::typeOnFocus(w, lines.at(i));
    }
}

// The fields of one editor, typed in order.
using Typing = QList<std::pair<const char*, QString>>;

// One table's row made with "Új sor", changed with "Szerkeszt" and removed
// with the delete command, by keys on the list's grid. Values is the SQL
// of a row's stored values, worked out by hand after each step.
struct RowCase {
    const char* what;
    const char* command; // the main window's command that opens the list
    void (*open)();      // the list's opener where no command of the main window opens it
    const char* table;
    const char* key;
    const char* values;
    Typing made;
    QString storedMade;
    Typing changed;
    QString storedChanged;
};

const QString kNoKey = QStringLiteral("<nincs ilyen kulcs>");

// The stored values of the row of Key.
QString rowOf(const RowCase& c, const QVariant& key) {
    return sqlStr(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(QString::fromLatin1(c.values), QString::fromLatin1(c.table),
                           QString::fromLatin1(c.key)),
                  {key}, QStringLiteral("<no row>"));
}

// Every row but the one of Key, in key order.
QString otherRows(const RowCase& c, const QVariant& key) {
    return sqlStr(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(%1 ORDER BY %3 SEPARATOR '\\n'), "
                                 "'') FROM %2 WHERE %3 <> ?")
                      .arg(QString::fromLatin1(c.values), QString::fromLatin1(c.table),
                           QString::fromLatin1(c.key)),
                  {key}, QStringLiteral("<no row>"));
}

} // namespace

TEST_F(CodeTableUserRows, EachTableKeepsWhatItsEditorStoredAndLosesOnlyTheDeletedRow) {
    const QString drop = QStringLiteral("x'; DROP TABLE ugyfel; --");
    const RowCase cases[] = {
        {"bank accounts: a key the database gives, text typed in upper case",
         "aTorzsBank",
         nullptr,
         "bank",
         "bank",
         "CONCAT_WS('|', bank_nev, vat, swift, iban)",
         {{"bank_nev", QStringLiteral("o'Brien \\ bank")},
          {"vat", QStringLiteral("eur")},
          {"swift", QStringLiteral("x'; drop--")},
          {"iban", QStringLiteral("hu42 1177")}},
         QStringLiteral("O'Brien \\ bank|EUR|X'; DROP--|HU42 1177"),
         {{"swift", QStringLiteral("végén \\")}},
         QStringLiteral("O'Brien \\ bank|EUR|VÉGÉN \\|HU42 1177")},
        {"units: a typed key with a stacked statement, renamed by its editor",
         "aMe",
         nullptr,
         "mert",
         "mert",
         "CONCAT_WS('|', mert, csakegesz, navmert)",
         {{"mert", QStringLiteral("kg'; --\\")},
          {"navmert", QStringLiteral("KILOGRAM")},
          {"csakegesz", QString()}},
         QStringLiteral("kg'; --\\|I|KILOGRAM"),
         {{"mert", QStringLiteral("kg\\")}, {"csakegesz", QString()}},
         QStringLiteral("kg\\|N|KILOGRAM")},
        {"origins: a ten-character hostile key, an accented name",
         "aSzarmazas",
         nullptr,
         "szarmazas",
         "szarmazas",
         "CONCAT_WS('|', szarmazas, szarmazas_nev, torolve)",
         {{"szarmazas", QStringLiteral("'; DROP--\\")},
          {"szarmazas_nev", QStringLiteral("árvíztűrő")}},
         QStringLiteral("'; DROP--\\|árvíztűrő|N"),
         {{"szarmazas_nev", drop}},
         QStringLiteral("'; DROP--\\|X'; DROP TABLE ugyfel; --|N")},
        {"salesmen: an exact commission typed with a decimal comma",
         "aUzletkoto",
         nullptr,
         "uzletkoto",
         "uzletkoto",
         "CONCAT_WS('|', uzletkoto_nev, jutalek)",
         {{"uzletkoto_nev", QStringLiteral("Kovács 'Kobra'")},
          {"jutalek", QStringLiteral("12,35")}},
         QStringLiteral("Kovács 'Kobra'|12.35"),
         {{"jutalek", QStringLiteral("-0,05")}},
         QStringLiteral("Kovács 'Kobra'|-0.05")},
        {"groups: the shared editor on a table with a record of its own",
         "aCsoportok",
         nullptr,
         "csoport",
         "csoport",
         "CONCAT_WS('|', csoport_nev, torolve)",
         {{"csoport_nev", QStringLiteral("nagyker \"A\" \\")}},
         QStringLiteral("Nagyker \"A\" \\|N"),
         {{"csoport_nev", drop}},
         QStringLiteral("X'; DROP TABLE ugyfel; --|N")},
        {"clauses: a table described without a record",
         "aZaradekok",
         nullptr,
         "zaradek",
         "zaradek",
         "CONCAT_WS('|', zaradek, zaradek_szoveg)",
         {{"zaradek", QStringLiteral("z'1\\")}, {"zaradek_szoveg", drop}},
         QStringLiteral("Z'1\\|x'; DROP TABLE ugyfel; --"),
         {{"zaradek_szoveg", QStringLiteral("első sor\nmásodik 'sor'")}},
         QStringLiteral("Z'1\\|első sor\nmásodik 'sor'")},
        {"invoice remarks: a note of lines, opened from a document's remark picker",
         nullptr,
         [] {
             QString text;
             szlaMegjValaszt(false, text);
         },
         "szlamegj",
         "szlamegj",
         "CONCAT_WS('|', rovid, COALESCE(szlamegj_nev, 'NULL'))",
         {{"rovid", QStringLiteral("végén \\")},
          {"szlamegj_nev", drop + QStringLiteral("\n2. sor")}},
         QStringLiteral("Végén \\|x'; DROP TABLE ugyfel; --\n2. sor"),
         {{"rovid", QStringLiteral("o'Brien")}},
         QStringLiteral("O'Brien|x'; DROP TABLE ugyfel; --\n2. sor")},
    };
    start();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = otherRows(c, kNoKey);
        QVariant made, changed;
        QString storedMade, storedChanged, othersMade, othersChanged, confirm;
        onNextModal([&](QWidget* w) {
            auto* list = qobject_cast<Tfrm_TorzsLista*>(w);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(activate(list));
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
                for (const auto& [column, text] : c.made)
                    retype(d, column, text);
                QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            pressOnGrid(list, Qt::Key_Insert); // "Új sor"
            made = list->panel()->currentKey();
            storedMade = rowOf(c, made);
            othersMade = otherRows(c, made);

            ASSERT_TRUE(activate(list));
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
                for (const auto& [column, text] : c.changed)
                    retype(d, column, text);
                QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
            pressOnGrid(list, Qt::Key_F2); // "Szerkeszt"
            changed = list->panel()->currentKey();
            storedChanged = rowOf(c, changed);
            // A renamed key leaves no row under the old one.
            othersChanged = otherRows(c, changed);

            ASSERT_TRUE(activate(list));
            sink.answers = {IdYes};
            pressOnGrid(list, Qt::Key_Delete, Qt::ControlModifier);
            confirm = sink.lastText();
            list->reject();
        });
        if (c.command)
            menuAction(QString::fromLatin1(c.command))->trigger();
        else
            c.open();

        EXPECT_FALSE(made.isNull());
        EXPECT_EQ(storedMade, c.storedMade);
        EXPECT_EQ(storedChanged, c.storedChanged);
        EXPECT_EQ(confirm, "Valóban töröljem a sort?");
        // No other row moved at any step, and the deleted row is gone.
        EXPECT_EQ(othersMade, before);
        EXPECT_EQ(othersChanged, before);
        EXPECT_EQ(rowOf(c, changed), "<no row>");
        EXPECT_EQ(otherRows(c, kNoKey), before);
    }
    EXPECT_GE(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel"), -1), 0);
}

// Input the editor refuses: its message, the editor still open with the
// input, and after "Mégsem" the table as it was.
TEST_F(CodeTableUserRows, RefusedInputIsToldAndLeavesTheTableAsItWas) {
    struct Case {
        const char* what;
        const char* command;
        const char* table;
        const char* key;
        const char* values;
        Typing typed;
        QString message;
        QStringList kept; // the fields' input after the message
    };
    const Case cases[] = {
        {"an unknown currency of a bank account",
         "aTorzsBank",
         "bank",
         "bank",
         "CONCAT_WS('|', bank_nev, vat)",
         {{"bank_nev", QStringLiteral("Posta")}, {"vat", QStringLiteral("xyz")}},
         QStringLiteral("Ismeretlen devizakód."),
         {QStringLiteral("Posta"), QStringLiteral("XYZ")}},
        {"a commission that is no number",
         "aUzletkoto",
         "uzletkoto",
         "uzletkoto",
         "CONCAT_WS('|', uzletkoto_nev, jutalek)",
         {{"uzletkoto_nev", QStringLiteral("Kiss")}, {"jutalek", QStringLiteral("12,3,4")}},
         QStringLiteral("Hibás szám: Jutalék %"),
         {QStringLiteral("Kiss"), QStringLiteral("12,3,4")}},
        {"a unit without its code",
         "aMe",
         "mert",
         "mert",
         "CONCAT_WS('|', mert, csakegesz, navmert)",
         {{"navmert", QStringLiteral("PIECE")}},
         QStringLiteral("Hiányos, vagy hibás adatmegadás\r\nA kód megadása kötelező."),
         {QStringLiteral("PIECE")}},
        {"a unit code already stored",
         "aMe",
         "mert",
         "mert",
         "CONCAT_WS('|', mert, csakegesz, navmert)",
         {{"mert", QStringLiteral("db")}, {"csakegesz", QString()}},
         QStringLiteral("Hiányos, vagy hibás adatmegadás\r\nA(z) „Mértékegység” mezőben "
                        "megadott érték (db) már létezik, adjon meg másikat!"),
         {QStringLiteral("db"), QStringLiteral("I")}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowCase rows{c.what, c.command, nullptr, c.table, c.key, c.values, {}, {}, {}, {}};
        const QString before = otherRows(rows, kNoKey);
        QString told;
        bool keptOpen = false;
        QStringList keptText;
        onNextModal([&](QWidget* w) {
            auto* list = qobject_cast<Tfrm_TorzsLista*>(w);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(activate(list));
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
                for (const auto& [column, text] : c.typed)
                    retype(d, column, text);
                sink.shown.clear();
                QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                told = sink.lastText();
                keptOpen = d->isVisible();
                for (const auto& typed : c.typed)
                    keptText << d->text(QString::fromLatin1(typed.first));
                QPushButton* cancel = nullptr;
                QStringList captions;
                for (QPushButton* b : d->findChildren<QPushButton*>()) {
                    captions << b->text();
                    if (b->text() == QStringLiteral("Mégsem"))
                        cancel = b;
                }
                ASSERT_NE(cancel, nullptr) << captions.join(QLatin1Char('/')).toStdString();
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
            pressOnGrid(list, Qt::Key_Insert); // "Új sor"
            list->reject();
        });
        menuAction(QString::fromLatin1(c.command))->trigger();

        EXPECT_EQ(told, c.message);
        EXPECT_TRUE(keptOpen);
        EXPECT_EQ(keptText, c.kept);
        EXPECT_EQ(otherRows(rows, kNoKey), before);
    }
}

// The list a command opens writes through the store of its table's own
// record, and the editor it opens shows the list's row alike, column by column.
TEST_F(CodeTableUserRows, ListsAndEditorsHoldTheirTablesOwnDescription) {
    struct Case {
        const char* command;
        const void* description;
        Shown shown;
    };
    const Case cases[] = {
        {"aTorzsBank",
         db::sharedValuesTable(masterdata::bankTable()).get(),
         {{"bank_nev", "Posta"}}},
        // Ordered by the unit: "alkalom" comes first.
        {"aMe",
         db::sharedValuesTable(masterdata::mertTable()).get(),
         {{"mert", "alkalom"}, {"navmert", "OWN"}}},
        {"aSzarmazas",
         db::sharedValuesTable(masterdata::szarmazasTable()).get(),
         {{"szarmazas", "HU"}, {"szarmazas_nev", "Magyar"}}},
        {"aKategoria",
         db::sharedValuesTable(masterdata::kategoriaTable()).get(),
         {{"kategoria", "K"}, {"kategoria_nev", "Kert"}}},
        {"aUzletkoto",
         db::sharedValuesTable(masterdata::uzletkotoTable()).get(),
         {{"uzletkoto_nev", "Kiss"}}},
        {"aCsoportok",
         db::sharedValuesTable(masterdata::csoportTable()).get(),
         {{"csoport_nev", "Nagyker"}}},
    };
    sqlExec("INSERT INTO szarmazas (szarmazas, szarmazas_nev) VALUES ('HU', 'Magyar')");
    sqlExec("INSERT INTO kategoria (kategoria, kategoria_nev) VALUES ('K', 'Kert')");
    sqlExec("INSERT INTO uzletkoto (uzletkoto_nev) VALUES ('Kiss')");
    sqlExec("INSERT INTO csoport (csoport_nev) VALUES ('Nagyker')");
    sqlExec("INSERT INTO bank (bank_nev) VALUES ('Posta')");
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const void* stored = nullptr;
        Shown listed;
        Shown edited;
        onNextModal([&](QWidget* w) {
            auto* list = qobject_cast<Tfrm_TorzsLista*>(w);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(activate(list));
            stored = list->panel()->tabla().stored().get();
            QTableView* grid = list->panel()->grid();
            for (const auto& [column, text] : c.shown)
                listed.append({column, gridFieldText(grid, grid->currentIndex().row(), column)});
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
                for (const auto& [column, text] : c.shown)
                    edited.append({column, fieldText(d, column)});
                d->reject();
            });
            pressOnGrid(list, Qt::Key_F2); // "Szerkeszt"
            list->reject();
        });
        menuAction(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(stored, c.description);
        EXPECT_EQ(listed, c.shown);
        EXPECT_EQ(edited, c.shown);
    }
    Tfrm_TorzsSzlaMegj remarks(false);
    EXPECT_EQ(remarks.panel()->tabla().stored().get(),
              db::sharedValuesTable(masterdata::szlamegjTable()).get());
    EXPECT_EQ(szlaMegjSzerkesztDef().table().get(),
              db::sharedValuesTable(masterdata::szlamegjTable()).get());
}
