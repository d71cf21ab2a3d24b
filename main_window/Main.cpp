#include "Main.h"

Tfrm_Main* frm_Main = nullptr;

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Pennar"));
    resize(1024, 700);
}
