// Connection profiles: parsing, the old scrambling, the settings-file keys
// and where the passwords go.
#include "foundation/db/ConStr.h"
#include "foundation/db/Jelszotar.h"
#include "foundation/db/ServerList.h"
#include "foundation/text/IniFile.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Every test gets its own configuration folder and no session bus, so the
// passwords go to the private file inside the temporary folder.
class ProfileStore : public ::testing::Test {
protected:
    // Both values are saved before they change, so TearDown can put them back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // The bus address is put back only when it had one; the configuration home is always
        // restored.
        if (!oldBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    }
    // It lies in the fresh temporary folder, so each test starts without a settings file.
    QString iniPath() const { return dir.filePath("Pennar.ini"); }

    QTemporaryDir dir;
    QByteArray oldConfig;
    QByteArray oldBus;
};

// The password holds | and #, so its plain form can be searched for in the file text; the name is
// not ASCII.
const QString kProfile = QStringLiteral("pennar;db.example.hu;3307;konyvelo;Tit|kos#1;Fő cég");

// A profile as the old versions stored it (the fillers fixed here).
QString scrambled(const QString& profile) {
    // Five fillers come first, then each character three code points up followed by x: for a;b the
    // output starts pqrst, then a (97) as d (100) and x, then ; (59) as > (62) and x.
    QString out = QStringLiteral("pqrst");
    for (QChar c : profile)
        out += QChar(char16_t(c.unicode() + 3)) + QStringLiteral("x");
    return out;
}

} // namespace

// Fields are trimmed, missing ones come back empty, a trailing semicolon is allowed, and fields
// after the sixth are dropped.
TEST(conStrParse, FieldsMissingAndExtra) {
    struct Case {
        const char* text;
        const char* db;
        const char* host;
        const char* port;
        const char* user;
        const char* pwd;
        const char* name;
    } cases[] = {
        {"a;h;3306;u;p;Név", "a", "h", "3306", "u", "p", "Név"},
        // the connection list's form: every field followed by ";"
        {"a;h;3306;u;p;Név;", "a", "h", "3306", "u", "p", "Név"},
        {" a ; h ;3306; u ; p ; Név ", "a", "h", "3306", "u", "p", "Név"},
        {"a;h", "a", "h", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"a;h;3306;u;p;Név;extra;more", "a", "h", "3306", "u", "p", "Név"},
        {"a;;;;;", "a", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const TConStr p = conStrParse(QString::fromUtf8(c.text));
        EXPECT_EQ(p.adatbazis, QString::fromUtf8(c.db)) << c.text;
        EXPECT_EQ(p.kiszolgalo, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(p.port, QString::fromUtf8(c.port)) << c.text;
        EXPECT_EQ(p.felhasznalo, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(p.jelszo, QString::fromUtf8(c.pwd)) << c.text;
        EXPECT_EQ(p.nev, QString::fromUtf8(c.name)) << c.text;
    }
}

TEST(conStrParse, ParamsOfTcpAndSocketProfiles) {
    ConnParams tcp = profileParams(QStringLiteral("db;srv;3307;u;p;N"));
    EXPECT_EQ(tcp.database, "db");
    EXPECT_EQ(tcp.host, "srv");
    EXPECT_EQ(tcp.port, 3307);
    EXPECT_EQ(tcp.user, "u");
    EXPECT_EQ(tcp.password, "p");
    // The port text x is no number, so the port becomes 0; the socket path stays in host.
    ConnParams sock = profileParams(QStringLiteral("db;/run/mysqld/mysqld.sock;x;u;;N"));
    EXPECT_EQ(sock.host, "/run/mysqld/mysqld.sock");
    EXPECT_EQ(sock.port, 0);
}

// The host field of a profile: one server as before, or several of a
// cluster in the order they are tried, each with its own port or the
// profile's.
TEST(ServerList, ServersOfTheHostField) {
    // Entries are split on commas and trimmed, and empty ones are dropped; host:port overrides the
    // profile's port, brackets wrap an IPv6 address, a bare ::1 keeps the profile's port, a path
    // becomes a socket with port 0, and an empty port after the colon drops the colon. An empty
    // field still gives one entry with the profile's port.
    struct Case {
        const char* profile;
        QList<ServerAddress> servers;
    } cases[] = {
        {"db;srv;3307;u;p;N", {{"srv", 3307, ""}}},
        {"db;/run/mysqld/mysqld.sock;x;u;;N", {{"", 0, "/run/mysqld/mysqld.sock"}}},
        {"db;;3306;u;;N", {{"", 3306, ""}}},
        {"db;n1,n2,n3;3306;u;p;N", {{"n1", 3306, ""}, {"n2", 3306, ""}, {"n3", 3306, ""}}},
        {"db; n1 , n2:3310 ,, ;3307;u;p;N", {{"n1", 3307, ""}, {"n2", 3310, ""}}},
        {"db;10.0.0.5:3308,/tmp/n2.sock,db3.example.hu;3306;u;p;N",
         {{"10.0.0.5", 3308, ""}, {"", 0, "/tmp/n2.sock"}, {"db3.example.hu", 3306, ""}}},
        {"db;[::1]:3309,::1,[fe80::2];3306;u;p;N",
         {{"::1", 3309, ""}, {"::1", 3306, ""}, {"fe80::2", 3306, ""}}},
        // a port that is no port leaves the entry as typed: the server
        // refuses it by name
        {"db;srv:abc,srv:70000,srv:0;3306;u;p;N",
         {{"srv:abc", 3306, ""}, {"srv:70000", 3306, ""}, {"srv:0", 3306, ""}}},
        {"db;srv:;3306;u;p;N", {{"srv", 3306, ""}}},
    };
    for (const Case& c : cases) {
        const ConnParams p = profileParams(QString::fromUtf8(c.profile));
        const QList<ServerAddress> got = serverList(p);
        ASSERT_EQ(got.size(), c.servers.size()) << c.profile;
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].host, c.servers[i].host) << c.profile << " #" << i;
            EXPECT_EQ(got[i].port, c.servers[i].port) << c.profile << " #" << i;
            EXPECT_EQ(got[i].socket, c.servers[i].socket) << c.profile << " #" << i;
        }
    }
    // The profile keeps the field whole: its other fields stay where they
    // were.
    const TConStr several = conStrParse(QStringLiteral("db;n1:3307,/s.sock;3306;u;p;Fürt"));
    EXPECT_EQ(several.kiszolgalo, "n1:3307,/s.sock");
    EXPECT_EQ(several.port, "3306");
    EXPECT_EQ(several.nev, "Fürt");
}

TEST(ConStrScrambling, OldValuesReadBack) {
    // Five fillers, then each character moved up by three, each followed by
    // a filler; worked out by hand.
    EXPECT_EQ(conStrDecode(QStringLiteral("qwertdz>zez>z4z>zxz>zsz>zQz")),
              QStringLiteral("a;b;1;u;p;N"));
    // Past the five fillers every second character counts: 0x00E4 less three is 0x00E1, á, and
    // 0x0144 less three is 0x0141, Ł; k and m are fillers.
    EXPECT_EQ(conStrDecode(QStringLiteral("abcde\u00e4k\u0144m")), QStringLiteral("áŁ"));
    // An empty value, fillers alone, and fewer than five characters all read back as empty.
    EXPECT_EQ(conStrDecode(QString()), QString());
    EXPECT_EQ(conStrDecode(QStringLiteral("abcde")), QString());
    EXPECT_EQ(conStrDecode(QStringLiteral("abc")), QString());
}

TEST_F(ProfileStore, PasswordNeverInTheSettingsFile) {
    IniFile ini(iniPath());
    bool kept = false;
    // The new profile takes key 1, the first free key of an empty file.
    EXPECT_EQ(conStrAddNew(ini, kProfile, &kept), 1);
    EXPECT_TRUE(kept);
    // Saved to disk so the raw file text can be searched.
    ASSERT_TRUE(ini.save());
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("Tit|kos#1"));
    EXPECT_TRUE(text.contains("konyvelo"));

    // The private file holds it, readable by the user alone.
    struct stat st {};
    // The password file itself is 0600 and its folder 0700, both checked with stat on the encoded
    // path.
    ASSERT_EQ(::stat(QFile::encodeName(jelszoFajl()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(jelszoFajl()).absolutePath()).constData(), &st),
              0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A fresh reader over the saved file gets the whole profile back, password included, so
    // reading joins the stored password into it.
    IniFile again(iniPath());
    const auto all = conStrReadAll(again);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0).n, 1);
    EXPECT_EQ(all.at(0).profile, kProfile);
}

TEST_F(ProfileStore, ChooserListsKeysOneAndThree) {
    IniFile ini(iniPath());
    ini.writeString("Adatbazis", "ConStr1", conStrToIni("a;h;3306;u;p1;Első"));
    ini.writeString("Adatbazis", "ConStr3", conStrToIni("c;h;3306;u;p3;Harmadik"));
    // A profile without a display name is listed by the connection list only.
    ini.writeString("Adatbazis", "ConStr4", conStrToIni("d;h;3306;u;p4;"));
    // Keys above 100 are never read.
    ini.writeString("Adatbazis", "ConStr101", conStrToIni("e;h;3306;u;p5;Túl"));
    // Only named entries with keys up to 100 are choosable, here keys 1 and 3: ConStr4 has no
    // name, and ConStr101 lies past the range.
    const auto choosable = choosableProfiles(ini);
    ASSERT_EQ(choosable.size(), 2);
    EXPECT_EQ(choosable.at(1).n, 3);
    EXPECT_EQ(choosable.at(1).profile, "c;h;3306;u;p3;Harmadik");
    // The list text is one n; name line per entry, joined by newlines.
    EXPECT_EQ(conStrListText(choosable), "1; Első\n3; Harmadik");
    // The full read takes ConStr4 too but not ConStr101, giving 3 entries.
    EXPECT_EQ(conStrReadAll(ini).size(), 3);
}

TEST_F(ProfileStore, NewProfileTakesFirstMissingKey) {
    IniFile ini(iniPath());
    ini.writeString("Adatbazis", "ConStr1", conStrToIni("a;h;3306;u;p;A"));
    // A key that exists with an empty value counts as taken.
    ini.writeString("Adatbazis", "ConStr2", QString());
    // Key 1 holds a profile and key 2 an empty value, so the first missing key is 3.
    EXPECT_EQ(conStrAddNew(ini, "b;h;3306;u;p;B"), 3);
    for (int n = 4; n <= 100; ++n)
        ini.writeString("Adatbazis", QStringLiteral("ConStr%1").arg(n),
                        QStringLiteral("!x;h;1;u;;X"));
    // With keys 4 to 100 filled as well, no key is left and the result is 0.
    EXPECT_EQ(conStrAddNew(ini, "c;h;3306;u;p;C"), 0);
}

TEST_F(ProfileStore, RewriteRenumbersDensely) {
    IniFile ini(iniPath());
    ini.writeString("Adatbazis", "ConStr2", conStrToIni("b;h;1;u;pb;B"));
    ini.writeString("Adatbazis", "ConStr5", conStrToIni("c;h;1;u;pc;C"));
    ini.writeString("Adatbazis", "ConStr9", conStrToIni("a;h;1;u;pa;A"));
    ini.writeString("Egyeb", "Kulcs", "marad");
    QStringList profiles;
    for (const auto& e : conStrReadAll(ini))
        profiles << e.profile;
    profiles.sort();
    // Rewriting numbers the profiles from 1 in list order, so the sorted a profile takes key 1,
    // and no old key 5 or 9 is left behind.
    ASSERT_TRUE(conStrRewriteAll(ini, profiles));
    EXPECT_EQ(ini.keys("Adatbazis").size(), 3);
    const auto all = conStrReadAll(ini);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).n, 1);
    EXPECT_EQ(all.at(0).profile, "a;h;1;u;pa;A");
    EXPECT_EQ(all.at(2).n, 3);
    EXPECT_EQ(all.at(2).profile, "c;h;1;u;pc;C");
    // Other sections of the file are left alone.
    EXPECT_EQ(ini.readString("Egyeb", "Kulcs", ""), "marad");
}

TEST_F(ProfileStore, DeletingOneOfSixtyLeavesFiftyNine) {
    IniFile ini(iniPath());
    QStringList profiles;
    for (int n = 1; n <= 60; ++n)
        profiles << QStringLiteral("db%1;h;1;u%1;p%1;N%1").arg(n);
    ASSERT_TRUE(conStrRewriteAll(ini, profiles));
    profiles.removeAt(59);
    // Dropping the last of sixty and rewriting removes key 60.
    ASSERT_TRUE(conStrRewriteAll(ini, profiles));
    EXPECT_EQ(conStrReadAll(ini).size(), 59);
    EXPECT_TRUE(ini.valueExists("Adatbazis", "ConStr59"));
    EXPECT_FALSE(ini.valueExists("Adatbazis", "ConStr60"));
    // The removed account's password left the store; the others stay.
    EXPECT_EQ(jelszoKeres({"h", 1, "u60", "db60"}), QString());
    EXPECT_EQ(jelszoKeres({"h", 1, "u59", "db59"}), "p59");
}

TEST_F(ProfileStore, OldScrambledValuesAreReadAndMigrated) {
    IniFile ini(iniPath());
    ini.writeString("Adatbazis", "ConStr2", scrambled(kProfile));
    ini.writeString("Adatbazis", "ConStr3", conStrToIni("b;h;1;u;p;B"));
    // The old scrambled value is read back as the plain profile before any migration.
    EXPECT_EQ(conStrReadAll(ini).at(0).profile, kProfile);
    // conStrMigrate returns the count of values it rewrote: 1 here, as ConStr3 is already
    // new-style, then 0 once nothing old is left.
    EXPECT_EQ(conStrMigrate(ini), 1);
    const QString stored = ini.readString("Adatbazis", "ConStr2", "");
    EXPECT_FALSE(conStrIsLegacy(stored));
    // The migrated value is neither old-style nor holds the password in plain text.
    EXPECT_FALSE(stored.contains("Tit|kos#1"));
    EXPECT_EQ(conStrReadAll(ini).at(0).profile, kProfile);
    EXPECT_EQ(conStrMigrate(ini), 0);
}

using ConStrServerTest = DbTest;

TEST_F(ConStrServerTest, TestConnectionReportsVersionOrDriverError) {
    const QString good = QStringLiteral("%1;%2;0;root;;Teszt").arg(params.database, params.host);
    const Result<QString> version = conStrTestVersion(good);
    // The version text comes back on success; a failure carries the driver's message.
    ASSERT_TRUE(version.ok()) << version.error().toStdString();
    EXPECT_EQ(version.value(), "24.0.1.1388");
    EXPECT_TRUE(conStrTest(good).ok());

    const QString bad = QStringLiteral("nincs_ilyen_db_x;%1;0;root;;Teszt").arg(params.host);
    // A refused test names the missing database in its error.
    const Result<void> refused = conStrTest(bad);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("nincs_ilyen_db_x")) << refused.error().toStdString();
    // Testing profiles leaves the main connection open.
    EXPECT_TRUE(mainConnectionOpen());
}
