// Lays out a report's bands into pages.
#include "foundation/money/Decimal.h"
#include "reports/engine/Document.h"
#include "reports/engine/Report.h"
#include "reports/engine/Units.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace rpt {

QFont makeQFont(const Font& f) {
    QFont q(mapFontFamily(f.family));
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 10))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // Unhinted metrics scale linearly, so measuring here matches any device.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

// Paragraphs that are empty or fit the width pass through unchanged, so blank lines survive.
// Longer ones are broken by QTextLayout at word boundaries, or anywhere when a single word is
// wider than the line. Each resulting line is trimmed of the spaces around the break.
QStringList wrapParagraphs(const QStringList& paragraphs, const QFont& font,
                           const QFontMetricsF& metrics, double widthMm) {
    // metrics measure in device-independent units, so the millimetre width is converted before any
    // comparison.
    const double width = widthMm * kUnitsPerMm;
    QStringList out;
    for (const QString& par : paragraphs) {
        if (par.isEmpty() || metrics.horizontalAdvance(par) <= width) {
            out << par;
            continue;
        }
        QTextLayout layout(par, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out << par.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

namespace detail {

// Tolerance in millimetres for every position comparison below, so rounding noise never forces a
// page or column break.
constexpr double kEps = 1e-6;

// Sums are exact decimals: a column of amounts adds up to the last fillér.
struct AggState {
    // Points into the report's aggregate list; a column of -1 means the value comes from
    // def->value, or from nothing at all.
    const Aggregate* def = nullptr;
    int column = -1;
    Decimal sum;
    // Counts every accumulated row, including those whose value is null, since accumulate
    // increments it unconditionally.
    long long count = 0;

    Decimal result() const {
        switch (def->kind) {
        case AggKind::Sum:
            return sum;
        case AggKind::Count:
            return Decimal::fromUnits(count, 0);
        case AggKind::Average:
            // Six decimals more than the values carry: the format rounds.
            return sum.dividedBy(Decimal::fromUnits(count, 0), sum.scale() + 6);
        }
        return {};
    }
    void reset() { sum = Decimal(), count = 0; }
};

struct LevelState {
    // One data level during layout. row is the index of the current row, or -1 when there is none.
    // outer links to the enclosing level, and Context walks it for column and aggregate lookups.
    DataLevel* def = nullptr;
    std::shared_ptr<const DataSource> data;
    int row = -1;
    const LevelState* outer = nullptr;
    std::vector<AggState> aggs;

    int rowCount() const { return data ? data->rowCount() : 0; }
    bool hasRow(int r) const { return data && data->hasRow(r); }
};

// Where the rows of one data level stand: its groups, their keys of the
// previous row and the next row to lay out.
struct LevelRun {
    // Only groups that are enabled and have a key; keys holds each group's key from the previous
    // row.
    std::vector<Group*> groups;
    std::vector<QVariant> keys;
    int next = 0;
};

// A band laid out on its own: items relative to its top, and its height.
struct BandImage {
    // Height in mm. split() and renderText() may change it from the band's nominal height.
    double height = 0;
    std::vector<PageItem> items;
};

struct FontEntry {
    Font spec;
    QFontMetricsF metrics;
    // Line spacing converted from device-independent units to mm. It is the step between wrapped
    // lines.
    double lineHeightMm;
};

class Layouter {
public:
    explicit Layouter(Report& r) : r_(r) {}
    Document run();
    // The number of pages so far, which is also the 1-based number of the page being filled.
    int page() const { return static_cast<int>(doc_.pages.size()); }

    // The same in steps: start() lays out the first page's furniture, each
    // step() one row of the master data (with everything it brings: group
    // bands, child bands, new pages), the last one the end of the report;
    // false once the report is complete.
    void start();
    bool step();
    bool finished() const { return state_ == State::Done; }
    const Document& document() const { return doc_; }
    Document take() { return std::move(doc_); }

private:
    // ls may be null; Context then has no row data but still knows the page.
    Context context(const LevelState* ls) const { return Context(ls, this); }
    void initLevel(LevelState& ls, DataLevel& def, const LevelState* outer);
    void runLevel(LevelState& ls);
    void beginLevel(LevelState& ls, LevelRun& run);
    bool levelRow(LevelState& ls, LevelRun& run);
    void endLevel(LevelState& ls, LevelRun& run);
    void finishReport();
    void accumulate(LevelState& ls, bool pageScope);
    void resetGroup(LevelState& ls, const QString& group);

    bool place(Band& band, LevelState* ls, bool furniture = false);
    BandImage render(Band& band, const Context& ctx);
    void appendChild(Band& child, LevelState* ls, BandImage& img);
    void renderText(const Element& e, const Context& ctx, BandImage& img, double bandHeight);
    void put(BandImage img, bool atBottom);
    void stamp(const BandImage& img, double top);
    static BandImage split(BandImage& img, double cut);

    void beginPage();
    void finishPage(bool last);
    void newPage();
    void nextColumn();
    double columnStep() const;

    int fontIndex(const Font& f);
    int imageIndex(const QImage& image);
    int pageTextIndex(const Element& e);
    QStringList lines(const QString& text, int font, double widthMm, bool wrap) const;

    Report& r_;
    Document doc_;
    std::vector<FontEntry> fonts_;
    QHash<qint64, int> images_;
    QHash<const Element*, int> pageTexts_;
    // The level whose row is being laid out. Page furniture is rendered with it, and beginPage
    // resets page aggregates along its outer chain.
    LevelState* current_ = nullptr;
    // Top of the free space on the current page, in mm from the page's top edge (the top margin is
    // included).
    double y_ = 0;
    // Where a fresh column starts: below the page header, title and column headers.
    double bodyTop_ = 0;
    double x_ = 0; // left of the current column, from the left margin
    int column_ = 0;
    // Where the body ends: above the page footer's nominal height and the bottom margin.
    double bodyBottom_ = 0;
    enum class State { New, Rows, Done };
    State state_ = State::New;
    // The master level and its run persist between step() calls, so layout can resume row by row.
    LevelState master_;
    LevelRun masterRun_;
};

void Layouter::initLevel(LevelState& ls, DataLevel& def, const LevelState* outer) {
    ls.def = &def;
    ls.outer = outer;
    ls.data = def.data;
    // A nested level without data gets no rows, unlike the master, which gets one empty row.
    if (!ls.data && !outer) {
        // A report without data is a form: its detail prints once.
        auto single = std::make_shared<Table>();
        single->addRow({});
        ls.data = std::move(single);
    }
    ls.row = ls.hasRow(0) ? 0 : -1;
    ls.aggs.clear();
    for (const Aggregate& a : def.aggregates) {
        AggState s;
        s.def = &a;
        // The column index is resolved once here, so accumulate only reads by index.
        s.column = (ls.data && !a.column.isEmpty()) ? ls.data->columnIndex(a.column) : -1;
        ls.aggs.push_back(s);
    }
}

// Called twice per row. Non-page aggregates (pageScope false) are added before the detail band, so
// the detail sees a total that includes its own row. Page aggregates are added after the detail is
// placed: if the detail started a new page, beginPage has already reset them, and the row counts
// on the page where it printed.
void Layouter::accumulate(LevelState& ls, bool pageScope) {
    for (AggState& s : ls.aggs) {
        if ((s.def->reset == Reset::Page) != pageScope)
            continue;
        QVariant v;
        if (s.column >= 0)
            v = ls.data->value(ls.row, s.column);
        else if (s.def->value)
            v = s.def->value(context(&ls));
        // Each value is added as an exact Decimal, so sums of amounts do not drift as floating
        // point would.
        s.sum += Decimal::fromVariant(v);
        ++s.count;
    }
}

void Layouter::resetGroup(LevelState& ls, const QString& group) {
    for (AggState& s : ls.aggs) {
        if (s.def->reset == Reset::Group && s.def->group == group)
            s.reset();
    }
}

// current_ is saved and restored, so a nested level can run inside an outer row and furniture then
// returns to the outer context.
void Layouter::runLevel(LevelState& ls) {
    LevelState* outerCurrent = current_;
    current_ = &ls;
    LevelRun run;
    beginLevel(ls, run);
    while (levelRow(ls, run)) {
    }
    endLevel(ls, run);
    current_ = outerCurrent;
}

void Layouter::beginLevel(LevelState& ls, LevelRun& run) {
    for (Group& g : ls.def->groups) {
        if (g.enabled && g.key)
            run.groups.push_back(&g);
    }
    run.keys.assign(run.groups.size(), QVariant());
    run.next = 0;
    // The level header prints once, before any row, even when the level has no rows.
    place(ls.def->header, &ls);
}

// Lays out the level's next row; false when there is none.
bool Layouter::levelRow(LevelState& ls, LevelRun& run) {
    const int row = run.next;
    if (!ls.hasRow(row))
        return false;
    std::vector<Group*>& groups = run.groups;
    std::vector<QVariant>& keys = run.keys;
    ls.row = row;
    // Index of the outermost group whose key changed. Every group inside it breaks too: with keys
    // (A,1) then (B,1), firstBreak is 0 and the inner group also closes and reopens, although its
    // key is the same. On row 0 every group breaks, so all headers print and no footers do.
    size_t firstBreak = groups.size();
    for (size_t g = 0; g < groups.size(); ++g) {
        QVariant k = groups[g]->key(context(&ls));
        if (firstBreak == groups.size() && (row == 0 || k != keys[g]))
            firstBreak = g;
        // Keys are stored for every group, even after a break is found, so the next row compares
        // against this row.
        keys[g] = std::move(k);
    }
    if (row > 0 && firstBreak < groups.size()) {
        ls.row = row - 1; // footers show the group's last row
        // Footers close from the innermost group out; headers below open from the outermost group
        // in.
        for (size_t g = groups.size(); g-- > firstBreak;)
            place(groups[g]->footer, &ls);
        ls.row = row;
    }
    for (size_t g = firstBreak; g < groups.size(); ++g) {
        // Group aggregates are reset before the header is placed, so the header already sees the
        // new group's totals start from zero.
        resetGroup(ls, groups[g]->name);
        place(groups[g]->header, &ls);
    }
    accumulate(ls, false);
    place(ls.def->detail, &ls);
    accumulate(ls, true);
    run.next = row + 1;
    return true;
}

void Layouter::endLevel(LevelState& ls, LevelRun& run) {
    // Only when at least one row was laid out do the last groups get their footers, shown with the
    // last row.
    if (run.next > 0) {
        ls.row = run.next - 1;
        for (size_t g = run.groups.size(); g-- > 0;)
            place(run.groups[g]->footer, &ls);
    }
    place(ls.def->footer, &ls);
}

// Returns whether the band was printed. beforePrint runs before printWhen, so it may change the
// band before the test. Furniture is stamped at y_ with no fit or page-break checks. An ordinary
// band goes through put(), which may move it to a new column or page, or split it.
bool Layouter::place(Band& band, LevelState* ls, bool furniture) {
    if (!band.enabled)
        return false;
    const Context ctx = context(ls);
    if (band.beforePrint)
        band.beforePrint(band, ctx);
    if (band.printWhen && !band.printWhen(ctx))
        return false;
    // A band with no elements, no height and no children prints nothing and does not move y_.
    if (band.elements.empty() && band.height <= 0 && band.children.empty())
        return false;
    BandImage img = render(band, ctx);
    // Children are merged into one image so that put() moves the band and its children to the
    // bottom as a single block. Otherwise each child is placed on its own afterwards, and page
    // breaks may fall between them.
    if (band.alignToBottom && !furniture) {
        // The band and its children sit together at the bottom.
        for (Band& child : band.children)
            appendChild(child, ls, img);
        put(std::move(img), true);
    } else if (furniture) {
        stamp(img, y_);
        y_ += img.height;
    } else {
        put(std::move(img), false);
    }
    if (!band.alignToBottom || furniture) {
        for (Band& child : band.children)
            place(child, ls, furniture);
    }
    return true;
}

// Adds a child band (and its own children) below what `img` holds.
void Layouter::appendChild(Band& child, LevelState* ls, BandImage& img) {
    if (!child.enabled)
        return;
    const Context ctx = context(ls);
    if (child.beforePrint)
        child.beforePrint(child, ctx);
    if (child.printWhen && !child.printWhen(ctx))
        return;
    BandImage part = render(child, ctx);
    for (PageItem& it : part.items) {
        it.rect.translate(0, img.height);
        img.items.push_back(std::move(it));
    }
    img.height += part.height;
    for (Band& grandChild : child.children)
        appendChild(grandChild, ls, img);
}

// Items are positioned relative to the band's top. Hidden elements, elements whose printWhen
// fails, and null images add nothing.
BandImage Layouter::render(Band& band, const Context& ctx) {
    BandImage img;
    img.height = band.height;
    for (const Element& e : band.elements) {
        if (!e.visible || (e.printWhen && !e.printWhen(ctx)))
            continue;
        PageItem it;
        it.rect = e.geometry;
        it.color = e.color;
        it.width = e.frameWidth;
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::Field:
            renderText(e, ctx, img, band.height);
            break;
        case ElementKind::Line:
            it.kind = PageItem::Line;
            img.items.push_back(it);
            break;
        case ElementKind::Box:
            it.kind = PageItem::Box;
            it.frame = e.frame;
            img.items.push_back(it);
            break;
        case ElementKind::Image:
            if (e.image.isNull())
                break;
            it.kind = PageItem::Image;
            it.image = imageIndex(e.image);
            it.keepAspect = e.keepAspect;
            img.items.push_back(it);
            break;
        }
    }
    return img;
}

// The frame is pushed as a separate Box before the text, so the text is painted over it.
void Layouter::renderText(const Element& e, const Context& ctx, BandImage& img, double bandHeight) {
    const QRectF g = e.geometry;
    const int font = fontIndex(e.font);
    const Qt::Alignment hAlign = e.alignment & Qt::AlignHorizontal_Mask;
    auto frameItem = [&](double height) {
        if (!e.frame)
            return;
        PageItem box;
        box.kind = PageItem::Box;
        box.rect = QRectF(g.left(), g.top(), g.width(), height);
        box.frame = e.frame;
        box.width = e.frameWidth;
        box.color = e.color;
        img.items.push_back(box);
    };
    PageItem it;
    it.font = font;
    it.color = e.color;
    it.rect = g;
    it.align = static_cast<int>(e.alignment);
    // A page text stays a callback that is filled in when the page is painted or read, because the
    // page count is unknown during layout.
    if (e.pageText) {
        frameItem(g.height());
        it.kind = PageItem::PageText;
        it.pageText = pageTextIndex(e);
        img.items.push_back(it);
        return;
    }
    QString text;
    if (e.kind == ElementKind::Label) {
        text = e.text;
    } else {
        // Sources in order of precedence: a column of the current row (or of an outer level), then
        // the value callback, then a named aggregate.
        QVariant v;
        if (!e.column.isEmpty())
            v = ctx.value(e.column);
        else if (e.value)
            v = e.value(ctx);
        else if (!e.aggregate.isEmpty())
            v = ctx.aggregate(e.aggregate).toString();
        text = e.format ? e.format(v) : defaultText(v);
    }
    const bool multi = e.wordWrap || text.contains(QLatin1Char('\n'));
    if (!multi) {
        // Kept within the element: never over the next column.
        if (e.elide)
            text = fonts_[static_cast<size_t>(font)].metrics.elidedText(text, Qt::ElideRight,
                                                                        g.width() * kUnitsPerMm);
        frameItem(g.height());
        // An empty text adds no text item, but its frame, already pushed, still prints.
        if (!text.isEmpty()) {
            it.text = text;
            img.items.push_back(std::move(it));
        }
        return;
    }
    const QStringList ls = lines(text, font, g.width(), e.wordWrap);
    const double lineH = fonts_[static_cast<size_t>(font)].lineHeightMm;
    const double total = lineH * static_cast<double>(ls.size());
    double height = g.height();
    // Example: an element at top 5, height 4, in a band of height 12 leaves 3 below it. Three
    // lines of 3.5 make 10.5, so the element grows to 10.5 and the band to max(12, 5 + 10.5 + 3) =
    // 18.5.
    if (e.stretch && total > height) {
        // The band grows so that what was below the element stays below it.
        height = total;
        const double below = std::max(0.0, bandHeight - g.bottom());
        img.height = std::max(img.height, g.top() + height + below);
    }
    frameItem(height);
    double top = g.top();
    // Vertical alignment applies only when the lines fill less than the element.
    if (total < height) {
        if (e.alignment & Qt::AlignVCenter)
            top += (height - total) / 2;
        else if (e.alignment & Qt::AlignBottom)
            top += height - total;
    }
    for (const QString& line : ls) {
        if (!line.isEmpty()) {
            PageItem li = it;
            li.rect = QRectF(g.left(), top, g.width(), lineH);
            // Each line gets its own rect of one line height, vertically centred in it, and keeps
            // the element's horizontal alignment.
            li.align = static_cast<int>(hAlign | Qt::AlignVCenter);
            li.text = line;
            img.items.push_back(std::move(li));
        }
        top += lineH;
    }
}

QStringList Layouter::lines(const QString& text, int font, double widthMm, bool wrap) const {
    QString plain = text;
    // Carriage returns are dropped, so CRLF text splits on the newline alone.
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    // Without wrap the paragraphs are returned as given, however wide they are.
    if (!wrap)
        return paragraphs;
    return wrapParagraphs(paragraphs, doc_.fonts[static_cast<size_t>(font)],
                          fonts_[static_cast<size_t>(font)].metrics, widthMm);
}

// Linear search by Font equality. fonts_ and doc_.fonts grow together, so one index serves both
// the metrics and the painted QFont.
int Layouter::fontIndex(const Font& f) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].spec == f)
            return static_cast<int>(i);
    }
    QFont q = makeQFont(f);
    QFontMetricsF fm(q);
    fonts_.push_back({f, fm, fm.lineSpacing() / kUnitsPerMm});
    doc_.fonts.push_back(q);
    return static_cast<int>(fonts_.size() - 1);
}

// Deduplicated by QImage::cacheKey(), so images sharing the same data share one entry in the
// document.
int Layouter::imageIndex(const QImage& image) {
    auto it = images_.constFind(image.cacheKey());
    if (it != images_.constEnd())
        return it.value();
    doc_.images.push_back(image);
    const int i = static_cast<int>(doc_.images.size() - 1);
    images_.insert(image.cacheKey(), i);
    return i;
}

// Keyed by the element's address, so an element printed on many pages stores its callback once.
int Layouter::pageTextIndex(const Element& e) {
    auto it = pageTexts_.constFind(&e);
    if (it != pageTexts_.constEnd())
        return it.value();
    doc_.pageTexts.push_back(e.pageText);
    const int i = static_cast<int>(doc_.pageTexts.size() - 1);
    pageTexts_.insert(&e, i);
    return i;
}

// A line's rect may run from bottom to top, so top and bottom are taken as the min and max of its
// two edges.
static double itemTop(const PageItem& it) {
    return std::min(it.rect.top(), it.rect.bottom());
}
static double itemBottom(const PageItem& it) {
    return std::max(it.rect.top(), it.rect.bottom());
}

// Cuts a band at `cut` mm: img keeps what is above, the result holds the rest
// moved up. Text lines and images are never cut: the cut moves up to the top
// of the first one it would cross (unless that one starts at the very top).
// Boxes and lines that cross it are drawn in two parts.
BandImage Layouter::split(BandImage& img, double cut) {
    // Repeats until stable, because moving the cut up may make it cross another text line or
    // image. Example: a cut at 50 through a text line from 48 to 52 moves to 48, and the rest
    // starts with that line. An item starting at the very top stays whole in the upper part even
    // if it crosses the cut, so an item taller than the page is never cut.
    for (bool moved = true; moved;) {
        moved = false;
        for (const PageItem& it : img.items) {
            const bool atomic = it.kind != PageItem::Box && it.kind != PageItem::Line;
            if (atomic && itemTop(it) > kEps && itemTop(it) < cut - kEps &&
                itemBottom(it) > cut + kEps) {
                cut = itemTop(it);
                moved = true;
            }
        }
    }
    BandImage rest;
    rest.height = img.height - cut;
    std::vector<PageItem> keep;
    for (PageItem& it : img.items) {
        const double top = itemTop(it);
        const double bottom = itemBottom(it);
        if (bottom <= cut + kEps ||
            (top <= kEps && it.kind != PageItem::Box && it.kind != PageItem::Line)) {
            keep.push_back(it);
            continue;
        }
        if (top >= cut - kEps) {
            it.rect.translate(0, -cut);
            rest.items.push_back(it);
            continue;
        }
        PageItem upper = it;
        PageItem lower = it;
        if (it.kind == PageItem::Box) {
            upper.rect.setBottom(cut);
            // The edges at the cut lose their frame lines, so the two parts read as one open box.
            upper.frame &= ~FrameBottom;
            lower.rect.setTop(cut);
            lower.frame &= ~FrameTop;
        } else { // a line crossing the cut
            const QPointF a = it.rect.topLeft();
            const QPointF b = it.rect.bottomRight();
            // A horizontal line never reaches this point: its top and bottom coincide, so one of
            // the two earlier tests always holds and b.y() - a.y() is never zero here.
            const double t = (cut - a.y()) / (b.y() - a.y());
            const QPointF m(a.x() + t * (b.x() - a.x()), cut);
            upper.rect = QRectF(a, m);
            lower.rect = QRectF(m, b);
        }
        keep.push_back(upper);
        lower.rect.translate(0, -cut);
        rest.items.push_back(lower);
    }
    img.items = std::move(keep);
    img.height = cut;
    return rest;
}

// Items go onto the last page, shifted by the left margin plus the current column's offset. top
// already includes the top margin.
void Layouter::stamp(const BandImage& img, double top) {
    Page& page = doc_.pages.back();
    const double left = r_.margins.left() + x_;
    for (PageItem it : img.items) {
        it.rect.translate(left, top);
        page.items.push_back(std::move(it));
    }
}

double Layouter::columnStep() const {
    const int n = std::max(1, r_.columns);
    // Column width plus spacing. Example: a body 190 wide with 2 columns spaced 10 apart gives
    // (190 - 10) / 2 + 10 = 100, so column 1 starts at x 100.
    return (r_.bodyWidth() - r_.columnSpacing * (n - 1)) / n + r_.columnSpacing;
}

// Continues in the next column of the page, or on a new page.
void Layouter::nextColumn() {
    if (column_ + 1 >= std::max(1, r_.columns)) {
        newPage();
        return;
    }
    ++column_;
    x_ = column_ * columnStep();
    // The new column starts below the column header that beginPage put over every column.
    y_ = bodyTop_;
}

void Layouter::put(BandImage img, bool atBottom) {
    // A band that does not fit first moves to a fresh column or page, but only when the current
    // one already holds something.
    if (img.height > bodyBottom_ - y_ + kEps && y_ > bodyTop_ + kEps)
        nextColumn();
    // Taller than what is left of an empty page: print it in parts.
    while (img.height > bodyBottom_ - y_ + kEps) {
        const double avail = bodyBottom_ - y_;
        if (avail <= kEps)
            break; // the page furniture fills the page; nothing can help
        BandImage rest = split(img, avail);
        if (img.items.empty() && img.height <= kEps)
            break;
        stamp(img, y_);
        nextColumn();
        img = std::move(rest);
    }
    // A band at the bottom sits against bodyBottom_ but never above y_. Example: bodyBottom_ 280,
    // height 20 and y_ 150 give top 260; y_ then becomes 280, so whatever follows goes to the next
    // column or page.
    const double top = atBottom ? std::max(y_, bodyBottom_ - img.height) : y_;
    stamp(img, top);
    y_ = top + img.height;
}

void Layouter::beginPage() {
    doc_.pages.emplace_back();
    y_ = r_.margins.top();
    x_ = 0;
    column_ = 0;
    // Only the footer's nominal height is reserved; finishPage places the rendered footer against
    // the bottom margin.
    const double footer = r_.pageFooter.enabled ? r_.pageFooter.height : 0;
    bodyBottom_ = r_.pageSize.height() - r_.margins.bottom() - footer;
    // Page aggregates of the current level and of every outer level start afresh on each page.
    for (LevelState* ls = current_; ls; ls = const_cast<LevelState*>(ls->outer)) {
        for (AggState& s : ls->aggs) {
            if (s.def->reset == Reset::Page)
                s.reset();
        }
    }
    const bool first = doc_.pages.size() == 1;
    if (!first || r_.pageHeaderOnFirstPage)
        place(r_.pageHeader, current_, true);
    if (first)
        place(r_.titleBand, current_, true);
    // The column header heads every column of the page.
    const double top = y_;
    double bottom = top;
    // The column header is stamped at the same top in each column, and the body starts below the
    // tallest one.
    for (int c = 0; c < std::max(1, r_.columns); ++c) {
        x_ = c * columnStep();
        y_ = top;
        place(r_.columnHeader, current_, true);
        bottom = std::max(bottom, y_);
    }
    x_ = 0;
    y_ = bottom;
    bodyTop_ = y_;
}

void Layouter::finishPage(bool last) {
    if (!r_.pageFooter.enabled || (last && !r_.pageFooterOnLastPage))
        return;
    const Context ctx = context(current_);
    Band& f = r_.pageFooter;
    if (f.beforePrint)
        f.beforePrint(f, ctx);
    if (f.printWhen && !f.printWhen(ctx))
        return;
    BandImage img = render(f, ctx);
    x_ = 0;
    // The footer's bottom meets the bottom margin, whatever y_ is.
    stamp(img, r_.pageSize.height() - r_.margins.bottom() - img.height);
}

void Layouter::newPage() {
    finishPage(false);
    beginPage();
}

void Layouter::start() {
    doc_.title = r_.title;
    doc_.pageSize = r_.pageSize;
    doc_.copies = std::max(1, r_.copies);
    // Until finishReport, readyPages() leaves out the last page, which may still grow.
    doc_.complete = false;
    initLevel(master_, r_.master, nullptr);
    // An empty report without printIfEmpty yields no pages and a complete document.
    if (!master_.hasRow(0) && !r_.printIfEmpty) {
        state_ = State::Done;
        doc_.complete = true;
        return;
    }
    current_ = &master_;
    beginPage();
    beginLevel(master_, masterRun_);
    state_ = State::Rows;
}

// Each call lays out one master row with everything it brings. The call that finds no row left
// closes the report and returns false, as does every call after that.
bool Layouter::step() {
    if (state_ == State::New)
        start();
    if (state_ == State::Done)
        return false;
    current_ = &master_;
    if (levelRow(master_, masterRun_))
        return true;
    finishReport();
    return false;
}

void Layouter::finishReport() {
    current_ = &master_;
    endLevel(master_, masterRun_);
    current_ = &master_;
    // The summary sees the last row's values; with no rows this is -1.
    master_.row = master_.rowCount() - 1;
    place(r_.summary, &master_);
    finishPage(true);
    state_ = State::Done;
    doc_.complete = true;
}

Document Layouter::run() {
    while (step()) {
    }
    return std::move(doc_);
}

} // namespace detail

// Searches the current level first, then outward; the first level that has the column answers.
// Null when none has it.
QVariant Context::value(const QString& column) const {
    for (const detail::LevelState* ls = level_; ls; ls = ls->outer) {
        if (!ls->data)
            continue;
        const int c = ls->data->columnIndex(column);
        if (c >= 0)
            return ls->data->value(ls->row, c);
    }
    return {};
}

// The innermost aggregate with the name wins; an unknown name gives 0.
Decimal Context::aggregate(const QString& name) const {
    for (const detail::LevelState* ls = level_; ls; ls = ls->outer) {
        for (const detail::AggState& s : ls->aggs) {
            if (s.def->name == name)
                return s.result();
        }
    }
    return 0;
}

int Context::row() const {
    return level_ ? level_->row : -1;
}

int Context::rowCount() const {
    return level_ ? level_->rowCount() : 0;
}

const DataSource* Context::data() const {
    return level_ ? level_->data.get() : nullptr;
}

int Context::page() const {
    return layouter_ ? layouter_->page() : 0;
}

Document layoutReport(Report& report) {
    detail::Layouter l(report);
    return l.run();
}

LayoutRun::LayoutRun(Report& report) : layouter_(std::make_unique<detail::Layouter>(report)) {}

LayoutRun::~LayoutRun() = default;

bool LayoutRun::finished() const {
    return layouter_->finished();
}

const Document& LayoutRun::document() const {
    return layouter_->document();
}

int LayoutRun::readyPages() const {
    return document().readyPages();
}

// At least one step runs even with a budget of 0. Returns true while more work remains and false
// once the report is complete.
bool LayoutRun::advance(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (layouter_->step()) {
        if (clock.elapsed() >= milliseconds)
            return true;
    }
    return false;
}

// Stops as soon as that many pages can no longer change, or the report is complete.
void LayoutRun::advanceToPages(int pages) {
    while (readyPages() < pages && layouter_->step()) {
    }
}

void LayoutRun::finish() {
    while (layouter_->step()) {
    }
}

// The whole layout is completed first, so the document returned is complete.
Document LayoutRun::take() {
    finish();
    return layouter_->take();
}

} // namespace rpt
