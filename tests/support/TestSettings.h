#pragma once
// The settings surroundings of a test that runs the program's start-up or its settings windows:
// the settings file and the program's folder inside the test's own folder, and the settings
// record and start-up state of a program that has not started yet. Put back when it ends.

#include <QByteArray>
#include <QTemporaryDir>

class TestSettings {
public:
    // Dir holds the settings file ("config") and the program's folder ("prog").
    explicit TestSettings(const QTemporaryDir& dir);
    ~TestSettings();
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

private:
    QByteArray oldConfig_;
};
