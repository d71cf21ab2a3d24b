// On the program's own account: the customer history owes only what was
// booked (a draft credit note lowers no debt), and a line name as long as
// its column wraps within its column of the printed invoice instead of
// running over the unit.
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "reports/Bongeszok.h"
#include "reports/SzlaLayouts.h"
#include "reports/engine/Document.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/Units.h"
#include "reports/rptSzla.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDate>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

class MonthHistoryPrint : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        saved_ = Beall;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Alapvat = QStringLiteral("HUF");
        Beall.Telephely = 1;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
        Beall.Szlaforma = 0;
        // A customer with no history of its own yet.
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
            "adoszam, maganszemely, fiztip) VALUES (90, 'Próba Kft', 'HU', '6000', 'Kecskemét', "
            "'Kossuth tér 2', '23456787-2-03', 'N', 2)"));
        account_ = testdb::programAccount(params, QStringLiteral("mr_"));
        ASSERT_FALSE(HasFailure());
        closeMainConnection();
        openMainConnection(account_);
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
        if (!account_.user.isEmpty())
            testdb::dropAccount(account_);
    }

    // A draft of Kind for Customer with one line of the item; booked when asked.
    static int document(const QString& kind, int customer, const QString& item, const QString& name,
                        int vatCode, int qty, int price, bool book) {
        const int k = szlaLetrehoz(kind, customer, false);
        EXPECT_GT(k, 0);
        szlaSorHozza(k, vatCode, item, name, QStringLiteral("N"), Decimal(qty), Decimal(price), 0,
                     QString());
        if (book) {
            EXPECT_TRUE(spKonyveles(k));
        }
        return k;
    }

    ConnParams account_;
    TBeall saved_;
    TestMsgSink sink_;
};

} // namespace

// The debt and the overdue part of each document of the customer's history:
// a booked invoice owes its gross, an unbooked credit note owes nothing.
TEST_F(MonthHistoryPrint, CustomerHistoryCountsOnlyBookedDocumentsAsDebt) {
    const int customer = 90;
    // 2 x 1000 at 27 %: 2540 gross; 3 x 1000 exempt (TAM): 3000.
    const int invoice = document("S", customer, "A4-80", QString(), 1, 2, 1000, true);
    const int exempt = document("S", customer, "A4-80", QString(), 5, 3, 1000, true);
    // Draft credit note of -1 x 1000 at 27 %: -1270, not issued.
    const int credit = document("J", customer, "A4-80", QString(), 1, -1, 1000, false);
    const QDate today =
        QDate::fromString(sqlStr(QStringLiteral("SELECT CURDATE()"), QString()), Qt::ISODate);
    ASSERT_TRUE(today.isValid());
    Tfrm_UgyfelTortenet w(customer, true, today, today);
    const struct Case {
        int key;
        const char* gross;
        const char* debt;
    } cases[] = {
        {invoice, "2540", "2540"},
        {exempt, "3000", "3000"},
        {credit, "-1270", "0"},
    };
    int found = 0;
    Decimal debt;
    for (int r = 0; r < w.list()->rowCount(); ++r) {
        const int key = w.list()->value(r, QStringLiteral("szla")).toInt();
        debt += Decimal::fromVariant(w.list()->value(r, QStringLiteral("tartozas")));
        for (const Case& c : cases) {
            if (c.key != key)
                continue;
            ++found;
            SCOPED_TRACE(c.key);
            EXPECT_EQ(Decimal::fromVariant(w.list()->value(r, QStringLiteral("brutto"))),
                      *Decimal::parse(QString::fromLatin1(c.gross)));
            EXPECT_EQ(Decimal::fromVariant(w.list()->value(r, QStringLiteral("tartozas"))),
                      *Decimal::parse(QString::fromLatin1(c.debt)));
            EXPECT_TRUE(
                Decimal::fromVariant(w.list()->value(r, QStringLiteral("lejart"))).isZero());
        }
    }
    EXPECT_EQ(found, 3);
    // The customer's debt of the day: 2540 + 3000, the draft left out.
    EXPECT_EQ(debt, Decimal(5540));
}

// A name of the 50 characters its column holds, in capitals, is wider than
// the 64 mm name column of the default invoice: it is printed in lines that
// each fit the column, the unit stays beside its first line, and what stood
// under the name (the tariff number) moves below its last line.
TEST_F(MonthHistoryPrint, LongLineNameWrapsWithinItsColumnOfTheInvoice) {
    const QString name = QStringLiteral("NAGYTELJESÍTMÉNYŰ IPARI PORSZÍVÓ HEPA SZŰRŐVEL 3KW");
    ASSERT_EQ(name.size(), 50);
    const int k = document("S", 1, "A4-80", name, 1, 1, 1000, true);
    ASSERT_EQ(
        sqlStr(QStringLiteral("SELECT cikkszam_nev FROM szla_sor WHERE szla = ?"), {k}, QString()),
        name);
    auto report = buildSzlaReport(k, {}).value();
    ASSERT_TRUE(report);
    const rpt::Document doc = rpt::layoutReport(*report);
    ASSERT_GT(doc.pageCount(), 0);

    // The page's items stand from the page's corner: the name column is
    // where the name's first line starts, the unit column 64 mm right of it.
    const double nameWidth = 64;
    QList<const rpt::PageItem*> parts;
    const rpt::PageItem* unit = nullptr;
    const rpt::PageItem* tariff = nullptr;
    for (const rpt::PageItem& it : doc.pages[0].items)
        if (it.kind == rpt::PageItem::Text && it.text.size() > 2 && name.contains(it.text))
            parts << &it;
    ASSERT_FALSE(parts.isEmpty());
    const double nameLeft = parts.first()->rect.left();
    for (const rpt::PageItem& it : doc.pages[0].items) {
        if (it.kind != rpt::PageItem::Text)
            continue;
        if (it.text == QLatin1String("csomag") &&
            qAbs(it.rect.left() - (nameLeft + nameWidth)) < 0.01)
            unit = &it;
        if (it.text == QLatin1String("48025620"))
            tariff = &it;
    }
    for (const rpt::PageItem* p : parts)
        EXPECT_LT(qAbs(p->rect.left() - nameLeft), 0.01) << p->text.toStdString();
    ASSERT_FALSE(parts.isEmpty());
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(tariff, nullptr);
    auto widthMm = [&](const rpt::PageItem& it) {
        return QFontMetricsF(doc.fonts[size_t(it.font)]).horizontalAdvance(it.text) /
               rpt::kUnitsPerMm;
    };
    // Written on one line the name would pass the column.
    rpt::PageItem whole = *parts.first();
    whole.text = name;
    ASSERT_GT(widthMm(whole), nameWidth);

    QStringList texts;
    for (const rpt::PageItem* p : parts) {
        texts << p->text;
        EXPECT_LE(widthMm(*p), nameWidth + 0.01) << p->text.toStdString();
    }
    EXPECT_EQ(texts.join(QLatin1Char(' ')), name);
    EXPECT_GT(parts.size(), 1);
    EXPECT_LT(qAbs(unit->rect.top() - parts.first()->rect.top()), 0.5);
    EXPECT_GE(tariff->rect.top() + 0.01, parts.last()->rect.bottom());
}

// The further invoice layouts keep the name on one line: one wider than its
// column is shortened to the column, ending in "…", so it never reaches the
// unit or the quantity beside it.
TEST_F(MonthHistoryPrint, LongLineNameIsShortenedWithinItsColumnOfTheOtherLayouts) {
    const QString name = QStringLiteral("NAGYTELJESÍTMÉNYŰ IPARI PORSZÍVÓ HEPA SZŰRŐVEL 3KW");
    const int k = document("S", 1, "A4-80", name, 1, 1, 1000, true);
    // Layout, and the width of its name column in mm (from the layout's
    // description, reports/layouts).
    const struct Case {
        const char* layout;
        double width;
    } cases[] = {{"3", 60}, {"4", 62}, {"6", 54}, {"7", 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        SzlaLayoutRun run;
        run.id = k;
        auto report = buildSzlaLayout(QString::fromLatin1(c.layout),
                                      readSzlaPrintData(k, false).value(), run);
        ASSERT_TRUE(report);
        const rpt::Document doc = rpt::layoutReport(*report);
        ASSERT_GT(doc.pageCount(), 0);
        const rpt::PageItem* item = nullptr;
        for (const rpt::PageItem& it : doc.pages[0].items)
            if (it.kind == rpt::PageItem::Text && it.text.startsWith(QStringLiteral("NAGYTELJ")))
                item = &it;
        ASSERT_NE(item, nullptr);
        const QFontMetricsF metrics(doc.fonts[size_t(item->font)]);
        // Written whole the name would pass its column.
        ASSERT_GT(metrics.horizontalAdvance(name) / rpt::kUnitsPerMm, c.width);
        EXPECT_LE(metrics.horizontalAdvance(item->text) / rpt::kUnitsPerMm, c.width + 0.01);
        EXPECT_TRUE(item->text.endsWith(QChar(0x2026))) << item->text.toStdString();
        EXPECT_TRUE(name.startsWith(item->text.chopped(1))) << item->text.toStdString();
    }
}
