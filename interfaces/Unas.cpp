// The webshop order window: open order lines, candidate customers, loading and invoicing.
#include "interfaces/Unas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/AblakParancs.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/UnasImport.h"
#include "interfaces/data/Unas.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/UgyfelSzerkeszt.h"

#include <QAction>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Serves as the dialog's object name, as the prefix of both datasets' names and as the form name
// handed to ablakParancs with each action.
const QString kFormName = QStringLiteral("frm_Unas");

} // namespace

Tfrm_Unas::Tfrm_Unas(QWidget* parent) : QDialog(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("UNAS import"));
    // Only lines still marked kesz = 'N' are listed, ordered by unas. Its current key is the unas
    // value that Torol and CikkAdatlap pass on as the line's key.
    list_ =
        new TListDataset(kFormName,
                         {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_unas"),
                          QStringLiteral("WHERE (kesz = 'N')"), QStringLiteral("ORDER BY unas;")},
                         QStringLiteral("unas"), QString(), this);
    list_->setColumns(
        {{QStringLiteral("rendelesszam"), QStringLiteral("Rendelésszám"), 0.1},
         {QStringLiteral("megrendelo"), QStringLiteral("Megrendelő"), 0.2},
         {QStringLiteral("szlacimstr"), QStringLiteral("Számla cím"), 0.25},
         {QStringLiteral("datum"), QStringLiteral("Dátum"), 0.08},
         {QStringLiteral("termek_nev"), QStringLiteral("Termék"), 0.25},
         {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"), 0.06, 0, TColKind::Quantity},
         {QStringLiteral("osszesen"), QStringLiteral("Összesen"), 0.06, 0, TColKind::Money},
         {QStringLiteral("vanugyfel"), QStringLiteral("Ügyf."), 0, 48, true},
         {QStringLiteral("kesz"), QStringLiteral("Kész"), 0, 48, true}},
        140);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    // Every customer with a positive key is a candidate until currentChanged narrows the search to
    // names containing the current orderer.
    candidates_ = new TListDataset(kFormName + QStringLiteral("_ugyfel"),
                                   {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_vevo"),
                                    QStringLiteral("WHERE ugyfel > 0"),
                                    QStringLiteral("ORDER BY ugyfel_nev;")},
                                   QStringLiteral("ugyfel"), QString(), this);
    candidates_->setColumns({{QStringLiteral("ugyfel_nev"), QStringLiteral("Név"), 0.25},
                             {QStringLiteral("ugyfelkod"), QStringLiteral("Kód"), 0.1},
                             {QStringLiteral("mobtel"), QStringLiteral("Telefon"), 0.15},
                             {QStringLiteral("irszvaroscim"), QStringLiteral("Cím"), 0.3},
                             {QStringLiteral("emil"), QStringLiteral("E-mail"), 0.2}},
                            140);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // Each action goes through ablakParancs with this dialog, the toolbar and the form name, so
    // only the name, caption, shortcut and handler differ per call.
    auto add = [&](const char* name, const char* caption, const QKeySequence& key,
                   std::function<void()> fn) {
        ablakParancs(this, bar, kFormName, name, caption, key, std::move(fn));
    };
    add("aBetolt", "File betölt", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FileBetolt(); });
    add("aSzamlaz", "Számláz", QKeySequence(Qt::Key_F6), [this] { Szamlaz(); });
    add("aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Torol(); });
    add("aCikkAdatlap", "Cikk adatlap", QKeySequence(Qt::Key_F3), [this] { CikkAdatlap(); });
    add("aUgyfelAdatlap", "Ügyfél adatlap", QKeySequence(Qt::Key_F2), [this] { UgyfelAdatlap(); });
    add("aEzAJo", "Ez a jó", QKeySequence(Qt::Key_F4), [this] { EzAJo(); });
    add("aUjUgyfel", "Új ügyfél ide", QKeySequence(Qt::Key_Insert), [this] { UjUgyfel(); });
    // Runs the same handler as "Új ügyfél ide": both start a new customer prefilled from the
    // current order line.
    add("aNincsItt", "Nincs itt", QKeySequence(Qt::Key_F7), [this] { UjUgyfel(); });
    add("aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); });
    layout->addWidget(bar);
    auto* split = new QSplitter(Qt::Vertical, this);
    // Both grids are read-only with single-row selection. Moving the grid's current row moves its
    // dataset's current row, and only a move in the order list refilters the candidates.
    auto makeGrid = [&](TListDataset* model, const char* name) {
        auto* g = new QTableView(split);
        g->setObjectName(QString::fromLatin1(name));
        g->setModel(model);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, model](const QModelIndex& i) {
                    if (!i.isValid())
                        return;
                    model->setCurrent(i.row());
                    if (model == list_)
                        currentChanged();
                });
        return g;
    };
    grid = makeGrid(list_, "Grid");
    candidateGrid = makeGrid(candidates_, "GridUgyfel");
    // A double-click on a candidate assigns it to the current order, as "Ez a jó" does.
    connect(candidateGrid, &QTableView::doubleClicked, this, [this] { EzAJo(); });
    layout->addWidget(split, 1);
    resize(900, 560);
    formPosRestore(this);
    applyFontSize(this);
    list_->open();
    candidates_->open();
    // With at least one line, selecting the first row fires currentRowChanged, which already calls
    // currentChanged.
    if (list_->rowCount() > 0)
        grid->setCurrentIndex(list_->index(0, 0));
    // Called even when the list is empty, so the candidates get the "1 = 0" filter and show
    // nothing.
    currentChanged();
}

// Empty when there are no open lines; every caller treats an empty order as nothing to do.
QString Tfrm_Unas::currentOrder() const {
    return list_->rowCount() > 0 ? list_->value(QStringLiteral("rendelesszam")).toString()
                                 : QString();
}

// The candidates are the customers whose name contains the orderer's trimmed name: orderer " ABC "
// searches "%ABC%". An empty orderer gives "1 = 0" rather than an empty pattern, which would match
// every customer. The first candidate is selected, so "Ez a jó" has one at once.
void Tfrm_Unas::currentChanged() {
    const QString name = list_->rowCount() > 0
                             ? list_->value(QStringLiteral("megrendelo")).toString().trimmed()
                             : QString();
    candidates_->setSearch(name.isEmpty() ? SqlCond{QStringLiteral("1 = 0"), {}}
                                          : SqlCond{QStringLiteral("ugyfel_nev LIKE ?"),
                                                    {QLatin1Char('%') + name + QLatin1Char('%')}});
    candidates_->refresh();
    if (candidates_->rowCount() > 0)
        candidateGrid->setCurrentIndex(candidates_->index(0, 0));
}

// An empty path opens the file dialog, and cancelling it returns with nothing done. A failed load
// shows its message and leaves the list as it was; otherwise the list is reread, its first row
// selected and the number of new order lines reported.
void Tfrm_Unas::FileBetolt(const QString& chosen) {
    QString path = chosen;
    if (path.isEmpty())
        path = fajlMegnyitasNev(
            this, {QStringLiteral("Szöveges file-ok (*.txt)"), QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    const Result<int> added = unasBetolt(path);
    if (!added.ok()) {
        msgError(added.error(), this);
        return;
    }
    list_->refresh();
    if (list_->rowCount() > 0)
        grid->setCurrentIndex(list_->index(0, 0));
    currentChanged();
    msgInfo(QStringLiteral("Betöltött új rendeléstételek: %1").arg(added.value()), this);
}

// Invoices every open line of the current order's number, not only the selected line. The returned
// document key is not used here; on success both lists are reread, and on failure the message is
// shown.
void Tfrm_Unas::Szamlaz() {
    const QString order = currentOrder();
    if (order.isEmpty())
        return;
    const Result<int> key = unasSzamlaz(order);
    if (!key.ok()) {
        msgError(key.error(), this);
        return;
    }
    list_->refresh();
    currentChanged();
}

// removeOpen refuses a line that is no longer open, which is reported as already invoiced; nothing
// is reread then.
void Tfrm_Unas::Torol() {
    if (list_->rowCount() == 0)
        return;
    if (!interfacesdata::UnasStore().removeOpen(list_->currentKey().toInt())) {
        msgError(QStringLiteral("A tétel már számlázva lett."), this);
        return;
    }
    list_->refresh();
    currentChanged();
}

// Needs both an order and a candidate with a positive key. The customer is set for the order
// number, so every line of that order gets it. Only the order list is reread, so the candidate
// list stays as it is.
void Tfrm_Unas::EzAJo() {
    const QString order = currentOrder();
    const int customer = candidates_->rowCount() > 0 ? candidates_->currentKey().toInt() : 0;
    if (order.isEmpty() || customer <= 0)
        return;
    interfacesdata::UnasStore().setCustomer(order, customer);
    list_->refresh();
}

// Opens the customer editor on a new customer (-1), prefilled with the TAB-separated fields built
// from the current line. Only a positive returned key is assigned to the order; a cancelled editor
// changes nothing.
void Tfrm_Unas::UjUgyfel() {
    const QString order = currentOrder();
    if (order.isEmpty())
        return;
    const int customer = ugyfelSzerkeszt(-1, unasUgyfelElotoltes(list_->record(list_->current())));
    if (customer > 0) {
        interfacesdata::UnasStore().setCustomer(order, customer);
        list_->refresh();
        currentChanged();
    }
}

// The line's item is created first when it is new. A failure with an empty message (no such line)
// returns silently, and any other failure is shown.
void Tfrm_Unas::CikkAdatlap() {
    if (list_->rowCount() == 0)
        return;
    const Result<QString> code = unasCikkLetrehoz(list_->currentKey().toInt());
    if (!code.ok()) {
        if (!code.error().isEmpty())
            msgError(code.error(), this);
        return;
    }
    QString saved;
    cikkSzerkeszt(code.value(), saved);
}

// A line without a customer (ugyfel <= 0) goes the "Új ügyfél ide" way. Otherwise the assigned
// customer is edited, and both lists are reread to show the edits.
void Tfrm_Unas::UgyfelAdatlap() {
    if (list_->rowCount() == 0)
        return;
    const int customer = list_->value(QStringLiteral("ugyfel")).toInt();
    if (customer <= 0) {
        UjUgyfel();
        return;
    }
    ugyfelSzerkeszt(customer);
    list_->refresh();
    currentChanged();
}

// Modal: the dialog lives on the stack until exec returns.
void unasAblak(QWidget* parent) {
    Tfrm_Unas frm(parent);
    frm.exec();
}
