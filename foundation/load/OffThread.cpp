// Questions that may never be answered, asked off the calling thread with a limit.
#include "foundation/load/OffThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The caller and the worker share the Question through a shared_ptr, so it stays alive after a
// caller that gave up has returned.
struct Question {
    std::mutex lock;
    std::condition_variable ready;
    bool done = false;
};

bool doneOf(Question& q) {
    const std::lock_guard guard(q.lock);
    return q.done;
}

} // namespace

bool runWithin(std::function<void()> work, int waitMs) {
    auto q = std::make_shared<Question>();
    QElapsedTimer asked;
    asked.start();
    // The detached thread holds its own copies of q and work, so nothing it uses belongs to the
    // caller's stack.
    std::thread([q, work = std::move(work)] {
        work();
        {
            const std::lock_guard guard(q->lock);
            q->done = true;
        }
        q->ready.notify_all();
    }).detach();
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        // If the work has already finished, this returns before any event loop is built.
        if (doneOf(*q))
            return true;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // The timer ticks every 10 ms, and the loop ends on the first tick after the work is
            // done or the limit is reached; the limit counts from before the thread started.
            if (doneOf(*q) || asked.elapsed() >= waitMs)
                loop.quit();
        });
        poll.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The flag is read again after the loop, so work that ends at the last tick still counts
        // as finished.
        return doneOf(*q);
    }
    std::unique_lock guard(q->lock);
    // The predicate form ignores spurious wakeups, and done is read while the lock is still held.
    q->ready.wait_for(guard, std::chrono::milliseconds(waitMs), [&q] { return q->done; });
    return q->done;
}
