// Flat memory of the lists: peak memory of the invoice list scrolled to its end, and the jump.
// The invoice list of the main window is scrolled to its end a page at a time (peak memory of
// the process) and jumped to its last row with Ctrl+End, on the small and the large database of
// scripts/gen-data (PENNAR_BENCH_SMALL, default "bench_small"; PENNAR_BENCH_LARGE, default
// "bench_large"). Each size runs in a process of its own, so each peak is its own; the parent
// prints both and the ratios large/small. Connects like the tests: PENNAR_DB_SOCKET or
// PENNAR_DB_HOST/PORT, PENNAR_DB_USER, PENNAR_DB_PASSWORD.
//   bench_listmodel            both sizes and the ratios
//   bench_listmodel --one=DB   one database, one line of figures
//   bench_listmodel --jump     the jumps alone (no walk, no peak memory)
//   bench_listmodel --bare=N   a bare grid of N rows walked alike (no list)
// With each size's figures the parent prints what a bare QTableView set up
// as the lists' grids takes for the same rows, walked the same way: the
// growth of its peak from its first page to the whole count is the memory
// Qt's own grid keeps per row (its row header's sizes), beside the list's.
#include "bench/support/MsgBoxAnswer.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double maxRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

QStringList startArgs(const QString& db) {
    QStringList a{"Pennar", "--db-name=" + db};
    const QString socket = qEnvironmentVariable("PENNAR_DB_SOCKET");
    if (!socket.isEmpty())
        a << "--db-host=" + socket;
    else if (qEnvironmentVariableIsSet("PENNAR_DB_HOST"))
        a << "--db-host=" + qEnvironmentVariable("PENNAR_DB_HOST")
          << "--db-port=" + qEnvironmentVariable("PENNAR_DB_PORT");
    const QString user = qEnvironmentVariable("PENNAR_DB_USER");
    a << "--db-user=" + (user.isEmpty() ? QStringLiteral("root") : user);
    return a;
}

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, m);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m);
    QApplication::sendEvent(w, &release);
}

bool waitForCount(TListDataset* d) {
    QElapsedTimer t;
    t.start();
    while (!d->countExact() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return d->countExact();
}

// One database: prints "rows=N walk_ms=W peak_mb=M jump_ms=J reads=R walk_reads=W"
// (reads: the statements of the jump; walk_reads: those of the walk).
int runOne(const QString& db, bool walkToo) {
    MsgBoxAnswer boxes{IdNo};
    QTemporaryDir dir;
    segedInitFor(dir.path());
    Beall = TBeall{};
    Tfrm_Main w;
    if (!w.FormCreate(startArgs(db), QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "start-up failed on %s\n", qPrintable(db));
        return 1;
    }
    w.show();
    w.resize(1200, 700);
    QApplication::processEvents();
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    w.lists().selectView(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    QTableView* g = w.lists().grid(ViewSzla);
    if (!waitForCount(d)) {
        std::fprintf(stderr, "no count on %s\n", qPrintable(db));
        return 1;
    }

    // The jump: the list opened afresh each time, its count known (it
    // arrives while the user looks at the first page), then Ctrl+End and
    // the paint of the last screen.
    // Eleven opens: each waits for the whole list's count, which at two
    // million documents is most of the bench's time.
    QList<double> jumps;
    int reads = 0;
    for (int i = 0; i < 11; ++i) {
        d->open();
        waitForCount(d);
        g->setFocus();
        int sent = 0;
        d->onSql = [&sent](const QString&) { ++sent; };
        QElapsedTimer t;
        t.start();
        key(g, Qt::Key_End, Qt::ControlModifier);
        g->viewport()->repaint();
        jumps << double(t.nsecsElapsed()) / 1e6;
        d->onSql = nullptr;
        reads = sent;
    }
    std::sort(jumps.begin(), jumps.end());

    // The walk: from the first row to the last a page of the list at a time
    // (the rows the list reads in one statement), every page read and a
    // screen of it painted. Screen by screen the walk would paint every row,
    // and at two million documents take ten times as long as at two hundred
    // thousand without reading anything more.
    if (!walkToo) {
        std::printf("rows=%d jump_ms=%.2f jump_min_ms=%.2f reads=%d\n", d->totalCount(),
                    jumps[jumps.size() / 2], jumps.first(), reads);
        return 0;
    }
    d->open();
    waitForCount(d);
    QScrollBar* bar = g->verticalScrollBar();
    int walkReads = 0;
    d->onSql = [&walkReads](const QString&) { ++walkReads; };
    QElapsedTimer walk;
    walk.start();
    const int step = qMax(bar->pageStep(), TListPaging{}.pageSize);
    for (int v = 0;; v += step) {
        bar->setValue(qMin(v, bar->maximum()));
        g->viewport()->repaint();
        if (v >= bar->maximum())
            break;
    }
    const double walkMs = double(walk.elapsed());
    d->onSql = nullptr;
    std::printf("rows=%d walk_ms=%.0f peak_mb=%.1f jump_ms=%.2f jump_min_ms=%.2f reads=%d "
                "walk_reads=%d\n",
                d->totalCount(), walkMs, maxRssMb(), jumps[jumps.size() / 2], jumps.first(), reads,
                walkReads);
    return 0;
}

// Rows of nothing but their number, in the lists' sixteen columns: the
// count arrives as the list's does, a page first and the rest at once.
class BareRows : public QAbstractTableModel {
public:
    explicit BareRows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 16;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
    }
    void grow(int rows) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }

private:
    int rows_;
};

// A bare grid set up as the lists' grids, its rows counted and walked a
// page at a time: prints "bare_growth_mb=G" (the peak's growth from the
// first page shown to the end of the walk).
int runBare(int rows) {
    const int pageSize = TListPaging{}.pageSize;
    BareRows model(qMin(rows, pageSize));
    QTableView g;
    g.setModel(&model);
    g.verticalHeader()->hide();
    g.verticalHeader()->setDefaultSectionSize(20);
    g.resize(1200, 700);
    g.show();
    QApplication::processEvents();
    g.viewport()->repaint();
    const double before = maxRssMb();
    if (rows > pageSize)
        model.grow(rows);
    QApplication::processEvents();
    QScrollBar* bar = g.verticalScrollBar();
    const int step = qMax(bar->pageStep(), pageSize);
    for (int v = 0;; v += step) {
        bar->setValue(qMin(v, bar->maximum()));
        g.viewport()->repaint();
        if (v >= bar->maximum())
            break;
    }
    std::printf("bare_growth_mb=%.1f\n", maxRssMb() - before);
    return 0;
}

QMap<QString, double> figures(const QByteArray& line) {
    QMap<QString, double> out;
    for (const QByteArray& part : line.trimmed().split(' ')) {
        const int eq = part.indexOf('=');
        if (eq > 0)
            out.insert(QString::fromLatin1(part.left(eq)), part.mid(eq + 1).toDouble());
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennar"));
    const QStringList args = QApplication::arguments();
    const bool walkToo = !args.contains(QStringLiteral("--jump"));
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--one=")))
            return runOne(a.mid(6), walkToo);
        if (a.startsWith(QLatin1String("--bare=")))
            return runBare(a.mid(7).toInt());
    }

    const QString small = qEnvironmentVariable("PENNAR_BENCH_SMALL", QStringLiteral("bench_small"));
    const QString large = qEnvironmentVariable("PENNAR_BENCH_LARGE", QStringLiteral("bench_large"));
    QMap<QString, double> f[2];
    const QString names[2] = {small, large};
    for (int i = 0; i < 2; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList childArgs{"--one=" + names[i]};
        if (!walkToo)
            childArgs << QStringLiteral("--jump");
        p.start(QApplication::applicationFilePath(), childArgs);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(names[i]));
            return 1;
        }
        f[i] = figures(p.readAllStandardOutput());
        if (walkToo) {
            QProcess bare;
            bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            bare.start(QApplication::applicationFilePath(),
                       {"--bare=" + QString::number(qint64(f[i]["rows"]))});
            if (bare.waitForFinished(-1) && bare.exitCode() == 0)
                f[i].insert(figures(bare.readAllStandardOutput()));
        }
    }
    std::printf("%-12s %8s %9s %8s %13s %13s %6s %10s\n", "database", "rows", "walk ms", "peak MB",
                "jump ms (med)", "jump ms (min)", "reads", "walk reads");
    for (int i = 0; i < 2; ++i)
        std::printf("%-12s %8.0f %9.0f %8.1f %13.2f %13.2f %6.0f %10.0f\n", qPrintable(names[i]),
                    f[i]["rows"], f[i]["walk_ms"], f[i]["peak_mb"], f[i]["jump_ms"],
                    f[i]["jump_min_ms"], f[i]["reads"], f[i]["walk_reads"]);
    std::printf("ratio large/small: peak memory %.2f, jump %.2f (median) %.2f (best); "
                "goal <= 1.3 for the peak memory\n",
                f[1]["peak_mb"] / f[0]["peak_mb"], f[1]["jump_ms"] / f[0]["jump_ms"],
                f[1]["jump_min_ms"] / f[0]["jump_min_ms"]);
    if (walkToo)
        std::printf("a bare grid of the same rows walked alike grows by %.1f MB at %.0f rows "
                    "and %.1f MB at %.0f rows: %.1f MB of the %.1f MB between the peaks\n",
                    f[0]["bare_growth_mb"], f[0]["rows"], f[1]["bare_growth_mb"], f[1]["rows"],
                    f[1]["bare_growth_mb"] - f[0]["bare_growth_mb"],
                    f[1]["peak_mb"] - f[0]["peak_mb"]);
    return 0;
}
