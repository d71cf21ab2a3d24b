// Deleted items and customers: restore, or delete for good what nothing uses.
#include "master_data/ToroltCikk.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/CikkKarbantartas.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

// Builds every widget and both list models but loads no rows, so open() must run before the dialog
// is shown to fill the lists and set the status bar.
Tfrm_ToroltCikk::Tfrm_ToroltCikk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ToroltCikk"));
    setWindowTitle(QStringLiteral("Törölt cikkek"));
    setSizeGripEnabled(true);
    resize(700, 500);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Törölt cikkek, ügyfelek"), this);
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    layout->addWidget(header);

    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    auto* restore = new QAction(QStringLiteral("Helyreállít"), this);
    restore->setObjectName(QStringLiteral("aHelyreallit"));
    restore->setShortcut(QKeySequence(QStringLiteral("F3")));
    connect(restore, &QAction::triggered, this, &Tfrm_ToroltCikk::helyreallit);
    auto* purge = new QAction(QStringLiteral("Töröl"), this);
    purge->setObjectName(QStringLiteral("aTorol"));
    purge->setToolTip(QStringLiteral("Végleges törlés"));
    purge->setShortcut(QKeySequence(QStringLiteral("Ctrl+Del")));
    connect(purge, &QAction::triggered, this, &Tfrm_ToroltCikk::Torol);
    auto* close = new QAction(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("aBezar"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    for (QAction* a : {restore, purge, close}) {
        addAction(a);
        bar->addAction(a);
    }

    edKeres_ = new QLineEdit(this);
    edKeres_->setObjectName(QStringLiteral("edKeres"));
    // The filter lets the arrow and page keys in the search box move focus to the active grid (see
    // eventFilter).
    edKeres_->installEventFilter(this);
    // Each edit of the box runs a prefix search in the active list's sort column, and keres
    // ignores an emptied box.
    connect(edKeres_, &QLineEdit::textChanged, this, &Tfrm_ToroltCikk::keres);
    layout->addWidget(edKeres_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcTorolt"));
    layout->addWidget(tabs_, 1);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    // Only rows flagged torolve='I' are listed, ordered by the first selected column.
    cikk_.model =
        new TListDataset(QStringLiteral("ToroltCikk"),
                         {QStringLiteral("SELECT cikkszam,cikkszam_nev,kategoria FROM cikkszam"),
                          QStringLiteral("WHERE torolve='I'"), QStringLiteral("ORDER BY 1;")},
                         QStringLiteral("cikkszam"), QString(), this);
    cikk_.model->setColumns({{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám")},
                             {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés")},
                             {QStringLiteral("kategoria"), QStringLiteral("Kategória")}},
                            0);
    // Starts as the column that ORDER BY 1 sorts on, so the search box and the column mark match
    // the initial order.
    cikk_.sortField = QStringLiteral("cikkszam");
    // Column widths as percentages of the grid's free width, applied by fitColumns: 25 + 50 + 25 =
    // 100.
    cikk_.percents = {25, 50, 25};
    ugyfel_.model = new TListDataset(
        QStringLiteral("ToroltUgyfel"),
        {QStringLiteral("SELECT ugyfel,ugyfel_nev,kapcsolat,ugyfelkod FROM ugyfel"),
         QStringLiteral("WHERE torolve='I'"), QStringLiteral("ORDER BY ugyfel_nev;")},
        QStringLiteral("ugyfel"), QString(), this);
    ugyfel_.model->setColumns({{QStringLiteral("ugyfel"), QStringLiteral("Kulcs")},
                               {QStringLiteral("ugyfel_nev"), QStringLiteral("Név")},
                               {QStringLiteral("kapcsolat"), QStringLiteral("Kapcsolat")},
                               {QStringLiteral("ugyfelkod"), QStringLiteral("Ügyfélkód")}},
                              0);
    // Customers are listed by name, matching the ORDER BY ugyfel_nev of their query.
    ugyfel_.sortField = QStringLiteral("ugyfel_nev");
    // The 0 for the key column makes fitColumns leave it alone, because open() hides that column.
    ugyfel_.percents = {0, 50, 30, 20};
    // Counts the loop's passes: 0 for items and 1 for customers, the same tab indices that
    // active() and rendez() map back to a list.
    int tab = 0;
    for (Lista* l : {&cikk_, &ugyfel_}) {
        l->grid = new QTableView(tabs_);
        l->grid->setObjectName(tab == 0 ? QStringLiteral("grdCikk") : QStringLiteral("grdUgyfel"));
        // Whole-row, single, read-only selection keeps the grid's current index on exactly one
        // record for restore and delete.
        l->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->grid->setSelectionMode(QAbstractItemView::SingleSelection);
        l->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        l->grid->installEventFilter(this);
        l->grid->setModel(l->model);
        // A double click restores the row just like F3, because helyreallit works from the grid's
        // current index and ignores the clicked index.
        connect(l->grid, &QTableView::doubleClicked, this, &Tfrm_ToroltCikk::helyreallit);
        connect(l->grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, tab](int column) { rendez(tab, column); });
        // A view creates its selection model in setModel, so this connect has to come after that
        // call.
        connect(l->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, l](const QModelIndex& i) {
                    l->model->setCurrent(i.row());
                    updateStatus(*l);
                });
        // A long list is counted after its first page is shown.
        connect(l->model, &TListDataset::countArrived, this, [this, l] {
            // A count that arrives for a hidden tab is not shown, because switching to that tab
            // rewrites the status anyway.
            if (&active() == l)
                updateStatus(*l);
        });
        tabs_->addTab(l->grid,
                      tab == 0 ? QStringLiteral("Cikkek") : QStringLiteral("Vevők/beszállítók"));
        ++tab;
    }
    // A tab switch clears the search box, whose text belongs to the old list. The resulting empty
    // textChanged is ignored by keres.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        edKeres_->clear();
        updateStatus(active());
    });
}

Tfrm_ToroltCikk::~Tfrm_ToroltCikk() = default;

Tfrm_ToroltCikk::Lista& Tfrm_ToroltCikk::active() {
    // Any index other than 1, including -1, maps to the item list.
    return tabs_->currentIndex() == 1 ? ugyfel_ : cikk_;
}

QString Tfrm_ToroltCikk::statusText() const {
    return status_->currentMessage();
}

void Tfrm_ToroltCikk::open() {
    reopen(cikk_, QString());
    reopen(ugyfel_, QString());
    ugyfel_.grid->setColumnHidden(0, true);
    gridMarkField(cikk_.grid, cikk_.sortField);
    gridMarkField(ugyfel_.grid, ugyfel_.sortField);
    // Widths come from the viewport's current width, and resizeEvent recomputes them once the
    // dialog has its real size.
    fitColumns();
    // Starts with the item list because tab 0 is current on a new dialog.
    updateStatus(cikk_);
}

// Closing and reopening rereads the rows, so restored or purged rows drop out. With a keepKey that
// is found, the grid returns to that row; otherwise it goes to row 0. qMax guards a current() of
// -1, and qMin clamps to the last row. For example, with 5 rows and the key at row 3 the result is
// row 3, and with the key gone it is row 0.
void Tfrm_ToroltCikk::reopen(Lista& l, const QString& keepKey) {
    l.model->close();
    l.model->open();
    const int row =
        !keepKey.isEmpty() && l.model->locateKey(keepKey) ? qMax(0, l.model->current()) : 0;
    // An empty list gets no current index, so the status shows row 0. Column 1 is used because
    // column 0 is hidden on the customer tab.
    if (l.model->rowCount() > 0)
        l.grid->setCurrentIndex(l.model->index(qMin(row, l.model->rowCount() - 1), 1));
    updateStatus(l);
}

// Returns empty when no row is current or the list is empty, which the restore and delete actions
// treat as nothing to do. The key is read through keyCol, so it works even when that column is
// hidden.
QString Tfrm_ToroltCikk::currentKey(const Lista& l) const {
    const QModelIndex i = l.grid->currentIndex();
    if (!i.isValid() || l.model->rowCount() == 0)
        return QString();
    return l.model->value(i.row(), l.model->keyCol()).toString();
}

// The row number is 1-based and is 0 without a current row: the 3rd of 12 rows gives
// recCountText(12, 3).
void Tfrm_ToroltCikk::updateStatus(const Lista& l) {
    const QModelIndex i = l.grid->currentIndex();
    status_->showMessage(recCountText(l.model->rowCount(), i.isValid() ? i.row() + 1 : 0));
}

void Tfrm_ToroltCikk::helyreallit() {
    Lista& l = active();
    const QString key = currentKey(l);
    if (key.isEmpty())
        return;
    // Customer keys are numeric, so their text key is converted with toInt.
    if (&l == &cikk_)
        cikkkarb::cikkHelyreallit(key);
    else
        cikkkarb::ugyfelHelyreallit(key.toInt());
    // The restored row no longer matches torolve='I', so no key is kept and the cursor returns to
    // the first row.
    reopen(l, QString());
}

void Tfrm_ToroltCikk::Torol() {
    Lista& l = active();
    const QString key = currentKey(l);
    if (key.isEmpty())
        return;
    if (!msgYesNo(QStringLiteral("Valóban véglegesen töröljem?"), QStringLiteral("Megerősítés"),
                  this))
        return;
    const bool item = &l == &cikk_;
    // A non-empty list names what still uses the row. It is reported as the reason for refusal,
    // and the list is not reread.
    const QStringList uses =
        item ? cikkkarb::cikkVeglegesTorol(key) : cikkkarb::ugyfelVeglegesTorol(key.toInt());
    if (!uses.isEmpty()) {
        // The name column is only meaningful on the customer tab. Items are named by their key in
        // the message.
        const QString name =
            l.model->value(l.grid->currentIndex().row(), QStringLiteral("ugyfel_nev")).toString();
        // For example, item A100 with uses {p, q} yields "A(z) A100 cikk nem törölhető véglegesen,
        // mert használják: p, q.".
        msgWarning((item
                        ? QStringLiteral("A(z) %1 cikk nem törölhető véglegesen, mert használják: ")
                        : QStringLiteral("A(z) %1 ügyfél nem törölhető véglegesen, mert "
                                         "használják: "))
                           .arg(item ? key : name) +
                       uses.join(QStringLiteral(", ")) + QLatin1Char('.'),
                   this);
        return;
    }
    reopen(l, QString());
}

void Tfrm_ToroltCikk::keres(const QString& text) {
    if (text.isEmpty())
        return;
    Lista& l = active();
    // Searching does nothing if the sort column is not among the list's columns or no row starts
    // with the text, so the cursor stays put.
    const int c = l.model->columnOf(l.sortField);
    if (c >= 0 && l.model->locatePrefix(l.sortField, text))
        l.grid->setCurrentIndex(l.model->index(l.model->current(), c));
}

void Tfrm_ToroltCikk::rendez(int tab, int column) {
    Lista& l = tab == 1 ? ugyfel_ : cikk_;
    // The field comes from the clicked column's own mapping. An empty field means nothing to sort
    // by, and the click is ignored.
    const QString field = l.model->columnField(column);
    if (field.isEmpty())
        return;
    l.sortField = field;
    // Field names come from the list's own columns, never from typed text.
    sqlSetOrder(l.model->sql(), field);
    // currentKey is evaluated before reopen closes the model, so the same record stays selected in
    // the new order.
    reopen(l, currentKey(l));
    gridMarkField(l.grid, field);
    // Focus returns to the search box so that typing searches the new sort column.
    edKeres_->setFocus();
}

void Tfrm_ToroltCikk::fitColumns() {
    for (Lista* l : {&cikk_, &ugyfel_}) {
        // The free width is the viewport minus 40 pixels. For example, a 640 px viewport gives a
        // room of 600, so item columns of 25/50/25% become 150/300/150. Each column is at least 20
        // px, and 0% columns are skipped.
        const int room = l->grid->viewport()->width() - 40;
        for (int c = 0; c < l->percents.size(); ++c) {
            if (l->percents[c] > 0)
                l->grid->setColumnWidth(c,
                                        qMax(20, int(std::lround(room * l->percents[c] / 100.0))));
        }
    }
}

void Tfrm_ToroltCikk::resizeEvent(QResizeEvent* event) {
    // The base class runs first so the viewport already has its new width when fitColumns reads
    // it.
    QDialog::resizeEvent(event);
    fitColumns();
}

bool Tfrm_ToroltCikk::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here, and everything else goes to the base class.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // In the search box, the arrow and page keys only move focus to the active grid and are
    // consumed. Every other key returns false and edits the box as usual.
    if (watched == edKeres_) {
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            active().grid->setFocus();
            return true;
        default:
            return false;
        }
    }
    // In a grid, a single letter or digit without Ctrl or Alt starts a fresh search. setText
    // replaces the box's text and fires keres, the cursor goes to the end, and the key is consumed
    // so the grid does not act on it.
    if ((watched == cikk_.grid || watched == ugyfel_.grid) && key->text().size() == 1 &&
        key->text().at(0).isLetterOrNumber() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        edKeres_->setFocus();
        edKeres_->setText(key->text());
        edKeres_->setCursorPosition(int(edKeres_->text().size()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void toroltCikkAblak(QWidget* parent) {
    // The dialog lives on the stack and is opened, so both lists are loaded before execPlaced
    // shows it.
    Tfrm_ToroltCikk frm(parent);
    frm.open();
    execPlaced(&frm, true);
}
