#pragma once
// The menu commands that only open a window of another subsystem: the code
// tables, the salesmen, the user and connection lists, the translation
// editor, the data load, the help and the web interface. Each is registered
// as the handler of its action at start-up. The right each tests is the
// action table's.

#include "main_window/ActionIds.h"

#include <QList>
#include <functional>

struct TInditoSor {
    ActionId action;
    std::function<void()> open;
};

// Every launcher, with the action that opens it.
const QList<TInditoSor>& inditoTabla();
void inditokRegisztral();
