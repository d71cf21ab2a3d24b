// Program body: initialise the application, run the main window's start-up,
// and run the message loop until the window closes. A failed start-up ends
// the program without showing the window.
#include "main_window/Main.h"
#include "foundation/app/MainShared.h"
#include "foundation/i18n/QtForditas.h"
#include "foundation/text/Seged.h"
#include "main_window/Szolgaltatasok.h"

#include <exception>
#include <sys/stat.h>

int main(int argc, char** argv) {
    // Everything the program writes (exports, PDF and XML copies of
    // invoices, backups, the settings file with its connection profiles)
    // holds customer data or passwords: readable by the user only.
    ::umask(077);
    TPennarApp app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennar"));
    // Qt's own dialogs (print, file, the buttons of message boxes) speak the
    // program's language, and numbers are shown with its decimal mark.
    programNyelvBeallit();
    segedInit();
    szolgaltatasokRegisztral();
    try {
        frm_Main = new Tfrm_Main;
    } catch (const std::exception& e) {
        msgError(QString::fromStdString(e.what()));
        return 1;
    }
    if (const QStringList missing = frm_Main->unhandledCommands(); !missing.isEmpty()) {
        msgError(QStringLiteral("Kezelő nélküli parancsok: ") + missing.join(QStringLiteral(", ")));
        delete frm_Main;
        return 1;
    }
    int rc = 1;
    if (frm_Main->FormCreate(QApplication::arguments(), QProcessEnvironment::systemEnvironment())) {
        frm_Main->show();
        rc = QApplication::exec();
    } else if (frm_Main->updateRequested()) {
        frm_Main->FrissitoCsomag();
    }
    delete frm_Main;
    frm_Main = nullptr;
    closeMainConnection();
    return rc;
}
