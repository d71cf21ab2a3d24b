// The global error handler: log line, advice rules, report question.
#include "foundation/app/AppErr.h"
#include "foundation/app/MainShared.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "tests/support/ProgramFiles.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestMsgSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using actionpdf::RecordingLauncher;

// A data folder of its own with a settings file, for the log and the host.
class AppErrTest : public ::testing::Test {
protected:
    // Each test gets an empty settings file in its own temporary folder, and segedInitFor must
    // make that folder the data folder, so the error log and any host setting come only from this
    // test; the assert stops the test before it could write a log anywhere else.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        writeProgramIni(dir, "");
        segedInitFor(dir.path());
        ASSERT_EQ(DataDir, dir.path());
        // LastAction is global, and mainOnException puts it before the message with a dash, as the
        // report test shows; clearing it here and in TearDown keeps one test's action out of
        // another test's log line and report.
        LastAction.clear();
    }
    void TearDown() override { LastAction.clear(); }
    QTemporaryDir dir;
};

} // namespace

// The cases go one by one through appErrDecide with a message and the form it came from. LogOnly
// cases carry no advice. A Report case carries advice only when a rule gives one to show before
// the question, as the collation case does. The preview form gives the printing advice whatever
// the message says.
TEST(AppErrRules, FirstMatchingRuleGivesTheAdvice) {
    const QString printer = "Érvénytelen nyomtató, válasszon ki érvényes nyomtatót, és indítsa "
                            "újra a programot.";
    const QString value = "Érvénytelen érték megadás, ESC, majd add meg az újat.";
    const QString entry = "Adat beviteli probléma: érvénytelen dátum, vagy idő formátum, nyomja "
                          "meg az ESC gombot, vagy javítsa.";
    const QString net = "Internet kapcsolat megszakadt. Ellenőrizze, majd a program "
                        "újraindítása szükséges.";
    struct Case {
        const char* msg;
        const char* form;
        AppErrDecision::Kind kind;
        QString advice;
    } cases[] = {
        {"x-List index out of bounds (3)", "", AppErrDecision::LogOnly, ""},
        {"Cannot focus a disabled or invisible window", "", AppErrDecision::LogOnly, ""},
        {"Cannot open clipboard (2006)", "", AppErrDecision::LogOnly, ""},
        {"bármi", "QRStandardPreview", AppErrDecision::Advice,
         "Nyomtatási probléma, vagy érvénytelen nyomtató: Rendszer menü / Beállítások alatt "
         "válasszon ki érvényes nyomtatót, és indítsa újra a programot."},
        {"Printer index out of range", "frm_Main", AppErrDecision::Advice, printer},
        {"Printer selected is not valid", "", AppErrDecision::Advice, printer},
        {"There is no default printer currently selected", "", AppErrDecision::Advice, printer},
        {"A component named qrSzla already exists", "", AppErrDecision::Advice,
         "Nyomtatási probléma: indítsa újra a programot."},
        {"'1,2,3' is not a valid floating point value for field 'db'", "", AppErrDecision::Advice,
         value},
        {"Invalid input value", "", AppErrDecision::Advice, value},
        // "not a valid" comes before the lost-connection rule.
        {"'x' is not a valid date (2006)", "", AppErrDecision::Advice, entry},
        {"Access violation at address 0040", "", AppErrDecision::Advice,
         "Szoftver probléma: lehet, hogy újra kell indítani a programot."},
        {"Can't connect to server (2003)", "", AppErrDecision::Advice, net},
        {"Unknown host (2005)", "", AppErrDecision::Advice, net},
        {"MySQL server has gone away (2006)", "", AppErrDecision::Advice, net},
        {"Lost connection (2013)", "", AppErrDecision::Advice, net},
        {"Deadlock found (1213)", "", AppErrDecision::Advice,
         "Adatbázis ütközés (1213 - Deadlock found...): más munkaállomás ugyanekkor ugyanezeket "
         "az adatokat módosította, ezért a művelet nem sikerült, és semmi nem került mentésre. "
         "Próbálja újra!"},
        {"Too many connections (1040)", "", AppErrDecision::Advice,
         "Adatbázis elérés probléma (1040 - Túl sok felhasználói kapcsolat), a program "
         "újraindítása szükséges."},
        {"Lock wait timeout exceeded (1205)", "", AppErrDecision::Advice,
         "Adatbázis ütközés (1205 - Lock wait timeout exceeded): más munkaállomás hosszan "
         "zárolta ugyanezeket az adatokat, ezért a művelet nem sikerült, és semmi nem került "
         "mentésre. Próbálja újra!"},
        {"Illegal mix of collations (1267)", "", AppErrDecision::Report,
         "Helytelen adatbázis kódlap beállítás (1267). Jelezze rendszergazdájának."},
        {"Unknown column 'x' (1054)", "", AppErrDecision::Report, ""},
        // The tests are case-sensitive.
        {"printer index out of range", "", AppErrDecision::Report, ""},
    };
    // Each case is checked on its own and names its message on failure, so one broken rule does
    // not hide the others, and both the kind and the exact advice text must match.
    for (const auto& c : cases) {
        const AppErrDecision d = appErrDecide(QString::fromUtf8(c.msg), c.form);
        EXPECT_EQ(d.kind, c.kind) << c.msg;
        EXPECT_EQ(d.advice, c.advice) << c.msg;
    }
}

// For a fixed timestamp the log line is the date with dots, the time, a colon, the form, a dash
// and the message. The question puts the message between two CR LF breaks.
TEST(AppErrRules, LogLineAndQuestionText) {
    EXPECT_EQ(appErrLogLine(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)), "frm_Main",
                            "frm_Main.aKonyvel-hiba"),
              "2024.03.05. 09:08:07 : frm_Main - frm_Main.aKonyvel-hiba");
    EXPECT_EQ(appErrQuestion("baj"),
              "Kérem, az alábbi hibaüzenetet az OK gombra kattintva küldje el nekünk:\r\nbaj"
              "\r\nNyomja meg az OK gombot!");
}

// The message holds each character that means something inside a query (ampersand, equals, space,
// hash, plus, question mark, CR LF, percent) and accented letters, so any value left unencoded
// would split or cut the query.
TEST(AppErrRules, ReportAddressEncodesEveryValue) {
    const QString msg = "a&b=c #1 +2 ?\r\nárvíztűrő 100%";
    const QUrl url = appErrReportUrl("hiba.example.org", "Pennar", "frm_Main", "cég db",
                                     "Kovács & Fia Kft.", msg);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "hiba.example.org");
    EXPECT_EQ(url.path(), "/apperr.php");
    const QString encoded = url.toString(QUrl::FullyEncoded);
    // The fixed fields come first, then the given values percent-encoded in this order; the stream
    // shows the whole encoded URL when the prefix differs.
    EXPECT_TRUE(encoded.startsWith("https://hiba.example.org/apperr.php?app=26&appnev=Pennar-"
                                   "Pennar&ver=24.0.1.1388&form=frm_Main&database=c%C3%A9g%20db"
                                   "&client=Kov%C3%A1cs%20%26%20Fia%20Kft.&err="))
        << encoded.toStdString();
    // A raw hash would start a fragment and cut off the rest, and a raw plus may be read back as a
    // space.
    EXPECT_FALSE(encoded.contains(' '));
    EXPECT_FALSE(encoded.contains('#'));
    EXPECT_FALSE(encoded.contains('+'));
    // Each value comes back whole on the receiving side.
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("err", QUrl::FullyDecoded), msg);
    EXPECT_EQ(query.queryItemValue("client", QUrl::FullyDecoded), "Kovács & Fia Kft.");
    // Exactly app, appnev, ver, form, database, client and err, so no value has spilled into an
    // extra pair.
    EXPECT_EQ(query.queryItems().size(), 7);

    // An empty host yields an invalid URL; WithoutHostYesOpensNothing checks what the handler then
    // does.
    EXPECT_FALSE(appErrReportUrl("", "Pennar", "", "", "", "x").isValid());
}

TEST_F(AppErrTest, LogOnlyMessagesShowNothing) {
    TestMsgSink sink;
    appErrHandle("frm_Main.aX-List index out of bounds (0)");
    EXPECT_TRUE(sink.shown.isEmpty());
    // The whole text is logged as the message with an empty form, which is why two spaces stand
    // between the colon and the dash.
    EXPECT_TRUE(errorLogText().contains(" :  - frm_Main.aX-List index out of bounds (0)\n"));
}

// A message whose rule gives advice shows exactly one error box, captioned Hiba, and no Yes/No
// question follows.
TEST_F(AppErrTest, AdviceIsShownOnceWithoutQuestion) {
    TestMsgSink sink;
    appErrHandle("Lost connection to server (2013)");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastCaption(), "Hiba");
    EXPECT_EQ(sink.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(sink.lastText().startsWith("Internet kapcsolat megszakadt."));
}

// A Report message with advice shows the advice first and then the Yes/No question, built by
// appErrQuestion from the raw message. The answer No launches nothing, yet the message is still
// logged.
TEST_F(AppErrTest, UnknownMessageAsksAndNoOnlyLogs) {
    RecordingLauncher launcher;
    TestMsgSink sink;
    sink.answers = {IdNo};
    appErrHandle("Illegal mix of collations (1267)");
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].text,
              "Helytelen adatbázis kódlap beállítás (1267). Jelezze rendszergazdájának.");
    EXPECT_EQ(sink.shown[1].caption, "Hiba");
    EXPECT_EQ(sink.shown[1].icon, MsgIcon::Error);
    EXPECT_EQ(sink.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(sink.shown[1].text, appErrQuestion("Illegal mix of collations (1267)"));
    EXPECT_TRUE(launcher.plans().empty());
    EXPECT_TRUE(errorLogText().contains("Illegal mix of collations (1267)"));
}

// The host comes from the Web section written here, the database from the first field of the
// connection string, and the client from the owner setting; the exception's text reaches the
// report with LastAction before it.
TEST_F(AppErrTest, YesOpensTheReportPageOfTheConfiguredHost) {
    writeProgramIni(dir, "[Web]\nHost=hiba.example.org\n");
    Beall.ConStr = "pennar_db;localhost;3306;root;titok;Bolt";
    Beall.Tulajdonos = "Minta Kft.";
    RecordingLauncher launcher;
    TestMsgSink sink;
    sink.answers = {IdYes};
    LastAction = "frm_Main.aUjSzamla";
    mainOnException(std::runtime_error("Unknown column 'x' & more"));
    // QTRY_COMPARE keeps polling with events processed, so a launch that happens after control
    // returns to the event loop is also seen.
    QTRY_COMPARE(launcher.plans().size(), 1u);
    const ExePlan plan = launcher.plans()[0];
    EXPECT_EQ(plan.kind, ExePlan::OpenUrl);
    EXPECT_EQ(plan.url.host(), "hiba.example.org");
    const QUrlQuery query(plan.url);
    EXPECT_EQ(query.queryItemValue("database", QUrl::FullyDecoded), "pennar_db");
    EXPECT_EQ(query.queryItemValue("client", QUrl::FullyDecoded), "Minta Kft.");
    EXPECT_EQ(query.queryItemValue("err", QUrl::FullyDecoded),
              "frm_Main.aUjSzamla-Unknown column 'x' & more");
    // The password of the profile never leaves the program.
    EXPECT_FALSE(plan.url.toString().contains("titok"));
    EXPECT_TRUE(errorLogText().contains(" - frm_Main.aUjSzamla-Unknown column 'x' & more\n"));
    // Beall is global; resetting it keeps this connection string and owner out of later tests.
    Beall = TBeall();
}

// Without a host in the settings only the question box appears, and even a Yes answer launches
// nothing.
TEST_F(AppErrTest, WithoutHostYesOpensNothing) {
    RecordingLauncher launcher;
    TestMsgSink sink;
    sink.answers = {IdYes};
    appErrHandle("valami ismeretlen");
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(launcher.plans().empty());
}

TEST_F(AppErrTest, UnwritableLogStillShowsTheAdvice) {
    // A data folder that does not exist makes the log write fail; the advice box must still
    // appear, and no log file may be created.
    DataDir = dir.filePath("nincs/ilyen/mappa");
    TestMsgSink sink;
    appErrHandle("Deadlock found (1213)");
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(appErrLogPath()));
}
