#pragma once
// Where the main window's commands appear: the main menu, the two global tool
// bars, each list's tool bar with its drop-down buttons, and each list's
// pop-up menu. Every entry names a command of the action table by its id
// (ActionIds.h); the window builds its menus and bars from this description
// alone and refuses to start when an entry names no command.

#include <QStringList>
#include <vector>

struct TLayoutItem {
    enum class Kind { Action, Separator, Menu };
    // A command, by its id.
    TLayoutItem(const char* action) : kind(Kind::Action), name(action) {}
    static TLayoutItem separator();
    // A submenu, or on a tool bar a drop-down button with the given caption.
    static TLayoutItem menu(const char* caption, std::vector<TLayoutItem> items);

    Kind kind;
    const char* name = nullptr; // the command's id, or the submenu's caption
    std::vector<TLayoutItem> items;

private:
    TLayoutItem() = default;
};

struct TBarDef {
    const char* objectName;
    const char* caption;
    std::vector<TLayoutItem> items;
};

// The menu bar, menu by menu.
const std::vector<TBarDef>& mainMenuLayout();
// The global bar and the bar of new documents.
const std::vector<TBarDef>& globalToolBarLayout();
// The tool bar and the pop-up menu of a list (view 0 to 8).
const TBarDef& viewToolBarLayout(int view);
const std::vector<TLayoutItem>& popupLayoutOfView(int view);
// The list's two search-mode buttons: search ("Keresés"), then filter ("Szűrés").
const std::vector<TLayoutItem>& viewSearchModeLayout(int view);

// Every command id the description names, each once, in first-use order.
QStringList layoutActionNames();
// The names of the whole description, and the ids of ActionIds.h, that are
// not in the action table; empty when the description is sound.
QStringList unknownLayoutNames();
