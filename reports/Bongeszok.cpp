// The item history, customer history and sales browsers with their prints and exports.
#include "reports/Bongeszok.h"

#include "documents/Level.h"
#include "documents/data/DocumentLists.h"
#include "documents/data/KindProperties.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/ExportSource.h"
#include "foundation/transfer/MapiMail.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/CikkValaszt.h"
#include "master_data/UgyfelValaszt.h"
#include "reports/GridHtml.h"
#include "reports/ListaRiport.h"
#include "reports/Listak.h"
#include "reports/NyomKozos.h"
#include "reports/data/PrintStore.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

constexpr int kReserved = 44;

// The site condition of a user who sees one site only, its value bound.
SqlCond siteCondition(const QString& column) {
    return Beall.Globalnezet
               ? SqlCond()
               : SqlBuilder().add(" AND (" + column + " = ?)", Beall.Telephely).cond();
}

} // namespace

// ---- the common frame ---------------------------------------------------------------

TBongeszo::TBongeszo(const QString& objectName, const QString& caption, QWidget* parent)
    : TListaAblak(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbBongeszo"));
    layout->addWidget(bar);
    auto* head = new QHBoxLayout;
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblFejlec"));
    QFont f = heading_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    heading_->setFont(f);
    makeSearchBox(QStringLiteral("edKeres"));
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("lblIdoszak"));
    period_->setFont(f);
    head->addWidget(heading_);
    head->addWidget(search_, 1);
    head->addWidget(period_);
    layout->addLayout(head);
    makeGrid(QStringLiteral("grdLista"));
    fitColumnsOnResize();
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(grid_, 1);
    layout->addWidget(makeStatusBar());
}

QAction* TBongeszo::addCommand(const char* name, const QString& text, const QString& key,
                               const std::function<void()>& fn) {
    QAction* a =
        addFormCommand(this, objectName(), QString::fromLatin1(name), text, QKeySequence(key), fn);
    grid_->addAction(a);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("tbBongeszo")))
        bar->addAction(a);
    return a;
}

QAction* TBongeszo::action(const QString& name) const {
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TBongeszo::setList(const QStringList& sql, const QString& key,
                        const QList<TListColumn>& cols) {
    list_ = new TListDataset(objectName() + QStringLiteral("Lista"), sql, key, QString(), this);
    list_->setFormats(Beall.Formatft, Beall.Formatdb);
    list_->setColumns(cols, kReserved);
    list_->setMarkedColumn(0);
    bindList(list_);
}

void TBongeszo::rowCommand() {
    if (QAction* a = action(QStringLiteral("aUgras")))
        a->trigger();
}

void TBongeszo::reopen() {
    reopenOnCurrentKey();
}

void TBongeszo::sortBy(const QString& field) {
    sortField_ = field;
    sqlSetOrder(list_->sql(), field);
    list_->setMarkedColumn(list_->columnOf(field));
    reopen();
}

void TBongeszo::locate(const QString& text) {
    if (!text.isEmpty() && list_->locatePrefix(sortField_, text))
        grid_->setCurrentIndex(list_->index(list_->current(), 0));
}

SqlCond TBongeszo::listStatement() const {
    const SqlCond from = list_->fromLine();
    SqlBuilder b;
    bool first = true;
    for (const QString& l : list_->sql()) {
        if (!first)
            b.add(QStringLiteral(" "));
        first = false;
        if (!from.isEmpty() && l == from.text)
            b.add(from);
        else if (l.trimmed().startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
            b.add(QStringLiteral("WHERE ")).add(list_->condition());
        else
            b.add(l);
    }
    SqlCond out = b.cond();
    out.text = out.text.trimmed();
    while (out.text.endsWith(QLatin1Char(';')))
        out.text.chop(1);
    return out;
}

QString TBongeszo::listSql() const {
    return sqlWithLiterals(listStatement());
}

// ---- customer history ---------------------------------------------------------------

Tfrm_UgyfelTortenet::Tfrm_UgyfelTortenet(int ugyfel, bool byIssueDate, const QDate& from,
                                         const QDate& to, QWidget* parent)
    : TBongeszo(QStringLiteral("frm_UgyfelTortenet"), QStringLiteral("Ügyféltörténet"), parent),
      ugyfel_(ugyfel), byIssue_(byIssueDate), from_(from), to_(to) {
    addCommand("aUgras", QStringLiteral("Ugrás"), QString(), [this] { jump(); });
    addCommand("aUgyfel", QStringLiteral("Ügyfél"), QStringLiteral("F3"), [this] {
        QString name;
        const int u = ugyfelValasztNev(-1, true, name);
        if (u > 0)
            setCustomer(u);
    });
    addCommand("aIdoszak", QStringLiteral("Időszak"), QStringLiteral("F4"), [this] {
        QDate f = from_, t = to_;
        bool issue = byIssue_;
        if (inpPeriodTelj(f, t, issue))
            setPeriod(issue, f, t);
    });
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Ctrl+P"),
               [this] { print(); });
    addCommand("aHtml", QStringLiteral("Html export"), QStringLiteral("Ctrl+H"), [this] {
        const QString sql = listSql();
        gridHtmlExport(grid_, QStringLiteral("Ügyféltörténet"),
                       [sql] { return sqlExportSource(sql); });
    });
    addCommand("aBezar", QStringLiteral("Bezár"), QString(), [this] { reject(); });
    setList({QStringLiteral("SELECT * FROM vw_vevotortenet"), QStringLiteral("WHERE ugyfel = 0"),
             QStringLiteral("ORDER BY szla;")},
            QStringLiteral("szla"),
            {{QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0.05},
             {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0.12},
             {QStringLiteral("dat_szallhat"), QStringLiteral("Teljesítés"), 0.12},
             {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.15},
             {QStringLiteral("szlatip_nev"), QStringLiteral("Típus"), 0.16},
             {QStringLiteral("netto"), QStringLiteral("Nettó"), 0.1, 0, TColKind::Money},
             {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.1, 0, TColKind::Money},
             {QStringLiteral("tartozas"), QStringLiteral("Tartozás"), 0.1, 0, TColKind::Money},
             {QStringLiteral("lejart"), QStringLiteral("Lejárt"), 0.1, 0, TColKind::Money}});
    sortField_ = QStringLiteral("szla");
    // A cancelling document and a cancelled invoice are light red.
    list_->roleHook = [](const TListDataset& l, int row, int column, int role) -> QVariant {
        if (role != Qt::BackgroundRole || column == l.markedColumn() || row == l.current())
            return {};
        if (l.value(row, QStringLiteral("szlatip")).toString() == QLatin1String("W") ||
            l.value(row, QStringLiteral("storno")).toString() == QLatin1String("I"))
            return QColor(0xFF, 0xDD, 0xDD);
        return {};
    };
    rebuild();
}

QString Tfrm_UgyfelTortenet::periodText() const {
    return (byIssue_ ? QStringLiteral("Kiadás időszak: ")
                     : QStringLiteral("Teljesítés időszak: ")) +
           riportIdoszak(from_, to_);
}

void Tfrm_UgyfelTortenet::rebuild() {
    heading_->setText(sqlStr(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = ?;"),
                             {ugyfel_}, QString()));
    period_->setText(periodText());
    const QString date = byIssue_ ? QStringLiteral("dat_kiadva") : QStringLiteral("dat_szallhat");
    list_->setWhere(SqlBuilder()
                        .add("(" + date + " BETWEEN ?", from_)
                        .add(QStringLiteral(" AND ?)"), to_)
                        .add(QStringLiteral(" AND (ugyfel = ?)"), ugyfel_)
                        .add(siteCondition(QStringLiteral("telephely")))
                        .cond());
    list_->setSearch(SqlCond());
    reopen();
}

void Tfrm_UgyfelTortenet::setCustomer(int ugyfel) {
    ugyfel_ = ugyfel;
    rebuild();
}

void Tfrm_UgyfelTortenet::setPeriod(bool byIssueDate, const QDate& from, const QDate& to) {
    byIssue_ = byIssueDate;
    from_ = from;
    to_ = to;
    rebuild();
}

void Tfrm_UgyfelTortenet::search(const QString& text) {
    // Dates are searched as the list shows them: "yyyy.mm.dd".
    list_->setSearch(
        likeWordsCondition(QStringLiteral("szlatip_nev;szlastr;DATE_FORMAT(dat_kiadva,'%Y.%m.%d');"
                                          "DATE_FORMAT(dat_szallhat,'%Y.%m.%d')"),
                           text));
    reopen();
    locate(text);
}

void Tfrm_UgyfelTortenet::jump() {
    jump_ = list_->currentKey().toInt();
    accept();
}

void Tfrm_UgyfelTortenet::print() {
    const SqlCond statement = listStatement();
    auto rows = printdata::readTableBound(statement.text + QLatin1Char(';'), statement.values);
    using O = TRiportOszlop;
    using F = TRiportFormat;
    TRiportLeiras d;
    d.title = QStringLiteral("Ügyféltörténet");
    d.name = QStringLiteral("qrUgyfelTortenet2");
    d.captions << periodText();
    // Each document in its own currency with that currency's decimals; one
    // of another currency shows its forints at its own rate on a second
    // line, and the customer's total adds forints only.
    d.columns = {
        O{QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0, 20, F::Date},
        O{QStringLiteral("dat_szallhat"), QStringLiteral("Kiadva"), 21, 20, F::Date},
        O{QStringLiteral("szlastr"), QStringLiteral("Kód"), 42, 40},
        O{QStringLiteral("szlatip_nev"), QStringLiteral("Típus"), 83, 34},
        O{QStringLiteral("vat"), QStringLiteral("Pénznem"), 118, 10},
        O{QStringLiteral("netto"), QStringLiteral("Nettó"), 129, 30, F::Money, 0, true},
        O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 160, 30, F::Money, 0, true},
        O{QString(), QStringLiteral("Ft"), 118, 10, F::Text, 1, false, false, true, true},
        O{QStringLiteral("nettoft"), QString(), 129, 30, F::Money, 1, false, false, false, true},
        O{QStringLiteral("bruttoft"), QString(), 160, 30, F::Money, 1, false, false, false, true}};
    d.columns[5].sumColumn = QStringLiteral("nettoft");
    d.columns[6].sumColumn = QStringLiteral("bruttoft");
    d.columns[5].currencyColumn = QStringLiteral("vat");
    d.columns[6].currencyColumn = QStringLiteral("vat");
    d.conditionalWhen = [](const rpt::Context& c) {
        const QString vat = c.value(QStringLiteral("vat")).toString();
        return !vat.isEmpty() && vat != QLatin1String("HUF");
    };
    d.secondLineWhen = d.conditionalWhen;
    d.groups << TRiportCsoport{
        QStringLiteral("grpUgyfel"),
        QStringLiteral("ugyfel"),
        [](const rpt::Context& c) { return c.value(QStringLiteral("ugyfel_nev")).toString(); },
        QString(),
        QStringLiteral("Összesen (Ft)"),
        {}};
    runListaRiport(d, rows);
}

void ugyfelTortenetAblak(int ugyfel, bool byIssueDate, const QDate& from, const QDate& to,
                         const std::function<void(int szla)>& jump) {
    if (ugyfel == -1) {
        QString name;
        ugyfel = ugyfelValasztNev(-1, true, name);
        if (ugyfel < 0)
            return;
    }
    Tfrm_UgyfelTortenet w(ugyfel, byIssueDate, from, to, QApplication::activeWindow());
    if (w.exec() == QDialog::Accepted && w.jumpKey() > 0 && jump)
        jump(w.jumpKey());
}

// ---- item history -------------------------------------------------------------------

Tfrm_CikkKarton::Tfrm_CikkKarton(const QString& cikkszam, QWidget* parent)
    : TBongeszo(QStringLiteral("frm_CikkKarton"), QStringLiteral("Cikktörténet"), parent) {
    addCommand("aCikkszam", QStringLiteral("Cikkszám"), QStringLiteral("F3"), [this] {
        QString code;
        if (cikkValasztKod(QString(), 1, QStringLiteral("HUF"), code) >= 0 && !code.isEmpty())
            setItem(code);
    });
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), QStringLiteral("Ctrl+P"), [this] {
        QDate to = QDate::currentDate(), from = to.addMonths(-1);
        if (inpPeriod(from, to))
            cikkKartonNyomtat(list_->value(QStringLiteral("cikkszam")).toString(), from, to);
    });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), QStringLiteral("Ctrl+E"), [this] {
        hataroltExportSql(listSql(), QString(), QStringLiteral("Cikktortenet.csv"), false, this);
    });
    addCommand("aUgras", QStringLiteral("Ugrás"), QString(), [this] { jump(); });
    addCommand("aBezar", QStringLiteral("Bezár"), QString(), [this] { reject(); });
    // One row per booked line of the item, its amounts as the money rule
    // gives them; the line's own key pages the list.
    setList({QStringLiteral("SELECT * FROM ") + docdata::itemHistorySource(),
             QStringLiteral("WHERE cikkszam = ''"), QStringLiteral("ORDER BY kulcs;")},
            QStringLiteral("kulcs"),
            {{QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0.1},
             {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.1},
             {QStringLiteral("dat_kiadva"), QStringLiteral("Kiadva"), 0.11},
             {QStringLiteral("ugyfel_nev"), QStringLiteral("ügyfél"), 0.25},
             {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0.15},
             {QStringLiteral("db"), QStringLiteral("Mennyiség"), 0.09, 0, TColKind::Quantity},
             {QStringLiteral("egysar"), QStringLiteral("Egys.ár"), 0.1, 0, TColKind::Money},
             {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.1, 0, TColKind::Money}});
    sortField_ = QStringLiteral("kulcs");
    setItem(cikkszam);
}

void Tfrm_CikkKarton::setItem(const QString& cikkszam) {
    cikkszam_ = cikkszam;
    heading_->setText(
        cikkszam + QStringLiteral("  ") +
        sqlStr(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam = ?;"), {cikkszam},
               QString()));
    list_->setWhere(
        SqlBuilder(QStringLiteral("1 = 1")).add(siteCondition(QStringLiteral("telephely"))).cond());
    list_->setSearch(SqlBuilder().add(QStringLiteral("cikkszam = ?"), cikkszam).cond());
    reopen();
}

void Tfrm_CikkKarton::search(const QString& text) {
    locate(text);
}

void Tfrm_CikkKarton::jump() {
    result_ = list_->value(QStringLiteral("szla")).toInt();
    accept();
}

int cikkTortenet(const QString& cikkszam) {
    QString code = cikkszam;
    if (code.isEmpty() && (cikkValasztKod(QString(), 1, Beall.Alapvat, code) < 0 || code.isEmpty()))
        return -1;
    Tfrm_CikkKarton w(code, QApplication::activeWindow());
    w.exec();
    return w.result();
}

// ---- sales --------------------------------------------------------------------------

Tfrm_Keszletvaltozas::Tfrm_Keszletvaltozas(const QDate& from, const QDate& to, QWidget* parent)
    : TBongeszo(QStringLiteral("frm_Keszletvaltozas"), QStringLiteral("Értékesítések böngésző"),
                parent),
      from_(from), to_(to) {
    addCommand("aDatum", QStringLiteral("Dátum"), QString(), [this] {
        QDate f = from_, t = to_;
        if (inpPeriod(f, t))
            setPeriod(f, t);
    });
    addCommand("aTermekAdatlap", QStringLiteral("Termék adatlap"), QStringLiteral("F2"),
               [this] { itemSheet(); });
    addCommand("aNyomtat", QStringLiteral("Nyomtatás"), QStringLiteral("Ctrl+P"),
               [this] { print(); });
    addCommand("aLevel", QStringLiteral("E-Mail-ben"), QStringLiteral("Ctrl+M"),
               [this] { mail(); });
    addCommand("aHtml", QStringLiteral("Html export"), QStringLiteral("Ctrl+H"), [this] {
        const QString sql = sqlWithLiterals(wholeStatement());
        gridHtmlExport(grid_, QStringLiteral("Készletváltozások"),
                       [sql] { return sqlExportSource(sql); });
    });
    addCommand("aBezar", QStringLiteral("Bezár"), QString(), [this] { reject(); });
    auto* group = new QGroupBox(QStringLiteral("Csoportosítás"), this);
    auto* gl = new QHBoxLayout(group);
    byCodeButton_ = new QRadioButton(QStringLiteral("Cikkszámra"), group);
    byCodeButton_->setObjectName(QStringLiteral("rbCikkszamra"));
    byNameButton_ = new QRadioButton(QStringLiteral("Termék nevére"), group);
    byNameButton_->setObjectName(QStringLiteral("rbNevre"));
    byCodeButton_->setChecked(true);
    gl->addWidget(byCodeButton_);
    gl->addWidget(byNameButton_);
    connect(byCodeButton_, &QRadioButton::toggled, this, [this](bool on) { setGroupByCode(on); });
    if (auto* head = qobject_cast<QHBoxLayout*>(layout()->itemAt(1)->layout()))
        head->insertWidget(2, group);
    setList({}, QStringLiteral("kulcs"),
            {{QStringLiteral("cikkszam"), QStringLiteral("Cikkszám"), 0.15},
             {QStringLiteral("cikkszam_nev"), QStringLiteral("Megnevezés"), 0.4},
             {QStringLiteral("odb"), QStringLiteral("Mennyiség"), 0.15, 0, TColKind::Quantity},
             {QStringLiteral("netto"), QStringLiteral("Nettó"), 0.15, 0, TColKind::Money},
             {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.15, 0, TColKind::Money}});
    sortField_ = QStringLiteral("cikkszam");
    rebuild();
}

namespace {

// The whole months of the sales browser's period and the days around them:
// the whole months are read from the sums kept per month at booking
// (szla_cikk_honap), the days before the first and after the last whole
// month from the lines with their headers. Without whole months every day
// comes from the lines.
struct SalesPeriod {
    SalesPeriod(const QDate& from, const QDate& to, const QList<DocKind>& salesKinds = {})
        : kinds(salesKinds) {
        firstWhole = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
        const QDate toMonth(to.year(), to.month(), 1);
        lastWhole = to == toMonth.addMonths(1).addDays(-1) ? toMonth : toMonth.addMonths(-1);
        months = from.isValid() && to.isValid() && firstWhole <= lastWhole;
        if (!months)
            days = {{from, to}};
        else {
            if (from < firstWhole)
                days.push_back({from, firstWhole.addDays(-1)});
            if (lastWhole.addMonths(1) <= to)
                days.push_back({lastWhole.addMonths(1), to});
        }
    }
    // The kinds that count in the sales.
    QList<DocKind> kinds;
    QDate firstWhole, lastWhole;
    bool months = false;
    std::vector<std::pair<QDate, QDate>> days;
};

// The condition on the issue date of a line's header (l, the money view)
// for the days of P read from the lines (a period of whole months alone has
// none).
SqlCond daysCondition(const SalesPeriod& p) {
    SqlBuilder b(QStringLiteral("("));
    for (size_t i = 0; i < p.days.size(); ++i)
        b.add(i == 0 ? QStringLiteral("(l.dat_kiadva BETWEEN ?")
                     : QStringLiteral(" OR (l.dat_kiadva BETWEEN ?"),
              p.days[i].first)
            .add(QStringLiteral(" AND ?)"), p.days[i].second);
    return b.add(QStringLiteral(")")).cond();
}

// The sales of the period summed per item code and name, in forints: the
// lines' forint net and VAT kept when they were booked; a line's forint
// gross is its forint net plus its forint VAT, so the gross is summed as
// those two sums. The whole list is one grouped statement: each part is
// summed per item and name where it is read (the kept rows in their own
// order), then the parts together.
SqlCond salesByName(const SalesPeriod& p) {
    SqlBuilder lines(QStringLiteral("SELECT l.cikkszam, l.cikkszam_nev, SUM(l.db) AS db, "
                                    "SUM(l.sornettoft) AS nettoft, SUM(l.sorafaft) AS afaft "
                                    "FROM vw_sorosszeg_ft l WHERE (l.konyvelve = 'I') AND "));
    lines.add(sqlKindIn(QStringLiteral("l.szlatip"), p.kinds))
        .add(QStringLiteral(" AND "))
        .add(daysCondition(p))
        .add(siteCondition(QStringLiteral("l.telephely")))
        .add(QStringLiteral(" GROUP BY l.cikkszam, l.cikkszam_nev"));
    SqlBuilder rows;
    if (p.months)
        rows.add(QStringLiteral("SELECT k.cikkszam, k.cikkszam_nev, SUM(k.db) AS db, "
                                "SUM(k.nettoft) AS nettoft, SUM(k.afaft) AS afaft "
                                "FROM szla_cikk_honap k WHERE (k.honap BETWEEN ?"),
                 p.firstWhole)
            .add(QStringLiteral(" AND ?) AND "), p.lastWhole)
            .add(sqlKindIn(QStringLiteral("k.szlatip"), p.kinds))
            .add(siteCondition(QStringLiteral("k.telephely")))
            .add(QStringLiteral(" GROUP BY k.cikkszam, k.cikkszam_nev"));
    if (!p.days.empty())
        rows.add(p.months ? QStringLiteral(" UNION ALL ") : QString()).add(lines.cond());
    // Per item, the name is the least of its names (the server compares
    // names by the Hungarian collation, so comparing each of the period's
    // rows' names would cost more than all the sums, and comparing each
    // item's few names does not).
    return SqlBuilder(
               QStringLiteral(
                   "SELECT CONCAT(r.cikkszam, CHAR(9), r.cikkszam_nev) AS kulcs, r.cikkszam, "
                   "r.cikkszam_nev, SUM(r.db) AS odb, SUM(r.nettoft) AS netto, "
                   "SUM(r.nettoft) + SUM(r.afaft) AS brutto FROM ("))
        .add(rows.cond())
        .add(QStringLiteral(") r GROUP BY r.cikkszam, r.cikkszam_nev"))
        .cond();
}

// The same list grouped per item code alone, as a derived table x.
SqlCond salesByCode(const SalesPeriod& p) {
    return SqlBuilder(QStringLiteral("(SELECT n.cikkszam AS kulcs, n.cikkszam, "
                                     "MIN(n.cikkszam_nev) AS cikkszam_nev, SUM(n.odb) AS "
                                     "odb, SUM(n.netto) AS netto, SUM(n.brutto) AS brutto "
                                     "FROM ("))
        .add(salesByName(p))
        .add(QStringLiteral(") n GROUP BY n.cikkszam) x"))
        .cond();
}

// The whole list as one grouped statement, per item code (ByCode) or per
// code and name, as a derived table x.
SqlCond salesGrouped(const SalesPeriod& p, bool byCode) {
    return byCode ? salesByCode(p)
                  : SqlBuilder(QStringLiteral("("))
                        .add(salesByName(p))
                        .add(QStringLiteral(") x"))
                        .cond();
}

// The list per item code in the order of the code, read an item at a time,
// as a derived table x: the codes come along the key of the kept sums (each
// code's first kept row stands for it), and each code shown is summed alone
// from its kept rows of the whole months and its lines of the days around
// them, so a page reads the rows of its own items, not of the whole period.
// The figures are those of salesByCode: a code with a kept row of a whole
// month or a line of the days is listed, under the least of its names, with
// the two parts added (a part without rows adds nothing). The lines of the
// days are the lines of the headers whose keys lie between the least and the
// greatest key of the headers issued on those days (Keys, one pair a span of
// days), so the code's lines outside them are passed over in its index
// without reading their headers.
SqlCond salesByCodePaged(const SalesPeriod& p,
                         const std::vector<std::pair<QVariant, QVariant>>& keys) {
    auto kept = [&p](const QString& what) {
        return SqlBuilder()
            .add(QStringLiteral("(SELECT ") + what +
                     QStringLiteral(" FROM szla_cikk_honap w WHERE w.cikkszam = d.cikkszam "
                                    "AND (w.honap BETWEEN ?"),
                 p.firstWhole)
            .add(QStringLiteral(" AND ?) AND "), p.lastWhole)
            .add(sqlKindIn(QStringLiteral("w.szlatip"), p.kinds))
            .add(siteCondition(QStringLiteral("w.telephely")))
            .add(QStringLiteral(")"))
            .cond();
    };
    bool anyDays = false;
    SqlBuilder span(QStringLiteral("("));
    for (const auto& [least, greatest] : keys) {
        if (least.isNull() || greatest.isNull())
            continue;
        span.add(anyDays ? QStringLiteral(" OR (l.szla BETWEEN ?")
                         : QStringLiteral("(l.szla BETWEEN ?"),
                 least)
            .add(QStringLiteral(" AND ?)"), greatest);
        anyDays = true;
    }
    const SqlCond spans = span.add(QStringLiteral(")")).cond();
    auto lines = [&p, &spans, anyDays](const QString& what) {
        if (!anyDays)
            return SqlCond{QStringLiteral("NULL"), {}};
        return SqlBuilder(QStringLiteral("(SELECT ") + what +
                          QStringLiteral(" FROM vw_sorosszeg_ft l "
                                         "WHERE l.cikkszam = d.cikkszam AND "))
            .add(spans)
            .add(QStringLiteral(" AND (l.konyvelve = 'I') AND "))
            .add(sqlKindIn(QStringLiteral("l.szlatip"), p.kinds))
            .add(QStringLiteral(" AND "))
            .add(daysCondition(p))
            .add(siteCondition(QStringLiteral("l.telephely")))
            .add(QStringLiteral(")"))
            .cond();
    };
    // The first kept row of a code, one column after the other: each answer
    // is the same for every row of a code (or of a code and name ...), so
    // the server answers it once from its cache of dependent subqueries.
    const QString first = QStringLiteral(
        "d.cikkszam_nev = (SELECT MIN(e.cikkszam_nev) FROM szla_cikk_honap e WHERE "
        "e.cikkszam = d.cikkszam) AND d.honap = (SELECT MIN(e.honap) FROM szla_cikk_honap e "
        "WHERE e.cikkszam = d.cikkszam AND e.cikkszam_nev = d.cikkszam_nev) AND d.szlatip = "
        "(SELECT MIN(e.szlatip) FROM szla_cikk_honap e WHERE e.cikkszam = d.cikkszam AND "
        "e.cikkszam_nev = d.cikkszam_nev AND e.honap = d.honap) AND d.telephely = (SELECT "
        "MIN(e.telephely) FROM szla_cikk_honap e WHERE e.cikkszam = d.cikkszam AND "
        "e.cikkszam_nev = d.cikkszam_nev AND e.honap = d.honap AND e.szlatip = d.szlatip)");
    // Each part's least name and sums, a column each.
    SqlBuilder parts;
    const struct {
        bool kept;
        const char* what;
        const char* name;
    } columns[] = {{true, "MIN(w.cikkszam_nev)", "kn"},  {true, "SUM(w.db)", "kdb"},
                   {true, "SUM(w.nettoft)", "knet"},     {true, "SUM(w.afaft)", "kvat"},
                   {false, "MIN(l.cikkszam_nev)", "ln"}, {false, "SUM(l.db)", "ldb"},
                   {false, "SUM(l.sornettoft)", "lnet"}, {false, "SUM(l.sorafaft)", "lvat"}};
    for (const auto& c : columns)
        parts.add(QStringLiteral(", "))
            .add(c.kept ? kept(QLatin1String(c.what)) : lines(QLatin1String(c.what)))
            .add(QStringLiteral(" AS ") + QLatin1String(c.name));
    // Two parts' sum: their sum, or the one that has rows.
    auto both = [](const QString& a, const QString& b) {
        return QStringLiteral("COALESCE(y.%1 + y.%2, y.%1, y.%2)").arg(a, b);
    };
    return SqlBuilder(QStringLiteral("(SELECT y.kulcs, y.cikkszam, LEAST(COALESCE(y.kn, y.ln), "
                                     "COALESCE(y.ln, y.kn)) AS cikkszam_nev, ") +
                      both(QStringLiteral("kdb"), QStringLiteral("ldb")) +
                      QStringLiteral(" AS odb, ") +
                      both(QStringLiteral("knet"), QStringLiteral("lnet")) +
                      QStringLiteral(" AS netto, ") +
                      both(QStringLiteral("knet"), QStringLiteral("lnet")) + QStringLiteral(" + ") +
                      both(QStringLiteral("kvat"), QStringLiteral("lvat")) +
                      QStringLiteral(" AS brutto FROM (SELECT d.cikkszam AS kulcs, d.cikkszam"))
        .add(parts.cond())
        .add(QStringLiteral(" FROM szla_cikk_honap d FORCE INDEX (PRIMARY) WHERE ") + first +
             QStringLiteral(") y WHERE y.kn IS NOT NULL OR y.ln IS NOT NULL) x"))
        .cond();
}

} // namespace

bool Tfrm_Keszletvaltozas::pagedByCode() const {
    return byCode_ && sortField_ == QLatin1String("cikkszam") && SalesPeriod(from_, to_).months;
}

void Tfrm_Keszletvaltozas::setSource() {
    // Booked documents of the kinds that count in the sales (invoices,
    // advance, corrective and cancelling documents) of the period, per item
    // (or per item and name). The period and the site are bound in the
    // statement the list reads from.
    const SalesPeriod p(from_, to_, salesKinds_);
    if (pagedByCode()) {
        // The keys of the headers issued on each span of days, asked anew with
        // every reading of the list from its top.
        std::vector<std::pair<QVariant, QVariant>> keys;
        for (const auto& [first, last] : p.days)
            keys.push_back(docdata::keysIssuedBetween(first, last));
        list_->sql() = {QStringLiteral("SELECT *"), QStringLiteral("WHERE 1 = 1"),
                        QStringLiteral("ORDER BY kulcs;")};
        list_->setFrom(salesByCodePaged(p, keys));
        list_->setCountFrom(salesGrouped(p, true));
        return;
    }
    list_->sql() = {QStringLiteral("SELECT *"), QStringLiteral("WHERE 1 = 1"),
                    QStringLiteral("ORDER BY ") + sortField_ + QLatin1Char(';')};
    list_->setFrom(salesGrouped(p, byCode_));
}

SqlCond Tfrm_Keszletvaltozas::wholeStatement() const {
    // The whole list read at once: the grouped statement, in the list's order.
    const SalesPeriod p(from_, to_, salesKinds_);
    return SqlBuilder(QStringLiteral("SELECT * FROM "))
        .add(salesGrouped(p, byCode_))
        .add(QStringLiteral(" WHERE "))
        .add(list_->condition())
        .add(QStringLiteral(" ORDER BY ") + sortField_)
        .cond();
}

void Tfrm_Keszletvaltozas::rebuild() {
    period_->setText(riportIdoszak(from_, to_) + QStringLiteral("  "));
    // Without the kinds (one has no row in the kinds table) the list stays
    // as it was and says why.
    const Result<QList<DocKind>> kinds = kindsWith(KindFlag::Sales);
    if (!kinds) {
        msgError(kinds.error(), this);
        return;
    }
    salesKinds_ = kinds.value();
    list_->setSearch(SqlCond());
    setSource();
    reopen();
}

void Tfrm_Keszletvaltozas::setPeriod(const QDate& from, const QDate& to) {
    from_ = from;
    to_ = to;
    sortField_ = QStringLiteral("cikkszam");
    rebuild();
}

void Tfrm_Keszletvaltozas::setGroupByCode(bool byCode) {
    if (byCode_ == byCode)
        return;
    byCode_ = byCode;
    (byCode ? byCodeButton_ : byNameButton_)->setChecked(true);
    rebuild();
}

void Tfrm_Keszletvaltozas::sortBy(const QString& field) {
    sortField_ = field;
    setSource();
    list_->setMarkedColumn(list_->columnOf(field));
    // The list opens again at its first row: finding the former row's place
    // in an order by an amount would group the period's lines again for
    // each of the statements that find it.
    list_->open();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
}

void Tfrm_Keszletvaltozas::search(const QString& text) {
    list_->setSearch(likeWordsCondition(QStringLiteral("cikkszam;cikkszam_nev"), text));
    setSource();
    reopen();
    locate(text);
}

QString Tfrm_Keszletvaltozas::mailText() const {
    QStringList lines = {QStringLiteral("Készletek, és készletváltozások"), heading_->text(),
                         QString(),
                         QStringLiteral("cikkszám       megnevezés             készlet változás")};
    // The rows of the list, read in its order from the server.
    const SqlCond statement = wholeStatement();
    auto rows = printdata::readTableBound(statement.text + QLatin1Char(';'), statement.values);
    auto fixed = [](const QString& s, int n) {
        return s.left(n).leftJustified(n, QLatin1Char(' '));
    };
    auto number = [](const QVariant& v) {
        return formatDb(Decimal::fromVariant(v)).rightJustified(9, QLatin1Char(' '));
    };
    for (int r = 0; r < rows->rowCount(); ++r) {
        const QVariant qty = rows->value(r, QStringLiteral("odb"));
        // No stock figure is kept per item here: the sold quantity fills both.
        lines << fixed(rows->value(r, QStringLiteral("cikkszam")).toString(), 15) +
                     fixed(rows->value(r, QStringLiteral("cikkszam_nev")).toString(), 21) +
                     number(qty) + number(qty);
    }
    return lines.join(QLatin1Char('\n'));
}

void Tfrm_Keszletvaltozas::mail() {
    levelKuld(Beall.KEmil, QStringLiteral("Készletváltozások: ") + heading_->text(), mailText());
}

void Tfrm_Keszletvaltozas::print() {
    ertekesitesNyomtat(sqlWithLiterals(wholeStatement()), period_->text().trimmed());
}

void Tfrm_Keszletvaltozas::itemSheet() {
    if (!Beall.Cikkszerkeszt) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), this);
        return;
    }
    const QString code = list_->value(QStringLiteral("cikkszam")).toString();
    if (code.isEmpty())
        return;
    QString saved;
    cikkSzerkeszt(code, saved);
}

void ertekesitesBongeszo(const QDate& from, const QDate& to) {
    Tfrm_Keszletvaltozas w(from, to, QApplication::activeWindow());
    w.exec();
}
