#pragma once
// The process-wide folders and values the helper library sets at start
// (segedInit in foundation/text/Seged.h) and its parts read.

#include <QColor>
#include <QRect>
#include <QString>

// Folder of the running executable, without a trailing separator. Unlike on
// Windows the letter case is kept: a lower-cased path does not exist here.
extern QString ProgDir;
// Folder of the settings file, the error log and the working files.
extern QString DataDir;
// DataDir + "/Pennar.ini".
extern QString IniPath;
// Highlight of the sorted and marked columns of list grids (light yellow).
extern QColor SelColor;
// The desktop work area at start (the screen without panels).
extern QRect WorkArea;
