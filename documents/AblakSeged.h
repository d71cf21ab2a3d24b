#pragma once
// What the small document windows share: a command on their tool bar that
// records itself in LastAction, and a query model filled from a statement
// with bound values.

#include <QKeySequence>
#include <QString>
#include <QVariantList>

#include <functional>

class QAction;
class QSqlQueryModel;
class QToolBar;
class QWidget;

// A command of window W (its shortcut, its button on Bar) named Name.
QAction* ablakParancs(QWidget* w, QToolBar* bar, const char* name, const QString& caption,
                      const QKeySequence& key, std::function<void()> run);
// Runs Sql with Values bound to its "?" marks and shows every row in Model.
void modelNyit(QSqlQueryModel* model, const QString& sql, const QVariantList& values);
