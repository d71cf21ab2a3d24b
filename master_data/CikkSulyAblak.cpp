// The item-packaging and item-EPR windows: items above, their weighted categories below.
#include "master_data/CikkSulyAblak.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/TorzsCsomanyag.h"
#include "master_data/TorzsEPR.h"
#include "master_data/TorzsLista.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/CikkSuly.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Display format of the weight columns: five decimals, digits grouped by spaces.
const QString kWeightFormat = QStringLiteral("### ### ##0.00000");

// Lists only items that are not deleted and that have the window's flag column set to 'I'; the
// panel can only choose an item, not create, edit or delete one.
TorzsTabla itemTabla(const QString& flagColumn) {
    TorzsTabla t;
    t.describe(masterdata::CikkStore());
    // The flag column is one of the two names in the window's definition.
    t.baseCondition =
        QStringLiteral("(torolve = 'N') AND (") + flagColumn + QStringLiteral(" = 'I')");
    t.order = QStringLiteral("cikkszam");
    t.searchColumns = {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev")};
    t.columns = {{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0.2},
                 {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0.5},
                 {QStringLiteral("kategoria"), QStringLiteral("Kategória"), 0.15},
                 {QStringLiteral("mert"), QStringLiteral("M.e."), 0.15}};
    t.hasNew = t.hasEdit = t.hasDelete = false;
    return t;
}

QLabel* boldLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

Tfrm_CikkSuly::Tfrm_CikkSuly(const CikkSulyDef& def, QWidget* parent) : QDialog(parent), def_(def) {
    setObjectName(def_.formName);
    setWindowTitle(def_.caption);
    setSizeGripEnabled(true);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    // Insert adds a category row and Ctrl+Delete removes one; Escape has no slot of its own and
    // closes the dialog through reject.
    aUj = makeAction(QStringLiteral("aUj"), def_.newCaption, QKeySequence(Qt::Key_Insert),
                     &Tfrm_CikkSuly::aUjExecute);
    aTorol = makeAction(QStringLiteral("aTorol"), QStringLiteral("Töröl"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_CikkSuly::aTorolExecute);
    aBezar = makeAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"),
                        QKeySequence(Qt::Key_Escape), nullptr);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    for (QAction* a : {aUj, aTorol, aBezar})
        bar->addAction(a);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edKeres"));
    layout->addWidget(search_);
    items_ = new TorzsPanel(itemTabla(def_.flagColumn), this);
    items_->setObjectName(QStringLiteral("pnlCikkek"));
    layout->addWidget(items_, 1);

    if (def_.showItemHeading) {
        auto* heading = new QGridLayout;
        itemCode_ = boldLabel(this);
        itemName_ = boldLabel(this);
        heading->addWidget(new QLabel(QStringLiteral("Cikkszám"), this), 0, 0);
        heading->addWidget(itemCode_, 0, 1);
        heading->addWidget(new QLabel(QStringLiteral("Megnevezés"), this), 1, 0);
        heading->addWidget(itemName_, 1, 1);
        heading->setColumnStretch(1, 1);
        layout->addLayout(heading);
    }
    lower_ = new QTableView(this);
    lower_->setObjectName(QStringLiteral("grdSuly"));
    lower_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lower_->setSelectionMode(QAbstractItemView::SingleSelection);
    lower_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new QStandardItemModel(this);
    lower_->setModel(model_);
    layout->addWidget(lower_, 1);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    // A new search can change the current item, so the lower grid and the status text are
    // refreshed after it.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) {
        items_->applySearch(t);
        itemChanged();
    });
    connect(items_, &TorzsPanel::currentChanged, this, &Tfrm_CikkSuly::itemChanged);
}

QAction* Tfrm_CikkSuly::makeAction(const QString& name, const QString& caption,
                                   const QKeySequence& key, void (Tfrm_CikkSuly::*slot)()) {
    // A null slot makes the command do nothing; aBezar relies on this and acts only through its
    // own connection.
    return addFormCommand(this, objectName(), name, caption, key, [this, slot] {
        if (slot)
            (this->*slot)();
    });
}

void Tfrm_CikkSuly::open(const QString& item) {
    items_->open();
    // If the given item is not listed the panel keeps its current row; itemChanged still runs, so
    // the lower grid matches whatever row is current.
    if (!item.isEmpty())
        items_->locateKey(item);
    itemChanged();
}

QString Tfrm_CikkSuly::statusText() const {
    return status_->currentMessage();
}

void Tfrm_CikkSuly::itemChanged() {
    status_->showMessage(items_->statusText());
    // With no current item, item_ is empty, and reloadCategories then leaves the grid with headers
    // only.
    item_ = items_->hasCurrent() ? varStrDef(items_->currentKey(), QString()) : QString();
    reloadCategories();
}

void Tfrm_CikkSuly::reloadCategories() {
    // Remembers the category key of the selected row so that the same category is selected again
    // after the reload, for example after adding a row.
    const QString keep =
        lower_->currentIndex().isValid()
            ? model_->item(lower_->currentIndex().row(), 0)->data(Qt::UserRole).toString()
            : QString();
    // clear() also removes the header labels, so they are set again right after.
    model_->clear();
    QStringList titles;
    for (const CikkSulyDef::Col& c : def_.columns)
        titles << c.title;
    model_->setHorizontalHeaderLabels(titles);
    QString code, name;
    if (!item_.isEmpty()) {
        // The procedure's name comes from the window's definition.
        const QList<QSqlRecord> rows =
            sqlRows(QStringLiteral("CALL ") + def_.procedure + QStringLiteral("(?)"), {item_});
        for (const QSqlRecord& r : rows) {
            QList<QStandardItem*> line;
            for (const CikkSulyDef::Col& c : def_.columns) {
                const QVariant v = r.value(c.field);
                auto* cell = new QStandardItem(c.weight ? listNumberText(v, kWeightFormat)
                                                        : varStrDef(v, QString()));
                if (c.weight)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                line << cell;
            }
            // The category key is kept on the first cell; the reselection below and aTorolExecute
            // read it from there.
            line.first()->setData(r.value(def_.tabla->categoryColumn), Qt::UserRole);
            line.first()->setBackground(SelColor);
            model_->appendRow(line);
            // The code and name of the heading come from the first row, so the heading stays empty
            // for an item that has no categories.
            if (code.isEmpty()) {
                code = varStrDef(r.value(QStringLiteral("cikkszam")), QString());
                name = varStrDef(r.value(QStringLiteral("cikkszam_nev")), QString());
            }
        }
    }
    if (itemCode_) {
        itemCode_->setText(code);
        itemName_->setText(name);
    }
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->item(row, 0)->data(Qt::UserRole).toString() == keep)
            lower_->setCurrentIndex(model_->index(row, 0));
    // When the remembered category is gone, for example after a delete, the first row is selected.
    if (!lower_->currentIndex().isValid() && model_->rowCount() > 0)
        lower_->setCurrentIndex(model_->index(0, 0));
    // Called with nullptr only to set the column widths of the rebuilt columns again; resizeEvent
    // skips the base handler in that case.
    resizeEvent(nullptr);
}

void Tfrm_CikkSuly::aUjExecute() {
    if (item_.isEmpty()) {
        msgError(QStringLiteral("Nincs cikk kiválasztva."), this);
        return;
    }
    QString caption;
    // The picker fills in the caption of the chosen category, which is used as the input dialog's
    // title; a null result means nothing was chosen.
    const QVariant category = def_.pick(this, caption);
    if (category.isNull())
        return;
    Tfrm_Inp dlg(this);
    dlg.setup(caption, def_.prompt, QStringLiteral("1"), false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The typed quantity, 1 by default, is checked here; a failure shows the checker's message and
    // adds nothing.
    const Result<Decimal> weight = nemNegativSzam(dlg.field()->text(), QStringLiteral("Mennyiség"));
    if (!weight.ok()) {
        msgError(weight.error(), this);
        return;
    }
    masterdata::CikkSulyStore(*def_.tabla).add(item_, category, weight.value());
    reloadCategories();
}

void Tfrm_CikkSuly::aTorolExecute() {
    const QModelIndex i = lower_->currentIndex();
    if (!i.isValid() || item_.isEmpty())
        return;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    masterdata::CikkSulyStore(*def_.tabla)
        .remove(item_, model_->item(i.row(), 0)->data(Qt::UserRole));
    reloadCategories();
}

void Tfrm_CikkSuly::showEvent(QShowEvent* e) {
    // The saved position is restored before the base class shows the window, so it opens where it
    // was left.
    dialogPosLoad(this, true);
    QDialog::showEvent(e);
    search_->setFocus();
}

void Tfrm_CikkSuly::done(int r) {
    dialogPosSave(this, true);
    QDialog::done(r);
}

void Tfrm_CikkSuly::resizeEvent(QResizeEvent* e) {
    if (e)
        QDialog::resizeEvent(e);
    // The width left after a fixed 44-pixel margin is split by each column's share: a grid 844
    // pixels wide leaves 800, so a 0.55 column gets 440 pixels.
    const int free = lower_->width() - 44;
    for (int c = 0; c < def_.columns.size(); ++c)
        lower_->setColumnWidth(c, int(free * def_.columns[c].share));
}

CikkSulyDef cikkCsomDef() {
    CikkSulyDef d;
    d.formName = QStringLiteral("frm_CikkCsom");
    d.caption = QStringLiteral("Csomagoló anyagok");
    d.flagColumn = QStringLiteral("termdijas");
    d.tabla = &masterdata::cikkCsomTabla();
    d.procedure = QStringLiteral("sp_cikkcsom");
    // The flag marks the three numeric columns that are shown right-aligned in the weight format.
    d.columns = {{QStringLiteral("csomanyag_nev"), QStringLiteral("Csomagolóanyag"), 0.55, false},
                 {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség"), 0.15, true},
                 {QStringLiteral("termekdij"), QStringLiteral("Egys.díj"), 0.15, true},
                 {QStringLiteral("osszdij"), QStringLiteral("Össz.díj"), 0.15, true}};
    d.newCaption = QStringLiteral("Új csom.anyag");
    d.prompt = QStringLiteral("Add meg a mennyiséget!");
    // Returns the chosen packaging id, or a null value when the picker returns a negative id.
    d.pick = [](QWidget* parent, QString& caption) -> QVariant {
        const int id = csomanyagValaszt(-1, true, caption, parent);
        return id < 0 ? QVariant() : QVariant(id);
    };
    d.showItemHeading = true;
    return d;
}

CikkSulyDef cikkEprDef() {
    CikkSulyDef d;
    d.formName = QStringLiteral("frm_Cikkszam_EPR");
    d.caption = QStringLiteral("EPR díjtételek");
    d.flagColumn = QStringLiteral("eprdijas");
    d.tabla = &masterdata::cikkEprTabla();
    d.procedure = QStringLiteral("sp_epr_dijkat");
    d.columns = {{QStringLiteral("epr_dijkat"), QStringLiteral("KF"), 0.15, false},
                 {QStringLiteral("epr_dijkat_nev"), QStringLiteral("Megnevezés"), 0.4, false},
                 {QStringLiteral("kg"), QStringLiteral("Kg"), 0.15, true},
                 {QStringLiteral("dij_ossz"), QStringLiteral("Egységnyi"), 0.15, true},
                 {QStringLiteral("fizetendo"), QStringLiteral("Fizetendő"), 0.15, true}};
    d.newCaption = QStringLiteral("Új díjtétel");
    d.prompt = QStringLiteral("Add meg a mennyiséget (kg)!");
    // The chosen fee-category code also serves as the caption; an empty code means nothing was
    // chosen.
    d.pick = [](QWidget* parent, QString& caption) -> QVariant {
        QString code;
        eprDijkatValaszt(QString(), true, code, parent);
        caption = code;
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    return d;
}

void cikkCsomAblak(const QString& item, QWidget* parent) {
    Tfrm_CikkSuly f(cikkCsomDef(), parent);
    // The list is loaded and the item located before the modal loop starts, so the window opens on
    // that item.
    f.open(item);
    f.exec();
}

void cikkEprAblak(const QString& item, QWidget* parent) {
    Tfrm_CikkSuly f(cikkEprDef(), parent);
    f.open(item);
    f.exec();
}
