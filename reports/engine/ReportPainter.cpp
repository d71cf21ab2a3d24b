// Paints a laid-out report on a printer, a PDF or an image.
#include "reports/engine/ReportPainter.h"
#include "reports/engine/Units.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>

namespace rpt {

namespace {

// Scales every coordinate from millimetres to the painter's units, which paintPage has mapped onto
// device pixels.
QRectF toUnits(const QRectF& mm) {
    return {mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm,
            mm.height() * kUnitsPerMm};
}

// The width is clamped to at least 0.01 mm because in Qt a zero-width pen is cosmetic, one device
// pixel wide at any resolution. Square caps extend each end by half the width, so separately drawn
// sides meet at the corners.
QPen penFor(const PageItem& it) {
    QPen pen(it.color);
    pen.setWidthF(std::max(0.01, it.width) * kUnitsPerMm);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// A frame of 0 draws nothing. FrameAll is drawn as one unfilled rectangle. Any other mask draws
// its sides one by one; for example, 10 (FrameTop|FrameBottom) gives two horizontal lines.
void paintBox(const PageItem& it, QPainter& p) {
    const QRectF r = toUnits(it.rect);
    if (!it.frame)
        return;
    p.setPen(penFor(it));
    if (it.frame == FrameAll) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    if (it.frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (it.frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// An index outside doc.images is skipped. With keepAspect, a 200×100 image in a 50×50 target is
// drawn at 50×25, centred 12.5 from the top.
void paintImage(const Document& doc, const PageItem& it, QPainter& p) {
    if (it.image < 0 || it.image >= static_cast<int>(doc.images.size()))
        return;
    const QImage& img = doc.images[static_cast<size_t>(it.image)];
    QRectF target = toUnits(it.rect);
    if (it.keepAspect && !img.isNull()) {
        QSizeF s = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(s.width() / 2, s.height() / 2), s);
    }
    p.drawImage(target, img);
}

// QPageSize takes portrait dimensions, so a wider-than-high size is transposed and marked
// Landscape. For example, 297×210 becomes 210×297 in landscape. ExactMatch keeps a custom size
// instead of snapping it to the nearest standard one.
QPageLayout layoutFor(const QSizeF& mm) {
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The report places everything from the paper's corner; a printer's
    // unprintable edge is the layout's business (its margins).
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

// The painter is scaled by dpi / kUnitsPerInch, so item units land on device pixels. save/restore
// hands the caller's painter back unchanged.
void paintPage(const Document& doc, int pageIndex, int copy, QPainter& p, double dpiX,
               double dpiY) {
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    p.save();
    p.scale(dpiX / kUnitsPerInch, dpiY / kUnitsPerInch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const PageInfo info = doc.info(pageIndex, copy);
    // -1 means no font has been set yet. The font changes only when the index changes, and an item
    // with a negative index keeps the font already set.
    int font = -1;
    for (const PageItem& it : doc.pages[static_cast<size_t>(pageIndex)].items) {
        switch (it.kind) {
        case PageItem::Text:
        case PageItem::PageText: {
            const QString text = doc.itemText(it, info);
            // Empty texts are skipped before the font or pen is touched.
            if (text.isEmpty())
                break;
            if (it.font != font && it.font >= 0) {
                font = it.font;
                p.setFont(doc.fonts[static_cast<size_t>(font)]);
            }
            p.setPen(it.color);
            // Text is drawn on one line without clipping, so any line breaks must already be
            // present in the page's items.
            p.drawText(toUnits(it.rect), it.align | Qt::TextDontClip | Qt::TextSingleLine, text);
            break;
        }
        case PageItem::Line:
            p.setPen(penFor(it));
            p.drawLine(toUnits(it.rect).topLeft(), toUnits(it.rect).bottomRight());
            break;
        case PageItem::Box:
            paintBox(it, p);
            break;
        case PageItem::Image:
            paintImage(doc, it, p);
            break;
        }
    }
    p.restore();
}

// The layout is set before painting begins. For a printer, full-page mode puts the origin at the
// paper's corner. Copies form the outer loop, so output is collated: every page of copy 1, then
// every page of copy 2, and so on. A new page is started before every page except the very first.
bool paintDocument(const Document& doc, QPagedPaintDevice& device) {
    device.setPageLayout(layoutFor(doc.pageSize));
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setFullPage(true);
        printer->setDocName(doc.title);
    }
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    bool first = true;
    for (int copy = 0; copy < doc.copies; ++copy) {
        // A document still being laid out shows its finished pages.
        for (int page = 0; page < doc.readyPages(); ++page) {
            if (!first && !device.newPage())
                return false;
            first = false;
            paintPage(doc, page, copy, p, dpiX, dpiY);
        }
    }
    return p.end();
}

// Returns an empty string on success, or a message for the user.
QString writePdf(const Document& doc, const QString& path) {
    if (doc.pageCount() == 0)
        return QStringLiteral("Nincs nyomtatható oldal.");
    const QFileInfo target(path);
    // A named temporary file beside the target, so the rename stays on one
    // file system and replaces an older copy in one step. No fsync: a PDF
    // copy can always be made again, and syncing would cost more than the
    // whole rendering.
    QTemporaryFile tmp(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    // The pattern's XXXXXX is replaced by QTemporaryFile, giving a hidden, unique name in the
    // target's directory.
    if (!tmp.open())
        return QStringLiteral("A PDF fájl nem hozható létre: %1\n%2").arg(path, tmp.errorString());
    bool painted = false;
    {
        // The writer lives in its own block, so it is destroyed before the file is flushed and
        // renamed.
        QPdfWriter writer(&tmp);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Pennar"));
        painted = paintDocument(doc, writer);
    }
    if (!painted || !tmp.flush())
        return QStringLiteral("A PDF fájl nem írható: %1").arg(path);
    // A copy of an invoice holds the customer's data: it keeps the mode of
    // the temporary file, readable by the user only (0600).
    tmp.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The error_code overload reports failure instead of throwing, and an existing target is
    // replaced.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (ec)
        return QStringLiteral("A PDF fájl nem írható: %1\n%2")
            .arg(path, QString::fromStdString(ec.message()));
    // Auto-removal is turned off only after a successful rename. On every earlier return the
    // temporary file is deleted when tmp goes out of scope.
    tmp.setAutoRemove(false);
    return {};
}

} // namespace rpt
