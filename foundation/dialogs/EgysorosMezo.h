#pragma once
// One-line fields keep one line: text pasted into a line edit arrives with
// its line breaks turned into spaces, so the field shows what is stored.

#include <QString>

// The text as one line: line breaks at its end go, every other run of
// them becomes one space.
QString egySorba(const QString& text);
// Installs the paste watcher on the application once.
void egysorosMezokFigyeles();
