// Webshop orders: an export with two Param columns, mixed VAT rates, a new item, a variant in
// brackets and hostile text loaded with bound values; the order invoiced once with the net
// prices from each item's own rate and the shipping line; a broken line loads nothing.

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/UnasImport.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// One export line of 43 columns (two Param columns after the item name).
QByteArray line(const QByteArray& order, const QByteArray& code, const QByteArray& name,
                const QByteArray& qty, const QByteArray& gross, const QByteArray& fee) {
    // Indexes that are not assigned stay empty, which gives empty columns between the tabs.
    QList<QByteArray> f(43);
    f[0] = "\"Kiss P\xc3\xa9ter\"";
    f[1] = order;
    f[2] = code;
    f[3] = name;
    f[4] = qty;
    f[5] = "2026-12-01";
    f[6] = "HUF";
    f[7] = "0";
    f[8] = gross;
    f[10] = fee;
    f[18] = "\"Utánvét\"";
    f[25] = "1011";
    f[26] = "\"Budapest\"";
    f[27] = "\"F\xc5\x91 utca 1.\"";
    // The two Param values go in right after the item name (index 3). This shifts quantity and
    // every later field by two, so the line has 45 columns, like the header.
    QList<QByteArray> withParams = f.mid(0, 4);
    withParams << "\"sz\xc3\xadn\""
               << "\"m\xc3\xa9ret\"";
    withParams << f.mid(4);
    return withParams.join('\t') + "\r\n";
}

// There are 45 titles; indexes 4 and 5 name the Param columns, at the positions where line() puts
// the variant values.
QByteArray header() {
    QList<QByteArray> h;
    for (int i = 0; i < 45; ++i)
        h << "Oszlop" + QByteArray::number(i);
    h[4] = "Param: szín";
    h[5] = "Param: méret";
    return h.join('\t') + "\r\n";
}

class UnasTest : public DemoDbTest {
protected:
    // Two items at their own VAT rates, 5 and 27, plus one customer. customer keeps its generated
    // key so orders can be assigned to it later.
    void SetUp() override {
        DemoDbTest::SetUp();
        sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs) "
                               "VALUES ('K5', 'Könyv', 3, 5), ('T27', 'Toll', 1, 27)"));
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfelkod, ugyfel_nev) VALUES (99001, 'Kiss Péter')"));
        customer = sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = 99001"), 0);
    }
    // Each call writes over the same path, so a second load reads the latest bytes.
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath("rendeles.txt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    TestMsgSink sink;
    int customer = 0;
};

} // namespace

TEST_F(UnasTest, MixedRatesInvoicedWithTheirOwnNetPrices) {
    // Three lines of R-1 and one of R-2. The third has an unknown code and a name with an
    // apostrophe, two backslashes and doubled quotes inside the quoted field.
    const QString path = write(
        header() +
        line("\"R-1\"", "\"K5\"", "\"K\xc3\xb6nyv [kem\xc3\xa9ny]\"", "2", "1050", "1270") +
        line("\"R-1\"", "\"T27\"", "\"Toll\"", "1", "1270", "1270") +
        line("\"R-1\"", "\"UJ-1\"", "\"O'Brien \\\\ \"\"k\xc3\xa9k\"\"\"", "1", "2540", "1270") +
        line("\"R-2\"", "\"T27\"", "\"Toll\"", "3", "1270", ""));
    const Result<int> loaded = unasBetolt(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    // The value is the number of stored lines.
    ASSERT_EQ(loaded.value(), 4);
    // The same export again adds nothing.
    EXPECT_EQ(unasBetolt(path).valueOr(-1), 0);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM unas"), 0), 4);
    // Hostile text stays as it stood, the variant in its own place.
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT termek_nev FROM unas WHERE cikkszam = 'UJ-1'"), QString()),
        QStringLiteral("O'Brien \\\\ \"kék\""));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM fiztip WHERE fiztip_nev = 'Utánvét'"), 0),
              1);

    // A new customer starts from the order: 27 fields, the name, the next code, the
    // currency, VAT-liable, the payment method, Hungary and the billing address.
    const auto first = sqlRows(QStringLiteral("SELECT * FROM unas ORDER BY unas LIMIT 1"));
    ASSERT_EQ(first.size(), 1);
    // The prefill is tab-separated. Positions 0–4 and 10–14 are checked here; the code at position
    // 1 is 0 in this database.
    const QStringList prefill = unasUgyfelElotoltes(first.constFirst()).split(QLatin1Char('\t'));
    ASSERT_EQ(prefill.size(), 27);
    EXPECT_EQ(prefill.mid(0, 5).join(QLatin1Char('|')),
              QStringLiteral("Kiss Péter|0|HUF|I|Utánvét"));
    EXPECT_EQ(prefill.mid(10, 5).join(QLatin1Char('|')),
              QStringLiteral("HU|1011|Budapest||Fő utca 1."));

    // Invoicing fails until the order has a customer, and fails again after a success, so each
    // order is invoiced once.
    const Result<int> noCustomer = unasSzamlaz(QStringLiteral("R-1"));
    EXPECT_FALSE(noCustomer.ok());
    EXPECT_EQ(noCustomer.error(), QStringLiteral("Nincs megadva ügyfél"));
    sqlExec(QStringLiteral("UPDATE unas SET ugyfel = ? WHERE rendelesszam = 'R-1'"), {customer});
    const Result<int> invoiced = unasSzamlaz(QStringLiteral("R-1"));
    ASSERT_TRUE(invoiced.ok()) << invoiced.error().toStdString();
    const int key = invoiced.value();
    ASSERT_GT(key, 0);
    const Result<int> again = unasSzamlaz(QStringLiteral("R-1"));
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.error(), QStringLiteral("Ez már számlázva lett."));

    docdata::DocumentStore store;
    const auto lines = store.lines(key, false);
    // Three item lines plus one shipping line. Every R-1 line carries fee 1270, yet only one
    // shipping line appears.
    ASSERT_EQ(lines.size(), 4);
    // Gross 1050 at the item's 5 %: net 1000; gross 1270 at 27 %: net 1000; the new item and
    // the shipping fee at 27 %: 2000 and 1000.
    const QStringList expected = {"K5|Könyv|kemény|5|1000.00|2.00", "T27|Toll||27|1000.00|1.00",
                                  "UJ-1|O'Brien \\\\ \"kék\"||27|2000.00|1.00",
                                  "|Szállítási díj||27|1000.00|1.00"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QStringList({lines[i].item, lines[i].name, lines[i].remark,
                               lines[i].vatRate.toShortString(), lines[i].net.toString(2),
                               lines[i].quantity.toString(2)})
                      .join(QLatin1Char('|')),
                  expected[i]);
    // Net 2×1000 + 1000 + 2000 + 1000 = 6000. VAT 100 + 270 + 540 + 270 = 1180. Gross 7180.
    const docdata::Totals t = store.totals(key, false);
    EXPECT_EQ(t.net.toString(2), QStringLiteral("6000.00"));
    EXPECT_EQ(t.vat.toString(2), QStringLiteral("1180.00"));
    EXPECT_EQ(t.gross.toString(2), QStringLiteral("7180.00"));
    // The new item was created with VAT code 1, like T27. Its net 2000 equals 2540 / 1.27.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(afakod, '|', brutto, '|', netto) FROM cikkszam "
                                    "WHERE cikkszam = 'UJ-1'"),
                     QString()),
              QStringLiteral("1|2540.000000|2000.000000"));
    // Only R-1's three rows are marked done and linked to the invoice; the R-2 row stays open.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM unas WHERE rendelesszam = 'R-1' AND "
                                    "kesz = 'I' AND szla = ?"),
                     {key}, 0),
              3);
}

TEST_F(UnasTest, ABrokenLineLoadsNothing) {
    QByteArray bytes = header() + line("\"R-9\"", "\"T27\"", "\"Toll\"", "1", "1270", "");
    bytes += line("\"R-9\"", "\"K5\"", "\"K\"", "1,5x", "1050", "");
    const Result<int> notANumber = unasBetolt(write(bytes));
    EXPECT_FALSE(notANumber.ok());
    EXPECT_EQ(notANumber.error(),
              QStringLiteral("3. sor, [mennyiseg]: „1,5x” nem szám. Semmi nem került "
                             "betöltésre."));
    // A line of two columns fails on its column count before any value is read.
    const QByteArray shortLine = header() + "\"R-8\"\t\"T27\"\r\n";
    const Result<int> tooShort = unasBetolt(write(shortLine));
    EXPECT_FALSE(tooShort.ok());
    EXPECT_TRUE(tooShort.error().startsWith(QStringLiteral("2. sor: 2 oszlop van benne, 43 kell.")))
        << tooShort.error().toStdString();
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM unas"), -1), 0);
}
