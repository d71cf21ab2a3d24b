// The VAT summary window and its print: invoices of a period split by VAT code.
#include "reports/SzlaAfaOssz.h"

#include "documents/data/DocumentLists.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/ListaRiport.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/data/PrintStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kSlots = 25;
constexpr char kNoFilter[] = "<Nincs szűrés>";

QList<TListColumn> fixedColumns() {
    return {
        {QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0, 60},
        {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0, 130},
        {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0, 80},
        {QStringLiteral("dat_szallhat"), QStringLiteral("Teljesítés"), 0, 80},
        {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0, 200},
        {QStringLiteral("adoszam"), QStringLiteral("Adószám"), 0, 100},
        {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0, 100},
        {QStringLiteral("vat"), QStringLiteral("Devizanem"), 0, 50},
        // The document's own totals in its own currency; the columns of the
        // VAT codes beside them are forints at its rate.
        {QStringLiteral("netto"), QStringLiteral("Nettó"), 0, 90},
        {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0, 90},
    };
}

// The window's rows as the list and the print read them: the fixed columns
// and the net and gross amounts of the VAT codes shown. Only these are
// summed: each of the fifty amount columns of codes not shown would cost
// its pass over the documents as much again. The column sorted by comes
// along when another period has left it unshown.
QStringList rowFields(const QList<TAfaOszlop>& vat, const QString& sortField) {
    QStringList fields;
    for (const TListColumn& c : fixedColumns())
        fields << c.field;
    for (const TAfaOszlop& c : vat) {
        const QString code = c.field.mid(1);
        for (const QString& f : {QStringLiteral("n") + code, QStringLiteral("b") + code})
            if (!fields.contains(f))
                fields << f;
    }
    if (!fields.contains(sortField))
        fields << sortField;
    return fields;
}

QString rowsSelect(const QList<TAfaOszlop>& vat, const QString& sortField) {
    return QStringLiteral("SELECT ") + rowFields(vat, sortField).join(QStringLiteral(", "));
}

// The VAT code of an amount column ("n3", "b12"), 0 for any other column.
int amountCode(const QString& field) {
    if (field.size() < 2 || (field[0] != QLatin1Char('n') && field[0] != QLatin1Char('b')))
        return 0;
    bool ok = false;
    const int code = field.mid(1).toInt(&ok);
    return ok && code >= 1 && code <= kSlots ? code : 0;
}

// Where the rows come from. In an order of the header's columns the view
// (vw_szlaafa) sums only the documents of the page shown. An order by an
// amount of a VAT code must know that amount for every document of the
// period before its first row: the period's headers are then picked by the
// date and the filters bound here and sorted by their one kept row of that
// code (the sums are kept per document and code, a document without one
// counting 0), and only the rows of the page read their other codes' rows,
// so no document of the period is grouped and a year costs a year's headers
// however many years are stored.
Result<SqlCond> rowsSource(const QList<TAfaOszlop>& vat, const QString& sortField,
                           bool byFulfilment, const QDate& from, const QDate& to,
                           const QString& currency, const QString& payment) {
    if (amountCode(sortField) == 0)
        return SqlCond{QStringLiteral("vw_szlaafa"), {}};
    QStringList select;
    for (const TListColumn& c : fixedColumns())
        select << QStringLiteral("h.") + c.field;
    for (const QString& f : rowFields(vat, sortField)) {
        // The code is a number from 1 to 25 (amountCode), never the user's text.
        const int code = amountCode(f);
        if (code == 0)
            continue;
        const QString amount = f[0] == QLatin1Char('n') ? QStringLiteral("o.nettoft")
                                                        : QStringLiteral("o.nettoft + o.afaft");
        select << QStringLiteral("COALESCE((SELECT %1 FROM szla_afa_osszeg o WHERE o.szla = "
                                 "h.szla AND o.afakod = %2), 0) AS %3")
                      .arg(amount)
                      .arg(code)
                      .arg(f);
    }
    return docdata::vatSummarySource(select, byFulfilment, from, to, currency, payment);
}

void fillFilter(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItem(QString::fromUtf8(kNoFilter));
    box->addItems(items);
}

QStringList currencies() {
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    execBound(q, QStringLiteral("SELECT vat FROM vat ORDER BY 1;"), {});
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

Tfrm_SzlaAfaOssz::Tfrm_SzlaAfaOssz(const QDate& from, const QDate& to, QWidget* parent)
    : TListaAblak(parent) {
    build();
    from_->setDate(from);
    to_->setDate(to);
    sortField_ = QStringLiteral("szla");
    fillFilter(vat_, currencies());
    fillFilter(fiztip_, docdata::DocumentStore().paymentTypeNames());
}

Tfrm_SzlaAfaOssz::~Tfrm_SzlaAfaOssz() = default;

void Tfrm_SzlaAfaOssz::build() {
    setObjectName(QStringLiteral("frm_SzlaAfaOssz"));
    setWindowTitle(QStringLiteral("Áfa összesítés"));
    setSizeGripEnabled(true);
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    addToolCommand(bar, "aBeallit", QStringLiteral("Beállít"), QStringLiteral("F3"),
                   [this] { settings_->setVisible(!settings_->isVisible()); });
    addToolCommand(bar, "aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Ctrl+P"),
                   [this] { print(); });
    addToolCommand(bar, "aMasol", QStringLiteral("Másol"), QStringLiteral("Ctrl+C"),
                   [this] { copyValue(); });
    addToolCommand(bar, "aBezar", QStringLiteral("Bezár"), QString(), [this] { reject(); });

    settings_ = new QGroupBox(this);
    settings_->setObjectName(QStringLiteral("pBeallit"));
    auto* sl = new QHBoxLayout(settings_);
    from_ = new QDateEdit(settings_);
    from_->setObjectName(QStringLiteral("dtTol"));
    to_ = new QDateEdit(settings_);
    to_->setObjectName(QStringLiteral("dtIg"));
    for (QDateEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        sl->addWidget(d);
    }
    auto* datum = new QGroupBox(QStringLiteral("Dátum"), settings_);
    auto* dl = new QVBoxLayout(datum);
    byIssue_ = new QRadioButton(QStringLiteral("Kiadás dátuma"), datum);
    byFulfilment_ = new QRadioButton(QStringLiteral("Teljesítés dátuma"), datum);
    byIssue_->setObjectName(QStringLiteral("rbKiadas"));
    byFulfilment_->setObjectName(QStringLiteral("rbTeljesites"));
    byIssue_->setChecked(true);
    dl->addWidget(byIssue_);
    dl->addWidget(byFulfilment_);
    sl->addWidget(datum);
    auto* vatBox = new QGroupBox(QStringLiteral("Devizanem szűrés"), settings_);
    vat_ = new QComboBox(vatBox);
    vat_->setObjectName(QStringLiteral("cbVat"));
    (new QVBoxLayout(vatBox))->addWidget(vat_);
    sl->addWidget(vatBox);
    auto* fizBox = new QGroupBox(QStringLiteral("Fizetési mód szűrés"), settings_);
    fiztip_ = new QComboBox(fizBox);
    fiztip_->setObjectName(QStringLiteral("cbFiztip"));
    (new QVBoxLayout(fizBox))->addWidget(fiztip_);
    sl->addWidget(fizBox);
    auto* reread = new QPushButton(QStringLiteral("Újraolvas"), settings_);
    reread->setObjectName(QStringLiteral("btnUjraolvas"));
    connect(reread, &QPushButton::clicked, this, &Tfrm_SzlaAfaOssz::refresh);
    sl->addWidget(reread);
    settings_->setVisible(false);
    layout->addWidget(settings_);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblIdoszak"));
    QFont hf = heading_->font();
    hf.setBold(true);
    heading_->setFont(hf);
    layout->addWidget(heading_);

    layout->addWidget(makeSearchBox(QStringLiteral("edKeres")));
    makeGrid(QStringLiteral("grdAfa"));
    list_ = new TListDataset(QStringLiteral("QryAfa"),
                             {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_szlaafa"),
                              QStringLiteral("WHERE szla > 0"), QStringLiteral("ORDER BY szla;")},
                             QStringLiteral("szla"), QString(), this);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setColumns(fixedColumns(), 0);
    list_->setMarkedColumn(0);
    bindList(list_);
    layout->addWidget(grid_, 1);

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("lblKimaradt"));
    warning_->setStyleSheet(QStringLiteral("color: #C00000;"));
    warning_->setVisible(false);
    layout->addWidget(warning_);

    layout->addWidget(makeStatusBar());
}

QString Tfrm_SzlaAfaOssz::periodCaption() const {
    return riportIdoszak(from_->date(), to_->date()) + QStringLiteral("  ");
}

void Tfrm_SzlaAfaOssz::setPeriod(const QDate& from, const QDate& to) {
    from_->setDate(from);
    to_->setDate(to);
}

void Tfrm_SzlaAfaOssz::refresh() {
    list_->close();
    heading_->setText(periodCaption());

    // The documents of the period, a page at a time in the list's order,
    // each summed from its own lines; the filters of the boxes are bound.
    shown_.byFulfilment = byFulfilment_->isChecked();
    shown_.from = from_->date();
    shown_.to = to_->date();
    shown_.currency =
        vat_->currentText().startsWith(QLatin1Char('<')) ? QString() : vat_->currentText();
    shown_.payment =
        fiztip_->currentText().startsWith(QLatin1Char('<')) ? QString() : fiztip_->currentText();
    QList<SqlCond> filters;
    if (!shown_.currency.isEmpty())
        filters << SqlBuilder().add(QStringLiteral("vat = ?"), shown_.currency).cond();
    if (!shown_.payment.isEmpty())
        filters << SqlBuilder().add(QStringLiteral("fiztip_nev = ?"), shown_.payment).cond();
    list_->setSearch(SqlBuilder::allOf(filters));

    // A code gets a net column when a document of the period has a net
    // amount on it, and a gross column when its rate is above 0 as well.
    vatColumns_.clear();
    leftOut_ = 0;
    QSet<int> used;
    QVariant firstKey;
    {
        const QList<QSqlRecord> rows =
            sqlRows(QStringLiteral("CALL sp_szlaafa_oszlopok(?, ?, ?);"),
                    {from_->date(), to_->date(),
                     byFulfilment_->isChecked() ? QStringLiteral("I") : QStringLiteral("N")});
        if (!rows.isEmpty()) {
            for (const QString& code :
                 rows.first().value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                used.insert(code.toInt());
            leftOut_ = rows.first().value(1).toInt();
            firstKey = rows.first().value(2);
        }
    }
    // Keys grow as documents are made: the period's rows start at the least
    // key of its documents as read here, so the list in number order walks
    // the keys from there rather than from the oldest document of every
    // year stored.
    SqlBuilder period;
    period
        .add(shown_.byFulfilment ? QStringLiteral("dat_szallhat BETWEEN ?")
                                 : QStringLiteral("dat_kiadva BETWEEN ?"),
             shown_.from)
        .add(QStringLiteral(" AND ?"), shown_.to);
    if (!firstKey.isNull())
        period.add(QStringLiteral(" AND szla >= ?"), firstKey.toInt());
    list_->setWhere(period.cond());
    if (!used.isEmpty()) {
        const QList<QSqlRecord> codes =
            sqlRows(QStringLiteral("SELECT afakod, afakod_nev, afakulcs FROM afakod "
                                   "WHERE afakod BETWEEN 1 AND 25 ORDER BY afakod;"));
        for (int i = 1; i <= kSlots; ++i) {
            if (!used.contains(i))
                continue;
            QString name = QString::number(i);
            Decimal rate;
            for (const QSqlRecord& c : codes)
                if (c.value(0).toInt() == i) {
                    name = c.value(1).toString();
                    rate = Decimal::fromVariant(c.value(2));
                }
            vatColumns_ << TAfaOszlop{QStringLiteral("n%1").arg(i),
                                      QStringLiteral("Nettó: ") + name};
            if (rate > Decimal())
                vatColumns_ << TAfaOszlop{QStringLiteral("b%1").arg(i),
                                          QStringLiteral("Bruttó: ") + name};
        }
    }
    QList<TListColumn> cols = fixedColumns();
    for (const TAfaOszlop& c : vatColumns_)
        cols << TListColumn(c.field, c.title, 0, 88, TColKind::Money);
    if (!applySource())
        return;
    list_->setColumns(cols, 0);
    list_->setMarkedColumn(list_->columnOf(sortField_));
    for (int i = 0; i < cols.size(); ++i)
        grid_->setColumnWidth(i, cols[i].pixels);
    list_->open();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    warning_->setVisible(leftOut_ > 0);
    warning_->setText(QStringLiteral("%1 számla 25 feletti áfakódú tételei nem szerepelnek az "
                                     "összesítésben.")
                          .arg(leftOut_));
    updateStatus();
}

bool Tfrm_SzlaAfaOssz::applySource() {
    const Result<SqlCond> source =
        rowsSource(vatColumns_, sortField_, shown_.byFulfilment, shown_.from, shown_.to,
                   shown_.currency, shown_.payment);
    if (!source) {
        msgError(source.error(), this);
        return false;
    }
    list_->sql()[0] = rowsSelect(vatColumns_, sortField_);
    list_->setFrom(source.value());
    return true;
}

void Tfrm_SzlaAfaOssz::sortBy(const QString& field) {
    sortField_ = field;
    if (!applySource())
        return;
    sqlSetOrder(list_->sql(),
                field == QLatin1String("szla") ? field : field + QStringLiteral(", szla"));
    // The list opens again at its first row: finding the former row's place
    // in an order by an amount would sum every document of the period again
    // for each of the statements that find it.
    list_->open();
    list_->setMarkedColumn(list_->columnOf(field));
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
}

void Tfrm_SzlaAfaOssz::search(const QString& text) {
    if (text.isEmpty())
        return;
    if (list_->locatePrefix(sortField_, text))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
}

void Tfrm_SzlaAfaOssz::copyValue() {
    if (search_->hasFocus()) {
        QApplication::clipboard()->setText(search_->selectedText());
        return;
    }
    QApplication::clipboard()->setText(list_->value(sortField_).toString());
}

void Tfrm_SzlaAfaOssz::print() {
    szlaAfaOsszNyomtat(*this);
}

void szlaAfaOsszesit(const QDate& from, const QDate& to) {
    Tfrm_SzlaAfaOssz w(from, to, QApplication::activeWindow());
    w.refresh();
    w.exec();
}

// ---- print ----------------------------------------------------------------------

void szlaAfaOsszNyomtat(const Tfrm_SzlaAfaOssz& window) {
    const QString sort = window.sortField();
    const bool byCustomer = sort.left(10) == QLatin1String("ugyfel_nev");
    const bool byCurrency = sort.left(3) == QLatin1String("vat");

    // The window's rows in its order: its condition and its values.
    const SqlCond cond = window.list()->condition();
    QString order = window.list()->order();
    const SqlCond sql = SqlBuilder(rowsSelect(window.vatColumns(), sort) + QLatin1Char(' '))
                            .add(window.list()->fromLine())
                            .add(QStringLiteral(" WHERE "))
                            .add(cond)
                            .add(QStringLiteral(" ORDER BY ") + order + QLatin1Char(';'))
                            .cond();

    TRiportLeiras d;
    d.title = QStringLiteral("Áfa összesítés");
    d.name = QStringLiteral("qrSzlaAfaOssz");
    d.captions << window.periodCaption().trimmed();
    // Seven amount columns fit a portrait page; more go on a landscape one,
    // so no VAT code of the window is left off the paper.
    const QList<TAfaOszlop>& vat = window.vatColumns();
    d.landscape = vat.size() > 7;
    // The codes' names are long ("Nettó: Alanyi adómentes (AAM)"): each
    // caption prints whole, over as many lines as it needs.
    d.wholeCaptions = true;
    const double body = d.landscape ? 277 : 190;
    const double fixed = 75;
    const int n = std::max<qsizetype>(7, vat.size());
    const double amountWidth = (body - fixed) / n;
    d.columns << TRiportOszlop{QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0, 30}
              << TRiportOszlop{QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 31, 16,
                               TRiportFormat::Date}
              << TRiportOszlop{QStringLiteral("dat_szallhat"), QStringLiteral("Teljesítés"), 48, 16,
                               TRiportFormat::Date}
              << TRiportOszlop{QStringLiteral("vat"), QStringLiteral("Vat"), 65, 9};
    for (int k = 0; k < vat.size(); ++k)
        d.columns << TRiportOszlop{vat[k].field,
                                   vat[k].title,
                                   fixed + k * amountWidth,
                                   amountWidth - 1,
                                   TRiportFormat::Money,
                                   0,
                                   true};
    d.columns << TRiportOszlop{byCustomer ? QStringLiteral("fiztip_nev")
                                          : QStringLiteral("ugyfel_nev"),
                               QString(),
                               0,
                               fixed - 1,
                               TRiportFormat::Text,
                               1};
    // A document of another currency shows its own totals in that currency
    // under the first two amount columns, which are forints.
    for (int k = 0; k < 2; ++k) {
        TRiportOszlop own{k == 0 ? QStringLiteral("netto") : QStringLiteral("brutto"),
                          QString(),
                          fixed + k * amountWidth,
                          amountWidth - 1,
                          TRiportFormat::Money,
                          1};
        own.conditional = true;
        own.currencyColumn = QStringLiteral("vat");
        d.columns << own;
    }
    d.conditionalWhen = [](const rpt::Context& c) {
        const QString vat = c.value(QStringLiteral("vat")).toString();
        return !vat.isEmpty() && vat != QLatin1String("HUF");
    };
    if (byCustomer)
        d.groups << TRiportCsoport{QStringLiteral("grpUgyfel"),
                                   QStringLiteral("ugyfel_nev"),
                                   {},
                                   QStringLiteral("adoszam"),
                                   QStringLiteral("Összesen")};
    else if (byCurrency)
        d.groups << TRiportCsoport{QStringLiteral("grpVat"),
                                   QStringLiteral("vat"),
                                   {},
                                   QString(),
                                   QStringLiteral("Összesen")};
    // A grand total over several currencies would add them up.
    if (!byCurrency)
        d.summaryText = QStringLiteral("Mindösszesen");
    runListaRiport(d, sql.text, sql.values);
}
