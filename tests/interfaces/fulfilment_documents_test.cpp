// Fulfilment and the data-only modifying document through the document store: a proforma
// fulfilled from four workstations at once makes one invoice with its lines; an advance invoice
// is fulfilled again only when asked; the modifying document records its corrections, its
// invoice data passes the published schema as a modification of the original, and its index is
// unique when two workstations book modifications of one invoice at once.
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "tests/support/NavDouble.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace navseged;

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString xmlElementText(const QString& xml, const QString& element) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    return re.match(xml).captured(1);
}

class PaymentsDokumentumok : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    static QString lines(int szla, const QString& table) {
        return sqlStr(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT(cikkszam, ' ', CAST(db AS SIGNED)) ORDER BY "
                           "sor) FROM %1 WHERE szla = ?")
                .arg(table),
            {szla}, "");
    }
    NavDouble nav;
    TestMsgSink sink;
};

TEST_F(PaymentsDokumentumok, AProformaFulfilledFromFourWorkstationsAtOnceMakesOneInvoice) {
    const int p = konyvelt("P", 1, {{"A4-80", 2, 1890, 1}, {"TOLL-KEK", 10, 120, 1}});
    ASSERT_GT(p, 0);
    const int before = sqlInt("SELECT COUNT(*) FROM szla", 0);
    std::atomic<int> made{0};
    const QStringList errors =
        numbering::parhuzamosan(params, 4, [&](int, QSqlDatabase& db, QStringList& out) {
            try {
                if (docdata::DocumentStore(db).fulfil(p, "S", false, "teszt") > 0)
                    ++made;
            } catch (const std::exception& e) {
                out << e.what();
            }
        });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla", 0), before + 1);
    const int s = sqlInt("SELECT MAX(szla) FROM szla", 0);
    EXPECT_EQ(invoiceColumn(s, "szlatip"), "S");
    EXPECT_EQ(invoiceColumn(s, "konyvelve"), "N");
    EXPECT_EQ(invoiceColumn(p, "teljesult"), "I");
    EXPECT_EQ(lines(s, "szla_sor1"), "A4-80 2,TOLL-KEK 10");
    // The header is the sum of its lines, and gross = net + VAT.
    EXPECT_EQ(invoiceColumn(s, "brutto"), invoiceColumn(p, "brutto"));
    EXPECT_EQ(sqlStr("SELECT CONCAT(h.netto = o.netto, h.afa = o.afa, h.brutto = h.netto + h.afa) "
                     "FROM szla h JOIN vw_szlaosszeg1 o ON (o.szla = h.szla) WHERE h.szla = ?",
                     {s}, ""),
              "111");
    // Fulfilled: a second try makes nothing, unless asked for again.
    docdata::DocumentStore store;
    EXPECT_EQ(store.fulfil(p, "S", false, "teszt"), 0);
    EXPECT_GT(store.fulfil(p, "E", true, "teszt"), s);
    // A draft is not fulfilled: it is booked first by the command.
    const int draft = piszkozat("A", 1, {{"A4-80", 1, 1890, 1}});
    EXPECT_THROW(store.fulfil(draft, "S", false, "teszt"), SqlError);
    EXPECT_EQ(invoiceColumn(draft, "teljesult"), "N");
}

TEST_F(PaymentsDokumentumok, TheModifyingDocumentRecordsItsCorrectionAndReportsAsAModification) {
    const int s = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    docdata::DocumentStore store;
    const int x = store.makeDataCorrection(s, "teszt");
    ASSERT_GT(x, s);
    EXPECT_EQ(invoiceColumn(x, "szlatip"), "X");
    EXPECT_EQ(invoiceColumn(x, "eredeti"), QString::number(s));
    // Its lines are the invoice's with no quantity: every amount is 0.
    EXPECT_EQ(lines(x, "szla_sor1"), "A4-80 0");
    EXPECT_TRUE(Decimal::fromVariant(invoiceColumn(x, "brutto")).isZero())
        << invoiceColumn(x, "brutto").toStdString();
    // The name, then the tax number: both columns change, the record is the
    // last one's; a correct value is kept to 99 characters.
    docdata::Correction name{1, "Vevő neve", QString("Új Név Kft.")};
    name.customerName = QString("Új Név Kft.");
    ASSERT_TRUE(store.recordCorrection(x, name).ok());
    const QString longValue = QString(120, QLatin1Char('7'));
    docdata::Correction tax{2, "Vevő adószáma", longValue};
    tax.taxNumber = QString("87654321-2-42");
    ASSERT_TRUE(store.recordCorrection(x, tax).ok());
    EXPECT_EQ(invoiceColumn(x, "ugyfel_nev"), "Új Név Kft.");
    EXPECT_EQ(invoiceColumn(x, "adoszam"), "87654321-2-42");
    EXPECT_EQ(invoiceColumn(x, "szlamodadat"), "2");
    EXPECT_EQ(invoiceColumn(x, "helyesertek"), longValue.left(99));
    // The address: the correct value is the text the new parts give.
    docdata::Correction address{4, "Vevő címe", std::nullopt};
    docdata::BuyerAddress parts;
    parts.postCode = "6720";
    parts.city = "Szeged";
    parts.street = "Kárász";
    parts.streetKind = "utca";
    parts.houseNumber = "5";
    address.address = parts;
    ASSERT_TRUE(store.recordCorrection(x, address).ok());
    EXPECT_EQ(invoiceColumn(x, "helyesertek"), "6720 Szeged, Kárász utca 5");

    ASSERT_TRUE(spKonyveles(x));
    EXPECT_EQ(invoiceColumn(x, "modositdb"), "1");
    bool ok = false;
    const QString xml = szlaXml(x, &ok);
    EXPECT_TRUE(ok) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(navXsdErrors(xml.toUtf8(), navSchemasDir() + "/invoiceData.xsd").toStdString(), "")
        << xml.toStdString();
    EXPECT_EQ(xmlElementText(xml, "originalInvoiceNumber"), invoiceColumn(s, "szlastr"));
    EXPECT_EQ(xmlElementText(xml, "modificationIndex"), "1");
    // Booked: no more corrections.
    EXPECT_EQ(store.recordCorrection(x, {8, "Megjegyzés", QString("x")}).error(),
              "Az okirat már le van zárva, nem módosítható.");
    // Only an original, booked, not cancelled invoice gets one.
    EXPECT_THROW(store.makeDataCorrection(x, "teszt"), SqlError);
}

TEST_F(PaymentsDokumentumok, ModifyingDocumentsBookedFromTwoWorkstationsGetDistinctIndexes) {
    const int s = konyvelt("S", 1, {{"A4-80", 2, 1890, 1}});
    docdata::DocumentStore store;
    QList<int> xs;
    for (int i = 0; i < 6; ++i) {
        xs << store.makeDataCorrection(s, "teszt");
        docdata::Correction remark{8, "Megjegyzés", QString("m%1").arg(i)};
        remark.remark = QString("m%1").arg(i);
        ASSERT_TRUE(store.recordCorrection(xs.back(), remark).ok());
    }
    const QStringList errors =
        numbering::parhuzamosan(params, 2, [&](int n, QSqlDatabase& db, QStringList& out) {
            for (int i = n; i < xs.size(); i += 2)
                numbering::hivas(db, QStringLiteral("CALL sp_konyveles(?)"), {xs[i]}, out);
        });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QStringList indexes;
    for (int x : xs)
        indexes << invoiceColumn(x, "modositdb");
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, QStringList({"1", "2", "3", "4", "5", "6"}));
}

} // namespace
