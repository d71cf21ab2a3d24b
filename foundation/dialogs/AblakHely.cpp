// Opens every dialog of the program inside the screen and as the user left it.
#include "foundation/dialogs/AblakHely.h"

#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

#include <limits>

namespace {

const char* const kPlaced = "pennarAblakHely";

// Qt's own dialogs (message boxes, file and print dialogs) size themselves;
// the print preview is a window the user sizes and places like the
// program's own.
bool ownDialog(const QWidget* w) {
    const QString name = QString::fromLatin1(w->metaObject()->className());
    return !name.startsWith(QLatin1Char('Q')) || name == QLatin1String("QPrintPreviewDialog");
}

QRect screenArea(const QWidget* w) {
    const QScreen* s = w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
    return s != nullptr ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}

void place(QDialog* w) {
    if (w->property(kPlaced).toBool())
        return;
    w->setProperty(kPlaced, true);
    const QRect area = screenArea(w);
    QRect r = w->geometry();
    bool hasPos = false, hasSize = false;
    if (!IniPath.isEmpty()) {
        const IniFile ini(IniPath);
        const QString section = formSection(w);
        const int none = std::numeric_limits<int>::min();
        const int left = ini.readInteger(section, QStringLiteral("Left"), none);
        const int top = ini.readInteger(section, QStringLiteral("Top"), none);
        const int width = ini.readInteger(section, QStringLiteral("Width"), -1);
        const int height = ini.readInteger(section, QStringLiteral("Height"), -1);
        hasPos = left != none && top != none;
        hasSize = width > 0 && height > 0;
        if (hasSize)
            r.setSize(QSize(width, height));
        if (hasPos)
            r.moveTopLeft(QPoint(left, top));
    }
    // Never smaller than the content needs, never larger than the screen.
    QSize size = r.size().expandedTo(w->minimumSizeHint());
    if (!hasSize)
        size = size.expandedTo(w->sizeHint());
    r.setSize(size.boundedTo(area.size()));
    // A window opened for the first time stands over the window it belongs
    // to, not in a corner.
    if (!hasPos) {
        const QWidget* owner = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr;
        r.moveCenter(owner != nullptr && owner->isVisible() ? owner->geometry().center()
                                                            : area.center());
    }
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    if (r != w->geometry())
        w->setGeometry(r);
}

void store(const QDialog* w) {
    if (IniPath.isEmpty() || !w->property(kPlaced).toBool())
        return;
    IniFile ini(IniPath);
    const QString section = formSection(w);
    ini.writeInteger(section, QStringLiteral("Left"), w->x());
    ini.writeInteger(section, QStringLiteral("Top"), w->y());
    ini.writeInteger(section, QStringLiteral("Width"), w->width());
    ini.writeInteger(section, QStringLiteral("Height"), w->height());
    // A settings file that cannot be written costs only the remembered size.
    ini.save();
}

class Figyelo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::Show && t != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QDialog*>(watched);
        if (w == nullptr || !w->isWindow() || !ownDialog(w))
            return false;
        if (t == QEvent::Show)
            place(w);
        else
            store(w);
        return false;
    }
};

} // namespace

void ablakHelyFigyeles() {
    static Figyelo* figyelo = nullptr;
    if (figyelo != nullptr || qApp == nullptr)
        return;
    figyelo = new Figyelo(qApp);
    qApp->installEventFilter(figyelo);
}
