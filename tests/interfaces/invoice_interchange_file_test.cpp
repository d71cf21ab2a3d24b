// The invoice interchange file and the tax-audit XML read back: a byte-exact file in
// Windows-1250 with CR LF, documents of every kind written and read back equal, text the
// format cannot carry refused, a file loaded twice refused, and the import folder.

#include "foundation/settings/Beall.h"
#include "interfaces/NavImport.h"
#include "interfaces/NavXml.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using docdata::DocumentStore;

class SzlaFajlTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        Beall = TBeall{};
        Beall.Felhasznalo = QStringLiteral("teszt");
    }
    void TearDown() override {
        Beall = TBeall{};
        DemoDbTest::TearDown();
    }
    // A draft of Kind for the customer with a 27 % and a 5 % line, its dates,
    // reference and remark set.
    int draft(DocKind kind, int customer) {
        DocumentStore store;
        docdata::NewDocument head;
        head.kind = kind;
        head.customer = customer;
        head.user = QStringLiteral("teszt");
        docdata::DocumentLine a = exports::documentLine(
            QStringLiteral("A4-80"), QStringLiteral("Papír \"fehér\""), "2", "1890", 1);
        a.remark = QStringLiteral("első\nmásodik");
        const int key = store.create(
            head, {a, exports::documentLine(QStringLiteral("BILL-HU"),
                                            QStringLiteral("Billentyűzet"), "1.5", "100.5", 3)});
        auto d = headerreads::readHeader(store, key);
        d->fulfilled = QDate(2026, 11, 3);
        d->due = QDate(2026, 11, 11);
        d->reference = QStringLiteral("REF-1");
        d->remark = QStringLiteral("Első sor\nMásodik = sor");
        EXPECT_TRUE(store.saveHeader(*d).ok());
        return key;
    }
    int hostileCustomer() {
        return exports::makeCustomer(QStringLiteral("Kovács \"Ő\" & Társa € Kft."),
                                     QStringLiteral("1011"), QStringLiteral("Budapest"),
                                     QStringLiteral("Fő"), QStringLiteral("12345676-2-41"));
    }
    // What must come back equal: the party, the lines and the totals.
    struct Shape {
        int customer;
        QString customerName, currency, rate, remark;
        QStringList lines;
        QString net, vat, gross;
    };
    static Shape shape(int key) {
        DocumentStore store;
        const auto d = headerreads::readHeader(store, key);
        EXPECT_TRUE(d.has_value());
        Shape s{d->customer,
                d->customerName,
                d->currency,
                d->rate.toString(),
                d->remark.value_or(QString()),
                {},
                {},
                {},
                {}};
        for (const auto& l : store.lines(key, d->booked))
            s.lines << l.name + "|" + l.quantity.toString(3) + "|" + l.unitPrice.toString(2) + "|" +
                           l.vatRate.toString(2) + "|" + l.remark;
        const docdata::Totals t = store.totals(key, d->booked);
        s.net = t.net.toString(2);
        s.vat = t.vat.toString(2);
        s.gross = t.gross.toString(2);
        return s;
    }
    static void expectEqual(const Shape& a, const Shape& b) {
        EXPECT_EQ(a.customer, b.customer);
        EXPECT_EQ(a.customerName, b.customerName);
        EXPECT_EQ(a.currency, b.currency);
        EXPECT_EQ(a.lines, b.lines);
        EXPECT_EQ(a.net, b.net);
        EXPECT_EQ(a.vat, b.vat);
        EXPECT_EQ(a.gross, b.gross);
    }
    QTemporaryDir dir;
};

} // namespace

// The file of a two-line draft, worked out from the data typed above (an
// invoice is to be reported online from its creation):
// Windows-1250 bytes (á E1, Ő D5, € 80, ő F5, ű FB, é E9, Ü DC), CR LF
// after every line, line breaks of the remarks as "\r\n".
TEST_F(SzlaFajlTest, InterchangeFileIsByteExact) {
    const int key = draft(DocKind::Invoice, hostileCustomer());
    const QString path = dir.filePath("sz.szla");
    const Result<void> written = szlaExportFajl(key, path);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    QByteArray bytes = exports::readFileBytes(path);
    // The file's identity is a checksum; it is checked on its own.
    const QRegularExpression id(QStringLiteral("szlaimpid=([0-9]+)\r\n"));
    const auto m = id.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toLongLong(), 0);
    bytes.replace(m.captured(0).toLatin1(), "szlaimpid=ID\r\n");
    const QByteArray expected =
        "szlatip=S\r\n"
        "szlaimpid=ID\r\n"
        "ugyfel=0;Kov\xe1"
        "cs \"\xd5\" & T\xe1rsa \x80 Kft.;;;;HU;1011;Budapest;F\xf5;;;;;"
        "12345676-2-41;;2;0.00;0;HUF;I;N\r\n"
        "valuta=HUF;1.000000\r\n"
        "teljdatum=2026-11-03\r\n"
        "fizhatdatum=2026-11-11\r\n"
        "rendszam=\r\n"
        "hivatkozas=REF-1\r\n"
        "fa=N\r\n"
        "eredeti=0\r\n"
        "pirelell=1\r\n"
        "fiztip=2\r\n"
        "eredetistr=\r\n"
        "megjegyzes=Els\xf5 sor\\r\\nM\xe1sodik = sor\r\n"
        "sor=A4-80;Pap\xedr \"feh\xe9r\";2.000;1890.000000;els\xf5\\r\\nm\xe1sodik;0.000000;;"
        "csomag;PAPIR;27.00\r\n"
        "sor=BILL-HU;Billenty\xfbzet;1.500;100.500000;;0.000000;;db;IT;5.00\r\n";
    EXPECT_EQ(bytes, expected);
}

// Documents of every kind, a foreign-currency one among them, written and
// read back: the new drafts equal the originals; the same file again is
// refused and makes nothing.
TEST_F(SzlaFajlTest, EveryKindRoundTrips) {
    const int customer = hostileCustomer();
    QList<int> keys;
    for (DocKind kind :
         {DocKind::Invoice, DocKind::EditableInvoice, DocKind::Advance, DocKind::Proforma,
          DocKind::Offer, DocKind::DeliveryNote, DocKind::Voucher})
        keys << draft(kind, customer);
    // A booked demo invoice in euros and a modifying invoice of one kept
    // elsewhere.
    keys << sqlInt(QStringLiteral("SELECT MIN(szla) FROM szla WHERE vat = 'EUR' AND konyvelve = "
                                  "'I'"),
                   0);
    ASSERT_GT(keys.last(), 0);
    const int j = draft(DocKind::Corrective, customer);
    DocumentStore().setExternalOriginal(j, QStringLiteral("KULSO-1"));
    keys << j;
    for (const int key : keys) {
        SCOPED_TRACE(key);
        const QString path = dir.filePath(QStringLiteral("%1.szla").arg(key));
        const Result<void> written = szlaExportFajl(key, path);
        ASSERT_TRUE(written.ok()) << written.error().toStdString();
        const TSzlaBetoltes r = szlaFajlBetolt(path);
        ASSERT_FALSE(r.failed) << r.messages.join('\n').toStdString();
        ASSERT_EQ(r.documents.size(), 1);
        const int copy = r.documents[0];
        expectEqual(shape(copy), shape(key));
        const auto orig = headerreads::readHeader(DocumentStore(), key);
        const auto got = headerreads::readHeader(DocumentStore(), copy);
        EXPECT_EQ(got->kind, orig->kind);
        EXPECT_FALSE(got->booked);
        EXPECT_EQ(got->rate, orig->rate);
        EXPECT_EQ(got->fulfilled, orig->fulfilled);
        EXPECT_EQ(got->due, orig->due);
        EXPECT_EQ(got->remark, orig->remark);
        EXPECT_EQ(got->reference.value_or(QString()), orig->reference.value_or(QString()));
        if (orig->kind == DocKind::Corrective) {
            EXPECT_EQ(
                sqlStr(QStringLiteral("SELECT eredetistr FROM szla WHERE szla = ?"), {copy}, {}),
                QStringLiteral("KULSO-1"));
        }

        const TSzlaBetoltes again = szlaFajlBetolt(path);
        EXPECT_TRUE(again.failed);
        EXPECT_EQ(again.messages, QStringList{"Ez a file már be lett töltve."});
        EXPECT_TRUE(again.documents.isEmpty());
    }
}

// Text the format cannot carry is refused with the place named, and no
// file is written: a ";" in the customer's name would shift its fields, a
// line break in a line's name would break the line, and a letter outside
// Windows-1250 has no byte.
TEST_F(SzlaFajlTest, TextTheFormatCannotCarryIsRefused) {
    struct Case {
        const char* name;
        const char* lineName;
        const char* message;
    } cases[] = {
        {"Kovács; Társa", "Papír", "a vevő adatai pontosvesszőt vagy tabulátort tartalmaz"},
        {"Kovács", "Papír\nA4", "a(z) 1. tétel sortörést tartalmaz"},
        {"Kovács \xe2\x9c\x93", "Papír",
         "Windows-1250 kódlapon nem írható karaktert tartalmaz (\xe2\x9c\x93)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int customer =
            exports::makeCustomer(QString::fromUtf8(c.name), QStringLiteral("1011"),
                                  QStringLiteral("Budapest"), QStringLiteral("Fő"));
        docdata::NewDocument head;
        head.kind = DocKind::Invoice;
        head.customer = customer;
        head.user = QStringLiteral("teszt");
        const int key = DocumentStore().create(
            head, {exports::documentLine(QStringLiteral("A4-80"), QString::fromUtf8(c.lineName),
                                         "1", "1", 1)});
        const QString path = dir.filePath(QStringLiteral("x.szla"));
        const Result<void> written = szlaExportFajl(key, path);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.error().contains(QString::fromUtf8(c.message)))
            << written.error().toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The tax-audit export of the demo's booked invoices read back: one draft
// per invoice with the same customer, lines, rates and totals; a cancelling
// invoice becomes a copy of the invoice it cancels.
TEST_F(SzlaFajlTest, TaxAuditXmlRoundTrips) {
    DocumentStore store;
    const int cancelled = sqlInt(QStringLiteral("SELECT MIN(szla) FROM szla WHERE szlatip = 'S' "
                                                "AND konyvelve = 'I' AND vat = 'HUF'"),
                                 0);
    const int w = store.cancel(cancelled, QStringLiteral("teszt"));
    ASSERT_GT(w, 0);
    const QList<int> originals = [] {
        QList<int> out;
        QSqlQuery q(mainDb());
        q.exec(QStringLiteral("SELECT szla FROM vw_navszla1 ORDER BY szla"));
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }();
    ASSERT_GE(originals.size(), 7);
    navxml::Selection sel;
    sel.firstKey = originals.first();
    sel.lastKey = originals.last();
    for (const bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
        const QString path = dir.filePath(utf8 ? "u.xml" : "a.xml");
        ASSERT_TRUE(navxml::writeNavXmlFile(sel, utf8, path, QDate(2026, 12, 1)).written());
        const TSzlaBetoltes r = szlaXmlFajlBetolt(path, false);
        ASSERT_FALSE(r.failed) << r.messages.join('\n').toStdString();
        ASSERT_EQ(r.documents.size(), originals.size());
        for (int i = 0; i < originals.size(); ++i) {
            SCOPED_TRACE(originals[i]);
            const auto orig = headerreads::readHeader(store, originals[i]);
            const auto got = headerreads::readHeader(store, r.documents[i]);
            EXPECT_FALSE(got->booked);
            expectEqual(shape(r.documents[i]), shape(originals[i]));
            EXPECT_EQ(got->kind, orig->kind);
            if (orig->kind == DocKind::Cancelling)
                continue; // a copy of the invoice it cancels
            EXPECT_EQ(got->fulfilled, orig->fulfilled);
            EXPECT_EQ(got->due, orig->due);
            EXPECT_EQ(got->paymentType, orig->paymentType);
        }
    }
    // Only the normal invoices.
    const QString path = dir.filePath("n.xml");
    ASSERT_TRUE(navxml::writeNavXmlFile(sel, true, path, QDate(2026, 12, 1)).written());
    EXPECT_EQ(szlaXmlFajlBetolt(path, true).documents.size(), originals.size() - 1);
}

// A file the schema refuses saves nothing and says why.
TEST_F(SzlaFajlTest, XmlTheSchemaRefusesSavesNothing) {
    const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0);
    const QString path = dir.filePath("bad.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<szamlak "
            "xmlns='http://schemas.nav.gov.hu/2013/szamla'><export_datuma>2026-12-01"
            "</export_datuma></szamlak>\r\n");
    f.close();
    const TSzlaBetoltes r = szlaXmlFajlBetolt(path, false);
    EXPECT_TRUE(r.failed);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(
        r.messages[0].contains(QStringLiteral("nem felel meg az adóhatóság számlasémájának")))
        << r.messages[0].toStdString();
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), before);
}

// The folder run: interchange files first, then XML files; each file read
// goes to Ready (replacing one of its name there), a file that could not be
// read (a dangling link, XML the schema refuses) stays and is named.
TEST_F(SzlaFajlTest, ImportFolderMovesReadFilesAndLeavesUnreadableOnes) {
    const QString folder = dir.filePath("import");
    ASSERT_TRUE(QDir().mkpath(folder + "/Ready"));
    const int a = draft(DocKind::Invoice, hostileCustomer());
    ASSERT_TRUE(szlaExportFajl(a, folder + "/a.szla").ok());
    navxml::Selection sel;
    sel.firstKey = sel.lastKey = 1;
    ASSERT_TRUE(
        navxml::writeNavXmlFile(sel, true, folder + "/b.xml", QDate(2026, 12, 1)).written());
    {
        QFile old(folder + "/Ready/a.szla");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::link(folder + "/missing.szla", folder + "/c.szla"));
    {
        QFile bad(folder + "/d.xml");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not xml");
    }
    const TImportFutas run = szlaImportMappa(folder, false);
    EXPECT_EQ(run.documents.size(), 2);
    EXPECT_EQ(QDir(folder).entryList({"*.szla", "*.xml"}, QDir::Files | QDir::System),
              (QStringList{"c.szla", "d.xml"}));
    EXPECT_EQ(QDir(folder + "/Ready").entryList(QDir::Files), (QStringList{"a.szla", "b.xml"}));
    EXPECT_NE(exports::readFileBytes(folder + "/Ready/a.szla"), QByteArray("old"));
    ASSERT_EQ(run.messages.size(), 2) << run.messages.join('\n').toStdString();
    EXPECT_EQ(run.messages[0], QStringLiteral("c.szla: Nem létező import állomány"));
    EXPECT_TRUE(run.messages[1].startsWith(QStringLiteral("d.xml: Az állomány nem felel meg")))
        << run.messages[1].toStdString();
}

// A line's list price and second remark travel in the file's sixth and
// seventh line fields and come back on the draft read from it.
TEST_F(SzlaFajlTest, ListPriceAndSecondRemarkRoundTrip) {
    const int key = draft(DocKind::Invoice, hostileCustomer());
    sqlExec(QStringLiteral("UPDATE szla_sor1 SET ajanlottar = 2100.5, megj2 = 'Raktárból, "
                           "\"B\" polc' WHERE szla = ? AND sor = 1"),
            {key});
    const QString path = dir.filePath("lista.szla");
    const Result<void> written = szlaExportFajl(key, path);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    EXPECT_TRUE(exports::readFileBytes(path).contains(";2100.500000;Rakt\xe1rb\xf3l, \"B\" polc;"));
    const TSzlaBetoltes r = szlaFajlBetolt(path);
    ASSERT_FALSE(r.failed) << r.messages.join('\n').toStdString();
    ASSERT_EQ(r.documents.size(), 1);
    const QString lines = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT(sor, ':', ajanlottar, ':', megj2) ORDER BY sor SEPARATOR '|') "
        "FROM szla_sor1 WHERE szla = ?");
    EXPECT_EQ(sqlStr(lines, {r.documents[0]}, {}),
              QStringLiteral("1:2100.500000:Raktárból, \"B\" polc|2:0.000000:"));
    EXPECT_EQ(sqlStr(lines, {r.documents[0]}, {}), sqlStr(lines, {key}, {}));
}

// The kind letter of a file: an older letter that names no kind is loaded
// as it stands, a letter that is neither refuses the file and saves nothing.
TEST_F(SzlaFajlTest, TheFilesKindLetterIsKeptOrTheFileRefused) {
    const int key = draft(DocKind::Invoice, hostileCustomer());
    const QString path = dir.filePath("betu.szla");
    const Result<void> written = szlaExportFajl(key, path);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    const QByteArray bytes = exports::readFileBytes(path);
    ASSERT_TRUE(bytes.startsWith("szlatip=S\r\n"));
    const auto withLetter = [&](const char* letter) {
        QByteArray b = bytes;
        b.replace(0, 10, QByteArray("szlatip=") + letter + "\r\n");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const auto documents = [] { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0); };

    withLetter("V");
    const TSzlaBetoltes v = szlaFajlBetolt(path);
    ASSERT_FALSE(v.failed) << v.messages.join('\n').toStdString();
    ASSERT_EQ(v.documents.size(), 1);
    const auto read = headerreads::readHeader(DocumentStore(), v.documents[0]);
    EXPECT_EQ(read->kind, DocKind::Invoice);
    EXPECT_EQ(read->letterKind, LetterKind::ReportedBooking);
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT szlatip FROM szla WHERE szla = ?"), {v.documents[0]}, {}),
        QStringLiteral("V"));

    const int before = documents();
    withLetter("Q");
    const TSzlaBetoltes q = szlaFajlBetolt(path);
    EXPECT_TRUE(q.failed);
    EXPECT_EQ(q.messages, QStringList{"Ismeretlen bizonylattípus a fájlban: Q"});
    EXPECT_TRUE(q.documents.isEmpty());
    EXPECT_EQ(documents(), before);
}

// The file carries unit prices with two decimals; where the quantity times
// that price misses the line's net, the import takes net / quantity to six
// decimals. Worked by hand (a tax-exempt forint line, so the amounts stay
// within the file's ten digits): 7.49 × 408113089.853138 = 3056767042.990…,
// net 3056767043 forints; the file's 408113089.85 × 7.49 = 3056767042.98
// misses it, so the price is 3056767043 / 7.49 = 408113089.8531375… →
// 408113089.853138 (in doubles it came out as …853137).
TEST_F(SzlaFajlTest, TaxAuditXmlImportDividesTheNetExactly) {
    DocumentStore store;
    docdata::NewDocument head;
    head.kind = DocKind::Invoice;
    head.customer = hostileCustomer();
    head.user = QStringLiteral("teszt");
    const int key =
        store.create(head, {exports::documentLine(QStringLiteral("A4-80"), QStringLiteral("Papír"),
                                                  "7.49", "408113089.853138", 5)});
    ASSERT_GT(key, 0);
    ASSERT_TRUE(store.book(key));
    navxml::Selection sel;
    sel.firstKey = key;
    sel.lastKey = key;
    const QString path = dir.filePath("big.xml");
    const navxml::Result w = navxml::writeNavXmlFile(sel, true, path, QDate(2026, 12, 1));
    ASSERT_TRUE(w.written()) << (w.problems.isEmpty() ? std::string()
                                                      : w.problems[0].text.toStdString());
    const TSzlaBetoltes r = szlaXmlFajlBetolt(path, false);
    ASSERT_FALSE(r.failed) << r.messages.join('\n').toStdString();
    ASSERT_EQ(r.documents.size(), 1);
    const QList<docdata::DocumentLine> lines = store.lines(r.documents[0], false);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].quantity.toString(3), QStringLiteral("7.490"));
    EXPECT_EQ(lines[0].unitPrice.toString(6), QStringLiteral("408113089.853138"));
    EXPECT_EQ(lines[0].lineNet.toString(2), QStringLiteral("3056767043.00"));
}
