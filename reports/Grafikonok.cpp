// The revenue charts: category pie and monthly bars with the average, their print, image and data
// export.
#include "reports/Grafikonok.h"

#include "foundation/i18n/QtForditas.h"
#include "foundation/money/Amounts.h"

#include "documents/data/KindProperties.h"
#include "exports/Hatarolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "reports/ChartModule.h"
#include "reports/Kimutatasok.h"
#include "reports/NyomKozos.h"
#include "reports/engine/Report.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QVBoxLayout>

TGrafikonAblak::TGrafikonAblak(const QString& objectName, const QString& caption,
                               const QString& exportName, QWidget* parent)
    : QDialog(parent), data_(std::make_unique<QStandardItemModel>()), exportName_(exportName) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    resize(900, 560);
    auto* layout = new QHBoxLayout(this);
    const Result<charts::NewChartPanel> module = chartModule();
    if (module.ok()) {
        chart_ = module.value()(this);
        // Labels and axes write numbers as the rest of the program shows them:
        // the shown decimal mark, digits grouped by three with a space.
        QLocale numbers(shownDecimalMark() == QLatin1Char(',')
                            ? QLocale(QLocale::Hungarian, QLocale::Hungary)
                            : QLocale::c());
        if (numbers.language() == QLocale::C)
            numbers.setNumberOptions(QLocale::DefaultNumberOptions);
        chart_->setNumberLocale(numbers);
        layout->addWidget(chart_->widget(), 1);
    } else {
        auto* why = new QLabel(module.error(), this);
        why->setObjectName(QStringLiteral("Chart1"));
        why->setWordWrap(true);
        layout->addWidget(why, 1);
    }
    buttons_ = new QVBoxLayout;
    layout->addLayout(buttons_);
    connect(addButton("btnNyomtat", QStringLiteral("Nyomtat")), &QPushButton::clicked, this,
            &TGrafikonAblak::print);
    connect(addButton("btnMentes", QStringLiteral("Mentés")), &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this, QString(), fajlDialogusMappa(),
                        QStringLiteral("PNG képek (*.png);;Bitmap file-ok (*.bmp)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("png"));
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() &&
            !save(dlg.selectedFiles().constFirst()))
            msgError(QStringLiteral("A kép nem menthető: ") + dlg.selectedFiles().constFirst(),
                     this);
    });
    connect(addButton("btnAdatexport", QStringLiteral("Adatexport")), &QPushButton::clicked, this,
            [this] { hataroltExport(data_.get(), exportName_, false, this); });
}

TGrafikonAblak::~TGrafikonAblak() = default;

QPushButton* TGrafikonAblak::addButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    buttons_->addWidget(b);
    return b;
}

QImage TGrafikonAblak::render(const QSize& size) const {
    if (chart_ != nullptr)
        return chart_->render(size);
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

bool TGrafikonAblak::save(const QString& path) const {
    return chart_ != nullptr && render(QSize(1200, 800)).save(path);
}

void TGrafikonAblak::print() {
    // The chart on a landscape page of its own.
    rpt::Report r;
    r.title = windowTitle();
    r.pageSize = rpt::Report::a4Landscape();
    r.printIfEmpty = true;
    r.detail().height = r.pageSize.height() - r.margins.top() - r.margins.bottom() - 1;
    r.detail().add(rpt::pictureElement(render(QSize(2400, 1600)),
                                       {0, 0, r.bodyWidth(), r.detail().height}, true));
    const Result<void> sent = reportOutput(r, msgAskerOver(this), true, false, QString());
    if (!sent.ok() && !sent.error().isEmpty())
        msgError(sent.error(), this);
}

void TGrafikonAblak::showEvent(QShowEvent* e) {
    applyFontSize(this);
    formPosRestore(this);
    QDialog::showEvent(e);
}

void TGrafikonAblak::done(int r) {
    formPosStore(this);
    QDialog::done(r);
}

namespace {

// An exact amount as the chart draws it.
double drawn(const Decimal& d) {
    return d.toString().toDouble();
}

} // namespace

// ---- category pie -------------------------------------------------------------------

Tfrm_chMegoszlas::Tfrm_chMegoszlas(const QDate& from, const QDate& to, QWidget* parent)
    : TGrafikonAblak(QStringLiteral("frm_chMegoszlas"), QStringLiteral("Bevételek megoszlása"),
                     QStringLiteral("megoszlás.csv"), parent) {
    connect(addButton("btnBezar", QStringLiteral("Bezár")), &QPushButton::clicked, this,
            &QDialog::reject);
    buttons_->addStretch(1);
    // Booked documents not cancelled of the kinds that count in the revenue
    // by category (the invoices), their lines' forint net per current
    // category of the line's item (as kept when each line was booked); a
    // line whose item is gone counts under an empty category. Read from the
    // sums kept per issue day, kind and category at booking (the slots of a
    // day added together), so a decade reads about as few rows as a month; a
    // category counts when any line of the period falls under it. Without
    // the kinds (one has no row in the kinds table) the chart stays empty
    // and says why.
    const Result<SqlCond> kinds =
        sqlKindWith(QStringLiteral("n.szlatip"), KindFlag::CategoryRevenue);
    if (!kinds) {
        msgError(kinds.error(), this);
        return;
    }
    const SqlCond q =
        SqlBuilder()
            .add(QStringLiteral("SELECT n.kategoria, SUM(n.nettoft) AS osszar "
                                "FROM szla_kategoria_nap n WHERE n.nap BETWEEN ?"),
                 from)
            .add(QStringLiteral(" AND ? AND "), to)
            .add(kinds.value())
            .add(QStringLiteral(" GROUP BY n.kategoria HAVING SUM(n.sorok) > 0 ORDER BY 1;"))
            .cond();
    const QList<QSqlRecord> rows = sqlRows(q.text, q.values);
    data_->setHorizontalHeaderLabels({QStringLiteral("kategoria"), QStringLiteral("osszar")});
    // Shares and labels are worked out on the exact amounts; only a slice's
    // size is a double, for the drawing.
    QList<charts::PieSlice> slices;
    Decimal total;
    for (const QSqlRecord& r : rows)
        total += Decimal::fromVariant(r.value(1));
    for (const QSqlRecord& r : rows) {
        const QString cat = r.value(0).toString();
        const Decimal v = Decimal::fromVariant(r.value(1));
        data_->appendRow({new QStandardItem(cat), new QStandardItem(v.toString(2))});
        const Decimal pct = (v * Decimal(100)).dividedBy(total, 1);
        slices.append({QStringLiteral("%1% %2").arg(
                           pct.toString(1).replace(QLatin1Char('.'), shownDecimalMark()), cat),
                       drawn(v)});
    }
    if (chart_ != nullptr)
        chart_->drawPie(slices);
}

// ---- monthly revenue ----------------------------------------------------------------

Tfrm_chArbevetel::Tfrm_chArbevetel(bool net, const QDate& from, const QDate& to, QWidget* parent)
    : TGrafikonAblak(QStringLiteral("frm_chArbevetel"), QStringLiteral("Árbevétel alakulása"),
                     QStringLiteral("Árbevétel.csv"), parent),
      fromMonth_(from.toString(QStringLiteral("yyyyMM"))),
      toMonth_(to.toString(QStringLiteral("yyyyMM"))) {
    connect(addButton("btnLista", QStringLiteral("Lista")), &QPushButton::clicked, this,
            &Tfrm_chArbevetel::list);
    connect(addButton("btnBezar", QStringLiteral("Bezár")), &QPushButton::clicked, this,
            &QDialog::reject);
    buttons_->addStretch(1);
    sqlExec(QStringLiteral("CALL sp_tmp_nyereseg(?, ?);"), {from, to});
    const QList<QSqlRecord> rows =
        sqlRows(QStringLiteral("SELECT idoszak, SUM(netto) AS netto, SUM(brutto) AS brutto "
                               "FROM tmp_nyereseg WHERE kapcsolat = CONNECTION_ID() "
                               "AND idoszak BETWEEN ? AND ? GROUP BY idoszak ORDER BY 1;"),
                {fromMonth_, toMonth_});
    data_->setHorizontalHeaderLabels(
        {QStringLiteral("idoszak"), QStringLiteral("netto"), QStringLiteral("brutto")});
    charts::AverageBars bars;
    bars.name = net ? QStringLiteral("Nettó") : QStringLiteral("Bruttó");
    bars.color = net ? Qt::blue : Qt::red;
    bars.averageName = net ? QStringLiteral("Nettó átlag") : QStringLiteral("Bruttó átlag");
    bars.averageColor = net ? Qt::red : Qt::blue;
    // The months' amounts are the server's exact sums, and so is their
    // average; they become doubles only for the drawing.
    Decimal sum;
    for (const QSqlRecord& r : rows) {
        const Decimal v = Decimal::fromVariant(r.value(net ? 1 : 2));
        bars.periods << r.value(0).toString();
        bars.values << drawn(v);
        sum += v;
        data_->appendRow({new QStandardItem(r.value(0).toString()),
                          new QStandardItem(r.value(1).toString()),
                          new QStandardItem(r.value(2).toString())});
    }
    bars.average = drawn(sum.dividedBy(Decimal(int(rows.size())), 2));
    if (chart_ != nullptr)
        chart_->drawBars(bars);
}

void Tfrm_chArbevetel::list() {
    arbevetelNyomtat(fromMonth_, toMonth_);
}

namespace {

// False, with the reason shown, when the chart module cannot be opened.
bool chartModuleAtHand() {
    const Result<charts::NewChartPanel> module = chartModule();
    if (module.ok())
        return true;
    msgError(module.error(), QApplication::activeWindow());
    return false;
}

} // namespace

void megoszlasGrafikon(const QDate& from, const QDate& to) {
    if (!chartModuleAtHand())
        return;
    Tfrm_chMegoszlas w(from, to, QApplication::activeWindow());
    w.exec();
}

void arbevetelGrafikon(bool net, const QDate& from, const QDate& to) {
    if (!chartModuleAtHand())
        return;
    Tfrm_chArbevetel w(net, from, to, QApplication::activeWindow());
    w.exec();
}
