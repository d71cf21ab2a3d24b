#pragma once
// The nine lists of the main window: their datasets, grids, search boxes and
// panels, the line preview and the summary panel, and the state that goes
// with them (where context, sort fields, search modes, remembered rows). The
// window owns one and keeps its menus, timers and notices to itself.

#include "foundation/db/ListDataset.h"
#include "main_window/ListSql.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QTabBar;
class QTableView;
class QToolButton;
class QWidget;

// The number in the names of a list's "Keresés"/"Szűrés" command pair.
int searchModeActionNumber(int view);

class TListController : public QObject {
    Q_OBJECT
public:
    using ActionLookup = std::function<QAction*(const QString&)>;
    using CommandTable = QHash<QString, std::function<void()>>;

    // Builds the datasets, panels, grids, the preview and the summary panel
    // as children of Parent; ActionOf finds the window's commands by name.
    TListController(QWidget* parent, ActionLookup actionOf);

    // The tab bar of the views and the area under it (lists, preview and
    // summary), for the window's layout.
    QTabBar* tabs() const { return TabControl1; }
    QWidget* listArea() const;

    // ---- widgets and datasets, for the window and the tests ----
    // A list's panel (search box, check box, grid) is made the first time
    // it is shown or reached through one of these; the datasets exist from
    // the start and read nothing until a list opens them.
    QTableView* grid(int view);
    QLineEdit* searchBox(int view);
    QWidget* panel(int view);
    TListDataset* dataset(int view) const;
    QDateEdit* summaryFrom() const { return DateTimePicker1; }
    QDateEdit* summaryTo() const { return DateTimePicker2; }

    // ---- state ----
    int currentView() const { return lastView_; }
    const QString& sortField(int view) const { return ListSortFields[view]; }
    bool filterMode(int view) const { return FilterMode[view]; }
    void setRelocateOnSwitch(bool on) { RelocateOnSwitch = on; }
    // The logged-in user's view of the documents: all sites or one, and
    // whether the whole list may be shown.
    void setUserContext(bool globalView, bool lookBack, int site);
    void setServerDate(const QDate& d) { whereCtx.serverDate = d; }
    // The invoice filter the settings start with, marked among its commands
    // (the list is not re-read).
    void setStartFilter(DocFilter f);
    // The search modes the settings file keeps (item, customer, invoice).
    void setStartSearchModes(bool cikk, bool vevo, bool szla);
    // The tabs the settings allow; the first becomes current quietly.
    void setTabs(const QStringList& captions);
    // The summary period and whether the user may change it.
    void setSummaryPeriod(const QDate& from, const QDate& to, bool editable);
    // The commands of the summary's own tool buttons.
    void setSummaryActions(QAction* newPeriod, QAction* print);

    // ---- views ----
    void NezetValt(int view);
    // Selects the view's tab (when the tab exists) and shows the view.
    void selectView(int view);
    // The document view's condition; a failure names a kind without its row
    // in the kinds table.
    Result<SqlCond> SzlaWhereOf(int view, int site = -1) const;
    void StatuszFrissit(int view);
    // Key of the current row of a view's dataset (text for items).
    QVariant currentKey(int view) const;
    // The key of the current row while a document list is shown; 0 otherwise.
    int currentDocKey() const;
    void Frissit();
    void Ugrik();
    // Re-queries a view's list and moves to Key (kept where it is for -1
    // and 0).
    void relocate(int view, const QVariant& key);
    // Column captions, widths and the page fields of a view's dataset.
    void applyColumns(int view);
    void OszlopSzelesseg();
    // What the settings switch on the lists (whole lists, formats).
    void applySettings();
    void closeAll();

    // ---- filters, search, sorting ----
    void setDocFilter(int view, DocFilter f);
    void setKindFilter(const QString& kind);
    // The period filters; the period as the dialog returned it.
    void setPeriod(const QDate& from, const QDate& to);
    void setPeriodSite(const QDate& from, const QDate& to, int site);
    // The period commands: ask the period (and for the second the site).
    void askPeriod();
    void askPeriodSite();
    // Search box text of a view changed.
    void searchChanged(int view, const QString& text);
    void setSearchMode(int view, bool filter);
    // Title click: sort a view by a column.
    void sortBy(int view, const QString& column);

    // ---- preview and summary ----
    void togglePreview();
    void ToggleOsszesito();
    void OsszesitoFrissit(int view);

    // The list commands (views, next and previous, refresh, jump, filters,
    // search modes, preview, summary) into the window's command table.
    void registerCommands(CommandTable& own);

signals:
    // Panel 0: record count; panel 2: the time stamps of the current row.
    void statusText(int panel, const QString& text);
    // A double click on a row: the window runs its edit command.
    void editRequested();
    // A list's panel was made (its first show or first reach): the window
    // adds the list's bars and pop-up menu.
    void panelBuilt(int view);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void buildPanel(int view);
    // Marks the search mode of a view among its commands.
    void markSearchMode(int view, bool filter);
    void onCurrentChanged(int view);
    // Marks the command of the invoice filter in force.
    void markInvoiceFilter();

    QWidget* parent_;
    ActionLookup actionOf_;
    QAction* action(const QString& name) const { return actionOf_(name); }

    TListDataset* TblCikkszam = nullptr;
    TListDataset* TblVevo = nullptr;
    TListDataset* TblSzla = nullptr;
    TListDataset* TblCmr = nullptr;
    TListDataset* QryBetekinto = nullptr;
    QTabBar* TabControl1 = nullptr;
    QSplitter* split_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTableView* grids_[ViewCount] = {};
    QLineEdit* edits_[ViewCount] = {};
    QWidget* panels_[ViewCount] = {};
    QCheckBox* showAll_[2] = {};
    bool showAllOffered_[2] = {}; // the settings offer "Összes látszik"
    QTableView* previewGrid_ = nullptr;
    QFrame* pBetekinto = nullptr;

    QFrame* pOsszesito = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QStandardItemModel* QryOsszesito = nullptr;
    QTableView* summaryGrid_ = nullptr;
    QToolButton* ujIdoszak_ = nullptr;
    QToolButton* osszNyom_ = nullptr;

    TSzlaWhereCtx whereCtx;
    bool RelocateOnSwitch = false;
    QVariant RememberedKeys[ViewCount];
    QString ListSortFields[ViewCount];
    bool FilterMode[ViewCount];
    bool ShowAllItems = false;     // "Összes látszik" of the item list
    bool ShowAllCustomers = false; // the same of the customer list
    bool skipRemember_ = false;
    bool bejovoMarked_ = false; // the received list marks its column after a click
    int lastView_ = 0;
};
