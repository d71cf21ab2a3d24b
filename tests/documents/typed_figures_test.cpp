// What the user typed and saw is what the invoice data, the print and the
// stored dates say: names kept as they stand, services reported as such,
// the payment term kept when a draft is booked later, unit prices with their
// decimals and margin-scheme lines with their case.
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "reports/SzlaNyomtat.h"
#include "reports/engine/ReportPainter.h"
#include "reports/rptSzla.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace navseged;

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}

QStringList ertekek(const QString& xml, const QString& element) {
    QStringList out;
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

using actionpdf::pdfToText;

class TypedFigures : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        saved_ = Beall;
        alapadatok(nav);
        ASSERT_TRUE(dir_.isValid());
        Beall.PdfPath = dir_.path();
        Beall.Formatft = QStringLiteral("### ### ##0");
        Beall.Formatdb = QStringLiteral("### ### ##0.##");
        Beall.Szlaforma = 0;
        Beall.Pdfszla = true;
    }
    void TearDown() override {
        Beall = saved_;
        DemoDbTest::TearDown();
    }
    QString Pdf(int szla) {
        const QString path = szlaPdfKeszit(szla, msgAskerOver(nullptr)).valueOr(QString());
        EXPECT_FALSE(path.isEmpty()) << toStdText(sink.lastText());
        const QString text = pdfToText(path);
        EXPECT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        return text;
    }

    NavDouble nav;
    TestMsgSink sink;
    QTemporaryDir dir_;
    TBeall saved_;
};

} // namespace

// A legal name ending in "." goes to the tax authority as it stands; an item
// marked "Szolgáltatás" is reported as a service, a plain one as goods.
TEST_F(TypedFigures, InvoiceDataKeepsTheNameAndReportsAServiceItem) {
    sqlExec(QStringLiteral("UPDATE ugyfel SET ugyfel_nev = 'Tesztelő Bt.' WHERE ugyfel = 1"));
    sqlExec(QStringLiteral("UPDATE tulajdonos SET tulajdonos = 'Példa Kereskedő Kft.'"));
    sqlExec(QStringLiteral("UPDATE cikkszam SET fiktiv = 'I' WHERE cikkszam = 'TOLL-KEK'"));
    const int k = konyvelt("S", 1, {{"A4-80", 1, 1890, 1}, {"TOLL-KEK", 2, 120, 1}});
    bool ok = false;
    const QString xml = szlaXml(k, &ok);
    ASSERT_TRUE(ok) << toStdText(sink.texts().join(" | "));
    EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), navSchemasDir() + "/invoiceData.xsd")), "");
    EXPECT_EQ(ertekek(xml, "customerName"), QStringList{"Tesztelő Bt."}) << toStdText(xml);
    EXPECT_EQ(ertekek(xml, "supplierName"), QStringList{"Példa Kereskedő Kft."}) << toStdText(xml);
    EXPECT_EQ(ertekek(xml, "lineNatureIndicator"), (QStringList{"PRODUCT", "SERVICE"}))
        << toStdText(xml);
}

// A draft keeps the days between its issue date and its due date when it is
// numbered later: made on day D with 8 days to pay and booked 19 days later
// (today), it is due 8 days from today. The stored date, the print and the
// invoice data agree.
TEST_F(TypedFigures, DraftBookedDaysLaterKeepsItsPaymentTerm) {
    struct Case {
        int daysAgo; // the draft's issue date, days before the booking
        int term;    // its due date, days after its issue date
    };
    const Case cases[] = {{19, 8}, {3, 30}, {0, 8}, {5, 0}};
    const QDate today = QDate::fromString(sqlStr("SELECT CURDATE()", ""), Qt::ISODate);
    ASSERT_TRUE(today.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        const int k = piszkozat("S", 1, {{"A4-80", 1, 1000, 1}});
        sqlExec(QStringLiteral("UPDATE szla SET fiztip = 2, fiztip_nev = 'Átutalás', fizetve = "
                               "'N', dat_kiadva = CURDATE() - INTERVAL ? DAY, dat_fizhat = "
                               "CURDATE() - INTERVAL ? DAY + INTERVAL ? DAY WHERE szla = ?"),
                {c.daysAgo, c.daysAgo, c.term, k});
        ASSERT_TRUE(spKonyveles(k));
        const QDate due = today.addDays(c.term);
        EXPECT_EQ(invoiceColumn(k, "dat_kiadva"), today.toString(Qt::ISODate));
        EXPECT_EQ(invoiceColumn(k, "dat_fizhat"), due.toString(Qt::ISODate));
        bool ok = false;
        const QString xml = szlaXml(k, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ertekek(xml, "paymentDate"), QStringList{due.toString(Qt::ISODate)});
        EXPECT_TRUE(Pdf(k).contains(due.toString("yyyy.MM.dd.")));
    }
}

// 1 234,5 stays 1 234.5 on the print, as the invoice data reports it; the
// net of two of them, 2 469, is an amount in whole forints.
TEST_F(TypedFigures, UnitPricePrintsWithItsDecimals) {
    const int k = konyvelt("S", 1, {{"A4-80", 2, 1234.5, 1}, {"TOLL-KEK", 3, 120, 1}});
    const QString text = Pdf(k);
    EXPECT_TRUE(text.contains("1 234.5 ")) << toStdText(text);
    EXPECT_FALSE(text.contains("1 235")) << toStdText(text);
    EXPECT_TRUE(text.contains("2 469")) << toStdText(text);
    // A whole price keeps the money format.
    EXPECT_TRUE(text.contains(QRegularExpression(" 120 +360 "))) << toStdText(text);
    bool ok = false;
    // The invoice data reports the same price (to its fixed decimals).
    EXPECT_EQ(Decimal::parse(ertekek(szlaXml(k, &ok), "unitPrice").first()),
              Decimal::parse("1234.5"));
}

// A margin-scheme line prints its case in the rate column, not "0%".
TEST_F(TypedFigures, MarginSchemeLinePrintsItsCase) {
    const int k = konyvelt("S", 1, {{"A4-80", 1, 5000, 18}, {"TOLL-KEK", 1, 100, 1}});
    auto r = buildSzlaReport(k, {}).value();
    const rpt::Document doc = rpt::layoutReport(*r);
    const QStringList texts = doc.texts(0, 0);
    EXPECT_TRUE(texts.contains("SECOND_HAND")) << toStdText(texts.join(" | "));
    EXPECT_TRUE(texts.contains("27%"));
    EXPECT_FALSE(texts.contains("0%")) << toStdText(texts.join(" | "));
    EXPECT_EQ(
        sqlStr(
            QStringLiteral(
                "SELECT GROUP_CONCAT(afakulcsstr ORDER BY sor) FROM vw_szlaprint WHERE szla = ?"),
            {k}, ""),
        "SECOND_HAND,27%");
}
