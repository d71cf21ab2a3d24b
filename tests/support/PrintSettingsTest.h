#pragma once
// Fixture of the print tests: the demo database, the settings kept and put
// back after the test, PDFs written into a temporary folder, and the money
// and quantity patterns the expected texts are worked out with.

#include "foundation/db/Connection.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QTemporaryDir>

#include <utility>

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

// The same, with the main connection on a program account made as an
// install makes it (its name starts with Prefix), dropped after the test.
class ProgramAccountPrintTest : public PrintSettingsTest {
protected:
    explicit ProgramAccountPrintTest(QString prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        PrintSettingsTest::SetUp();
        if (HasFailure())
            return;
        account_ = testdb::programAccount(params, prefix_);
        ASSERT_FALSE(HasFailure());
        openMainConnection(account_);
    }
    void TearDown() override {
        PrintSettingsTest::TearDown();
        if (!account_.user.isEmpty())
            testdb::dropAccount(account_);
    }
    QString prefix_;
    ConnParams account_;
};
