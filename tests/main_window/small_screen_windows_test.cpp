// On a 1366 x 768 screen every window opens inside the screen and large
// enough for its content, and comes back where and as large as the user left
// it; grids show their texts whole.
#include "tests/support/MainWindowFixture.h"

#include "tests/support/RecordingLauncher.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QFontMetrics>
#include <QMenu>
#include <QSet>

namespace {

using actionpdf::findAction;

// The window a command opens, as it is when it opens: its geometry, its
// content's minimum and the screen it is on; Act then runs on it before it
// is closed.
struct Opened {
    QString name;
    QRect geometry;
    QSize contentMinimum;
    QRect screen;
};

} // namespace

class SmallScreenWindows : public MainwinDemoTest {
protected:
    QAction* command(const QString& name) { return findAction(win->menuBar()->actions(), name); }
    Opened open(const QString& action, const std::function<void(QDialog*)>& act = {}) {
        Opened o;
        onNextModal([&](QWidget* dlg) {
            o.name = dlg->objectName();
            o.geometry = dlg->geometry();
            o.contentMinimum = dlg->minimumSizeHint();
            o.screen = dlg->screen()->availableGeometry();
            if (act)
                act(static_cast<QDialog*>(dlg));
            static_cast<QDialog*>(dlg)->reject();
        });
        QAction* a = command(action);
        EXPECT_NE(a, nullptr) << action.toStdString();
        if (a != nullptr)
            a->trigger();
        return o;
    }
};

TEST_F(SmallScreenWindows, EveryWindowFitsTheScreenShowsItsContentAndKeepsItsSize) {
    Tfrm_Main& w = start();
    Beall.Rendszergazda = true;
    ASSERT_EQ(w.screen()->availableGeometry(), QRect(0, 0, 1366, 768));
    const char* commands[] = {"aBeallit", "aReg",       "aFelhasznalo", "aCikkJavit",
                              "aSQL",     "aAdatbazis", "aTelephely",   "aFiztip"};
    for (const char* c : commands) {
        SCOPED_TRACE(c);
        const Opened o = open(QString::fromLatin1(c));
        ASSERT_FALSE(o.name.isEmpty()) << "no window opened";
        EXPECT_TRUE(o.screen.contains(o.geometry))
            << o.geometry.width() << "x" << o.geometry.height();
        EXPECT_GE(o.geometry.width(), qMin(o.contentMinimum.width(), o.screen.width()));
        EXPECT_GE(o.geometry.height(), qMin(o.contentMinimum.height(), o.screen.height()));
        // Not the 188 x 148 of a window that never got a size.
        EXPECT_GE(o.geometry.width(), 300);
        EXPECT_GE(o.geometry.height(), 200);
    }
    // The settings form shows a page whole at the laptop's size.
    const Opened settings = open("aBeallit");
    EXPECT_GE(settings.geometry.width(), 800);
    EXPECT_GE(settings.geometry.height(), 600);

    // Moved and resized by the user, it comes back so, also after a restart.
    const QRect chosen(100, 50, 1000, 640);
    open("aBeallit", [&](QDialog* d) { d->setGeometry(chosen); });
    EXPECT_EQ(open("aBeallit").geometry, chosen);
    win.reset();
    szolgaltatasokRegisztral();
    start();
    Beall.Rendszergazda = true;
    EXPECT_EQ(open("aBeallit").geometry, chosen);
    // One that would not fit any more is brought inside the screen.
    open("aBeallit", [](QDialog* d) { d->setGeometry(900, 500, 1000, 640); });
    const Opened moved = open("aBeallit");
    EXPECT_TRUE(moved.screen.contains(moved.geometry));
    EXPECT_EQ(moved.geometry.size(), QSize(1000, 640));
}

// The renumbering grid gives its columns the room they need: no 20-pixel
// columns with every text cut.
TEST_F(SmallScreenWindows, RenumberingGridColumnsShowTheirTexts) {
    start();
    int narrowest = 0;
    open("aCikkJavit", [&](QDialog* d) {
        auto* g = d->findChild<QTableView*>();
        ASSERT_NE(g, nullptr);
        QApplication::processEvents();
        narrowest = g->columnWidth(0);
        for (int c = 0; c < g->model()->columnCount(); ++c)
            narrowest = qMin(narrowest, g->columnWidth(c));
    });
    EXPECT_GE(narrowest, 100);
}

// The invoice number in the invoice list is never cut short at the window's
// default size.
TEST_F(SmallScreenWindows, InvoiceNumberIsShownWhole) {
    Tfrm_Main& w = start();
    w.setGeometry(w.screen()->availableGeometry());
    QApplication::processEvents();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    QTableView* g = w.lists().grid(ViewSzla);
    ASSERT_GT(g->model()->rowCount(), 0);
    int column = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == "szlastr")
            column = c;
    ASSERT_GE(column, 0);
    const QFontMetrics fm(g->font());
    int widest = 0;
    for (int r = 0; r < qMin(20, g->model()->rowCount()); ++r)
        widest = qMax(widest, fm.horizontalAdvance(g->model()->index(r, column).data().toString()));
    ASSERT_GT(widest, 0);
    EXPECT_GE(g->columnWidth(column), widest + 6);
}

namespace {

// Every window the menu bar's commands open, as it is when it opens. Each
// modal window is closed as soon as it is measured, so a command that opens
// one window after another (a picker, then its report) is followed through;
// a window shown without a modal loop is measured and closed after the
// command returns.
struct MenuWindows {
    std::vector<Opened> opened;
    QTimer timer;
    MenuWindows() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w == nullptr || !w->isVisible())
                return;
            keep(w);
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
    }
    void keep(QWidget* w) {
        opened.push_back({w->objectName(), w->geometry(), w->minimumSizeHint(),
                          w->screen()->availableGeometry()});
    }
};

} // namespace

// Every command of the menu bar that opens a window opens it inside the
// 1366 x 768 screen and at least as large as its content needs.
TEST_F(SmallScreenWindows, EveryWindowOfTheMenuBarFitsTheScreen) {
    Tfrm_Main& w = start();
    // The commands reach the window as the program's one main window.
    frm_Main = &w;
    Beall.Rendszergazda = true;
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    actionpdf::RecordingLauncher launcher;
    sink.answers.clear();
    // Commands that open no window of their own: closing the program,
    // deleting the selected row, booking, switching or refreshing the lists,
    // the help pages and the mail and web hand-offs of the desktop.
    const QSet<QString> noWindow = {
        "aBezar",  "aTorol",     "aCikktorzsFrissit", "aUgyfelFrissit", "aCikktorzs",    "aVevok",
        "aMozgas", "aProformak", "aSzallitok",        "aKovetkezo",     "aElozo",        "aSugo",
        "aFontos", "aLevel",     "aHonlap",           "aKonyvel",       "aKonyvelOsszes"};
    QStringList names;
    for (QAction* top : w.menuBar()->actions())
        if (top->menu() != nullptr)
            for (QAction* a : top->menu()->actions()) {
                if (a->menu() != nullptr) {
                    for (QAction* b : a->menu()->actions()) {
                        if (b->menu() != nullptr) {
                            for (QAction* c : b->menu()->actions())
                                if (!c->isSeparator() && c->menu() == nullptr)
                                    names << c->objectName();
                        } else if (!b->isSeparator()) {
                            names << b->objectName();
                        }
                    }
                } else if (!a->isSeparator()) {
                    names << a->objectName();
                }
            }
    ASSERT_GT(names.size(), 80);
    int windows = 0;
    for (const QString& name : names) {
        if (noWindow.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        QAction* a = command(name);
        ASSERT_NE(a, nullptr);
        if (!a->isEnabled())
            continue;
        const QSet<QWidget*> before = [] {
            const QList<QWidget*> l = QApplication::topLevelWidgets();
            return QSet<QWidget*>(l.begin(), l.end());
        }();
        MenuWindows seen;
        seen.timer.start();
        a->trigger();
        QApplication::processEvents();
        seen.timer.stop();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible() && t != &w &&
                qobject_cast<QMenu*>(t) == nullptr) {
                seen.keep(t);
                t->close();
            }
        sink.shown.clear();
        for (const Opened& o : seen.opened) {
            SCOPED_TRACE(o.name.toStdString());
            ++windows;
            EXPECT_TRUE(o.screen.contains(o.geometry))
                << o.geometry.x() << "," << o.geometry.y() << " " << o.geometry.width() << "x"
                << o.geometry.height() << " on " << o.screen.width() << "x" << o.screen.height();
            EXPECT_GE(o.geometry.width(), qMin(o.contentMinimum.width(), o.screen.width()));
            EXPECT_GE(o.geometry.height(), qMin(o.contentMinimum.height(), o.screen.height()));
        }
    }
    // Most commands open a window; the few that only ask something go
    // through the message sink.
    EXPECT_GT(windows, 50);
}
