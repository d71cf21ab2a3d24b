// A streamed export source beside others: the server waits for its reader far longer than
// its own minute, so a long export (a year of a decade's tax-audit XML, whose lines take
// minutes to sort while the headers' stream waits) is not cut halfway.
#include "foundation/transfer/ExportSource.h"
#include "tests/support/TestDb.h"

namespace {

class DecadeExportStream : public DbTest {};

TEST_F(DecadeExportStream, TheServerWaitsAnHourForTheStreamsReader) {
    // Two streams open at once on the program's account, as the tax-audit XML reads its
    // views; the server's own wait for a reader that takes no rows is its default.
    auto first = sqlExportSource(QStringLiteral(
        "SELECT @@SESSION.net_write_timeout AS waits, @@GLOBAL.net_write_timeout AS server"));
    auto second = sqlExportSource(QStringLiteral("SELECT @@SESSION.net_write_timeout AS waits"));
    ASSERT_TRUE(first->next());
    ASSERT_TRUE(second->next());
    EXPECT_EQ(first->text(0), QStringLiteral("3600"));
    EXPECT_EQ(second->text(0), QStringLiteral("3600"));
    EXPECT_LT(first->text(1).toInt(), 3600);
    EXPECT_FALSE(first->next());
}

} // namespace
