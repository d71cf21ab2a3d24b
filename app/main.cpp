// Program body: initialise the application, create the main window, run the
// message loop until it closes.
#include "Main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennar"));
    frm_Main = new Tfrm_Main;
    frm_Main->show();
    int rc = QApplication::exec();
    delete frm_Main;
    frm_Main = nullptr;
    return rc;
}
