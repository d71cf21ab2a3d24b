// gtest entry for every test program: a QApplication on the offscreen
// platform, so windows can be built and rendered without a display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // An offscreen platform with options of its own (a screen size) stays.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennar"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
