#pragma once
// Qt's QTRY_* waits report a timeout to QTest's own log, which a gtest
// program never reads: a wait that timed out let the test pass. Every test
// program includes this header first (a compile option), so the waits keep
// their names and bounds but a timeout fails the gtest test and leaves the
// function, as QVERIFY would.

#include <QTest>
#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                    \
    do {                                                                                           \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout))) {              \
            ADD_FAILURE() << "Timed out after " << (timeout) << " ms: " #expr;                     \
            return;                                                                                \
        }                                                                                          \
    } while (false)

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                       \
    do {                                                                                           \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>((actual) == (expected)); },          \
                             (timeout))) {                                                         \
            EXPECT_EQ(actual, expected) << "Timed out after " << (timeout) << " ms";               \
            if (!static_cast<bool>((actual) == (expected)))                                        \
                return;                                                                            \
        }                                                                                          \
    } while (false)

#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
