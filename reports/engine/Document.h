#pragma once
// A laid-out report: pages of positioned text lines, lines, boxes and
// images, in millimetres from the page's top left corner. Texts that depend
// on the page count or the copy are kept as callbacks and filled in when a
// page is painted or read.

#include "reports/engine/PageFacts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <vector>

namespace rpt {

struct PageItem {
    enum Kind { Text, PageText, Line, Box, Image };
    Kind kind = Text;
    QRectF rect; // mm; for Line: from top left to bottom right
    QString text;
    int pageText = -1; // index into Document::pageTexts for PageText
    int font = -1;     // index into Document::fonts
    int align = 0;     // Qt::Alignment of the text inside rect
    QColor color = Qt::black;
    unsigned frame = 0;
    double width = 0.2; // pen width in mm
    int image = -1;     // index into Document::images
    bool keepAspect = false;
};

struct Page {
    std::vector<PageItem> items;
};

class Document {
public:
    QString title;
    QSizeF pageSize{210, 297}; // mm
    int copies = 1;
    std::vector<Page> pages;
    std::vector<QFont> fonts; // in device-independent units, see ReportPainter
    std::vector<PageTextFn> pageTexts;
    std::vector<QImage> images;

    // False while a LayoutRun is still adding pages: the last page may grow
    // and the page count is not known yet.
    bool complete = true;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The pages that will not change any more.
    int readyPages() const { return complete ? pageCount() : std::max(0, pageCount() - 1); }
    // The text lines of a page, top to bottom then left to right, with the
    // page-time texts filled in for that copy.
    QStringList texts(int pageIndex, int copy = 0) const;
    QString itemText(const PageItem& item, const PageInfo& info) const;
    PageInfo info(int pageIndex, int copy) const {
        return {pageIndex + 1, complete ? pageCount() : 0, copy, copies};
    }
};

} // namespace rpt
