#pragma once
// The main window started on a test database for the list and launcher tests: the program's
// start-up with the real command registrations, and small helpers to drive its grids.

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/Actions.h"
#include "main_window/ListController.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"
#include "tests/support/TestSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <optional>

// The splash the main window's first show puts up, while it is on the screen.
inline QWidget* shownSplash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frm_Logo") && w->isVisible())
            return w;
    return nullptr;
}

// The splash fades by itself a second and a half after the first show; as a
// window manager does, the main window has the keys again once it is gone.
// Its fading takes the window's thread's turns, which the start's reads
// after the first paint hold while the database server answers (seconds on
// a loaded machine): the wait only keeps a splash that never goes from
// holding the test.
inline void waitForSplash(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitFor([] { return shownSplash() == nullptr; }, 60000));
    if (window.isVisible() && QApplication::activeWindow() != &window)
        QApplication::setActiveWindow(&window);
}

template <class Base> class MainwinTestT : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(dir.isValid());
        settings.emplace(dir);
        szolgaltatasokRegisztral();
    }
    void TearDown() override {
        win.reset();
        settings.reset();
        Base::TearDown();
    }
    // What start does with the splash of the first show: closes it at once
    // (the tests of the window's commands), or waits until it fades by itself
    // (the splash's own test). A closed splash does not keep the test
    // waiting a second and a half; the start's data repairs, which run once
    // the window is painted, still come before the test goes on, as they
    // did while the splash faded: the wait ends with their record, or with a
    // message the start showed.
    enum class Splash { Closed, Faded };
    // Starts the main window as the program body does and shows it.
    Tfrm_Main& start(Splash splash = Splash::Closed) {
        const qsizetype messages = sink.shown.size();
        startUnshown();
        win->show();
        shownGeometry = win->geometry();
        win->resize(1200, 700);
        QApplication::processEvents();
        if (splash == Splash::Closed)
            if (QWidget* logo = shownSplash()) {
                logo->close();
                (void)QTest::qWaitFor(
                    [this, messages] {
                        return sink.shown.size() > messages ||
                               testdb::adminInt("SELECT COUNT(*) FROM adatjavitas", 0) > 0;
                    },
                    60000);
            }
        waitForSplash(*win);
        return *win;
    }
    // The start up to the show: connection, settings, login, the first list.
    Tfrm_Main& startUnshown() {
        win = std::make_unique<Tfrm_Main>();
        EXPECT_TRUE(runStart(*win)) << sink.lastText().toStdString();
        return *win;
    }
    // The program's command line on the test database, Extra after it.
    QStringList startArgs(const QStringList& extra = {}) const {
        return QStringList{"Pennar", "--db-name=" + this->params.database,
                           "--db-host=" + this->params.host,
                           "--db-port=" + QString::number(this->params.port),
                           "--db-user=" + this->params.user} +
               extra;
    }
    QProcessEnvironment startEnv() const {
        QProcessEnvironment env;
        if (!this->params.password.isEmpty())
            env.insert("PENNAR_DB_PASSWORD", this->params.password);
        return env;
    }
    // The start-up on a window the test holds (one whose start is expected
    // to stop, or that needs stand-ins registered before it starts); false
    // when it stops.
    bool runStart(Tfrm_Main& w, const QStringList& extraArgs = {}) {
        return w.FormCreate(startArgs(extraArgs), startEnv());
    }
    // The centre of a row's first visible cell in the grid's viewport.
    static QPoint rowPoint(QTableView* g, int row) {
        g->scrollTo(g->model()->index(row, 1));
        return g->visualRect(g->model()->index(row, 1)).center();
    }
    static void clickRow(QTableView* g, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rowPoint(g, row));
    }
    // Selects the row of the list of View whose Field is Key with a click on it.
    void select(int view, int key, const char* field = "szla") {
        win->lists().selectView(view);
        QTableView* g = win->lists().grid(view);
        TListDataset* list = win->lists().dataset(view);
        list->refresh();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (list->value(r, QString::fromLatin1(field)).toInt() == key) {
                clickRow(g, r);
                break;
            }
        ASSERT_EQ(list->currentKey().toInt(), key);
    }
    // The action as a menu of the menu bar holds it, also in a submenu.
    QAction* inMenus(const QString& name) {
        std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) {
                if (a->objectName() == name)
                    return a;
                if (a->menu() != nullptr)
                    if (QAction* in = find(a->menu()))
                        return in;
            }
            return nullptr;
        };
        for (QAction* top : win->menuBar()->actions())
            if (top->menu() != nullptr)
                if (QAction* a = find(top->menu()))
                    return a;
        return nullptr;
    }
    // A double click as the window system delivers it: a click, then the
    // double-click event (QTest sends only the latter).
    static void doubleClickRow(QTableView* g, int row) {
        const QPoint p = rowPoint(g, row);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    // A right click on the row, then a click on the command in its pop-up menu.
    static void popupCommand(QTableView* g, int row, const QString& action) {
        const QPoint p = rowPoint(g, row);
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &ev);
        QMenu* menu = nullptr;
        for (QMenu* m : g->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        ASSERT_NE(menu, nullptr) << action.toStdString();
        clickMenuCommand(menu, action);
    }
    // A click on a command of a shown menu.
    static void clickMenuCommand(QMenu* menu, const QString& action) {
        QAction* command = nullptr;
        for (QAction* a : menu->actions())
            if (a->objectName() == action)
                command = a;
        ASSERT_NE(command, nullptr) << action.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        menu->close();
    }
    // Opens the drop-down button of a list's tool bar and clicks one of its commands.
    static void dropDownCommand(QWidget* panel, const QString& caption, const QString& action) {
        QToolButton* button = nullptr;
        for (QToolButton* b : panel->findChildren<QToolButton*>())
            if (b->text() == caption && b->menu() != nullptr)
                button = b;
        ASSERT_NE(button, nullptr) << caption.toStdString();
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        clickMenuCommand(button->menu(), action);
    }
    // The action as the menu bar holds it: a command no menu shows is not
    // reachable, so the test fails there.
    QAction* menuAction(const QString& name) {
        for (QAction* top : win->menuBar()->actions())
            if (top->menu() != nullptr)
                for (QAction* a : top->menu()->actions())
                    if (a->objectName() == name)
                        return a;
        return nullptr;
    }

    std::unique_ptr<Tfrm_Main> win;
    QRect shownGeometry;
    QTemporaryDir dir;
    std::optional<TestSettings> settings;
    TestMsgSink sink;
};

using MainwinTest = MainwinTestT<DbTest>;
using MainwinDemoTest = MainwinTestT<DemoDbTest>;

// Runs Action on the next modal window that opens (a dialog's exec() then
// returns when the action closes it). Gives up after a while so a window
// that never opens fails the test instead of hanging it.
void onNextModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr);
