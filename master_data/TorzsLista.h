#pragma once
// The list and picker window that every code table shares. A table's unit
// only describes its table (query, columns, search, commands, checks, edit
// routine) in a TorzsTabla and derives a named window from Tfrm_TorzsLista;
// the mechanics (search, sorting, keys, pick mode, rights, delete, status
// line, column widths, placement) live here once.

#include "foundation/db/ListDataset.h"
#include "foundation/db/RowStore.h"

#include <QDialog>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class TorzsPanel;

enum class TorzsKey { Integer, Text };

// How the search box works: Words re-runs the query with every word of the
// box required in one of the search columns; WholeText the same with the
// whole text as one pattern; Locate only moves to the first row whose sort
// column starts with the text.
enum class TorzsSearch { Words, WholeText, Locate };

enum class TorzsDelete { Hard, Soft };

// Who sees the new, edit and delete commands.
enum class TorzsShow { Always, Writer, Admin, BrowseOnly, Never };

// What edit and delete do without a current row.
enum class TorzsNoRow { Message, Silent };

class Tfrm_TorzsLista;

struct TorzsTabla {
    // The stored table's own store: the table as its unit describes it (the
    // one description its editor holds too: its name, its key column and
    // kind), and the writer of the list's delete.
    std::shared_ptr<const db::RowStore> store;
    QString view; // a view the list reads instead of the table
    QString baseCondition = QStringLiteral("(1 = 1)");
    // The values of the base condition's "?" marks, bound.
    QVariantList baseValues;
    QString order; // initial sort column
    TorzsSearch search = TorzsSearch::Words;
    QStringList searchColumns;
    // Column the current row moves to after a search; empty: the sort column.
    QString locateColumn;
    bool titleSort = true;
    QList<TListColumn> columns;
    int widthMargin = 44;
    QString memoColumn;        // read-only memo under the grid
    QString tabCaption;        // when the window shows several tables
    bool recordsAction = true; // commands are recorded as the last action

    // Commands
    bool hasNew = true;
    bool hasEdit = true;
    bool hasDelete = true;
    bool hasSearch = false; // "Kereső" (Ctrl+F)
    bool hasCopy = false;   // "Másol" (Ctrl+C)
    QString deleteCaption = QStringLiteral("Töröl");
    TorzsShow show = TorzsShow::Always;
    // The right that new, edit and delete need (default: the write right).
    std::function<bool()> right;
    TorzsNoRow noRow = TorzsNoRow::Message;
    // Message when accepting without a row; empty: accepting is always allowed.
    QString acceptNoRow = QStringLiteral("Nincs sor kiválasztva.");
    TorzsDelete deleteKind = TorzsDelete::Hard;
    // Checks before edit and delete: a non-empty text refuses with that message.
    std::function<QString(const TorzsPanel&)> refuseEdit;
    std::function<QString(const TorzsPanel&)> refuseDelete;
    // Before the edit dialog (warnings): false stops.
    std::function<bool(const TorzsPanel&, QWidget*)> beforeEdit;
    // Opens the edit dialog: key of the row, or a null QVariant for a new
    // row; returns the saved key, or a null QVariant when cancelled.
    std::function<QVariant(QWidget*, const QVariant&)> edit;

    template <class R> void describe(const db::Store<R>& s) { describe(db::RowStore(s)); }
    void describe(db::RowStore s) { store = std::make_shared<const db::RowStore>(std::move(s)); }
    const std::shared_ptr<const db::Table<db::Values>>& stored() const { return store->table(); }
    // What the list reads: the view, or the stored table.
    QString table() const { return view.isEmpty() ? stored()->name() : view; }
    QString keyColumn() const { return stored()->key().name; }
    TorzsKey keyKind() const {
        return stored()->key().kind == db::ColumnKind::Integer ? TorzsKey::Integer : TorzsKey::Text;
    }
};

// One table of a list window: its query, grid, model and optional memo.
class TorzsPanel : public QWidget {
    Q_OBJECT
public:
    TorzsPanel(const TorzsTabla& tabla, QWidget* parent = nullptr);
    const TorzsTabla& tabla() const { return tabla_; }
    TorzsTabla& tabla() { return tabla_; }
    QTableView* grid() const { return grid_; }
    TListDataset* model() const { return model_; }

    void open();
    // Re-runs the query and stays on the row with the same key.
    void refresh();
    void applySearch(const QString& text);
    void sortBy(const QString& field);
    QString sortColumn() const { return sortColumn_; }
    void setBaseCondition(const SqlCond& cond);

    // Exact key match; false (first row current) when absent.
    bool locateKey(const QVariant& key);
    // First row whose column starts with text, ignoring case.
    bool locatePrefix(const QString& column, const QString& text);
    // First row whose column equals text, ignoring case.
    bool locateEqual(const QString& column, const QString& text);

    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    bool hasCurrent() const;
    QVariant currentKey() const;
    QVariant currentValue(const QString& field) const;
    // A whole-number field of the current row, Def for NULL; a value that is
    // no number shows why and answers Fallback (a pick's "nothing picked").
    int currentInt(const QString& field, int def, int fallback = -1) const;
    int currentIntKey(int def, int fallback = -1) const;
    QString statusText() const;
    void resizeColumns();

signals:
    void currentChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void runQuery();
    bool locateText(const QString& column, const QString& text, bool prefix);
    TorzsTabla tabla_;
    QString sortColumn_;
    QTableView* grid_;
    TListDataset* model_;
    QPlainTextEdit* memo_ = nullptr;
};

class Tfrm_TorzsLista : public QDialog {
    Q_OBJECT
public:
    // One or more tables (several show as tabs).
    Tfrm_TorzsLista(const QString& formName, const QString& caption,
                    const QList<TorzsTabla>& tables, bool pickMode, QWidget* parent = nullptr);

    TorzsPanel* panel(int i = 0) const { return panels_.value(i); }
    TorzsPanel* currentPanel() const;
    void setCurrentTab(int i);
    // Opens every table's query.
    void open();
    QString statusText() const;
    // Focus the search box when the window is shown.
    void setFocusSearchOnShow(bool on) { focusSearch_ = on; }

    QAction* aUj = nullptr;
    QAction* aSzerkeszt = nullptr;
    QAction* aTorol = nullptr;
    QAction* aKeres = nullptr;
    QAction* aBezar = nullptr;
    QAction* aElfogad = nullptr;
    QAction* aMasol = nullptr;

    void aUjExecute();
    void aSzerkesztExecute();
    void aTorolExecute();
    void aKeresExecute();
    void aBezarExecute();
    void aElfogadExecute();
    void aMasolExecute();
    // Click on a cell: its column becomes the copy column.
    void cellClicked(int column);
    // A character typed into the grid: letters and digits go to the search box.
    bool gridKeyPress(const QString& text);
    // A command of the window's own (placed before "Bezár"), recorded as the
    // last action when run.
    QAction* addCommand(const QString& name, const QString& caption, const QKeySequence& key,
                        const std::function<void()>& run);
    // Hides and disables the change commands (for read-only callers).
    void setReadOnly(bool ro);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& key,
                        void (Tfrm_TorzsLista::*slot)());
    void updateCommands();
    void updateStatus();
    bool allowed(const TorzsPanel& p) const;
    // The checks every row command makes first (a row, the right, the table's
    // own refusal), each with its message; the panel, or null to stop.
    TorzsPanel* rowCommandPanel(const QAction* action,
                                const std::function<QString(const TorzsPanel&)>& refuse);
    void recordAction(const QString& name) const;

    QList<TorzsPanel*> panels_;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* search_;
    QLabel* title_;
    QToolBar* toolbar_;
    QStatusBar* status_;
    bool pickMode_;
    bool readOnly_ = false;
    bool focusSearch_ = true;
    bool shown_ = false;
    QString copyColumn_;
};

// Whether the logged-in user may change master data.
bool torzsIras();
