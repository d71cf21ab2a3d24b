// Group printing: mark documents of a period and print the marked ones in the list's order.
#include "reports/SzlaCsoportos.h"

#include "documents/data/SzlaJelolStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/ListaRiport.h"
#include "reports/SzlaNyomtat.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kReserved = 92;

// Why a marked document was not printed, when the print output has not told
// it already.
void printFailureShow(const Result<void>& printed, QWidget* owner) {
    // Shows the failure's text only when there is one: a success shows nothing, and a failure with
    // an empty text is one the print output has already reported to the user.
    if (!printed.ok() && !printed.error().isEmpty())
        msgError(printed.error(), owner);
}

QList<TListColumn> columns() {
    QList<TListColumn> c = {
        {QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0.10},
        {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0.10},
        {QStringLiteral("dat_szallhat"), QStringLiteral("Teljesítés"), 0.10},
        {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.10},
        {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.25},
        {QStringLiteral("szlatip_nev"), QStringLiteral("Típus"), 0.15},
        {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0.10},
        {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.10, 0, TColKind::Money},
        {QStringLiteral("jelolve"), QStringLiteral("Jelölve"), 0, 48, TColKind::YesNo},
    };
    return c;
}

} // namespace

// The mark store is built for this workstation's name, so the list and every mark command see and
// change only this workstation's marks. build() must run before reopen(), which writes the heading
// and the list's condition.
Tfrm_SzlaLista::Tfrm_SzlaLista(bool byIssueDate, const QDate& from, const QDate& to,
                               QWidget* parent)
    : TListaAblak(parent),
      marks_(std::make_unique<docdata::SzlaJelolStore>(docdata::munkaallomasNev())),
      byIssue_(byIssueDate), from_(from), to_(to) {
    build();
    // Matches the ORDER BY szla of the list's first select and marked column 0. search() looks for
    // typed text in this field.
    sortField_ = QStringLiteral("szla");
    reopen();
}

Tfrm_SzlaLista::~Tfrm_SzlaLista() = default;

void Tfrm_SzlaLista::build() {
    setObjectName(QStringLiteral("frm_SzlaLista"));
    setWindowTitle(QStringLiteral("Számla csoportos nyomtatás"));
    setSizeGripEnabled(true);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    addToolCommand(bar, "aIdoszak", QStringLiteral("Időszak"), QStringLiteral("F4"),
                   [this] { askPeriod(); });
    addToolCommand(bar, "aJelol", QStringLiteral("Jelöl"), QString(), [this] { toggleCurrent(); });
    addToolCommand(bar, "aOsszes", QStringLiteral("Összes"), QStringLiteral("F6"),
                   [this] { markAll(); });
    addToolCommand(bar, "aEgyikSem", QStringLiteral("Egyik sem"), QStringLiteral("F7"),
                   [this] { unmarkAll(); });
    addToolCommand(bar, "aInverz", QStringLiteral("Inverz"), QStringLiteral("F3"),
                   [this] { invert(); });
    addToolCommand(bar, "aImport", QStringLiteral("Import"), QStringLiteral("F8"),
                   [this] { askImport(); });
    addToolCommand(bar, "aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Ctrl+P"),
                   [this] { printMarked(); });
    addToolCommand(bar, "aNyomKep", QStringLiteral("Nyom. kép"), QStringLiteral("Ctrl+K"),
                   [this] { previewCurrent(); });
    addToolCommand(bar, "aBezar", QStringLiteral("Bezár"), QString(), [this] { reject(); });

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblIdoszak"));
    QFont hf = heading_->font();
    hf.setBold(true);
    heading_->setFont(hf);
    layout->addWidget(heading_);
    layout->addWidget(makeSearchBox(QStringLiteral("edKeres")));
    makeGrid(QStringLiteral("grdSzla"));
    fitColumnsOnResize();
    list_ =
        new TListDataset(QStringLiteral("QrySzla"), {}, QStringLiteral("szla"), QString(), this);
    // The list shows this workstation's marks beside the documents.
    list_->sql() = {QStringLiteral("SELECT *"), QStringLiteral("WHERE szla = 0"),
                    QStringLiteral("ORDER BY szla;")};
    // Each row of vw_vevotortenet gets jelolve 'I' when szla_jelol holds a row for the same
    // document and this workstation's gep, which is bound as a parameter; otherwise it gets 'N'.
    // The row colouring and printMarked rely on this column.
    list_->setFrom(SqlBuilder()
                       .add(QStringLiteral("(SELECT v.*, IF(j.szla IS NULL, 'N', 'I') AS jelolve "
                                           "FROM vw_vevotortenet v LEFT JOIN szla_jelol j ON "
                                           "(j.szla = v.szla AND j.gep = ?)) t"),
                            marks_->gep())
                       .cond());
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setColumns(columns(), kReserved);
    list_->setMarkedColumn(0);
    // A marked row that is not selected is green on light green.
    list_->roleHook = [this](const TListDataset& l, int row, int column, int role) -> QVariant {
        // Only text and background colours are set, and never in the sort column or the current
        // row. Every other role and cell gets an empty value.
        if (role != Qt::ForegroundRole && role != Qt::BackgroundRole)
            return {};
        if (column == l.markedColumn() || row == l.current())
            return {};
        if (l.value(row, QStringLiteral("jelolve")).toString() != QLatin1String("I"))
            return {};
        return role == Qt::ForegroundRole ? QColor(0x00, 0x80, 0x00) : QColor(0xE0, 0xFF, 0xC1);
    };
    bindList(list_);
    layout->addWidget(grid_, 1);
    layout->addWidget(makeStatusBar());
}

QString Tfrm_SzlaLista::heading() const {
    return heading_->text();
}

SqlCond Tfrm_SzlaLista::periodCondition() const {
    // The period runs on either the issue date or the fulfilment date, chosen by byIssue_. BETWEEN
    // includes both ends, so a period whose from equals its to still lists that day's documents.
    const QString date = byIssue_ ? QStringLiteral("dat_kiadva") : QStringLiteral("dat_szallhat");
    return SqlBuilder()
        .add("(" + date + " BETWEEN ?", from_)
        .add(QStringLiteral(" AND ?)"), to_)
        .cond();
}

void Tfrm_SzlaLista::reopen() {
    // The heading is rewritten before the list is reopened, so it shows the new period even when
    // the list comes back empty.
    heading_->setText(
        (byIssue_ ? QStringLiteral("Kiadás időszak: ") : QStringLiteral("Teljesítés időszak: ")) +
        riportIdoszak(from_, to_) + QStringLiteral("  "));
    list_->setWhere(periodCondition());
    reopenOnCurrentKey();
}

void Tfrm_SzlaLista::setPeriod(bool byIssueDate, const QDate& from, const QDate& to) {
    byIssue_ = byIssueDate;
    from_ = from;
    to_ = to;
    // A new period drops the search from the list's condition.
    list_->setSearch(SqlCond());
    reopen();
}

void Tfrm_SzlaLista::askPeriod() {
    // The dialog edits copies, so cancelling it leaves the period, the kind of date and the list
    // as they were.
    QDate from = from_, to = to_;
    bool byIssue = byIssue_;
    if (inpPeriodTelj(from, to, byIssue))
        setPeriod(byIssue, from, to);
}

// Nothing happens without a current row. After the toggle the list is read again so jelolve shows
// the change. The cursor then steps to the next row, clamped to the last: with 10 rows and row 9
// current, min(10, 9) keeps row 9, and an empty list gives -1, so the move is skipped.
void Tfrm_SzlaLista::toggleCurrent() {
    const QVariant key = list_->currentKey();
    if (!key.isValid())
        return;
    marks_->toggle(key.toInt());
    list_->refresh();
    const int next = std::min(list_->current() + 1, list_->rowCount() - 1);
    if (next >= 0) {
        list_->setCurrent(next);
        grid_->setCurrentIndex(list_->index(next, 0));
    }
    updateStatus();
}

// Each bulk command passes the list's whole condition (period and search), so only documents the
// list would show are marked, unmarked or inverted. The refresh then brings in the new jelolve
// values.
void Tfrm_SzlaLista::markAll() {
    marks_->markAll(list_->condition());
    list_->refresh();
}

void Tfrm_SzlaLista::unmarkAll() {
    marks_->unmarkAll(list_->condition());
    list_->refresh();
}

void Tfrm_SzlaLista::invert() {
    marks_->invert(list_->condition());
    list_->refresh();
}

// Every line becomes one key: its trimmed text as a number, or 0 when it does not parse. So lines
// "12", " 34 " and "x" give 12, 34 and 0. Keys outside the list's condition are marked too, but
// printMarked does not print them.
void Tfrm_SzlaLista::importKeys(const QStringList& lines) {
    QList<int> keys;
    for (const QString& l : lines) {
        bool ok = false;
        const int k = l.trimmed().toInt(&ok);
        keys << (ok ? k : 0);
    }
    marks_->markKeys(keys);
    list_->refresh();
}

void Tfrm_SzlaLista::askImport() {
    QStringList lines;
    if (getMemoLines(QStringLiteral("Számla azonosítók"), lines,
                     QStringLiteral("Sorold fel soronként a számla egyedi azonosítókat!")))
        importKeys(lines);
}

QList<int> Tfrm_SzlaLista::printMarked() {
    // The marked rows of the list in its order, read from the server.
    const SqlCond cond = list_->condition();
    // The marked keys come from the list's own source, condition and order. The print therefore
    // follows the order on screen and leaves out marks on documents outside the period or search.
    const SqlCond marked = SqlBuilder(QStringLiteral("SELECT szla "))
                               .add(list_->fromLine())
                               .add(QStringLiteral(" WHERE ("))
                               .add(cond)
                               .add(QStringLiteral(") AND jelolve = 'I' ORDER BY ") +
                                    list_->order() + QLatin1Char(';'))
                               .cond();
    QList<int> keys;
    for (const QSqlRecord& r : sqlRows(marked.text, marked.values))
        keys << r.value(QStringLiteral("szla")).toInt();
    // A failed document does not stop the run: its reason is shown and the next key is printed.
    // The returned list holds every marked key, whether it printed or not.
    for (const int k : keys)
        printFailureShow(szlaNyomtat(k, true, false, msgAskerOver(this)), this);
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    return keys;
}

void Tfrm_SzlaLista::previewCurrent() {
    // Only the current row is used; without one nothing happens.
    const QVariant key = list_->currentKey();
    if (key.isValid())
        printFailureShow(szlaNyomtat(key.toInt(), false, false, msgAskerOver(this)), this);
}

void Tfrm_SzlaLista::sortBy(const QString& field) {
    // sortField_ is kept for search(), and the marked column moves to the new sort field before
    // the list is reopened in the new order.
    sortField_ = field;
    sqlSetOrder(list_->sql(), field);
    list_->setMarkedColumn(list_->columnOf(field));
    reopen();
}

void Tfrm_SzlaLista::search(const QString& text) {
    // A blank text clears the search. Otherwise the trimmed text must occur in the document
    // number, the customer name or the payment type name. After reopening, the text as typed is
    // looked for as a prefix in the sort field, and the grid follows the row found.
    SqlCond cond;
    if (!text.trimmed().isEmpty())
        cond = likeAnyCondition(
            {QStringLiteral("szlastr"), QStringLiteral("ugyfel_nev"), QStringLiteral("fiztip_nev")},
            likeContains(text.trimmed()));
    list_->setSearch(cond);
    reopen();
    if (!text.isEmpty() && list_->locatePrefix(sortField_, text))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
}

void szlaCsoportosNyomtat(bool byIssueDate, const QDate& from, const QDate& to) {
    // All of this workstation's marks are removed before the window opens, so every session starts
    // with nothing marked.
    docdata::SzlaJelolStore(docdata::munkaallomasNev()).clearAll();
    Tfrm_SzlaLista w(byIssueDate, from, to, QApplication::activeWindow());
    w.exec();
}
