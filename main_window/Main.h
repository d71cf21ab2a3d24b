#pragma once
// The main window: the only window the program body creates. Its start-up
// opens the one connection, checks the schema version, loads the settings
// record, logs the user in and builds the nine lists; it owns the timers,
// the notices and the table of every command.

#include "foundation/codes/DocKind.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "foundation/result/Result.h"
#include "main_window/IniCatalog.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QMenu;
class QToolBar;
struct TLayoutItem;

// The application object: every exception that escapes an event handler ends
// in the global error handler, prefixed with the last action. (The main
// window turns mouse-wheel turns into arrow keys unless WheelOff is set.)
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
ConnParams startupConnParams(const QStringList& args, const QProcessEnvironment& env);

// The account this workstation connects with to the database and server of
// Given: that of a saved profile of the same database on the same server
// whose account is not Given's (the workstation account made for this
// workstation, "Új fiók ennek a munkaállomásnak"); Given when there is none.
struct ConStrEntry;
ConnParams workstationAccount(const ConnParams& given, const QList<ConStrEntry>& profiles);

// The connection profile text of the parameters ("db;host;port;user;pwd;name").
QString startConStr(const ConnParams& p);

// Opens the one connection; on failure shows "Adatbázis megnyitás
// sikertelen: " + the driver's message and returns false.
bool startOpenConnection(const ConnParams& p);

// Compares the schema's version with the program's; on a mismatch shows the
// mismatch box and asks whether to start the update (its answer goes to
// *updateRequested) and returns false.
bool startCheckVersion(bool* updateRequested);

// Cancels the unbooked offers and proformas issued before the cut-off: their
// draft lines move to the booked table and they are marked cancelled and
// booked. The keys are read first, so the statements never run inside the
// reading query. Returns how many were cancelled; a failure (nothing
// cancelled) names a kind without its row in the kinds table.
Result<int> ajanlatLejarat(const QDate& cutoff);

// Whether the first command-line parameter names a file to import.
bool commandLineFileMode(const QStringList& args);

// The font-size steps of the two font commands.
int fontSizeUp(int size);
int fontSizeDown(int size);

// The status poll's next interval after a tick that found Pending reports.
int pollInterval(int pending, int current);
// The status poll's next interval after a tick whose service did not answer:
// twice the current one, at least a minute, at most half an hour.
int nextPollAfterSilence(int current);
// The server clock's statement.
QString clockSql();
// The start tab: the settings form's choice mapped to a view.
int startTabView(int aktivFul);
// The tab captions for the settings (CMR with CMR or vouchers on, Sz.B with
// vouchers on).
QStringList tabCaptions(bool vancmr, bool vanszb);
// Where the main window opens when the settings file holds no placement.
QRect defaultPlacement(const QRect& workArea);
// The program version and the last schema step: the repairs run once for
// each.
QString dataRepairKey();
// Runs the repairs when no workstation has run them for this key, in one
// transaction with the claim of the key; true when it ran them.
bool dataRepairsOnce();

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    // ---- start-up and shutdown ----
    bool FormCreate(const QStringList& args, const QProcessEnvironment& env);
    // The first show: placement, clock, start tab, notices, splash.
    void FormShow();
    // The exit questions; true when the window may close.
    bool FormCloseQuery();
    // Closes the connection, writes the settings file and the stop file.
    void FormClose();
    // The failed start's version question was answered Yes.
    bool updateRequested() const { return UpdateRequested; }
    // The file the command line names to import ("file="), empty without one.
    const QString& importFile() const { return ImportFile; }
    // The deferred import: imports the file through the registered
    // "szlaImportFile" and opens the invoice it created.
    void onImportTimer();
    void FrissitoCsomag();
    void TulajdonosBetolt();
    void AblakCim(const QString& ownerName);
    void IniBeolvas();
    Result<void> IniKiir();
    // After the settings window: the settings record is read again and what
    // the settings switch is applied to the running window.
    void BeallitasUtan();

    // ---- lists ----
    TListController& lists() const { return *lists_; }

    // ---- timers and notices ----
    void clockTick();
    // One tick of the online status poll: asks the status of one waiting
    // report and, with "Pirel Figyelő indítása" on, first sends one booked
    // invoice whose report is still waiting.
    void PirelTick();
    // The status poll's steps, once the service answered; the back-off and
    // the status bar's note when it did not.
    void pirelSteps(int pending, bool kuld);
    void pirelNotReached();
    // Whether the poll sends the waiting reports by itself: the setting is
    // on, reporting is not the server's, and the poll runs.
    bool sendsWaitingReports() const;
    // Re-opens the connection after it was lost and re-sends the character
    // set; true when it is usable again.
    bool reconnect();
    void UzenetMutat();
    void UzenetGomb(bool forGood);
    // While a command runs, timers do not re-read the lists under it: the
    // refresh waits until the command has finished.
    bool commandRunning() const { return commandDepth_ > 0; }
    // The status bar's progress bar, for long commands.
    QProgressBar* progressBar() const { return ProgressBar1; }

    // ---- commands ----
    QAction* action(const QString& name) const { return actions_.value(name); }
    // The action of a command the menu description names; throws on a name
    // the action table does not hold.
    QAction* layoutAction(const char* name) const;

    // The action manager: records the last action, tests the right, runs
    // the handler. False when refused or without a handler.
    bool execute(const QString& name);
    // Commands that have no handler and are not left out with a reason: a
    // sound program has none, and refuses to start otherwise.
    QStringList unhandledCommands() const;
    void BetumeretBeallit();
    // The CMR note of a document (the current one of a document list, or
    // the one the document editor was closed on with its CMR command): the
    // refusals, the carrier, the note made on the server, the CMR list with
    // the note current and its editor.
    void SzlaCmrKeszit(int szla);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    bool openChosenProfile();
    void buildUi();
    void buildActions();
    void buildMenus();
    void fillMenu(QMenu* menu, const std::vector<TLayoutItem>& items) const;
    void fillToolBar(QToolBar* bar, const std::vector<TLayoutItem>& items) const;
    void fitListPanel(int view);
    void wireOwnHandlers();
    // The commands' visibility and captions that the settings decide.
    void applyCommandSettings();
    void applySettingsVisibility();
    void placeNotice();
    void refreshSzlaUnlessBusy();
    bool startSteps(const QStringList& args, const QProcessEnvironment& env);
    void askDefaultPaymentType();
    // Document commands wired to the documents' entry routines, each to its
    // handler below.
    void wireDocumentCommands();
    // The document commands' handlers; each acts on the current row of the
    // list shown.
    void newDocumentOfKind(DocKind kind, int target, bool clearBefore);
    void sellCurrentItem();
    void newAdvanceInvoice();
    void newModifyingInvoice();
    void copyCurrentInvoice();
    void newInCurrentList();
    void editCustomerOfCurrent();
    void editCurrent();
    void bookCurrent();
    void bookAllShown();
    void printCurrentDocument(bool print);
    void sendCurrentCopy();
    void printAllUnprinted();
    void printNamedInvoices();
    void copyLinesToClipboard();
    // Commands of the quick invoice, templates, recurring items, serial
    // numbers and mail windows.
    void wireBreadthCommands();
    // Payment commands wired to the documents' payment routines.
    void wirePaymentCommands();
    // The CMR note from a document, the warning text and the document search.
    void wireRecordCommands();
    // The CMR editor with the wheel's arrow keys off while it is open.
    int CmrSzerkesztKerekNelkul(int cmr);
    void newDocument(const QString& kind, int target, bool clearBefore, int ugyfel);
    void deleteCurrent();

    class Services;
    std::unique_ptr<Services> services_;
    TIniCatalog iniCatalog_;
    TListController* lists_ = nullptr;
    TSzurMod SzurMod;
    bool UpdateRequested = false;
    bool FileMode = false;
    QString ImportFile;
    // The settings file held the window's placement (else it opens large).
    bool PlacementSaved = false;

    QTimer* Timer2 = nullptr;     // clock
    QTimer* PirelTimer = nullptr; // status poll
    // The start-up's check of the online settings switched the poll on.
    bool statusPollOn_ = false;
    // The status poll's question whether the online service answers is out.
    bool serviceAsked_ = false;
    // The status bar's note that the service cannot be reached (made on the
    // first silence, hidden once it answers again).
    QLabel* serviceDown_ = nullptr;
    QTimer* TimerSec = nullptr; // one-shot refresh
    QTimer* TimerVerzio = nullptr;
    QTimer* TimerHirek = nullptr;
    QTimer* Timer4 = nullptr; // file import
    QFrame* pUzenet = nullptr;
    QLabel* LblUzenet = nullptr;
    QLabel* LblUzLink = nullptr;
    QPushButton* BtnUzenet1 = nullptr;
    QPushButton* BtnUzenet2 = nullptr;
    int NoticeId = 0;
    bool NoticeOnce = false; // the notice shown is read for good by "Rendben"
    QString NoticeLink;
    QLabel* StatusPanel[4] = {}; // record count, clock, time stamps
    QProgressBar* ProgressBar1 = nullptr;

    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> own_;
    QList<QActionGroup*> groups_;
    bool shownOnce_ = false;
    // The start-up repairs have had their turn (run or failed) after the
    // window's first paint.
    // The window has been closed and its connection with it: what was
    // queued for after the first paint has nothing left to work on.
    bool closed_ = false;
    void repairsAfterFirstPaint();
    bool pendingRefresh_ = false;
    int commandDepth_ = 0;
};

extern Tfrm_Main* frm_Main;
