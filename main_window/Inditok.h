#pragma once
// The menu commands that only open a window of another subsystem: the code
// tables, the salesmen, the user and connection lists and the translation
// editor. Each is registered as the handler of its action at start-up.

#include <QList>
#include <functional>

struct TInditoSor {
    const char* action;
    std::function<void()> open;
};

// Every launcher, with the action that opens it.
const QList<TInditoSor>& InditoTabla();
void InditokRegisztral();
