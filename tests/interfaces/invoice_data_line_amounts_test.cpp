// The invoice data carries the line amounts the server stores for its lines,
// for lines entered net and gross, draft and booked; the amounts add up.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "interfaces/PirelSzlaXml.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class InvoiceDataLines : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        // The global settings are copied before any change, so TearDown can put back exactly what
        // the earlier tests left, whatever beallNoLogin and the lines after it alter.
        saved_ = Beall;
        beallNoLogin(Beall);
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.OrszagHU = true;
        Beall.Alapvat = QStringLiteral("HUF");
        Beall.Telephely = 1;
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
    }
    TestMsgSink sink;
    TBeall saved_;
};

// Reads a field of a record by name as text, so the stored amounts are compared digit for digit,
// with their two decimals.
QString text(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toString();
}

// Reads the same field as a Decimal, so sums such as net + VAT are checked exactly rather than as
// floating point.
Decimal dec(const QSqlRecord& r, const char* name) {
    return Decimal::fromVariant(r.value(QLatin1String(name)));
}

} // namespace

TEST_F(InvoiceDataLines, LineAmountsAreTheStoredLinesAndAddUp) {
    int k = 0;
    {
        QSqlQuery q(mainDb());
        // The procedure makes an empty invoice header and returns its key in the first column;
        // everything below is written under that key k.
        ASSERT_TRUE(q.exec(QStringLiteral("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1)")));
        ASSERT_TRUE(q.next());
        k = q.value(0).toInt();
    }
    ASSERT_GT(k, 0);
    // Net 2 x 1 234,5 at 27 %; gross 1 000 at 27 %; gross 3 x 99,5 at 18 %.
    struct Sor {
        int db;
        const char* ar;
        int afakod;
    };
    // The lines one by one, through the store the editor adds them with.
    docdata::DocumentStore store;
    // Each line goes in through its own appendLines call, as the editor adds them, all three
    // entered at net prices for now.
    for (const Sor& l : {Sor{2, "1234.5", 1}, Sor{1, "1000", 1}, Sor{3, "99.5", 2}}) {
        docdata::DocumentLine line;
        line.item = QStringLiteral("A3-80");
        line.name = QStringLiteral("Tétel");
        line.quantity = l.db;
        line.unitPrice = *Decimal::parse(QString::fromLatin1(l.ar));
        line.vatCode = l.afakod;
        store.appendLines(k, {line});
    }
    // Lines after the first become gross lines: the unit price is taken as the gross price, so
    // 1000 and 99.5 are gross; sp_szlaosszar then works the line and invoice amounts out again.
    sqlExec(
        QStringLiteral(
            "UPDATE szla_sor1 SET bruttoalap = 'I', brutto = egysar WHERE szla = ? AND sor > 1"),
        {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {k});

    struct Line {
        const char *netto, *afa, *brutto;
    };
    // For the gross lines the net is the gross less the rounded VAT: 1000 - 213 = 787 and 299 - 46
    // = 253.
    const Line lines[] = {
        // 2469 x 0.27 = 666.63 -> 667.
        {"2469.00", "667.00", "3136.00"},
        // 1000 x 27 / 127 = 212.6 -> 213.
        {"787.00", "213.00", "1000.00"},
        // 298.5 -> 299; 299 x 18 / 118 = 45.6 -> 46.
        {"253.00", "46.00", "299.00"},
    };
    // The same invoice is checked first as a draft and then, after sp_konyveles, as booked; the
    // two states are read from different views.
    for (const bool booked : {false, true}) {
        SCOPED_TRACE(booked ? "booked" : "draft");
        if (booked)
            sqlExec(QStringLiteral("CALL sp_konyveles(?)"), {k});
        QSqlQuery stored(mainDb());
        // High precision returns the decimal columns without going through double, so the Decimal
        // comparisons below stay exact.
        stored.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_NO_THROW(execBound(
            stored,
            QStringLiteral("SELECT * FROM %1 WHERE szla = ? ORDER BY sor")
                .arg(booked ? QStringLiteral("vw_sorosszeg") : QStringLiteral("vw_sorosszeg1")),
            {k}));
        PirelSzlaAdat adat;
        ASSERT_TRUE(pirelSzlaAdatBetolt(k, booked, adat));
        ASSERT_EQ(adat.lines.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            // Both sides are in line order, the view by sor, so the i-th stored row matches the
            // i-th line of the data.
            ASSERT_TRUE(stored.next());
            const QSqlRecord& l = adat.lines[i];
            EXPECT_EQ(text(l, "lineNetAmount"), QLatin1String(lines[i].netto));
            EXPECT_EQ(text(l, "lineVatAmount"), QLatin1String(lines[i].afa));
            EXPECT_EQ(text(l, "lineGrossAmountNormal"), QLatin1String(lines[i].brutto));
            EXPECT_EQ(dec(l, "lineGrossAmountNormal"),
                      dec(l, "lineNetAmount") + dec(l, "lineVatAmount"));
            const QSqlRecord s = stored.record();
            EXPECT_EQ(dec(l, "lineNetAmount"), dec(s, "sornetto"));
            EXPECT_EQ(dec(l, "lineVatAmount"), dec(s, "sorafa"));
            EXPECT_EQ(dec(l, "lineGrossAmountNormal"), dec(s, "sorbrutto"));
            EXPECT_EQ(dec(l, "lineGrossAmountNormalHUF"), dec(s, "sorbruttoft"));
        }
        TXml xml;
        const Result<void> built = pirelSzlaXml(adat, xml);
        // Only messages starting with "Hibás" fail the test; any other message from building the
        // XML is tolerated.
        for (const QString& t : built.error().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_FALSE(t.startsWith(QStringLiteral("Hibás"))) << t.toStdString();
        // vatRateNetAmount is the 27 % rate's net, 2469 + 787 = 3256; the 18 % line's 253 is left
        // out.
        const QString x = xml.GetXml(false);
        // 2469 + 787 + 253 = 3509; 667 + 213 + 46 = 926; 4435.
        for (const char* t :
             {"<lineVatAmount>213.00</lineVatAmount>", "<lineNetAmount>253.00</lineNetAmount>",
              "<invoiceNetAmount>3509.00</invoiceNetAmount>",
              "<invoiceVatAmount>926.00</invoiceVatAmount>",
              "<invoiceGrossAmount>4435.00</invoiceGrossAmount>",
              "<vatRateNetAmount>3256.00</vatRateNetAmount>"})
            EXPECT_TRUE(x.contains(QLatin1String(t))) << t;
    }
}
