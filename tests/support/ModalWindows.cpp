// Windows rendered offscreen for the tests, and whether a picture shows anything.
#include "tests/support/ModalWindows.h"

#include "PennarPaths.h"

#include <QDir>

QImage renderForm(QWidget* w, const QString& name) {
    // Grows to the size hint but never shrinks below the current size.
    w->resize(w->sizeHint().expandedTo(w->size()));
    w->show();
    // Lets the show's layout and paint run before the grab.
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    const QString dir = QStringLiteral(PENNAR_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    w->hide();
    return img;
}

bool hasContent(const QImage& img) {
    if (img.isNull())
        return false;
    const QRgb first = img.pixel(0, 0);
    // Samples every third pixel in both directions against the top-left one; e.g. in a 10-pixel
    // row, x is 0, 3, 6 and 9.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}
