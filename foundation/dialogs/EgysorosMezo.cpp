// Pasting into a one-line field: line breaks become spaces before the text goes in.
#include "foundation/dialogs/EgysorosMezo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

QString egySorba(const QString& text) {
    // A copied line usually ends in a line break: that one goes; the others
    // (the first one too, which parts the pasted text from what stands
    // before it) become a space each.
    static const QRegularExpression last(QStringLiteral("[\\r\\n]+$"));
    static const QRegularExpression breaks(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    QString s = text;
    s.remove(last);
    s.replace(breaks, QStringLiteral(" "));
    return s;
}

namespace {

class Figyelo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit == nullptr || edit->isReadOnly() ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        const QString clip = QGuiApplication::clipboard()->text();
        if (!clip.contains(QLatin1Char('\n')) && !clip.contains(QLatin1Char('\r')))
            return false;
        edit->insert(egySorba(clip));
        return true;
    }
};

} // namespace

void egysorosMezokFigyeles() {
    static Figyelo* figyelo = nullptr;
    if (figyelo != nullptr || qApp == nullptr)
        return;
    figyelo = new Figyelo(qApp);
    qApp->installEventFilter(figyelo);
}
