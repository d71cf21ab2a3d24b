#pragma once
// The main window: the only window the program body creates. Its start-up
// opens the one connection, checks the schema version, loads the settings
// record, logs the user in and builds the nine lists; it owns the timers,
// the notices and the table of every command.

#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "main_window/IniCatalog.h"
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
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QTimer;
class QMenu;
class QToolBar;
class QToolButton;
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
ConnParams StartConnParams(const QStringList& args, const QProcessEnvironment& env);

// The connection profile text of the parameters ("db;host;port;user;pwd;name").
QString StartConStr(const ConnParams& p);

// Opens the one connection; on failure shows "Adatbázis megnyitás
// sikertelen: " + the driver's message and returns false.
bool StartOpenConnection(const ConnParams& p);

// Compares the schema's version with the program's; on a mismatch shows the
// mismatch box and asks whether to start the update (its answer goes to
// *updateRequested) and returns false.
bool StartCheckVersion(bool* updateRequested);

// Cancels the unbooked offers and proformas issued before the cut-off: their
// draft lines move to the booked table and they are marked cancelled and
// booked. The keys are read first, so the statements never run inside the
// reading query. Returns how many were cancelled.
int AjanlatLejarat(const QDate& cutoff);

// Whether the first command-line parameter names a file to import.
bool CommandLineFileMode(const QStringList& args);

// The font-size steps of the two font commands.
int FontSizeUp(int size);
int FontSizeDown(int size);

// The status poll's next interval after a tick that found Pending reports.
int PollInterval(int pending, int current);
// The server clock's statement.
QString ClockSql();
// The start tab: the settings form's choice mapped to a view.
int StartTabView(int aktivFul);
// The tab captions for the settings (CMR with CMR or vouchers on, Sz.B with
// vouchers on).
QStringList TabCaptions(bool vancmr, bool vanszb);
// A link from the database or the maker's web service: opened only when it
// is an http(s) address; anything else (a program, a file) is refused.
bool OpenWebLink(const QString& link);
// Where the main window opens when the settings file holds no placement.
QRect DefaultPlacement(const QRect& workArea);
// The data repairs of the start.
QStringList DataRepairStatements();
// The program version and the last schema step: the repairs run once for
// each.
QString DataRepairKey();
// Runs the repairs when no workstation has run them for this key, in one
// transaction with the claim of the key; true when it ran them.
bool DataRepairsOnce();

// Pickers of other subsystems the start-up uses (registered at start).
using TPickFn = std::function<int(int current, bool pick)>;
void SetFiztipValaszto(TPickFn fn);
// The period dialog of the period filters: both dates preset; false when
// cancelled. Until one is registered the period filters stay disabled.
void SetPeriodDialog(std::function<bool(QDate&, QDate&)> fn);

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
    bool UpdateRequested = false;
    bool FileMode = false;
    // The file named by "file=" on the command line.
    QString ImportFile;
    // The deferred import: imports ImportFile through the registered
    // "SzlaImportFile" and opens the invoice it created.
    void ImportTimer();
    int WatcherInstance = 0;
    void FrissitoCsomag();
    void TulajdonosBetolt();
    void AblakCim(const QString& ownerName);
    void IniBeolvas();
    void IniKiir();
    TSzurMod SzurMod;
    // The settings file held the window's placement (else it opens large).
    bool PlacementSaved = false;
    // No splash (tests, imports).
    bool NoSplash = false;

    // ---- lists ----
    TListDataset* TblCikkszam = nullptr;
    TListDataset* TblVevo = nullptr;
    TListDataset* TblSzla = nullptr;
    TListDataset* TblCmr = nullptr;
    TListDataset* QryBetekinto = nullptr;
    QTabBar* TabControl1 = nullptr;
    QTableView* grid(int view) const { return grids_[view]; }
    QLineEdit* searchBox(int view) const { return edits_[view]; }
    TListDataset* datasetOf(int view) const;
    int currentView() const;
    void NezetValt(int view);
    // Selects the view's tab (when the tab exists) and shows the view.
    void SelectView(int view);
    QString SzlaWhereOf(int view, int site = -1) const;
    TSzlaWhereCtx whereCtx;
    bool RelocateOnSwitch = false;
    QVariant RememberedKeys[ViewCount];
    QString ListSortFields[ViewCount];
    bool FilterMode[ViewCount];
    bool ShowAllItems = false;     // "Összes látszik" of the item list
    bool ShowAllCustomers = false; // the same of the customer list
    void StatuszFrissit(int view);
    // Filter commands of the document views.
    void SetDocFilter(int view, DocFilter f);
    void SetKindFilter(const QString& kind);
    // The period filters; the period as the dialog returned it.
    void SetPeriod(const QDate& from, const QDate& to);
    void SetPeriodSite(const QDate& from, const QDate& to, int site);
    // Search box text of a view changed.
    void SearchChanged(int view, const QString& text);
    void SetSearchMode(int view, bool filter);
    // Title click: sort a view by a column.
    void SortBy(int view, const QString& column);
    // Key of the current row of a view's dataset (text for items).
    QVariant CurrentKey(int view) const;
    void Frissit();
    // After the settings window: the settings record is read again and what
    // the settings switch is applied to the running window.
    void BeallitasUtan();
    void Ugrik();

    // ---- summary panel ----
    QFrame* pOsszesito = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QStandardItemModel* QryOsszesito = nullptr;
    QString LastSummaryCall;
    void ToggleOsszesito();
    void OsszesitoFrissit(int view);

    // ---- timers and notices ----
    QTimer* Timer2 = nullptr;     // clock
    QTimer* PirelTimer = nullptr; // status poll
    QTimer* TimerSec = nullptr;   // one-shot refresh
    QTimer* TimerVerzio = nullptr;
    QTimer* TimerHirek = nullptr;
    QTimer* Timer4 = nullptr; // file import
    void ClockTick();
    void PirelTick();
    // Re-opens the connection after it was lost and re-sends the character
    // set; true when it is usable again.
    bool Reconnect();
    QFrame* pUzenet = nullptr;
    QLabel* LblUzenet = nullptr;
    QLabel* LblUzLink = nullptr;
    QPushButton* BtnUzenet1 = nullptr;
    QPushButton* BtnUzenet2 = nullptr;
    int NoticeId = 0;
    QString NoticeLink;
    void UzenetMutat();
    void UzenetGomb(bool forGood);
    // While a command runs, timers do not re-read the lists under it: the
    // refresh waits until the command has finished.
    bool CommandRunning() const { return commandDepth_ > 0; }

    // ---- commands ----
    QAction* action(const QString& name) const { return actions_.value(name); }
    // The action of a command the menu description names; throws on a name
    // the action table does not hold.
    QAction* layoutAction(const char* name) const;

    // The action manager: records the last action, tests the right, runs
    // the handler. False when refused or without a handler.
    bool Execute(const QString& name);
    // Commands that have no handler and are not left out with a reason: a
    // sound program has none, and refuses to start otherwise.
    QStringList UnhandledCommands() const;
    void BetumeretBeallit();
    QLabel* StatusPanel[4] = {};
    QProgressBar* ProgressBar1 = nullptr;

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
    QWidget* buildPanel(int view);
    void wireOwnHandlers();
    void applySettingsVisibility();
    void applyColumns(int view);
    void OszlopSzelesseg();
    void placeNotice();
    void onCurrentChanged(int view);
    void refreshSzlaUnlessBusy();
    bool startSteps(const QStringList& args, const QProcessEnvironment& env);
    void askDefaultPaymentType();
    // Document commands wired to the documents' entry routines.
    void wireDocumentCommands();
    void newDocument(const QString& kind, int target, bool clearBefore, int ugyfel);
    void deleteCurrent();
    // Re-queries a list and moves to Key (kept where it is for -1 and 0).
    void relocate(TListDataset* d, const QVariant& key);

    class Services;
    std::unique_ptr<Services> services_;
    TIniCatalog iniCatalog_;
    QStackedWidget* stack_ = nullptr;
    QTableView* grids_[ViewCount] = {};
    QLineEdit* edits_[ViewCount] = {};
    QWidget* panels_[ViewCount] = {};
    QCheckBox* showAll_[2] = {};
    QTableView* previewGrid_ = nullptr;
    QFrame* pBetekinto = nullptr;
    QTableView* summaryGrid_ = nullptr;
    QToolButton* ujIdoszak_ = nullptr;
    QToolButton* osszNyom_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> own_;
    QList<QActionGroup*> groups_;
    bool skipRemember_ = false;
    bool bejovoMarked_ = false; // the received list marks its column after a click
    bool shownOnce_ = false;
    bool pendingRefresh_ = false;
    int commandDepth_ = 0;
    int lastView_ = 0;
};

extern Tfrm_Main* frm_Main;
