// Packaging materials, EPR fee categories and the windows that give items
// their materials and categories, each opened through its main-window menu
// command: the editors refuse bad input and change nothing, the item windows
// add and remove weights.
#include "foundation/dialogs/Inp.h"
#include "master_data/CikkSulyAblak.h"
#include "master_data/TorzsCsomanyag.h"
#include "master_data/TorzsEPR.h"
#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using PackagingTest = MainwinDemoTest;

// Types Text into a field of the editor (replacing what it holds) and leaves it.
void typeInto(Tfrm_TorzsSzerkeszt* ed, const QString& column, const QString& text) {
    // qobject_cast yields null when the column's editor is not a line edit, and the ASSERT then
    // ends this helper early and leaves the calling test running. The editingFinished signal is
    // emitted by hand because nothing leaves the field in a headless run, and the editor checks
    // and recomputes only when a field is left.
    auto* line = qobject_cast<QLineEdit*>(ed->field(column));
    ASSERT_NE(line, nullptr) << column.toStdString();
    line->setFocus();
    line->clear();
    line->insert(text);
    emit line->editingFinished();
}

// Returns the first cell as text, or "<nincs>" when the query finds no row, so a case can expect
// that no row was stored.
QString dec(const QString& sql, const QVariantList& values = {}) {
    return sqlStr(sql, values, QStringLiteral("<nincs>"));
}

// Answers the weight's number dialog with Text.
void answerWeight(const QString& text) {
    // Only registers the answer, so it must be called before the action that opens the number
    // dialog; the handler then runs once that dialog is shown modally.
    onModal<Tfrm_Inp>([text](Tfrm_Inp* d) {
        d->field()->setText(text);
        QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
}

} // namespace

TEST_F(PackagingTest, MaterialEditorRefusesBadInputAndSavesGoodOne) {
    start();
    // With csk1 emptied and a single row '7' put in, the picker's accept can only take that key,
    // so every case expects "7" in the csk1 field.
    sqlExec("DELETE FROM csk1");
    sqlExec("INSERT INTO csk1 (csk1, csk1_nev) VALUES ('7', 'Teszt csoport')");
    struct Case {
        const char* name;
        const char* fee;
        const char* message; // empty: saved
    };
    // Only the last case may save: abc is not a number, -5 is negative, "Papír csomagolás" is a
    // name the demo data already holds, and an empty name is refused. "12,5" is given with a
    // decimal comma.
    const Case cases[] = {
        {"Üveg", "abc", "Hibás szám"},
        {"Üveg", "-5", "negatív"},
        {"Papír csomagolás", "10", "már van"},
        {"", "10", "nevét meg kell adni"},
        {"Üveg", "12,5", ""},
    };
    const int before = sqlInt("SELECT COUNT(*) FROM csomanyag", -1);
    // The handler must be registered before the menu command at the end of the test opens the
    // list; all cases run inside that modal list.
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsCsomanyag*>(w);
        ASSERT_NE(list, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / " + c.fee);
            sink.shown.clear();
            bool stayedOpen = false;
            // Registered before aUj is triggered below, since the editor runs modally inside that
            // trigger.
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* ed) {
                EXPECT_EQ(ed->windowTitle(), "Csomagoló anyag szerkesztés");
                typeInto(ed, "csomanyag_nev", QString::fromUtf8(c.name));
                typeInto(ed, "termekdij", QString::fromLatin1(c.fee));
                // The code part's picker writes the chosen key into its field.
                onModal<Tfrm_TorzsLista>([](Tfrm_TorzsLista* picker) {
                    EXPECT_EQ(picker->windowTitle(), "CsK 1. betű");
                    picker->aElfogadExecute();
                });
                auto* pick = ed->findChild<QPushButton*>("btncsk1");
                ASSERT_NE(pick, nullptr);
                QTest::mouseClick(pick, Qt::LeftButton);
                EXPECT_EQ(ed->text("csk1"), "7");
                QTest::mouseClick(ed->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                // A refused save leaves the editor visible; rejecting it closes it so that aUj
                // returns to the loop.
                stayedOpen = ed->isVisible();
                if (stayedOpen)
                    ed->reject();
            });
            list->aUj->trigger();
            if (c.message[0] == '\0') {
                EXPECT_FALSE(stayedOpen) << sink.lastText().toStdString();
            } else {
                EXPECT_TRUE(stayedOpen);
                EXPECT_TRUE(sink.lastText().contains(QString::fromUtf8(c.message)))
                    << sink.lastText().toStdString();
            }
        }
        list->reject();
    });
    menuAction("aCsomAnyag")->trigger();
    // Only the "12,5" case adds a row. Adding 0 to termekdij shows the column's full scale, so
    // 12,5 reads back as 12.500000.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM csomanyag", -1), before + 1);
    EXPECT_EQ(dec("SELECT CONCAT(termekdij + 0, '/', csk1) FROM csomanyag WHERE csomanyag_nev = "
                  "'Üveg'"),
              "12.500000/7");
}

TEST_F(PackagingTest, EprEditorKeepsTheTotalAndRefusesDuplicatesAndNegatives) {
    start();
    // No dij_ossz is given, so the expected 15 (10 + 5) has to be derived when the row is stored.
    sqlExec("INSERT INTO epr_dijkat (epr_dijkat, epr_dijkat_nev, dij_konc, dij_onk) VALUES "
            "('KF01', 'Papír', 10, 5)");
    EXPECT_EQ(dec("SELECT dij_ossz + 0 FROM epr_dijkat WHERE epr_dijkat = 'KF01'"), "15");
    struct Case {
        const char* code;
        const char* konc;
        const char* onk;
        const char* message; // empty: saved
    };
    // Only KF02 with 120,5 and 10 saves. The earlier KF02 cases are refused, so that code is still
    // free for it.
    const Case cases[] = {
        {"KF01", "1", "1", "KF kód"},     // the code is taken
        {"KF02", "-1", "", "negatív"},    // no negative fee
        {"KF02", "x1", "", "Hibás szám"}, // no text as a fee
        {"KF02", "120,5", "10", ""},
    };
    onNextModal([&](QWidget* w) {
        auto* list = qobject_cast<Tfrm_TorzsEPR*>(w);
        ASSERT_NE(list, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code + std::string(" ") + c.konc);
            sink.shown.clear();
            bool stayedOpen = false;
            onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* ed) {
                EXPECT_EQ(ed->windowTitle(), "EPR - KF kód szerkesztése");
                typeInto(ed, "epr_dijkat", c.code);
                typeInto(ed, "epr_dijkat_nev", "Teszt");
                typeInto(ed, "dij_konc", c.konc);
                // For the saving case the local fee is emptied and the concession fee left again,
                // so the total shows 120,5 alone. Group spaces are removed and the comma is turned
                // into a point before comparing with 120.5.
                if (c.message[0] == '\0') {
                    // Leaving the concession fee with the local fee empty shows it alone.
                    typeInto(ed, "dij_onk", "");
                    typeInto(ed, "dij_konc", c.konc);
                    EXPECT_EQ(ed->text("dij_ossz").remove(' ').replace(',', '.'), "120.5");
                }
                typeInto(ed, "dij_onk", c.onk);
                QTest::mouseClick(ed->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
                stayedOpen = ed->isVisible();
                if (stayedOpen)
                    ed->reject();
            });
            list->aUj->trigger();
            EXPECT_EQ(stayedOpen, c.message[0] != '\0') << sink.lastText().toStdString();
            if (c.message[0] != '\0') {
                // A malformed number is refused without the save-error heading. A taken code or a
                // negative fee is refused by the save, whose message starts with that heading.
                if (std::string(c.message) != "Hibás szám") {
                    EXPECT_TRUE(sink.lastText().startsWith("Hiba a mentés közben\r\n"));
                }
                EXPECT_TRUE(sink.lastText().contains(QString::fromUtf8(c.message)))
                    << sink.lastText().toStdString();
            }
        }
        list->reject();
    });
    menuAction("aEPR")->trigger();
    // KF01 and KF02 only: the duplicate and the refused fees added nothing.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM epr_dijkat", -1), 2);
    // 120.5 + 10 = 130.5, stored with six decimals like the two fees.
    EXPECT_EQ(dec("SELECT CONCAT(dij_konc + 0, '+', dij_onk + 0, '=', dij_ossz + 0) FROM "
                  "epr_dijkat WHERE epr_dijkat = 'KF02'"),
              "120.500000+10.000000=130.500000");
    // The refused attempt to reuse KF01 left its stored total of 15 as it was.
    EXPECT_EQ(dec("SELECT dij_ossz + 0 FROM epr_dijkat WHERE epr_dijkat = 'KF01'"), "15");
}

TEST_F(PackagingTest, ItemPackagingAddsOnceRefusesNegativeAndRemoves) {
    start();
    // Only these two items become liable to the product fee. The expected count of 2 and the
    // current A4-80 depend on the list showing just them.
    sqlExec("UPDATE cikkszam SET termdijas = 'I' WHERE cikkszam IN ('A4-80', 'MONITOR-24')");
    onNextModal([&](QWidget* w) {
        auto* f = qobject_cast<Tfrm_CikkSuly*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), "frm_CikkCsom");
        auto* items = f->findChild<TorzsPanel*>(QStringLiteral("pnlCikkek"));
        ASSERT_NE(items, nullptr);
        QAbstractItemModel* categories = f->findChild<QTableView*>("grdSuly")->model();
        // Only the items liable to the product fee are listed; the first is current.
        EXPECT_EQ(items->rowCount(), 2);
        EXPECT_EQ(items->currentKey().toString(), "A4-80");
        ASSERT_EQ(categories->rowCount(), 1);
        EXPECT_EQ(categories->index(0, 0).data().toString(), "Papír csomagolás");
        EXPECT_EQ(categories->index(0, 1).data().toString().remove(' '), "0.05000");

        struct Case {
            int material;
            const char* weight;
            const char* stored; // the stored weight of the pair afterwards
            const char* message;
        };
        // Material 1 is already on A4-80 with 0.05, so adding it again keeps 0.05. Material 3 is
        // refused twice and never gets a row, which dec reports as "<nincs>".
        const Case cases[] = {
            {2, "0,125", "0.125", ""},       // a new material with a decimal comma
            {1, "9", "0.05", ""},            // already there: the first weight stays
            {3, "-1", "<nincs>", "negatív"}, // refused, nothing added
            {3, "1x", "<nincs>", "Hibás szám"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.weight);
            sink.shown.clear();
            // The picker selects the material, and the weight answer is queued before accept,
            // which opens the number dialog.
            onModal<Tfrm_TorzsCsomanyag>([&](Tfrm_TorzsCsomanyag* picker) {
                ASSERT_TRUE(picker->panel()->locateKey(c.material));
                answerWeight(QString::fromLatin1(c.weight));
                picker->aElfogadExecute();
            });
            f->aUj->trigger();
            EXPECT_EQ(dec(QString("SELECT mennyiseg + 0 FROM cikkcsom WHERE cikkszam = 'A4-80' "
                                  "AND csomanyag = ?"),
                          {c.material}),
                      c.stored);
            if (c.message[0] != '\0') {
                EXPECT_TRUE(sink.lastText().contains(QString::fromUtf8(c.message)));
            }
        }
        // Two rows remain for materials 1 and 2, because both refusals added nothing. Row 0's fee
        // column is 0.125 × 57 = 7.125, shown with five decimals.
        EXPECT_EQ(categories->rowCount(), 2);
        // The fee of one unit: 0.125 kg x 57 Ft/kg.
        EXPECT_EQ(categories->index(0, 0).data().toString(), "Műanyag csomagolás");
        EXPECT_EQ(categories->index(0, 3).data().toString().remove(' '), "7.12500");

        // Removing asks first; No keeps the row.
        f->findChild<QTableView*>("grdSuly")->setCurrentIndex(categories->index(0, 0));
        // The queued answer replies to the removal's confirmation. No keeps both rows; Yes removes
        // the current row 0.
        sink.answers = {IdNo};
        f->aTorol->trigger();
        EXPECT_EQ(categories->rowCount(), 2);
        sink.answers = {IdYes};
        f->aTorol->trigger();
        EXPECT_EQ(categories->rowCount(), 1);
        f->reject();
    });
    menuAction("aCsomanyagCikk")->trigger();
    // The row left for A4-80 is material 1, so the row removed was the Műanyag row of material 2.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM cikkcsom WHERE cikkszam = 'A4-80'", -1), 1);
    EXPECT_EQ(
        sqlInt("SELECT COUNT(*) FROM cikkcsom WHERE cikkszam = 'A4-80' AND csomanyag = 1", -1), 1);
}

TEST_F(PackagingTest, ItemEprWindowListsOnlyEprItemsAndAddsCategories) {
    start();
    // Two items become EPR-liable. MONITOR-24 becomes liable only to the product fee, to show that
    // flag does not list an item here.
    sqlExec("UPDATE cikkszam SET eprdijas = 'I' WHERE cikkszam IN ('A4-80', 'A3-80')");
    sqlExec("UPDATE cikkszam SET termdijas = 'I' WHERE cikkszam = 'MONITOR-24'");
    sqlExec("INSERT INTO epr_dijkat (epr_dijkat, epr_dijkat_nev, dij_konc, dij_onk) VALUES "
            "('KF01', 'Papír', 10, 5.5)");
    onNextModal([&](QWidget* w) {
        auto* f = qobject_cast<Tfrm_CikkSuly*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), "frm_Cikkszam_EPR");
        auto* items = f->findChild<TorzsPanel*>(QStringLiteral("pnlCikkek"));
        ASSERT_NE(items, nullptr);
        auto* search = f->findChild<QLineEdit*>(QStringLiteral("edKeres"));
        ASSERT_NE(search, nullptr);
        QAbstractItemModel* categories = f->findChild<QTableView*>("grdSuly")->model();
        EXPECT_EQ(items->rowCount(), 2);
        // A search keeps to the EPR-liable items.
        QTest::keyClicks(search, "80");
        EXPECT_EQ(items->rowCount(), 2);
        search->clear();
        QTest::keyClicks(search, "MONITOR");
        EXPECT_EQ(items->rowCount(), 0);
        EXPECT_EQ(categories->rowCount(), 0);
        search->clear();
        // The search is cleared first so that A4-80 can be located as the current item for the new
        // category.
        ASSERT_TRUE(items->locateKey(QStringLiteral("A4-80")));
        onModal<Tfrm_TorzsEPR>([](Tfrm_TorzsEPR* picker) {
            answerWeight(QStringLiteral("2"));
            picker->aElfogadExecute();
        });
        f->aUj->trigger();
        ASSERT_EQ(categories->rowCount(), 1);
        // 2 kg x (10 + 5.5) Ft/kg.
        EXPECT_EQ(categories->index(0, 4).data().toString().remove(' '), "31.00000");
        f->reject();
    });
    menuAction("aEPRCikkhez")->trigger();
    // The weight answered in the number dialog, 2, is stored as the kg of the item and category
    // pair.
    EXPECT_EQ(dec("SELECT kg + 0 FROM cikkszam_epr_dijkat WHERE cikkszam = 'A4-80' AND "
                  "epr_dijkat = 'KF01'"),
              "2");
}
