#pragma once
// The save and open dialogs of the exchange windows: the program's own (not
// the desktop's) file dialog, so that every window asks the same way.

#include <QString>
#include <QStringList>

class QWidget;

// The chosen file, empty when cancelled. Proposed preselects a name;
// Suffix is added to a name typed without one.
QString fajlMentesNev(QWidget* parent, const QString& title, const QString& proposed,
                      const QString& suffix, const QStringList& filters);

// The existing file chosen to read, empty when cancelled.
QString fajlMegnyitasNev(QWidget* parent, const QStringList& filters);
