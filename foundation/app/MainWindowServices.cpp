// The one registration point through which the lower subsystems reach the main window.
#include "foundation/app/MainWindowServices.h"

namespace {

class NoMainWindow : public MainWindowServices {
public:
    bool documentListOpen() const override { return false; }
    void refreshDocumentList() override {}
    void startListRefresh(int) override {}
    void enableStatusPoll(bool) override {}
};

NoMainWindow none;
MainWindowServices* current = &none;

} // namespace

MainWindowServices& MainWindow() {
    return *current;
}

void SetMainWindowServices(MainWindowServices* services) {
    current = services != nullptr ? services : &none;
}
