// The month's exports against figures worked by hand: the tax-audit XML by date and by number
// (valid by the published schema, every invoice's totals and clauses), the PTGSZLAH form, the
// Kulcs-Soft and Novitax files, the courier file and the interchange files with their import.
#include "tests/documents/month_scenario.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "interfaces/Gls.h"
#include "interfaces/Konyveles.h"
#include "interfaces/NavEllenor.h"
#include "interfaces/Ptgszlah.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TaxAuditExport.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

class MonthScenarioExports : public MonthScenario {
protected:
    // Looks up a document's key through a pointer to a member of month::Docs and returns that
    // document's number.
    QString number(int month::Docs::*doc) const { return month::numberOf(m().d.*doc); }
    // A Windows-1250 file as text.
    static QString ansi(const QString& path) {
        QStringDecoder dec("windows-1250");
        return dec(exports::readFileBytes(path));
    }
    // Output files go here; QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir dir;
    TestMsgSink sink;
};

// One invoice of the audit file: its number, totals and the clauses it carries.
struct AuditInvoice {
    QString number, net, vat, gross;
    QStringList clauses;
};

// Walks the tokens once. Each szamla start opens a new record, and elements met before the first
// one are ignored. The total fields fill the latest record. While inside zaradekok, each child
// becomes "name=text", so <ford_ado>true</ford_ado> becomes "ford_ado=true". The flag is cleared
// at zaradekok's end element.
QList<AuditInvoice> auditInvoices(const QByteArray& xml) {
    QList<AuditInvoice> out;
    QXmlStreamReader r(xml);
    bool inClauses = false;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("zaradekok"))
            inClauses = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = r.name();
        if (n == QLatin1String("szamla"))
            out << AuditInvoice{};
        else if (out.isEmpty())
            continue;
        else if (n == QLatin1String("szlasorszam"))
            out.last().number = r.readElementText();
        else if (n == QLatin1String("nettoarossz"))
            out.last().net = r.readElementText();
        else if (n == QLatin1String("afaertekossz"))
            out.last().vat = r.readElementText();
        else if (n == QLatin1String("bruttoarossz"))
            out.last().gross = r.readElementText();
        else if (n == QLatin1String("zaradekok"))
            inClauses = true;
        else if (inClauses)
            out.last().clauses << n.toString() + QLatin1Char('=') + r.readElementText();
    }
    // A parse error fails the test, but the records read so far are still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Text of the first element with that name anywhere in the file. A missing element gives
// "<nincs>", so it can never match an expected empty or real value.
QString tagText(const QByteArray& xml, const QString& tag) {
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == tag)
            return r.readElementText();
    return QStringLiteral("<nincs>");
}

TEST_F(MonthScenarioExports, TaxAuditXmlOfThePeriod) {
    // The month so far, as the user chose it: from the first of the month to today.
    const QDate first(m().today.year(), m().today.month(), 1);
    Tfrm_NavEllenor w;
    w.NavDatumLegyujt(first, m().today);
    const QString path = dir.filePath(QStringLiteral("nav.xml"));
    exportTaxAuditXml(w, QStringLiteral("UTF-8"), path);
    // The success message carries the count of exported invoices, 19, which matches the 19 rows
    // below.
    ASSERT_EQ(sink.lastText(), QStringLiteral("Az XML állomány elkészült (19 számla): ") + path)
        << sink.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exports::xsdValidationErrors(path), QString());
    const QByteArray xml = exports::readFileBytes(path);
    const QString day = m().today.toString(Qt::ISODate);
    EXPECT_EQ(tagText(xml, QStringLiteral("export_szla_db")), QStringLiteral("19"));
    EXPECT_EQ(tagText(xml, QStringLiteral("kezdo_ido")), first.toString(Qt::ISODate));
    EXPECT_EQ(tagText(xml, QStringLiteral("zaro_ido")), day);

    // Every sales document of the month in its own currency, by hand (see the documents'
    // table); the delivery notes, the proforma, the quote and the imported drafts are none.
    struct Row {
        int month::Docs::*doc;
        const char* net;
        const char* vat;
        const char* gross;
        const char* clauses;
    };
    // One row per sales document, net + VAT = gross each. For alfaHuf, 26000 + 5700 = 31700. The
    // cancelling row is the cancelled one negated. An empty clause string means no clause is
    // checked, not that none may be present.
    const Row rows[] = {
        {&month::Docs::alfaHuf, "26000.00", "5700.00", "31700.00", ""},
        {&month::Docs::alfaEur, "100.00", "27.00", "127.00", ""},
        // EU reverse charge: the buyer pays the VAT, the file says so.
        {&month::Docs::betaEu, "60.50", "0.00", "60.50", "ford_ado=true"},
        {&month::Docs::betaEur2, "50.00", "0.00", "50.00", "ford_ado=true"},
        {&month::Docs::kissCash, "1234.00", "333.00", "1567.00", ""},
        {&month::Docs::alfaExempt, "50000.00", "0.00", "50000.00", "adoment_hiv=true"},
        {&month::Docs::gammaFa, "200000.00", "0.00", "200000.00", "ford_ado=true"},
        {&month::Docs::advance, "100000.00", "27000.00", "127000.00", ""},
        {&month::Docs::final_, "50000.00", "13500.00", "63500.00", ""},
        {&month::Docs::cancelled, "2000.00", "100.00", "2100.00", ""},
        {&month::Docs::cancelling, "-2000.00", "-100.00", "-2100.00", ""},
        {&month::Docs::modifying, "-10000.00", "-2700.00", "-12700.00", ""},
        {&month::Docs::combined, "30000.00", "5900.00", "35900.00", ""},
        {&month::Docs::deltaBank, "40000.00", "10800.00", "50800.00", ""},
        {&month::Docs::alfaPaid, "4000.00", "200.00", "4200.00", ""},
        {&month::Docs::deltaPartial, "20000.00", "5400.00", "25400.00", ""},
        {&month::Docs::kissCash2, "1113.00", "56.00", "1169.00", ""},
        {&month::Docs::alfaCard, "2000.00", "100.00", "2100.00", ""},
        {&month::Docs::deltaBank2, "4000.00", "200.00", "4200.00", ""},
    };
    // Keyed by number, a repeated number would overwrite an entry, so the size check of 19 also
    // catches duplicates.
    QMap<QString, AuditInvoice> byNumber;
    for (const AuditInvoice& i : auditInvoices(xml))
        byNumber[i.number] = i;
    EXPECT_EQ(byNumber.size(), 19);
    for (const Row& row : rows) {
        const QString n = number(row.doc);
        SCOPED_TRACE(n.toStdString());
        ASSERT_TRUE(byNumber.contains(n));
        const AuditInvoice& i = byNumber[n];
        EXPECT_EQ(i.net, QString::fromLatin1(row.net));
        EXPECT_EQ(i.vat, QString::fromLatin1(row.vat));
        EXPECT_EQ(i.gross, QString::fromLatin1(row.gross));
        if (*row.clauses != 0) {
            EXPECT_TRUE(i.clauses.contains(QString::fromLatin1(row.clauses)))
                << i.clauses.join(QLatin1Char(',')).toStdString();
        }
    }
    // The euro invoices say their currency.
    EXPECT_EQ(xml.count("<penznem>EUR</penznem>"), 3);
    // The totals of every invoice of the period equal the database's.
    for (const QSqlRecord& h :
         sqlRows(QStringLiteral("SELECT szlastr, CONCAT(netto), CONCAT(afa), CONCAT(brutto) FROM "
                                "szla WHERE dat_kiadva BETWEEN ? AND ? AND konyvelve = 'I' AND "
                                "szlatip IN ('S', 'E', 'J', 'W')"),
                 {first, m().today})) {
        const AuditInvoice i = byNumber.value(h.value(0).toString());
        EXPECT_EQ(i.net + i.vat + i.gross,
                  h.value(1).toString() + h.value(2).toString() + h.value(3).toString())
            << h.value(0).toString().toStdString();
    }
}

TEST_F(MonthScenarioExports, TaxAuditXmlOfANumberRange) {
    // Invoices 10 to 16 of the series: the last seven invoices of the month.
    Tfrm_NavEllenor w;
    // Selects by series number instead of date; both ends of the range are included, 16 - 10 + 1 =
    // 7.
    w.NavSzamLegyujt(10, 16);
    const QString path = dir.filePath(QStringLiteral("szam.xml"));
    exportTaxAuditXml(w, QStringLiteral("ANSI"), path);
    ASSERT_EQ(sink.lastText(), QStringLiteral("Az XML állomány elkészült (7 számla): ") + path)
        << sink.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exports::xsdValidationErrors(path), QString());
    const QByteArray xml = exports::readFileBytes(path);
    QStringList numbers;
    for (const AuditInvoice& i : auditInvoices(xml))
        numbers << i.number;
    // The expected list is in file order; betaEur2 sits inside the number range between delta and
    // Kiss invoices.
    EXPECT_EQ(numbers,
              QStringList({number(&month::Docs::deltaBank), number(&month::Docs::alfaPaid),
                           number(&month::Docs::deltaPartial), number(&month::Docs::betaEur2),
                           number(&month::Docs::kissCash2), number(&month::Docs::alfaCard),
                           number(&month::Docs::deltaBank2)}));
    EXPECT_EQ(tagText(xml, QStringLiteral("kezdo_szla_szam")), number(&month::Docs::deltaBank));
    EXPECT_EQ(tagText(xml, QStringLiteral("zaro_szla_szam")), number(&month::Docs::deltaBank2));
}

TEST_F(MonthScenarioExports, PtgszlahFormOfTheCashInvoices) {
    const QString path = dir.filePath(QStringLiteral("ptg.xml"));
    // The cash type is marked for the form: Kiss Anna's two cash invoices on one page.
    EXPECT_EQ(ptgSzlahFajl(m().today, m().today, path).valueOr(-1), 1);
    const QString text = QString::fromUtf8(exports::readFileBytes(path));
    const QString n1 = number(&month::Docs::kissCash), n2 = number(&month::Docs::kissCash2);
    for (const QString& s : {QStringLiteral("<mezo eazon=\"0A0001C001A\">24681353-2-03</mezo>"),
                             QStringLiteral("<mezo eazon=\"0A0001C004A\">Pennar Próba Kft.</mezo>"),
                             QStringLiteral("<mezo eazon=\"0B0001C0001AA\">%1</mezo>").arg(n1),
                             QStringLiteral("<mezo eazon=\"0B0001C0001GA\">1567</mezo>"),
                             QStringLiteral("<mezo eazon=\"0B0001C0002AA\">%1</mezo>").arg(n2),
                             QStringLiteral("<mezo eazon=\"0B0001C0002GA\">1169</mezo>")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // Only cash invoices belong on the form, so a transfer invoice's number must be absent.
    EXPECT_FALSE(text.contains(number(&month::Docs::alfaHuf))) << "a transfer is not on the form";
    EXPECT_FALSE(text.contains(number(&month::Docs::alfaCard))) << "nor a card payment";
}

TEST_F(MonthScenarioExports, AccountingExportsOfTheForintInvoices) {
    TKulcsValasztas v;
    v.from = m().today;
    v.to = m().today;
    const QString path = dir.filePath(QStringLiteral("kulcs.csv"));
    // The export writes kulcs.csv and, beside it, kulcs.001 and kulcs.002, which are read below.
    ASSERT_TRUE(kulcsExport(v, path).valueOr(false));
    const QString head = ansi(path);
    const QString lines = ansi(dir.filePath(QStringLiteral("kulcs.002")));
    const QString d = m().today.toString(QStringLiteral("yyyy.MM.dd"));
    // Each forint invoice with its totals by hand; the modifying invoice with its four lines.
    for (const QString& s :
         {number(&month::Docs::alfaHuf) + "|" + d + "|" + d +
              "|%1|Alfa Kft.|12345676-2-41|1051|Budapest|Fő utca 1.|26000.00|5700.00|31700.00|HUF|",
          number(&month::Docs::kissCash) + "|" + d + "|" + d + "|" + d +
              "|Kiss Anna||6000|Kecskemét|Rákóczi út 2.|1234.00|333.00|1567.00|HUF|Készpénz|",
          number(&month::Docs::alfaCard) + "|" + d + "|" + d + "|" + d +
              "|Alfa Kft.|12345676-2-41|1051|Budapest|Fő utca 1.|2000.00|100.00|2100.00|HUF|"
              "Bankkártya|",
          // Euro invoices in forints at their own rates, their currency named.
          number(&month::Docs::alfaEur) + "|" + d + "|" + d +
              "|%1|Alfa Kft.|12345676-2-41|1051|Budapest|Fő utca 1.|40000.00|10800.00|50800.00|"
              "EUR|",
          number(&month::Docs::betaEu) + "|" + d + "|" + d +
              "|%1|Beta GmbH||10115|Berlin|Hauptstraße 3|23927.75|0.00|23927.75|EUR|"}) {
        // Rows holding %1 take today plus eight days in that field. The cash and card rows have
        // today there instead, so they carry no placeholder.
        const QString want =
            s.contains(QStringLiteral("%1"))
                ? s.arg(m().today.addDays(8).toString(QStringLiteral("yyyy.MM.dd")))
                : s;
        EXPECT_TRUE(head.contains(want)) << want.toStdString() << "\n" << head.toStdString();
    }
    const QString j = number(&month::Docs::modifying);
    // The modifying invoice's four lines add up to its totals. Net is -20000 - 6000 + 10000 + 6000
    // = -10000, and VAT is -5400 - 300 + 2700 + 300 = -2700.
    for (const QString& s :
         {j + "|1|SZEK|Irodaszék|-2.000|10000.000000|27.00|-20000.00|-5400.00|-25400.00|",
          j + "|2|KONYV|Szakkönyv|-3.000|2000.000000|5.00|-6000.00|-300.00|-6300.00|",
          j + "|3|SZEK|Irodaszék|1.000|10000.000000|27.00|10000.00|2700.00|12700.00|",
          j + "|4|KONYV|Szakkönyv|3.000|2000.000000|5.00|6000.00|300.00|6300.00|",
          number(&month::Docs::alfaEur) +
              "|1|SZEK|Irodaszék|1.000|40000.000000|27.00|40000.00|10800.00|50800.00|"})
        EXPECT_TRUE(lines.contains(s)) << s.toStdString();
    // The VAT rows: the euro invoice's 27 % row in forints.
    EXPECT_TRUE(ansi(dir.filePath(QStringLiteral("kulcs.001")))
                    .contains("|" + number(&month::Docs::alfaEur) +
                              "|27.00|40000.00|10800.00|"
                              "50800.00|"));
    // The head file must hold exactly 19 CRLF-ended lines.
    EXPECT_EQ(head.count(QStringLiteral("\r\n")), 19);

    const QString novi = dir.filePath(QStringLiteral("novitax.csv"));
    ASSERT_TRUE(novitaxSzamlak(m().today, m().today, novi).valueOr(false));
    const QString nv = ansi(novi);
    // Novitax puts the due date, today plus eight days, in the third field and today in the last.
    const QString due = m().today.addDays(8).toString(QStringLiteral("yyyy.MM.dd"));
    for (const QString& s :
         {number(&month::Docs::advance) + ";" + d + ";" + due + ";" + QString::number(m().c.alfa) +
              ";Alfa Kft.;12345676-2-41;100000.00;27000.00;127000.00;HUF;" + d + ";",
          number(&month::Docs::modifying) + ";" + d + ";" + due + ";" +
              QString::number(m().c.alfa) +
              ";Alfa Kft.;12345676-2-41;-10000.00;-2700.00;-12700.00;HUF;" + d + ";",
          number(&month::Docs::betaEur2) + ";" + d + ";" + due + ";" + QString::number(m().c.beta) +
              ";Beta GmbH;;20000.00;0.00;20000.00;EUR;" + d + ";"})
        EXPECT_TRUE(nv.contains(s)) << s.toStdString() << "\n" << nv.toStdString();
}

TEST_F(MonthScenarioExports, CourierFileOfTheMarkedDocuments) {
    Tfrm_GLS w;
    // Marked in the window: Kiss Anna's cash invoice and Delta's combined invoice, which goes
    // to Delta's store, not to its billing address.
    for (int k : {m().d.kissCash, m().d.combined}) {
        const int row = listRowOf(w.list(), k);
        ASSERT_GE(row, 0) << k;
        w.list()->setCurrent(row);
        w.grid->setCurrentIndex(w.list()->index(row, 0));
        w.Jelol();
    }
    const QString path = dir.filePath(QStringLiteral("gls.csv"));
    // The result is the count of documents written, one per marked document.
    EXPECT_EQ(glsFajl(path).valueOr(-1), 2);
    // The combined invoice's row carries Delta's store address rather than its billing address.
    // Lines end in CRLF.
    EXPECT_EQ(ansi(path),
              QStringLiteral("cimzett;irsz;varos;cim;orszag;kapcsolat;telefon;email;utanvet;"
                             "hivatkozas;csomag;\r\n"
                             "Kiss Anna;6000;Kecskemét;Rákóczi út 2.;HU;;;;0.00;%1;1;\r\n"
                             "Delta raktár;6000;Kecskemét;Ipar utca 9.;HU;;;;0.00;%2;1;\r\n")
                  .arg(number(&month::Docs::kissCash), number(&month::Docs::combined)));
}

TEST_F(MonthScenarioExports, InterchangeFilesAndTheirImport) {
    ASSERT_EQ(m().interchangeFiles.size(), 2);
    // The euro invoice's file: its currency and own rate, its line in euros.
    const QString eu = QStringDecoder("windows-1250")(m().interchangeFiles[0]);
    for (const char* s :
         {"szlatip=S\r\n", "valuta=EUR;395.500000\r\n", "sor=TANACS;Tanácsadás;2.000;30.250000;"})
        EXPECT_TRUE(eu.contains(QString::fromUtf8(s))) << s << "\n" << eu.toStdString();
    // Read back from the import folder: two new drafts of the same customers with the same
    // lines and totals; both files moved into "Ready".
    EXPECT_TRUE(m().importMessages.isEmpty()) << m().importMessages.join('\n').toStdString();
    ASSERT_EQ(m().imported.size(), 2);
    EXPECT_EQ(m().importLeftInFolder, 0);
    EXPECT_EQ(m().importReady, 2);
    // The header of an imported invoice as one pipe-joined string: type, booked flag, customer,
    // currency, rate and the three totals.
    auto head = [](int k) {
        return sqlStr(
            QStringLiteral("SELECT CONCAT(szlatip, '|', konyvelve, '|', ugyfel, '|', vat, "
                           "'|', vatszorzo, '|', netto, '|', afa, '|', brutto) FROM szla "
                           "WHERE szla = ?"),
            {k}, QStringLiteral("-"));
    };
    // The import keeps the euro rate, 395.500000, and books nothing: both drafts are "N".
    EXPECT_EQ(head(m().imported[0]),
              QStringLiteral("S|N|%1|EUR|395.500000|60.50|0.00|60.50").arg(m().c.beta));
    EXPECT_EQ(head(m().imported[1]),
              QStringLiteral("S|N|%1|HUF|1.000000|40000.00|10800.00|50800.00").arg(m().c.delta));
    // No customer or item was made twice.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel"), -1), 5);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cikkszam"), -1), 5);
}

} // namespace
