// The program's start as app/main.cpp makes it (the same libraries loaded,
// the same window built, logged in to the database of the arguments), ended
// after the main window's first paint; with its first list shown. Run with
// the program's arguments, e.g.
//   startup_program --db-name=bench_small --db-host=SOCKET --db-user=root
// bench/startup-ratio times it in turns against startup_bare. On stderr
// it prints where its time after main went: the application object, the
// window's construction, the start-up (settings, login, the first list) and
// the show to the first paint. (The time before main, the dynamic loader's,
// is startup_bare_libs against startup_bare.)
#include "bench/support/QuitAfterFirstPaint.h"
#include "foundation/app/MainShared.h"
#include "foundation/text/Seged.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"

#include <QElapsedTimer>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    TPennarApp app(argc, argv);
    const qint64 appMade = t.elapsed();
    QApplication::setApplicationName(QStringLiteral("Pennar"));
    QuitAfterFirstPaint quit;
    segedInit();
    szolgaltatasokRegisztral();
    int rc = 1;
    qint64 windowMade = 0, started = 0;
    try {
        frm_Main = new Tfrm_Main;
        windowMade = t.elapsed();
        if (frm_Main->FormCreate(QApplication::arguments(),
                                 QProcessEnvironment::systemEnvironment())) {
            started = t.elapsed();
            frm_Main->show();
            rc = QApplication::exec();
        }
    } catch (const std::exception& e) {
        msgError(QString::fromStdString(e.what()));
    }
    const qint64 painted = t.elapsed();
    std::fprintf(stderr,
                 "phases ms: application %lld, window %lld, start-up %lld, "
                 "show to first paint %lld\n",
                 static_cast<long long>(appMade), static_cast<long long>(windowMade - appMade),
                 static_cast<long long>(started - windowMade),
                 static_cast<long long>(painted - started));
    delete frm_Main;
    frm_Main = nullptr;
    closeMainConnection();
    return rc;
}
