// The exports of a month's invoices in forints and euros, tax-exempt and reverse-charged,
// run on the program's restricted account: the tax-audit XML names every exemption and
// reverse charge and the period the user chose, validates and carries each invoice's
// totals; the accounting files give forints at each document's rate; the courier file
// sends each parcel to one whole address.
#include "interfaces/Gls.h"
#include "interfaces/Konyveles.h"
#include "interfaces/NavEllenor.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/RoutineInvoice.h"
#include "tests/support/TaxAuditExport.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include "foundation/db/Connection.h"
#include "foundation/db/ListDataset.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

namespace {

const QString kAtutalas = QStringLiteral("fiztip = 2, fiztip_nev = 'Átutalás'");
const QString kEuro = QStringLiteral(", vat = 'EUR', vatszorzo = 400");

// One invoice of the audit file as read back.
struct AuditInvoice {
    QStringList clauses; // the children of zaradekok, "name=value"
    QString net, vat, gross;
    int lines = 0;
};

std::map<QString, AuditInvoice> auditInvoices(const QByteArray& xml, QString& from, QString& to) {
    std::map<QString, AuditInvoice> out;
    QXmlStreamReader r(xml);
    QString number;
    bool inClauses = false;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("zaradekok"))
            inClauses = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QString name = r.name().toString();
        if (name == QLatin1String("zaradekok")) {
            inClauses = true;
        } else if (name == QLatin1String("kezdo_ido")) {
            from = r.readElementText();
        } else if (name == QLatin1String("zaro_ido")) {
            to = r.readElementText();
        } else if (name == QLatin1String("szlasorszam")) {
            number = r.readElementText();
            out[number];
        } else if (name == QLatin1String("termek_szolgaltatas_tetelek")) {
            ++out[number].lines;
        } else if (inClauses) {
            out[number].clauses << name + QLatin1Char('=') + r.readElementText();
        } else if (name == QLatin1String("nettoarossz")) {
            out[number].net = r.readElementText();
        } else if (name == QLatin1String("afaertekossz")) {
            out[number].vat = r.readElementText();
        } else if (name == QLatin1String("bruttoarossz")) {
            out[number].gross = r.readElementText();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Today's invoices on the demo database, each line worked by hand (euro at 400 Ft):
//   hazai  2 x 10 000 Ft at 27 %        net 20 000.00  VAT 5 400.00  gross 25 400.00
//   euro   1 x 289.50 EUR at 27 %       net 289.50     VAT 78.17     gross 367.67
//          (289.50 x 0.27 = 78.165, rounded to cents)
//          in forints                   net 115 800.00 VAT 31 268.00 gross 147 068.00
//   tam    1 x 50 000 Ft tax-exempt (TAM) with no clause ticked       net = gross 50 000.00
//   fa     1 x 100 000 Ft domestic reverse charge (FA)               net = gross 100 000.00
//   eufa   2 x 150.25 EUR reverse-charged in another member state (EUFAD37 code, the
//          invoice not flagged FA): 300.50 EUR, in forints 120 200.00
// and between the first two, an offer made today but dated ten days back: its key
// falls among the invoices', its date outside the chosen period.
class MonthExports : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        today = QDate::currentDate();
        hazai = routineInvoice(1, false, {{"A4-80", "Papír", "2", "10000", 1}}, kAtutalas);
        const int offer =
            sqlInt(QStringLiteral("CALL sp_szlafej(1, 'A', 'N', 'N', 'teszt', 1);"), 0);
        ASSERT_GT(offer, hazai);
        sqlExec(QStringLiteral("UPDATE szla SET dat_kiadva = CURDATE() - INTERVAL 10 DAY, "
                               "dat_szallhat = CURDATE() - INTERVAL 10 DAY WHERE szla = ?"),
                {offer});
        euro = routineInvoice(2, false, {{"A4-80", "Papír", "1", "289.50", 1}}, kAtutalas + kEuro);
        tam = routineInvoice(1, false, {{"A4-80", "Papír", "1", "50000", 5}},
                             QStringLiteral("fiztip = 3, "
                                            "fiztip_nev = 'Bankkártya'"));
        fa = routineInvoice(1, true, {{"A4-80", "Papír", "1", "100000", 21}}, kAtutalas);
        eufa = routineInvoice(2, false, {{"A4-80", "Papír", "2", "150.25", 12}}, kAtutalas + kEuro);
        for (int* k : {&hazai, &euro, &tam, &fa, &eufa})
            number[*k] =
                sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {*k}, QString());
    }
    // From here on the program's restricted account runs everything.
    void asProgram() {
        account = testdb::programAccount(params, QStringLiteral("mx_"));
        ASSERT_FALSE(HasFailure());
        openMainConnection(account);
    }
    void TearDown() override {
        if (!account.user.isEmpty()) {
            closeMainConnection();
            testdb::dropAccount(account);
            openMainConnection(params);
        }
        DemoDbTest::TearDown();
    }
    // The line of a file that holds Number as a field.
    static QByteArray lineOf(const QByteArray& file, const QString& number) {
        for (const QByteArray& l : file.split('\n'))
            if (l.contains(number.toLatin1() + '|') || l.contains(number.toLatin1() + ';'))
                return l;
        return {};
    }
    ConnParams account;
    QDate today;
    int hazai = 0, euro = 0, tam = 0, fa = 0, eufa = 0;
    QMap<int, QString> number;
    QTemporaryDir dir;
    TestMsgSink sink;
};

struct AuditCase {
    int key;
    QStringList clauses;
    const char *net, *vat, *gross;
};

} // namespace

// The tax-audit window collects today's invoices by date and writes the file as the user
// does (code page, file name); every figure read back from it.
TEST_F(MonthExports, TaxAuditFileNamesClausesAndThePeriodChosen) {
    asProgram();
    const QString path = dir.filePath("ellenorzes.xml");
    Tfrm_NavEllenor frm;
    frm.rbDatum->setChecked(true);
    frm.dtTol->setDate(today);
    frm.dtIg->setDate(today);
    frm.Legyujtes();
    EXPECT_EQ(frm.list()->rowCount(), 5);

    exportTaxAuditXml(frm, QStringLiteral("UTF-8"), path);
    ASSERT_EQ(sink.lastText(), QStringLiteral("Az XML állomány elkészült (5 számla): ") + path)
        << sink.texts().join('\n').toStdString();
    EXPECT_EQ(exports::xsdValidationErrors(path), QString());

    QString from, to;
    const auto invoices = auditInvoices(exports::readFileBytes(path), from, to);
    // The period chosen, not the offer's day ten days back.
    EXPECT_EQ(from, today.toString(Qt::ISODate));
    EXPECT_EQ(to, today.toString(Qt::ISODate));
    ASSERT_EQ(invoices.size(), 5u);

    const std::vector<AuditCase> cases = {
        {hazai, {}, "20000.00", "5400.00", "25400.00"},
        {euro, {}, "289.50", "78.17", "367.67"},
        {tam, {"adoment_hiv=true"}, "50000.00", "0.00", "50000.00"},
        {fa, {"ford_ado=true"}, "100000.00", "0.00", "100000.00"},
        {eufa, {"ford_ado=true"}, "300.50", "0.00", "300.50"},
    };
    for (const AuditCase& c : cases) {
        const int key = c.key;
        SCOPED_TRACE(number[key].toStdString());
        const auto it = invoices.find(number[key]);
        ASSERT_NE(it, invoices.end());
        const AuditInvoice& inv = it->second;
        EXPECT_EQ(inv.clauses, c.clauses);
        EXPECT_EQ(inv.lines, 1);
        EXPECT_EQ(inv.net, c.net);
        EXPECT_EQ(inv.vat, c.vat);
        EXPECT_EQ(inv.gross, c.gross);
        // The database's own totals of the invoice, as the server writes them.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(netto, '/', afa, '/', brutto) FROM szla "
                                        "WHERE szla = ?"),
                         {key}, QString()),
                  inv.net + '/' + inv.vat + '/' + inv.gross);
    }

    // Collected by number the file names the first and the last issue day of its
    // invoices: today, though the offer's key lies between them.
    const int first =
        sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {hazai}, 0);
    const int last = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {eufa}, 0);
    frm.NavSzamLegyujt(first, last);
    const QString byNumber = dir.filePath("szamszerint.xml");
    exportTaxAuditXml(frm, QStringLiteral("ANSI"), byNumber);
    ASSERT_EQ(sink.lastText(), QStringLiteral("Az XML állomány elkészült (5 számla): ") + byNumber)
        << sink.texts().join('\n').toStdString();
    EXPECT_EQ(exports::xsdValidationErrors(byNumber), QString());
    auditInvoices(exports::readFileBytes(byNumber), from, to);
    EXPECT_EQ(from, today.toString(Qt::ISODate));
    EXPECT_EQ(to, today.toString(Qt::ISODate));
}

// Kulcs-Soft's three files and Novitax's invoice file: the euro invoice in forints at its
// rate, its currency kept; the forint invoice as before.
TEST_F(MonthExports, AccountingFilesGiveForintsAtTheDocumentsRate) {
    asProgram();
    TKulcsValasztas v;
    v.from = v.to = today;
    const QString kulcs = dir.filePath("kulcs.csv");
    ASSERT_TRUE(kulcsExport(v, kulcs).valueOr(false));
    const QByteArray csv = exports::readFileBytes(kulcs);
    const QByteArray f001 = exports::readFileBytes(dir.filePath("kulcs.001"));
    const QByteArray f002 = exports::readFileBytes(dir.filePath("kulcs.002"));

    // Invoice: net, VAT, gross, currency.
    EXPECT_TRUE(lineOf(csv, number[euro]).contains("|115800.00|31268.00|147068.00|EUR|"))
        << csv.toStdString();
    EXPECT_TRUE(lineOf(csv, number[hazai]).contains("|20000.00|5400.00|25400.00|HUF|"))
        << csv.toStdString();
    EXPECT_TRUE(lineOf(csv, number[eufa]).contains("|120200.00|0.00|120200.00|EUR|"))
        << csv.toStdString();
    // Per VAT rate: rate, net, VAT, gross.
    EXPECT_TRUE(lineOf(f001, number[euro]).endsWith("|27.00|115800.00|31268.00|147068.00|\r"))
        << f001.toStdString();
    EXPECT_TRUE(lineOf(f001, number[hazai]).endsWith("|27.00|20000.00|5400.00|25400.00|\r"))
        << f001.toStdString();
    // Per line: quantity, unit price (289.50 x 400), rate, net, VAT, gross.
    EXPECT_TRUE(lineOf(f002, number[euro])
                    .endsWith("|1.000|115800.000000|27.00|115800.00|31268.00|147068.00|\r"))
        << f002.toStdString();
    EXPECT_TRUE(
        lineOf(f002, number[eufa]).endsWith("|2.000|60100.000000|0.00|120200.00|0.00|120200.00|\r"))
        << f002.toStdString();
    EXPECT_TRUE(lineOf(f002, number[hazai])
                    .endsWith("|2.000|10000.000000|27.00|20000.00|5400.00|25400.00|\r"))
        << f002.toStdString();

    const QString novitax = dir.filePath("novitax.csv");
    ASSERT_TRUE(novitaxSzamlak(today, today, novitax).valueOr(false));
    const QByteArray nv = exports::readFileBytes(novitax);
    EXPECT_TRUE(lineOf(nv, number[euro]).contains(";115800.00;31268.00;147068.00;EUR;"))
        << nv.toStdString();
    EXPECT_TRUE(lineOf(nv, number[hazai]).contains(";20000.00;5400.00;25400.00;HUF;"))
        << nv.toStdString();
}

// The courier file: a customer of Kecskemét whose delivery address holds only the
// default city gets its billing address whole; one with a whole delivery address gets
// that one, floor and door included, with its own addressee.
TEST_F(MonthExports, CourierParcelsGoToOneWholeAddress) {
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_irsz, szla_varos, szla_cim, "
        "szla_kozterulet, szla_hazszam, cim_varos, fiztip, vat, afas) VALUES "
        "(0, 'Kecskeméti Bt.', '6000', 'Kecskemét', 'Rákóczi', 'út', '3.', 'Budapest', 4, "
        "'HUF', 'I')"));
    const int kecskemet = sqlInt(QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel"), 0);
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfelkod, ugyfel_nev, szla_irsz, szla_varos, szla_cim, "
        "szla_kozterulet, szla_hazszam, cim_nev, cim_irsz, cim_varos, cim_cim, cim_kozterulet, "
        "cim_hazszam, cim_szint, cim_ajto, fiztip, vat, afas) VALUES "
        "(0, 'Szállító Kft.', '1011', 'Budapest', 'Fő', 'utca', '1.', 'Raktár', '6720', 'Szeged', "
        "'Tisza Lajos', 'krt.', '5.', '2. em.', '3.', 2, 'HUF', 'I')"));
    const int szeged = sqlInt(QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel"), 0);
    // Cash on delivery: 1 000 Ft at 27 %, 1 270 Ft to collect.
    const int a = routineInvoice(kecskemet, false, {{"A4-80", "Papír", "1", "1000", 1}},
                                 QStringLiteral("fiztip = 4, fiztip_nev = 'Utánvét'"));
    const int b = routineInvoice(szeged, false, {{"A4-80", "Papír", "1", "500", 1}}, kAtutalas);
    asProgram();

    Tfrm_GLS frm;
    TListDataset* list = frm.list();
    for (const int key : {a, b}) {
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->value(r, QStringLiteral("szla")).toInt() == key)
                row = r;
        ASSERT_GE(row, 0) << key;
        list->setCurrent(row);
        frm.grid->setCurrentIndex(list->index(row, 0));
        frm.Jelol();
    }
    const QString path = dir.filePath("gls.csv");
    EXPECT_EQ(glsFajl(path).valueOr(-1), 2);
    const QByteArray na =
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {a}, QString())
            .toLatin1();
    const QByteArray nb =
        sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {b}, QString())
            .toLatin1();
    // Windows-1250: é E9, á E1, ó F3, ú FA.
    EXPECT_EQ(exports::readFileBytes(path),
              "cimzett;irsz;varos;cim;orszag;kapcsolat;telefon;email;utanvet;hivatkozas;csomag;\r\n"
              "Kecskem\xe9ti Bt.;6000;Kecskem\xe9t;R\xe1k\xf3"
              "czi \xfat 3.;HU;;;;1270.00;" +
                  na +
                  ";1;\r\n"
                  "Rakt\xe1r;6720;Szeged;Tisza Lajos krt. 5. 2. em. 3.;HU;;;;0.00;" +
                  nb + ";1;\r\n");
}
