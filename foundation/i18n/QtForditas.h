#pragma once
// Qt's own texts (the buttons of message boxes, the file and print dialogs,
// the preview's tool bar) in the program's language, from the translations
// Qt ships (Debian package qt6-translations-l10n).

#include <QString>

// Installs Qt's translations of the program's language (Hungarian: the
// program's windows speak it whatever the system's language is) into the
// application; true when Qt's base translation was found and installed.
// Once per process; a second call does nothing and answers the first one's
// result.
bool qtForditasTelepit();

// The program's language for what Qt and the number formats write, set once
// at start-up: Qt's translations (qtForditasTelepit) and the decimal mark of
// the numbers the user reads (Hungarian ",", shownDecimalMark).
void programNyelvBeallit();

// The folder a file dialog opens in: the folder of Setting (a folder, or the
// folder of a file), when it exists, else the user's documents folder, else
// the home folder; never the program's working folder.
QString fajlDialogusMappa(const QString& setting = QString());

// The file a save or open dialog starts on for the file setting File: the
// file itself when it is a full path in an existing folder, else its name in
// fajlDialogusMappa() (the documents folder).
QString fajlDialogusFajl(const QString& file);
