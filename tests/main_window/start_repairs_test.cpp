// The start-up's data repairs run once the window has painted. A window
// closed as soon as it is painted (the program ended at once) has closed its
// connection by then: the repairs are left for the next start, which runs
// them, and nothing is reported.
#include "tests/support/MainWindowFixture.h"

#include <QWindow>

namespace {

using StartRepairsTest = MainwinTest;

// Closes the window at its first expose. The close is queued while the
// expose is seen, before the window handles it, as the end of the program
// would be; Settled is set once everything queued before the close has run.
class CloseAtFirstExpose : public QObject {
public:
    explicit CloseAtFirstExpose(QWidget* window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CloseAtFirstExpose() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!queued_ && event->type() == QEvent::Expose && receiver == window_->windowHandle() &&
            window_->windowHandle()->isExposed()) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] {
                window_->close();
                QTimer::singleShot(0, this, [this] { settled = true; });
            });
        }
        return false;
    }
    bool settled = false;

private:
    QWidget* window_;
    bool queued_ = false;
};

int repairRuns() {
    return testdb::adminInt("SELECT COUNT(*) FROM adatjavitas", -1);
}

TEST_F(StartRepairsTest, AWindowClosedAtItsFirstPaintLeavesTheRepairsToTheNextStart) {
    const int before = repairRuns();
    ASSERT_GE(before, 0);
    {
        startUnshown();
        CloseAtFirstExpose closer(win.get());
        win->show();
        QTRY_VERIFY_WITH_TIMEOUT(closer.settled, 10000);
        EXPECT_FALSE(win->isVisible());
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
        EXPECT_EQ(repairRuns(), before);
        win.reset();
    }
    // The next start, left open, runs them.
    start();
    QTRY_COMPARE_WITH_TIMEOUT(repairRuns(), before + 1, 10000);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

} // namespace
