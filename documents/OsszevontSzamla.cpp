// The combined invoice window: marks per workstation and one invoice from the marked documents.
#include "documents/OsszevontSzamla.h"

#include "documents/AblakSeged.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/Munkaallomas.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The main window's view indices picked out here; the header names 4 as proformas, and any index
// other than 5 or 6 also falls to proformas.
constexpr int kArajanlatok = 5;
constexpr int kSzallitolevelek = 6;

// Maps the view index to a document kind: 5 gives Offer, 6 gives DeliveryNote, and anything else
// (4, 0, -1) gives Proforma.
DocKind kindOf(int view) {
    if (view == kArajanlatok)
        return DocKind::Offer;
    if (view == kSzallitolevelek)
        return DocKind::DeliveryNote;
    return DocKind::Proforma;
}

// Forint amounts in the money format from the settings, through shownNumberWidened; foreign
// currency amounts are formatted separately in refreshTotals.
QString money(const Decimal& d) {
    return shownNumberWidened(Beall.Formatft, d);
}

} // namespace

// kind_ is set before marks_ because marks_ is built from it; the members are initialised in their
// declared order, and kind_ is declared first.
Tfrm_OsszevontSzamla::Tfrm_OsszevontSzamla(int kind, int ugyfel, const QString& name,
                                           QWidget* parent)
    : QDialog(parent), kind_(kindOf(kind)), ugyfel_(ugyfel),
      marks_(munkaallomasNev(), ugyfel, kind_) {
    setObjectName(QStringLiteral("frm_OsszevontSzamla"));
    setWindowTitle(QStringLiteral("Összevont számla készítése"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    lay->addWidget(bar);
    auto* heading = new QLabel(name, this);
    heading->setObjectName(QStringLiteral("lbUgyfel"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    lay->addWidget(heading);
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("edKeres"));
    lay->addWidget(searchBox_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    // The customer's documents, read a page at a time; the marks of this
    // workstation come with each row from the JOIN, its name bound.
    list_ = new TListDataset(QStringLiteral("OsszevontSzla"),
                             {QStringLiteral("SELECT v.szla, v.szlaszam, v.szlatip, v.szlastr, "
                                             "v.ugyfel, v.dat_kiadva, v.netto, v.brutto, "
                                             "IF(j.szla IS NULL, 'N', 'I') AS jelolve"),
                              QStringLiteral("WHERE 1 = 1"), QStringLiteral("ORDER BY v.szlastr")},
                             QStringLiteral("szla"), QStringLiteral("v"), this);
    // The single ? in the LEFT JOIN is bound to this workstation's name, so jelolve is 'I' only
    // for this workstation's marks and rows marked elsewhere show as 'N'.
    list_->setFrom(SqlBuilder()
                       .add(QStringLiteral("vw_osszevontszla v LEFT JOIN szla_jelol j ON "
                                           "(j.szla = v.szla AND j.gep = ?)"),
                            marks_.gep())
                       .cond());
    // The base condition comes from the mark store, so the list and the totals query in
    // refreshTotals filter on the same rows.
    list_->setWhere(marks_.baseCond());
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setColumns(
        {{QStringLiteral("szlastr"), QStringLiteral("Bizonylatszám"), 0.3},
         {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0.16},
         {QStringLiteral("netto"), QStringLiteral("Nettó"), 0.2, 0, TColKind::Money},
         {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.2, 0, TColKind::Money},
         {QStringLiteral("jelolve"), QStringLiteral("Jelölve"), 0.14}},
        0);
    // Marked rows light green.
    list_->roleHook = [](const TListDataset& l, int row, int, int role) -> QVariant {
        // The colour is chosen from the row's jelolve value and not from the current row, so it
        // follows the marks after each reopen; other roles fall through to the dataset.
        if (role == Qt::BackgroundRole &&
            l.value(row, QStringLiteral("jelolve")).toString() == QLatin1String("I"))
            return QColor(0xC1, 0xFF, 0xE0);
        return {};
    };
    grid_->setModel(list_);
    // Column fitting is deferred to the next event loop pass, so that it runs after the view has
    // taken in the newly opened rows.
    connect(list_, &TListDataset::opened, this,
            [this] { QTimer::singleShot(0, this, [this] { fitColumns(); }); });
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(grid_);
    auto* totals = new QHBoxLayout;
    markedLabel_ = new QLabel(this);
    markedLabel_->setObjectName(QStringLiteral("lbSzamlazasra"));
    allLabel_ = new QLabel(this);
    allLabel_->setObjectName(QStringLiteral("lbSzamlazhato"));
    totals->addWidget(markedLabel_);
    totals->addWidget(allLabel_);
    lay->addLayout(totals);
    status_ = new QStatusBar(this);
    lay->addWidget(status_);
    auto* counter = new QLabel(status_);
    counter->setObjectName(QStringLiteral("lbRekord"));
    status_->addWidget(counter);
    status_->addWidget(new QLabel(QStringLiteral("Ügyfél: ") + name, status_));

    auto* jelolButton = new QToolButton(this);
    jelolButton->setText(QStringLiteral("Jelölés"));
    jelolButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(jelolButton);
    // Return marks the current row; the action is added to the menu and also to the grid, so it
    // also appears in the grid's right-click menu.
    QAction* a = ablakParancs(this, nullptr, "aJelol", QStringLiteral("Számlázásra jelöl"),
                              QKeySequence(Qt::Key_Return), [this] { jelol(); });
    menu->addAction(a);
    grid_->addAction(a);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    menu->addAction(ablakParancs(this, nullptr, "aOsszes", QStringLiteral("Összes"),
                                 QKeySequence(Qt::Key_F7), [this] { osszes(true); }));
    menu->addAction(ablakParancs(this, nullptr, "aEgyiksem", QStringLiteral("Egyik sem"),
                                 QKeySequence(Qt::Key_F8), [this] { osszes(false); }));
    jelolButton->setMenu(menu);
    bar->addWidget(jelolButton);
    ablakParancs(this, bar, "aKeszit", QStringLiteral("Számla készítése"),
                 QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { keszit(); });
    ablakParancs(this, bar, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
                 [this] { reject(); });

    connect(searchBox_, &QLineEdit::textChanged, this, &Tfrm_OsszevontSzamla::search);
    connect(grid_, &QTableView::doubleClicked, this, [this] { jelol(); });
    // Keeps the dataset's current row in step with the grid, so that reopen can later restore the
    // cursor from list_->current().
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                list_->setCurrent(i.row());
                showCount();
            });
    // A long list is counted after its first page is shown.
    connect(list_, &TListDataset::countArrived, this, [this] { showCount(); });

    // Marks of documents fulfilled or cancelled since they were made go.
    marks_.dropStale();
    reopen();
}

Tfrm_OsszevontSzamla::~Tfrm_OsszevontSzamla() = default;

// Rebuilds the list with the current search and then the totals; jelol, osszes, search and a
// failed keszit all end here.
void Tfrm_OsszevontSzamla::reopen() {
    // The current row stays by its key while it is listed.
    list_->setSearch(search_);
    if (list_->isOpen())
        list_->refresh();
    else
        list_->open();
    // Puts the cursor back on the dataset's current row, clamped into range: with current 10 and 8
    // rows it lands on row 7. An empty list leaves the cursor where it is.
    if (list_->rowCount() > 0)
        setCurrentRow(std::clamp(list_->current(), 0, list_->rowCount() - 1));
    refreshTotals();
}

// The counter label is looked up by object name; currentRow() is zero-based, so with no current
// row (-1) it is passed as 0.
void Tfrm_OsszevontSzamla::showCount() {
    if (auto* counter = findChild<QLabel*>(QStringLiteral("lbRekord")))
        counter->setText(recCountText(list_->rowCount(), currentRow() + 1));
}

void Tfrm_OsszevontSzamla::refreshTotals() {
    const SqlCond base = marks_.baseCond();
    // This workstation's name goes first because the join's ? comes before the placeholders of the
    // base condition in the SQL text.
    QVariantList values{marks_.gep()};
    values += base.values;
    // Summed per currency: a customer's forint and euro documents are never
    // added together; forints come first and carry no currency name.
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT IF(v.vat IN ('', 'HUF'), '', v.vat) AS penznem, "
                               "COALESCE(SUM(IF(j.szla IS NULL, 0, v.netto)), 0), "
                               "COALESCE(SUM(IF(j.szla IS NULL, 0, v.brutto)), 0), "
                               "COALESCE(SUM(v.netto), 0), COALESCE(SUM(v.brutto), 0), "
                               "COUNT(j.szla) "
                               "FROM vw_osszevontszla v LEFT JOIN szla_jelol j ON "
                               "(j.szla = v.szla AND j.gep = ?) WHERE ") +
                    base.text + QStringLiteral(" GROUP BY penznem ORDER BY penznem <> '', penznem"),
                values);
    // One "nettó …, bruttó …" part per currency, joined with "; ".
    QStringList marked;
    QStringList all;
    for (const QSqlRecord& r : rows) {
        const QString currency = r.value(0).toString();
        auto amount = [&currency](const QVariant& v) {
            const Decimal d = Decimal::fromVariant(v);
            return currency.isEmpty() ? money(d)
                                      : shownNumber(QStringLiteral("### ### ##0.00"), d) +
                                            QLatin1Char(' ') + currency;
        };
        // The forint group always shows a marked total, even when it is zero; a foreign currency
        // shows one only when COUNT(j.szla) finds at least one marked document in it.
        if (currency.isEmpty() || r.value(5).toInt() > 0)
            marked << QStringLiteral("nettó %1, bruttó %2")
                          .arg(amount(r.value(1)), amount(r.value(2)));
        all << QStringLiteral("nettó %1, bruttó %2").arg(amount(r.value(3)), amount(r.value(4)));
    }
    // When no rows come back, both labels still show zero totals in the forint format instead of
    // an empty text.
    if (marked.isEmpty())
        marked << QStringLiteral("nettó %1, bruttó %2").arg(money(Decimal()), money(Decimal()));
    if (all.isEmpty())
        all << QStringLiteral("nettó %1, bruttó %2").arg(money(Decimal()), money(Decimal()));
    markedLabel_->setText(QStringLiteral("Számlázásra kerül: ") +
                          marked.join(QStringLiteral("; ")));
    allLabel_->setText(QStringLiteral("Számlázható összeg: ") + all.join(QStringLiteral("; ")));
    showCount();
}

// The row is saved before reopen, because the cursor may move during reopen; afterwards the cursor
// steps to the row below, and on the last row it stays.
void Tfrm_OsszevontSzamla::jelol() {
    const int row = currentRow();
    const int szla = currentSzla();
    if (szla <= 0)
        return;
    marks_.toggle(szla);
    reopen();
    if (row + 1 < list_->rowCount())
        setCurrentRow(row + 1);
}

// The current search condition is passed on, so only the rows matching the search box are marked
// or unmarked.
void Tfrm_OsszevontSzamla::osszes(bool mark) {
    marks_.markAll(search_, mark);
    reopen();
}

// Checks run from cheapest to costliest: a current document exists, at least one mark exists, the
// user confirms, then the VAT choice. Cancelling any of them leaves the window open.
void Tfrm_OsszevontSzamla::keszit() {
    if (currentSzla() <= 0) {
        msgError(QStringLiteral("Nincs kiszámlázható tétel"), this);
        return;
    }
    if (marks_.markedCount() == 0) {
        msgError(QStringLiteral("Nincs tétel jelölve"), this);
        return;
    }
    if (!msgYesNo(QStringLiteral("Valóban elkészítsem a számlát?"), QStringLiteral("Megerősítés"),
                  this))
        return;
    // afaTartalomValaszt fills fa and returns false when the choice is cancelled.
    bool fa = false;
    if (!afaTartalomValaszt(fa, ugyfel_))
        return;
    docdata::DocumentStore store;
    // The store combines the documents marked by this workstation for this customer and kind; its
    // result is the new invoice's key.
    const Result<int> made = store.combine(ugyfel_, marks_.gep(), kind_, Beall.Felhasznalo);
    if (!made.ok()) {
        // Nothing was made: the list shows again what can still be combined,
        // without the marks of sources another workstation took meanwhile.
        msgError(made.error(), this);
        marks_.dropStale();
        reopen();
        return;
    }
    // A successful call that returns no positive key leaves the window open without a result.
    if (made.value() <= 0)
        return;
    // Reverse charge uses the Afakod_fa setting, or 21 when that setting is not positive.
    if (fa)
        store.setReverseCharge(made.value(), Beall.Afakod_fa > 0 ? Beall.Afakod_fa : 21);
    // result_ is set before accept so that osszevontSzlaKeszit can read it after exec returns.
    result_ = made.value();
    accept();
}

// The search text becomes a word-by-word LIKE condition on the document number that narrows the
// list; after that, the cursor jumps to a row found by prefix, if there is one.
void Tfrm_OsszevontSzamla::search(const QString& text) {
    search_ = likeWordsCondition(QStringLiteral("v.szlastr"), text);
    reopen();
    if (!text.isEmpty() && list_->locatePrefix(QStringLiteral("szlastr"), text))
        setCurrentRow(list_->current());
}

int Tfrm_OsszevontSzamla::rowCount() const {
    return list_->rowCount();
}

void Tfrm_OsszevontSzamla::setCurrentRow(int row) {
    grid_->setCurrentIndex(list_->index(row, 0));
}

int Tfrm_OsszevontSzamla::currentRow() const {
    return grid_->currentIndex().row();
}

// Gives 0 when no row is current; callers treat any value <= 0 as "no document".
int Tfrm_OsszevontSzamla::currentSzla() const {
    const int row = currentRow();
    if (row < 0)
        return 0;
    return list_->value(row, QStringLiteral("szla")).toInt();
}

bool Tfrm_OsszevontSzamla::marked(int row) const {
    return list_->value(row, QStringLiteral("jelolve")).toString() == QLatin1String("I");
}

// The window's saved position and font size are applied before exec, and the position is saved
// again afterwards; the result is the invoice key only when the dialog was accepted, otherwise -1.
int osszevontSzlaKeszit(int kind, int ugyfel, const QString& name) {
    Tfrm_OsszevontSzamla w(kind, ugyfel, name);
    dialogPosLoad(&w);
    applyFontSize(&w);
    const int r = w.exec();
    dialogPosSave(&w);
    return r == QDialog::Accepted ? w.result() : -1;
}

// Shares the viewport's width among the columns by their ratios, keeping the space the dataset
// reserves.
void Tfrm_OsszevontSzamla::fitColumns() {
    fitListColumns(grid_, list_->columns(), grid_->viewport()->width(), list_->reserved());
}

void Tfrm_OsszevontSzamla::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

// Fitting is deferred because the viewport has its final width only after the show has been
// processed.
void Tfrm_OsszevontSzamla::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { fitColumns(); });
}
