// The main window's nine lists: views, filters, search, sorting, the line
// preview and the summary panel.
#include "main_window/ListController.h"

#include "admin/LoginAblak.h"
#include "documents/data/KindProperties.h"
#include "foundation/app/MainShared.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/users/Login.h"
#include "main_window/ActionIds.h"
#include "main_window/Actions.h"
#include "main_window/RowColors.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Small drawn pictures of the three image lists.
QPixmap listIcon(int list, int index) {
    // A transparent 16 by 16 picture; any list and index pair not drawn below stays empty.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Five pairs are drawn: list 3 index 2, list 2 indexes 1 and 2, list 1 indexes 65 and 77.
    if (list == 3 && index == 2) { // warning sign
        p.setBrush(QColor(255, 200, 0));
        p.setPen(Qt::black);
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)}));
        p.drawText(QRect(0, 3, 16, 12), Qt::AlignCenter, QStringLiteral("!"));
    } else if (list == 2 && index == 1) { // paid
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 3)}));
    } else if (list == 2 && index == 2) { // reverse charge
        p.setPen(QColor(0, 0, 160));
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("FA"));
    } else if (list == 1 && index == 65) { // to be reported
        p.setBrush(QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(3, 3, 10, 10);
    } else if (list == 1 && index == 77) { // private person
        p.setBrush(QColor(90, 90, 90));
        p.setPen(Qt::NoPen);
        p.drawEllipse(5, 1, 6, 6);
        p.drawRect(3, 8, 10, 7);
    }
    return pm;
}

// A delegate of its own class, so the column-mark helpers keep it.
class TListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // view chooses the colour and icon rules of cellColor and cellIcon; grid gives the selection
    // and the column marks.
    TListDelegate(int view, QTableView* grid)
        : QStyledItemDelegate(grid), view_(view), grid_(grid) {}

    // Gives a lookup by field name for one row: a TListDataset is read directly, a
    // QStandardItemModel is scanned for the header carrying the name under kFieldNameRole, and any
    // other model reads every field as an invalid QVariant.
    static TRowValue rowOf(const QAbstractItemModel* m, int row) {
        const auto* ds = qobject_cast<const TListDataset*>(m);
        if (ds != nullptr)
            return [ds, row](const QString& f) { return ds->value(row, f); };
        const auto* sm = qobject_cast<const QStandardItemModel*>(m);
        return [sm, row](const QString& f) {
            if (sm == nullptr)
                return QVariant();
            // Each field read scans the header from the left, so a field name is found at its
            // first column.
            for (int c = 0; c < sm->columnCount(); ++c)
                if (sm->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == f)
                    return sm->data(sm->index(row, c), Qt::EditRole);
            return QVariant();
        };
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(opt, index);
        // The whole row counts as selected, not only the cell drawn.
        const bool selected = grid_->selectionModel() != nullptr &&
                              grid_->selectionModel()->isRowSelected(index.row(), QModelIndex());
        const QColor mark = gridColumnColor(grid_, index.column());
        // Only the SelColor mark counts; it colours the column's background on unselected rows
        // only.
        const bool marked = mark.isValid() && mark == SelColor;
        if (marked && !selected)
            opt->backgroundBrush = mark;
        // cellColor's colours come after the mark, so its background wins; a font colour replaces
        // both the normal and the highlighted text colour and so shows on selected rows too.
        const TCellColor c =
            cellColor(view_, rowOf(index.model(), index.row()), selected, marked, StartDate);
        if (c.font.isValid()) {
            opt->palette.setColor(QPalette::Text, c.font);
            opt->palette.setColor(QPalette::HighlightedText, c.font);
        }
        if (c.back.isValid())
            opt->backgroundBrush = c.back;
        if (c.bold)
            opt->font.setBold(true);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* ds = qobject_cast<const TListDataset*>(index.model());
        // Only dataset models have field names for their columns; the summary grid's model gives
        // an empty field and never shows icons.
        const QString field = ds ? ds->columnField(index.column()) : QString();
        const TCellIcon icon =
            field.isEmpty() ? TCellIcon{} : cellIcon(view_, field, rowOf(ds, index.row()));
        // List 0 means no icon: the cell is painted normally, text included.
        if (icon.list == 0) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        // An icon cell shows only the row's background and the picture.
        QStyleOptionViewItem opt = option;
        // The style is built again to get the cellColor background; the cell's text is never drawn
        // here.
        initStyleOption(&opt, index);
        if (opt.state & QStyle::State_Selected)
            p->fillRect(option.rect, opt.palette.brush(QPalette::Highlight));
        else if (opt.backgroundBrush.style() != Qt::NoBrush)
            p->fillRect(option.rect, opt.backgroundBrush);
        // The picture is placed across the cell by iconX and at the cell's top.
        p->drawPixmap(iconX(option.rect.left(), option.rect.width()), option.rect.top(),
                      listIcon(icon.list, icon.index));
    }

private:
    int view_;
    QTableView* grid_;
};

// Captions of the list columns, and which of them hold money or quantities.
struct TColumnCaption {
    const char* field;
    const char* title;
    TColKind kind;
};

// Looked up by field name; the same caption may serve two fields, as "Azonosító" and "Fizetett"
// do.
const TColumnCaption kCaptions[] = {
    {"cikkszam", "Cikkszám", TColKind::Plain},
    {"cikkszam_nev", "Megnevezés", TColKind::Plain},
    {"kategoria", "Kategória", TColKind::Plain},
    {"mert", "Me.", TColKind::Plain},
    {"afakulcs", "ÁFA %", TColKind::Plain},
    {"netto", "Nettó", TColKind::Money},
    {"brutto", "Bruttó", TColKind::Money},
    {"figyelmeztet", "Figy.", TColKind::Plain},
    {"ugyfel_nev", "Név", TColKind::Plain},
    {"ugyfelkod", "Kód", TColKind::Plain},
    {"mobtel", "Mobil", TColKind::Plain},
    {"fiztip_nev", "Fizetési mód", TColKind::Plain},
    {"szla_orsz", "Ország", TColKind::Plain},
    {"irszvaroscim", "Cím", TColKind::Plain},
    {"csoport_nev", "Csoport", TColKind::Plain},
    {"adoszam", "Adószám", TColKind::Plain},
    {"maganszemely", "Magánsz.", TColKind::Plain},
    {"szla", "Azonosító", TColKind::Plain},
    {"szlastr", "Bizonylatszám", TColKind::Plain},
    {"vat", "Deviza", TColKind::Plain},
    {"dat_kiadva", "Kelte", TColKind::Plain},
    {"dat_szallhat", "Teljesítés", TColKind::Plain},
    {"dat_fizhat", "Fiz. határidő", TColKind::Plain},
    {"dat_konyvelve", "Könyvelve", TColKind::Plain},
    {"letrehozva", "Létrehozva", TColKind::Plain},
    {"penzfizetve", "Fizetett", TColKind::Money},
    {"fizetett", "Fizetett", TColKind::Money},
    {"hatralek", "Hátralék", TColKind::Money},
    {"afa", "ÁFA", TColKind::Money},
    {"kellpirel", "NAV", TColKind::Plain},
    {"nav1", "NAV állapot", TColKind::Plain},
    {"nav2", "NAV eredmény", TColKind::Plain},
    {"fizetve", "Fiz.", TColKind::Plain},
    {"fa", "FA", TColKind::Plain},
    {"szallev", "Szállítólevél", TColKind::Plain},
    {"megjegyzes", "Megjegyzés", TColKind::Plain},
    {"cmr", "Azonosító", TColKind::Plain},
    {"sorszamstr", "Sorszám", TColKind::Plain},
    {"kiallitas_ido_21", "Kiállítva", TColKind::Plain},
    {"atvevo_2str", "Átvevő", TColKind::Plain},
    {"aruatvethely_4str", "Átvétel helye", TColKind::Plain},
    {"fuvaros1_16str", "Fuvarozó", TColKind::Plain},
    {"jarmu_251", "Jármű", TColKind::Plain},
    {"rendszam_251", "Rendszám", TColKind::Plain},
    {"raksuly_251", "Súly", TColKind::Quantity},
    {"sor", "Sor", TColKind::Plain},
    {"egysar", "Egységár", TColKind::Money},
    {"brutegysar", "Br. egységár", TColKind::Money},
    {"db", "Mennyiség", TColKind::Quantity},
};

// A linear search; an unknown field gives nullptr.
const TColumnCaption* captionOf(const QString& field) {
    for (const TColumnCaption& c : kCaptions)
        if (field == QLatin1String(c.field))
            return &c;
    return nullptr;
}

// A width of at least 1 is fixed pixels, below 1 a share; example: 48 gives 48 pixels, 0.2 a share
// of 0.2, and a column without a width gets a share of 0.1.
QList<TListColumn> cols(const QStringList& fields, const QList<double>& widths) {
    QList<TListColumn> out;
    for (int i = 0; i < fields.size(); ++i) {
        TListColumn c;
        c.field = fields[i];
        const TColumnCaption* cap = captionOf(c.field);
        // The free column of the invoice list may name any column of szla.
        c.title = cap ? QString::fromUtf8(cap->title) : QStringLiteral("Egyéb adat");
        c.kind = cap ? cap->kind : TColKind::Plain;
        const double w = i < widths.size() ? widths[i] : 0.1;
        if (w >= 1)
            c.pixels = int(w);
        else
            c.share = w;
        out << c;
    }
    return out;
}

struct TGridCols {
    QList<TListColumn> cols;
    int reserved;
};

// Each case gives its columns and the number stored as the dataset's reserved value; for the
// invoice list freeField becomes the seventh column.
TGridCols gridCols(int view, const QString& freeField) {
    switch (view) {
    case ViewCikk:
        return {cols({"cikkszam", "cikkszam_nev", "kategoria", "mert", "afakulcs", "netto",
                      "brutto", "figyelmeztet"},
                     {0.2, 0.3, 0.1, 0.1, 0.1, 0.1, 0.1, 48}),
                92};
    case ViewVevo:
        return {cols({"ugyfel_nev", "ugyfelkod", "mobtel", "fiztip_nev", "szla_orsz",
                      "irszvaroscim", "csoport_nev", "adoszam", "maganszemely", "figyelmeztet"},
                     {0.22, 0.05, 0.15, 0.1, 0.05, 0.23, 0.1, 0.1, 48, 48}),
                140};
    case ViewSzla:
        return {cols({"szla", "szlastr", "vat", "ugyfel_nev", "dat_kiadva", "fiztip_nev", freeField,
                      "netto", "brutto", "fizetett", "kellpirel", "nav1", "nav2", "fizetve", "fa",
                      "figyelmeztet"},
                     {0.05, 0.1, 0.04, 0.2, 0.09, 0.09, 0.09, 0.08, 0.08, 0.08, 32, 0.05, 0.05, 32,
                      32, 32}),
                175};
    case ViewSzallev:
        return {cols({"szla", "szlastr", "szallev", "ugyfel_nev", "dat_kiadva", "netto", "brutto",
                      "figyelmeztet"},
                     {0.1, 0.15, 0.1, 0.3, 0.15, 0.1, 0.1, 48}),
                92};
    case ViewCmr:
        return {cols({"cmr", "sorszamstr", "kiallitas_ido_21", "atvevo_2str", "aruatvethely_4str",
                      "fuvaros1_16str", "jarmu_251", "rendszam_251", "raksuly_251"},
                     {0.05, 0.1, 0.1, 0.2, 0.16, 0.2, 0.07, 0.07, 0.05}),
                44};
    case ViewArajanlat:
        return {cols({"szla", "szlastr", "vat", "ugyfel_nev", "fiztip_nev", "dat_kiadva", "netto",
                      "brutto", "fa", "figyelmeztet"},
                     {0.05, 0.1, 0.1, 0.3, 0.15, 0.1, 0.1, 0.1, 48, 48}),
                140};
    // Every document view not named above, with 32-pixel icon columns and 108 reserved.
    default:
        return {cols({"szla", "szlastr", "vat", "ugyfel_nev", "fiztip_nev", "dat_kiadva", "netto",
                      "brutto", "fa", "figyelmeztet"},
                     {0.05, 0.1, 0.1, 0.3, 0.15, 0.1, 0.1, 0.1, 32, 32}),
                108};
    }
}

// An empty setting falls back to the built-in pattern; quantityFormat works the same way.
QString moneyFormat() {
    return Beall.Formatft.isEmpty() ? QStringLiteral("### ### ##0.00") : Beall.Formatft;
}

QString quantityFormat() {
    return Beall.Formatdb.isEmpty() ? QStringLiteral("### ### ##0.###") : Beall.Formatdb;
}

// Only letters, digits and underscores, and never empty; names are checked this way before they go
// into SQL text; example: "dat_szallhat" passes, "netto desc" fails on the space.
bool plainIdentifier(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// The invoice list's filter commands and the choice each stands for.
const QPair<const char*, DocFilter> kInvoiceFilters[] = {
    {"aSzur0", DocFilter::MaiNap},       {"aSzur1", DocFilter::UtolsoHonap},
    {"aSzur2", DocFilter::Osszes},       {"aSzur3", DocFilter::NemTeljElo},
    {"aSzur4", DocFilter::Idoszak},      {"aSzur5", DocFilter::Konyveletlen},
    {"aSzur6", DocFilter::IdoszakTelep}, {"aSzur7", DocFilter::Kifizetetlen},
    {"aSzur8", DocFilter::Lejart}};

} // namespace

// The table is indexed by view with no range check, so view must lie within the nine entries;
// example: the view at index 3 gives 9, that is aSzurMod91 and aSzurMod92.
int searchModeActionNumber(int view) {
    // Action name suffix of each list's "Keresés"/"Szűrés" pair.
    static const int n[] = {1, 2, 3, 9, 4, 6, 5, 8, 10};
    return n[view];
}

// ---- building ----

TListController::TListController(QWidget* parent, ActionLookup actionOf)
    : QObject(parent), parent_(parent), actionOf_(std::move(actionOf)) {
    // Every list starts in filter mode except the CMR list.
    for (bool& f : FilterMode)
        f = true;
    FilterMode[ViewCmr] = false;
    ListSortFields[ViewCikk] = QStringLiteral("cikkszam");
    ListSortFields[ViewVevo] = QStringLiteral("ugyfel_nev");
    // The document views all sort by their key column at start.
    for (int v = ViewSzla; v < ViewCount; ++v)
        ListSortFields[v] = keyColumnOf(v);

    TabControl1 = new QTabBar(parent);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    split_ = new QSplitter(Qt::Vertical, parent);
    stack_ = new QStackedWidget(split_);
    split_->addWidget(stack_);

    // Four list datasets serve the nine views: TblSzla is shared by every document view; only it
    // gets a fifth argument.
    TblCikkszam = new TListDataset(QStringLiteral("TblCikkszam"), cikkSqlLines(),
                                   QStringLiteral("cikkszam"), QString(), this);
    TblVevo = new TListDataset(QStringLiteral("TblVevo"), vevoSqlLines(), QStringLiteral("ugyfel"),
                               QString(), this);
    TblSzla = new TListDataset(QStringLiteral("TblSzla"), szlaSqlLines(), QStringLiteral("szla"),
                               QStringLiteral("szla"), this);
    TblCmr = new TListDataset(QStringLiteral("TblCmr"), cmrSqlLines(), QStringLiteral("cmr"),
                              QString(), this);
    QryBetekinto = new TListDataset(QStringLiteral("QryBetekinto"), betekintoSqlLines(),
                                    QStringLiteral("sor"), QString(), this);
    QryBetekinto->setColumns(cols({"sor", "cikkszam", "cikkszam_nev", "egysar", "brutegysar", "db",
                                   "netto", "brutto", "megjegyzes"},
                                  {0.05, 0.1, 0.25, 0.08, 0.08, 0.08, 0.08, 0.08, 0.2}),
                             44);
    // A list's panel and grid are made when the list is first shown or
    // reached (panel()): a start builds only the list it shows.
    applyColumns(ViewCikk);
    applyColumns(ViewVevo);
    applyColumns(ViewCmr);

    // The preview and the summary panels sit under the stacked lists in the splitter, both hidden
    // at start.
    pBetekinto = new QFrame(split_);
    pBetekinto->setObjectName(QStringLiteral("pBetekinto"));
    auto* bl = new QVBoxLayout(pBetekinto);
    bl->addWidget(new QLabel(QStringLiteral("Betekintő"), pBetekinto));
    previewGrid_ = new QTableView(pBetekinto);
    previewGrid_->setObjectName(QStringLiteral("DBGridBetekinto"));
    previewGrid_->setModel(QryBetekinto);
    bl->addWidget(previewGrid_);
    pBetekinto->hide();
    split_->addWidget(pBetekinto);

    pOsszesito = new QFrame(split_);
    pOsszesito->setObjectName(QStringLiteral("pOsszesito"));
    auto* ol = new QVBoxLayout(pOsszesito);
    ol->addWidget(new QLabel(QStringLiteral("Összesítő"), pOsszesito));
    auto* bar = new QHBoxLayout;
    DateTimePicker1 = new TDatumMezo(pOsszesito);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new TDatumMezo(pOsszesito);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    // Both pickers open a calendar and show the same date format.
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        bar->addWidget(d);
    }
    // Its command is set once the actions exist.
    ujIdoszak_ = new QToolButton(pOsszesito);
    ujIdoszak_->setObjectName(QStringLiteral("BtnUjIdoszak"));
    bar->addWidget(ujIdoszak_);
    osszNyom_ = new QToolButton(pOsszesito);
    osszNyom_->setObjectName(QStringLiteral("BtnOsszNyom"));
    bar->addWidget(osszNyom_);
    bar->addStretch();
    ol->addLayout(bar);
    QryOsszesito = new QStandardItemModel(this);
    QryOsszesito->setObjectName(QStringLiteral("QryOsszesito"));
    summaryGrid_ = new QTableView(pOsszesito);
    summaryGrid_->setObjectName(QStringLiteral("DBGridOsszesito"));
    summaryGrid_->setModel(QryOsszesito);
    // The summary grid uses the kSummaryGrid rules of the delegate.
    summaryGrid_->setItemDelegate(new TListDelegate(kSummaryGrid, summaryGrid_));
    ol->addWidget(summaryGrid_);
    pOsszesito->hide();
    split_->addWidget(pOsszesito);

    // The "quiet" property stops this handler while code sets the index itself (selectView,
    // setTabs); a click on the tab already shown does nothing.
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i != lastView_ && TabControl1->property("quiet").toBool() == false)
            NezetValt(i);
    });
    for (TListDataset* d : {TblCikkszam, TblVevo, TblSzla, TblCmr}) {
        connect(d, &TListDataset::currentChanged, this,
                [this] { onCurrentChanged(currentView()); });
        // The count arrives after the rows; since TblSzla is shared, any document view in front
        // matches it.
        connect(d, &TListDataset::countArrived, this, [this, d] {
            if (dataset(currentView()) == d)
                emit statusText(0, d->countText());
        });
        // The columns are fitted again once the rows are shown: a document
        // number read after the first fit is never cut short.
        connect(d, &TListDataset::opened, this, [this, d] {
            if (dataset(currentView()) == d)
                QTimer::singleShot(0, this, [this] { OszlopSzelesseg(); });
        });
    }
}

QWidget* TListController::listArea() const {
    return split_;
}

// Called only from panel(), on the first use of a view; object names count from 1, so view 0 has
// Edit1 and DBGrid1.
void TListController::buildPanel(int view) {
    auto* panel = new QWidget(stack_);
    panels_[view] = panel;
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    edits_[view] = new QLineEdit(panel);
    edits_[view]->setObjectName(QStringLiteral("Edit%1").arg(view + 1));
    // The event filter catches the box's shortcut keys and the keys it hands to the grid.
    edits_[view]->installEventFilter(this);
    top->addWidget(edits_[view], 1);
    if (view == ViewCikk || view == ViewVevo) {
        showAll_[view] = new QCheckBox(QStringLiteral("Összes látszik"), panel);
        // Its visibility comes from showAllOffered_, so applySettings works whether it runs before
        // or after the panel exists.
        showAll_[view]->setVisible(showAllOffered_[view]);
        connect(showAll_[view], &QCheckBox::toggled, this, [this, view](bool on) {
            (view == ViewCikk ? ShowAllItems : ShowAllCustomers) = on;
            edits_[view]->clear();
            searchChanged(view, QString());
            edits_[view]->setFocus();
        });
        top->addWidget(showAll_[view]);
    }
    lay->addLayout(top);
    auto* grid = new QTableView(panel);
    grid->setObjectName(QStringLiteral("DBGrid%1").arg(view + 1));
    grid->setModel(dataset(view));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setItemDelegate(new TListDelegate(view, grid));
    grid->installEventFilter(this);
    grids_[view] = grid;
    lay->addWidget(grid, 1);
    connect(edits_[view], &QLineEdit::textChanged, this,
            [this, view](const QString& t) { searchChanged(view, t); });
    // A header click sorts by that column's field; sortBy refuses a name that is not a plain
    // identifier.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, view](int c) {
        if (const TListDataset* d = dataset(view))
            sortBy(view, d->columnField(c));
    });
    // The grid's current row is the list's current row: a click, the arrow
    // keys, the wheel and a right click move it, and every command, the
    // status bar, the remembered row, the preview and the summary read it.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, view](const QModelIndex& cur) {
                TListDataset* d = dataset(view);
                // Rows are copied into the dataset only for the shown view and an open dataset.
                if (d != nullptr && d->isOpen() && cur.isValid() && view == currentView())
                    d->setCurrent(cur.row());
            });
    // A double click runs the edit command itself, with its right test.
    connect(grid, &QTableView::doubleClicked, this, [this, view](const QModelIndex& index) {
        if (!index.isValid() || view != currentView())
            return;
        if (TListDataset* d = dataset(view); d != nullptr && d->isOpen())
            d->setCurrent(index.row());
        // What runs is left to whoever listens to editRequested.
        emit editRequested();
    });
    stack_->addWidget(panel);
    // The focus order is that of panels made with the window: the tab bar,
    // the search box, the check box, the grid.
    QWidget::setTabOrder(TabControl1, edits_[view]);
    QWidget* beforeGrid = edits_[view];
    if (view == ViewCikk || view == ViewVevo) {
        QWidget::setTabOrder(beforeGrid, showAll_[view]);
        beforeGrid = showAll_[view];
    }
    QWidget::setTabOrder(beforeGrid, grid);
    // Emitted once the panel is in the stack and its focus order set.
    emit panelBuilt(view);
}

void TListController::applyColumns(int view) {
    // The free column is Beall.Szlaszabadmezo only when it is a plain identifier, else
    // "dat_szallhat".
    const QString free = plainIdentifier(Beall.Szlaszabadmezo) ? Beall.Szlaszabadmezo
                                                               : QStringLiteral("dat_szallhat");
    TListDataset* d = dataset(view);
    if (d == nullptr)
        return;
    if (d == TblSzla) {
        // szla is wide: pages carry what the grids, colours and status bar
        // show; other fields of the current row are read by its key.
        QStringList fields = {
            "szla",          "szlastr",    "szlatip",  "vat",        "ugyfel",    "ugyfel_nev",
            "dat_kiadva",    "dat_fizhat", "fiztip",   "fiztip_nev", "netto",     "brutto",
            "penzfizetve",   "kellpirel",  "nav1",     "nav2",       "fizetve",   "fa",
            "figyelmeztet",  "szallev",    "storno",   "konyvelve",  "teljesult", "letrehozva",
            "dat_konyvelve", "eredetistr", "telephely"};
        // Example: "dat_szallhat" is not in the list, so it is added and selected as
        // szla.dat_szallhat; a field already present is not selected twice.
        if (!fields.contains(free))
            fields << free;
        QStringList select;
        for (const QString& f : fields)
            select << "szla." + f;
        // "Fizetett" is the money received: the stored paid amount (a
        // document paid in cash rounded to five forints holds its total
        // plus the rounding).
        select << "szla.penzfizetve AS fizetett"
               << "fiztip.pirel pirelfiztip"
               // A cancelled document and one of a kind that cancels
               // (szlatip.sztorno) owe nothing; what is due is the gross
               // plus the cash rounding.
               << "IF((szla.storno = 'I') OR szla.szlatip IN (SELECT t.szlatip FROM szlatip t "
                  "WHERE t.sztorno = 'I'), 0, szla.brutto + szla.kerek - szla.penzfizetve) AS "
                  "hatralek";
        // The page statement is the fields joined with commas.
        d->setPageSelect(select.join(QStringLiteral(", ")));
    }
    const TGridCols g = gridCols(view, free);
    d->setColumns(g.cols, g.reserved);
    d->setFormats(moneyFormat(), quantityFormat());
    // The fit is of the shown view, which may differ from view.
    OszlopSzelesseg();
}

void TListController::OszlopSzelesseg() {
    const int v = currentView();
    // qBound keeps the index in range; for an out-of-range view dataset gives nullptr and nothing
    // is fitted.
    QTableView* g = grids_[qBound(0, v, ViewCount - 1)];
    const TListDataset* d = dataset(v);
    if (g == nullptr || d == nullptr)
        return;
    // The width passed is the grid's viewport plus 40 pixels.
    fitListColumns(g, d->columns(), g->viewport()->width() + 40, d->reserved());
}

namespace {

// Editing keys a search box keeps; every other Ctrl or Alt combination is
// a command of the window (Ctrl+E, Ctrl+K...), which the line edit would
// otherwise take for its own line-editing bindings.
bool searchBoxKeepsKey(const QKeyEvent* key) {
    // Only Ctrl and Alt count, so Shift alone keeps the key; example: Ctrl+C stays in the box,
    // while Ctrl+E, any Alt key and Ctrl+Alt go to the window.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier)
        return true;
    if (mods != Qt::ControlModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
    case Qt::Key_Y:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TListController::eventFilter(QObject* obj, QEvent* event) {
    // Filtering the override out unaccepted keeps it from the line edit, which would take it, so
    // the window's shortcut fires instead.
    if (event->type() == QEvent::ShortcutOverride) {
        for (int v = 0; v < ViewCount; ++v)
            if (obj == edits_[v] && !searchBoxKeepsKey(static_cast<QKeyEvent*>(event))) {
                event->ignore();
                return true;
            }
        return QObject::eventFilter(obj, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(obj, event);
    auto* key = static_cast<QKeyEvent*>(event);
    for (int v = 0; v < ViewCount; ++v) {
        // Keypad Enter carries the keypad modifier, which is masked off; any other modifier lets
        // the key through.
        if (obj == grids_[v] && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Enter on a row does what a double click does (the keypad's
            // Enter carries the keypad modifier).
            const QModelIndex current = grids_[v]->currentIndex();
            if (current.isValid())
                emit grids_[v]->doubleClicked(current);
            return true;
        }
        if (obj == edits_[v]) {
            const int k = key->key();
            // Arrow and page keys move the focus to the grid; returning false still lets the box
            // get the key.
            if (k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Up ||
                k == Qt::Key_Down)
                grids_[v]->setFocus();
            return false;
        }
        if (obj == grids_[v]) {
            // A printable letter or digit typed in the grid starts a search: "K" puts "k" into the
            // box with the cursor after it, and its textChanged runs the search.
            const QString t = key->text().toLower();
            if (t.size() != 1)
                return false;
            const QChar c = t.at(0);
            // The Hungarian accented letters count along with a to z and the digits; anything else
            // stays with the grid.
            const bool typeAhead = c.isDigit() ||
                                   (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                   QStringLiteral("áéíóöőúüű").contains(c);
            if (!typeAhead)
                return false;
            edits_[v]->setFocus();
            edits_[v]->setText(QString(c));
            edits_[v]->setCursorPosition(1);
            return true;
        }
    }
    return QObject::eventFilter(obj, event);
}

// ---- views ----

TListDataset* TListController::dataset(int view) const {
    // Every document view shares TblSzla; a view out of range gives nullptr.
    switch (view) {
    case ViewCikk:
        return TblCikkszam;
    case ViewVevo:
        return TblVevo;
    case ViewCmr:
        return TblCmr;
    default:
        return view >= 0 && view < ViewCount ? TblSzla : nullptr;
    }
}

Result<SqlCond> TListController::SzlaWhereOf(int view, int site) const {
    // A failure to read the kinds becomes the result; whereCtx is copied, so the member is not
    // changed.
    const Result<QList<DocKind>> kinds = kindsWith(KindFlag::InvoiceList);
    if (!kinds)
        return Failure(kinds.error());
    TSzlaWhereCtx c = whereCtx;
    c.invoiceKinds = kinds.value();
    return szlaWhere(view, site, c);
}

void TListController::selectView(int view) {
    // A view beyond the tab count is a list that is switched off: the current view is switched to
    // again instead.
    if (view < 0 || view >= TabControl1->count()) {
        NezetValt(currentView());
        // The accounting vouchers' list, switched off in the settings, says
        // so and where it is switched on (its command stays on the tool bar).
        if (view == ViewSzB)
            msgInfo(QStringLiteral("A(z) „Számviteli bizonylatok” lista ki van kapcsolva. "
                                   "Bekapcsolása: Rendszer menü, „Beállítások”, „Általános "
                                   "beállítások” lap, „Egyéb bizonylattípus”: „Számviteli "
                                   "bizonylatok kiadhatóak”."),
                    TabControl1->window());
        return;
    }
    // Quiet, so the tab bar's signal does not run NezetValt a second time.
    TabControl1->setProperty("quiet", true);
    TabControl1->setCurrentIndex(view);
    TabControl1->setProperty("quiet", false);
    NezetValt(view);
}

void TListController::NezetValt(int view) {
    // The first status update after the switch is then kept from storing the row the new list
    // opens on as the remembered row.
    skipRemember_ = true;
    // All four are closed and only the shown one reopened, so at most one list is open.
    for (TListDataset* d : {TblCikkszam, TblVevo, TblSzla, TblCmr})
        d->close();
    // Items and customers have no lines, so the preview is hidden and its dataset closed.
    if (view == ViewCikk || view == ViewVevo) {
        pBetekinto->hide();
        QryBetekinto->close();
    }
    lastView_ = view;
    // The server date is read once, on the first switch with an open connection.
    if (whereCtx.serverDate.isNull() && mainConnectionOpen())
        whereCtx.serverDate = serverDate();
    TListDataset* d = dataset(view);
    stack_->setCurrentWidget(panel(view));
    if (QAction* a = action(QString::fromLatin1(viewDefOf(view).action)))
        a->setChecked(true);
    // The received invoices without Bejovotlathat stay closed and get no condition.
    const bool hidden = view == ViewBejovo && !Beall.Bejovotlathat;
    if (isDocView(view) && !hidden) {
        applyColumns(view);
        const Result<SqlCond> where = SzlaWhereOf(view);
        if (!where) {
            msgError(where.error(), parent_);
            return;
        }
        TblSzla->setWhere(where.value());
        TblSzla->setSearch(SqlCond());
    }
    if (!hidden)
        d->open();
    // The received list's sort mark appears only once it has been sorted by a header click.
    if (view != ViewBejovo || bejovoMarked_)
        gridMarkField(grids_[view], ListSortFields[view]);
    // RelocateOnSwitch is cleared by Ugrik and the customer history so their own row wins; it is
    // set again below.
    if (RelocateOnSwitch && d->isOpen() && RememberedKeys[view].isValid())
        d->locateKey(RememberedKeys[view]);
    // Focus goes only once the form is shown: to the search box for items, customers and CMR, to
    // the grid otherwise.
    if (FormShown && (view == ViewCikk || view == ViewVevo || view == ViewCmr))
        edits_[view]->setFocus();
    else if (FormShown)
        grids_[view]->setFocus();
    if (pOsszesito->isVisible())
        OsszesitoFrissit(view);
    OszlopSzelesseg();
    RelocateOnSwitch = true;
    StatuszFrissit(view);
}

void TListController::StatuszFrissit(int view) {
    const TListDataset* d = dataset(view);
    if (d == nullptr || !d->isOpen())
        return;
    emit statusText(0, d->countText());
    QString stamp;
    // Date-times are shown to the second; other values as their string.
    const auto text = [d](const char* f) {
        const QVariant v = d->value(QString::fromLatin1(f));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
        return v.toString();
    };
    switch (view) {
    case ViewCikk:
    case ViewVevo:
    case ViewSzB:
        stamp = text("letrehozva");
        break;
    case ViewCmr:
        stamp = text("rogzitve");
        break;
    default:
        // Document lists show the creation and booking stamps separated by " / "; the invoice list
        // adds the original document number after " - " when there is one.
        stamp = text("letrehozva") + QStringLiteral(" / ") + text("dat_konyvelve");
        if (view == ViewSzla && !text("eredetistr").isEmpty())
            stamp += QStringLiteral(" - ") + text("eredetistr");
    }
    emit statusText(2, stamp);
    if (skipRemember_) {
        skipRemember_ = false;
        return;
    }
    const QVariant key = d->currentKey();
    // A null key is stored invalid, so NezetValt does not relocate on it.
    RememberedKeys[view] = key.isNull() ? QVariant() : key;
}

void TListController::onCurrentChanged(int view) {
    TListDataset* d = dataset(view);
    if (d == nullptr || !d->isOpen())
        return;
    // The grid is moved only when its row differs, so the currentRowChanged handler does not loop.
    if (QTableView* g = grids_[view];
        g && d->current() >= 0 && g->currentIndex().row() != d->current())
        g->selectRow(d->current());
    StatuszFrissit(view);
    if ((view == ViewCikk || view == ViewVevo) && pOsszesito->isVisible())
        OsszesitoFrissit(view);
    // aCmrCsinal shows only when Vancmr is set and the current document is booked.
    if (d == TblSzla || d == TblCmr) {
        action("aCmrCsinal")
            ->setVisible(Beall.Vancmr && isBooked(d->value(QStringLiteral("konyvelve"))));
        // The preview reads the lines of the current invoice each time its row changes.
        if (pBetekinto->isVisible() && d == TblSzla) {
            QryBetekinto->setWhere(
                SqlBuilder().add(QStringLiteral("szla = ?"), d->currentKey()).cond());
            QryBetekinto->open();
        }
    }
}

QVariant TListController::currentKey(int view) const {
    const TListDataset* d = dataset(view);
    const QVariant k = d && d->isOpen() ? d->currentKey() : QVariant();
    if (k.isValid() && !k.isNull())
        return k;
    // With no usable key, items give an empty string and every other view 0, never an invalid
    // value.
    return view == ViewCikk ? QVariant(QString()) : QVariant(0);
}

int TListController::currentDocKey() const {
    const int v = currentView();
    return isDocView(v) ? currentKey(v).toInt() : 0;
}

void TListController::Frissit() {
    if (TListDataset* d = dataset(currentView()); d && d->isOpen())
        d->refresh();
}

void TListController::Ugrik() {
    const int v = currentView();
    // Only views numbered from ViewSzla through ViewCmr; the open dataset of TblSzla and TblCmr
    // gives the customer.
    if (v < ViewSzla || v > ViewCmr)
        return;
    const int key = TblSzla->isOpen() ? TblSzla->value(QStringLiteral("ugyfel")).toInt()
                                      : TblCmr->value(QStringLiteral("ugyfel")).toInt();
    if (key == 0)
        return;
    // Cleared, so the customer list does not go to its remembered row before locateKey.
    RelocateOnSwitch = false;
    selectView(ViewVevo);
    TblVevo->locateKey(key);
}

// ---- filters, search, sorting ----

void TListController::setDocFilter(int view, DocFilter f) {
    // Each list keeps its own filter; other views change nothing.
    switch (view) {
    case ViewSzla:
        whereCtx.invoiceFilter = f;
        break;
    case ViewBejovo:
        whereCtx.receivedFilter = f;
        break;
    case ViewProforma:
        whereCtx.proformaFilter = f;
        break;
    case ViewArajanlat:
        whereCtx.offerFilter = f;
        break;
    default:
        return;
    }
    // Only a shown document view is re-read, with its own condition; otherwise the filter applies
    // on the next switch.
    const int shown = currentView();
    if (!isDocView(shown))
        return;
    TblSzla->close();
    const Result<SqlCond> where = SzlaWhereOf(shown);
    if (!where) {
        msgError(where.error(), parent_);
        return;
    }
    TblSzla->setWhere(where.value());
    // A filter change clears any search condition.
    TblSzla->setSearch(SqlCond());
    TblSzla->open();
}

void TListController::setKindFilter(const QString& kind) {
    whereCtx.kindFilter = kind;
    // The kind filter re-reads under the invoice filter in force.
    setDocFilter(ViewSzla, whereCtx.invoiceFilter);
}

void TListController::setPeriod(const QDate& from, const QDate& to) {
    whereCtx.periodFrom = from;
    whereCtx.periodTo = to;
    // The command is marked here as this method may run without a click.
    action("aSzur4")->setChecked(true);
    setDocFilter(ViewSzla, DocFilter::Idoszak);
}

void TListController::setPeriodSite(const QDate& from, const QDate& to, int site) {
    whereCtx.periodFrom = from;
    whereCtx.periodTo = to;
    whereCtx.periodSite = site;
    action("aSzur6")->setChecked(true);
    setDocFilter(ViewSzla, DocFilter::IdoszakTelep);
}

void TListController::setSearchMode(int view, bool filter) {
    markSearchMode(view, filter);
    searchBox(view)->clear();
    searchBox(view)->setFocus();
}

void TListController::markSearchMode(int view, bool filter) {
    FilterMode[view] = filter;
    // Example: a view whose number is 9 with filter set checks aSzurMod92, and search mode checks
    // aSzurMod91.
    const int n = searchModeActionNumber(view);
    action(QStringLiteral("aSzurMod%1%2").arg(n).arg(filter ? 2 : 1))->setChecked(true);
}

void TListController::searchChanged(int view, const QString& text) {
    // Only the shown list follows its box.
    if (view != currentView())
        return;
    TListDataset* d = dataset(view);
    // Each branch re-reads the list with one statement; its count follows
    // on a connection of its own.
    const auto requery = [d](const SqlCond& where, const SqlCond& search) {
        d->close();
        d->setWhere(where);
        d->setSearch(search);
        d->open();
    };
    if (view == ViewCikk || view == ViewVevo) {
        const bool items = view == ViewCikk;
        QString where;
        SqlCond search;
        // When masterSearchCondition returns false the list is not re-read.
        if (masterSearchCondition(
                view, text, items ? Beall.Cikktorzslatszik : Beall.Ugyfeltorzslatszik,
                items ? ShowAllItems : ShowAllCustomers, FilterMode[view], &where, &search))
            requery({where, {}}, search);
    } else if (view == ViewCmr) {
        // In search mode the CMR list is not re-read; only the locate below moves its row.
        if (FilterMode[view])
            requery({kCmrBaseWhere, {}}, cmrSearchCondition(text));
    } else if (FilterMode[view]) {
        if (view == ViewBejovo && !Beall.Bejovotlathat)
            return;
        const Result<SqlCond> where = SzlaWhereOf(view);
        if (!where) {
            msgError(where.error(), parent_);
            return;
        }
        // The last argument is true unless the list's condition already narrows the issue date.
        requery(where.value(),
                documentSearchCondition(view, text, !szlaWhereNarrowsIssueDate(view, whereCtx)));
    }
    // In both modes the row then moves to the first whose sort field starts with the text.
    if (d->isOpen())
        d->locatePrefix(ListSortFields[view], text);
}

void TListController::sortBy(int view, const QString& column) {
    TListDataset* d = dataset(view);
    // A name that is not a plain identifier never reaches the order text.
    if (d == nullptr || !plainIdentifier(column))
        return;
    // "Fizetett" is worked out for the page: it sorts by the stored amount,
    // which the keyset pages read too.
    const QString sortColumn =
        column == QLatin1String("fizetett") ? QStringLiteral("penzfizetve") : column;
    // The order is set on the statement before the reopen, so the rows come back sorted.
    sqlSetOrder(d->sql(), orderColumns(view, sortColumn));
    // A list that is not shown (the received invoices without their right)
    // stays closed; it opens sorted when it is shown.
    if (d->isOpen()) {
        d->close();
        d->open();
    }
    ListSortFields[view] = column;
    // Once set, bejovoMarked_ stays set.
    bejovoMarked_ = bejovoMarked_ || view == ViewBejovo;
    gridMarkField(grid(view), column);
    searchBox(view)->setFocus();
    // The customer box keeps its text unselected.
    if (view != ViewVevo)
        searchBox(view)->selectAll();
}

// ---- summary ----

void TListController::ToggleOsszesito() {
    // The summary is cleared both when hidden and when shown.
    QryOsszesito->clear();
    pOsszesito->setVisible(!pOsszesito->isVisible());
    if (pOsszesito->isVisible())
        OsszesitoFrissit(currentView());
    OszlopSzelesseg();
}

void TListController::OsszesitoFrissit(int view) {
    QryOsszesito->clear();
    // The item and customer come from their datasets only when open; NezetValt leaves only the
    // shown list open, so in other views they are empty or 0.
    const QString item = TblCikkszam->isOpen()
                             ? TblCikkszam->value(QStringLiteral("cikkszam")).toString()
                             : QString();
    const int customer = TblVevo->isOpen() ? TblVevo->value(QStringLiteral("ugyfel")).toInt() : 0;
    // The procedure is named by the view's number: view 2 calls sp_osszesito2 with the two dates,
    // the item and the customer.
    const QString call = "CALL sp_osszesito" + QString::number(view) + "(?, ?, ?, ?);";
    // Quantities and amounts as the server's exact decimals.
    const QList<QSqlRecord> rows =
        sqlRows(call, {DateTimePicker1->date(), DateTimePicker2->date(), item, customer});
    const QStringList fields = {"sor", "cikkszam", "cikkszam_nev", "db", "netto", "brutto", "vat"};
    const QStringList captions = {"",      "Azonosító", "Megnevezés", "Mennyiség",
                                  "Nettó", "Bruttó",    "Devizanem"};
    QryOsszesito->setColumnCount(fields.size());
    for (int c = 0; c < fields.size(); ++c) {
        QryOsszesito->setHeaderData(c, Qt::Horizontal, captions[c]);
        // The field names go under kFieldNameRole so the delegate's rowOf can find values by name.
        QryOsszesito->setHeaderData(c, Qt::Horizontal, fields[c], kFieldNameRole);
    }
    for (const QSqlRecord& rec : rows) {
        QList<QStandardItem*> row;
        for (const QString& f : fields) {
            auto* it = new QStandardItem;
            const QVariant v = rec.value(f);
            it->setData(v, Qt::EditRole);
            it->setData(v, Qt::UserRole); // the figure as the server gave it
            if (f == QLatin1String("db"))
                it->setData(listNumberText(v, quantityFormat()), Qt::DisplayRole);
            else if (f == QLatin1String("netto") || f == QLatin1String("brutto"))
                it->setData(listNumberText(v, moneyFormat(), 2), Qt::DisplayRole);
            if (f == QLatin1String("db") || f == QLatin1String("netto") ||
                f == QLatin1String("brutto"))
                it->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
            row << it;
        }
        QryOsszesito->appendRow(row);
    }
    // Column 0 ("sor") is hidden but still read through rowOf.
    summaryGrid_->setColumnHidden(0, true);
}

// ---- accessors and settings ----

QWidget* TListController::panel(int view) {
    // A view out of range gives nullptr; the panel is built on its first request.
    if (view < 0 || view >= ViewCount)
        return nullptr;
    if (panels_[view] == nullptr)
        buildPanel(view);
    return panels_[view];
}

QTableView* TListController::grid(int view) {
    // grid() and searchBox() build the panel when it does not exist yet.
    return panel(view) != nullptr ? grids_[view] : nullptr;
}

QLineEdit* TListController::searchBox(int view) {
    return panel(view) != nullptr ? edits_[view] : nullptr;
}

void TListController::setUserContext(bool globalView, bool lookBack, int site) {
    whereCtx.globalView = globalView;
    whereCtx.lookBack = lookBack;
    whereCtx.userSite = site;
}

void TListController::setStartSearchModes(bool cikk, bool vevo, bool szla) {
    FilterMode[ViewCikk] = cikk;
    FilterMode[ViewVevo] = vevo;
    FilterMode[ViewSzla] = szla;
    // Only the commands are marked: the search boxes are empty, and the
    // start puts the focus into the first list's box.
    for (int v : {ViewCikk, ViewVevo, ViewSzla})
        if (!FilterMode[v])
            markSearchMode(v, false);
}

void TListController::setTabs(const QStringList& captions) {
    // Quiet while rebuilding, so removing and adding tabs switches no view; the bar ends on the
    // first tab without NezetValt.
    TabControl1->setProperty("quiet", true);
    while (TabControl1->count() > 0)
        TabControl1->removeTab(0);
    for (const QString& t : captions)
        TabControl1->addTab(t);
    TabControl1->setCurrentIndex(0);
    TabControl1->setProperty("quiet", false);
}

void TListController::setSummaryPeriod(const QDate& from, const QDate& to, bool editable) {
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    DateTimePicker1->setEnabled(editable);
    DateTimePicker2->setEnabled(editable);
}

void TListController::setSummaryActions(QAction* newPeriod, QAction* print) {
    ujIdoszak_->setDefaultAction(newPeriod);
    osszNyom_->setDefaultAction(print);
}

void TListController::applySettings() {
    QryBetekinto->setFormats(moneyFormat(), quantityFormat());
    // A master list not shown by default gets an always-false condition, so it opens empty; the
    // show-all check box is offered instead.
    if (!Beall.Cikktorzslatszik)
        sqlAddWhere(TblCikkszam->sql(), QStringLiteral(" AND (1 = 2)"));
    if (!Beall.Ugyfeltorzslatszik)
        sqlAddWhere(TblVevo->sql(), QStringLiteral(" AND (1 = 2)"));
    showAllOffered_[ViewCikk] = !Beall.Cikktorzslatszik;
    showAllOffered_[ViewVevo] = !Beall.Ugyfeltorzslatszik;
    for (int v : {ViewCikk, ViewVevo})
        if (showAll_[v] != nullptr)
            showAll_[v]->setVisible(showAllOffered_[v]);
    // The invoice columns are built again, as the free column and the formats come from the
    // settings.
    applyColumns(ViewSzla);
}

void TListController::closeAll() {
    // The preview's dataset is closed too.
    for (TListDataset* d : {TblCikkszam, TblVevo, TblSzla, TblCmr, QryBetekinto})
        d->close();
}

void TListController::relocate(int view, const QVariant& key) {
    TListDataset* d = dataset(view);
    if (d == nullptr || !d->isOpen())
        return;
    d->refresh();
    // Keys 0, "0" and -1 only refresh the list and do not move its row.
    if (key.isValid() && !key.isNull() && key.toString() != QLatin1String("0") && key.toInt() != -1)
        d->locateKey(key);
}

void TListController::markInvoiceFilter() {
    // Each filter command equal to the filter in force is checked.
    for (const auto& f : kInvoiceFilters)
        if (f.second == whereCtx.invoiceFilter)
            action(QString::fromLatin1(f.first))->setChecked(true);
}

void TListController::setStartFilter(DocFilter f) {
    whereCtx.invoiceFilter = f;
    markInvoiceFilter();
}

// The period commands mark themselves when clicked: a cancel or a refusal
// marks the choice that stays in force again.
void TListController::askPeriod() {
    // Both ends start at the server date read in NezetValt.
    QDate from = whereCtx.serverDate, to = whereCtx.serverDate;
    if (inpPeriod(from, to))
        setPeriod(from, to);
    else
        markInvoiceFilter();
}

void TListController::askPeriodSite() {
    // Without Globalnezet the choice is refused with kNoRightText and the filter in force marked
    // again.
    if (!Beall.Globalnezet) {
        markInvoiceFilter();
        msgError(kNoRightText, parent_);
        return;
    }
    const int site = telephelyValasztas(parent_);
    QDate from = whereCtx.serverDate, to = whereCtx.serverDate;
    // A negative site from the chooser cancels, as does a cancelled period.
    if (site >= 0 && inpPeriod(from, to))
        setPeriodSite(from, to, site);
    else
        markInvoiceFilter();
}

void TListController::togglePreview() {
    // Only documents have lines to preview.
    if (currentView() == ViewCikk || currentView() == ViewVevo)
        return;
    pBetekinto->setVisible(!pBetekinto->isVisible());
    // onCurrentChanged loads the current invoice's lines when the preview is now shown.
    onCurrentChanged(currentView());
}

void TListController::registerCommands(CommandTable& own) {
    for (int v = 0; v < ViewCount; ++v)
        own.insert(QString::fromLatin1(viewDefOf(v).action), [this, v] { selectView(v); });
    own.insert("aKovetkezo", [this] {
        const int n = TabControl1->count();
        // The switch wraps around: with 9 tabs, next from 8 goes to 0 and previous from 0 to 8.
        if (n > 0)
            selectView((currentView() + 1) % n);
    });
    own.insert("aElozo", [this] {
        const int n = TabControl1->count();
        if (n > 0)
            selectView((currentView() - 1 + n) % n);
    });
    own.insert("aFrissit", [this] { Frissit(); });
    own.insert("aUgrik", [this] { Ugrik(); });
    own.insert("aOsszesito", [this] { ToggleOsszesito(); });
    own.insert("aUjIdoszak", [this] { OsszesitoFrissit(currentView()); });
    own.insert("aBetekinto", [this] { togglePreview(); });
    // aSzur4 and aSzur6 are left out here and registered below with their dialogs.
    for (const auto& f : kInvoiceFilters)
        if (f.second != DocFilter::Idoszak && f.second != DocFilter::IdoszakTelep)
            own.insert(QString::fromLatin1(f.first),
                       [this, f] { setDocFilter(ViewSzla, f.second); });
    own.insert("aSzurB0", [this] { setDocFilter(ViewBejovo, DocFilter::BUtolsoHonap); });
    own.insert("aSzurB1", [this] { setDocFilter(ViewBejovo, DocFilter::BOsszes); });
    own.insert("aSzurP0", [this] { setDocFilter(ViewProforma, DocFilter::PNemTelj); });
    own.insert("aSzurP1", [this] { setDocFilter(ViewProforma, DocFilter::POsszes); });
    own.insert("aSzurA0", [this] { setDocFilter(ViewArajanlat, DocFilter::ANemTelj); });
    own.insert("aSzurA1", [this] { setDocFilter(ViewArajanlat, DocFilter::AOsszes); });
    // Each kind command is "aSzur" followed by the kind's SQL code, which is also the filter
    // value.
    for (DocKind k : {DocKind::Invoice, DocKind::Advance, DocKind::Corrective, DocKind::Cancelling,
                      DocKind::DataModifying})
        own.insert(QStringLiteral("aSzur") + toSql(k), [this, k] { setKindFilter(toSql(k)); });
    own.insert("aSzurMind", [this] { setKindFilter(QString()); });
    own.insert("aSzur4", [this] { askPeriod(); });
    own.insert("aSzur6", [this] { askPeriodSite(); });
    // Each view gets its search (1) and filter (2) commands under its action number.
    for (int v = 0; v < ViewCount; ++v) {
        const int n = searchModeActionNumber(v);
        own.insert(QStringLiteral("aSzurMod%1%2").arg(n).arg(1),
                   [this, v] { setSearchMode(v, false); });
        own.insert(QStringLiteral("aSzurMod%1%2").arg(n).arg(2),
                   [this, v] { setSearchMode(v, true); });
    }
}

#include "ListController.moc"
