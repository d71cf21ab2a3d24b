// The item picker and the item record it hands back.
#include "master_data/CikkValaszt.h"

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
#include "master_data/CikkAlap.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/data/Cikk.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kFormName = QStringLiteral("frm_CikkValaszt");
// Only rows not marked deleted are listed. kEmpty's condition is never true, so appending it hides
// every row until a search unlocks the list.
const QString kBase = QStringLiteral("(torolve = 'N')");
// Semicolon-separated fields handed to likeWordsCondition for the word search.
const QString kSearchFields = QStringLiteral("cikkszam;cikkszam_nev;cikkszam_nev2;termekszam");
const QString kEmpty = QStringLiteral(" AND (1 = 2)");

// A null or missing column gives an empty string.
QString str(const QSqlRecord& r, const char* f) {
    return varStrDef(r.value(QString::fromLatin1(f)), QString());
}
// A price or rate of the row, exact (0 when empty).
Decimal num(const QSqlRecord& r, const char* f) {
    return Decimal::fromVariant(r.value(QString::fromLatin1(f)));
}

} // namespace

// An out-of-range level falls back to 0, so 7 and -1 both list the base prices. The multiplier
// comes from the currency argument, and the initial SELECT * is replaced in open().
Tfrm_CikkValaszt::Tfrm_CikkValaszt(int level, const QString& vat, QWidget* parent)
    : TorzsValaszt(kFormName, QStringLiteral("Cikkszám választás"), true, parent),
      level_(level < 0 || level > 4 ? 0 : level), vat_(vat) {
    szorzo_ = devizaSzorzo(vat_);
    auto* model =
        new TListDataset(kFormName,
                         {QStringLiteral("SELECT *"), QStringLiteral("FROM cikkszam"),
                          QStringLiteral("WHERE ") + kBase, QStringLiteral("ORDER BY cikkszam;")},
                         QStringLiteral("cikkszam"), QString(), this);
    model->setFormats(Beall.Formatft, Beall.Formatdb);
    Look look;
    look.header = QStringLiteral("Termékek - szolgáltatások  ");
    look.commands = {
        {"aUj", "Új sor", QKeySequence(Qt::Key_Insert), [this] { uj(); }},
        {"aSzerkeszt", "Szerkeszt", QKeySequence(Qt::Key_F2), [this] { szerkeszt(); }},
        {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torol(); }},
    };
    look.closeCaption = QStringLiteral("Mégsem");
    look.allShown = Beall.Cikktorzslatszik;
    look.columns = {
        {QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0.15},
        {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0.30},
        {QStringLiteral("kategoria"), QStringLiteral("Kategória"), 0.15},
        {QStringLiteral("mert"), QStringLiteral("Mért.egys."), 0.10},
        {QStringLiteral("net"), QStringLiteral("Nettó"), 0.15, 0, TColKind::Money},
        {QStringLiteral("brut"), QStringLiteral("Bruttó"), 0.15, 0, TColKind::Money},
    };
    look.reserved = 40;
    look.selectSearchAfterSort = true;
    look.size = QSize(760, 480);
    build(model, look);
    grid_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

// Builds the converted price columns with the aliases that the grid and fillFrom read. For
// example, level 2 gives "netto2 / m net,afa2 / m af,brutto2 / m brut", where m is the
// multiplier's text. Level 0 uses the plain netto, afa and brutto columns.
QString Tfrm_CikkValaszt::priceColumns() const {
    const QString m = szorzo_.toShortString();
    const QString n = level_ == 0 ? QString() : QString::number(level_);
    return QStringLiteral("netto%1 / %2 net,afa%1 / %2 af,brutto%1 / %2 brut").arg(n, m);
}

// Maps the grid's aliases to stored columns, so that at level 3 "net" becomes "netto3"; other
// fields pass through unchanged.
QString Tfrm_CikkValaszt::orderColumn(const QString& field) const {
    // The converted prices sort like the stored ones (the multiplier is
    // positive), and the stored column can use the table's order.
    const QString n = level_ == 0 ? QString() : QString::number(level_);
    if (field == QLatin1String("net"))
        return QStringLiteral("netto") + n;
    if (field == QLatin1String("brut"))
        return QStringLiteral("brutto") + n;
    return field;
}

// Rows are listed when the setting allows it, "all" is ticked, or the search has at least 3
// characters. For example, "ab" lists nothing and "abc" lists the matches. While hidden, no search
// condition is applied.
void Tfrm_CikkValaszt::applyWhere(const QString& text) {
    const bool shown = Beall.Cikktorzslatszik || osszes_->isChecked() || text.size() >= 3;
    sqlSetWhere(model_->sql(), shown ? kBase : kBase + kEmpty, true);
    model_->setSearch(shown ? likeWordsCondition(kSearchFields, text) : SqlCond());
}

void Tfrm_CikkValaszt::open(const QString& current) {
    // open() must run before reopen(): it puts the price columns into the first SQL line and
    // resets order, filter and search.
    model_->sql()[0] = QStringLiteral("SELECT cikkszam.*,") + priceColumns();
    sqlSetOrder(model_->sql(), orderColumn(sortField_));
    sqlSetWhere(model_->sql(), kBase + (Beall.Cikktorzslatszik ? QString() : kEmpty), true);
    model_->setSearch(SqlCond());
    gridMarkField(grid_, sortField_);
    reopen(current);
}

// Lands on the first code that starts with locateCode, or on row 0 when there is none.
void Tfrm_CikkValaszt::reopen(const QString& locateCode) {
    model_->open();
    const bool found =
        !locateCode.isEmpty() && model_->locatePrefix(QStringLiteral("cikkszam"), locateCode);
    setCurrentRow(found ? model_->current() : 0);
    resizeColumns();
}

void Tfrm_CikkValaszt::search(const QString& text) {
    applyWhere(text);
    model_->open();
    // Locates by prefix on the current sort column, so typing follows the order the user chose.
    const bool found = !text.isEmpty() && model_->locatePrefix(orderColumn(sortField_), text);
    setCurrentRow(found ? model_->current() : 0);
}

void Tfrm_CikkValaszt::sortBy(const QString& field) {
    if (field.isEmpty())
        return;
    // The current code is taken before re-sorting, so the same item stays selected after the
    // reorder.
    const QString code = currentCode();
    sortField_ = field;
    sqlSetOrder(model_->sql(), orderColumn(field));
    gridMarkField(grid_, field);
    reopen(code);
}

QString Tfrm_CikkValaszt::currentCode() const {
    return varStrDef(model_->value(currentRow(), QStringLiteral("cikkszam")), QString());
}

bool Tfrm_CikkValaszt::elfogad() {
    // A null code means no row is current, for example when the list is hidden or empty.
    if (model_->value(currentRow(), QStringLiteral("cikkszam")).isNull()) {
        msgError(QStringLiteral("Nincs sor kiválasztva."), this);
        return false;
    }
    return true;
}

void Tfrm_CikkValaszt::uj() {
    QString saved;
    cikkSzerkeszt(QString(), saved);
    // Saved is non-empty only when the editor saved, so a cancelled new item leaves the list as it
    // was.
    if (!saved.isEmpty())
        ujUtan(saved);
}

void Tfrm_CikkValaszt::ujUtan(const QString& saved) {
    // created_ makes done() return the new code whatever row is current. The filter and search are
    // narrowed to exactly that code before the dialog accepts.
    created_ = saved;
    // Listed whatever the search shows, so the new item is the current row.
    sqlSetWhere(model_->sql(), QStringLiteral("(1 = 1)"), true);
    model_->setSearch({QStringLiteral("cikkszam = ?"), {saved}});
    model_->open();
    setCurrentRow(0);
    QDialog::accept();
}

void Tfrm_CikkValaszt::szerkeszt() {
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    QString saved;
    cikkSzerkeszt(code, saved);
    model_->open();
    // The code is read-only in the editor, so saved equals code after OK. A cancel gives an empty
    // saved, and the old code is located instead.
    const bool found = model_->locateKey(saved.isEmpty() ? code : saved);
    setCurrentRow(found ? model_->current() : 0);
}

void Tfrm_CikkValaszt::torol() {
    const QString code = currentCode();
    if (currentRow() < 0 || model_->value(currentRow(), QStringLiteral("cikkszam")).isNull())
        return;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    // The row is only marked deleted, which the base filter then hides. The selection keeps its
    // index, clamped to the new last row: deleting index 4 of 5 rows lands on index 3.
    masterdata::CikkStore().updateColumns(code, {{QStringLiteral("torolve"), yesNoSql(true)}});
    const int row = currentRow();
    model_->open();
    setCurrentRow(std::min(row, model_->rowCount() - 1));
}

Result<void> Tfrm_CikkValaszt::fillFrom(const QSqlRecord& r, TCikk& item) const {
    // Checked first: a row that cannot be read leaves the item as it was.
    const Result<int> vatCode = varIntDef(r.value(QStringLiteral("afakod")), 0);
    if (!vatCode)
        return Failure(vatCode.error());
    // net, af and brut are the converted, level-specific aliases from priceColumns, not the stored
    // columns.
    item.Netto = num(r, "net");
    item.Eredetinetto = item.Netto;
    item.Afa = num(r, "af");
    item.Brutto = num(r, "brut");
    // Kept exact: a rate such as 5.5 must reach the document lines as it is.
    item.Afakulcs = num(r, "afakulcs");
    item.Cikkszam_nev = str(r, "cikkszam_nev");
    item.Cikkszam_nev2 = str(r, "cikkszam_nev2");
    item.Mert = str(r, "mert");
    item.Vtsz = str(r, "vtsz");
    item.Cikkszam = str(r, "cikkszam");
    item.Tm = isYes(str(r, "tm"));
    item.Osszarmegad = isYes(str(r, "osszarmegad"));
    item.Afakod = vatCode.value();
    item.Kategoria = str(r, "kategoria");
    return {};
}

Result<void> Tfrm_CikkValaszt::fillRecord(TCikk& item) const {
    const int row = currentRow();
    // With no current row, an empty record is read.
    return fillFrom(row >= 0 ? model_->record(row) : QSqlRecord(), item);
}

void Tfrm_CikkValaszt::done(int r) {
    // An item created from the picker takes precedence over the current row.
    if (r == QDialog::Accepted)
        chosen_ = created_.isEmpty() ? currentCode() : created_;
    else
        chosen_.clear();
    QDialog::done(r);
}

// ---- entry routines ----

int cikkValasztas(const QString& current, TCikk& item, int level, const QString& vat,
                  QString& chosen) {
    // Returns 1 when an item was picked and -1 otherwise. The row is read into Item even after a
    // cancel, but a read error is reported only when something was chosen.
    Tfrm_CikkValaszt frm(level, vat);
    frm.open(current);
    execPlaced(&frm, true);
    chosen = frm.chosenCode();
    if (const Result<void> read = frm.fillRecord(item); !read) {
        // Nothing is picked from a row that cannot be read.
        if (!chosen.isEmpty())
            msgError(read.error(), &frm);
        chosen.clear();
        return -1;
    }
    return chosen.isEmpty() ? -1 : 1;
}

int cikkValasztKod(const QString& current, int level, const QString& vat, QString& chosen) {
    // The record is filled into a local and thrown away; only the code is returned.
    TCikk own;
    return cikkValasztas(current, own, level, vat, chosen);
}

int cikkValasztNev(const QString& current, QString& name, int level, const QString& vat,
                   QString& chosen) {
    TCikk own;
    const int result = cikkValasztas(current, own, level, vat, chosen);
    name = own.Cikkszam_nev;
    return result;
}

bool cikkBetolt(const QString& cikkszam, TCikk& item) {
    // Reads the stored row directly, without level or currency conversion, and copies all five
    // price levels. An unknown code returns false and leaves Item untouched.
    const auto row = masterdata::CikkStore().read(cikkszam);
    if (!row)
        return false;
    const masterdata::Cikk& c = *row;
    item.Mert = c.mert;
    item.Vtsz = c.vtsz;
    item.Netto = c.netto;
    item.Eredetinetto = item.Netto;
    item.Afa = c.afa;
    item.Brutto = c.brutto;
    item.Afakulcs = c.afakulcs;
    item.Cikkszam = c.cikkszam;
    item.Cikkszam_nev = c.cikkszam_nev;
    item.Cikkszam_nev2 = c.cikkszam_nev2;
    item.Tm = c.tm;
    item.Osszarmegad = c.osszarmegad;
    item.Netto1 = c.netto1;
    item.Afa1 = c.afa1;
    item.Brutto1 = c.brutto1;
    item.Netto2 = c.netto2;
    item.Afa2 = c.afa2;
    item.Brutto2 = c.brutto2;
    item.Netto3 = c.netto3;
    item.Afa3 = c.afa3;
    item.Brutto3 = c.brutto3;
    item.Netto4 = c.netto4;
    item.Afa4 = c.afa4;
    item.Brutto4 = c.brutto4;
    item.Afakod = c.afakod;
    item.Kategoria = c.kategoria;
    return true;
}
