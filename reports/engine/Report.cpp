// A banded report built in code.
#include "reports/engine/Report.h"
#include "reports/engine/Document.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace rpt {

// Matching ignores case and surrounding spaces, so " Times New Roman " becomes "Liberation Serif".
// A name that is not in the table comes back exactly as given, untrimmed and in its original case.
QString mapFontFamily(const QString& family) {
    static const std::pair<const char*, const char*> map[] = {
        {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    const QString lower = family.trimmed().toLower();
    for (const auto& [from, to] : map) {
        if (lower == QLatin1String(from))
            return QString::fromLatin1(to);
    }
    return family;
}

// With alignment AlignLeft|AlignTop, align(Qt::AlignRight) gives AlignRight|AlignTop. Passing an
// empty alignment leaves the element unchanged, because both halves fall back to the current
// value.
Element& Element::align(Qt::Alignment a) {
    // A horizontal-only alignment keeps the vertical one and vice versa.
    Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    Qt::Alignment v = a & Qt::AlignVertical_Mask;
    if (!h)
        h = alignment & Qt::AlignHorizontal_Mask;
    if (!v)
        v = alignment & Qt::AlignVertical_Mask;
    alignment = h | v;
    return *this;
}

// Only kind and geometry are set here; every other field keeps its Element default until a factory
// or a chained setter changes it.
static Element makeElement(ElementKind kind, const QRectF& mm) {
    Element e;
    e.kind = kind;
    e.geometry = mm;
    return e;
}

Element labelElement(const QString& name, const QString& text, const QRectF& mm) {
    Element e = makeElement(ElementKind::Label, mm);
    e.name = name;
    e.text = text;
    return e;
}

// The name is set to the column, so Report::find and Band::find can locate a field by its column
// name.
Element fieldElement(const QString& column, const QRectF& mm) {
    Element e = makeElement(ElementKind::Field, mm);
    e.name = column;
    e.column = column;
    return e;
}

// The element gets no name, so find() cannot locate it unless setName is called on it.
Element valueElement(ValueFn value, const QRectF& mm) {
    Element e = makeElement(ElementKind::Field, mm);
    e.value = std::move(value);
    return e;
}

Element sumElement(const QString& aggregate, const QRectF& mm) {
    Element e = makeElement(ElementKind::Field, mm);
    e.name = aggregate;
    e.aggregate = aggregate;
    return e;
}

Element pageField(PageTextFn text, const QRectF& mm) {
    Element e = makeElement(ElementKind::Field, mm);
    e.pageText = std::move(text);
    return e;
}

// The rectangle is not normalized. Its top-left stays (x1, y1) and its bottom-right (x2, y2) even
// when x2 < x1 or y2 < y1, so it carries both ends of the line and their direction.
Element lineElement(double x1, double y1, double x2, double y2, double widthMm) {
    Element e = makeElement(ElementKind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
    e.frameWidth = widthMm;
    return e;
}

Element boxElement(const QRectF& mm, unsigned sides, double widthMm) {
    Element e = makeElement(ElementKind::Box, mm);
    e.frame = sides;
    e.frameWidth = widthMm;
    return e;
}

Element pictureElement(const QImage& image, const QRectF& mm, bool keepAspect) {
    Element e = makeElement(ElementKind::Image, mm);
    e.image = image;
    e.keepAspect = keepAspect;
    return e;
}

// Null is checked before the type, so a null date or time gives empty text rather than a formatted
// empty value. A date-time adds the 24-hour "HH:mm" after the date.
QString defaultText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
    default:
        return v.toString();
    }
}

// This returns the first element with that name. Band::add only appends to the deque, which leaves
// references in place, so the pointer stays valid while more elements are added.
Element* Band::find(const QString& name) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [&](const Element& e) { return e.name == name; });
    return it == elements.end() ? nullptr : &*it;
}

// Groups live in a std::list, so the returned reference stays valid as further (inner) groups are
// appended after it.
Group& DataLevel::addGroup(const QString& name, ValueFn key) {
    Group& g = groups.emplace_back();
    g.name = name;
    g.key = std::move(key);
    return g;
}

// The column is captured by value, so the key still works after the caller's string is gone.
Group& DataLevel::addGroupByColumn(const QString& name, const QString& column) {
    return addGroup(name, [column](const Context& c) { return c.value(column); });
}

// The aggregate keeps its default kind, Sum; other kinds go through addAggregate.
Aggregate& DataLevel::addSum(const QString& name, const QString& column, Reset reset,
                             const QString& group) {
    Aggregate a;
    a.name = name;
    a.column = column;
    a.reset = reset;
    a.group = group;
    return addAggregate(std::move(a));
}

// This is declared ahead because collectLevel, defined first, calls it.
static void collectBands(Band& b, std::vector<Band*>& out);

static void collectLevel(DataLevel& level, std::vector<Band*>& out) {
    collectBands(level.header, out);
    collectBands(level.detail, out);
    collectBands(level.footer, out);
    for (Group& g : level.groups) {
        collectBands(g.header, out);
        collectBands(g.footer, out);
    }
}

// The walk is depth-first: a band comes before its children, and each child before its own
// children.
static void collectBands(Band& b, std::vector<Band*>& out) {
    out.push_back(&b);
    for (Band& c : b.children)
        collectBands(c, out);
}

// The order produced is: the page-level bands with their children, then the master header, detail
// and footer, then each group's header and footer, outermost group first.
std::vector<Band*> Report::bands() {
    std::vector<Band*> out;
    for (Band* b : {&pageHeader, &titleBand, &columnHeader, &summary, &pageFooter})
        collectBands(*b, out);
    collectLevel(master, out);
    return out;
}

// The search follows the order of bands(), so when a name repeats, an element in the page header
// wins over one in the detail band.
Element* Report::find(const QString& name) {
    for (Band* b : bands()) {
        if (Element* e = b->find(name))
            return e;
    }
    return nullptr;
}

std::vector<Element*> Report::labels() {
    std::vector<Element*> out;
    for (Band* b : bands()) {
        for (Element& e : b->elements) {
            if (e.kind == ElementKind::Label)
                out.push_back(&e);
        }
    }
    return out;
}

// Only element geometry moves; band heights stay the same. A line's rectangle is translated whole,
// so both of its ends move.
void Report::shiftAll(double dxMm, double dyMm) {
    for (Band* b : bands()) {
        for (Element& e : b->elements)
            e.moveBy(dxMm, dyMm);
    }
}

// A page-time item whose index falls outside pageTexts shows its stored text instead.
QString Document::itemText(const PageItem& item, const PageInfo& info) const {
    if (item.kind == PageItem::PageText && item.pageText >= 0 &&
        item.pageText < static_cast<int>(pageTexts.size()))
        return pageTexts[static_cast<size_t>(item.pageText)](info);
    return item.text;
}

// An out-of-range page gives an empty list. Only text and page-time items are collected, and they
// are returned in reading order.
QStringList Document::texts(int pageIndex, int copy) const {
    QStringList out;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    std::vector<const PageItem*> items;
    for (const PageItem& it : pages[static_cast<size_t>(pageIndex)].items) {
        if (it.kind == PageItem::Text || it.kind == PageItem::PageText)
            items.push_back(&it);
    }
    // Tops that differ by at most 0.01 count as one row and are ordered left to right. For
    // example, tops 10.000 and 10.005 share a row. The stable sort keeps the page's item order for
    // equal positions.
    std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    // The page facts are computed once and shared by every page-time text on the page.
    const PageInfo pi = info(pageIndex, copy);
    for (const PageItem* it : items)
        out << itemText(*it, pi);
    return out;
}

} // namespace rpt
