// Download of received and own invoices from the online invoice service, and the import of the
// published invoice data samples.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelLetolt.h"
#include "interfaces/SzlaXmlBetolt.h"
#include "master_data/TorzsFiztip.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <iostream>
#include <memory>

using namespace navseged;

namespace {

// The date the query reads, or Def when there is no row or it is NULL.
QDate sqlDate(const QString& sql, const QVariantList& values, const QDate& def) {
    const QList<QSqlRecord> rows = sqlRows(sql, values);
    return rows.isEmpty() || rows.first().isNull(0) ? def : rows.first().value(0).toDate();
}
QDate sqlDate(const QString& sql, const QDate& def) {
    return sqlDate(sql, {}, def);
}

const char* const kDbVar = "PENNAR_ONLINE2_MUNKA_DB";

std::string toStdText(const QString& s) {
    return s.toStdString();
}

QByteArray sampleFile(const QString& name) {
    QFile f(navSchemasDir() + QStringLiteral("/data-samples/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << toStdText(name);
    return f.readAll();
}

// The domestic sale sample under another number, issue date and supplier.
QByteArray sampleInvoice(const QString& number, const QDate& issued,
                         const QString& supplier = QStringLiteral("99999999")) {
    QString x = QString::fromUtf8(sampleFile(QStringLiteral("Belfoldi_termekertekesites.xml")));
    x.replace(QStringLiteral("<invoiceNumber>2021/000123</invoiceNumber>"),
              QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(number));
    x.replace(QStringLiteral("2021-05-15"), issued.toString(Qt::ISODate));
    x.replace(QStringLiteral("<base:taxpayerId>99999999</base:taxpayerId>"),
              QStringLiteral("<base:taxpayerId>%1</base:taxpayerId>").arg(supplier));
    return x.toUtf8();
}

// The first element of that local name in the document, as text.
QString firstElementText(const QByteArray& xml, const QString& name) {
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == name)
            return r.readElementText().trimmed();
    return {};
}

int countRows(const QString& sql) {
    return sqlInt(sql, -1);
}

} // namespace

// A workstation in a process of its own (started by the test below): it
// runs the received-invoice download window once.
TEST(DISABLED_InvoiceDownloadWorkstation, Letolt) {
    const QByteArray db = qgetenv(kDbVar);
    ASSERT_FALSE(db.isEmpty()) << "started only by the two-workstation test";
    ConnParams p = testdb::serverConnParams();
    p.database = QString::fromUtf8(db);
    openMainConnection(p);
    demoIssuerSettings();
    TestMsgSink sink;
    const PirelAblakEredmeny r = pirelBejovoAblak(clientSettings(), serverDate());
    EXPECT_TRUE(r.ok) << toStdText(r.msg);
    closeMainConnection();
}

class InvoiceDownloadTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        alapadatok(nav);
    }
    void TearDown() override { DemoDbTest::TearDown(); }
    int requests(const QString& service) {
        int n = 0;
        for (const auto& ex : nav.exchanges())
            if (ex.service == service)
                ++n;
        return n;
    }
    // Every request the double took was valid (schema, signature, user).
    void expectNoRefusedRequest(const QString& except = {}) {
        for (const auto& ex : nav.exchanges())
            if (ex.errorCode != except) {
                EXPECT_TRUE(ex.errorCode.isEmpty())
                    << toStdText(ex.service) << ": " << toStdText(ex.errorCode) << " "
                    << toStdText(ex.message);
            }
    }
    int receivedRows(const QString& number) {
        return sqlInt(
            QStringLiteral("SELECT COUNT(*) FROM szla WHERE szlatip = 'B' AND szlastr = ?"),
            {number}, -1);
    }

    NavDouble nav;
    TestMsgSink sink;
};

// Five invoices over three digest pages; the first fetch fails: the window
// stops, the stored day stays, and the next run resumes and imports the
// rest, each invoice once.
TEST_F(InvoiceDownloadTest, DigestPagesAndResumeAfterAnError) {
    const QDate today = serverDate();
    sqlExec(QStringLiteral("UPDATE beallit SET szlabetoltve = ?"), {today.addDays(-10)});
    nav.setDigestPageSize(2);
    for (int i = 1; i <= 5; ++i)
        nav.addInboundInvoice(sampleInvoice(QStringLiteral("BE-%1").arg(i), today.addDays(-i)),
                              i == 3);
    // Outside the window (issued 12 days ago, the window starts 11 days ago).
    nav.addInboundInvoice(sampleInvoice(QStringLiteral("BE-OLD"), today.addDays(-12)));
    nav.setFault(NavDouble::Fault::ErrorCode, 0, 500, QStringLiteral("OPERATION_FAILED"),
                 QStringLiteral("queryInvoiceData"), 1);

    PirelAblakEredmeny r = pirelBejovoAblak(clientSettings(), today);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.from, today.addDays(-11));
    EXPECT_EQ(r.to, today);
    EXPECT_TRUE(r.msg.contains("OPERATION_FAILED")) << toStdText(r.msg);
    EXPECT_EQ(sqlDate(QStringLiteral("SELECT szlabetoltve FROM beallit"), QDate()),
              today.addDays(-10));
    EXPECT_EQ(requests("queryInvoiceDigest"), 1) << "the window stops at the failed page";
    EXPECT_EQ(receivedRows("BE-1"), 0);
    EXPECT_EQ(receivedRows("BE-2"), 1);

    r = pirelBejovoAblak(clientSettings(), today);
    EXPECT_TRUE(r.ok) << toStdText(r.msg);
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(requests("queryInvoiceDigest"), 4);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(receivedRows(QStringLiteral("BE-%1").arg(i)), 1) << i;
    EXPECT_EQ(receivedRows("BE-OLD"), 0);
    EXPECT_EQ(sqlDate(QStringLiteral("SELECT szlabetoltve FROM beallit"), QDate()), today);
    // A third run over the same days fetches no invoice again.
    const int fetches = requests("queryInvoiceData");
    r = pirelBejovoAblak(clientSettings(), today);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.imported, 0);
    EXPECT_EQ(requests("queryInvoiceData"), fetches);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM szla WHERE szlastr LIKE 'BE-%'"), 5);
    expectNoRefusedRequest(QStringLiteral("OPERATION_FAILED"));
    // The imported invoice carries the supplier, dates and the exchanged XML.
    const int k = sqlInt(QStringLiteral("SELECT szla FROM szla WHERE szlastr = 'BE-3'"), 0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT LEFT(adoszam, 8) FROM szla WHERE szla = ?"), {k}, ""),
              "99999999");
    EXPECT_EQ(sqlDate(QStringLiteral("SELECT dat_kiadva FROM szla WHERE szla = ?"), {k}, QDate()),
              today.addDays(-3));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pirel WHERE szla = ? AND tipus = 4"),
                     {k}, -1),
              1);
}

// The windows of the command: 30 days at a time from the day before the
// stored one, with the question between them; a period shorter than 30
// days is done in one pass without a question.
TEST_F(InvoiceDownloadTest, ThirtyDayWindowsAndTheQuestion) {
    const QDate today = serverDate();
    struct Case {
        int storedDaysAgo;
        QList<int> answers; // to the question "Folytatod?"
        int questions;
        int digestRequests;
        int storedDaysAgoAfter; // -1: unchanged
    };
    const Case cases[] = {
        {10, {}, 0, 1, 0},
        {90, {IdNo}, 1, 1, 61},
        {90, {IdYes, IdNo}, 2, 2, 32},
        {90, {IdYes, IdYes, IdYes}, 3, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedDaysAgo);
        sqlExec(QStringLiteral("UPDATE beallit SET szlabetoltve = ?"),
                {today.addDays(-c.storedDaysAgo)});
        const int before = requests("queryInvoiceDigest");
        sink.shown.clear();
        sink.answers = c.answers;
        int refreshes = 0;
        const Result<void> done = pirelBejovoParancs(
            {}, [&] { ++refreshes; }, [](const BizKerdes& k) { return msgYesNo(k.szoveg, k.cim); });
        EXPECT_TRUE(done.ok()) << toStdText(done.error());
        EXPECT_EQ(sink.shown.size(), c.questions) << toStdText(sink.texts().join(" | "));
        if (c.questions > 0) {
            EXPECT_EQ(sink.shown.first().caption, "Folytatás");
            EXPECT_EQ(sink.shown.first().text,
                      "Számlák betöltése " +
                          today.addDays(-c.storedDaysAgo + 29).toString("yyyy.MM.dd") +
                          "-ig kész. Folytatod?");
        }
        EXPECT_EQ(requests("queryInvoiceDigest") - before, c.digestRequests);
        EXPECT_EQ(refreshes, c.digestRequests);
        EXPECT_EQ(sqlDate(QStringLiteral("SELECT szlabetoltve FROM beallit"), QDate()),
                  today.addDays(-c.storedDaysAgoAfter));
    }
    expectNoRefusedRequest();
}

// Compressed (gzip) and plain invoice data give the same document.
TEST_F(InvoiceDownloadTest, CompressedAndPlainInvoiceData) {
    const QDate day = serverDate().addDays(-2);
    nav.addInboundInvoice(sampleInvoice(QStringLiteral("GZ-1"), day, QStringLiteral("11111111")),
                          true);
    nav.addInboundInvoice(sampleInvoice(QStringLiteral("PL-1"), day, QStringLiteral("22222222")),
                          false);
    for (const char* number : {"GZ-1", "PL-1"}) {
        SCOPED_TRACE(number);
        const QString tax =
            QLatin1String(number) == QLatin1String("GZ-1") ? "11111111" : "22222222";
        const Result<int> first = pirelSzlaLetolt(clientSettings(), number, tax, true, false);
        ASSERT_TRUE(first.ok()) << toStdText(first.error());
        const int szla = first.value();
        ASSERT_GT(szla, 0);
        const docdata::Totals t = docdata::DocumentStore().totals(szla, false);
        EXPECT_EQ(t.net.toString(2), "4952000.00");
        EXPECT_EQ(t.gross.toString(2), "6157040.00");
        EXPECT_EQ(t.gross, t.net + t.vat);
        // Asked again: found, nothing made.
        const Result<int> again = pirelSzlaLetolt(clientSettings(), number, tax, true, false);
        ASSERT_TRUE(again.ok()) << toStdText(again.error());
        EXPECT_EQ(again.value(), 0);
        EXPECT_EQ(receivedRows(number), 1);
    }
    // A compressed stream that is cut off is refused, not imported half.
    const Result<QByteArray> xml =
        pirelSzlaAdatKibont(QString::fromLatin1(QByteArray("H4sIAAAAAAAAA").toBase64()), true);
    EXPECT_FALSE(xml.ok());
    EXPECT_FALSE(xml.error().isEmpty());
    expectNoRefusedRequest();
}

// Two workstations download the same window at once: every invoice is
// imported once.
TEST_F(InvoiceDownloadTest, TwoWorkstationsImportEachInvoiceOnce) {
    const QDate today = serverDate();
    sqlExec(QStringLiteral("UPDATE beallit SET szlabetoltve = ?"), {today.addDays(-5)});
    nav.setDigestPageSize(3);
    for (int i = 1; i <= 12; ++i)
        nav.addInboundInvoice(
            sampleInvoice(QStringLiteral("KET-%1").arg(i), today.addDays(-(i % 5)),
                          i % 2 ? QStringLiteral("33333333") : QStringLiteral("44444444")),
            i % 3 == 0);
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 2; ++i) {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVar), params.database);
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DISABLED_InvoiceDownloadWorkstation.Letolt")});
        ASSERT_TRUE(proc->waitForStarted(10000));
        procs.push_back(std::move(proc));
    }
    // The service double answers in this process's event loop: wait with it
    // running, not blocked in the process.
    for (auto& proc : procs) {
        QTRY_VERIFY_WITH_TIMEOUT(proc->state() == QProcess::NotRunning, 240000);
        EXPECT_EQ(proc->exitCode(), 0) << proc->readAll().toStdString();
    }
    // What the double saw, for a failure's reader.
    if (HasFailure())
        for (const auto& ex : nav.exchanges())
            std::cerr << "exchange " << toStdText(ex.service) << " " << ex.httpStatus << " "
                      << toStdText(ex.errorCode) << " " << toStdText(ex.message) << std::endl;
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(receivedRows(QStringLiteral("KET-%1").arg(i)), 1) << i;
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM szla WHERE szlastr LIKE 'KET-%'"), 12);
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM pirel_letoltes"), 12);
    expectNoRefusedRequest();
}

// "Saját számla letöltés": an own invoice the service holds is fetched
// OUTBOUND, without the supplier's tax number, and kept as an editable
// invoice; a number that exists already is refused.
TEST_F(InvoiceDownloadTest, OwnInvoiceDownload) {
    QString x = QString::fromUtf8(
        sampleInvoice(QStringLiteral("SAJAT-7"), serverDate(), QStringLiteral("12345676")));
    nav.addHeldInvoice(x.toUtf8());
    const Result<int> k = pirelSajatSzamlaLetolt(QStringLiteral("SAJAT-7"));
    ASSERT_TRUE(k.ok()) << toStdText(k.error());
    ASSERT_GT(k.value(), 0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlatip FROM szla WHERE szla = ?"), {k.value()}, ""),
              "K");
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {k.value()}, ""),
              "SAJAT-7");
    // The partner of an own invoice is its customer.
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT LEFT(adoszam, 8) FROM szla WHERE szla = ?"), {k.value()}, ""),
        "99887764");
    QByteArray request;
    for (const auto& ex : nav.exchanges())
        if (ex.service == "queryInvoiceData")
            request = ex.request;
    EXPECT_EQ(firstElementText(request, "invoiceDirection"), "OUTBOUND");
    EXPECT_FALSE(request.contains("supplierTaxNumber"));
    const Result<int> again = pirelSajatSzamlaLetolt(QStringLiteral("SAJAT-7"));
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "Számla már létezik a rendszerben.");
    expectNoRefusedRequest();
}

// Every published sample that describes one invoice is imported with the
// totals of its own summary; the batch of modifications is refused with a
// message and leaves nothing. Five samples state a total that their own
// lines and rate rows do not add up to; for them the sums were worked out
// by hand from the rate rows (net, VAT, gross):
// - more VAT kinds: 5 % 10000 + 18 % 46800 + 27 % 226800 = 283600 VAT, so
//   2980000 + 283600 = 3263600 gross (the sample states 3263000);
// - product fee: 270000 + 10800 = 280800 VAT (it states 280000);
// - the three exports free of VAT state a gross 0.40 above their net.
const QHash<QString, QStringList> kOwnSum = {
    {QStringLiteral("Belfoldi_ertekesites_tobb_AFA_tipus.xml"),
     {QStringLiteral("2980000.00"), QStringLiteral("283600.00"), QStringLiteral("3263600.00")}},
    {QStringLiteral("Termekdijas_szamla.xml"),
     {QStringLiteral("1040000.00"), QStringLiteral("280800.00"), QStringLiteral("1320800.00")}},
    {QStringLiteral("Harmadik_orszagbeli_devizas_szamla.xml"),
     {QStringLiteral("19120.00"), QStringLiteral("0.00"), QStringLiteral("19120.00")}},
    {QStringLiteral("Tagorszagi_devizas_szamla.xml"),
     {QStringLiteral("19120.00"), QStringLiteral("0.00"), QStringLiteral("19120.00")}},
    {QStringLiteral("Uj_kozlekedesi_eszkoz_export.xml"),
     {QStringLiteral("8000.00"), QStringLiteral("0.00"), QStringLiteral("8000.00")}},
};

TEST_F(InvoiceDownloadTest, PublishedSamplesImportWithTheirTotals) {
    const QStringList files = QDir(navSchemasDir() + QStringLiteral("/data-samples"))
                                  .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 30);
    int imported = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(toStdText(file));
        const QByteArray xml = sampleFile(file);
        // Several samples share a number: each one is a first import here (the
        // record of downloads is only added to by the program's account).
        testdb::adminExec(QStringLiteral("DELETE FROM pirel_letoltes"));
        const int before = countRows("SELECT COUNT(*) FROM szla");
        const SzlaXmlEredmeny r = szlaXmlBetolt(xml, true, false);
        if (xml.contains("<batchInvoice>")) {
            EXPECT_EQ(r.szla, 0);
            EXPECT_FALSE(r.hiba.isEmpty());
            EXPECT_EQ(countRows("SELECT COUNT(*) FROM szla"), before);
            continue;
        }
        ASSERT_GT(r.szla, 0) << toStdText(r.hiba);
        ++imported;
        const docdata::Totals t = docdata::DocumentStore().totals(r.szla, false);
        EXPECT_EQ(t.gross, t.net + t.vat);
        QString net = firstElementText(xml, "invoiceNetAmount");
        QString vat = firstElementText(xml, "invoiceVatAmount");
        QString gross = firstElementText(xml, "invoiceGrossAmount");
        if (const auto fixed = kOwnSum.constFind(file); fixed != kOwnSum.constEnd()) {
            net = fixed->at(0);
            vat = fixed->at(1);
            gross = fixed->at(2);
        }
        if (!net.isEmpty()) {
            EXPECT_EQ(t.net.toString(2), Decimal::parse(net)->toString(2));
        }
        if (!vat.isEmpty()) {
            EXPECT_EQ(t.vat.toString(2), Decimal::parse(vat)->toString(2));
        }
        if (!gross.isEmpty()) {
            EXPECT_EQ(t.gross.toString(2), Decimal::parse(gross)->toString(2));
        }
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {r.szla}, ""),
                  firstElementText(xml, "invoiceNumber"));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT vat FROM szla WHERE szla = ?"), {r.szla}, ""),
                  firstElementText(xml, "currencyCode"));
    }
    EXPECT_EQ(imported, 29);
}

// A missing payment method and due date are asked when asking is on;
// without it the default payment type and the issue date are taken.
TEST_F(InvoiceDownloadTest, MissingPaymentMethodAndDueDate) {
    QString x = QString::fromUtf8(sampleInvoice(QStringLiteral("FIZ-1"), QDate(2024, 3, 4)));
    x.remove(QRegularExpression(QStringLiteral("<paymentMethod>[^<]*</paymentMethod>")));
    x.remove(QRegularExpression(QStringLiteral("<paymentDate>[^<]*</paymentDate>")));
    const SzlaXmlEredmeny plain = szlaXmlBetolt(x.toUtf8(), true, false);
    ASSERT_GT(plain.szla, 0) << toStdText(plain.hiba);
    EXPECT_EQ(sqlDate(QStringLiteral("SELECT dat_fizhat FROM szla WHERE szla = ?"), {plain.szla},
                      QDate()),
              QDate(2024, 3, 4));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT fiztip FROM szla WHERE szla = ?"), {plain.szla}, -1),
              Beall.Alapfiztip > 0 ? Beall.Alapfiztip : 1);
    const int other = sqlInt(QStringLiteral("SELECT MAX(fiztip) FROM fiztip"), 0);
    ASSERT_GT(other, 0);
    // The user finds that payment type in its picker by its name.
    const QString otherName =
        sqlStr(QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE fiztip = ?"), {other}, "");
    int pickerCalls = 0;
    onModal<Tfrm_TorzsFiztip>([&pickerCalls, otherName](Tfrm_TorzsFiztip* f) {
        ++pickerCalls;
        auto* search = f->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        editorteszt::typeOnFocus(search, otherName);
        QTest::keyClick(search, Qt::Key_Return);
    });
    // The date dialog: confirmed with a date typed in.
    QTimer dialog;
    dialog.setInterval(20);
    QObject::connect(&dialog, &QTimer::timeout, [&dialog] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfrm_Datumbe*>(w); d && d->isVisible()) {
                dialog.stop();
                d->setDate(QDate(2024, 4, 30));
                d->findChild<QPushButton*>("btnOk")->click();
            }
    });
    dialog.start();
    x.replace(QStringLiteral("FIZ-1"), QStringLiteral("FIZ-2"));
    const SzlaXmlEredmeny asked = szlaXmlBetolt(x.toUtf8(), true, true);
    ASSERT_GT(asked.szla, 0) << toStdText(asked.hiba);
    EXPECT_EQ(pickerCalls, 1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT fiztip FROM szla WHERE szla = ?"), {asked.szla}, -1),
              other);
    EXPECT_EQ(sqlDate(QStringLiteral("SELECT dat_fizhat FROM szla WHERE szla = ?"), {asked.szla},
                      QDate()),
              QDate(2024, 4, 30));
}
