// A first start on the demo database: the online client's start-up check
// asks for what reporting needs (a usable service address) and the demo
// holds it, so the window opens with no message box; the demo's addresses
// read as written.
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/PirelKeres.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"
#include "tests/support/TestSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

// Turns the texts the message sink collected into std::string, so the failure messages of
// EXPECT_EQ print them as readable text.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// The box text expected when the service address in curlindit is not usable: in the cases below,
// plain http to a remote host, or an address naming one fixed operation instead of the %SERVICE%
// placeholder.
const QString kCurlHiba = QStringLiteral(
    "Érvénytelen Curl beállítás, a helyes beállításig ne használja számla kiadásra a programot!");
// The box text expected instead when the working folder in pirelutvonal cannot be used, as with a
// folder under /proc.
const QString kExportHiba =
    QStringLiteral("Érvénytelen Curl export beállítás, a helyes beállításig ne használja számla "
                   "kiadásra a programot!");

// Each test gets its own temporary folder for the settings and its own message sink, which
// collects every text the window would show in a box.
class FirstStartTest : public DemoDbTest {
protected:
    void SetUp() override {
        DemoDbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Runs only after the folder is checked: a failed ASSERT returns from SetUp and leaves the
        // settings empty.
        settings.emplace(dir);
        szolgaltatasokRegisztral();
    }
    // The settings are dropped before the demo database fixture tears down, the reverse of the
    // set-up order.
    void TearDown() override {
        settings.reset();
        DemoDbTest::TearDown();
    }
    // The run command's way of naming the database: the environment.
    QProcessEnvironment env() const {
        QProcessEnvironment e;
        e.insert("PENNAR_DB_NAME", params.database);
        e.insert("PENNAR_DB_HOST", params.host);
        e.insert("PENNAR_DB_USER", params.user);
        // An empty password leaves PENNAR_DB_PASSWORD unset rather than set to an empty value.
        if (!params.password.isEmpty())
            e.insert("PENNAR_DB_PASSWORD", params.password);
        return e;
    }

    QTemporaryDir dir;
    // Held in std::optional so it is built only on a valid folder and released at a chosen point
    // in TearDown.
    std::optional<TestSettings> settings;
    TestMsgSink sink;
};

} // namespace

TEST(FirstStartAddress, UsableServiceAddresses) {
    const struct {
        const char* address;
        bool usable;
    } cases[] = {
        {"https://%API%.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%", true},
        {"https://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%", true},
        {"http://127.0.0.1:8443/invoiceService/v3/%SERVICE%", true},
        {"http://localhost:8443/v3/%service%", true},
        {"http://[::1]:8443/v3/%SERVICE%", true},
        // Plain http beyond this machine would carry the login in the open.
        {"http://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%", false},
        // Every operation would go to the same address.
        {"https://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/manageInvoice", false},
        {"ftp://api-test.onlineszamla.nav.gov.hu/%SERVICE%", false},
        {"https:///invoiceService/v3/%SERVICE%", false},
        {"https://api test.hu/%SERVICE%", false},
        {"%SERVICE%", false},
        {"", false},
    };
    // The failure message names the address, so a wrong verdict points at its case.
    for (const auto& c : cases)
        EXPECT_EQ(pirelCimErvenyes(QString::fromUtf8(c.address)), c.usable) << c.address;
}

TEST_F(FirstStartTest, DemoDatabaseOpensWithNoMessageBox) {
    Tfrm_Main w;
    // On failure the texts already shown are printed, since they usually say why the start
    // stopped.
    ASSERT_TRUE(w.FormCreate({"Pennar"}, env())) << toStdText(sink.texts().join(" | "));
    w.show();
    // Processes events until the form reports being shown, failing after the macro's timeout.
    QTRY_VERIFY(FormShown);
    QCoreApplication::processEvents(); // the data repairs after the first show
    // An empty joined text means no box was shown, not even by the repairs that run after the
    // first show.
    EXPECT_EQ(toStdText(sink.texts().join(" | ")), "");
    // An active PirelTimer means the status poll of the online client runs.
    EXPECT_TRUE(w.findChild<QTimer*>("PirelTimer")->isActive());
}

TEST_F(FirstStartTest, StartUpCheckAsksForAUsableAddress) {
    const QString folder = dir.filePath("pirel");
    const struct {
        QString settings;
        QString message; // empty: no box, the status poll runs
    } cases[] = {
        {"curlindit = NULL", {}},
        {"curlindit = 'http://127.0.0.1:9/invoiceService/v3/%SERVICE%'", {}},
        {sqlWithLiterals({QStringLiteral("pirelutvonal = ?"), {folder}}), {}},
        {"curlindit = 'http://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/%SERVICE%'",
         kCurlHiba},
        {"curlindit = 'https://api-test.onlineszamla.nav.gov.hu/invoiceService/v3/tokenExchange'",
         kCurlHiba},
        {"pirelutvonal = '/proc/pennar-nincs-ilyen'", kExportHiba},
    };
    // Reads the demo's own curlindit once, before any case changes it, and pairs it with an empty
    // pirelutvonal.
    const QString demo = sqlWithLiterals({QStringLiteral("pirelutvonal = '', curlindit = ?"),
                                          {sqlStr("SELECT curlindit FROM beallit", "")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(toStdText(c.settings));
        // This restore runs first in every case, so a setting from the previous case does not
        // carry into the next.
        testdb::adminExec("UPDATE beallit SET " + demo);
        testdb::adminExec("UPDATE beallit SET " + c.settings);
        sink.shown.clear();
        {
            Tfrm_Main w;
            ASSERT_TRUE(w.FormCreate({"Pennar"}, env()));
            EXPECT_EQ(toStdText(sink.texts().join(" | ")), toStdText(c.message));
            // The poll runs exactly when no box is expected: a shown error stops it.
            EXPECT_EQ(w.findChild<QTimer*>("PirelTimer")->isActive(), c.message.isEmpty());
        }
        // Resets the global settings and reopens the main connection with the test's parameters
        // before the next case builds its window.
        Beall = TBeall{};
        openMainConnection(params);
    }
    // The working folder keeps the copies of the reported invoices.
    EXPECT_TRUE(QDir(folder + "/Tmp").exists());
}

TEST_F(FirstStartTest, DemoAddressesNameTheStreetKindOnce) {
    // The owner's street part as the prints compose it, worked out by hand.
    EXPECT_EQ(toStdText(sqlStr("SELECT fn_csakcimstr(cim, kozterulet, hazszam, epulet, lepcsohaz, "
                               "szint, ajto, hrsz) FROM tulajdonos",
                               "")),
              "Váci út 45. B 2 7");
    // No address of the demo, as printed, repeats a word ("Váci út út").
    const QStringList sources = {
        "SELECT fn_csakcimstr(cim, kozterulet, hazszam, epulet, lepcsohaz, szint, ajto, hrsz) "
        "FROM tulajdonos",
        "SELECT fn_csakcimstr(szla_cim, szla_kozterulet, szla_hazszam, szla_epulet, "
        "szla_lepcsohaz, szla_szint, szla_ajto, szla_hrsz) FROM ugyfel",
        "SELECT fn_csakcimstr(cim_cim, cim_kozterulet, cim_hazszam, cim_epulet, cim_lepcsohaz, "
        "cim_szint, cim_ajto, cim_hrsz) FROM ugyfel",
        "SELECT fn_csakcimstr(szla_cim, szla_kozterulet, szla_hazszam, szla_epulet, "
        "szla_lepcsohaz, szla_szint, szla_ajto, szla_hrsz) FROM szla",
        "SELECT fn_csakcimstr(tcim, tkozterulet, thazszam, tepulet, tlepcsohaz, tszint, tajto, "
        "thrsz) FROM szla",
        "SELECT telephely_cim FROM telephely",
    };
    // Matches a word of letters repeated right after itself, ignoring case and only as whole
    // words: "Váci út út 45." matches on "út út", while "Váci út 45." does not.
    const QRegularExpression doubled(QStringLiteral("(?:^|\\s)(\\p{L}+)\\s+\\1(?:\\s|$)"),
                                     QRegularExpression::CaseInsensitiveOption);
    int addresses = 0;
    for (const QString& sql : sources) {
        // A query that fails stops the test and names the SQL.
        QSqlQuery q(mainDb());
        ASSERT_TRUE(q.exec(sql)) << toStdText(sql);
        while (q.next()) {
            const QString a = q.value(0).toString();
            EXPECT_FALSE(doubled.match(a).hasMatch()) << toStdText(a);
            ++addresses;
        }
    }
    // More than 20 addresses must have been read, so the check cannot pass on tables that return
    // no rows.
    EXPECT_GT(addresses, 20);
}
