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
// Every WHERE clause starts from this always-true condition so that kEmpty and the search
// condition can simply be appended with AND.
const QString kBase = QStringLiteral("(1=1)");
const QString kSearchFields =
    QStringLiteral("ugyfel_nev;ugyfelkod;csoport_nev;emil;adoszam;mobtel");
// Appended to kBase, this makes the list empty. It is used while the setting hides the full
// customer list and no search has yet shown anything.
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

// The private-person column: a picture centred in the cell.
class MaganDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws a check or cancel icon from the Yes/No value in Qt::UserRole over the column's grid
    // colour. For a cell 20 high, size is 16 and the icon spans center−8 to center+8, so it sits
    // centred.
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
    : TorzsValaszt(kFormName, QStringLiteral("Ügyfél választása"), pickMode, parent) {
    // The model's SQL is held as four parts: select, from, where and order by. The where part is
    // replaced later through sqlSetWhere by open, search and ujUtan. "ugyfel" is the key column
    // used by locateKey and value lookups.
    auto* model =
        new TListDataset(kFormName,
                         {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kVevo,
                          QStringLiteral("WHERE ") + kBase, QStringLiteral("ORDER BY ugyfel_nev;")},
                         QStringLiteral("ugyfel"), QString(), this);
    Look look;
    look.header = QStringLiteral("Vevők  ");
    look.commands = {
        {"aUj", "Új", QKeySequence(Qt::Key_Insert), [this] { uj(); }},
        {"aVagolap", "Új ügyfél a vágólapon", QKeySequence(Qt::SHIFT | Qt::Key_Insert),
         [this] { vagolap(); }},
        {"aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2), [this] { szerkeszt(); }},
        {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torol(); }},
        {"aAdoszam", "Adószám", QKeySequence(), [this] { adoszam(); }},
        {"aMaganszemely", "Magánszemély", QKeySequence(), [this] { maganszemely(); }},
    };
    look.closeCaption = QStringLiteral("Bezár");
    look.allShown = Beall.Ugyfeltorzslatszik;
    // The proportional widths add up to 1.00 (0.25+0.07+0.08+0.33+0.15+0.12). The private-person
    // column takes no share and is given 48 instead.
    look.columns = {
        {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél neve"), 0.25},
        {QStringLiteral("kedvezmeny"), QStringLiteral("Kedv%"), 0.07},
        {QStringLiteral("ugyfelkod"), QStringLiteral("Ügyfélkód"), 0.08},
        {QStringLiteral("irszvaroscim"), QStringLiteral("Cím"), 0.33},
        {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0.15},
        {QStringLiteral("adoszam"), QStringLiteral("Adószám"), 0.12},
        {QStringLiteral("maganszemely"), QStringLiteral("Magán?"), 0, 48, true},
    };
    look.reserved = 92;
    look.size = QSize(800, 500);
    build(model, look);
    // Index 6 is the seventh column listed above, maganszemely, so the delegate draws the icon
    // there instead of the raw flag.
    grid_->setItemDelegateForColumn(6, new MaganDelegate(grid_));
}

// Opening clears any earlier search. When the setting hides the full list, the picker starts empty
// and only search can fill it.
void Tfrm_UgyfelValaszt::open(int current) {
    model_->setSearch(SqlCond());
    sqlSetWhere(model_->sql(), kBase + (Beall.Ugyfeltorzslatszik ? QString() : kEmpty), true);
    gridMarkColumn(grid_, 0);
    refresh(current);
}

// Falls back to the first row when the key is negative or no longer in the result, for example
// after a filter excludes it.
void Tfrm_UgyfelValaszt::refresh(int locateKey) {
    model_->open();
    // Found by key, then opened at its place in the list's order.
    const bool found = locateKey >= 0 && model_->locateKey(locateKey);
    setCurrentRow(found ? model_->current() : 0);
    resizeColumns();
}

// Rows are shown when the setting or the "all" checkbox allows it, or when the text has at least
// three characters. For example, with both off, "Ko" gives kBase + kEmpty and no rows, while "Kov"
// matches words against the six kSearchFields. Afterwards the cursor jumps to the first name
// starting with the text, else row 0.
void Tfrm_UgyfelValaszt::search(const QString& text) {
    const bool shown = Beall.Ugyfeltorzslatszik || osszes_->isChecked() || text.size() >= 3;
    sqlSetWhere(model_->sql(), shown ? kBase : kBase + kEmpty, true);
    model_->setSearch(shown ? likeWordsCondition(kSearchFields, text) : SqlCond());
    model_->open();
    const bool found = !text.isEmpty() && model_->locatePrefix(QStringLiteral("ugyfel_nev"), text);
    setCurrentRow(found ? model_->current() : 0);
}

void Tfrm_UgyfelValaszt::sortBy(const QString& field) {
    if (field.isEmpty())
        return;
    // The key is taken before the order changes so refresh can put the cursor back on the same
    // customer at its new position.
    const int key = currentKey();
    sqlSetOrder(model_->sql(), field);
    gridMarkField(grid_, field);
    refresh(key);
}

int Tfrm_UgyfelValaszt::currentKey() const {
    const QVariant v = model_->value(currentRow(), QStringLiteral("ugyfel"));
    return v.isNull() ? -1 : v.toInt();
}

// The names come from COALESCE(..., ''). An empty name therefore means the customer's payment-type
// or country code has no matching row, and such a customer cannot be accepted.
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

// The editor returns -1 when nothing was saved and no existing customer was matched, and then the
// picker stays as it is.
void Tfrm_UgyfelValaszt::uj() {
    const int key = ugyfelSzerkeszt(-1);
    if (key != -1)
        ujUtan(key);
}

void Tfrm_UgyfelValaszt::vagolap() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // The clipboard text is passed as the editor's prefill line; an empty clipboard opens nothing.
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
    // created_ must be set before QDialog::accept, because accept calls done, which reads created_
    // to decide the chosen key.
    created_ = ugyfel;
    // The WHERE clause is reset to kBase and the search narrowed to this key. This way the new
    // customer is the only row, even when the full list is hidden.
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
    // The key returned may differ from the one edited, since the editor can hand back an existing
    // customer with the same tax number. The refresh then lands on that customer.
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
    // Deletion only sets the torolve flag. The row vanishes from this list because kVevo keeps
    // only torolve = 'N'.
    masterdata::UgyfelStore().updateColumns(key, {{QStringLiteral("torolve"), yesNoSql(true)}});
    const int row = currentRow();
    model_->open();
    // Keeps the cursor at the same position, clamped to the shortened list. For example, with 5
    // rows and the last one (row 4) deleted, 4 rows remain and min(4, 3) selects row 3.
    setCurrentRow(std::min(row, model_->rowCount() - 1));
}

void Tfrm_UgyfelValaszt::adoszam() {
    const int key = currentKey();
    if (key < 0)
        return;
    const QString szam =
        varStrDef(model_->value(currentRow(), QStringLiteral("adoszam")), QString());
    const Result<UgyfelAdozo> found = adoszamLekerdez(szam);
    if (!found.ok()) {
        adoszamHibaMutat(found.error(), this);
        return;
    }
    const UgyfelAdozo& a = found.value();
    msgInfo(QStringLiteral("Adószám rendben."), this);
    // The check message is shown in every successful case. The billing address from the query is
    // written only when adoszamCsoportAzonosito reports false for this number.
    if (adoszamCsoportAzonosito(szam))
        return;
    // The country code from the query is stored upper-cased to match the code form used for the
    // orszag join.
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

// chosen_ is recorded on every close: -1 on reject, otherwise the customer made through ujUtan if
// any, else the current row.
void Tfrm_UgyfelValaszt::done(int r) {
    chosen_ = r == QDialog::Accepted ? (created_ != -1 ? created_ : currentKey()) : -1;
    QDialog::done(r);
}

// ---- entry routines ----

bool ugyfelValasztottAdatok(int ugyfel, UgyfelValasztott& adatok) {
    const auto row = masterdata::UgyfelStore().read(ugyfel);
    // Also guards keys returned by the editor, which may point to a deleted customer that the list
    // itself never shows.
    if (!row || row->torolve) {
        msgError(QStringLiteral("Törölt ügyfél nem választható."));
        return false;
    }
    adatok.nev = row->ugyfel_nev;
    // The afas flag is stored through db::flagValue converted to text, so callers receive it as a
    // string.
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
    // A reject, or a close with any result other than Accepted, returns -1 before any value is
    // read.
    if (execPlaced(&frm, true) != QDialog::Accepted)
        return -1;
    const int key = frm.chosenKey();
    // The values are re-read by the chosen key rather than taken from the grid row, so they match
    // the returned key even for a customer created through ujUtan.
    if (key < 0 || !ugyfelValasztottAdatok(key, adatok))
        return -1;
    return key;
}

} // namespace

int ugyfelValasztNev(int current, bool pickMode, QString& nev) {
    UgyfelValasztott a;
    const int key = runPicker(current, pickMode, a);
    // nev is written only on success; after a cancel or a refused customer it keeps what the
    // caller passed in.
    if (key != -1)
        nev = a.nev;
    return key;
}

int ugyfelValasztSzla(int current, QString& nev, QString& afas, QString& vat) {
    UgyfelValasztott a;
    // Invoice selection always runs in pick mode and fills name, VAT flag and VAT number together,
    // only when a key comes back.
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
    // The discount is taken from the customer record read by key, not from the grid's kedvezmeny
    // column.
    const int key = runPicker(current, true, a);
    if (key != -1)
        kedvezmeny = a.kedvezmeny;
    return key;
}
