#pragma once
// Painting a laid-out report: on any paged device (QPrinter for paper and
// for QPrintPreviewDialog, QPdfWriter for PDF copies), on an image, or into
// a PDF file. Every copy of the document is painted in one job; page-time
// texts see the copy being painted.

#include "reports/engine/Document.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace rpt {

// Sets the device's page to the report's page size with no margins (a
// QPrinter is switched to full-page mode) and paints every copy. False when
// the device cannot be painted on.
bool paintDocument(const Document& doc, QPagedPaintDevice& device);

// Paints one page with `painter` in device pixels of the given resolution,
// the page's top left corner at the painter's origin.
void paintPage(const Document& doc, int pageIndex, int copy, QPainter& painter, double dpiX,
               double dpiY);

// Writes the document as PDF to `path`: into a temporary file in the same
// folder, renamed to `path` when complete, so a reader never sees half a
// file and a failure leaves an older file untouched. Returns an empty string
// on success, otherwise the message to show.
QString writePdf(const Document& doc, const QString& path);

} // namespace rpt
