// A report page painted on an image with the program's page painter.
#include "tests/support/PagePicture.h"

#include "reports/engine/ReportPainter.h"

#include <QPainter>

QImage pagePicture(const rpt::Document& doc, int pageIndex, double dpi) {
    const QSize px(qRound(doc.pageSize.width() / 25.4 * dpi),
                   qRound(doc.pageSize.height() / 25.4 * dpi));
    QImage img(px, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    rpt::paintPage(doc, pageIndex, 0, p, dpi, dpi);
    p.end();
    return img;
}
