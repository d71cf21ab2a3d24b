#pragma once
// The SQL console of administrators: an SQL editor with syntax colouring,
// queries shown in a grid, scripts run statement by statement, a whole
// table browsed and edited in the grid, SQL files loaded and saved, the
// result exported or copied, and a search in the result.

#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QAction;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSqlQueryModel;
class QSqlTableModel;
class QStatusBar;
class QTabWidget;
class QTableView;
namespace sqleditor {
class SqlEditor;
}

// Whether the user of the main connection may use the console: the
// administrator flag of the login and the server's own answer for the
// session's user (a console never trusts the workstation's flag alone).
bool sqlKonzolJog();

class Tfrm_SQL : public QDialog {
    Q_OBJECT
public:
    // The SQL editor module must be at hand (sqlEditorModule(); sqlLekerdezes
    // checks it before making the window).
    explicit Tfrm_SQL(QWidget* parent = nullptr);
    ~Tfrm_SQL() override;

    // "Futtat" (F5): table mode, a query, or a script.
    void Futtat();
    // "Eredmény" (F9): the selection, or the text before the first ";", as a
    // query (table mode as "Futtat").
    void Eredmeny();
    // "Új SQL file" (Ctrl+N).
    void UjSql();
    // "Megnyit" (Ctrl+O) and "Mentés" (Ctrl+S); with an empty name the file
    // dialog asks for one. False when nothing was loaded or saved.
    bool Megnyit(const QString& fileName = QString());
    bool Mentes(const QString& fileName = QString());
    // "Export" (Ctrl+E) and "Másol" (F3) of the shown result.
    void exportRows();
    void Masol();
    // "Tab" (Ctrl+Tab), "Táblák" (F4) and a double click on a table name.
    void TabValt();
    void Tablak();
    void TablaValaszt(const QString& table);
    // "Következő": the next row (from the current one) holding the text.
    void Kovetkezo();

    // The current row of the result (from 0; -1 without one) and the status
    // text.
    int currentRow() const;
    QString statusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QAction* addCommand(const char* name, const QString& caption, const QString& shortcut,
                        void (Tfrm_SQL::*slot)());
    bool rightStillHeld();
    bool openQuery(const QString& sql, bool everyColumn100);
    void openTable(const QString& firstLine);
    // A first line "table <name>" opens that table; false for any other.
    bool tableLineOpened();
    void runScript(const QString& text);
    // The editor's selection when it really holds some text, else Whole.
    QString selectionOr(const QString& whole) const;
    void showResult(QAbstractItemModel* model, bool everyColumn100);
    void closeResult();
    void setGridModel(QAbstractItemModel* model);
    void updateStatus();
    QString sqlFolder() const;
    void loadTables();

    sqleditor::SqlEditor* editor_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* edKeres_ = nullptr;
    QPushButton* bKovetkezo_ = nullptr;
    QListWidget* lbTablak_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QStatusBar* status_ = nullptr;
    QAction* aExport_ = nullptr;
    QAction* aMasol_ = nullptr;
    QSqlQueryModel* query_ = nullptr;
    QSqlTableModel* table_ = nullptr;
    QString resultSql_; // the statement behind the shown result
    QString fileName_;
    QStringList tables_;
    bool tableMode_ = false;
    bool placed_ = false;
};

// Shows the console modally, when the user holds the administrator right
// ("Nincs jogosultság a művelethez." otherwise).
void sqlLekerdezes(QWidget* parent = nullptr);
