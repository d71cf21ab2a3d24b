// The progress bar and stop button shared by the windows of long exports.
#include "foundation/dialogs/Haladas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <climits>

THaladas::THaladas(QWidget* parent)
    : QWidget(parent), window_(parent ? parent->window() : nullptr) {
    setObjectName(QStringLiteral("Haladas"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    bStop = new QPushButton(QStringLiteral("Leállítás"), this);
    bStop->setObjectName(QStringLiteral("bStop"));
    bStop->setAutoDefault(false);
    connect(bStop, &QPushButton::clicked, this, [this] { stop_ = true; });
    l->addWidget(progress, 1);
    l->addWidget(bStop);
    setVisible(false);
    if (window_)
        window_->installEventFilter(this);
}

void THaladas::start() {
    stop_ = false;
    running_ = true;
    progress->setRange(0, 100);
    progress->setValue(0);
    paint_.invalidate();
    setVisible(true);
}

bool THaladas::step(qint64 done, qint64 total) {
    // Painting every row would cost more than writing it: the bar moves
    // a few times a second, and on the first row.
    if (!paint_.isValid() || paint_.elapsed() >= 50) {
        paint_.start();
        if (total > 0) {
            // The bar counts in ints; a larger total is scaled down.
            const qint64 scale = total / INT_MAX + 1;
            progress->setRange(0, int(total / scale));
            progress->setValue(int(std::min(done, total) / scale));
        } else {
            progress->setRange(0, 0);
        }
        QApplication::processEvents();
    }
    return !stop_;
}

void THaladas::finish() {
    running_ = false;
    setVisible(false);
    progress->setRange(0, 100);
    progress->setValue(0);
}

bool THaladas::eventFilter(QObject* watched, QEvent* e) {
    if (running_ && watched == window_) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            stop_ = true;
            return true;
        }
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

QString haladasLealltSzoveg() {
    return QStringLiteral("Az export leállt, az állomány nem készült el.");
}
