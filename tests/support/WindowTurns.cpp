// Measures the window thread's turns while a command runs, by what held the thread between them.
#include "tests/support/WindowTurns.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// Reads the kernel's schedstat for this thread: the first field is its time on a processor and the
// second its time waiting in a run queue, both in ns, so dividing by 1000000 gives ms. For
// example, "5000000000 120000000 42" gives working 5000 and queued 120. If the file can't be
// opened or has fewer than two fields, both are 0.
ThreadTimes threadTimes() {
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> parts = f.readAll().simplified().split(' ');
    if (parts.size() < 2)
        return {};
    return {parts.at(0).toLongLong() / 1000000, parts.at(1).toLongLong() / 1000000};
}

WindowTurns turnsWhile(QAction* command, const WaitTargets& targets,
                       const std::function<void(QWidget*)>& onWindow) {
    ThreadWaitWatch watch(currentThreadId(), targets);
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    ThreadTimes last = threadTimes();
    WindowTurns t;
    QString longestOwnWhat;
    QList<QWidget*> seen;
    QTimer turns;
    const auto turn = [&] {
        const qint64 now = clock.elapsed();
        const ThreadTimes times = threadTimes();
        const WaitSpread waits = watch.take();
        // The time since the last turn, less the growth in queued time. For example, now 150,
        // lastTurn 100 and queued up by 30 gives held 20. The result is clamped at 0 because
        // rounding to ms can push the queued growth past the gap.
        const qint64 held = std::max<qint64>(0, now - lastTurn - (times.queued - last.queued));
        // The watch's share of the database and the disk is sampled; what
        // it saw of them is never more than the thread was held.
        const qint64 own =
            std::max<qint64>(0, held - waits.of(WaitKind::Database) - waits.of(WaitKind::Disk));
        const QString what = QStringLiteral("held %1 ms, %2 ms of it on a processor; %3")
                                 .arg(held)
                                 .arg(times.working - last.working)
                                 .arg(waits.text());
        if (held > t.longest) {
            t.longest = held;
            t.longestWhat = what;
        }
        if (own > t.longestOwnWait) {
            t.longestOwnWait = own;
            longestOwnWhat = what;
        }
        t.longestPrintWait = std::max(t.longestPrintWait, waits.of(WaitKind::PrintService));
        // Until the first window shows, the own time of every turn is summed; after that, only the
        // largest single value is kept.
        if (t.firstWindow >= 0)
            t.longestOwnWaitOpen = std::max(t.longestOwnWaitOpen, own);
        else
            t.firstWindowOwn += own;
        lastTurn = now;
        last = times;
    };
    QObject::connect(&turns, &QTimer::timeout, [&] {
        turn();
        QWidget* m = QApplication::activeModalWidget();
        // The seen list makes sure each modal window is handed to onWindow only once, even though
        // the timer finds it on every tick while it stays open.
        if (m != nullptr && m->isVisible() && !seen.contains(m)) {
            seen << m;
            if (t.firstWindow < 0)
                t.firstWindow = clock.elapsed();
            onWindow(m);
        }
    });
    bool returned = false;
    clock.start();
    turns.start(20);
    // The command is triggered from a zero-delay timer inside the loop that qWaitFor spins. If it
    // opens a modal dialog, that dialog's nested loop keeps the 20 ms timer firing.
    QTimer::singleShot(0, command, [&] {
        command->trigger();
        returned = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned; }, 60000));
    // A last turn measures the gap between the final tick and the command's return.
    turn();
    turns.stop();
    if (longestOwnWhat != t.longestWhat && !longestOwnWhat.isEmpty())
        t.longestWhat +=
            QStringLiteral(" | the longest held by the program itself: ") + longestOwnWhat;
    return t;
}
