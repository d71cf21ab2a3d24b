// Grid print: a report laid out at run time from a grid's visible columns.
#include "reports/GridNyomtat.h"

#include "foundation/db/ListDataset.h"
#include "foundation/money/Decimal.h"
#include "reports/NyomKozos.h"
#include "reports/engine/DataSource.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>

#include <cmath>

using namespace rpt;

namespace {

// Builds a report at run time from a table view. The view's visible columns become report columns,
// each sized by its share of the view's width, and every model row is read into an in-memory table
// of display strings. Page header, optional group, detail, optional summary and page footer bands
// are then placed over that table. The helpers hide the model's kind: a TListDataset or
// QSqlQueryModel is asked directly for field names and stored values, and any other model through
// its header texts and EditRole data. gridNyomtat only builds the report and hands it to
// reportOutput.
const QString kArial = QStringLiteral("Arial");

// The field a column of the model shows: a list's own field, a query
// model's column name, else the header text.
QString columnFieldName(const QAbstractItemModel* m, int col) {
    // The list and query-model checks come first because they know the field behind a column; a
    // plain model offers only the header text a user sees.
    if (const auto* l = qobject_cast<const TListDataset*>(m))
        return l->columnField(col);
    if (const auto* q = qobject_cast<const QSqlQueryModel*>(m))
        return q->record().fieldName(col);
    return m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A value of any row by field, as stored (for the sum and the groups).
QVariant rawValue(const QAbstractItemModel* m, int row, const QString& field) {
    // Looks the field up by name, not by column, so for a list or query model the group and sum
    // fields need not be visible columns. Any other model finds only a column whose header text
    // equals the field, and an unmatched field yields an invalid QVariant.
    if (const auto* l = qobject_cast<const TListDataset*>(m))
        return l->value(row, field);
    if (const auto* q = qobject_cast<const QSqlQueryModel*>(m))
        return q->record(row).value(field);
    for (int c = 0; c < m->columnCount(); ++c)
        if (columnFieldName(m, c) == field)
            return m->data(m->index(row, c), Qt::EditRole);
    return QVariant();
}

// Every row of the model: a list counts its rows on a worker connection, a
// query model fetches in batches.
int fetchAllRows(QAbstractItemModel* m) {
    if (auto* l = qobject_cast<TListDataset*>(m)) {
        // Only an open list whose count is not yet exact needs the wait; a closed list or an exact
        // count returns its row count at once.
        if (l->isOpen() && !l->countExact()) {
            QEventLoop loop;
            QObject::connect(l, &TListDataset::countArrived, &loop, &QEventLoop::quit);
            // The timer caps the wait at 30 seconds; after a timeout the returned row count may
            // still be the inexact one.
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            // Checked again after connecting, so a count that became exact before the connection
            // does not make the loop sit out the whole timeout.
            if (!l->countExact())
                loop.exec();
        }
        return l->rowCount();
    }
    // Any other model is drained batch by batch until canFetchMore reports nothing left, so
    // rowCount then covers every row.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    return m->rowCount();
}

// Takes the value as a number when Decimal accepts the variant. Otherwise it is treated as display
// text: spaces and no-break spaces (U+00A0) used as thousands separators are removed and a decimal
// comma becomes a point, so "1 234,50" parses as 1234.50. Text that still fails to parse
// contributes a default-constructed Decimal.
Decimal decimalOfValue(const QVariant& v) {
    bool ok = false;
    Decimal d = Decimal::fromVariant(v, &ok);
    if (ok)
        return d;
    QString t = v.toString();
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

} // namespace

std::unique_ptr<Report> buildGridReport(const QTableView* grid, const TGridNyomtat& opt) {
    auto* model = grid->model();
    auto r = std::make_unique<Report>();
    r->pageSize = opt.portrait ? Report::a4() : Report::a4Landscape();
    r->margins = QMarginsF(10, 10, 10, 10);
    r->title = opt.title;
    // The printable width in the layout's pixels, and their size on paper.
    const double w = opt.portrait ? 575 : 838;
    // Positions are worked out in a fixed width of layout pixels and scaled by mm into body units;
    // a body width of 190 in portrait, for example, gives mm = 190 / 575 ≈ 0.330.
    const double mm = r->bodyWidth() / w;
    const double fs = opt.fontSize > 0 ? opt.fontSize : 8;
    // A line is 13 layout pixels or 1.25 times the font height in millimetres (0.3528 mm per
    // point), whichever is larger: with 8 pt and mm ≈ 0.330 that is max(4.29, 3.53) = 4.29.
    const double lineH = std::max(13 * mm, fs * 0.3528 * 1.25);

    struct Col {
        int source;
        QString field;
        QString title;
        double x, width;
        Qt::Alignment align;
    };
    QList<Col> cols;
    // The visible viewport width is the denominator of each column's share. A hidden or not yet
    // laid-out view (width 0 or 1) uses the summed widths of its visible columns instead.
    int gridWidth = grid->isVisible() ? grid->viewport()->width() : 0;
    if (gridWidth <= 1) {
        gridWidth = 0;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                gridWidth += grid->columnWidth(c);
    }
    double x = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        // A total width of zero leaves the report with no columns, because every share would
        // divide by zero.
        if (grid->isColumnHidden(c) || gridWidth <= 0)
            continue;
        const double share = double(grid->columnWidth(c)) / gridWidth;
        // A 150-pixel column in a 600-pixel grid has a share of 0.25 and gets round(575 × 0.25) =
        // 144 layout pixels in portrait.
        const double width = std::round(w * share);
        Qt::Alignment a = Qt::AlignLeft;
        const QVariant al = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        // A list's own column description wins over the header's alignment role: its explicit
        // align, else right for the Money and Quantity kinds, else left. Other models use
        // TextAlignmentRole with the vertical bits masked off.
        if (const auto* l = qobject_cast<const TListDataset*>(model); l && c < l->columns().size())
            a = l->columns().at(c).align ? l->columns().at(c).align
                : l->columns().at(c).kind == TColKind::Money ||
                        l->columns().at(c).kind == TColKind::Quantity
                    ? Qt::AlignRight
                    : Qt::AlignLeft;
        else if (al.isValid())
            a = Qt::Alignment(al.toInt()) & Qt::AlignHorizontal_Mask;
        cols.append({c, columnFieldName(model, c),
                     model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), x, width,
                     a & Qt::AlignHorizontal_Mask});
        // Each column starts 4 layout pixels after the previous one ends, so after a 144-wide
        // column at 0 the next starts at 148.
        x += width + 4;
    }

    // The rows as the grid shows them, plus the group value.
    QStringList names;
    // Report fields are named by position (c0, c1 …), so the detail band refers to columns by
    // index; _csoport, the last field, carries the group value.
    for (int i = 0; i < cols.size(); ++i)
        names << QStringLiteral("c%1").arg(i);
    names << QStringLiteral("_csoport");
    auto rows = std::make_shared<Table>(names);
    const int n = fetchAllRows(model);
    Decimal sum;
    for (int row = 0; row < n; ++row) {
        QVariantList values;
        for (const Col& c : cols)
            values << model->data(model->index(row, c.source), Qt::DisplayRole).toString();
        // The group value is the stored value turned to text, so it need not be a visible column;
        // with no group field the cell stays null.
        values << (opt.groupField.isEmpty() ? QVariant()
                                            : rawValue(model, row, opt.groupField).toString());
        rows->addRow(values);
        // The sum adds stored values, not display text, so grid formatting does not change it.
        if (!opt.sumField.isEmpty())
            sum += decimalOfValue(rawValue(model, row, opt.sumField));
    }
    r->setData(rows);

    Band& p = r->pageHeader;
    // The captions start at 48 layout pixels (≈15.8 with mm ≈ 0.330), just under the rule at 15.5;
    // the band height adds one line and 1 unit below them.
    p.height = 48 * mm + lineH + 1;
    p.add(lineElement(0, 1, r->bodyWidth(), 1, 0.3));
    p.add(labelElement(QStringLiteral("QRLabelTitle"), opt.title, {0, 3, r->bodyWidth(), 7}))
        .setFont(kArial, 16, true);
    p.add(labelElement(QStringLiteral("QRLabelSubtitle"), opt.subtitle,
                       {0, 10.5, r->bodyWidth(), 4.5}))
        .setFont(kArial, 9, true);
    p.add(lineElement(0, 15.5, r->bodyWidth(), 15.5, 0.3));
    for (int i = 0; i < cols.size(); ++i) {
        const Col& c = cols.at(i);
        Font f(kArial, fs, false, true);
        p.add(labelElement(QStringLiteral("Cap%1").arg(i), c.title,
                           {c.x * mm, 48 * mm, c.width * mm, lineH}))
            .setFont(f)
            .align(c.align | Qt::AlignVCenter);
    }

    // The group is keyed on the _csoport field filled above, and its header prints that value
    // across the body width.
    if (!opt.groupField.isEmpty()) {
        Group& g =
            r->master.addGroupByColumn(QStringLiteral("csoport"), QStringLiteral("_csoport"));
        g.header.height = lineH + 1;
        g.header.add(fieldElement(QStringLiteral("_csoport"), {0, 0.5, r->bodyWidth(), lineH}))
            .setFont(kArial, fs, true);
    }

    Band& d = r->detail();
    d.height = lineH;
    for (int i = 0; i < cols.size(); ++i) {
        const Col& c = cols.at(i);
        d.add(fieldElement(QStringLiteral("c%1").arg(i), {c.x * mm, 0, c.width * mm, lineH}))
            .setFont(kArial, fs)
            .align(c.align | Qt::AlignVCenter);
    }

    // The summary band, with the count of rows read, appears only when a sum field is set.
    if (!opt.sumField.isEmpty()) {
        Band& s = r->summary;
        s.height = 2 * lineH + 2;
        s.add(lineElement(0, 0.5, r->bodyWidth(), 0.5));
        s.add(labelElement(QStringLiteral("QRLabelOssz"), QStringLiteral("Összesen"),
                           {0, 1, 40, lineH}))
            .setFont(kArial, fs, true);
        s.add(textElement(QStringLiteral("sorok száma: %1").arg(n), {0, 1 + lineH, 80, lineH}))
            .setFont(kArial, fs);
        // The sum sits under its column; a field the grid does not show
        // leaves it at the right edge.
        QRectF place(r->bodyWidth() - 50, 1, 50, lineH);
        Qt::Alignment a = Qt::AlignRight;
        // If several columns match the sum field (compared case-insensitively), the last one sets
        // the place; the width is kept at least 30 so that a narrow column still holds the total.
        for (const Col& c : cols)
            if (c.field.compare(opt.sumField, Qt::CaseInsensitive) == 0) {
                place = QRectF(c.x * mm, 1, std::max(c.width * mm, 30.0), lineH);
                a = c.align;
            }
        s.add(textElement(sum.toShortString(), place))
            .setFont(kArial, fs, true)
            .align(a | Qt::AlignVCenter);
    }

    // The footer uses a 6-point font at fixed offsets from both edges. The print time shown is
    // taken when the report is built, not when each page prints.
    Band& f = r->pageFooter;
    f.height = 8;
    const double bw = r->bodyWidth();
    f.add(lineElement(0, 0.3, bw, 0.3));
    auto lbl = [&](const QString& name, const QString& text, const QRectF& rc,
                   Qt::Alignment a) -> Element& {
        return f.add(labelElement(name, text, rc)).setFont(kArial, 6).setTag(999).align(a);
    };
    lbl(QStringLiteral("F1"), QString::fromUtf8(kProductName), {0, 1, 60, 3}, Qt::AlignLeft);
    lbl(QStringLiteral("F2"),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm")),
        {bw - 60, 1, 60, 3}, Qt::AlignRight);
    lbl(QStringLiteral("F5"), opt.title, {60, 1, bw - 120, 3}, Qt::AlignHCenter);
    // The page number is a pageField, computed for each page from its PageInfo; every other footer
    // text is fixed when the report is built.
    f.add(pageField([](const PageInfo& i) { return QStringLiteral("oldal: %1").arg(i.page); },
                    {0, 4, 40, 3}))
        .setFont(kArial, 6)
        .setTag(999);
    lbl(QStringLiteral("F3"), QString::fromUtf8(kWebAddress), {40, 4, bw - 80, 3},
        Qt::AlignHCenter);
    lbl(QStringLiteral("F4"), QStringLiteral("qrGridPrint"), {bw - 40, 4, 40, 3}, Qt::AlignRight);
    return r;
}

// Builds the report and returns the result of reportOutput unchanged, passing the print flag and
// the asker.
Result<void> gridNyomtat(const QTableView* grid, bool print, const TGridNyomtat& opt,
                         const MsgAsker& kerdez) {
    auto report = buildGridReport(grid, opt);
    return reportOutput(*report, kerdez, print, false, QString());
}
