#pragma once
// A banded report built in code: page setup, bands of elements placed in
// millimetres, the master rows, groups and running
// sums. Layout() turns it into a Document of pages; ReportPainter.h paints
// those on printers, PDF writers and images.
//
// Layout pass order on every page: page header, title (first page only),
// column header, then the data bands; the page footer sits at the bottom.
// The master rows: header, then per row the group footers of groups that
// ended, the group headers of groups that start, the detail band with its
// child bands, and after the last row the open group footers and the
// level footer. The summary follows the master level.

#include "foundation/money/Decimal.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/PageFacts.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <list>
#include <memory>

namespace rpt {

class Context;
class Document;
struct Band;

using ValueFn = std::function<QVariant(const Context&)>;
using Predicate = std::function<bool(const Context&)>;
using FormatFn = std::function<QString(const QVariant&)>;
using BeforePrintFn = std::function<void(Band&, const Context&)>;

// "Arial" -> "Liberation Sans" and so on; other names pass unchanged.
QString mapFontFamily(const QString& family);

enum class ElementKind { Label, Field, Line, Box, Image };

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name; // component name: captions are looked up by it
    int tag = 0;
    QRectF geometry; // mm, relative to the band's top left corner
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    unsigned frame = NoFrame;
    double frameWidth = 0.2; // mm; also the pen of lines
    bool wordWrap = false;
    bool stretch = false; // grows (and grows its band) to hold all its text
    // A one-line text wider than the element is shortened to it, ending in
    // "…", instead of running over what stands beside it.
    bool elide = false;
    bool visible = true;
    Predicate printWhen; // evaluated per band instance; empty: always

    // Content, by kind: a label's text; a field's column, value callback or
    // aggregate name (first non-empty wins), or a page-time text.
    QString text;
    QString column;
    ValueFn value;
    QString aggregate;
    PageTextFn pageText;
    FormatFn format; // QVariant -> text; empty: defaultText()

    QImage image;
    bool keepAspect = false;

    // Chainable setters for layout code.
    Element& setName(const QString& n) { return name = n, *this; }
    Element& setTag(int t) { return tag = t, *this; }
    Element& setFont(const Font& f) { return font = f, *this; }
    Element& setFont(const QString& family, double size, bool bold = false) {
        return font = Font(family, size, bold), *this;
    }
    Element& setSize(double points) { return font.size = points, *this; }
    Element& setBold(bool b = true) { return font.bold = b, *this; }
    Element& align(Qt::Alignment a);
    Element& setFrame(unsigned sides, double widthMm = 0.2) {
        return frame = sides, frameWidth = widthMm, *this;
    }
    Element& wrap(bool w = true) { return wordWrap = w, *this; }
    Element& shorten(bool s = true) { return elide = s, *this; }
    Element& autoStretch(bool s = true) { return stretch = s, wordWrap = wordWrap || s, *this; }
    Element& when(Predicate p) { return printWhen = std::move(p), *this; }
    Element& formatWith(FormatFn f) { return format = std::move(f), *this; }
    Element& moveBy(double dxMm, double dyMm) { return geometry.translate(dxMm, dyMm), *this; }
};

// Element factories; rectangles are in millimetres (x, y, width, height).
Element labelElement(const QString& name, const QString& text, const QRectF& mm);
Element fieldElement(const QString& column, const QRectF& mm);
Element valueElement(ValueFn value, const QRectF& mm);
Element sumElement(const QString& aggregate, const QRectF& mm);
Element pageField(PageTextFn text, const QRectF& mm);
Element lineElement(double x1, double y1, double x2, double y2, double widthMm = 0.2);
Element boxElement(const QRectF& mm, unsigned sides = FrameAll, double widthMm = 0.2);
Element pictureElement(const QImage& image, const QRectF& mm, bool keepAspect = false);

// Text of a value when the element names no format: dates as "yyyy.MM.dd.",
// null as empty, everything else as QVariant::toString().
QString defaultText(const QVariant& v);

struct Band {
    double height = 0; // mm, the design height; stretching elements grow it
    std::deque<Element> elements;
    bool enabled = true;
    Predicate printWhen;
    // Runs before every printing of the band; may change the band itself
    // (height, element visibility, fonts, positions) for this and later rows.
    BeforePrintFn beforePrint;
    // Summary: the band and its children sit together at the bottom of the
    // last page.
    bool alignToBottom = false;
    std::list<Band> children; // printed right below, when this band prints

    Band() = default;
    explicit Band(double heightMm) : height(heightMm) {}

    Element& add(Element e) { return elements.emplace_back(std::move(e)); }
    Band& addChild(double heightMm) { return children.emplace_back(heightMm); }
    Element* find(const QString& name);
};

enum class AggKind { Sum, Count, Average };
enum class Reset { Never, Page, Group };

struct Aggregate {
    QString name;
    AggKind kind = AggKind::Sum;
    QString column;
    ValueFn value; // used when column is empty
    Reset reset = Reset::Never;
    QString group; // for Reset::Group: the group whose break resets it
};

struct Group {
    QString name;
    ValueFn key;
    Band header;
    Band footer;
    bool enabled = true;
};

// Rows and the bands that print them: the report's detail.
struct DataLevel {
    std::shared_ptr<const DataSource> data;
    Band header;
    Band detail;
    Band footer;
    std::list<Group> groups; // outermost first
    std::list<Aggregate> aggregates;

    Group& addGroup(const QString& name, ValueFn key);
    Group& addGroupByColumn(const QString& name, const QString& column);
    Aggregate& addSum(const QString& name, const QString& column, Reset reset = Reset::Never,
                      const QString& group = {});
    Aggregate& addAggregate(Aggregate a) { return aggregates.emplace_back(std::move(a)); }
};

class Report {
public:
    QString title;                     // job title and PDF name
    QSizeF pageSize{210, 297};         // mm, as printed (landscape: wider than high)
    QMarginsF margins{10, 10, 10, 10}; // mm
    int copies = 1;
    // Data bands flow down `columns` columns of equal width (elements of
    // those bands are placed relative to their column); the column header
    // heads every column; page header, title and page footer span the page.
    int columns = 1;
    double columnSpacing = 0; // mm
    // With no master data the detail prints once (forms such as envelopes);
    // with an empty data source it does not print at all.
    bool printIfEmpty = true;
    bool pageHeaderOnFirstPage = true;
    bool pageFooterOnLastPage = true;

    Band pageHeader;
    Band titleBand;
    Band columnHeader;
    DataLevel master;
    Band summary;
    Band pageFooter;

    static QSizeF a4() { return {210, 297}; }
    static QSizeF a4Landscape() { return {297, 210}; }

    Band& detail() { return master.detail; }
    void setData(std::shared_ptr<const DataSource> rows) { master.data = std::move(rows); }
    double bodyWidth() const { return pageSize.width() - margins.left() - margins.right(); }
    double columnWidth() const {
        const int n = std::max(1, columns);
        return (bodyWidth() - columnSpacing * (n - 1)) / n;
    }

    // Every band of the report, nested ones included, in no particular order.
    std::vector<Band*> bands();
    // The first element of that name in any band; nullptr when none.
    Element* find(const QString& name);
    // Every label element, e.g. for translating captions.
    std::vector<Element*> labels();
    // Moves every element of every band (e.g. to centre on an envelope).
    void shiftAll(double dxMm, double dyMm);
};

namespace detail {
struct LevelState;
class Layouter;
} // namespace detail

// What callbacks see while a band is laid out: the current row of the data
// level the band belongs to (and of the levels around it), the running sums
// and the page being filled.
class Context {
public:
    // The column of the current row; an inner level's column hides an outer
    // one of the same name. Null when there is no current row.
    QVariant value(const QString& column) const;
    // A running sum / count / average by name (inner levels first), exact;
    // 0 when unknown. A sum element shows it as its plain text ("1234.50").
    Decimal aggregate(const QString& name) const;
    // Current row of the innermost level (-1 when it has no rows) and its row count.
    int row() const;
    int rowCount() const;
    const DataSource* data() const;
    int page() const; // 1-based page being laid out

private:
    friend class detail::Layouter;
    Context(const detail::LevelState* level, const detail::Layouter* layouter)
        : level_(level), layouter_(layouter) {}
    const detail::LevelState* level_;
    const detail::Layouter* layouter_;
};

// Lays the report out (its beforePrint hooks run here). The returned
// document no longer refers to the report's data.
Document layoutReport(Report& report);

// The same layout made a little at a time, so a preview can show the first
// pages while the rest is laid out (from the event loop, between its
// events). The report and its data must outlive the run; a run dropped
// before its end simply stops (a streamed source closes its connection).
// The document's finished pages never change again; its last page is
// finished only when the run is, and page-time texts see a page count of 0
// until then.
class LayoutRun {
public:
    explicit LayoutRun(Report& report);
    ~LayoutRun();
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

    // Lays out rows for about Milliseconds; false once the report is complete.
    bool advance(int milliseconds);
    // Lays out until Pages pages are finished or the report is complete.
    void advanceToPages(int pages);
    // Lays out the rest.
    void finish();
    bool finished() const;
    const Document& document() const;
    int readyPages() const;
    // The complete document (lays out the rest first).
    Document take();

private:
    std::unique_ptr<detail::Layouter> layouter_;
};

} // namespace rpt
