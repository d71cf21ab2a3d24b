// Modifying and cancelling documents in the invoice data: their index, line references and the
// chain they start from; EU and foreign-currency invoices.
#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "tests/support/NavDouble.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <thread>

using namespace navseged;

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}

QString xsdPath() {
    return navSchemasDir() + QStringLiteral("/invoiceData.xsd");
}

// Collects every lineNumberReference value in document order, so the comparison also checks order
// and duplicates; an invoice without references gives an empty list. The pattern is static and
// compiled once for all calls.
QList<int> hivatkozasok(const QString& xml) {
    QList<int> out;
    static const QRegularExpression re(
        QStringLiteral("<lineNumberReference>(\\d+)</lineNumberReference>"));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        out << it.next().captured(1).toInt();
    return out;
}

// Returns the text of the first occurrence only. It gives an empty string when the element is
// missing or holds child elements, because the capture admits no '<'. The element name goes into
// the pattern unescaped.
QString xmlElementText(const QString& xml, const QString& element) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    return re.match(xml).captured(1);
}

} // namespace

class OnlineModositasTest : public DemoDbTest {
protected:
    // The base setup runs first, so alapadatok works on the prepared demo database with this
    // fixture's service double.
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    // Quantities of the draft lines of an invoice in line order; an unknown invoice gives an empty
    // list.
    QList<Decimal> Mennyisegek(int szla) {
        QList<Decimal> out;
        for (const QSqlRecord& r : sqlRows(
                 QStringLiteral("SELECT db FROM szla_sor1 WHERE szla = ? ORDER BY sor"), {szla}))
            out << Decimal::fromVariant(r.value(0));
        return out;
    }

    NavDouble nav;
    TestMsgSink sink;
};

// A modification continues the line numbers after the original's lines and
// those of the modifications booked before it; a later modification starts
// from the chain's state, so the chain never goes below zero.
TEST_F(OnlineModositasTest, LineReferencesOfACancellationAndTwoModifications) {
    const int s = konyvelt(
        "S", 1, {{"A4-80", 2, 1890, 1}, {"TOLL-KEK", 10, 120, 1}, {"TUZOGEP", 1, 2490, 1}});
    // A "J" copy with factor -1 negates every quantity of the source: 2, 10, 1 become -2, -10, -1.
    const int j1 = szlaMasol(s, "J", -1);
    ASSERT_GT(j1, 0);
    EXPECT_EQ(Mennyisegek(j1), (QList<Decimal>{-2, -10, -1}));
    // The first modification credits one of the two reams only.
    testdb::adminExec(QStringLiteral("DELETE FROM szla_sor1 WHERE szla = ? AND sor > 1"), {j1});
    // The delete above must run first; otherwise every line, not only the first, would be set to
    // -1.
    sqlExec(QStringLiteral("UPDATE szla_sor1 SET db = -1 WHERE szla = ?"), {j1});
    // Runs after the line edits, so it works on the single remaining line before booking.
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {j1});
    ASSERT_TRUE(spKonyveles(j1));

    // The second one starts from the original and the first modification.
    const int j2 = szlaMasol(s, "J", -1);
    // The copy takes the whole chain: the original's three lines negated plus +1 undoing the first
    // modification's -1. For A4-80 that is 2 - 1 - 2 + 1 = 0.
    EXPECT_EQ(Mennyisegek(j2), (QList<Decimal>{-2, -10, -1, 1}));
    ASSERT_TRUE(spKonyveles(j2));
    // Original, first and second modification together hold nothing.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM (SELECT cikkszam FROM szla_sor WHERE "
                                    "szla IN (?, ?, ?) GROUP BY cikkszam HAVING SUM(db) <> 0) x"),
                     {s, j1, j2}, -1),
              0);

    // A third one starts from nothing left and may not credit more.
    const int j3 = szlaMasol(s, "J", -1);
    // Eight lines: three from the original, one from the first modification and four from the
    // second.
    EXPECT_EQ(Mennyisegek(j3).size(), 8);
    // As copied, the check gives a negative result for this draft.
    EXPECT_LT(sqlInt(QStringLiteral("CALL sp_pirelell(?)"), {j3}, 0), 0);
    sqlExec(QStringLiteral("UPDATE szla_sor1 SET db = db - 1 WHERE szla = ? AND sor = 1"), {j3});
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_pirelell(?)"), {j3}, 0), 28);

    // A second invoice with two lines, so the cancellation's references continue at 3 and 4.
    const int s2 = konyvelt("S", 2, {{"A4-80", 1, 1890, 1}, {"TOLL-KEK", 3, 120, 1}});
    const int w = szlaMasol(s2, "W", -1);
    ASSERT_TRUE(spKonyveles(w));

    struct Case {
        const char* what;
        int szla;
        int original;
        const char* index;
        QList<int> references;
    };
    // Reference numbers follow every line already in the chain. The first modification's one line
    // comes after the original's three, so it is 4. The second modification's four lines come
    // after those four, so they are 5 to 8. Each modification index counts the chain's earlier
    // modifications.
    const Case cases[] = {
        {"first modification", j1, s, "1", {4}},
        {"second modification", j2, s, "2", {5, 6, 7, 8}},
        {"cancellation", w, s2, "1", {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const QString xml = szlaXml(c.szla, &ok);
        // A failed generation is explained by the texts collected in the message sink.
        EXPECT_TRUE(ok) << toStdText(sink.texts().join(" | "));
        EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), xsdPath())), "") << toStdText(xml);
        EXPECT_EQ(xmlElementText(xml, "modificationIndex"), c.index);
        EXPECT_EQ(xmlElementText(xml, "originalInvoiceNumber"),
                  invoiceColumn(c.original, "szlastr"));
        EXPECT_EQ(xmlElementText(xml, "modifyWithoutMaster"), "false");
        EXPECT_EQ(hivatkozasok(xml), c.references) << toStdText(xml);
        // Each referenced line here is a product line, so the PRODUCT marker appears once per
        // reference.
        EXPECT_EQ(xml.count("<lineNatureIndicator>PRODUCT</lineNatureIndicator>"),
                  c.references.size());
    }
}

// Two workstations booking modifications of one invoice at once never give
// two of them the same index.
TEST_F(OnlineModositasTest, ModificationIndexUniqueUnderTwoWorkstations) {
    const int s = konyvelt("S", 1, {{"A4-80", 24, 1890, 1}});
    std::vector<int> drafts;
    // Each credits 2 of the 24, so all twelve fit the invoice.
    for (int i = 0; i < 12; ++i) {
        drafts.push_back(szlaMasol(s, "J", -1));
        sqlExec(QStringLiteral("UPDATE szla_sor1 SET db = -2 WHERE szla = ?"), {drafts.back()});
    }
    std::vector<QString> errors(2);
    // Each thread opens its own named connection and books every second draft. Workstation 0 takes
    // drafts 0, 2, 4 and so on, and workstation 1 takes 1, 3, 5. Each thread writes only its own
    // slot of errors, so the two threads never share a string.
    auto workstation = [&](int n) {
        const QString name = QStringLiteral("munkaallomas%1").arg(n);
        {
            QSqlDatabase db = openNamedConnection(name, params);
            for (size_t i = n; i < drafts.size(); i += 2) {
                QStringList h;
                numbering::hivas(db, QStringLiteral("CALL sp_konyveles(?)"), {drafts[i]}, h);
                for (const QString& e : h)
                    errors[n] += e + QLatin1Char(' ');
            }
            // The inner scope destroys the connection handle before removeDatabase, which Qt needs
            // so that no handle of that name is still in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
    EXPECT_EQ(toStdText(errors[0] + errors[1]), "");
    QList<int> indexes;
    for (int k : drafts) {
        EXPECT_EQ(invoiceColumn(k, "konyvelve"), "I");
        indexes << invoiceColumn(k, "modositdb").toInt();
    }
    // Sorted, the indexes must be exactly 1 to 12: no index is repeated and none is skipped,
    // whatever order the bookings ran in.
    std::sort(indexes.begin(), indexes.end());
    QList<int> expected;
    for (int i = 1; i <= 12; ++i)
        expected << i;
    EXPECT_EQ(indexes, expected);
}

// Modifications of an invoice kept elsewhere count per its number, and one
// without the original's number is not booked (it could never be reported).
TEST_F(OnlineModositasTest, ModificationsWithoutOriginalCountPerNumber) {
    // Builds a draft credit note marked as having no original in the system. It sets the index to
    // 1 and names the original by the given number.
    auto kezi = [](const QString& eredeti) {
        const int k = piszkozat("J", 1, {{"A4-80", -1, 1890, 1}});
        sqlExec(QStringLiteral("UPDATE szla SET elozmenynelkul = 'I', modositdb = 1, eredetistr = "
                               "? WHERE szla = ?"),
                {eredeti, k});
        return k;
    };
    const int a1 = kezi("KEZI-0001");
    const int b1 = kezi("KEZI-0002");
    const int a2 = kezi("KEZI-0001");
    for (int k : {a1, b1, a2})
        ASSERT_TRUE(spKonyveles(k));
    EXPECT_EQ(invoiceColumn(a1, "modositdb"), "1");
    EXPECT_EQ(invoiceColumn(b1, "modositdb"), "1");
    // The draft was set to 1, but booking counts per original number. This is the second
    // modification of KEZI-0001, so it becomes 2, while KEZI-0002's first stays 1.
    EXPECT_EQ(invoiceColumn(a2, "modositdb"), "2");
    bool ok = false;
    const QString xml = szlaXml(a2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), xsdPath())), "") << toStdText(xml);
    EXPECT_EQ(xmlElementText(xml, "modifyWithoutMaster"), "true");
    EXPECT_EQ(hivatkozasok(xml), QList<int>{2});

    // With an empty original number, booking throws and the draft stays unbooked ("N").
    const int nincs = kezi("");
    EXPECT_ANY_THROW(spKonyveles(nincs));
    EXPECT_EQ(invoiceColumn(nincs, "konyvelve"), "N");
}

// What the service and the law ask of an invoice's data, case by case,
// each document checked against the published schema.
TEST_F(OnlineModositasTest, InvoiceDataOfEuForeignCurrencyAndServiceInvoices) {
    struct Case {
        const char* what;
        // Each case builds and books its invoice when called and returns its key.
        std::function<int()> make;
        QStringList mustContain;
    };
    const Case cases[] = {
        {"intra-community supply",
         [] {
             return konyvelt("S", 11, {{"A4-80", 10, 4.5, 8}});
         },
         {"<communityVatNumber>HU12345676</communityVatNumber>",
          "<communityVatNumber>DE123456789</communityVatNumber>", "<case>KBAET</case>",
          "<lineNatureIndicator>PRODUCT</lineNatureIndicator>"}},
        {"foreign currency, rate with six decimals",
         [] {
             const int k = piszkozat("S", 1, {{"A4-80", 2, 10, 1}});
             // The rate must reach the XML with all six decimals, unrounded.
             sqlExec(QStringLiteral(
                         "UPDATE szla SET vat = 'EUR', vatszorzo = 395.123456 WHERE szla = ?"),
                     {k});
             EXPECT_TRUE(spKonyveles(k));
             return k;
         },
         {"<currencyCode>EUR</currencyCode>", "<exchangeRate>395.123456</exchangeRate>"}},
        {"service line",
         [] {
             const int k = piszkozat("S", 1, {{"TOLL-KEK", 1, 5000, 1}});
             // Marking the line with an SZJ code turns its nature from product to service.
             sqlExec(QStringLiteral(
                         "UPDATE szla_sor1 SET kodtipus = 'SZJ', vtsz = '7112' WHERE szla = ?"),
                     {k});
             EXPECT_TRUE(spKonyveles(k));
             return k;
         },
         {"<lineNatureIndicator>SERVICE</lineNatureIndicator>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The factory runs inside the loop, so failures inside it are reported under this case's
        // trace.
        const int k = c.make();
        bool ok = false;
        const QString xml = szlaXml(k, &ok);
        EXPECT_TRUE(ok) << toStdText(sink.texts().join(" | "));
        EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), xsdPath())), "") << toStdText(xml);
        for (const QString& part : c.mustContain)
            EXPECT_TRUE(xml.contains(part)) << toStdText(part) << "\n" << toStdText(xml);
    }
    // None of the three cases may have shown a message to the user.
    EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
}

// The deduction line of a final invoice dates the advance by its payment.
TEST_F(OnlineModositasTest, AdvancePaymentDateIsTheDayTheAdvanceWasPaid) {
    const int eloleg = piszkozat("E", 1, {{"ELOLEG", 1, 100000, 1}});
    sqlExec(
        QStringLiteral("UPDATE szla SET fizetve = 'I', dat_fizetve = '2026-01-02' WHERE szla = ?"),
        {eloleg});
    ASSERT_TRUE(spKonyveles(eloleg));
    // The issue date must differ from the payment date; otherwise the last check could not tell
    // which date the XML took.
    ASSERT_NE(invoiceColumn(eloleg, "dat_kiadva"), "2026-01-02");
    const int k = piszkozat("S", 1, {{"TUZOGEP", 50, 2490, 1}, {"ELOLEG", -1, 100000, 1}});
    // Links the final invoice's deduction line to the advance invoice, which is where the payment
    // date is read from.
    sqlExec(QStringLiteral(
                "UPDATE szla_sor1 SET elolegszla = ? WHERE szla = ? AND cikkszam = 'ELOLEG'"),
            {eloleg, k});
    ASSERT_TRUE(spKonyveles(k));
    bool ok = false;
    const QString xml = szlaXml(k, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(toStdText(navXsdErrors(xml.toUtf8(), xsdPath())), "") << toStdText(xml);
    EXPECT_EQ(xmlElementText(xml, "advancePaymentDate"), "2026-01-02");
}
