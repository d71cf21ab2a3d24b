// Invoice templates: upkeep, pick mode and the invoice made from a template.
#include "documents/Minta.h"

#include "documents/AblakSeged.h"
#include "documents/BizValaszto.h"
#include "documents/DocumentOutput.h"
#include "documents/data/MintaStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Builds the read-only grid both tabs use. Clicks select whole rows, nothing is edited in place,
// and the last column stretches to fill the width.
QTableView* newGridView(QWidget* parent, QAbstractItemModel* m, const char* name) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(m);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

Tfrm_Minta::Tfrm_Minta(bool pickMode, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_Minta"));
    setWindowTitle(QStringLiteral("Minta számlák"));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    main->addWidget(bar);
    // The helper captures this and the toolbar by reference. That only works because it is used
    // inside the constructor. Each call goes through ablakParancs with a caption and a shortcut,
    // and the returned action is used only for Elfogad.
    auto command = [&](const char* name, const QString& caption, const QKeySequence& key,
                       std::function<void()> run) {
        return ablakParancs(this, bar, name, caption, key, std::move(run));
    };
    command("aUj", QStringLiteral("Új"), Qt::Key_Insert, [this] { uj(); });
    command("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { szerkeszt(); });
    command("aTorol", QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
            [this] { torol(); });
    command("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P),
            [this] { nyomtat(true); });
    command("aNyomtatKep", QStringLiteral("Nyomtatási kép"), QKeySequence(Qt::CTRL | Qt::Key_K),
            [this] { nyomtat(false); });
    QAction* ok = command("aElfogad", QStringLiteral("Elfogad"),
                          QKeySequence(Qt::CTRL | Qt::Key_Return), [this] {
                              // Accept only when a template is current. aktualis gives -1 when
                              // none is, so mintaValaszt never receives the key of an empty
                              // selection through this action.
                              if (aktualis() > 0)
                                  accept();
                          });
    // Outside pick mode, Elfogad is both hidden and disabled, so its Ctrl+Enter shortcut does
    // nothing either.
    ok->setVisible(pickMode);
    ok->setEnabled(pickMode);
    command("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    // The query is given in parts: select, from, a where-clause that holds for every row, and the
    // order. Minta is named as the key column that locateKey and value work with.
    templatesModel_ = new TListDataset(
        QStringLiteral("Minta"),
        {QStringLiteral("SELECT minta_nev, kedvezmeny, vat, minta"), QStringLiteral("FROM minta"),
         QStringLiteral("WHERE (1 = 1)"), QStringLiteral("ORDER BY minta_nev;")},
        QStringLiteral("minta"), QString(), this);
    // There are four columns in the select's order. The fourth is the key, which reread keeps off
    // the grid.
    templatesModel_->setColumns({{QStringLiteral("minta_nev"), QStringLiteral("Minta")},
                                 {QStringLiteral("kedvezmeny"), QStringLiteral("Kedvezmény?")},
                                 {QStringLiteral("vat"), QStringLiteral("Deviza")},
                                 {QStringLiteral("minta"), QStringLiteral("Kulcs")}},
                                0);
    linesModel_ = new QSqlQueryModel(this);
    templates_ = newGridView(tabs_, templatesModel_, "DBGrid1");
    lines_ = newGridView(tabs_, linesModel_, "DBGrid2");
    tabs_->addTab(templates_, QStringLiteral("Minta számlák"));
    tabs_->addTab(lines_, QStringLiteral("Sorok"));
    main->addWidget(tabs_, 1);
    connect(templates_, &QTableView::doubleClicked, this, [this] { szerkeszt(); });
    connect(lines_, &QTableView::doubleClicked, this, [this] { szerkeszt(); });
    // The first fill runs before the selection signal is connected, so the current row reread sets
    // here does not trigger a second readLines.
    reread(-1, -1);
    // The lines follow the current template.
    connect(templates_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { readLines(-1); });
    resize(760, 480);
}

// Reopens the template list. The row found by locateKey becomes current when keepTemplate is a
// real key (qMax turns a -1 current into 0); otherwise row 0 is used. setCurrentIndex may emit
// currentRowChanged and load the lines with -1, but the readLines(keepLine) that follows runs
// last, so keepLine wins.
void Tfrm_Minta::reread(int keepTemplate, int keepLine) {
    templatesModel_->close();
    templatesModel_->open();
    // The key column stays hidden. aktualis still reads the key from the dataset by its name.
    templates_->setColumnHidden(3, true);
    const int row = keepTemplate > 0 && templatesModel_->locateKey(keepTemplate)
                        ? qMax(0, templatesModel_->current())
                        : 0;
    if (templatesModel_->rowCount() > 0)
        templates_->setCurrentIndex(templatesModel_->index(row, 0));
    readLines(keepLine);
}

void Tfrm_Minta::readLines(int keepLine) {
    // The lines of the current template are bound through aktualis(). The column order of this
    // select is what aktualisSor, szerkeszt and the headers below rely on.
    modelNyit(
        linesModel_,
        QStringLiteral("SELECT s.sor, s.cikkszam, COALESCE(c.cikkszam_nev, '') AS cikkszam_nev, "
                       "s.megjegyzes, s.db, s.ar FROM minta_sor s LEFT JOIN cikkszam c ON "
                       "(c.cikkszam = s.cikkszam) WHERE s.minta = ? ORDER BY s.sor"),
        {aktualis()});
    const QStringList t = {QStringLiteral("Sor"),        QStringLiteral("Cikkszám"),
                           QStringLiteral("Megnevezés"), QStringLiteral("Megjegyzés"),
                           QStringLiteral("Mennyiség"),  QStringLiteral("Ár")};
    for (int i = 0; i < t.size(); ++i)
        linesModel_->setHeaderData(i, Qt::Horizontal, t.at(i));
    if (linesModel_->rowCount() > 0)
        lines_->setCurrentIndex(
            linesModel_->index(qBound(0, keepLine - 1, linesModel_->rowCount() - 1), 0));
}

int Tfrm_Minta::aktualis() const {
    const int r = templates_->currentIndex().row();
    // Returns -1 when no row is current. Otherwise it returns the minta column of that row, even
    // when the column is hidden.
    return r < 0 ? -1 : templatesModel_->value(r, QStringLiteral("minta")).toInt();
}

int Tfrm_Minta::aktualisSor() const {
    const int r = lines_->currentIndex().row();
    // Returns 0 when no line is current. Otherwise it returns column 0, the line's sor number.
    return r < 0 ? 0 : linesModel_->record(r).value(0).toInt();
}

namespace {

// The name, discount and currency questions; false when one is cancelled.
bool mintaAdatok(QString& nev, bool& kedv, QString& vat, bool upper) {
    if (!bekerSzoveg(QStringLiteral("Minta"), QStringLiteral("Add meg a minta nevét"), nev, !upper,
                     50))
        return false;
    // Only Yes or No goes on. Cancelling the dialog, or any other answer, abandons the whole
    // input.
    const int k = msgYesNoCancel(QStringLiteral("Figyelembe kell venni a vevő kedvezményét?"),
                                 QStringLiteral("Kérdés"));
    if (k != IdYes && k != IdNo)
        return false;
    kedv = k == IdYes;
    QString swift, iban, account;
    // The current currency is the picker's starting choice. The bank details it fills in are not
    // used here, and an empty result counts as a cancel.
    vat = valasztDeviza(vat, swift, iban, account);
    return !vat.isEmpty();
}

// The price question and inputs of a line; false when one is cancelled.
bool sorAdatok(docdata::MintaSor& s) {
    // Yes means the line takes the item's current price. The stored price is then cleared (see
    // below) and no price is asked. No asks for the net unit price, starting from the line's
    // price.
    const int k = msgYesNoCancel(QStringLiteral("Figyelembe kell venni a cikk aktuális árát?"),
                                 QStringLiteral("Kérdés"));
    if (k != IdYes && k != IdNo)
        return false;
    s.kellcikkar = k == IdYes;
    if (!s.kellcikkar && !bekerSzam(QStringLiteral("Ár megadás"),
                                    QStringLiteral("Add meg a nettó egységárat"), s.ar))
        return false;
    // Example: when editing a line priced 1200, answering Yes stores an empty Decimal in place of
    // 1200.
    if (s.kellcikkar)
        s.ar = Decimal();
    // The quantity is asked last. It starts from s.db: 1 for a new line, or the stored quantity
    // when editing.
    return bekerSzam(QStringLiteral("Mennyiség megadás"), QStringLiteral("Add meg a mennyiséget"),
                     s.db);
}

} // namespace

void Tfrm_Minta::uj() {
    const docdata::MintaStore store;
    // The tab decides what is created. On the first tab a template is created, and reread keeps
    // the key store.insert returned as current.
    if (tabs_->currentIndex() == 0) {
        QString nev, vat;
        bool kedv = false;
        if (!mintaAdatok(nev, kedv, vat, false))
            return;
        reread(store.insert(nev, kedv, vat), -1);
        return;
    }
    if (aktualis() <= 0)
        return;
    TCikk c;
    QString kod;
    // The item picker is given HUF. A negative answer or an empty item code means it was
    // cancelled.
    if (valasztCikk(QString(), c, 1, QStringLiteral("HUF"), kod) < 0 || kod.isEmpty())
        return;
    docdata::MintaSor s;
    s.minta = aktualis();
    s.cikkszam = kod;
    // The remark is prefilled from the item's own remark. It is empty when the item has no row.
    s.megjegyzes = sqlStr(QStringLiteral("SELECT megjegyzes FROM cikkszam WHERE cikkszam = ?"),
                          {kod}, QString());
    if (!bekerSzoveg(QStringLiteral("Megjegyzés"), QStringLiteral("Add meg a megjegyzést!"),
                     s.megjegyzes, true, 255))
        return;
    s.db = 1;
    if (!sorAdatok(s))
        return;
    // The number insertLine returns goes to reread as keepLine, which readLines uses as a row
    // position.
    reread(s.minta, store.insertLine(s));
}

void Tfrm_Minta::szerkeszt() {
    const docdata::MintaStore store;
    const int m = aktualis();
    // A current template is required on both tabs, even though the first tab edits the template
    // itself.
    if (m <= 0)
        return;
    if (tabs_->currentIndex() == 0) {
        const int row = templates_->currentIndex().row();
        QString nev = templatesModel_->value(row, QStringLiteral("minta_nev")).toString();
        QString vat = templatesModel_->value(row, QStringLiteral("vat")).toString();
        // The discount flag is not read from the row. It is asked again, and the name is stored
        // upper-cased.
        bool kedv = false;
        if (!mintaAdatok(nev, kedv, vat, true))
            return;
        store.update(m, nev.toUpper(), kedv, vat);
        reread(m, -1);
        return;
    }
    const int row = lines_->currentIndex().row();
    if (row < 0)
        return;
    const QSqlRecord r = linesModel_->record(row);
    TCikk c;
    QString kod;
    // The picker opens on the line's current item code (column 1). Choosing another item replaces
    // it.
    if (valasztCikk(r.value(1).toString(), c, 1, QStringLiteral("HUF"), kod) < 0 || kod.isEmpty())
        return;
    docdata::MintaSor s;
    s.minta = m;
    s.sor = r.value(0).toInt();
    s.cikkszam = kod;
    // Columns 5 and 4 (price and quantity, in the select's order) give the starting values of
    // sorAdatok.
    s.ar = Decimal::fromVariant(r.value(5));
    s.db = Decimal::fromVariant(r.value(4));
    if (!sorAdatok(s))
        return;
    store.updateLine(s);
    reread(m, s.sor);
}

void Tfrm_Minta::torol() {
    const docdata::MintaStore store;
    const int m = aktualis();
    if (m <= 0)
        return;
    if (tabs_->currentIndex() == 0) {
        if (msgYesNo(QStringLiteral("Valóban töröljem a mintát?"), QStringLiteral("Megerősítés"),
                     this)) {
            // Deleting the template clears the kept key, so reread returns to the first template.
            store.remove(m);
            reread(-1, -1);
        }
        return;
    }
    // A line is deleted only when one is current (sor > 0) and the deletion is confirmed.
    const int sor = aktualisSor();
    if (sor > 0 &&
        msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this)) {
        store.removeLine(m, sor);
        // The deleted line's number goes to reread as keepLine, a row position. Clamping keeps it
        // in range when the last row was removed.
        reread(m, sor);
    }
}

void Tfrm_Minta::nyomtat(bool print) {
    if (tabs_->currentIndex() == 0) {
        // The templates tab prints under a fixed title. The lines tab uses the current template's
        // name, or an empty title when there is none.
        documentOutput().RacsNyomtat(templates_, print, QStringLiteral("Minta számlák"), 9);
        return;
    }
    const int r = templates_->currentIndex().row();
    documentOutput().RacsNyomtat(
        lines_, print,
        r < 0 ? QString() : templatesModel_->value(r, QStringLiteral("minta_nev")).toString(), 8);
}

int mintaValaszt(bool pickMode) {
    // Only in pick mode does a single template skip the window. sqlInt's -1 is returned if that
    // row cannot be read.
    if (pickMode && docdata::MintaStore().count() == 1)
        return sqlInt(QStringLiteral("SELECT minta FROM minta"), -1);
    Tfrm_Minta w(pickMode, QApplication::activeWindow());
    // Only Elfogad calls accept in this window, so the key is returned only when a template was
    // current at that moment.
    return w.exec() == QDialog::Accepted ? w.aktualis() : -1;
}

Result<int> szlaMintabol(int minta, int ugyfel, bool fa) {
    // The user and site from the settings go with the template, customer and flag to the store.
    // Any key of 0 or below is reported as a failure.
    const int key =
        docdata::MintaStore().szamla(minta, ugyfel, fa, Beall.Felhasznalo, Beall.Telephely);
    if (key <= 0)
        return Failure(QStringLiteral("Hiba a számla létrehozása közben."));
    return key;
}
