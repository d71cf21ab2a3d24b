// The tests' wait for a modal window: the awaited one gets the action, another one in its way fails
// the test instead of hanging it.
#include "tests/support/ModalWindows.h"

#include <QDialog>
#include <QInputDialog>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

constexpr int kLimitMs = 300;

TEST(ModalWindowWait, TheAwaitedWindowGetsTheActionEvenWhenItComesLate) {
    // No modal window at all for longer than the limit: the code under test
    // is still working, so the wait goes on.
    QInputDialog awaited;
    awaited.setObjectName(QStringLiteral("varva"));
    bool ran = false;
    onModal<QInputDialog>(
        [&ran](QInputDialog* d) {
            ran = true;
            d->accept();
        },
        kLimitMs);
    int result = -1;
    QTimer::singleShot(3 * kLimitMs, [&] { result = awaited.exec(); });
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result != -1; }, 20000));
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST(ModalWindowWait, AnotherWindowInTheWayFailsTheTestAndIsClosed) {
    QDialog other;
    other.setObjectName(QStringLiteral("masik"));
    bool ran = false;
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            onModal<QInputDialog>([&ran](QInputDialog*) { ran = true; }, kLimitMs);
            result = other.exec();
        },
        "open instead: QDialog \"masik\"");
    EXPECT_FALSE(ran);
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
