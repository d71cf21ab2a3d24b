// The pickers' shared window: header, command bar, search row, list and keys.
#include "master_data/TorzsValaszt.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/FormCommand.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A key that starts a search when pressed in the list.
bool isSearchKey(const QString& t) {
    // Only one-character texts count, so arrows, function keys and multi-character input fall
    // through. The character is lowercased first: 'É' becomes 'é', which is in the accented list,
    // while '-' passes none of the three tests.
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0).toLower();
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           QStringLiteral("áéíóöőúüű").contains(c);
}

} // namespace

// Only the name, title and mode are stored here. The widget pointers stay null until the derived
// class calls build(), and resizeColumns relies on that.
TorzsValaszt::TorzsValaszt(const QString& formName, const QString& title, bool pickMode,
                           QWidget* parent)
    : QDialog(parent), formName_(formName), pickMode_(pickMode) {
    setObjectName(formName);
    setWindowTitle(title);
}

void TorzsValaszt::build(TListDataset* model, const Look& look) {
    // model_ must be set first: setColumns below and the header-click and count lambdas all go
    // through it.
    model_ = model;
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(look.header, this);
    QFont f = header->font();
    f.setBold(true);
    f.setPixelSize(15);
    header->setFont(f);
    layout->addWidget(header);

    auto* bar = new QToolBar(this);
    // Each command of the look becomes an action registered through addFormCommand under this
    // form's name, and goes onto the bar ahead of Elfogad.
    for (const Command& c : look.commands)
        bar->addAction(addFormCommand(this, formName_, c.name, c.caption, c.key, c.run));
    auto* accept = new QAction(QStringLiteral("Elfogad"), this);
    accept->setObjectName(QStringLiteral("aElfogad"));
    // Outside pick mode Elfogad is both hidden and disabled, so its shortcut cannot fire either.
    accept->setVisible(pickMode_);
    accept->setEnabled(pickMode_);
    connect(accept, &QAction::triggered, this, [this] {
        // LastAction is recorded before the accept check, so it is set even when elfogad() refuses
        // and the picker stays open.
        LastAction = formName_ + QStringLiteral(".aElfogad");
        if (elfogad())
            QDialog::accept();
    });
    bar->addAction(accept);
    auto* close = new QAction(look.closeCaption, this);
    close->setObjectName(QStringLiteral("aBezar"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    bar->addAction(close);
    layout->addWidget(bar);

    auto* searchRow = new QHBoxLayout;
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->installEventFilter(this);
    searchRow->addWidget(edit1_, 1);
    osszes_ = new QCheckBox(QStringLiteral("Összes látszik"), this);
    osszes_->setVisible(!look.allShown);
    searchRow->addWidget(osszes_);
    layout->addLayout(searchRow);
    // Every change of the search text, typed or set by code, starts a new search at once.
    connect(edit1_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(osszes_, &QCheckBox::toggled, this, &TorzsValaszt::setOsszes);

    model_->setColumns(look.columns, look.reserved);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (!pickMode_) {
            szerkeszt();
            return;
        }
        if (elfogad())
            QDialog::accept();
    });
    // The flag is copied into the lambda because Look is only borrowed for the length of build().
    const bool selectAll = look.selectSearchAfterSort;
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, selectAll](int section) {
                // columns().value() gives a default column for a section it does not have, so such
                // a click sorts by an empty field name.
                sortBy(model_->columns().value(section).field);
                edit1_->setFocus();
                if (selectAll)
                    edit1_->selectAll();
            });
    layout->addWidget(grid_, 1);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    // The count of a long list follows its first page.
    connect(model_, &TListDataset::countArrived, this, [this] { status_->setText(statusText()); });
    resize(look.size);
}

void TorzsValaszt::setOsszes(bool on) {
    // Calling this directly syncs the box first. Its toggled signal re-enters with the same value
    // and finds the two equal.
    if (osszes_->isChecked() != on)
        osszes_->setChecked(on); // comes back here through the signal
    // The blocker stops clear() from emitting textChanged, so the explicit search with the empty
    // text is the one search this pass makes.
    const QSignalBlocker block(edit1_);
    edit1_->clear();
    search(QString());
    edit1_->setFocus();
}

int TorzsValaszt::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TorzsValaszt::setCurrentRow(int row) {
    // An out-of-range row, -1 included, clears the current index. The status line is refreshed in
    // both cases.
    if (row < 0 || row >= model_->rowCount()) {
        grid_->setCurrentIndex(QModelIndex());
    } else {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    }
    status_->setText(statusText());
}

QString TorzsValaszt::statusText() const {
    const int row = currentRow();
    // The position is 1-based and 0 means no row. Row index 4 of a 120-row list gives
    // recCountText(120, 5).
    return recCountText(model_->totalCount(), row < 0 ? 0 : row + 1);
}

bool TorzsValaszt::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Arrow and page keys in the search box only move focus to the list. The key is consumed, so
    // that first press does not move the row.
    if (obj == edit1_) {
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            grid_->setFocus();
            return true;
        default:
            break;
        }
    }
    // Enter in either widget is always consumed. Outside pick mode it does nothing, and in pick
    // mode the window closes only when elfogad() agrees.
    if ((obj == edit1_ || obj == grid_) && enter) {
        if (pickMode_ && elfogad())
            QDialog::accept();
        return true;
    }
    // A letter or digit typed in the list replaces the search text with that character,
    // lowercased. The textChanged signal then runs the search, and the cursor goes to the end so
    // typing continues there.
    if (obj == grid_ && isSearchKey(k->text())) {
        edit1_->setFocus();
        edit1_->setText(k->text().toLower());
        edit1_->setCursorPosition(int(edit1_->text().size()));
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void TorzsValaszt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    edit1_->setFocus();
}

void TorzsValaszt::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    resizeColumns();
}

void TorzsValaszt::resizeColumns() {
    // grid_ is null until build() runs, and a resize event can arrive before that.
    if (grid_)
        fitListColumns(grid_, model_->columns(), grid_->width(), model_->reserved());
}
