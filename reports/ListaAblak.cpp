// The search box, grid and status bar the report list windows share.
#include "reports/ListaAblak.h"

#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/SegedUtil.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <algorithm>

// The box is kept in search_ so that bindList and eventFilter can reach it. Only textEdited is
// connected, so a search runs on the user's own typing; text set from code, as in eventFilter,
// does not start one by itself.
QLineEdit* TListaAblak::makeSearchBox(const QString& objectName) {
    search_ = new QLineEdit(this);
    search_->setObjectName(objectName);
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
    return search_;
}

// The label's buddy is the search box, so the caption's shortcut letter moves the focus into it.
QLineEdit* TListaAblak::makeLabelledSearchBox(QBoxLayout* layout, const QString& caption) {
    auto* label = new QLabel(caption, this);
    layout->addWidget(label);
    layout->addWidget(makeSearchBox(QStringLiteral("edKeres")));
    label->setBuddy(search_);
    return search_;
}

// The grid is kept in grid_; it selects one whole row at a time and cannot be edited. Its event
// filter turns Enter and typed letters into the row command and a search.
QTableView* TListaAblak::makeGrid(const QString& objectName) {
    grid_ = new QTableView(this);
    grid_->setObjectName(objectName);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] { rowCommand(); });
    return grid_;
}

// The action is made by addFormCommand under the window's object name and is also placed on Bar.
QAction* TListaAblak::addToolCommand(QToolBar* bar, const char* name, const QString& text,
                                     const QString& key, std::function<void()> run) {
    QAction* a = addFormCommand(this, objectName(), QString::fromLatin1(name), text,
                                QKeySequence(key), std::move(run));
    bar->addAction(a);
    return a;
}

QStatusBar* TListaAblak::makeStatusBar() {
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    return status_;
}

// grid_ and search_ must exist before this is called, because it uses both. The connections to the
// selection model are made after setModel, since the grid has that model only once a model is set.
void TListaAblak::bindList(TListDataset* list) {
    list_ = list;
    grid_->setModel(list_);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A column with no field cannot be sorted, so a click on its title does nothing.
        const QString field = list_->columnField(column);
        if (field.isEmpty())
            return;
        sortBy(field);
        // After sorting, the search box gets the focus with its text selected, so the next letters
        // start a new search in the new column.
        search_->setFocus();
        search_->selectAll();
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid())
                    list_->setCurrent(i.row());
                updateStatus();
            });
    connect(list_, &TListDataset::countArrived, this, &TListaAblak::updateStatus);
}

// The field also becomes sortField_, the column locateTyped searches in.
void TListaAblak::orderBy(const QString& field) {
    sortField_ = field;
    sqlSetOrder(list_->sql(), field);
    list_->setMarkedColumn(list_->columnOf(field));
}

void TListaAblak::refreshKeepingRow() {
    list_->refresh();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(std::max(0, list_->current()), 0));
    updateStatus();
}

void TListaAblak::reopenOnCurrentKey() {
    // The key is read before open, because reopening the list moves its current row.
    const QVariant key = list_->currentKey();
    list_->open();
    if (key.isValid() && list_->locateKey(key))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
    else if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
}

void TListaAblak::locateTyped(const QString& text) {
    // An empty text leaves the current row where it is.
    if (!text.isEmpty() && list_->locatePrefix(sortField_, text))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
}

void TListaAblak::updateStatus() {
    // Both pointers are checked because countArrived or a row change can come before the status
    // bar or the list exists.
    if (status_ != nullptr)
        status_->showMessage(list_ != nullptr ? list_->countText() : QString());
}

bool TListaAblak::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && grid_ != nullptr && search_ != nullptr) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == grid_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            rowCommand();
            return true;
        }
        // The arrow or page key is sent on to the grid after it takes the focus, and returning
        // true keeps the line edit from using it too.
        if (o == search_ && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down ||
                             k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown)) {
            grid_->setFocus();
            QApplication::sendEvent(grid_, e);
            return true;
        }
        // A letter or digit typed on the grid without Ctrl or Alt replaces the box's text,
        // lowercased. setText does not emit textEdited, so search is called here.
        if (o == grid_ && !k->text().isEmpty() && k->text().at(0).isLetterOrNumber() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            search_->setFocus();
            search_->setText(k->text().toLower());
            search(search_->text());
            return true;
        }
    }
    // On entering the box its text is selected, so typing replaces it.
    if (o == search_ && e->type() == QEvent::FocusIn)
        search_->selectAll();
    return QDialog::eventFilter(o, e);
}

void TListaAblak::showEvent(QShowEvent* e) {
    applyFontSize(this);
    formPosRestore(this);
    QDialog::showEvent(e);
}

void TListaAblak::done(int r) {
    formPosStore(this);
    QDialog::done(r);
}

// The base class handles the resize first, so the grid's new width is used for fitting.
void TListaAblak::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (fitColumns_ && list_ != nullptr && grid_ != nullptr)
        fitListColumns(grid_, list_->columns(), grid_->width(), list_->reserved());
}
