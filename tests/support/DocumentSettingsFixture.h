#pragma once
// The demo database under the settings the document tests run with: no login,
// user "teszt", a Hungarian issuer at site 1 invoicing in forints at net
// prices, money shown with two decimals at most; the settings are given back
// afterwards and messages are kept for the test.

#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

class DocumentSettingsTest : public DemoDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TBeall saved_;
    TestMsgSink sink;
};

// The same with a draft invoice of demo customer 1 (no lines) in doc_.
class DraftInvoiceTest : public DocumentSettingsTest {
protected:
    void SetUp() override;

    int doc_ = 0;
};
