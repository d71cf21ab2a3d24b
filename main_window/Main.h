#pragma once
// The main window: the only window the program body creates. Its start-up
// opens the one connection, checks the schema version and loads the settings
// record; the window is shown only when that succeeded.

#include "Connection.h"
#include "IniCatalog.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QStringList>

// The application object: every exception that escapes an event handler ends
// in the global error handler, prefixed with the last action.
class TPennarApp : public QApplication {
    Q_OBJECT
public:
    TPennarApp(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Connection parameters for the start: the command-line options --db-name=,
// --db-host= (a path starting with "/" is a Unix socket), --db-port= and
// --db-user= win over the environment (PENNAR_DB_NAME, PENNAR_DB_HOST,
// PENNAR_DB_PORT, PENNAR_DB_USER); the password is read only from
// PENNAR_DB_PASSWORD, so that it never shows in the process list.
ConnParams StartConnParams(const QStringList& args, const QProcessEnvironment& env);

// The connection profile text of the parameters ("db;host;port;user;pwd;name").
QString StartConStr(const ConnParams& p);

// Opens the one connection; on failure shows "Adatbázis megnyitás
// sikertelen: " + the driver's message and returns false.
bool StartOpenConnection(const ConnParams& p);

// Compares the schema's version with the program's; on a mismatch shows the
// mismatch box and asks whether to start the update (its answer goes to
// *updateRequested) and returns false.
bool StartCheckVersion(bool* updateRequested);

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);

    // The start-up steps; false (and StartFailed set) when one failed.
    bool FormCreate(const QStringList& args, const QProcessEnvironment& env);

    // The user asked for the update package at a version mismatch.
    bool UpdateRequested = false;
    // Opens the download link of the new version (read from the settings
    // row, as the settings record is not loaded after a failed start).
    void FrissitoCsomag();

    // The settings file: read once at start-up, written when the window
    // closes after a successful start.
    void IniBeolvas();
    void IniKiir();
    // Search-box modes of the lists, kept in the settings file.
    TSzurMod SzurMod;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Chooses a profile of the settings file (or the first one) and opens it.
    bool openChosenProfile();
    TIniCatalog iniCatalog_;
};

extern Tfrm_Main* frm_Main;
