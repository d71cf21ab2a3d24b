#pragma once
// The command table of the main window: every action with its caption,
// shortcut and the right it tests. Commands of other windows register their
// entry here; an action without a handler stays disabled.

#include "main_window/ActionIds.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct TBeall;

// The right an action tests. Record: the new/edit/delete commands, whose
// right depends on the view; Konyvel: booking (vouchers need their own).
enum class TRight { None, Admin, Print, Iras, Szamla, Proforma, Excel, Record, Konyvel };

struct TActionDef {
    const char* name;
    const char* caption;
    const char* shortcut; // QKeySequence text, empty for none
    TRight right;
};

// The 207 actions in design order, then the salesmen list's command.
const std::vector<TActionDef>& actionTable();
const TActionDef* findActionDef(const QString& name);

// Whether the logged-in user may run an action requiring Right in View.
// Record and Konyvel test nothing in the views that have no such right.
bool rightGranted(const TBeall& b, TRight right, int view);

// "frm_Main." + the action's name: the last action an execution records.
QString lastActionText(const QString& actionName);

inline const QString kNoRightText = QStringLiteral("Nincs jogosultság a művelethez.");

// Handlers of commands implemented by other subsystems (document editor,
// prints, master data, interfaces): they register at start-up. A registered
// handler replaces none of the main window's own; a second registration
// under an id replaces the first.
using TCommandFn = std::function<void()>;
void registerMainCommand(ActionId id, TCommandFn fn);
TCommandFn registeredCommand(ActionId id);
// The id of a command name; none for a name no id has.
std::optional<ActionId> actionIdOf(const QString& name);
// The registered handler of a command the window dispatches by its action
// table name; empty for a name no id has.
TCommandFn registeredCommandOf(const QString& name);
// Empties the table: the start-up registration begins with it, so that it
// leaves the same table however often it runs.
void startCommandRegistration();

// Commands whose window this version does not have, with the reason shown
// on the disabled entry. A command that has a handler is never left out.
struct TKimaradtParancs {
    const char* action;
    const char* reason;
};
const QList<TKimaradtParancs>& kimaradtParancsok();
// The reason for Action, empty when it is not left out.
QString kimaradasOka(const QString& action);
