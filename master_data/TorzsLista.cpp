// The list and picker window every code table shares.
#include "master_data/TorzsLista.h"

#include "foundation/app/MainShared.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/OszlopHossz.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// The right used by allowed when a table supplies no right callback of its own.
bool torzsIras() {
    return Beall.Iras;
}

namespace {

// The select list of a list: the columns the account may read, named, for
// "SELECT *" is refused on a table with a column kept from the program's
// account (an export's FTP password).
QString readableColumns(const QString& table) {
    // Columns are backquoted and joined with commas. For example, columns a and b, with b
    // invisible, give "`a`". If every column is invisible, the list falls back to "*".
    QStringList columns;
    for (const db::ColumnFact& f : db::tableColumns(table).columns)
        if (!f.invisible)
            columns << QLatin1Char('`') + f.name + QLatin1Char('`');
    return columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(','));
}

} // namespace

// ---- panel ------------------------------------------------------------------

TorzsPanel::TorzsPanel(const TorzsTabla& tabla, QWidget* parent) : QWidget(parent), tabla_(tabla) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(this);
    // The query is built from three parts: select list, WHERE with the base condition, and ORDER
    // BY with the table's order. The key column lets the model find rows by key.
    model_ = new TListDataset(tabla_.table(),
                              {QStringLiteral("SELECT ") + readableColumns(tabla_.table()) +
                                   QStringLiteral(" FROM ") + tabla_.table(),
                               QStringLiteral("WHERE ") + tabla_.baseCondition,
                               QStringLiteral("ORDER BY ") + tabla_.order + QLatin1Char(';')},
                              tabla_.keyColumn(), QString(), this);
    // Sets the base condition again, this time with its bound values, which the text form above
    // can't carry.
    model_->setWhere({tabla_.baseCondition, tabla_.baseValues});
    model_->setColumns(tabla_.columns, tabla_.widthMargin);
    model_->setMarkedColumn(0);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are six pixels taller than one line of the grid's font.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets eventFilter refit the column widths when the grid's viewport changes size.
    grid_->viewport()->installEventFilter(this);
    // With a memo column the grid sits over a read-only pane in a vertical splitter. The grid gets
    // three quarters of the height.
    if (tabla_.memoColumn.isEmpty()) {
        layout->addWidget(grid_);
    } else {
        auto* split = new QSplitter(Qt::Vertical, this);
        memo_ = new QPlainTextEdit(split);
        memo_->setReadOnly(true);
        split->addWidget(grid_);
        split->addWidget(memo_);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
        layout->addWidget(split);
    }
    // The memo is refreshed before currentChanged is emitted, so anything listening already sees
    // the new row in the pane.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (memo_)
            memo_->setPlainText(varStrDef(currentValue(tabla_.memoColumn), QString()));
        emit currentChanged();
    });
    // The sort column starts as the table's order. Prefix location and copy fall back to it.
    sortColumn_ = tabla_.order;
}

// The condition is also stored in tabla_, so later searches rebuild the filter from it. Any active
// search filter is cleared. The query is not rerun here; the caller must call open or refresh.
void TorzsPanel::setBaseCondition(const SqlCond& cond) {
    tabla_.baseCondition = cond.text;
    tabla_.baseValues = cond.values;
    model_->setSearch(SqlCond());
    model_->setWhere(cond);
}

// Makes the first row current when there is one. With no rows, currentChanged is emitted directly
// so the status still updates.
void TorzsPanel::runQuery() {
    // The list pages by the sort column and the key, which breaks ties.
    model_->open();
    if (model_->rowCount() > 0)
        setCurrentRow(0);
    else
        emit currentChanged();
}

void TorzsPanel::open() {
    runQuery();
}

// Rereads the rows and returns to the row that was current. If that key is gone, the first row
// stays current.
void TorzsPanel::refresh() {
    const QVariant key = currentKey();
    runQuery();
    if (!key.isNull())
        locateKey(key);
}

// In Locate mode the rows are never filtered, and typing only moves the current row. In the other
// modes the filter is rebuilt on the base condition and the query rerun. For example, Words mode
// gets the search columns joined by ';'. A blank text clears the filter and skips the jump.
void TorzsPanel::applySearch(const QString& text) {
    const bool blank = text.trimmed().isEmpty();
    if (tabla_.search != TorzsSearch::Locate) {
        SqlCond filter;
        if (!blank)
            filter = tabla_.search == TorzsSearch::Words
                         ? likeWordsCondition(tabla_.searchColumns.join(QLatin1Char(';')), text)
                         : likeAnyCondition(tabla_.searchColumns, likeContains(text));
        model_->setWhere({tabla_.baseCondition, tabla_.baseValues});
        model_->setSearch(filter);
        runQuery();
    }
    if (blank)
        return;
    // The jump goes to the first row that starts with the text, in locateColumn or, if that is
    // empty, in the current sort column.
    const QString col = tabla_.locateColumn.isEmpty() ? sortColumn_ : tabla_.locateColumn;
    locatePrefix(col, text);
}

// Changes the model's ORDER BY, reruns the query, keeps the current row by key, and marks the grid
// column whose field matches.
void TorzsPanel::sortBy(const QString& field) {
    sortColumn_ = field;
    sqlSetOrder(model_->sql(), field);
    const QVariant key = currentKey();
    runQuery();
    if (!key.isNull())
        locateKey(key);
    for (int i = 0; i < tabla_.columns.size(); ++i)
        if (tabla_.columns[i].field == field)
            model_->setMarkedColumn(i);
}

bool TorzsPanel::locateKey(const QVariant& key) {
    // A null key, or an empty key on a text-keyed table, never matches and leaves the current row
    // as it is.
    if (key.isNull() || (tabla_.keyKind() == TorzsKey::Text && key.toString().isEmpty()))
        return false;
    if (!model_->locateKey(key))
        return false;
    setCurrentRow(model_->current());
    return true;
}

bool TorzsPanel::locatePrefix(const QString& column, const QString& text) {
    return locateText(column, text, true);
}

bool TorzsPanel::locateEqual(const QString& column, const QString& text) {
    return locateText(column, text, false);
}

bool TorzsPanel::locateText(const QString& column, const QString& text, bool prefix) {
    if (column.isEmpty() || text.isEmpty())
        return false;
    // A sort given as a column number ("ORDER BY 1") names the first column,
    // which is the table's key.
    bool numeric = false;
    // For example, a sort column of "1" is looked up in the key column.
    column.toInt(&numeric);
    const QString field = numeric ? tabla_.keyColumn() : column;
    if (!(prefix ? model_->locatePrefix(field, text) : model_->locateEqual(field, text)))
        return false;
    setCurrentRow(model_->current());
    return true;
}

int TorzsPanel::rowCount() const {
    return model_->rowCount();
}

int TorzsPanel::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Out-of-range rows are ignored, so -1 on an empty list is harmless.
void TorzsPanel::setCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex idx = model_->index(row, 0);
    grid_->setCurrentIndex(idx);
    grid_->selectRow(row);
    grid_->scrollTo(idx);
}

// A row is current only if the grid has a valid index and that row's key is not null.
bool TorzsPanel::hasCurrent() const {
    return currentRow() >= 0 && !currentKey().isNull();
}

QVariant TorzsPanel::currentKey() const {
    return currentValue(tabla_.keyColumn());
}

QVariant TorzsPanel::currentValue(const QString& field) const {
    return model_->value(currentRow(), field);
}

// def is used when the value is null, as the name varIntDef suggests. If the value can't be read
// as an int, the error is shown and fallback is returned.
int TorzsPanel::currentInt(const QString& field, int def, int fallback) const {
    const Result<int> n = varIntDef(currentValue(field), def);
    if (n)
        return n.value();
    msgError(n.error(), const_cast<TorzsPanel*>(this));
    return fallback;
}

int TorzsPanel::currentIntKey(int def, int fallback) const {
    return currentInt(tabla_.keyColumn(), def, fallback);
}

QString TorzsPanel::statusText() const {
    // The position is one-based, so with no current row it passes 0.
    return recCountText(model_->totalCount(), currentRow() + 1);
}

void TorzsPanel::resizeColumns() {
    fitListColumns(grid_, tabla_.columns, grid_->width(), tabla_.widthMargin, 20);
}

void TorzsPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    resizeColumns();
}

bool TorzsPanel::eventFilter(QObject* o, QEvent* e) {
    // The grid's own area settles after the panel's: widths follow it.
    if (o == grid_->viewport() && e->type() == QEvent::Resize)
        resizeColumns();
    return QWidget::eventFilter(o, e);
}

// ---- window -----------------------------------------------------------------

Tfrm_TorzsLista::Tfrm_TorzsLista(const QString& formName, const QString& caption,
                                 const QList<TorzsTabla>& tables, bool pickMode, QWidget* parent)
    : QDialog(parent), pickMode_(pickMode) {
    setObjectName(formName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    // The starting size only; dialogPosLoad in the first showEvent may replace it.
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new QToolBar(this);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolbar_);

    auto* strip = new QWidget(this);
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(4, 4, 4, 4);
    search_ = new QLineEdit(strip);
    search_->setObjectName(QStringLiteral("Edit1"));
    search_->setMaximumWidth(220);
    title_ = new QLabel(caption + QStringLiteral("  "), strip);
    QFont tf(QStringLiteral("Arial"));
    tf.setPixelSize(15);
    tf.setBold(true);
    title_->setFont(tf);
    title_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sl->addWidget(search_);
    sl->addWidget(title_, 1);
    layout->addWidget(strip);

    // A single table goes straight into the layout. Several tables each get a tab captioned with
    // tabCaption, and switching tabs updates the commands and status for the new panel.
    for (const TorzsTabla& t : tables)
        panels_.append(new TorzsPanel(t, this));
    if (panels_.size() == 1) {
        layout->addWidget(panels_[0], 1);
    } else {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("tcTablak"));
        for (TorzsPanel* p : panels_)
            tabs_->addTab(p, p->tabla().tabCaption);
        layout->addWidget(tabs_, 1);
        connect(tabs_, &QTabWidget::currentChanged, this, [this] {
            updateCommands();
            updateStatus();
        });
    }
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    aUj = makeAction(QStringLiteral("aUj"), QStringLiteral("Új sor"), QKeySequence(Qt::Key_Insert),
                     &Tfrm_TorzsLista::aUjExecute);
    aSzerkeszt = makeAction(QStringLiteral("aSzerkeszt"), QStringLiteral("Szerkeszt"),
                            QKeySequence(Qt::Key_F2), &Tfrm_TorzsLista::aSzerkesztExecute);
    // The delete caption comes from the first table only, even when there are tabs.
    aTorol = makeAction(QStringLiteral("aTorol"), tables.value(0).deleteCaption,
                        QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_TorzsLista::aTorolExecute);
    aTorol->setToolTip(QStringLiteral("Sor törlése"));
    aKeres = makeAction(QStringLiteral("aKeres"), QStringLiteral("Kereső"),
                        QKeySequence(Qt::CTRL | Qt::Key_F), &Tfrm_TorzsLista::aKeresExecute);
    aKeres->setToolTip(QStringLiteral("Ugrás a keresőbe"));
    aMasol = makeAction(QStringLiteral("aMasol"), QStringLiteral("Másol"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), &Tfrm_TorzsLista::aMasolExecute);
    aElfogad = makeAction(QStringLiteral("aElfogad"), QStringLiteral("Elfogad"), QKeySequence(),
                          &Tfrm_TorzsLista::aElfogadExecute);
    aBezar = makeAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"),
                        QKeySequence(Qt::Key_Escape), &Tfrm_TorzsLista::aBezarExecute);

    // Each grid's context menu copies the toolbar actions at this moment. Commands added later
    // through addCommand are inserted into the menus separately.
    for (TorzsPanel* p : panels_) {
        QTableView* g = p->grid();
        g->installEventFilter(this);
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->addActions(toolbar_->actions());
        // In pick mode a double click accepts; otherwise it opens the row for editing.
        connect(g, &QTableView::doubleClicked, this, [this] {
            if (pickMode_)
                aElfogadExecute();
            else
                aSzerkesztExecute();
        });
        connect(g, &QTableView::clicked, this,
                [this](const QModelIndex& i) { cellClicked(i.column()); });
        // A header click sorts only when the table allows titleSort and the column is one of the
        // table's columns. Focus goes back to the search box either way.
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, p](int col) {
            if (p->tabla().titleSort && col < p->tabla().columns.size())
                p->sortBy(p->tabla().columns[col].field);
            search_->setFocus();
        });
        connect(p, &TorzsPanel::currentChanged, this, &Tfrm_TorzsLista::updateStatus);
        // The total row count can arrive after the rows, so the status is refreshed again when it
        // does.
        connect(p->model(), &TListDataset::countArrived, this, &Tfrm_TorzsLista::updateStatus);
    }
    search_->installEventFilter(this);
    // Only the visible panel is filtered; other tabs keep their own rows.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (TorzsPanel* p = currentPanel())
            p->applySearch(t);
        updateStatus();
    });
    updateCommands();
}

// Every built-in command first records its name in LastAction and then runs its slot. The shortcut
// works anywhere in this window.
QAction* Tfrm_TorzsLista::makeAction(const QString& name, const QString& caption,
                                     const QKeySequence& key, void (Tfrm_TorzsLista::*slot)()) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, slot, name] {
        recordAction(name);
        (this->*slot)();
    });
    toolbar_->addAction(a);
    addAction(a);
    return a;
}

// Extra commands go before Bezár in both the toolbar and each grid's context menu, so Bezár stays
// last.
QAction* Tfrm_TorzsLista::addCommand(const QString& name, const QString& caption,
                                     const QKeySequence& key, const std::function<void()>& run) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, run, name] {
        recordAction(name);
        run();
    });
    toolbar_->insertAction(aBezar, a);
    addAction(a);
    for (TorzsPanel* p : panels_)
        p->grid()->insertAction(aBezar, a);
    return a;
}

// Tables with recordsAction off leave LastAction unchanged. Otherwise it becomes, for example,
// "frm_TorzsFiztip.aUj".
void Tfrm_TorzsLista::recordAction(const QString& name) const {
    const TorzsPanel* p = currentPanel();
    if (p && !p->tabla().recordsAction)
        return;
    LastAction = objectName() + QLatin1Char('.') + name;
}

TorzsPanel* Tfrm_TorzsLista::currentPanel() const {
    // value() returns null for an index out of range, such as -1 when the tab widget is empty.
    if (tabs_)
        return panels_.value(tabs_->currentIndex());
    return panels_.value(0);
}

void Tfrm_TorzsLista::setCurrentTab(int i) {
    if (tabs_)
        tabs_->setCurrentIndex(i);
}

void Tfrm_TorzsLista::open() {
    for (TorzsPanel* p : panels_)
        p->open();
    updateStatus();
}

QString Tfrm_TorzsLista::statusText() const {
    return status_->currentMessage();
}

void Tfrm_TorzsLista::updateStatus() {
    if (TorzsPanel* p = currentPanel())
        status_->showMessage(p->statusText());
}

bool Tfrm_TorzsLista::allowed(const TorzsPanel& p) const {
    // A table's own right callback takes precedence over the general write right.
    return p.tabla().right ? p.tabla().right() : torzsIras();
}

// The new, edit and delete commands depend on the table's show rule, its own has-flags, and
// readOnly_. Search and copy depend only on the table, and Elfogad only on pick mode. A command
// that is off is both hidden and disabled.
void Tfrm_TorzsLista::updateCommands() {
    const TorzsPanel* p = currentPanel();
    if (!p)
        return;
    const TorzsTabla& t = p->tabla();
    bool showChange = true;
    switch (t.show) {
    case TorzsShow::Always:
        showChange = true;
        break;
    case TorzsShow::Writer:
        showChange = Beall.Rendszergazda || Beall.Iras;
        break;
    case TorzsShow::Admin:
        showChange = Beall.Rendszergazda;
        break;
    case TorzsShow::BrowseOnly:
        showChange = !pickMode_;
        break;
    case TorzsShow::Never:
        showChange = false;
        break;
    }
    showChange = showChange && !readOnly_;
    auto set = [](QAction* a, bool on) {
        a->setVisible(on);
        a->setEnabled(on);
    };
    set(aUj, showChange && t.hasNew);
    set(aSzerkeszt, showChange && t.hasEdit);
    set(aTorol, showChange && t.hasDelete);
    set(aKeres, t.hasSearch);
    set(aMasol, t.hasCopy);
    set(aElfogad, pickMode_);
}

void Tfrm_TorzsLista::setReadOnly(bool ro) {
    readOnly_ = ro;
    updateCommands();
}

// Integer-keyed tables get the key parsed as an int, and a parse failure is returned as an error.
// All other tables get the key as text.
static Result<QVariant> keyValue(const TorzsTabla& t, const QVariant& key) {
    if (t.keyKind() != TorzsKey::Integer)
        return QVariant(varStrDef(key, QString()));
    const Result<int> n = varIntDef(key, 0);
    if (!n)
        return Failure(n.error());
    return QVariant(n.value());
}

// The isEnabled test stops the Insert shortcut when the command is turned off. A null key from
// edit means the dialog was cancelled. Otherwise the list is reread and moved to the new row.
void Tfrm_TorzsLista::aUjExecute() {
    TorzsPanel* p = currentPanel();
    if (!p || !aUj->isEnabled())
        return;
    if (!allowed(*p)) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), this);
        return;
    }
    if (!p->tabla().edit)
        return;
    const QVariant key = p->tabla().edit(this, QVariant());
    if (key.isNull())
        return;
    p->refresh();
    p->locateKey(key);
    updateStatus();
}

// The checks run in this order: command enabled, a current row, the right, then the table's own
// refusal. Only a missing row can be silent, depending on noRow.
TorzsPanel*
Tfrm_TorzsLista::rowCommandPanel(const QAction* action,
                                 const std::function<QString(const TorzsPanel&)>& refuse) {
    TorzsPanel* p = currentPanel();
    if (!p || !action->isEnabled())
        return nullptr;
    if (!p->hasCurrent()) {
        if (p->tabla().noRow == TorzsNoRow::Message)
            msgError(QStringLiteral("Nincs sor kiválasztva."), this);
        return nullptr;
    }
    if (!allowed(*p)) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), this);
        return nullptr;
    }
    if (refuse) {
        const QString why = refuse(*p);
        if (!why.isEmpty()) {
            msgError(why, this);
            return nullptr;
        }
    }
    return p;
}

void Tfrm_TorzsLista::aSzerkesztExecute() {
    TorzsPanel* current = currentPanel();
    TorzsPanel* p = current ? rowCommandPanel(aSzerkeszt, current->tabla().refuseEdit) : nullptr;
    if (!p)
        return;
    const TorzsTabla& t = p->tabla();
    // beforeEdit can stop the edit before the dialog opens.
    if (t.beforeEdit && !t.beforeEdit(*p, this))
        return;
    if (!t.edit)
        return;
    const QVariant key = t.edit(this, p->currentKey());
    if (key.isNull())
        return;
    p->refresh();
    p->locateKey(key);
    updateStatus();
}

void Tfrm_TorzsLista::aTorolExecute() {
    TorzsPanel* current = currentPanel();
    TorzsPanel* p = current ? rowCommandPanel(aTorol, current->tabla().refuseDelete) : nullptr;
    if (!p)
        return;
    const TorzsTabla& t = p->tabla();
    // Nothing happens until the user confirms.
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    // The row goes through the table's own store: removed, or only marked
    // deleted where the table keeps its deleted rows.
    const Result<QVariant> keyRead = keyValue(t, p->currentKey());
    if (!keyRead) {
        msgError(keyRead.error(), this);
        return;
    }
    const QVariant key = keyRead.value();
    if (t.deleteKind == TorzsDelete::Soft)
        t.store->updateColumns(key, {{QStringLiteral("torolve"), db::flagValue(true)}});
    else
        t.store->remove(key);
    // refresh looks for the deleted key, doesn't find it, and so leaves the first remaining row
    // current.
    const int row = p->currentRow();
    p->refresh();
    if (p->currentRow() < 0 || p->rowCount() == 0)
        p->setCurrentRow(qMin(row, p->rowCount() - 1));
    updateStatus();
}

void Tfrm_TorzsLista::aKeresExecute() {
    search_->setFocus();
    search_->selectAll();
}

void Tfrm_TorzsLista::aBezarExecute() {
    reject();
}

void Tfrm_TorzsLista::aElfogadExecute() {
    TorzsPanel* p = currentPanel();
    if (!p || !pickMode_)
        return;
    // A pick with no current row is refused only when the table gives a message for that case.
    // Otherwise the dialog is accepted even without a row.
    if (!p->tabla().acceptNoRow.isEmpty() && !p->hasCurrent()) {
        msgError(p->tabla().acceptNoRow, this);
        return;
    }
    accept();
}

// Remembers the field of the last clicked cell; Másol copies from it.
void Tfrm_TorzsLista::cellClicked(int column) {
    const TorzsPanel* p = currentPanel();
    if (p && column >= 0 && column < p->tabla().columns.size())
        copyColumn_ = p->tabla().columns[column].field;
}

void Tfrm_TorzsLista::aMasolExecute() {
    TorzsPanel* p = currentPanel();
    if (!p)
        return;
    // With focus in the search box, the selected search text is copied instead of a cell.
    if (search_->hasFocus()) {
        QApplication::clipboard()->setText(search_->selectedText());
        return;
    }
    // Before any cell click, the sort column is copied. It then stays the copy column until a cell
    // is clicked.
    if (copyColumn_.isEmpty())
        copyColumn_ = p->sortColumn();
    QApplication::clipboard()->setText(varStrDef(p->currentValue(copyColumn_), QString()));
}

// A single digit, Latin letter or Hungarian accented letter typed on the grid starts a new search.
// Typing "K" puts "k" in the search box, which filters and jumps through textChanged.
bool Tfrm_TorzsLista::gridKeyPress(const QString& text) {
    if (text.size() != 1)
        return false;
    const QChar c = text[0].toLower();
    static const QString accents = QStringLiteral("áéíóöőúüű");
    const bool wanted = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || accents.contains(c);
    if (!wanted)
        return false;
    search_->setFocus();
    search_->setText(QString(c));
    search_->setCursorPosition(1);
    return true;
}

bool Tfrm_TorzsLista::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter with no modifiers (the keypad one is allowed) accepts in pick mode. Otherwise it moves
    // focus from the search box to the grid. The key is consumed either way.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (pickMode_)
            aElfogadExecute();
        else if (o == search_ && currentPanel())
            currentPanel()->grid()->setFocus();
        return true;
    }
    // Paging and arrow keys in the search box only move focus to the grid; the key itself is
    // consumed. Every other key is left to the search box.
    if (o == search_) {
        switch (k->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (TorzsPanel* p = currentPanel())
                p->grid()->setFocus();
            return true;
        default:
            return false;
        }
    }
    // Only keys typed on a grid without modifiers, Shift and keypad aside, can start a search.
    if ((k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier &&
        gridKeyPress(k->text()))
        return true;
    return QDialog::eventFilter(o, e);
}

void Tfrm_TorzsLista::showEvent(QShowEvent* e) {
    // This runs only on the first show: font size, saved position, the mark on column 0, then
    // focus to the search box or to the grid.
    if (!shown_) {
        shown_ = true;
        applyFontSize(this);
        dialogPosLoad(this, true);
        for (TorzsPanel* p : panels_)
            p->model()->setMarkedColumn(0);
        if (focusSearch_)
            search_->setFocus();
        else if (currentPanel())
            currentPanel()->grid()->setFocus();
    }
    QDialog::showEvent(e);
}

void Tfrm_TorzsLista::done(int r) {
    // The position is saved only while the window is visible.
    if (isVisible())
        dialogPosSave(this, true);
    QDialog::done(r);
}
