// List reports laid out from a description of their columns, groups and sums.
#include "reports/ListaRiport.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsTelephely.h"
#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/Units.h"

using namespace rpt;

namespace {

// All sizes on the page are in millimetres.
constexpr double kLine = 4;        // mm, one detail line
constexpr double kCaptionTop = 16; // mm, the first caption line under the heading
constexpr double kCaptionLine = 3.5;

// An empty format prints the sum as money through formatFt. Otherwise the given format is passed
// as both patterns of formatWithPattern.
QString sumText(const QString& format, const Decimal& v) {
    return format.isEmpty() ? formatFt(v) : formatWithPattern(format, format, v);
}

// Text and dates are left-aligned; every other format is right-aligned.
Qt::Alignment alignOf(TRiportFormat f) {
    return f == TRiportFormat::Text || f == TRiportFormat::Date ? Qt::AlignLeft : Qt::AlignRight;
}

} // namespace

QString riportText(TRiportFormat format, const QVariant& v) {
    // A null value prints empty in every format but Text, which still goes through toString.
    if (v.isNull() && format != TRiportFormat::Text)
        return QString();
    switch (format) {
    case TRiportFormat::Money:
        return formatFt(Decimal::fromVariant(v));
    case TRiportFormat::Quantity:
        return formatDb(Decimal::fromVariant(v));
    case TRiportFormat::Rate:
        return formatWithPattern(QStringLiteral("##0.00"), QString(), Decimal::fromVariant(v));
    case TRiportFormat::Fixed:
        return formatWithPattern(QStringLiteral("### ### ##0"), QString(), Decimal::fromVariant(v));
    case TRiportFormat::Date:
        // A value that is not a valid date prints as its own text.
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy.MM.dd"))
                                    : v.toString();
    case TRiportFormat::Text:
        break;
    }
    return v.toString();
}

QString riportPenz(const QVariant& v, const QString& currency) {
    if (v.isNull())
        return QString();
    // The code is trimmed and upper-cased, so " huf" becomes "HUF" and is printed in the Money
    // format. Any other non-empty code gets two decimals.
    const QString code = currency.trimmed().toUpper();
    if (code.isEmpty() || code == QLatin1String("HUF"))
        return riportText(TRiportFormat::Money, v);
    return formatWithPattern(QStringLiteral("### ### ##0.00"), QString(), Decimal::fromVariant(v));
}

std::unique_ptr<Report> listaRiport(const TRiportLeiras& d,
                                    std::shared_ptr<const DataSource> rows) {
    auto r = std::make_unique<Report>();
    // A report has at least one page column, and gets a 4 mm gap between columns only when it has
    // more than one.
    r->pageSize = d.landscape ? Report::a4Landscape() : Report::a4();
    r->columns = std::max(1, d.pageColumns);
    r->columnSpacing = r->columns > 1 ? 4 : 0;
    const double w = r->columnWidth();
    const QString arial = QStringLiteral("Arial");
    const bool twoLines = std::any_of(d.columns.begin(), d.columns.end(),
                                      [](const TRiportOszlop& c) { return c.line > 0; });
    QStringList under = d.captions;
    // The printing date is added as the last line under the title.
    if (d.printDate)
        under << QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    // When the page has several columns, the captions go into the column header instead of the
    // page header.
    const bool paged = r->columns > 1;
    const bool anyCaption =
        std::any_of(d.columns.begin(), d.columns.end(),
                    [](const TRiportOszlop& c) { return !c.labelOnly && !c.caption.isEmpty(); });
    const Font captionFont(arial, 7, false, true);
    // The lines of the longest caption: one, or as many as a caption
    // broken into its column's width takes.
    int captionLines = 1;
    // When captions are printed whole, each caption is wrapped to its column's width, and the
    // tallest one sets the row. For example, a caption that wraps into 3 lines gives a caption row
    // of 10.5 mm.
    if (d.wholeCaptions) {
        const QFont font = makeQFont(captionFont);
        const QFontMetricsF metrics(font);
        for (const TRiportOszlop& c : d.columns)
            if (!c.labelOnly && !c.caption.isEmpty())
                captionLines = std::max<int>(
                    captionLines, wrapParagraphs({c.caption}, font, metrics, c.width).size());
    }
    const double captionRow = kCaptionLine * captionLines;
    // On a single-column page the captions sit below the title lines. With two lines under the
    // title they start at 16 + 2 × 3.5 = 23 mm.
    const double captionsTop = paged ? 0 : kCaptionTop + kCaptionLine * under.size();
    // Whole captions take a second row only when a caption stands in it.
    const bool twoCaptionRows =
        twoLines && (!d.wholeCaptions ||
                     std::any_of(d.columns.begin(), d.columns.end(), [](const TRiportOszlop& c) {
                         return c.line > 0 && !c.labelOnly && !c.caption.isEmpty();
                     }));
    // Two caption rows of 3.5 mm give 8.5 mm, including the 1.5 mm for the rule. With no caption
    // at all the height is 0.
    const double captionRows = anyCaption ? (twoCaptionRows ? 2 : 1) * captionRow + 1.5 : 0;
    const double headerHeight =
        paged ? kCaptionTop + kCaptionLine * under.size() : captionsTop + captionRows;
    listReportFurniture(*r, d.title, d.name, headerHeight);
    // A job title replaces the report title, and replaces that title inside the text of footer
    // element F2.
    if (!d.jobTitle.isEmpty()) {
        r->title = d.jobTitle;
        if (Element* f2 = r->pageFooter.find(QStringLiteral("F2")))
            f2->text.replace(d.title, d.jobTitle);
    }
    Band& ph = r->pageHeader;
    // The lines under the title start at 10 mm, 3.5 mm apart, and only the first is bold.
    for (int i = 0; i < under.size(); ++i)
        ph.add(textElement(under[i],
                           {0, kCaptionTop - 6 + kCaptionLine * i, r->bodyWidth() * 0.6, 3.5}))
            .setFont(arial, 8, i == 0);
    // On a page of several columns the captions head every column.
    Band& h = paged ? r->columnHeader : r->pageHeader;
    if (paged)
        h.height = captionRows;
    // With a single caption row, the captions of columns on later lines are not printed.
    for (const TRiportOszlop& c : d.columns)
        if (!c.labelOnly && (twoCaptionRows || c.line == 0))
            h.add(labelElement(QStringLiteral("lbl_") + c.field, c.caption,
                               {c.x, captionsTop + c.line * captionRow, c.width, captionRow}))
                .setFont(captionFont)
                .align(alignOf(c.format))
                .shorten(!d.wholeCaptions)
                .wrap(d.wholeCaptions);
    if (anyCaption)
        h.add(lineElement(0, captionsTop + captionRows - 0.5, w, captionsTop + captionRows - 0.5,
                          0.1));

    r->setData(std::move(rows));
    Band& det = r->detail();
    det.height = kLine;
    // The lines after the first, each a child band of the detail.
    int lastLine = 0;
    for (const TRiportOszlop& c : d.columns)
        lastLine = std::max(lastLine, c.line);
    // lines[n] is the band of detail line n. Each line after the first is a 4 mm child band,
    // printed only where secondLineWhen allows when it is set.
    std::vector<Band*> lines{&det};
    for (int i = 1; i <= lastLine; ++i) {
        Band* b = &det.addChild(kLine);
        if (d.secondLineWhen)
            b->printWhen = d.secondLineWhen;
        lines.push_back(b);
    }
    for (const TRiportOszlop& c : d.columns) {
        Band& b = *lines.at(std::size_t(c.line));
        // A label-only column prints its caption as fixed text on each detail line.
        if (c.labelOnly) {
            Element& l = b.add(labelElement(QStringLiteral("lbl_") + c.caption, c.caption,
                                            {c.x, 0, c.width, kLine}))
                             .setFont(arial, 8)
                             .align(alignOf(c.format));
            if (c.conditional && d.conditionalWhen)
                l.when(d.conditionalWhen);
            continue;
        }
        const TRiportFormat f = c.format;
        // An amount in the row's own currency prints with that currency's
        // decimals.
        const bool own = f == TRiportFormat::Money && !c.currencyColumn.isEmpty();
        // The field names are copied into the lambda because it is stored in the report and runs
        // after this function has returned.
        const QString field = c.field, currency = c.currencyColumn;
        Element& e =
            own ? b.add(valueElement(
                            [field, currency](const Context& ctx) -> QVariant {
                                return riportPenz(ctx.value(field), ctx.value(currency).toString());
                            },
                            {c.x, 0, c.width, kLine}))
                      .setFont(arial, 8, c.bold)
                      .align(alignOf(f))
                : b.add(fieldElement(c.field, {c.x, 0, c.width, kLine}))
                      .setFont(arial, 8, c.bold)
                      .align(alignOf(f))
                      .formatWith([f](const QVariant& v) { return riportText(f, v); });
        // A long name ends within its column; a number is never shortened.
        if (f == TRiportFormat::Text)
            e.shorten();
        if (c.conditional && d.conditionalWhen)
            e.when(d.conditionalWhen);
    }
    if (d.boldWhen) {
        auto boldWhen = d.boldWhen;
        // Before each detail line prints, boldWhen sets the bold of the detail band's own
        // elements. The child bands of later lines are not changed.
        det.beforePrint = [boldWhen](Band& band, const Context& ctx) {
            const bool bold = boldWhen(ctx);
            for (Element& e : band.elements)
                e.font.bold = bold;
        };
    }

    // A column's sumColumn, when set, is summed in place of its field.
    auto summed = [](const TRiportOszlop& c) {
        return c.sumColumn.isEmpty() ? c.field : c.sumColumn;
    };
    // Each summed column gets a sum element named Prefix plus its field, placed on its own line.
    auto sumFields = [&](Band& band, const QString& prefix, bool bold) {
        for (const TRiportOszlop& c : d.columns) {
            if (!c.sum)
                continue;
            const QString fmt = d.sumFormat;
            band.add(sumElement(prefix + c.field, {c.x, c.line * kLine, c.width, kLine}))
                .setFont(arial, 8, bold)
                .align(Qt::AlignRight)
                .formatWith(
                    [fmt](const QVariant& v) { return sumText(fmt, Decimal::fromVariant(v)); });
        }
    };
    // The sum rows take two lines only when a summed column stands on the second line.
    const double sumHeight =
        twoLines && std::any_of(d.columns.begin(), d.columns.end(),
                                [](const TRiportOszlop& c) { return c.sum && c.line > 0; })
            ? 2 * kLine + 1
            : kLine + 1;
    for (const TRiportCsoport& g : d.groups) {
        // A group breaks on the value of its key function, or else on its column.
        Group& grp = g.key ? r->master.addGroup(g.name, g.key)
                           : r->master.addGroupByColumn(g.name, g.column);
        grp.header.height = kLine + 1;
        auto headerFn = g.header;
        const QString col = g.column;
        grp.header
            .add(valueElement(
                [headerFn, col](const Context& ctx) -> QVariant {
                    return headerFn ? headerFn(ctx) : ctx.value(col).toString();
                },
                {0, 0.5, w * 0.7, kLine}))
            .setFont(arial, 9, true);
        if (!g.headerRightColumn.isEmpty())
            grp.header.add(fieldElement(g.headerRightColumn, {w * 0.7, 0.5, w * 0.3, kLine}))
                .setFont(arial, 8)
                .align(Qt::AlignRight);
        // A group without footer text gets no footer and no group sums.
        if (g.footerText.isEmpty())
            continue;
        grp.footer.height = sumHeight;
        grp.footer.add(lineElement(0, 0.2, w, 0.2, 0.1));
        grp.footer
            .add(labelElement(QStringLiteral("lblOssz_") + g.name, g.footerText,
                              {0, 0.5, 40, kLine}))
            .setFont(arial, 8, true);
        // Group sums are named group_field and start again at each new group.
        for (const TRiportOszlop& c : d.columns)
            if (c.sum)
                r->master.addSum(g.name + QLatin1Char('_') + c.field, summed(c), Reset::Group,
                                 g.name);
        sumFields(grp.footer, g.name + QLatin1Char('_'), true);
    }
    if (!d.summaryText.isEmpty()) {
        for (const TRiportOszlop& c : d.columns)
            if (c.sum)
                r->master.addSum(QStringLiteral("mind_") + c.field, summed(c));
        Band& s = r->summary;
        s.height = sumHeight + 1;
        s.add(lineElement(0, 0.3, w, 0.3, 0.3));
        s.add(labelElement(QStringLiteral("lblMind"), d.summaryText, {0, 1, 40, kLine}))
            .setFont(arial, 8, true);
        // The total fields are built in a scratch band and then moved 1 mm down into the summary,
        // below its heavier rule.
        Band tmp;
        sumFields(tmp, QStringLiteral("mind_"), true);
        for (Element& e : tmp.elements)
            s.add(e.moveBy(0, 1));
        // The averages take a row one line below the totals, under the same column fields.
        if (!d.averageText.isEmpty()) {
            s.height += kLine;
            s.add(
                 labelElement(QStringLiteral("lblAtlag"), d.averageText, {0, 1 + kLine, 40, kLine}))
                .setFont(arial, 8, true);
            for (const TRiportOszlop& c : d.columns) {
                if (!c.sum)
                    continue;
                Aggregate a;
                a.name = QStringLiteral("atlag_") + c.field;
                a.kind = AggKind::Average;
                a.column = summed(c);
                r->master.addAggregate(a);
                const QString fmt = d.sumFormat;
                s.add(sumElement(a.name, {c.x, 1 + kLine, c.width, kLine}))
                    .setFont(arial, 8, true)
                    .align(Qt::AlignRight)
                    .formatWith(
                        [fmt](const QVariant& v) { return sumText(fmt, Decimal::fromVariant(v)); });
            }
        }
    }
    return r;
}

std::shared_ptr<Table> readCall(const QString& sql, const QVariantList& values) {
    return printdata::readTableBound(sql, values);
}

void runListaRiport(const TRiportLeiras& desc, const std::shared_ptr<Table>& rows) {
    std::unique_ptr<Report> r = listaRiport(desc, rows);
    runListReport(*r, *rows);
}

void runListaRiport(const TRiportLeiras& desc, const QString& sql, const QVariantList& values,
                    const std::function<std::shared_ptr<const DataSource>()>& rows) {
    QString printer;
    const int choice = listReportChoice(printer);
    // Choice 2 exports the whole table. Choices 0 and 1 build the report, and any other choice
    // does nothing. Without a rows function, the rows are streamed from the query.
    if (choice == 2) {
        listReportExport(*readCall(sql, values));
        return;
    }
    if (choice != 0 && choice != 1)
        return;
    std::unique_ptr<Report> r =
        listaRiport(desc, rows ? rows() : printdata::streamRows(sql, values));
    listReportOutput(*r, choice == 1, printer);
}

QString riportIdoszak(const QDate& from, const QDate& to) {
    return from.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") +
           to.toString(QStringLiteral("yyyy.MM.dd"));
}

int riportTelephely() {
    // In the global view the user picks the site; otherwise the configured site is used.
    if (Beall.Globalnezet)
        return telephelyValasztId(-1, true);
    return Beall.Telephely;
}

QString telephelyNev(int telephely) {
    // A negative site has no name, and no query is made.
    if (telephely < 0)
        return QString();
    return sqlStr(QStringLiteral("SELECT telephely_nev FROM telephely WHERE telephely = ?;"),
                  {telephely}, QString());
}
