// Warranty serial numbers of a document's lines, and the serial-number search.
#include "documents/Gari.h"

#include "documents/AblakSeged.h"
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "documents/data/SerialStore.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/GridShares.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The lines with their counts of serial numbers: a line whose quantity has
// as many numbers as pieces is light red (the first column keeps its mark).
class GyszamSorok : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only the background of columns other than the first is changed; every other role goes to the
    // base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::BackgroundRole || index.column() == 0)
            return QSqlQueryModel::data(index, role);
        const QSqlRecord r = record(index.row());
        // Compares the line's quantity (column 2) with its count of serial numbers (column 3).
        // With quantity 3 and 3 numbers the row turns light red; with 2 numbers it keeps the
        // default colour. COALESCE turns a missing count into 0, so a line with quantity 0 is
        // coloured too.
        if (Decimal::fromVariant(r.value(2)) == Decimal(r.value(3).toInt()))
            return QColor(0xFF, 0xDD, 0xDD);
        return QSqlQueryModel::data(index, role);
    }
};

QString guaranteeCardName() {
    // An empty setting falls back to the built-in name for both the title and the label.
    return Beall.Garjegystr.isEmpty() ? QStringLiteral("Garanciajegy") : Beall.Garjegystr;
}

} // namespace

Tfrm_Gari::Tfrm_Gari(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(QStringLiteral("Tfrm_Gari"));
    setWindowTitle(guaranteeCardName());
    auto* main = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    main->addWidget(bar);
    main->addWidget(new QLabel(guaranteeCardName() + QStringLiteral(" készítés  "), this));
    ablakParancs(this, bar, "aHozzaad", QStringLiteral("Hozzáad"), Qt::Key_Insert,
                 [this] { hozzaad(); });
    ablakParancs(this, bar, "aTorol", QStringLiteral("Töröl"),
                 QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torol(); });
    // Preview and print both go through the installed document output. With the base output
    // neither does anything.
    ablakParancs(this, bar, "aNyomtatkep", QStringLiteral("Nyomtatási kép"),
                 QKeySequence(Qt::CTRL | Qt::Key_K),
                 [this] { documentOutput().garijegyNyomtat(szla_, false); });
    ablakParancs(this, bar, "aNyomtat", QStringLiteral("Nyomtatás"),
                 QKeySequence(Qt::CTRL | Qt::Key_P),
                 [this] { documentOutput().garijegyNyomtat(szla_, true); });
    ablakParancs(this, bar, "aBezar", QStringLiteral("Bezár"), Qt::Key_Escape,
                 [this] { reject(); });
    auto* split = new QSplitter(this);
    linesModel_ = new GyszamSorok(this);
    numbersModel_ = new QSqlQueryModel(this);
    lines_ = new QTableView(split);
    lines_->setObjectName(QStringLiteral("DBGrid1"));
    lines_->setModel(linesModel_);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    numbers_ = new QTableView(split);
    numbers_->setObjectName(QStringLiteral("DBGrid2"));
    numbers_->setModel(numbersModel_);
    numbers_->setSelectionBehavior(QAbstractItemView::SelectRows);
    numbers_->horizontalHeader()->setStretchLastSection(true);
    main->addWidget(split, 1);
    reread();
    // Four shares, one for each column of the lines query: line, product, quantity, count.
    gridColumnShares(lines_, {0.1, 0.6, 0.15, 0.15});
    gridMarkColumn(lines_, 0);
    // Connected after the first reread, which already filled the numbers for the initial line.
    connect(lines_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { readNumbers(); });
    resize(820, 480);
}

void Tfrm_Gari::reread() {
    // Keeps the current line across the reload; -1 (no current line) becomes 0.
    const int keep = qMax(0, lines_->currentIndex().row());
    // A draft's lines are still in the draft table.
    const Result<bool> booked = szlaKonyvelt(szla_);
    // If it cannot tell whether the document is booked, it shows the error and leaves both grids
    // as they were.
    if (!booked.ok()) {
        msgError(booked.error(), this);
        return;
    }
    // A booked document's lines are read from szla_sor, a draft's from szla_sor1.
    const QString table = booked.value() ? QStringLiteral("szla_sor") : QStringLiteral("szla_sor1");
    // The LEFT JOIN keeps lines that have no serial numbers yet; COALESCE shows their count as 0.
    modelNyit(linesModel_,
              QStringLiteral("SELECT szs.sor, szs.cikkszam_nev, szs.db, COALESCE(g.db, 0) AS vandb "
                             "FROM %1 szs LEFT JOIN vw_szlasorgyszam g ON (szs.szla = g.szla) AND "
                             "(szs.sor = g.sor) WHERE szs.szla = ? ORDER BY szs.sor")
                  .arg(table),
              {szla_});
    const QStringList titles = {QStringLiteral("Sor"), QStringLiteral("Termék"),
                                QStringLiteral("Mennyiség"), QStringLiteral("Gyárt.számok")};
    for (int i = 0; i < titles.size(); ++i)
        linesModel_->setHeaderData(i, Qt::Horizontal, titles.at(i));
    if (linesModel_->rowCount() > 0)
        lines_->setCurrentIndex(linesModel_->index(qMin(keep, linesModel_->rowCount() - 1), 1));
    readNumbers();
}

void Tfrm_Gari::readNumbers() {
    modelNyit(numbersModel_,
              QStringLiteral("SELECT gyszam FROM szla_sor_gyszam WHERE szla = ? AND sor = ? "
                             "ORDER BY gyszam, szla_sor_gyszam"),
              {szla_, aktualisSor()});
    numbersModel_->setHeaderData(0, Qt::Horizontal, QStringLiteral("Gyártási szám"));
}

int Tfrm_Gari::aktualisSor() const {
    const int r = lines_->currentIndex().row();
    // The line number is the first column of the lines query.
    return r < 0 ? 0 : linesModel_->record(r).value(0).toInt();
}

void Tfrm_Gari::hozzaad() {
    QStringList lines;
    if (!getMemoLines(QStringLiteral("Gyártási szám"), lines,
                      QStringLiteral("Add meg a gyártási számokat soronként egyet.")))
        return;
    hozzaadSorok(lines);
}

void Tfrm_Gari::hozzaadSorok(const QStringList& numbers) {
    // Numbers can only be added when a line is selected.
    if (aktualisSor() <= 0)
        return;
    QStringList add;
    // Empty entries are dropped and each number is cut to 50 characters before being stored.
    for (const QString& n : numbers)
        if (!n.isEmpty())
            add << n.left(50);
    docdata::SerialStore().add(szla_, aktualisSor(), add);
    // Rereading refreshes the counts, the colouring and the number list, and keeps the same line
    // current.
    reread();
}

void Tfrm_Gari::torol() {
    if (aktualisSor() <= 0)
        return;
    const int r = numbers_->currentIndex().row();
    // With no number selected, an empty string is passed to remove.
    const QString n = r < 0 ? QString() : numbersModel_->record(r).value(0).toString();
    docdata::SerialStore().remove(szla_, aktualisSor(), n);
    reread();
}

Tfrm_GariKeres::Tfrm_GariKeres(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_GariKeres"));
    setWindowTitle(QStringLiteral("Gyártási szám keresés"));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    main->addWidget(bar);
    ablakParancs(this, bar, "aUgrik", QStringLiteral("Ugrás"), Qt::Key_Return,
                 [this] { accept(); });
    ablakParancs(this, bar, "aMegsem", QStringLiteral("Mégsem"), Qt::Key_Escape,
                 [this] { reject(); });
    ablakParancs(this, bar, "aExcelbe", QStringLiteral("Excelbe..."),
                 QKeySequence(Qt::CTRL | Qt::Key_W),
                 [this] { hataroltExport(model_, QString(), false, this); });
    main->addWidget(new QLabel(QStringLiteral("Gyártási szám keresés  "), this));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit1"));
    main->addWidget(search_);
    // The query is given in parts: select, from, where and order. Its key field is
    // szla_sor_gyszam.
    model_ = new TListDataset(
        QStringLiteral("GariKeres"),
        {QStringLiteral("SELECT gyszam, dat_kiadva, szlastr, ugyfel_nev, cikkszam_nev, gariido, "
                        "szla, szla_sor_gyszam"),
         QStringLiteral("FROM vw_garikeres"), QStringLiteral("WHERE (1 = 1)"),
         QStringLiteral("ORDER BY gyszam;")},
        QStringLiteral("szla_sor_gyszam"), QString(), this);
    // Seven fields get captions; the key szla_sor_gyszam is not among them.
    model_->setColumns({{QStringLiteral("gyszam"), QStringLiteral("Gyártási szám")},
                        {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva")},
                        {QStringLiteral("szlastr"), QStringLiteral("Számlaszám")},
                        {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél")},
                        {QStringLiteral("cikkszam_nev"), QStringLiteral("Termék")},
                        {QStringLiteral("gariido"), QStringLiteral("Garancia idő")},
                        {QStringLiteral("szla"), QStringLiteral("Bizonylat")}},
                       0);
    model_->open();
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    // Column 6 is szla: it is hidden but read by aktualisSzla().
    grid_->setColumnHidden(6, true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main->addWidget(grid_, 1);
    connect(search_, &QLineEdit::textChanged, this, &Tfrm_GariKeres::keres);
    connect(grid_, &QTableView::doubleClicked, this, [this] { accept(); });
    // Makes the first row current so that "Ugrás" has a document to jump to without any search.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    resize(900, 520);
}

void Tfrm_GariKeres::keres(const QString& text) {
    // Moves to the first number beginning with the text; nothing is filtered.
    if (text.isEmpty())
        return;
    // The grid follows the row found by locatePrefix; if nothing matches, the selection does not
    // move.
    if (model_->locatePrefix(QStringLiteral("gyszam"), text))
        grid_->setCurrentIndex(model_->index(model_->current(), 0));
}

int Tfrm_GariKeres::aktualisSzla() const {
    const int r = grid_->currentIndex().row();
    if (r < 0)
        return -1;
    const QVariant v = model_->value(r, QStringLiteral("szla"));
    // Returns -1 when no row is current or the row has no document, and gyszamKeres passes that
    // on.
    return v.isNull() || !v.isValid() ? -1 : v.toInt();
}

void szlaGyszamSzerkeszt(int szla) {
    Tfrm_Gari w(szla, QApplication::activeWindow());
    w.exec();
}

int gyszamKeres() {
    Tfrm_GariKeres w(QApplication::activeWindow());
    // Returns -1 on cancel, otherwise the document key of the chosen serial number (which can
    // still be -1).
    return w.exec() == QDialog::Accepted ? w.aktualisSzla() : -1;
}
