#pragma once
// Every message box of the program is one QMessageBox shown by showMsgBox.

#include <QString>

#include <functional>

class QWidget;

enum class MsgIcon { None, Error, Warning, Information, Question };

// Standard button identifiers, the same numbers the callers compare with.
enum MsgButton { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

enum class MsgButtons { Ok, YesNo, YesNoCancel };

struct MsgRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = IdOk;
    QWidget* owner = nullptr;
};

// Shows the box modally and returns the pressed button's identifier
// (IdCancel when the box is closed).
int showMsgBox(const MsgRequest& request);

// What a window hands a flow below it that must ask on the way (a print
// whose job no printer took offers the preview or a PDF copy): each request
// is shown over Owner, whatever owner it names, and answered with the
// button pressed.
using MsgAsker = std::function<int(const MsgRequest&)>;
MsgAsker msgAskerOver(QWidget* owner);
