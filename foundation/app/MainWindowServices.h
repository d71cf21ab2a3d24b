#pragma once
// What the lower subsystems ask of the main window, which they do not link:
// the shared document list and the two timers of the online status. The main
// window registers its one implementation at start-up; until then, and in
// programs without a main window, MainWindow() answers with one that does
// nothing and reports the list closed.

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // Whether the shared document list is open (a document view is shown).
    virtual bool documentListOpen() const = 0;
    // Re-reads the document list, staying on its row.
    virtual void refreshDocumentList() = 0;
    // Refreshes the document list once, Ms milliseconds from now.
    virtual void startListRefresh(int ms) = 0;
    // Switches the poll of the online status answers on or off.
    virtual void enableStatusPoll(bool on) = 0;
    // Moves the document list one row back (-1) or forward (1) and answers
    // the key of its current row then (0 when the list is closed).
    virtual int stepDocumentList(int delta) {
        (void)delta;
        return 0;
    }
};

MainWindowServices& MainWindow();
// Registers the main window's services (nullptr: back to none). The caller
// keeps ownership and unregisters before it goes away.
void SetMainWindowServices(MainWindowServices* services);
