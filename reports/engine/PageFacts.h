#pragma once
// What a report and the document laid out of it share: the page facts a
// page-time text reads, a font as the layouts name it, and the sides of a
// frame.

#include <QString>

#include <functional>

namespace rpt {

// Page facts known only after the whole report is laid out, and the copy
// being painted; what a page-time text (page "X/Y", copy mark) can use.
struct PageInfo {
    int page = 1;      // 1-based
    int pageCount = 1; // 0 while the report is still being laid out
    int copy = 0;      // 0-based
    int copyCount = 1;

    // The page count as printed: "?" until it is known.
    QString countText() const {
        return pageCount > 0 ? QString::number(pageCount) : QStringLiteral("?");
    }
};

using PageTextFn = std::function<QString(const PageInfo&)>;

// The layouts name Windows fonts; they are drawn with the metric-compatible
// Liberation families so that every machine lays out the same.
struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    Font() = default;
    Font(QString family_, double size_, bool bold_ = false, bool italic_ = false)
        : family(std::move(family_)), size(size_), bold(bold_), italic(italic_) {}
    bool operator==(const Font&) const = default;
};

// The sides of a box drawn around an element.
enum FrameSide : unsigned {
    NoFrame = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15,
};

} // namespace rpt
