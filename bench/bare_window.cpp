// The floor of the start-up: a bare QMainWindow of the main window's size,
// shown and ended after its first paint. bench/startup-ratio times it in turns
// against the program's own start (startup_program). On stderr: the time from
// main to the first paint.
#include "bench/support/QuitAfterFirstPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    int rc = 0;
    {
        QApplication app(argc, argv);
        QuitAfterFirstPaint quit;
        QMainWindow w;
        w.resize(1024, 700);
        w.show();
        rc = QApplication::exec();
    }
    std::fprintf(stderr, "phases ms: to first paint %lld\n", static_cast<long long>(t.elapsed()));
    return rc;
}
