#pragma once
// A stand-in for the main window's services in tests of the lower subsystems: it records what
// they asked for. Registered while it lives.

#include "foundation/app/MainWindowServices.h"

#include <QList>

class MainwinFakeServices : public MainWindowServices {
public:
    MainwinFakeServices() { SetMainWindowServices(this); }
    ~MainwinFakeServices() override { SetMainWindowServices(nullptr); }
    MainwinFakeServices(const MainwinFakeServices&) = delete;
    MainwinFakeServices& operator=(const MainwinFakeServices&) = delete;

    bool documentListOpen() const override { return listOpen; }
    void refreshDocumentList() override { ++refreshes; }
    void startListRefresh(int ms) override { refreshDelays.append(ms); }
    void enableStatusPoll(bool on) override { pollOn = on; }

    bool listOpen = true;
    int refreshes = 0;
    QList<int> refreshDelays; // milliseconds, in the order asked
    bool pollOn = false;
};
