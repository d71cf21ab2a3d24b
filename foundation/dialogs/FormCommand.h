#pragma once
// A window's command made from its table row: the action with its caption,
// name and key, added to the window so the key works anywhere in it, that
// records itself as the last action before it runs.

#include <QKeySequence>
#include <QString>

#include <QList>

#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

// The action named `name` ("aFrissit"); `formName` prefixes the name in the
// last-action record ("Tfrm_Gls.aJelol"). An empty key sets no shortcut.
QAction* addFormCommand(QWidget* window, const QString& formName, const char* name,
                        const char* caption, const QKeySequence& key, std::function<void()> run);

// The same for a window whose captions are made at run time.
QAction* addFormCommand(QWidget* window, const QString& formName, const QString& name,
                        const QString& caption, const QKeySequence& key, std::function<void()> run);

// The same command as a push button of the window's command bar: the button
// triggers the action, so the click and the key are one command.
QPushButton* addCommandButton(QWidget* window, QBoxLayout* bar, const QString& formName,
                              const char* name, const char* caption, const QKeySequence& key,
                              std::function<void()> run);

// One row of a window's command table.
struct FormCommandRow {
    const char* name;
    const char* caption;
    QKeySequence key;
    std::function<void()> run;
};

// A command that waits while the window's work runs: Run, unless Busy (a
// flag of the window, which outlives its commands) holds.
std::function<void()> unlessBusy(const bool& busy, std::function<void()> run);

// A tool-bar window's commands made from its table, in table order; the
// window places them (on its tool bar, in a pop-up menu).
QList<QAction*> addFormCommands(QWidget* window, const QString& formName,
                                std::initializer_list<FormCommandRow> commands);

// A list window's layout: its commands as a bar of buttons, in table order,
// above Grid, a read-only table selecting one whole row and showing no row
// numbers. The window's object name prefixes the last-action records.
void commandListLayout(QWidget* window, QTableWidget* grid,
                       std::initializer_list<FormCommandRow> commands);
