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
    const Result<UgyfelAdozo> without = adoszamLekerdez(QStringLiteral("10773381-2-44"), nullptr);
    EXPECT_FALSE(without.ok());
    EXPECT_TRUE(without.error().contains(QStringLiteral("nem érhető el")));

    MainwinFakeServices services;
    services.taxpayerQuery = ugyfelAdoszamLekerdez;
    EXPECT_TRUE(adoszamLekerdezElerheto());
    TestMsgSink sink;
    const Result<UgyfelAdozo> badFormat = adoszamLekerdez(QStringLiteral("1077338-2-44"), nullptr);
    EXPECT_FALSE(badFormat.ok());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Hibás adószám formátum."));
}
