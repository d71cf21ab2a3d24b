// On a 1366 x 768 screen every window opens inside the screen and large
// enough for its content, and comes back where and as large as the user left
// it; grids show their texts whole.
#include "tests/main_window/mainroad_mainwin_seged.h"

#include "tests/main_window/firsthour_seged.h"

#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QFontMetrics>
#include <QMenu>

namespace {

using firsthour::findAction;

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

class FirsthourWindows : public MainwinDemoTest {
protected:
    QAction* command(const QString& name) { return findAction(win->menuBar()->actions(), name); }
    Opened open(const QString& action, const std::function<void(QDialog*)>& act = {}) {
        Opened o;
        OnNextModal([&](QWidget* dlg) {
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

TEST_F(FirsthourWindows, EveryWindowFitsTheScreenShowsItsContentAndKeepsItsSize) {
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
    ClearRegisteredCommands();
    SzolgaltatasokRegisztral();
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
TEST_F(FirsthourWindows, RenumberingGridColumnsShowTheirTexts) {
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
TEST_F(FirsthourWindows, InvoiceNumberIsShownWhole) {
    Tfrm_Main& w = start();
    w.setGeometry(w.screen()->availableGeometry());
    QApplication::processEvents();
    w.lists().SelectView(ViewSzla);
    w.lists().SetDocFilter(ViewSzla, DocFilter::Osszes);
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
