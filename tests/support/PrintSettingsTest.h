#pragma once
// Fixture of the print tests: the demo database, the settings kept and put
// back after the test, PDFs written into a temporary folder, and the money
// and quantity patterns the expected texts are worked out with.

#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QTemporaryDir>

class PrintSettingsTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        saved_ = Beall;
        Beall.PdfPath = dir_.path();
        Beall.Formatft = QStringLiteral("### ### ##0");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
    }

    TestMsgSink sink_;
    QTemporaryDir dir_;
    TBeall saved_;
};
