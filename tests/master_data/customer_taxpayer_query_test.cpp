// The customer forms reach the online taxpayer query through the main
// window's services: without them the query is not available; with the
// online client's query the number is checked before anything is sent.

#include "interfaces/UgyfelAdoszamLekerdez.h"
#include "master_data/UgyfelAlap.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/TestMsgSink.h"

#include <gtest/gtest.h>

TEST(CustomerTaxpayerQuery, ConnectedQueryChecksTheNumberBeforeSending) {
    ASSERT_FALSE(adoszamLekerdezElerheto());
    UgyfelAdozo a;
    QString msg;
    EXPECT_FALSE(adoszamLekerdez(QStringLiteral("10773381-2-44"), a, msg, nullptr));
    EXPECT_TRUE(msg.contains(QStringLiteral("nem érhető el")));

    MainwinFakeServices services;
    services.taxpayerQuery = ugyfelAdoszamLekerdez;
    EXPECT_TRUE(adoszamLekerdezElerheto());
    TestMsgSink sink;
    msg.clear();
    EXPECT_FALSE(adoszamLekerdez(QStringLiteral("1077338-2-44"), a, msg, nullptr));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Hibás adószám formátum."));
    EXPECT_TRUE(a.Nev.isEmpty());
}
