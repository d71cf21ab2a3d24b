// The splash of the main window's first show stands over the window, fades
// by itself and is gone, and the window has the keys. (The other tests that
// start the window close it at once instead of waiting for it.)
#include "tests/support/MainWindowFixture.h"

#include <QPointer>

namespace {

using StartSplashTest = MainwinTest;

TEST_F(StartSplashTest, TheFirstShowsSplashFadesByItself) {
    startUnshown();
    win->show();
    QApplication::processEvents();
    const QPointer<QWidget> logo = shownSplash();
    ASSERT_FALSE(logo.isNull());
    EXPECT_TRUE(logo->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(logo->windowOpacity(), 1.0);
    // It fades while it is still shown, then closes.
    QTRY_VERIFY_WITH_TIMEOUT(!logo.isNull() && logo->isVisible() && logo->windowOpacity() < 1.0,
                             60000);
    waitForSplash(*win);
    EXPECT_TRUE(logo.isNull() || !logo->isVisible());
    EXPECT_EQ(shownSplash(), nullptr);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

// A window started the way the other tests start it shows no splash when
// start returns, and its start's repairs have run by then.
TEST_F(StartSplashTest, TheTestsStartLeavesNoSplashAndTheRepairsDone) {
    start();
    EXPECT_EQ(shownSplash(), nullptr);
    EXPECT_EQ(testdb::adminInt("SELECT COUNT(*) FROM adatjavitas", -1), 1);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
}

} // namespace
