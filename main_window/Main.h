#pragma once
// The main window: the only window the program body creates.

#include <QMainWindow>

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);
};

extern Tfrm_Main* frm_Main;
