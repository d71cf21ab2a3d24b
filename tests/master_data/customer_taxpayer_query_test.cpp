// The customer forms reach the online taxpayer query through the main
// window's services: without them the query is not available; with the
// online client's query the number is checked before anything is sent. The
// forms show why a query failed, the query itself shows nothing.

#include "interfaces/UgyfelAdoszamLekerdez.h"
#include "master_data/UgyfelAlap.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/TestMsgSink.h"

#include <gtest/gtest.h>

TEST(CustomerTaxpayerQuery, ConnectedQueryChecksTheNumberBeforeSending) {
    TestMsgSink sink;
    ASSERT_FALSE(adoszamLekerdezElerheto());
    const Result<UgyfelAdozo> without = adoszamLekerdez(QStringLiteral("10773381-2-44"));
    EXPECT_FALSE(without.ok());
    EXPECT_EQ(without.error(),
              QStringLiteral("Az adózó lekérdezése a NAV Online szerverről nem érhető el."));

    MainwinFakeServices services;
    services.taxpayerQuery = ugyfelAdoszamLekerdez;
    EXPECT_TRUE(adoszamLekerdezElerheto());
    const Result<UgyfelAdozo> badFormat = adoszamLekerdez(QStringLiteral("1077338-2-44"));
    EXPECT_FALSE(badFormat.ok());
    EXPECT_EQ(badFormat.error(), QStringLiteral("Hibás adószám formátum."));
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
}

TEST(CustomerTaxpayerQuery, FailureShownAsEveryFormShowsIt) {
    struct Case {
        const char* what;
        QString error;
        QStringList boxes;
    };
    const QString prefix = QStringLiteral("Hibás adószám, vagy hiba a lekérdezés közben.\r\n");
    const Case cases[] = {
        {"a number of the wrong form: its own box first",
         QStringLiteral("Hibás adószám formátum."),
         {QStringLiteral("Hibás adószám formátum."), prefix}},
        {"the transport's reason",
         QStringLiteral("Hiba: NAV Online szerver nem válaszol."),
         {prefix + QStringLiteral("Hiba: NAV Online szerver nem válaszol.")}},
        {"no valid taxpayer of the number", QString(), {prefix}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMsgSink sink;
        adoszamHibaMutat(c.error, nullptr);
        EXPECT_EQ(sink.texts(), c.boxes) << sink.texts().join(" | ").toStdString();
        for (const MsgRequest& r : sink.shown)
            EXPECT_EQ(r.icon, MsgIcon::Error);
    }
}
