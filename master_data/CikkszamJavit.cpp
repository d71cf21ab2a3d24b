// Renumbering items: new codes entered in a grid, run in one transaction.
#include "master_data/CikkszamJavit.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/CikkKarbantartas.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Longest new code setData accepts, counted after trimming; a 16-character code is refused with a
// message and the cell keeps its previous value.
constexpr int kCodeLength = 15;
const QColor kNewCodeColour(255, 221, 221);
// Share of the room each of the four grid columns gets in fitColumns, in column order; together
// they make 100.
const int kPercents[] = {20, 40, 20, 20};

} // namespace

// Only items not marked deleted are read, keyed by cikkszam; the four columns get their Hungarian
// headers here.
CikkszamJavitModel::CikkszamJavitModel(QObject* parent)
    : TListDataset(QStringLiteral("CikkszamJavit"),
                   {QStringLiteral("SELECT cikkszam, cikkszam_nev, kategoria, ujcikkszam"),
                    QStringLiteral("FROM cikkszam"), QStringLiteral("WHERE (torolve='N')"),
                    QStringLiteral("ORDER BY cikkszam;")},
                   QStringLiteral("cikkszam"), QString(), parent) {
    setColumns({{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám")},
                {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés")},
                {QStringLiteral("kategoria"), QStringLiteral("Kategória")},
                {QStringLiteral("ujcikkszam"), QStringLiteral("Új cikkszám")}},
               0);
}

// Clearing entered_ is right after a reread, because from then on data shows the ujcikkszam column
// as read; entered_ only bridges codes typed since the last read.
void CikkszamJavitModel::open(const QString& orderField) {
    // Sorted only by one of the list's own columns.
    static const QStringList columns = {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"),
                                        QStringLiteral("kategoria"), QStringLiteral("ujcikkszam")};
    // An unknown field falls back to cikkszam, so only one of the four column names ever reaches
    // the ORDER BY.
    const QString order = columns.contains(orderField) ? orderField : columns.first();
    sqlSetOrder(sql(), order);
    entered_.clear();
    TListDataset::open();
}

Qt::ItemFlags CikkszamJavitModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = TListDataset::flags(index);
    // Only the new-code column is editable; the other columns keep the base flags.
    if (index.column() == kUjOszlop)
        f |= Qt::ItemIsEditable;
    return f;
}

// For display and edit of the new-code column, and for the background of every column, the row's
// item code is looked up in entered_ first and the ujcikkszam value read with the page is used
// only when absent, so a code typed after the page was read shows at once.
QVariant CikkszamJavitModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const bool code = role == Qt::DisplayRole || role == Qt::EditRole;
    if ((index.column() == kUjOszlop && code) || role == Qt::BackgroundRole) {
        const auto it =
            entered_.constFind(value(index.row(), QStringLiteral("cikkszam")).toString());
        const QString entered = it != entered_.constEnd()
                                    ? *it
                                    : value(index.row(), QStringLiteral("ujcikkszam")).toString();
        // A row with a non-blank new code is tinted in all columns; a blank or all-space code
        // keeps the base background.
        if (role == Qt::BackgroundRole)
            return entered.trimmed().isEmpty() ? TListDataset::data(index, role)
                                               : QVariant(kNewCodeColour);
        return entered;
    }
    return TListDataset::data(index, role);
}

// Checks run in order: unchanged value, length, then whether another item holds the code; only a
// code passing all of them is stored and cached.
bool CikkszamJavitModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kUjOszlop)
        return false;
    const QString code = value.toString().trimmed();
    // Both sides are trimmed, so entering " AB " over "AB" returns true without storing anything
    // or showing a message.
    if (code == data(index, Qt::EditRole).toString().trimmed())
        return true;
    if (code.size() > kCodeLength) {
        msgError(QStringLiteral("A cikkszám legfeljebb %1 karakter lehet.").arg(kCodeLength),
                 owner);
        return false;
    }
    // An empty code clears the item's new code and skips the holder lookup, so clearing a cell
    // cannot be refused except by the unchanged check.
    if (!code.isEmpty()) {
        const QString holder = cikkkarb::cikkszamFoglalo(code);
        if (!holder.isEmpty()) {
            msgError(QStringLiteral("Ez a cikkszám már használatban van.\r\n") + holder, owner);
            return false;
        }
    }
    // The cache key is the item's current code, the same key data looks up.
    const QString item = TListDataset::value(index.row(), QStringLiteral("cikkszam")).toString();
    cikkkarb::ujCikkszamBeallit(item, code);
    entered_.insert(item, code);
    // Columns 0 to kUjOszlop are reported so the tint of the whole row repaints, not only the
    // edited cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kUjOszlop));
    return true;
}

Tfrm_CikkszamJavit::Tfrm_CikkszamJavit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_CikkszamJavit"));
    setWindowTitle(QStringLiteral("Cikkszámok módosítása"));
    setSizeGripEnabled(true);
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* refresh = new QAction(QStringLiteral("Frissít"), this);
    refresh->setObjectName(QStringLiteral("aFrissit"));
    refresh->setShortcut(QKeySequence(QStringLiteral("F5")));
    connect(refresh, &QAction::triggered, this, &Tfrm_CikkszamJavit::Frissit);
    auto* run = new QAction(QStringLiteral("Módosít"), this);
    run->setObjectName(QStringLiteral("aModosit"));
    run->setToolTip(QStringLiteral("Módosítások végrehajtása"));
    run->setShortcut(QKeySequence(QStringLiteral("F3")));
    connect(run, &QAction::triggered, this, &Tfrm_CikkszamJavit::Modosit);
    auto* close = new QAction(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("aBezar"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // Each action is added to the dialog as well as the toolbar, so F5 and F3 work while focus is
    // in the grid or the search box.
    for (QAction* a : {refresh, run, close}) {
        addAction(a);
        bar->addAction(a);
    }
    edKeres_ = new QLineEdit(this);
    edKeres_->setObjectName(QStringLiteral("edKeres"));
    edKeres_->installEventFilter(this);
    // Typed text is uppercased with the caret kept in place; setText does not emit textEdited, so
    // the handler does not run a second time.
    connect(edKeres_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = edKeres_->cursorPosition();
            edKeres_->setText(t.toUpper());
            edKeres_->setCursorPosition(pos);
        }
        keres(edKeres_->text());
    });
    layout->addWidget(edKeres_);
    grid_ = new CikkszamJavitGrid(this);
    grid_->setObjectName(QStringLiteral("grdCikkszam"));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->installEventFilter(this);
    // The columns follow the grid's own width, known only once it is laid out.
    grid_->viewport()->installEventFilter(this);
    model_ = new CikkszamJavitModel(this);
    model_->owner = this;
    grid_->setModel(model_);
    // The model's current row follows the grid's, and the status shows the new position.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                model_->setCurrent(i.row());
                updateStatus();
            });
    // The list is counted after its first page is shown.
    connect(model_, &TListDataset::countArrived, this, [this] { updateStatus(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Tfrm_CikkszamJavit::rendez);
    // Enter after an entered code: the next row, and back to the search box.
    connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Only the hint an item delegate gives when Enter commits an editor moves on;
                // Escape and Tab give other hints and leave focus in the grid.
                if (hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                const int row = grid_->currentIndex().row();
                // On the last row the row stays, but focus still goes back to the search box.
                if (row + 1 < model_->rowCount())
                    grid_->setCurrentIndex(model_->index(row + 1, CikkszamJavitModel::kUjOszlop));
                edKeres_->setFocus();
            });
    layout->addWidget(grid_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("pbModosit"));
    progress_->setVisible(false);
    layout->addWidget(progress_);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
}

Tfrm_CikkszamJavit::~Tfrm_CikkszamJavit() = default;

QString Tfrm_CikkszamJavit::statusText() const {
    return status_->currentMessage();
}

// Position is 1-based, 0 when no row is current; for example row index 4 of 120 items shows as 5
// of 120.
void Tfrm_CikkszamJavit::updateStatus() {
    const QModelIndex i = grid_->currentIndex();
    status_->showMessage(recCountText(model_->rowCount(), i.isValid() ? i.row() + 1 : 0));
}

// An empty list leaves the grid as it is; an empty or unfound code falls back to the first row,
// always on the new-code column.
void Tfrm_CikkszamJavit::locate(const QString& code) {
    if (model_->rowCount() == 0)
        return;
    const int row = !code.isEmpty() && model_->locateKey(code) ? model_->current() : 0;
    grid_->setCurrentIndex(model_->index(row, CikkszamJavitModel::kUjOszlop));
}

// The current item's code is taken from column 0 before open rereads the list, so the same item
// can be found again afterwards.
void Tfrm_CikkszamJavit::Frissit() {
    const QModelIndex i = grid_->currentIndex();
    const QString code = i.isValid() ? model_->index(i.row(), 0).data().toString() : QString();
    model_->open(sortField_);
    gridMarkField(grid_, sortField_);
    fitColumns();
    locate(code);
    updateStatus();
}

void Tfrm_CikkszamJavit::keres(const QString& text) {
    // An empty text or a sort field that is not a list column does nothing; a prefix with no match
    // leaves the current row unchanged.
    if (text.isEmpty() || model_->columnOf(sortField_) < 0)
        return;
    if (model_->locatePrefix(sortField_, text))
        grid_->setCurrentIndex(model_->index(model_->current(), CikkszamJavitModel::kUjOszlop));
}

void Tfrm_CikkszamJavit::rendez(int column) {
    // The order comes from the list's own field names, never from typed text.
    const QString field = model_->columnField(column);
    // A header with no field behind it is ignored, and the sort field stays as it was.
    if (field.isEmpty())
        return;
    sortField_ = field;
    Frissit();
    edKeres_->setFocus();
}

void Tfrm_CikkszamJavit::Modosit() {
    if (!msgYesNo(QStringLiteral("A cikkszám frissítés folyamat nem visszafordítható. Folytassam?"),
                  QStringLiteral("Megerősítés"), this))
        return;
    // The clash check runs on the whole list before anything changes, so two items given the same
    // new code stop the run with no code altered.
    const QList<cikkkarb::Atszamozas> list = cikkkarb::atszamozandok();
    const QStringList clashes = cikkkarb::atszamozasUtkozesek(list);
    if (!clashes.isEmpty()) {
        msgError(QStringLiteral("Ugyanazt az új cikkszámot több cikk kapta, egyik cikkszám sem "
                                "változott:\r\n") +
                     clashes.join(QStringLiteral("\r\n")),
                 this);
        return;
    }
    // The range is at least 1, so an empty list still gets a determinate bar instead of a busy
    // indicator; with 3 items it is 0 to 3.
    progress_->setRange(0, qMax(1, int(list.size())));
    progress_->setValue(0);
    progress_->setVisible(true);
    try {
        cikkkarb::atszamoz(list, [this](int done) {
            progress_->setValue(done);
            // Repaints the bar during the run while keeping clicks and keys out until it ends.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        // After a failure the list is reread and the message states that no code changed and the
        // entered codes remain.
        progress_->setVisible(false);
        progress_->setValue(0);
        Frissit();
        msgError(QString::fromUtf8(e.what()) +
                     QStringLiteral("\r\nEgyik cikkszám sem változott; a beírt új cikkszámok "
                                    "megmaradtak."),
                 this);
        return;
    }
    Frissit();
    progress_->setVisible(false);
    progress_->setValue(0);
    msgInfo(QStringLiteral("Cikkszám(ok) módosítása kész."), this);
}

void Tfrm_CikkszamJavit::fitColumns() {
    // The columns share the viewport width less 44, each at least 20 pixels; a 744-pixel viewport
    // gives 700, split into 140, 280, 140 and 140.
    const int room = grid_->viewport()->width() - 44;
    for (int c = 0; c < 4; ++c)
        grid_->setColumnWidth(c, qMax(20, int(std::lround(room * kPercents[c] / 100.0))));
}

void Tfrm_CikkszamJavit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

bool Tfrm_CikkszamJavit::eventFilter(QObject* watched, QEvent* event) {
    // A viewport resize refits the columns and the event still goes on to the checks below.
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edKeres_ && enter) {
        grid_->setFocus();
        // qMax turns the invalid row -1 into the first row; Enter is consumed even when the list
        // is empty.
        const int row = qMax(0, grid_->currentIndex().row());
        if (model_->rowCount() > 0) {
            grid_->setCurrentIndex(model_->index(row, CikkszamJavitModel::kUjOszlop));
            grid_->edit(grid_->currentIndex());
        }
        return true;
    }
    // Enter in an open editor reaches the grid too; the edit handles it.
    if (watched == grid_ && enter && !grid_->editing()) {
        const int row = grid_->currentIndex().row();
        if (row + 1 < model_->rowCount())
            grid_->setCurrentIndex(model_->index(row + 1, CikkszamJavitModel::kUjOszlop));
        edKeres_->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void cikkszamJavitAblak(QWidget* parent) {
    // Answering yes clears every item's new code before the window opens; no keeps codes entered
    // in an earlier session.
    if (msgYesNo(QStringLiteral("Alaphelyzetbe állítsam?"), QStringLiteral("Megerősítés"), parent))
        cikkkarb::ujCikkszamAlaphelyzet();
    Tfrm_CikkszamJavit frm(parent);
    frm.Frissit();
    execPlaced(&frm, true);
}
