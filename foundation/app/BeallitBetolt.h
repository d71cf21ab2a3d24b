#pragma once
// Loads the one-row settings table `beallit` into the settings record.

#include "foundation/result/Result.h"

#include <QString>

struct TBeall;

// Reads the settings row into Beall. On any failure the fields read so far
// keep their new values, StartFailed is set and the message goes to the
// global error handler; the routine itself returns normally. It changes
// nothing in the schema: a table without `mobilbolt` leaves the mode off.
void beallitBetolt();

// The linked program's database folder, read with the settings: when the
// link is on and the folder is missing, the link is switched off and a
// failure tells the user so (the main window shows it after loading the
// settings).
Result<void> kapcsoltProgramEll(TBeall& b);

// The download link of a new version: every "{ev}" (any letter case) becomes
// "20" and the first number of the program's version ("2024").
QString letoltesLink(const QString& raw);
