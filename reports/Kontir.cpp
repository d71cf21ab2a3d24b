// Job-number costing: lines moved between the unassigned list and a job, with the job's totals.
#include "reports/Kontir.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsMunkaszam.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The columns of both lists, by the field each sorts on.
const QStringList kFields = {QStringLiteral("irany"), QStringLiteral("szlastr"),
                             QStringLiteral("cikkszam_nev"), QStringLiteral("netto")};
// A dialog moves lines between two grids. The left grid lists lines from vw_kontir1, narrowed by
// the direction tab and the search words; the right grid lists the current job's lines from
// vw_kontir2; a heading shows the job's three totals. Each row keeps its szla and sor keys in the
// first cell's user roles: lineOf reads them, fill uses them to keep the current row across
// reloads, and move sends them as JSON to a procedure. Every change of job, tab, search text or
// sort column, and every move, goes through reload, which refills both grids and the heading from
// the database.
const QStringList kTitles = {QString(), QStringLiteral("Bizonylat"), QStringLiteral("Tétel"),
                             QStringLiteral("Nettó")};
// Both views are read with this one column list, so fill builds rows the same way for either grid.
const QString kColumns = QStringLiteral(
    "szla, sor, irany, szlastr, ugyfel_nev, cikkszam_nev, egysar, brut_egysar, netto, brutto, db");

QString money(const QVariant& v) {
    // Uses the forint format setting, or a default pattern with two decimals when the setting is
    // empty.
    return listNumberText(
        v, Beall.Formatft.isEmpty() ? QStringLiteral("### ### ##0.00") : Beall.Formatft, 2);
}

QString quantity(const QVariant& v) {
    // Uses the quantity format setting, or a default pattern with up to three decimals when it is
    // empty.
    return listNumberText(v, Beall.Formatdb.isEmpty() ? QStringLiteral("### ### ##0.###")
                                                      : Beall.Formatdb);
}

QTableView* makeGrid(QWidget* parent, const QString& name, QStandardItemModel* model) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(true);
    // Cells hold two text lines joined by a newline, so each row is two font heights plus 8 pixels
    // tall.
    g->verticalHeader()->setDefaultSectionSize(2 * g->fontMetrics().height() + 8);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

Tfrm_Kontir::Tfrm_Kontir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Kontir"));
    setWindowTitle(QStringLiteral("Bekerülés számítás munkaszámra"));
    setSizeGripEnabled(true);
    resize(1100, 650);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    aMunkaszam = makeAction(QStringLiteral("aMunkaszam"), QStringLiteral("Munkaszám"),
                            QKeySequence(), nullptr);
    connect(aMunkaszam, &QAction::triggered, this, [this] {
        QString chosen;
        munkaszamValaszt(QString(), true, -1, chosen, this);
        // An empty choice means nothing was picked, and the current job stays loaded.
        if (!chosen.isEmpty())
            loadJob(chosen);
    });
    aBezar = makeAction(QStringLiteral("aBezar"), QStringLiteral("Bezár"),
                        QKeySequence(Qt::Key_Escape), nullptr);
    // Escape closes the dialog through reject, which reaches done, where the window position is
    // saved.
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);
    bar->addAction(aMunkaszam);
    bar->addAction(aBezar);

    auto* heading = new QGridLayout;
    jobLabel_ = new QLabel(this);
    jobLabel_->setObjectName(QStringLiteral("lbMunkaszam"));
    QFont big = jobLabel_->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    jobLabel_->setFont(big);
    customer_ = new QLabel(this);
    heading->addWidget(jobLabel_, 0, 0);
    heading->addWidget(customer_, 1, 0);
    const QString captions[3] = {QStringLiteral("Bekerülés"), QStringLiteral("Bevétel"),
                                 QStringLiteral("Egyenleg")};
    // Rows 0 to 2 put each caption in column 1 and its total label in column 2; only the last
    // total is bold.
    for (int i = 0; i < 3; ++i) {
        heading->addWidget(new QLabel(captions[i], this), i, 1);
        totals_[i] = new QLabel(this);
        totals_[i]->setObjectName(QStringLiteral("lbOsszesen%1").arg(i));
        totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        heading->addWidget(totals_[i], i, 2);
    }
    QFont bold = totals_[2]->font();
    bold.setBold(true);
    totals_[2]->setFont(bold);
    heading->setColumnStretch(0, 1);
    layout->addLayout(heading);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto* leftPart = new QVBoxLayout;
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tcIrany"));
    tabs_->addTab(QStringLiteral("Összes"));
    tabs_->addTab(QStringLiteral("Bejövő"));
    tabs_->addTab(QStringLiteral("Kimenő"));
    leftPart->addWidget(tabs_);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edKeres"));
    leftPart->addWidget(search_);
    left_.model = new QStandardItemModel(this);
    left_.grid = makeGrid(this, QStringLiteral("grdBal"), left_.model);
    leftPart->addWidget(left_.grid, 1);
    body->addLayout(leftPart, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    aJobbra = makeAction(QStringLiteral("aJobbra"), QStringLiteral(">"), QKeySequence(),
                         &Tfrm_Kontir::jobbra);
    aJobbra2 = makeAction(QStringLiteral("aJobbra2"), QStringLiteral(">>"), QKeySequence(),
                          &Tfrm_Kontir::jobbra2);
    aBalra = makeAction(QStringLiteral("aBalra"), QStringLiteral("<"), QKeySequence(),
                        &Tfrm_Kontir::balra);
    aBalra2 = makeAction(QStringLiteral("aBalra2"), QStringLiteral("<<"), QKeySequence(),
                         &Tfrm_Kontir::balra2);
    for (QAction* a : {aJobbra, aJobbra2, aBalra, aBalra2}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("btn") + a->objectName());
        // With auto-default off, Enter typed in the search field does not press an arrow button
        // and move a line.
        b->setAutoDefault(false);
        // A button click triggers the action, so the button and its form command run the same
        // slot.
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    body->addLayout(buttons);
    right_.model = new QStandardItemModel(this);
    right_.grid = makeGrid(this, QStringLiteral("grdJobb"), right_.model);
    body->addWidget(right_.grid, 1);

    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        // Tab 1 keeps direction B rows, tab 2 keeps direction K rows and tab 0 keeps all rows;
        // reload joins this fixed text into its SQL.
        filter_ = i == 1   ? QStringLiteral("(irany = 'B')")
                  : i == 2 ? QStringLiteral("(irany = 'K')")
                           : QStringLiteral("(1 = 1)");
        reload();
    });
    // Every keystroke reloads both lists and moves the current left row to the first match.
    connect(search_, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(left_.grid, &QTableView::doubleClicked, this, [this] { aJobbra->trigger(); });
    connect(right_.grid, &QTableView::doubleClicked, this, [this] { aBalra->trigger(); });
    connect(left_.grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortBy(0, c); });
    connect(right_.grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortBy(1, c); });
}

QAction* Tfrm_Kontir::makeAction(const QString& name, const QString& caption,
                                 const QKeySequence& key, void (Tfrm_Kontir::*slot)()) {
    // Registers the command under this window's object name. A null slot makes a command that does
    // nothing by itself, for actions whose triggered signal is connected separately.
    return addFormCommand(this, objectName(), name, caption, key, [this, slot] {
        if (slot)
            (this->*slot)();
    });
}

void Tfrm_Kontir::loadJob(const QString& job) {
    job_ = job;
    reload();
}

void Tfrm_Kontir::fill(Lista& l, const QString& sql, const QVariantList& values) {
    // The current row is remembered by its key pair before the clear, because clearing drops the
    // rows and the view's current index.
    const std::pair<int, int> keep = l.grid->currentIndex().isValid()
                                         ? lineOf(l, l.grid->currentIndex().row())
                                         : std::pair<int, int>{0, 0};
    l.model->clear();
    // clear also removes the header labels, so they are set again on every fill.
    l.model->setHorizontalHeaderLabels(kTitles);
    const QBrush incoming(QColor(0xFF, 0xDD, 0xDD));
    for (const QSqlRecord& r : sqlRows(sql, values)) {
        // Only direction B counts as incoming and is tinted; any other value shows as Ki.
        const bool in = r.value(QStringLiteral("irany")).toString() == QLatin1String("B");
        QList<QStandardItem*> line;
        line << new QStandardItem(in ? QStringLiteral("Be") : QStringLiteral("Ki"));
        line << new QStandardItem(varStrDef(r.value(QStringLiteral("szlastr")), QString()) +
                                  QLatin1Char('\n') +
                                  varStrDef(r.value(QStringLiteral("ugyfel_nev")), QString()));
        line << new QStandardItem(varStrDef(r.value(QStringLiteral("cikkszam_nev")), QString()) +
                                  QLatin1Char('\n') + quantity(r.value(QStringLiteral("db"))) +
                                  QStringLiteral(" x ") + money(r.value(QStringLiteral("egysar"))));
        auto* net = new QStandardItem(money(r.value(QStringLiteral("netto"))));
        net->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line << net;
        // The keys sit on the first cell only, where lineOf reads them from column 0.
        line.first()->setData(r.value(QStringLiteral("szla")), Qt::UserRole);
        line.first()->setData(r.value(QStringLiteral("sor")), Qt::UserRole + 1);
        for (QStandardItem* cell : line)
            if (in)
                cell->setBackground(incoming);
        // The first cell always gets SelColor, replacing the incoming tint set just before.
        line.first()->setBackground(SelColor);
        l.model->appendRow(line);
    }
    // If the remembered line is still present it becomes current again; otherwise the first row is
    // chosen, so the arrow commands have a row to act on.
    for (int row = 0; row < l.model->rowCount(); ++row)
        if (lineOf(l, row) == keep)
            l.grid->setCurrentIndex(l.model->index(row, 0));
    if (!l.grid->currentIndex().isValid() && l.model->rowCount() > 0)
        l.grid->setCurrentIndex(l.model->index(0, 0));
}

void Tfrm_Kontir::reload() {
    // The filter and the sort columns are texts of this window; the search
    // words are bound.
    SqlBuilder left(QStringLiteral("SELECT ") + kColumns +
                    QStringLiteral(" FROM vw_kontir1 WHERE ") + filter_);
    const SqlCond words =
        likeWordsCondition(QStringLiteral("cikkszam_nev;szlastr;ugyfel_nev"), search_->text());
    if (!words.isEmpty())
        left.add(QStringLiteral(" AND (")).add(words).add(QStringLiteral(")"));
    // szla and sor follow the chosen column, so rows with equal sort values keep the same order
    // between reloads.
    left.add(QStringLiteral(" ORDER BY ") + left_.sort + QStringLiteral(", szla, sor"));
    fill(left_, left.text(), left.values());
    fill(right_,
         QStringLiteral("SELECT ") + kColumns +
             QStringLiteral(" FROM vw_kontir2 WHERE munkaszam = ? ORDER BY ") + right_.sort +
             QStringLiteral(", szla, sor"),
         {job_});
    // With search text, the first row whose sort column starts with that text becomes current and
    // overrides the row fill restored.
    if (!search_->text().isEmpty()) {
        const int col = int(kFields.indexOf(left_.sort));
        for (int row = 0; row < left_.model->rowCount(); ++row)
            if (left_.model->item(row, col)->text().startsWith(search_->text(),
                                                               Qt::CaseInsensitive)) {
                left_.grid->setCurrentIndex(left_.model->index(row, 0));
                break;
            }
    }
    // The LEFT JOIN keeps the job's customer when it has no totals row yet; the totals are then
    // null and shown blank.
    const QList<QSqlRecord> head =
        sqlRows(QStringLiteral("SELECT vw_munkaszam.munkaszam, vw_munkaszam.ugyfel_nev, "
                               "vw_kontir.bekerules, vw_kontir.bevetel, vw_kontir.egyenleg FROM "
                               "vw_munkaszam LEFT JOIN vw_kontir ON (vw_munkaszam.munkaszam = "
                               "vw_kontir.munkaszam) WHERE vw_munkaszam.munkaszam = ?;"),
                {job_});
    jobLabel_->setText(job_);
    // head.value(0) gives an empty record for an unknown job, and the isEmpty checks then blank
    // the customer and every total.
    const QSqlRecord r = head.value(0);
    customer_->setText(
        head.isEmpty() ? QString() : varStrDef(r.value(QStringLiteral("ugyfel_nev")), QString()));
    const QString fields[3] = {QStringLiteral("bekerules"), QStringLiteral("bevetel"),
                               QStringLiteral("egyenleg")};
    for (int i = 0; i < 3; ++i)
        totals_[i]->setText(
            head.isEmpty() || r.value(fields[i]).isNull() ? QString() : money(r.value(fields[i])));
}

// A row without a first cell gives {0, 0}.
std::pair<int, int> Tfrm_Kontir::lineOf(const Lista& l, int row) {
    const QStandardItem* first = l.model->item(row, 0);
    if (!first)
        return {0, 0};
    return {first->data(Qt::UserRole).toInt(), first->data(Qt::UserRole + 1).toInt()};
}

void Tfrm_Kontir::move(const QVariant& job, const QList<std::pair<int, int>>& lines) {
    // Line pairs go as one compact JSON array, for example [[101,1],[101,2]], so any number of
    // lines costs one procedure call in one transaction. An empty list returns before the database
    // is touched.
    if (lines.isEmpty())
        return;
    QJsonArray pairs;
    for (const auto& [szla, sor] : lines)
        pairs.append(QJsonArray{szla, sor});
    const QString json = QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
    db::runTransaction(QStringLiteral("a tételek munkaszámának beírása"), [&] {
        sqlExec(QStringLiteral("CALL sp_munkaszam_sorok(?, ?)"), {job, json});
    });
    reload();
}

void Tfrm_Kontir::jobbra() {
    // Needs a loaded job and a current row on the left.
    if (job_.isEmpty() || !left_.grid->currentIndex().isValid())
        return;
    move(job_, {lineOf(left_, left_.grid->currentIndex().row())});
}

void Tfrm_Kontir::jobbra2() {
    // Moves every row the left list shows, so the tab and search filters limit what goes to the
    // job.
    if (job_.isEmpty())
        return;
    QList<std::pair<int, int>> lines;
    for (int row = 0; row < left_.model->rowCount(); ++row)
        lines << lineOf(left_, row);
    move(job_, lines);
}

void Tfrm_Kontir::balra() {
    if (!right_.grid->currentIndex().isValid())
        return;
    // Binds SQL NULL as the job; no loaded job is needed, because the line's own keys identify it.
    move(QVariant(QMetaType::fromType<QString>()),
         {lineOf(right_, right_.grid->currentIndex().row())});
}

void Tfrm_Kontir::balra2() {
    // Empties the job in one procedure call, whatever rows the right list shows.
    if (job_.isEmpty())
        return;
    db::runTransaction(QStringLiteral("a munkaszám tételeinek levétele"),
                       [&] { sqlExec(QStringLiteral("CALL sp_munkaszam_urit(?)"), {job_}); });
    reload();
}

void Tfrm_Kontir::sortBy(int list, int column) {
    // Column indexes outside kFields are ignored. After the left list is sorted, the search field
    // takes focus with its text selected, so typing finds rows by the new sort column.
    if (column < 0 || column >= kFields.size())
        return;
    Lista& l = list == 0 ? left_ : right_;
    l.sort = kFields[column];
    reload();
    if (list == 0) {
        search_->setFocus();
        search_->selectAll();
    }
}

void Tfrm_Kontir::showEvent(QShowEvent* e) {
    // The saved position is restored before the dialog is first painted.
    dialogPosLoad(this, true);
    QDialog::showEvent(e);
}

void Tfrm_Kontir::done(int r) {
    // Every way of closing passes through done, so the position is saved on accept, reject and
    // Escape alike.
    dialogPosSave(this, true);
    QDialog::done(r);
}

void munkaszamBekerules(const QString& job, QWidget* parent) {
    // Runs the dialog modally, with the job loaded before exec.
    Tfrm_Kontir f(parent);
    f.loadJob(job);
    f.exec();
}
