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

// Commands whose window this version does not have, with the reason shown
// on the disabled entry. A command that has a handler is never left out.
struct TKimaradtParancs {
    const char* action;
    const char* reason;
};
const QList<TKimaradtParancs>& kimaradtParancsok();
// The reason for Action, empty when it is not left out.
QString kimaradasOka(const QString& action);

// Help: page Page (a path with its query) of the maker's documentation
// server when its address is set, else the user guide shipped with the
// program.
void sugoOldal(const QString& page);

// The host names of the maker's services, kept in the settings file's
// section "Web": "Host" (documentation and home page), "WebHost" (the web
// interface), "DbHost" (the hosted database server), "Support" (the support
// e-mail address) and "Phone" (the support telephone number).
QString webSetting(const char* key);
// The web interface's two captions for its host.
QString onlineCaption(bool copyId, const QString& host);
