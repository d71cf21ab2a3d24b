#pragma once
// Every message box of the program goes through the current sink. The real
// sink shows QMessageBox; tests install one that records and answers.

#include <QString>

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

class MsgSink {
public:
    virtual ~MsgSink() = default;
    // Returns the pressed button's identifier (IdCancel when the box is closed).
    virtual int show(const MsgRequest& request) = 0;
};

// The sink in force; never null (the widget sink is the default).
MsgSink& currentMsgSink();
// Installs a sink; nullptr restores the widget sink. The caller keeps ownership.
void setMsgSink(MsgSink* sink);
