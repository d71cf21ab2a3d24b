#pragma once
// A fresh database whose settings the test reads as the program's start reads
// them, and a settings record of a program that has not started after it.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"

class SettingsDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        Beall = TBeall();
        beallitBetolt();
    }
    void TearDown() override {
        Beall = TBeall();
        DbTest::TearDown();
    }
};
