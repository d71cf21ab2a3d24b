// The command table against the menus, tool bars and pop-up menus the main window builds from
// it: every entry is reachable, every placed command is in the table, an unknown name is
// refused, and every command either has its handler or is left out with its reason.
#include "main_window/ActionIds.h"
#include "main_window/ActionLayout.h"
#include "main_window/Actions.h"
#include "main_window/Inditok.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

void collectMenu(const QMenu* menu, QSet<QString>& into, QStringList& foreign) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu() != nullptr) {
            collectMenu(a->menu(), into, foreign);
            continue;
        }
        if (findActionDef(a->objectName()) == nullptr)
            foreign << a->text();
        into.insert(a->objectName());
    }
}

// Every command a user can reach: menu bar, tool bars with their drop-down
// buttons, the lists' pop-up menus and the buttons that carry a command.
// Commands of widgets that are not the main window's own lists (none) are
// reported as foreign.
QSet<QString> placedCommands(const Tfrm_Main& w, QStringList& foreign) {
    // A list's bars and pop-up menu are made with its panel: every list is
    // reached once first.
    for (int v = 0; v < ViewCount; ++v)
        w.lists().panel(v);
    QSet<QString> placed;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu() != nullptr)
            collectMenu(top->menu(), placed, foreign);
    for (const QToolBar* bar : w.findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            if (!a->objectName().isEmpty()) {
                if (findActionDef(a->objectName()) == nullptr)
                    foreign << a->text();
                placed.insert(a->objectName());
            }
        }
    for (const QToolButton* b : w.findChildren<QToolButton*>()) {
        if (b->menu() != nullptr)
            collectMenu(b->menu(), placed, foreign);
        if (b->defaultAction() != nullptr)
            placed.insert(b->defaultAction()->objectName());
    }
    for (int v = 0; v < ViewCount; ++v)
        for (const QMenu* popup :
             w.lists().grid(v)->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            collectMenu(popup, placed, foreign);
    return placed;
}

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override { szolgaltatasokRegisztral(); }
};

TEST_F(ActionsTest, EveryCommandIsReachableAndEveryPlacedCommandIsInTheTable) {
    Tfrm_Main w;
    QStringList foreign;
    const QSet<QString> placed = placedCommands(w, foreign);
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(", ").toStdString();
    QStringList unreachable;
    for (const TActionDef& def : actionTable()) {
        const QString name = QString::fromLatin1(def.name);
        // A command with a shortcut is reached from the keyboard.
        if (!placed.contains(name) && def.shortcut[0] == '\0')
            unreachable << name;
    }
    // The new received invoice and the new voucher are the "Új sor" of their
    // lists; the purchases of one customer and the two filters of the
    // delivery-note list are left out (no window and no list uses them).
    EXPECT_EQ(unreachable.join(", "), "aVevoVesz, aSzurN0, aSzurN1, aBejovo, aSzBUj");
    // Every command of the description is on the window.
    for (const QString& name : layoutActionNames())
        EXPECT_TRUE(placed.contains(name)) << name.toStdString();
}

TEST_F(ActionsTest, TheDescriptionNamesOnlyCommandsOfTheTable) {
    EXPECT_TRUE(unknownLayoutNames().isEmpty()) << unknownLayoutNames().join(", ").toStdString();
    // Sample places, worked out from the menus the users know.
    const std::vector<TBarDef>& menus = mainMenuLayout();
    ASSERT_EQ(menus.size(), 13u);
    EXPECT_STREQ(menus.front().caption, "Rekordok");
    EXPECT_STREQ(menus.back().items.front().name, "aSugo");
    const TLayoutItem& printMenu = menus[6].items.front();
    EXPECT_EQ(printMenu.kind, TLayoutItem::Kind::Menu);
    EXPECT_STREQ(printMenu.name, "Számlák");
    EXPECT_STREQ(printMenu.items.front().name, "Kiadott számlák");
    EXPECT_EQ(printMenu.items.front().items.size(), 6u);
}

TEST_F(ActionsTest, AnUnknownCommandNameIsRefused) {
    Tfrm_Main w;
    EXPECT_THROW(w.layoutAction("aNincsIlyen"), std::logic_error);
    EXPECT_THROW(w.layoutAction("auj"), std::logic_error);
    ASSERT_NE(w.layoutAction(Act::aUj), nullptr);
    EXPECT_EQ(w.layoutAction(Act::aUj)->objectName(), "aUj");
    EXPECT_FALSE(w.execute(QStringLiteral("aNincsIlyen")));
}

TEST_F(ActionsTest, EveryCommandHasItsHandlerOrIsLeftOutWithItsReason) {
    Tfrm_Main w;
    EXPECT_TRUE(w.unhandledCommands().isEmpty()) << w.unhandledCommands().join(", ").toStdString();
    for (const TActionDef& def : actionTable()) {
        const QString name = QString::fromLatin1(def.name);
        QAction* a = w.action(name);
        ASSERT_NE(a, nullptr) << def.name;
        const QString reason = kimaradasOka(name);
        if (a->isEnabled())
            continue;
        // Disabled: left out, and the entry says why.
        EXPECT_FALSE(reason.isEmpty()) << def.name;
        EXPECT_EQ(a->toolTip(), reason) << def.name;
    }
    // The windows this change made reachable are enabled.
    for (const char* n : {Act::aAdatbetolt, Act::aSugo, Act::aFontos, Act::aLevel, Act::aHonlap,
                          Act::aOnline1, Act::aOnline2, Act::aFelhasznalo, Act::aAdatbazis,
                          Act::aNyelv, Act::aNevjegy, Act::aVevoAdatlap})
        EXPECT_TRUE(w.action(QString::fromLatin1(n))->isEnabled()) << n;
}

TEST(ActionsTableTest, NamesAreUniqueAndEveryIdHasItsEntry) {
    QSet<QString> seen;
    for (const TActionDef& def : actionTable()) {
        const QString name = QString::fromLatin1(def.name);
        EXPECT_FALSE(seen.contains(name)) << def.name;
        seen.insert(name);
    }
    // Every left-out command is a command of the table.
    for (const TKimaradtParancs& k : kimaradtParancsok())
        EXPECT_NE(findActionDef(QString::fromLatin1(k.action)), nullptr) << k.action;
}

} // namespace
