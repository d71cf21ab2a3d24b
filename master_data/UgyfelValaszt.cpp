// The customer picker over the customers not marked deleted.
#include "master_data/UgyfelValaszt.h"

#include "foundation/app/MainShared.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/data/Ugyfel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kFormName = QStringLiteral("frm_UgyfelValaszt");
const QString kBase = QStringLiteral("(1=1)");
const QString kSearchFields =
    QStringLiteral("ugyfel_nev;ugyfelkod;csoport_nev;emil;adoszam;mobtel");
const QString kEmpty = QStringLiteral(" AND (1 = 2)");

// The customer list: customers not marked deleted, with the names of their
// billing country, payment type and group (empty when the code is unknown,
// which the accept checks refuse). The server merges it into the outer
// query, so the name index still orders the pages.
const QString kVevo = QStringLiteral(
    "(SELECT u.ugyfel, u.ugyfel_nev, u.kedvezmeny, u.ugyfelkod, u.afas, u.vat, "
    "CONCAT_WS(' ', NULLIF(u.szla_irsz, ''), NULLIF(u.szla_varos, ''), NULLIF(u.szla_cim, '')) "
    "AS irszvaroscim, COALESCE(o.orszag_nev, '') AS orszag_nev, "
    "COALESCE(f.fiztip_nev, '') AS fiztip_nev, u.adoszam, u.maganszemely, u.mobil AS mobtel, "
    "u.szla_orsz, u.letrehozva, u.emil, COALESCE(cs.csoport_nev, '') AS csoport_nev, "
    "u.figyelmeztet, u.figy_dat, u.figy_szoveg, u.kapcsolat FROM ugyfel u "
    "LEFT JOIN orszag o ON o.orszag = u.szla_orsz LEFT JOIN fiztip f ON f.fiztip = u.fiztip "
    "LEFT JOIN csoport cs ON cs.csoport = u.csoport WHERE u.torolve = 'N') vw_vevo");

bool isSearchKey(const QString& t) {
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0).toLower();
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           QStringLiteral("áéíóöőúüű").contains(c);
}

// The private-person column: a picture centred in the cell.
class MaganDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        p->fillRect(o.rect,
                    gridColumnColor(qobject_cast<const QAbstractItemView*>(o.widget), i.column()));
        const bool magan = isYes(i.data(Qt::UserRole));
        const QIcon icon = QApplication::style()->standardIcon(
            magan ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
        const int size = std::min(16, o.rect.height());
        icon.paint(p, QRect(o.rect.center().x() - 8, o.rect.top(), size, size));
    }
};

} // namespace

Tfrm_UgyfelValaszt::Tfrm_UgyfelValaszt(bool pickMode, QWidget* parent)
    : QDialog(parent), pickMode_(pickMode) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Ügyfél választása"));
    model_ =
        new TListDataset(kFormName,
                         {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kVevo,
                          QStringLiteral("WHERE ") + kBase, QStringLiteral("ORDER BY ugyfel_nev;")},
                         QStringLiteral("ugyfel"), QString(), this);
    build();
}

void Tfrm_UgyfelValaszt::build() {
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Vevők  "), this);
    QFont f = header->font();
    f.setBold(true);
    f.setPixelSize(15);
    header->setFont(f);
    layout->addWidget(header);

    auto* bar = new QToolBar(this);
    struct Cmd {
        const char* name;
        const char* caption;
        QKeySequence key;
        void (Tfrm_UgyfelValaszt::*slot)();
    } cmds[] = {
        {"aUj", "Új", QKeySequence(Qt::Key_Insert), &Tfrm_UgyfelValaszt::uj},
        {"aVagolap", "Új ügyfél a vágólapon", QKeySequence(Qt::SHIFT | Qt::Key_Insert),
         &Tfrm_UgyfelValaszt::vagolap},
        {"aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2), &Tfrm_UgyfelValaszt::szerkeszt},
        {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_UgyfelValaszt::torol},
        {"aAdoszam", "Adószám", QKeySequence(), &Tfrm_UgyfelValaszt::adoszam},
        {"aMaganszemely", "Magánszemély", QKeySequence(), &Tfrm_UgyfelValaszt::maganszemely},
    };
    for (const Cmd& c : cmds)
        bar->addAction(addFormCommand(this, kFormName, c.name, c.caption, c.key,
                                      [this, slot = c.slot] { (this->*slot)(); }));
    auto* accept = new QAction(QStringLiteral("Elfogad"), this);
    accept->setObjectName(QStringLiteral("aElfogad"));
    accept->setVisible(pickMode_);
    accept->setEnabled(pickMode_);
    connect(accept, &QAction::triggered, this, [this] {
        LastAction = kFormName + QStringLiteral(".aElfogad");
        if (elfogad())
            QDialog::accept();
    });
    bar->addAction(accept);
    auto* close = new QAction(QStringLiteral("Bezár"), this);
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
    osszes_->setVisible(!Beall.Ugyfeltorzslatszik);
    searchRow->addWidget(osszes_);
    layout->addLayout(searchRow);
    connect(edit1_, &QLineEdit::textChanged, this, &Tfrm_UgyfelValaszt::search);
    connect(osszes_, &QCheckBox::toggled, this, &Tfrm_UgyfelValaszt::setOsszes);

    model_->setColumns(
        {
            {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél neve"), 0.25},
            {QStringLiteral("kedvezmeny"), QStringLiteral("Kedv%"), 0.07},
            {QStringLiteral("ugyfelkod"), QStringLiteral("Ügyfélkód"), 0.08},
            {QStringLiteral("irszvaroscim"), QStringLiteral("Cím"), 0.33},
            {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0.15},
            {QStringLiteral("adoszam"), QStringLiteral("Adószám"), 0.12},
            {QStringLiteral("maganszemely"), QStringLiteral("Magán?"), 0, 48, true},
        },
        92);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setItemDelegateForColumn(6, new MaganDelegate(grid_));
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
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        sortBy(model_->columns().value(section).field);
        edit1_->setFocus();
    });
    layout->addWidget(grid_, 1);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    // The count of a long list follows its first page.
    connect(model_, &TListDataset::countArrived, this, [this] { status_->setText(statusText()); });
    resize(800, 500);
}

void Tfrm_UgyfelValaszt::open(int current) {
    model_->setSearch(SqlCond());
    sqlSetWhere(model_->sql(), kBase + (Beall.Ugyfeltorzslatszik ? QString() : kEmpty), true);
    gridMarkColumn(grid_, 0);
    refresh(current);
}

void Tfrm_UgyfelValaszt::refresh(int locateKey) {
    model_->open();
    // Found by key, then opened at its place in the list's order.
    const bool found = locateKey >= 0 && model_->locateKey(locateKey);
    setCurrentRow(found ? model_->current() : 0);
    resizeColumns();
}

void Tfrm_UgyfelValaszt::search(const QString& text) {
    const bool shown = Beall.Ugyfeltorzslatszik || osszes_->isChecked() || text.size() >= 3;
    sqlSetWhere(model_->sql(), shown ? kBase : kBase + kEmpty, true);
    model_->setSearch(shown ? likeWordsCondition(kSearchFields, text) : SqlCond());
    model_->open();
    const bool found = !text.isEmpty() && model_->locatePrefix(QStringLiteral("ugyfel_nev"), text);
    setCurrentRow(found ? model_->current() : 0);
}

void Tfrm_UgyfelValaszt::setOsszes(bool on) {
    if (osszes_->isChecked() != on)
        osszes_->setChecked(on);
    const QSignalBlocker block(edit1_);
    edit1_->clear();
    search(QString());
    edit1_->setFocus();
}

void Tfrm_UgyfelValaszt::sortBy(const QString& field) {
    if (field.isEmpty())
        return;
    const int key = currentKey();
    sqlSetOrder(model_->sql(), field);
    gridMarkField(grid_, field);
    refresh(key);
}

int Tfrm_UgyfelValaszt::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void Tfrm_UgyfelValaszt::setCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        grid_->setCurrentIndex(QModelIndex());
    else
        grid_->setCurrentIndex(model_->index(row, 0));
    status_->setText(statusText());
}

int Tfrm_UgyfelValaszt::currentKey() const {
    const QVariant v = model_->value(currentRow(), QStringLiteral("ugyfel"));
    return v.isNull() ? -1 : v.toInt();
}

QString Tfrm_UgyfelValaszt::statusText() const {
    const int row = currentRow();
    return recCountText(model_->totalCount(), row < 0 ? 0 : row + 1);
}

bool Tfrm_UgyfelValaszt::elfogad() {
    const int row = currentRow();
    if (model_->value(row, QStringLiteral("ugyfel")).isNull()) {
        msgError(QStringLiteral("Nincs sor kiválasztva."), this);
        return false;
    }
    if (varStrDef(model_->value(row, QStringLiteral("fiztip_nev")), QString()).isEmpty()) {
        msgError(QStringLiteral("Érvénytelen fizetési mód."), this);
        return false;
    }
    if (varStrDef(model_->value(row, QStringLiteral("orszag_nev")), QString()).isEmpty()) {
        msgError(QStringLiteral("Érvénytelen ország kód."), this);
        return false;
    }
    return true;
}

void Tfrm_UgyfelValaszt::uj() {
    const int key = ugyfelSzerkeszt(-1);
    if (key != -1)
        ujUtan(key);
}

void Tfrm_UgyfelValaszt::vagolap() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const int key = ugyfelSzerkeszt(-1, text);
    if (key != -1)
        ujUtan(key);
}

void Tfrm_UgyfelValaszt::ujUtan(int ugyfel) {
    // The editor may hand back an existing customer; one marked deleted
    // is not offered (it is not in the list either).
    UgyfelValasztott adatok;
    if (!ugyfelValasztottAdatok(ugyfel, adatok))
        return;
    created_ = ugyfel;
    sqlSetWhere(model_->sql(), kBase, true);
    model_->setSearch({QStringLiteral("ugyfel = ?"), {ugyfel}});
    model_->open();
    setCurrentRow(0);
    QDialog::accept();
}

void Tfrm_UgyfelValaszt::szerkeszt() {
    const int key = currentKey();
    if (key < 0)
        return;
    const int saved = ugyfelSzerkeszt(key);
    if (saved != -1)
        refresh(saved);
}

void Tfrm_UgyfelValaszt::torol() {
    const int key = currentKey();
    if (key < 0)
        return;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    masterdata::UgyfelStore().updateColumns(key, {{QStringLiteral("torolve"), yesNoSql(true)}});
    const int row = currentRow();
    model_->open();
    setCurrentRow(std::min(row, model_->rowCount() - 1));
}

void Tfrm_UgyfelValaszt::adoszam() {
    const int key = currentKey();
    if (key < 0)
        return;
    const QString szam =
        varStrDef(model_->value(currentRow(), QStringLiteral("adoszam")), QString());
    UgyfelAdozo a;
    QString uzenet;
    if (!adoszamLekerdez(szam, a, uzenet, this)) {
        msgError(QStringLiteral("Hibás adószám, vagy hiba a lekérdezés közben.\r\n") + uzenet,
                 this);
        return;
    }
    msgInfo(QStringLiteral("Adószám rendben."), this);
    if (adoszamCsoportAzonosito(szam))
        return;
    masterdata::UgyfelStore().updateColumns(key,
                                            {
                                                {QStringLiteral("szla_orsz"), a.Orszag.toUpper()},
                                                {QStringLiteral("szla_irsz"), a.Irsz},
                                                {QStringLiteral("szla_varos"), a.Varos},
                                                {QStringLiteral("szla_kozterulet"), a.Kozterulet},
                                                {QStringLiteral("szla_hazszam"), a.Hazszam},
                                                {QStringLiteral("szla_cim"), a.Cim},
                                                {QStringLiteral("szla_epulet"), a.Epulet},
                                                {QStringLiteral("szla_lepcsohaz"), a.Lepcsohaz},
                                                {QStringLiteral("szla_szint"), a.Szint},
                                                {QStringLiteral("szla_ajto"), a.Ajto},
                                            });
    refresh(key);
}

void Tfrm_UgyfelValaszt::maganszemely() {
    const int key = currentKey();
    if (key < 0)
        return;
    masterdata::UgyfelStore().togglePrivatePerson(key);
    refresh(key);
}

bool Tfrm_UgyfelValaszt::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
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
    if ((obj == edit1_ || obj == grid_) && enter) {
        if (pickMode_ && elfogad())
            QDialog::accept();
        return true;
    }
    if (obj == grid_ && isSearchKey(k->text())) {
        edit1_->setFocus();
        edit1_->setText(k->text().toLower());
        edit1_->setCursorPosition(int(edit1_->text().size()));
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void Tfrm_UgyfelValaszt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    edit1_->setFocus();
}

void Tfrm_UgyfelValaszt::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    resizeColumns();
}

void Tfrm_UgyfelValaszt::resizeColumns() {
    fitListColumns(grid_, model_->columns(), grid_->width(), model_->reserved());
}

void Tfrm_UgyfelValaszt::done(int r) {
    chosen_ = r == QDialog::Accepted ? (created_ != -1 ? created_ : currentKey()) : -1;
    QDialog::done(r);
}

// ---- entry routines ----

bool ugyfelValasztottAdatok(int ugyfel, UgyfelValasztott& adatok) {
    const auto row = masterdata::UgyfelStore().read(ugyfel);
    if (!row || row->torolve) {
        msgError(QStringLiteral("Törölt ügyfél nem választható."));
        return false;
    }
    adatok.nev = row->ugyfel_nev;
    adatok.afas = db::flagValue(row->afas).toString();
    adatok.vat = row->vat;
    adatok.kedvezmeny = row->kedvezmeny;
    return true;
}

namespace {

// Runs the picker; on OK the key and the values read by that key (so the
// values always belong to the returned customer).
int runPicker(int current, bool pickMode, UgyfelValasztott& adatok) {
    Tfrm_UgyfelValaszt frm(pickMode);
    frm.open(current);
    if (execPlaced(&frm, true) != QDialog::Accepted)
        return -1;
    const int key = frm.chosenKey();
    if (key < 0 || !ugyfelValasztottAdatok(key, adatok))
        return -1;
    return key;
}

} // namespace

int ugyfelValasztNev(int current, bool pickMode, QString& nev) {
    UgyfelValasztott a;
    const int key = runPicker(current, pickMode, a);
    if (key != -1)
        nev = a.nev;
    return key;
}

int ugyfelValasztSzla(int current, QString& nev, QString& afas, QString& vat) {
    UgyfelValasztott a;
    const int key = runPicker(current, true, a);
    if (key != -1) {
        nev = a.nev;
        afas = a.afas;
        vat = a.vat;
    }
    return key;
}

int ugyfelValasztKedvezmeny(int current, Decimal& kedvezmeny) {
    UgyfelValasztott a;
    const int key = runPicker(current, true, a);
    if (key != -1)
        kedvezmeny = a.kedvezmeny;
    return key;
}
