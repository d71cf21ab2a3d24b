#pragma once
// How the window's thread takes its turns while a command runs: the command
// is posted on the thread as the menu runs it, a timer asks for a turn every
// 20 ms, and each wait between two turns is measured by what held the
// thread. The time it stood ready for a processor of a loaded machine is
// left out; the time it waited on the printing path is told apart from its
// waits on the database server and the disk (a command's own reads, which a
// loaded machine stretches).
//
//   const WindowTurns t = turnsWhile(command, targets, closeLater(opened));
//   EXPECT_LT(t.longestPrintWait, 1000) << t.longestWhat.toStdString();

#include "tests/support/ThreadWaits.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;

struct WindowTurns {
    qint64 longest = 0;      // the longest wait between two turns, start to return
    qint64 firstWindow = -1; // when the first window showed (-1: none)
    // What held the thread until the first window showed, its waits on the
    // database server and the disk left out.
    qint64 firstWindowOwn = 0;
    qint64 longestPrintWait = 0; // the most it waited on the printing path between two turns
    // The most it was held between two turns by anything but the database
    // server and the disk: working, the printing path, another thread of
    // the program, a sleep or a pipe; and the same from the first window's
    // showing on.
    qint64 longestOwnWait = 0;
    qint64 longestOwnWaitOpen = 0;
    QString longestWhat; // what held it in the longest wait, and in the longest own one
};

// Runs Command while the window's thread takes its turns; each modal window
// that opens is handed to OnWindow once (which closes it, now or later).
WindowTurns turnsWhile(QAction* command, const WaitTargets& targets,
                       const std::function<void(QWidget*)>& onWindow);

// What the kernel kept of the calling thread: its time on a processor and
// its time ready for one that other programs held, in ms (0 where the
// kernel does not tell).
struct ThreadTimes {
    qint64 working = 0;
    qint64 queued = 0;
};
ThreadTimes threadTimes();
