#pragma once
// Process-wide state of the main window that the lower subsystems read or
// set, kept here so that they reach it without linking the main window: the
// start-up flags, the last action, the server date of the start, the list of
// public-place kinds, the scratch and direct queries of the one connection,
// and the program launcher `exeIndit`.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

// The program's version; the schema must carry the same text.
inline constexpr char kProgramVersion[] = "24.0.1.1388";

// The start-up failed: every later start-up step is skipped and the program
// closes without its exit questions and without writing the settings file.
extern bool StartFailed;
// False until the end of the main window's first show.
extern bool FormShown;
// The mouse wheel is not turned into arrow keys while set.
extern bool WheelOff;
// The server's date read at the end of the start-up.
extern QDate StartDate;
// Form name, "." and action name of the last executed action.
extern QString LastAction;
// Public-place kinds offered by the customer editor, filled once at start.
extern QStringList KozteruletLista;

// Fills KozteruletLista from the customers' addresses.
void kozteruletListaFeltolt();

// Host of the maker's web services (error reports, version notices, news,
// help pages): [Web] Host of the settings file, empty when not set.
QString makerHost();

// ---- the program launcher ----

// What exeIndit does with a path.
struct ExePlan {
    enum Kind { Nothing, OpenUrl, StartProgram, Refused } kind = Nothing;
    QUrl url;         // OpenUrl
    QString program;  // StartProgram
    QStringList args; // StartProgram
    QString workDir;  // StartProgram: the folder part of the path
};

// Decides without side effects: an http, https or mailto address and a local
// file or folder are opened with the desktop's handler; a local executable
// is started (with Params as its argument list, never through a shell) only
// when it lies in the program folder; anything else (other URL schemes, unknown or data-supplied
// programs) is refused.
ExePlan exeInditPlan(const QString& path, const QStringList& params);

// Starts a program, opens a document or an address. Nothing happens for an
// empty path; a refused or failed start is written to the log, not shown.
// Show (hidden or normal window) has no meaning for the desktop here.
void exeIndit(const QString& path, bool show, const QString& params);
void exeIndit(const QString& path, bool show, const QStringList& params);

// Opens the local document Path with the desktop's program for its kind;
// false (and nothing started) when the desktop has none or the path is
// refused, so that the caller can tell the user where the file is.
bool exeMegnyit(const QString& path);

// True when the desktop names a program for files of the MIME type (the
// answer of xdg-mime); false too when xdg-mime is missing or does not answer.
bool desktopHasHandler(const QString& mimeType);
