// On the program's own account: the nature of a line (goods or service)
// that the online invoice reports is the one the line got when it was made,
// whatever its item says later; an older database's lines get theirs from
// their items on the upgrade; and the interchange import reads the folder
// the user typed and says why nothing was loaded.
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "PennarPaths.h"

namespace {

QStringList ertekek(const QString& xml, const QString& element) {
    QStringList out;
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    auto it = re.globalMatch(xml);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

class MonthServiceImport : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        if (HasFailure())
            return;
        saved_ = Beall;
        navseged::demoIssuerSettings();
        // A service item (ticked "Szolgáltatás") and a mediated one.
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, afakod, afakulcs, netto, afa, "
            "brutto, fiktiv, kozv_szolgaltatas) VALUES ('SZERVIZ', 'Karbantartás', 'óra', 1, 27, "
            "8000, 2160, 10160, 'I', 'N'), ('KOZVETIT', 'Közvetítés', 'db', 1, 27, 500, 135, 635, "
            "'N', 'I')"));
        account_ = testdb::programAccount(params, QStringLiteral("mi_"));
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
    // The administrator's statement (the items' ticks are changed in the
    // item editor, on another workstation).
    void asAdmin(const QString& sql) { testdb::runSqlScript(params.database, sql); }

    ConnParams account_;
    TBeall saved_;
    TestMsgSink sink_;
};

docdata::DocumentLine line(const QString& item, int qty, int price) {
    docdata::DocumentLine l;
    l.item = item;
    l.quantity = Decimal(qty);
    l.unitPrice = Decimal(price);
    return l;
}

} // namespace

// A booked invoice keeps reporting its goods line as goods and its service
// lines as services after every item's tick was turned the other way; a
// document made after the change takes the new ticks. Both ways of adding
// lines (one line, or many at once) keep the nature on the line.
TEST_F(MonthServiceImport, LineNatureIsTheOneTheLineGotWhenItWasMade) {
    const QStringList items{"A4-80", "SZERVIZ", "KOZVETIT"};
    auto makeOneByOne = [&] {
        const int k = szlaLetrehoz(QStringLiteral("S"), 1, false);
        for (const QString& item : items)
            szlaSorHozza(k, 0, item, QString(), QStringLiteral("N"), Decimal(1), Decimal(1000), 0,
                         QString());
        return k;
    };
    auto makeAtOnce = [&] {
        const int k = szlaLetrehoz(QStringLiteral("S"), 1, false);
        docdata::DocumentStore().appendLines(
            k, {line("A4-80", 1, 1000), line("SZERVIZ", 1, 1000), line("KOZVETIT", 1, 1000)});
        return k;
    };
    const QStringList before{"PRODUCT", "SERVICE", "SERVICE"};
    const QStringList after{"SERVICE", "PRODUCT", "PRODUCT"};
    const int a = makeOneByOne();
    const int b = makeAtOnce();
    ASSERT_TRUE(spKonyveles(a));
    ASSERT_TRUE(spKonyveles(b));
    bool ok = false;
    for (int k : {a, b}) {
        EXPECT_EQ(ertekek(navseged::szlaXml(k, &ok), "lineNatureIndicator"), before) << k;
        EXPECT_TRUE(ok);
    }

    asAdmin("UPDATE cikkszam SET fiktiv = IF(cikkszam = 'A4-80', 'I', 'N'), kozv_szolgaltatas = "
            "'N' WHERE cikkszam IN ('A4-80', 'SZERVIZ', 'KOZVETIT');");
    for (int k : {a, b}) {
        EXPECT_EQ(ertekek(navseged::szlaXml(k, &ok), "lineNatureIndicator"), before) << k;
        EXPECT_TRUE(ok);
    }
    // Drafts made now, and booked, report the items' new ticks.
    for (int k : {makeOneByOne(), makeAtOnce()}) {
        EXPECT_EQ(ertekek(navseged::szlaXml(k, &ok), "lineNatureIndicator"), after) << k;
        ASSERT_TRUE(spKonyveles(k));
        EXPECT_EQ(ertekek(navseged::szlaXml(k, &ok), "lineNatureIndicator"), after) << k;
    }
    // A booked line's nature is not changed afterwards.
    EXPECT_NE(
        testdb::errorOf(
            mainDb(),
            QStringLiteral("UPDATE szla_sor SET szolgaltatas = 'N' WHERE szla = ? AND sor = 2"),
            {a}),
        0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(szolgaltatas ORDER BY sor) FROM szla_sor "
                                    "WHERE szla = ?"),
                     {a}, QString()),
              QStringLiteral("N,I,I"));
}

// An older database's lines, draft and booked, get the nature of their
// items as they stand when it is upgraded.
TEST_F(MonthServiceImport, UpgradeGivesOlderLinesTheirItemsNature) {
    const QString db = params.database + "_regi";
    QFile regi(QStringLiteral(PENNAR_TESTS_DIR "/schema/elozo/elozo_tablak.sql"));
    ASSERT_TRUE(regi.open(QIODevice::ReadOnly));
    testdb::runSqlScript("mysql", "DROP DATABASE IF EXISTS `" + db + "`; CREATE DATABASE `" + db +
                                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;");
    testdb::runSqlScript(
        db, QString::fromUtf8(regi.readAll()) +
                "\nINSERT INTO cikkszam (cikkszam, cikkszam_nev, fiktiv, kozv_szolgaltatas) VALUES "
                "('T', 'Termék', 'N', 'N'), ('SZ', 'Szerviz', 'I', 'N'), ('K', 'Közvetítés', 'N', "
                "'I');\nINSERT INTO szla_sor1 (szla, sor, cikkszam) VALUES (1, 1, 'T'), (1, 2, "
                "'SZ'), (1, 3, 'K'), (1, 4, 'NINCS');\nINSERT INTO szla_sor (szla, sor, cikkszam) "
                "VALUES (2, 1, 'SZ'), (2, 2, 'T');");
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {db});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The upgrade's result is read as the administrator who ran it.
    ConnParams regiParams = adminParams;
    regiParams.database = db;
    QSqlDatabase c = openNamedConnection(QStringLiteral("regi_") + db, regiParams);
    EXPECT_EQ(testdb::textOf(c, "SELECT GROUP_CONCAT(CONCAT(szla, '/', sor, ':', szolgaltatas) "
                                "ORDER BY szla, sor) FROM szla_sor1"),
              QStringLiteral("1/1:N,1/2:I,1/3:I,1/4:N"));
    EXPECT_EQ(testdb::textOf(c, "SELECT GROUP_CONCAT(CONCAT(szla, '/', sor, ':', szolgaltatas) "
                                "ORDER BY szla, sor) FROM szla_sor"),
              QStringLiteral("2/1:I,2/2:N"));
    c.close();
    c = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("regi_") + db);
    testdb::dropDatabase(db);
}

// "Betölt" reads the folder typed into the field (and keeps it as the
// setting); when nothing is loaded the message says why.
TEST_F(MonthServiceImport, InterchangeImportReadsTheTypedFolderAndSaysWhyNothingCame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("mentett"));
    const QString typed = dir.filePath(QStringLiteral("beirt"));
    const QString empty = dir.filePath(QStringLiteral("ures"));
    const QString missing = dir.filePath(QStringLiteral("nincs"));
    for (const QString& f : {saved, typed, empty})
        ASSERT_TRUE(QDir().mkpath(f));
    // A draft of the demo customer written out as an interchange file.
    const int source = szlaLetrehoz(QStringLiteral("S"), 2, false);
    szlaSorHozza(source, 0, QStringLiteral("A4-80"), QString(), QStringLiteral("N"), Decimal(2),
                 Decimal(1890), 0, QString());
    const Result<void> written = szlaExportFajl(source, typed + QStringLiteral("/a.szla"));
    ASSERT_TRUE(written.ok()) << written.error().toStdString();

    const struct Case {
        QString folder;
        int loaded;
        QString message;
    } cases[] = {
        {typed, 1, QStringLiteral("Betöltve: 1 bizonylat.")},
        // Read once: the file went to Ready.
        {typed, 0,
         QStringLiteral("Betöltve: 0 bizonylat.\nAz import mappában nincs számla file (*.szla, "
                        "*.xml): ") +
             QDir::toNativeSeparators(typed)},
        {empty, 0,
         QStringLiteral("Betöltve: 0 bizonylat.\nAz import mappában nincs számla file (*.szla, "
                        "*.xml): ") +
             QDir::toNativeSeparators(empty)},
        {missing, 0,
         QStringLiteral("Betöltve: 0 bizonylat.\nAz import mappa nem létezik: ") + missing},
        {QString(), 0, QStringLiteral("Betöltve: 0 bizonylat.\nNincs megadva az import mappa.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        Beall.SzlaImpMappa = saved;
        const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), -1);
        sink_.shown.clear();
        Tfrm_SzlaImport w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.edMappa->setFocus();
        w.edMappa->selectAll();
        QTest::keyClick(w.edMappa, Qt::Key_Delete);
        QTest::keyClicks(w.edMappa, c.folder);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("bBetolt")), Qt::LeftButton);
        EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), -1) - before, c.loaded);
        EXPECT_EQ(sink_.lastText(), c.message);
        EXPECT_EQ(Beall.SzlaImpMappa, c.folder);
        w.reject();
    }
    EXPECT_TRUE(QFile::exists(typed + QStringLiteral("/Ready/a.szla")));
    // The imported draft is the written one: one line of 2 x 1890 net.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(l.cikkszam, ' ', l.db, ' ', l.egysar) FROM "
                                    "szla_sor1 l WHERE l.szla = (SELECT MAX(szla) FROM szla)"),
                     QString()),
              QStringLiteral("A4-80 2.000 1890.000000"));
}
