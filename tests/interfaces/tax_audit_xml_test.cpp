// The tax-audit invoice XML: files that the published schema accepts in both code pages,
// amounts worked out by hand, hostile names kept exactly, and invoices the schema would
// refuse named before any file is written.

#include "interfaces/NavXml.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/TestDb.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

class NavXmlTest : public DemoDbTest {
protected:
    navxml::Selection all() const {
        navxml::Selection s;
        s.firstKey = sqlInt(QStringLiteral("SELECT MIN(szla) FROM szla"), 0);
        s.lastKey = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
        return s;
    }
    QTemporaryDir dir;
};

// Every text of the elements named Tag, in file order.
QStringList texts(const QByteArray& xml, const QString& tag) {
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == tag)
            out << r.readElementText();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

int elements(const QByteArray& xml, const QString& tag) {
    int n = 0;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == tag)
            ++n;
    return n;
}

} // namespace

// The demo's six booked invoices in UTF-8 and in ANSI. Invoice 1's first
// line: 20 packs at 1 890 = 37 800 net, 27 % of it 10 206, gross 48 006.
TEST_F(NavXmlTest, DemoInvoicesValidateInBothCodePages) {
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        const QString path = dir.filePath(utf8 ? "u.xml" : "a.xml");
        const navxml::Result r = navxml::writeNavXmlFile(all(), utf8, path, QDate(2026, 12, 1));
        ASSERT_TRUE(r.problems.isEmpty()) << navxml::problemText(r.problems).toStdString();
        EXPECT_EQ(r.invoices, 6);
        EXPECT_EQ(exports::xsdValidationErrors(path), QString());
        const QByteArray bytes = exports::readFileBytes(path);
        EXPECT_TRUE(bytes.startsWith(utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                          : "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\r\n"));
        EXPECT_TRUE(bytes.contains("\r\n  <export_datuma>2026-12-01</export_datuma>\r\n"));
        EXPECT_TRUE(bytes.contains("\r\n  <export_szla_db>6</export_szla_db>\r\n"));
        EXPECT_TRUE(bytes.contains("\r\n      <menny>20.00</menny>\r\n"
                                   "      <mertekegys>csomag</mertekegys>\r\n"
                                   "      <nettoar>37800.00</nettoar>\r\n"
                                   "      <nettoegysar>1890.00</nettoegysar>\r\n"
                                   "      <adokulcs>27.00</adokulcs>\r\n"
                                   "      <adoertek>10206.00</adoertek>\r\n"
                                   "      <bruttoar>48006.00</bruttoar>\r\n"));
        // "Golyóstoll": ó is 0xF3 in ISO-8859-2, two bytes in UTF-8.
        EXPECT_TRUE(bytes.contains(utf8 ? "Goly\xc3\xb3stoll" : "Goly\xf3stoll"));
        // Every line ends with CR LF.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_TRUE(bytes.endsWith("</szamlak>\r\n"));
    }
}

// A buyer whose name and street hold quotes, an ampersand, angle brackets,
// a semicolon, a line break, "ő" and "€": the file validates in both code
// pages and the parsed values equal the stored ones; the ANSI file carries
// "€" (outside ISO-8859-2) as a character reference. Lines at three rates
// and one at 0 % (written without rate and VAT).
TEST_F(NavXmlTest, HostileTextSurvivesBothCodePages) {
    const QString name = QStringLiteral("Kovács \"Ő\" & <Társa>; Kft.\nRészleg € 'B'");
    const QString street = QStringLiteral("Fő <utca> & \"tér\"");
    const int c = exports::makeCustomer(name, QStringLiteral("1011"), QStringLiteral("Budapest"),
                                        street, QStringLiteral("12345676-2-41"));
    const int key = exports::makeBookedDocument(
        DocKind::Invoice, c,
        {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír; \"fehér\" & <A4>"),
                               "2", "1000", 1),
         exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Könyv"), "3", "100", 3),
         exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Szállás"), "1", "500", 2),
         exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Export"), "1", "50", 4)});
    navxml::Selection s;
    s.firstKey = s.lastKey = key;
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        const QString path = dir.filePath(utf8 ? "u.xml" : "a.xml");
        const navxml::Result r = navxml::writeNavXmlFile(s, utf8, path, QDate(2026, 12, 1));
        ASSERT_TRUE(r.problems.isEmpty()) << navxml::problemText(r.problems).toStdString();
        EXPECT_EQ(exports::xsdValidationErrors(path), QString());
        const QByteArray bytes = exports::readFileBytes(path);
        EXPECT_EQ(texts(bytes, QStringLiteral("nev")).value(1), name);
        EXPECT_EQ(texts(bytes, QStringLiteral("kozterulet_neve")).value(1), street);
        EXPECT_EQ(texts(bytes, QStringLiteral("termeknev")).value(0),
                  QStringLiteral("Papír; \"fehér\" & <A4>"));
        if (!utf8) {
            EXPECT_TRUE(bytes.contains("&#8364;"));
        }
        // 2 000 at 27 % = 540; 300 at 5 % = 15; 500 at 18 % = 90; 50 at 0 %.
        EXPECT_EQ(texts(bytes, QStringLiteral("adokulcs")),
                  (QStringList{"27.00", "5.00", "18.00", "5.00", "18.00", "27.00"}));
        EXPECT_EQ(texts(bytes, QStringLiteral("adoertek")),
                  (QStringList{"540.00", "15.00", "90.00", "15.00", "90.00", "540.00"}));
        EXPECT_EQ(texts(bytes, QStringLiteral("bruttoarossz")), QStringList{"3495.00"});
    }
}

// Invoices the schema would refuse: a buyer without a street, a buyer tax
// number of four characters. Both are named with their problem; the target file
// that was there stays as it was, and no other file is left in the folder.
TEST_F(NavXmlTest, RefusedInvoicesAreNamedAndNothingIsWritten) {
    const int noStreet =
        exports::makeCustomer(QStringLiteral("Cím Nélküli Bt."), QStringLiteral("1011"),
                              QStringLiteral("Budapest"), QString());
    const int longName = exports::makeCustomer(QStringLiteral("Rövid Adószám Kft."),
                                               QStringLiteral("1011"), QStringLiteral("Budapest"),
                                               QStringLiteral("Fő"), QStringLiteral("1234"));
    const int a = exports::makeBookedDocument(
        DocKind::Invoice, noStreet,
        {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"), "1", "10", 1)});
    const int b = exports::makeBookedDocument(
        DocKind::Invoice, longName,
        {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"), "1", "10", 1)});
    const QString path = dir.filePath("audit.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    navxml::Selection s;
    s.firstKey = a;
    s.lastKey = b;
    const navxml::Result r = navxml::writeNavXmlFile(s, true, path, QDate(2026, 12, 1));
    EXPECT_FALSE(r.written());
    ASSERT_EQ(r.problems.size(), 2);
    const QString na = sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {a}, {});
    const QString nb = sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {b}, {});
    EXPECT_EQ(r.problems[0].invoice, na);
    EXPECT_EQ(r.problems[0].text, QStringLiteral("A vevő címe (közterület neve) hiányzik"));
    EXPECT_EQ(r.problems[1].invoice, nb);
    EXPECT_EQ(r.problems[1].text, QStringLiteral("A vevő adószáma: legalább 8 karakter kell"));
    EXPECT_TRUE(navxml::problemText(r.problems).contains(na));
    EXPECT_EQ(exports::readFileBytes(path), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"audit.xml"});

    // A range without invoices writes nothing either.
    s.firstKey = s.lastKey = 999999;
    const navxml::Result none = navxml::writeNavXmlFile(s, true, dir.filePath("none.xml"), QDate());
    EXPECT_FALSE(none.written());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.xml")));
}

// The payment filter narrows the invoices and their count; the range's
// first and last numbers stay those of the whole range.
TEST_F(NavXmlTest, PaymentFilterNarrowsTheInvoices) {
    navxml::Selection s = all();
    s.paymentType = 1; // cash
    const int cash = sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_navszla1 WHERE fiztip = 1"), 0);
    ASSERT_GT(cash, 0);
    const QString path = dir.filePath("cash.xml");
    const navxml::Result r = navxml::writeNavXmlFile(s, true, path, QDate(2026, 12, 1));
    ASSERT_TRUE(r.written()) << navxml::problemText(r.problems).toStdString();
    EXPECT_EQ(r.invoices, cash);
    const QByteArray bytes = exports::readFileBytes(path);
    EXPECT_EQ(texts(bytes, QStringLiteral("export_szla_db")), QStringList{QString::number(cash)});
    EXPECT_EQ(elements(bytes, QStringLiteral("szamla")), cash);
    EXPECT_EQ(texts(bytes, QStringLiteral("kezdo_szla_szam")),
              QStringList{sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = 1"), {})});
    EXPECT_EQ(exports::xsdValidationErrors(path), QString());
}
