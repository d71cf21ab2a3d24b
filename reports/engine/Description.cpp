// Building reports from their text descriptions.
#include "reports/engine/Description.h"

#include <QHash>
#include <QStringList>

#include <map>
#include <memory>

namespace rpt {

// Numbers are true when not zero; every other type goes by its trimmed text, which is false only
// when empty, "0" or exactly "N", so "n" counts as true.
bool isTruthy(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s != QLatin1String("0") && s.compare(QLatin1String("N")) != 0;
}

namespace {

// One statement with its file and 1-based line, kept for error messages after includes have been
// merged.
struct Stmt {
    QString file;
    int number = 0;
    QStringList words; // quoted texts keep their quotes out, marked by Quoted
    QList<bool> quoted;
};

// Splits a statement into words; a quoted text is one word.
bool splitWords(const QString& text, QStringList& words, QList<bool>& quoted) {
    // A doubled quote inside quotes is one quote; a # at the start of a word ends the line, while
    // a # or quote inside an unquoted word stays part of it.
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n || text[i] == QLatin1Char('#'))
            break;
        if (text[i] == QLatin1Char('"')) {
            QString w;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        w += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                w += text[i++];
            }
            // An unclosed quote fails the whole line, and read reports it with its file and line.
            if (!closed)
                return false;
            words << w;
            quoted << true;
        } else {
            const int start = i;
            while (i < n && !text[i].isSpace())
                ++i;
            words << text.mid(start, i - start);
            quoted << false;
        }
    }
    return true;
}

class Builder {
public:
    Builder(Report& r, const DescriptionSource& source, const Bindings& b)
        : r_(r), source_(source), b_(b) {}

    // The description and all its includes are read first, then the statements run in order; the
    // first error stops the build and gets the file and line of its statement in front.
    QString run(const QString& name) {
        std::vector<Stmt> lines;
        QString err = read(name, lines, 0);
        if (!err.isEmpty())
            return err;
        for (size_t i = 0; i < lines.size(); ++i) {
            err = statement(lines, i);
            if (!err.isEmpty())
                return lines[i].file + QLatin1Char(':') + QString::number(lines[i].number) +
                       QStringLiteral(": ") + err;
        }
        // The last band's collapse is set up only here, since no later band statement would finish
        // it.
        finishBand();
        return {};
    }

private:
    QString read(const QString& name, std::vector<Stmt>& out, int depth) {
        // The top description is depth 0, so includes can nest eight deep; this also stops a
        // description that includes itself.
        if (depth > 8)
            return name + QStringLiteral(": include nested too deep");
        const QString text = source_ ? source_(name) : QString();
        // A missing source and an empty text both read as no description.
        if (text.isEmpty())
            return QStringLiteral("no description named ") + name;
        const QStringList rows = text.split(QLatin1Char('\n'));
        for (int i = 0; i < rows.size(); ++i) {
            Stmt l;
            l.file = name;
            l.number = i + 1;
            if (!splitWords(rows[i], l.words, l.quoted))
                return name + QLatin1Char(':') + QString::number(i + 1) +
                       QStringLiteral(": unclosed quote");
            // Blank and comment lines are skipped, but each kept line still holds its own line
            // number.
            if (l.words.isEmpty())
                continue;
            // An include is replaced where it stands by the statements of the named description,
            // each keeping its own file name and line.
            if (l.words[0] == QLatin1String("include")) {
                if (l.words.size() != 2)
                    return name + QLatin1Char(':') + QString::number(i + 1) +
                           QStringLiteral(": include needs one name");
                const QString err = read(l.words[1], out, depth + 1);
                if (!err.isEmpty())
                    return err;
                continue;
            }
            out.push_back(std::move(l));
        }
        return {};
    }

    bool number(const QString& w, double& v) const {
        bool ok = false;
        v = w.toDouble(&ok);
        return ok;
    }

    // Reads four numbers from word at onward; words after them are left for options.
    QString rect(const Stmt& l, int at, QRectF& out) const {
        if (l.words.size() < at + 4)
            return QStringLiteral("needs X Y W H");
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (!number(l.words[at + i], v[i]))
                return QStringLiteral("not a number: ") + l.words[at + i];
        out = QRectF(v[0], v[1], v[2], v[3]);
        return {};
    }

    // With no value binding, every bound name reads as null.
    QVariant bound(const QString& name) const { return b_.value ? b_.value(name) : QVariant(); }

    // Build-time terms decide at once; row terms become a predicate.
    QString condition(const QString& text, Element& e) {
        std::vector<std::pair<QString, bool>> rowTerms;
        for (QString term : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const bool negate = term.startsWith(QLatin1Char('!'));
            if (negate)
                term.remove(0, 1);
            if (term.isEmpty())
                return QStringLiteral("empty condition");
            if (term.startsWith(QLatin1Char('$'))) {
                if (isTruthy(bound(subst(term.mid(1)))) == negate)
                    e.visible = false;
            } else {
                rowTerms.emplace_back(term, negate);
            }
        }
        if (!rowTerms.empty()) {
            // An earlier when on the same element is kept and must pass too, so several when
            // options combine as and.
            Predicate before = e.printWhen;
            e.printWhen = [rowTerms, before](const Context& c) {
                if (before && !before(c))
                    return false;
                for (const auto& [column, negate] : rowTerms)
                    if (isTruthy(c.value(column)) == negate)
                        return false;
                return true;
            };
        }
        return {};
    }

    // Options are bare words or key=value; size or tag with a value that is not a number, and name
    // with no value, fall through to unknown option.
    QString options(const Stmt& l, int from, Element& e) {
        for (int i = from; i < l.words.size(); ++i) {
            const QString& w = l.words[i];
            const int eq = w.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? w : w.left(eq);
            const QString val = eq < 0 ? QString() : w.mid(eq + 1);
            double d = 0;
            if (key == QLatin1String("size") && number(val, d))
                e.font.size = d;
            else if (key == QLatin1String("bold"))
                e.font.bold = true;
            else if (key == QLatin1String("italic"))
                e.font.italic = true;
            else if (key == QLatin1String("underline"))
                e.font.underline = true;
            else if (key == QLatin1String("right"))
                e.align(Qt::AlignRight);
            else if (key == QLatin1String("center"))
                e.align(Qt::AlignHCenter);
            else if (key == QLatin1String("vcenter"))
                e.align(Qt::AlignVCenter);
            else if (key == QLatin1String("wrap"))
                e.wordWrap = true;
            else if (key == QLatin1String("stretch"))
                e.autoStretch();
            else if (key == QLatin1String("elide"))
                e.elide = true;
            else if (key == QLatin1String("aspect"))
                e.keepAspect = true;
            else if (key == QLatin1String("frame")) {
                // frame alone draws all four sides and frame=lt only left and top; letters other
                // than l, t, r and b are ignored, so frame=x draws none.
                unsigned sides = val.isEmpty() ? unsigned(FrameAll) : 0u;
                for (QChar c : val) {
                    if (c == QLatin1Char('l'))
                        sides |= FrameLeft;
                    else if (c == QLatin1Char('t'))
                        sides |= FrameTop;
                    else if (c == QLatin1Char('r'))
                        sides |= FrameRight;
                    else if (c == QLatin1Char('b'))
                        sides |= FrameBottom;
                }
                e.frame = sides;
            } else if (key == QLatin1String("tag") && number(val, d))
                e.tag = int(d);
            else if (key == QLatin1String("name") && !val.isEmpty())
                e.name = subst(val);
            else if (key == QLatin1String("fmt")) {
                // Without a format binding, fmt is accepted and ignored.
                if (b_.format)
                    e.format = b_.format(val);
            } else if (key == QLatin1String("when")) {
                const QString err = condition(val, e);
                if (!err.isEmpty())
                    return err;
            } else
                return QStringLiteral("unknown option ") + w;
        }
        return {};
    }

    // Outside a repeat row_ is -1 and names keep their #; inside one, each # becomes the row
    // number, so total# on row 2 is total2.
    QString subst(const QString& s) const {
        if (row_ < 0)
            return s;
        QString out = s;
        return out.replace(QLatin1Char('#'), QString::number(row_));
    }

    // The only band kinds; any other name gives null, and the band statement reports it.
    Band* bandOf(const QString& kind) {
        if (kind == QLatin1String("pageheader"))
            return &r_.pageHeader;
        if (kind == QLatin1String("title"))
            return &r_.titleBand;
        if (kind == QLatin1String("columnheader"))
            return &r_.columnHeader;
        if (kind == QLatin1String("detail"))
            return &r_.master.detail;
        if (kind == QLatin1String("summary"))
            return &r_.summary;
        if (kind == QLatin1String("pagefooter"))
            return &r_.pageFooter;
        return nullptr;
    }

    // A band's collapse is set up when the next band statement comes or the build ends.
    void finishBand() {
        if (band_ && collapse_)
            collapse(*band_);
        band_ = nullptr;
        collapse_ = false;
    }

    // Rows whose elements do not print close up: the band loses their
    // height and what stands below them moves up.
    static void collapse(Band& band) {
        // The designed geometry is taken at the band's first print, and every later print works
        // from it, so a row closed on one record comes back on the next.
        struct Saved {
            std::vector<QRectF> rects;
            double height = 0;
            bool taken = false;
        };
        auto saved = std::make_shared<Saved>();
        // A hook the band already had runs after the geometry is saved and before visibility is
        // judged, so it can hide elements that this then closes up.
        BeforePrintFn before = band.beforePrint;
        band.beforePrint = [saved, before](Band& b, const Context& c) {
            if (!saved->taken) {
                for (const Element& e : b.elements)
                    saved->rects.push_back(e.geometry);
                saved->height = b.height;
                saved->taken = true;
            }
            if (before)
                before(b, c);
            // Elements are grouped by their designed top; a row's height is its tallest element,
            // and the row prints if any element in it prints.
            std::map<double, std::pair<double, bool>> rows; // top -> (height, prints)
            for (size_t i = 0; i < b.elements.size() && i < saved->rects.size(); ++i) {
                const Element& e = b.elements[i];
                const QRectF& g = saved->rects[i];
                const bool prints = e.visible && (!e.printWhen || e.printWhen(c));
                auto& row = rows[g.top()];
                row.first = std::max(row.first, g.height());
                row.second = row.second || prints;
            }
            std::map<double, double> shift;
            double cut = 0;
            // Rows at top 0 (height 10, prints), 10 (height 5, hidden) and 15 (height 10, prints):
            // cut becomes 5, the row at 15 moves to 10, and the band loses 5. A hidden row whose
            // top lies inside a taller printing row is not cut.
            double coveredTo = -1; // a printing row reaching down keeps what it covers
            for (const auto& [top, row] : rows) {
                shift[top] = cut;
                if (row.second)
                    coveredTo = std::max(coveredTo, top + row.first);
                else if (top >= coveredTo)
                    cut += row.first;
            }
            for (size_t i = 0; i < b.elements.size() && i < saved->rects.size(); ++i)
                b.elements[i].geometry =
                    saved->rects[i].translated(0, -shift[saved->rects[i].top()]);
            // The band's height never goes below zero.
            b.height = std::max(0.0, saved->height - cut);
        };
    }

    QString element(const Stmt& l, double dy) {
        const QString& kind = l.words[0];
        // The element kinds; any other first word is an unknown statement.
        static const QStringList kinds{"label",    "field", "value", "total",
                                       "pagetext", "line",  "box",   "image"};
        if (!kinds.contains(kind))
            return QStringLiteral("unknown statement ") + kind;
        if (!band_)
            return QStringLiteral("element outside a band");
        Element e;
        int at = 1;
        QRectF g;
        QString err;
        if (kind == QLatin1String("line")) {
            if (l.words.size() < 5)
                return QStringLiteral("line needs X1 Y1 X2 Y2");
            double v[4];
            for (int i = 0; i < 4; ++i)
                if (!number(l.words[1 + i], v[i]))
                    return QStringLiteral("not a number: ") + l.words[1 + i];
            e = lineElement(v[0], v[1] + dy, v[2], v[3] + dy);
            at = 5;
        } else if (kind == QLatin1String("box")) {
            if (!(err = rect(l, 1, g)).isEmpty())
                return err;
            e = boxElement(g.translated(0, dy));
            at = 5;
        } else {
            if (l.words.size() < 2)
                return kind + QStringLiteral(" needs a name");
            const QString name = subst(l.words[1]);
            // Words before the rectangle: label NAME "TEXT" X Y W H puts it at word 3, field NAME
            // X Y W H at word 2, pagetext "PATTERN" X Y W H at word 2; options follow the
            // rectangle.
            const int r =
                kind == QLatin1String("label") || kind == QLatin1String("pagetext") ? 3 : 2;
            if (kind == QLatin1String("label") && (l.words.size() < 3 || !l.quoted[2]))
                return QStringLiteral("label needs a name and a quoted text");
            if (kind == QLatin1String("pagetext") && !l.quoted[1])
                return QStringLiteral("pagetext needs a quoted text");
            if (!(err = rect(l, r - (kind == QLatin1String("pagetext") ? 1 : 0), g)).isEmpty())
                return err;
            g.translate(0, dy);
            at = r + 4 - (kind == QLatin1String("pagetext") ? 1 : 0);
            if (kind == QLatin1String("label")) {
                e = labelElement(name, l.words[2], g);
            } else if (kind == QLatin1String("field")) {
                e = fieldElement(name, g);
            } else if (kind == QLatin1String("total")) {
                e = sumElement(name, g);
            } else if (kind == QLatin1String("value")) {
                // Bound values are data: never translated or read from a
                // caption file.
                const QVariant v = bound(name);
                e = valueElement([v](const Context&) { return v; }, g);
                e.name = name;
            } else if (kind == QLatin1String("pagetext")) {
                const QString pattern = l.words[1];
                // %p becomes the page number and %n the page count's text, replaced in the pattern
                // on each page.
                e = pageField(
                    [pattern](const PageInfo& i) {
                        QString s = pattern;
                        return s.replace(QStringLiteral("%p"), QString::number(i.page))
                            .replace(QStringLiteral("%n"), i.countText());
                    },
                    g);
            } else if (kind == QLatin1String("image")) {
                const QImage img = b_.image ? b_.image(name) : QImage();
                e = pictureElement(img, g);
                e.name = name;
                // An image that cannot be loaded leaves its element hidden.
                if (img.isNull())
                    e.visible = false;
            } else {
                return QStringLiteral("unknown statement ") + kind;
            }
        }
        // The current font is set before the options, so size, bold and the like change only this
        // element's copy.
        e.font = font_;
        if (!(err = options(l, at, e)).isEmpty())
            return err;
        band_->add(std::move(e));
        return {};
    }

    // i is passed by reference so that repeat can move it to its end line.
    QString statement(const std::vector<Stmt>& lines, size_t& i) {
        const Stmt& l = lines[i];
        const QString& k = l.words[0];
        double d[4];
        // Checks for n numbers in the words right after the keyword, storing them in d.
        auto nums = [&](int n) {
            if (l.words.size() < n + 1)
                return false;
            for (int j = 0; j < n; ++j)
                if (!number(l.words[1 + j], d[j]))
                    return false;
            return true;
        };
        if (k == QLatin1String("page")) {
            if (!nums(2))
                return QStringLiteral("page needs W H");
            r_.pageSize = QSizeF(d[0], d[1]);
        } else if (k == QLatin1String("margins")) {
            if (!nums(4))
                return QStringLiteral("margins needs L T R B");
            r_.margins = QMarginsF(d[0], d[1], d[2], d[3]);
        } else if (k == QLatin1String("font")) {
            if (l.words.size() < 3 || !number(l.words[2], d[0]))
                return QStringLiteral("font needs FAMILY SIZE");
            // The font applies only to elements that come after it.
            font_ = Font(l.words[1], d[0]);
        } else if (k == QLatin1String("sum")) {
            if (l.words.size() != 3)
                return QStringLiteral("sum needs NAME COLUMN");
            r_.master.addSum(l.words[1], l.words[2]);
        } else if (k == QLatin1String("band")) {
            // The open band is finished first, even when this statement then fails.
            finishBand();
            if (l.words.size() < 3 || !number(l.words[2], d[0]))
                return QStringLiteral("band needs KIND HEIGHT");
            band_ = bandOf(l.words[1]);
            if (!band_)
                return QStringLiteral("unknown band ") + l.words[1];
            band_->height = d[0];
            for (int j = 3; j < l.words.size(); ++j) {
                if (l.words[j] == QLatin1String("bottom"))
                    band_->alignToBottom = true;
                else if (l.words[j] == QLatin1String("collapse"))
                    collapse_ = true;
                else
                    return QStringLiteral("unknown band option ") + l.words[j];
            }
        } else if (k == QLatin1String("repeat")) {
            if (l.words.size() < 3 || !number(l.words[2], d[0]) || !band_)
                return QStringLiteral("repeat needs a band, NAME and STEP");
            // The first line starting with end closes the repeat; lines in between are laid down
            // as elements, so a nested repeat fails as an unknown statement.
            size_t end = i + 1;
            while (end < lines.size() && lines[end].words[0] != QLatin1String("end"))
                ++end;
            if (end >= lines.size())
                return QStringLiteral("repeat without end");
            // With no count binding, or a negative count, no rows are laid down.
            const int n = b_.count ? std::max(0, b_.count(l.words[1])) : 0;
            const size_t before = band_->elements.size();
            double top = 1e9;
            // Row r lies r times step lower: with step 12 and three rows, the offsets are 0, 12
            // and 24.
            for (int row = 0; row < n; ++row) {
                row_ = row;
                for (size_t j = i + 1; j < end; ++j) {
                    const QString err = element(lines[j], row * d[0]);
                    if (!err.isEmpty()) {
                        row_ = -1;
                        i = j;
                        return err;
                    }
                }
            }
            row_ = -1;
            for (size_t j = before; j < band_->elements.size(); ++j)
                top = std::min(top, band_->elements[j].geometry.top());
            // Designed for one row: what lies below moves by the others.
            pendingShift_ = (n - 1) * d[0];
            pendingFrom_ = top == 1e9 ? 0 : top;
            pendingBand_ = band_;
            if (n == 0)
                pendingShift_ = -d[0];
            // The run loop steps past end to the line after it.
            i = end;
            return {};
        } else {
            const size_t before = band_ ? band_->elements.size() : 0;
            const QString err = element(l, 0);
            if (!err.isEmpty())
                return err;
            // Only an element added to the same band after the repeat, with its top strictly below
            // the first repeated row, is moved.
            if (band_ == pendingBand_ && band_->elements.size() > before) {
                Element& e = band_->elements.back();
                if (e.geometry.top() > pendingFrom_)
                    e.geometry.translate(0, pendingShift_);
            }
            return {};
        }
        // A new band drops the pending shift, so it never reaches elements of another band.
        if (k == QLatin1String("band"))
            pendingBand_ = nullptr;
        return {};
    }

    Report& r_;
    const DescriptionSource& source_;
    const Bindings& b_;
    Band* band_ = nullptr;
    bool collapse_ = false;
    Font font_;
    int row_ = -1;
    Band* pendingBand_ = nullptr;
    double pendingShift_ = 0;
    double pendingFrom_ = 0;
};

} // namespace

// The band heights are adjusted even when the build failed, and the error text is returned as run
// gave it.
QString describeReport(Report& report, const QString& name, const DescriptionSource& source,
                       const Bindings& bindings) {
    Builder b(report, source, bindings);
    const QString err = b.run(name);
    // Bands grown by repeated rows.
    for (Band* band : report.bands()) {
        // A band whose elements reach below its height grows to the lowest bottom: height 20 with
        // three rows of step 12 whose element ends at 10 becomes 34.
        double bottom = band->height;
        for (const Element& e : band->elements)
            bottom = std::max(bottom, e.geometry.bottom());
        // A band with a beforePrint hook keeps its height, since collapse sets that height on each
        // print.
        if (bottom > band->height && !band->beforePrint)
            band->height = bottom;
    }
    return err;
}

} // namespace rpt
