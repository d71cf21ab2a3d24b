// The job-number list and the job-number costing list.
#include "reports/MunkaszamNyomtat.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"

#include <QSqlRecord>

using namespace rpt;

namespace {

// A null value leaves the cell empty instead of printing a zero. Any other value is converted to
// Decimal and shown in formatFt's money format.
QString ft(const QVariant& v) {
    return v.isNull() ? QString() : formatFt(Decimal::fromVariant(v));
}

// share is the column's fraction of the body width, and money right-aligns both caption and value
// through ft. In both lists the shares add up to 1.0 (0.18 + 0.27 + 0.3 + 0.13 + 0.12), so the
// last column ends at the body's right edge.
struct Col {
    const char* field;
    const char* caption;
    double share;
    bool money;
};

// Places the columns from left to right, each x being the sum of the widths before it. With a 190
// mm body, a share of 0.18 is 34.2 mm wide and the next column starts there. Captions go in the
// page header at 15 mm, and cells on 4.5 mm detail lines.
void layout(Report& r, const QString& title, const QString& name, const QList<Col>& cols) {
    listReportFurniture(r, title, name, 20);
    const double w = r.bodyWidth();
    double x = 0;
    r.detail().height = 4.5;
    for (const Col& c : cols) {
        const QRectF head(x, 15, w * c.share, 4);
        const QRectF cell(x, 0, w * c.share, 4);
        Element& l =
            r.pageHeader.add(labelElement(QStringLiteral("lbl") + QString::fromLatin1(c.field),
                                          QString::fromUtf8(c.caption), head));
        l.setBold();
        Element& f = r.detail().add(fieldElement(QString::fromLatin1(c.field), cell));
        if (c.money) {
            l.align(Qt::AlignRight);
            f.align(Qt::AlignRight).formatWith(ft);
        }
        x += w * c.share;
    }
    r.pageHeader.add(lineElement(0, 19.5, w, 19.5));
}

} // namespace

// onlyOpen keeps the jobs with lezarva 'N'; otherwise every job with a non-empty number is read.
Table munkaszamListaSorok(bool onlyOpen) {
    return readTableExact(
        QStringLiteral("SELECT * FROM vw_munkaszam WHERE ") +
            (onlyOpen ? QStringLiteral("(lezarva='N')") : QStringLiteral("munkaszam <> ''")) +
            QStringLiteral(" ORDER BY munkaszam_statusz, munkaszam, ugyfel_nev;"),
        {});
}

// A non-empty Where takes precedence over onlyOpen and is wrapped in parentheses, so its own OR
// terms stay inside it. Order goes through sqlIdentifier, and munkaszam breaks ties.
Table munkaszamKoltsegSorok(bool onlyOpen, const QString& where, const QVariantList& values,
                            const QString& order) {
    // Where and Order are the job list's own condition and sort column; the
    // search words in it are bound values.
    const QString sql = QStringLiteral("SELECT * FROM vw_munkaszam_kontir WHERE ") +
                        (!where.isEmpty() ? QStringLiteral("(") + where + QStringLiteral(")")
                         : onlyOpen       ? QStringLiteral("(lezarva='N')")
                                          : QStringLiteral("(1=1)")) +
                        QStringLiteral(" ORDER BY ") +
                        (order.isEmpty() ? QStringLiteral("munkaszam_statusz_nev, munkaszam")
                                         : sqlIdentifier(order) + QStringLiteral(", munkaszam")) +
                        QLatin1Char(';');
    return readTableExact(sql, values);
}

void munkaszamListaNyomtat(bool onlyOpen) {
    const Table rows = munkaszamListaSorok(onlyOpen);
    Report r;
    layout(r, QStringLiteral("Munkaszámok"), QStringLiteral("QrMunkaszam"),
           {{"munkaszam", "Munkaszám", 0.18, false},
            {"munkaszam_nev", "Megnevezés", 0.27, false},
            {"ugyfel_nev", "Ügyfél", 0.3, false},
            {"szerzodes", "Szerződés", 0.13, false},
            {"munkaszam_statusz_nev", "Státusz", 0.12, false}});
    // The report gets its own shared copy of the rows, while runListReport is given the rows as
    // well.
    r.setData(std::make_shared<Table>(rows));
    runListReport(r, rows);
}

void munkaszamKoltsegNyomtat(bool onlyOpen, const QString& where, const QVariantList& values,
                             const QString& order) {
    const Table rows = munkaszamKoltsegSorok(onlyOpen, where, values, order);
    Report r;
    layout(r, QStringLiteral("Munkaszámok bekerülése"), QStringLiteral("QrMunkaszamKoltseg"),
           {{"munkaszam", "Munkaszám", 0.16, false},
            {"munkaszam_nev", "Megnevezés", 0.2, false},
            {"ugyfel_nev", "Ügyfél", 0.22, false},
            {"bekerules", "Bekerülés", 0.14, true},
            {"bevetel", "Bevétel", 0.14, true},
            {"egyenleg", "Nyereség", 0.14, true}});
    // The totals, summed exactly from the rows.
    Decimal sums[3];
    const QString fields[3] = {QStringLiteral("bekerules"), QStringLiteral("bevetel"),
                               QStringLiteral("egyenleg")};
    for (int row = 0; row < rows.rowCount(); ++row)
        for (int i = 0; i < 3; ++i)
            sums[i] = sums[i] + Decimal::fromVariant(rows.value(row, fields[i]));
    const double w = r.bodyWidth();
    r.summary.height = 7;
    r.summary.add(lineElement(0, 0.5, w, 0.5));
    r.summary
        .add(labelElement(QStringLiteral("lblOsszesen"), QStringLiteral("Összesen"),
                          {0, 1.5, w * 0.58, 4.5}))
        .setBold();
    // Each total sits under its column: the first three shares give 0.16 + 0.2 + 0.22 = 0.58, and
    // each money column is 0.14 wide.
    for (int i = 0; i < 3; ++i)
        r.summary.add(textElement(formatFt(sums[i]), {w * (0.58 + 0.14 * i), 1.5, w * 0.14, 4.5}))
            .setBold()
            .align(Qt::AlignRight);
    r.setData(std::make_shared<Table>(rows));
    runListReport(r, rows);
}
