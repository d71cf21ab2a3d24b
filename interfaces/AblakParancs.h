#pragma once
// A command of an exchange window: an action with its caption and key, on
// the window's tool bar and among the window's own shortcuts, that records
// itself as the last action ("form.name") before it runs.

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QWidget;

QAction* ablakParancs(QWidget* window, QToolBar* bar, const QString& formName, const char* name,
                      const char* caption, const QKeySequence& key, std::function<void()> run);
