#pragma once
// The name of this workstation (its machine and its login), which keys the
// marks a workstation keeps to itself in the database.

#include <QString>

// The machine's host name and the login, at most 150 characters.
QString munkaallomasNev();
// Tests stand for another workstation; empty restores the real name.
void setMunkaallomasNev(const QString& name);
