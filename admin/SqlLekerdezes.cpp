// The SQL console: editor, queries, scripts, table mode, files, export and search.
#include "admin/SqlLekerdezes.h"

#include "exports/Hatarolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlScript.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/load/SqlEditorModule.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// This text is shown both when the window is refused and when a run finds the right gone.
const QString kNoRight = QStringLiteral("Nincs jogosultság a művelethez.");

QString driverMessage(const QSqlError& e) {
    // The server's own text is preferred. The driver's combined text is used only when the server
    // gave none.
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

void queryError(const QString& message, QWidget* owner) {
    msgError(QStringLiteral("SQL hiba:") + QLatin1Char('\n') + message, owner);
}

// The statement of a query without the final ";" that ends it in the editor.
QString withoutFinalSemicolon(QString sql) {
    // Trailing semicolons are removed repeatedly, together with the blanks between them, e.g.
    // "SELECT 1 ; ;" becomes "SELECT 1".
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    return sql;
}

} // namespace

bool sqlKonzolJog() {
    // Two conditions must both hold: the local administrator flag and the right rendszergazda
    // according to jogVan. Any std::exception from the check counts as no right.
    if (!Beall.Rendszergazda)
        return false;
    try {
        return jogVan("rendszergazda");
    } catch (const std::exception&) {
        return false;
    }
}

Tfrm_SQL::Tfrm_SQL(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_SQL"));
    setWindowTitle(QStringLiteral("SQL lekérdezés"));
    setSizeGripEnabled(true);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbSQL"));
    layout->addWidget(bar);
    bar->addAction(
        addCommand("aFuttat", QStringLiteral("Futtat"), QStringLiteral("F5"), &Tfrm_SQL::Futtat));
    bar->addAction(addCommand("aEredmeny", QStringLiteral("Eredmény"), QStringLiteral("F9"),
                              &Tfrm_SQL::Eredmeny));
    bar->addSeparator();
    bar->addAction(addCommand("aUj", QStringLiteral("Új SQL file"), QStringLiteral("Ctrl+N"),
                              &Tfrm_SQL::UjSql));
    bar->addAction(addFormCommand(this, objectName(), "aMegnyit", "Megnyit",
                                  QKeySequence(QStringLiteral("Ctrl+O")), [this] { Megnyit(); }));
    bar->addAction(addFormCommand(this, objectName(), "aMentes", "Mentés",
                                  QKeySequence(QStringLiteral("Ctrl+S")), [this] { Mentes(); }));
    bar->addSeparator();
    aExport_ = addCommand("aExport", QStringLiteral("Export"), QStringLiteral("Ctrl+E"),
                          &Tfrm_SQL::exportRows);
    aMasol_ = addCommand("aMasol", QStringLiteral("Másol"), QStringLiteral("F3"), &Tfrm_SQL::Masol);
    // Export and copy stay disabled until a result is shown, and closeResult disables them again.
    aExport_->setEnabled(false);
    aMasol_->setEnabled(false);
    bar->addAction(aExport_);
    bar->addAction(aMasol_);
    bar->addSeparator();
    bar->addAction(
        addCommand("aTab", QStringLiteral("Tab"), QStringLiteral("Ctrl+Tab"), &Tfrm_SQL::TabValt));
    bar->addAction(
        addCommand("aTablak", QStringLiteral("Táblák"), QStringLiteral("F4"), &Tfrm_SQL::Tablak));
    bar->addAction(addCommand("aBezar", QStringLiteral("Bezár"), QString(), &QDialog::reject));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcSQL"));
    layout->addWidget(pages_, 1);

    auto* sqlPage = new QSplitter(Qt::Horizontal, pages_);
    // The command that opens the window has opened the module.
    editor_ = sqlEditorModule().value()(sqlPage);
    editor_->widget()->setObjectName(QStringLiteral("edSQL"));
    editor_->setAutoIndent(true);
    lbTablak_ = new QListWidget(sqlPage);
    lbTablak_->setObjectName(QStringLiteral("lbTablak"));
    lbTablak_->setVisible(false);
    // Double-clicking a table writes a table line into the editor and runs it.
    connect(lbTablak_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { TablaValaszt(item->text()); });
    sqlPage->addWidget(editor_->widget());
    sqlPage->addWidget(lbTablak_);
    // Only the editor grows when the page is resized.
    sqlPage->setStretchFactor(0, 1);
    pages_->addTab(sqlPage, QStringLiteral("SQL"));

    auto* resultPage = new QWidget(pages_);
    auto* resultLayout = new QVBoxLayout(resultPage);
    grid_ = new QTableView(resultPage);
    grid_->setObjectName(QStringLiteral("grdEredmeny"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    resultLayout->addWidget(grid_, 1);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Keresés:"), resultPage));
    edKeres_ = new QLineEdit(resultPage);
    edKeres_->setObjectName(QStringLiteral("edKeres"));
    searchRow->addWidget(edKeres_, 1);
    bKovetkezo_ = new QPushButton(QStringLiteral("Következő"), resultPage);
    bKovetkezo_->setObjectName(QStringLiteral("bKovetkezo"));
    connect(bKovetkezo_, &QPushButton::clicked, this, &Tfrm_SQL::Kovetkezo);
    connect(edKeres_, &QLineEdit::returnPressed, this, &Tfrm_SQL::Kovetkezo);
    searchRow->addWidget(bKovetkezo_);
    resultLayout->addLayout(searchRow);
    pages_->addTab(resultPage, QStringLiteral("Eredmény"));

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pbFuttat"));
    progress_->setVisible(false);
    layout->addWidget(progress_);
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("sbSQL"));
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    query_ = new QSqlQueryModel(this);
    // table_ works on the main connection. With OnRowChange an edited row is written when the
    // cursor leaves it. query_ has no connection of its own; openQuery hands it an already
    // executed query.
    table_ = new QSqlTableModel(this, mainDb());
    table_->setEditStrategy(QSqlTableModel::OnRowChange);
    // The table list is filled at once, so the list and table lines work from the start.
    loadTables();
}

Tfrm_SQL::~Tfrm_SQL() = default;

QAction* Tfrm_SQL::addCommand(const char* name, const QString& caption, const QString& shortcut,
                              void (Tfrm_SQL::*slot)()) {
    return addFormCommand(this, objectName(), QString::fromLatin1(name), caption,
                          QKeySequence(shortcut), [this, slot] { (this->*slot)(); });
}

void Tfrm_SQL::loadTables() {
    tables_.clear();
    QSqlQuery q(mainDb());
    // Only base tables are listed, not views. A failed query leaves the list empty without a
    // message. Column 0 holds the table name.
    if (q.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE';"))) {
        while (q.next())
            tables_ << q.value(0).toString();
    }
    lbTablak_->clear();
    lbTablak_->addItems(tables_);
}

QString Tfrm_SQL::sqlFolder() const {
    // The folder lies under DataDir, and Megnyit and Mentes create it on demand.
    return QDir(DataDir).filePath(QStringLiteral("SQL"));
}

bool Tfrm_SQL::rightStillHeld() {
    // The right is checked again on each run, so a right lost while the window is open stops
    // further statements.
    if (sqlKonzolJog())
        return true;
    msgWarning(kNoRight, this);
    return false;
}

void Tfrm_SQL::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // After the base class has shown the window, focus goes to the editor so typing can start at
    // once.
    editor_->widget()->setFocus();
}

void Tfrm_SQL::closeEvent(QCloseEvent* event) {
    // Both ways out of the dialog release the result. A second call finds tableMode_ false and
    // only clears models that are already empty.
    closeResult();
    QDialog::closeEvent(event);
}

void Tfrm_SQL::done(int result) {
    closeResult();
    QDialog::done(result);
}

void Tfrm_SQL::closeResult() {
    // Pending table edits are submitted before the model is detached and cleared, because clear
    // would drop them.
    if (tableMode_ && table_->isDirty())
        table_->submitAll();
    setGridModel(nullptr);
    query_->clear();
    table_->clear();
    tableMode_ = false;
    resultSql_.clear();
    aExport_->setEnabled(false);
    aMasol_->setEnabled(false);
}

int Tfrm_SQL::currentRow() const {
    // Returns -1 when there is no model or the model has no rows.
    if (grid_->model() == nullptr || grid_->model()->rowCount() == 0)
        return -1;
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString Tfrm_SQL::statusText() const {
    return status_->currentMessage();
}

void Tfrm_SQL::updateStatus() {
    QAbstractItemModel* m = grid_->model();
    if (m == nullptr) {
        status_->clearMessage();
        return;
    }
    int count = m->rowCount();
    // QSqlQueryModel's rowCount counts only the rows fetched so far. When the driver reports the
    // query's size (not -1), that size gives the full count instead.
    if (auto* q = qobject_cast<QSqlQueryModel*>(m); q != nullptr && q->query().size() >= 0)
        count = q->query().size();
    // The position shown is 1-based, and 0 when there is no current row.
    status_->showMessage(recCountText(count, currentRow() + 1));
}

void Tfrm_SQL::setGridModel(QAbstractItemModel* model) {
    // The view makes a new selection model for every model and leaves the
    // old one to its owner.
    QItemSelectionModel* old = grid_->selectionModel();
    grid_->setModel(model);
    if (old != nullptr)
        old->deleteLater();
}

void Tfrm_SQL::showResult(QAbstractItemModel* model, bool everyColumn100) {
    setGridModel(model);
    // The signal is connected again for each result, because setGridModel gives the view a new
    // selection model. The old connection goes away with the deleted selection model.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateStatus(); });
    for (int c = 0; c < model->columnCount(); ++c) {
        // With everyColumn100 every column is set to 100 pixels. Otherwise only columns wider than
        // 100 are narrowed to 100.
        if (everyColumn100 || grid_->columnWidth(c) > 100)
            grid_->setColumnWidth(c, 100);
    }
    if (model->rowCount() > 0)
        grid_->setCurrentIndex(model->index(0, 0));
    aExport_->setEnabled(true);
    aMasol_->setEnabled(true);
    // Page 1 is the result page.
    pages_->setCurrentIndex(1);
    updateStatus();
}

bool Tfrm_SQL::openQuery(const QString& text, bool everyColumn100) {
    const QString sql = withoutFinalSemicolon(text);
    // The previous result is released before the new query runs, so a failed query leaves no
    // result and export stays disabled.
    closeResult();
    QSqlQuery q(mainDb());
    // Decimals as the server's exact text, never through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql)) {
        queryError(driverMessage(q.lastError()), this);
        return false;
    }
    // The executed query moves into the model. An error that occurs while the model reads it is
    // checked separately.
    query_->setQuery(std::move(q));
    if (query_->lastError().isValid()) {
        queryError(driverMessage(query_->lastError()), this);
        return false;
    }
    // resultSql_ is the statement that exportRows runs again.
    resultSql_ = sql;
    showResult(query_, everyColumn100);
    return true;
}

void Tfrm_SQL::openTable(const QString& firstLine) {
    // The name is the text after the first ':', e.g. "table: Vevo" gives "Vevo".
    const QString wanted = firstLine.section(QLatin1Char(':'), 1, 1).trimmed();
    closeResult();
    // The list is read again so that a table created since the last read can be found.
    loadTables();
    QString name;
    for (const QString& t : std::as_const(tables_)) {
        // Names are matched ignoring case, and the stored spelling is used. The loop has no break,
        // so the last match wins.
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            name = t;
    }
    if (name.isEmpty()) {
        queryError(QStringLiteral("Nincs ilyen tábla: ") + wanted, this);
        return;
    }
    table_->setTable(name);
    if (!table_->select()) {
        queryError(driverMessage(table_->lastError()), this);
        table_->clear();
        return;
    }
    // In table mode edits go back to the table, and closeResult and exportRows submit the ones
    // still pending.
    tableMode_ = true;
    // The export statement uses the driver-quoted name, so names that need quoting still work.
    resultSql_ = QStringLiteral("SELECT * FROM ") +
                 mainDb().driver()->escapeIdentifier(name, QSqlDriver::TableName) +
                 QStringLiteral(";");
    showResult(table_, false);
}

bool Tfrm_SQL::tableLineOpened() {
    const QString firstLine = editor_->text(0).trimmed();
    // Any first line that begins with "table" in any letter case counts, e.g. "TABLE: vevo". The
    // rest of the editor is then ignored.
    if (firstLine.left(5).toLower() != QLatin1String("table"))
        return false;
    openTable(firstLine);
    return true;
}

void Tfrm_SQL::Futtat() {
    // The table line is checked on the whole editor before any selection is considered.
    if (!rightStillHeld() || tableLineOpened())
        return;
    const QString text = selectionOr(editor_->text());
    const QString upper = text.trimmed().toUpper();
    // Only text that starts with SELECT or SHOW, after trimming and in any case, opens a result
    // grid, with every column at 100. Anything else, including text with a leading comment, runs
    // as a script.
    if (upper.startsWith(QLatin1String("SELECT")) || upper.startsWith(QLatin1String("SHOW"))) {
        openQuery(text, true);
        return;
    }
    runScript(text);
}

void Tfrm_SQL::Eredmeny() {
    if (!rightStillHeld() || tableLineOpened())
        return;
    // Without a selection only the text before the first ';' is used, e.g. "SELECT a FROM t;
    // DELETE FROM t" opens "SELECT a FROM t". Columns narrower than 100 keep their width.
    const QString text = selectionOr(editor_->text().section(QLatin1Char(';'), 0, 0).trimmed());
    openQuery(text, false);
}

QString Tfrm_SQL::selectionOr(const QString& whole) const {
    // The editor may report a selection that has since been typed over (an
    // empty range, or one the text no longer holds): only a real, non-empty
    // selection narrows what runs.
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor_->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // A negative lineFrom counts as no selection, and equal start and end positions form an empty
    // range.
    const bool ranged = lineFrom >= 0 && (lineFrom != lineTo || indexFrom != indexTo);
    const QString selected = ranged ? editor_->selectedText() : QString();
    return selected.trimmed().isEmpty() ? whole : selected;
}

void Tfrm_SQL::runScript(const QString& text) {
    const SqlScript script = sqlScriptSplit(text);
    // When there is nothing to run and no unterminated rest, only the warning is shown.
    if (script.statements.isEmpty() && script.rest.trimmed().isEmpty()) {
        msgWarning(QStringLiteral("Nincs futtatható utasítás: az SQL szöveg üres."), this);
        return;
    }
    // The bar counts script lines. qMax keeps the range from being 0 to 0, which a QProgressBar
    // shows as a busy indicator.
    progress_->setRange(0, qMax(1, script.lineCount));
    progress_->setValue(0);
    progress_->setVisible(true);
    for (const SqlScriptStatement& st : script.statements) {
        progress_->setValue(st.line);
        // Lets the bar repaint between statements.
        QApplication::processEvents();
        QSqlQuery q(mainDb());
        // The first failing statement stops the run. Statements before it have already been
        // executed and remain executed.
        if (!q.exec(st.text)) {
            const QString message = driverMessage(q.lastError());
            progress_->setVisible(false);
            progress_->setValue(0);
            msgError(QStringLiteral("Hiba: ") + message + QLatin1Char('\n') +
                         QStringLiteral("A hibás utasítás a(z) %1. sorban kezdődik; "
                                        "a script futása itt megállt.")
                             .arg(st.line),
                     this);
            return;
        }
    }
    progress_->setValue(progress_->maximum());
    progress_->setVisible(false);
    progress_->setValue(0);
    // Text after the last delimiter is never sent to the server, and the user is told on which
    // line it starts.
    if (!script.rest.trimmed().isEmpty())
        msgWarning(QStringLiteral("A(z) %1. sorban kezdődő utasítás nem végződik a határolóval, "
                                  "ezért nem futott le.")
                       .arg(script.restLine),
                   this);
    // A completed script may have created or dropped tables, so the list is read again.
    loadTables();
    // The completion message appears only when at least one statement ran.
    if (script.statements.isEmpty())
        return;
    msgInfo(QStringLiteral("SQL futtatás kész."), this);
}

void Tfrm_SQL::UjSql() {
    editor_->clear();
}

bool Tfrm_SQL::Megnyit(const QString& fileName) {
    QString name = fileName;
    if (name.isEmpty()) {
        // The SQL folder is created first so that the dialog can start in it.
        QDir().mkpath(sqlFolder());
        QFileDialog dlg(this, QStringLiteral("SQL megnyitás"), sqlFolder(),
                        QStringLiteral("SQL állományok (*.sql)"));
        dlg.setDefaultSuffix(QStringLiteral("sql"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        name = dlg.selectedFiles().first();
    }
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        msgError(QStringLiteral("A fájl nem nyitható meg: ") + name, this);
        return false;
    }
    // The file is read as UTF-8 and replaces the whole editor text.
    editor_->setText(QString::fromUtf8(f.readAll()));
    // The name is remembered so that Mentes offers the same file.
    fileName_ = name;
    return true;
}

bool Tfrm_SQL::Mentes(const QString& fileName) {
    QString name = fileName;
    if (name.isEmpty()) {
        QDir().mkpath(sqlFolder());
        QFileDialog dlg(this, QStringLiteral("SQL mentése"),
                        fileName_.isEmpty() ? sqlFolder() : fileName_,
                        QStringLiteral("SQL file-ok (*.sql)"));
        dlg.setDefaultSuffix(QStringLiteral("sql"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        name = dlg.selectedFiles().first();
    }
    QFile f(name);
    // The open, the write and the flush are all checked, and any failure is reported with the file
    // name.
    if (!openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(editor_->text().toUtf8()) < 0 || !f.flush()) {
        msgError(QStringLiteral("A fájl nem írható: ") + name, this);
        return false;
    }
    fileName_ = name;
    return true;
}

void Tfrm_SQL::exportRows() {
    if (resultSql_.isEmpty())
        return;
    // Pending table edits are written first, because the export runs resultSql_ again on the
    // server and would not see them otherwise.
    if (tableMode_ && table_->isDirty())
        table_->submitAll();
    // The export works from resultSql_, not from the rows in the grid.
    hataroltExportSql(resultSql_, QString(), QString(), false, this);
}

void Tfrm_SQL::Masol() {
    QAbstractItemModel* m = grid_->model();
    if (m == nullptr)
        return;
    // All remaining rows are fetched first, so the copy holds the whole result and not only the
    // rows loaded so far.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    hataroltExport(m, QString(), true, this);
}

void Tfrm_SQL::TabValt() {
    // Toggles between the SQL page (0) and the result page (1).
    pages_->setCurrentIndex(pages_->currentIndex() == 0 ? 1 : 0);
}

void Tfrm_SQL::Tablak() {
    lbTablak_->setVisible(!lbTablak_->isVisible());
}

void Tfrm_SQL::TablaValaszt(const QString& table) {
    editor_->setText(QStringLiteral("table:") + table);
    // Futtat checks the right again and opens the table from this line.
    Futtat();
}

void Tfrm_SQL::Kovetkezo() {
    QAbstractItemModel* m = grid_->model();
    if (m == nullptr || m->rowCount() == 0)
        return;
    // Both the search text and each cell are lower-cased, so the match ignores case. An empty text
    // matches the first cell looked at.
    const QString wanted = edKeres_->text().toLower();
    // The search starts at the current row itself, or at row 0 when there is no current row.
    int row = qMax(0, currentRow());
    for (;; ++row) {
        if (row >= m->rowCount()) {
            // At the end of the loaded rows more rows are fetched, and the loop ends when no more
            // come.
            if (!m->canFetchMore(QModelIndex()))
                break;
            m->fetchMore(QModelIndex());
            if (row >= m->rowCount())
                break;
        }
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->index(row, c).data().toString().toLower().contains(wanted)) {
                // The current column is kept when the cursor jumps to the matching row.
                grid_->setCurrentIndex(m->index(row, qMax(0, grid_->currentIndex().column())));
                updateStatus();
                return;
            }
        }
    }
    // When nothing matches, the cursor goes to the last row.
    grid_->setCurrentIndex(m->index(m->rowCount() - 1, qMax(0, grid_->currentIndex().column())));
    updateStatus();
}

void sqlLekerdezes(QWidget* parent) {
    if (!sqlKonzolJog()) {
        msgWarning(kNoRight, parent);
        return;
    }
    // The module is checked before the window is built, because the constructor calls value() on
    // its result.
    if (const Result<sqleditor::NewSqlEditor> module = sqlEditorModule(); !module.ok()) {
        msgError(module.error(), parent);
        return;
    }
    Tfrm_SQL frm(parent);
    execPlaced(&frm, true);
}
