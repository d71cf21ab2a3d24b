// The private server shared on the network: only TLS connections there,
// with the certificate it made at its first start; a workstation's profile
// keeps that certificate from the connection dialog by the fingerprint the
// server printed and refuses, in Hungarian, a server that shows another;
// the socket stays a plain local connection.
#include "admin/Adatbazis.h"
#include "admin/AdatbazisNyit.h"
#include "admin/AdatbazisSzerkeszt.h"
#include "foundation/db/ConStr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/text/IniFile.h"
#include "tests/support/PrivateServerUser.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tests the shared private server from start to finish. It is started on a free local TCP port and
// makes its own certificate, whose fingerprint it prints. Plain network connections are refused,
// and the connection dialog checks a typed fingerprint before keeping the certificate in a
// profile. A kept certificate that does not match is refused, and after the server renews its
// certificate the profile editor must be given the new fingerprint. The socket still serves plain
// connections. SetUp sets the port and a private configuration folder that every helper relies on,
// and TearDown stops the server and restores the environment.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// The start of the refusal text that both the connection code and the database list are expected
// to show when a server presents a certificate other than the kept one.
const QString kMismatch =
    QStringLiteral("A kiszolgáló tanúsítványa eltér attól, amelyet a kapcsolat beállításakor "
                   "mentettünk, ezért a program nem kapcsolódik");

class SharedPrivateServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.ok()) << user.error().toStdString();
        ASSERT_TRUE(tmp.isValid());
        home = tmp.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        ASSERT_TRUE(user.prepareFolder(tmp.path()));
        src = tmp.filePath(QStringLiteral("src"));
        dbdir = home + QStringLiteral("/.local/share/pennar/db");
        socket = dbdir + QStringLiteral("/run/mysqld.sock");
        {
            // Listening on port 0 lets the system pick a free port; the listener closes at the end
            // of this block so the private server can bind the same port.
            QTcpServer s;
            ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
            port = s.serverPort();
        }
        // Kept so TearDown can restore it; the profile code meanwhile writes under a configuration
        // folder inside the temporary directory.
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
    }
    void TearDown() override {
        for (const QString& name : opened)
            QSqlDatabase::removeDatabase(name);
        user.as(home, {QStringLiteral("bash"), src + QStringLiteral("/scripts/private-db"),
                       QStringLiteral("stop")});
        // An empty certificate for this host and port, so nothing pinned during the test outlives
        // it.
        pinCertificate(QStringLiteral("127.0.0.1"), port, {});
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // Every command runs as the test's desktop user with the listen address set to the chosen
    // port, so start, stop and restart all address the same network endpoint.
    Futas privateDb(const QString& cmd) {
        return user.as(home,
                       {QStringLiteral("bash"), src + QStringLiteral("/scripts/private-db"), cmd},
                       {QStringLiteral("PENNAR_DB_LISTEN=127.0.0.1:%1").arg(port)});
    }
    QString password() const {
        // The password the server wrote for the program's account at start; empty when the file is
        // missing or unreadable.
        QFile f(dbdir + QStringLiteral("/program-jelszo"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
    // A profile for the program's account over TCP; Kept fills the certificate field, and the
    // default leaves it empty so no certificate is pinned.
    QString profileText(const QString& kept = {}) const {
        TConStr p;
        p.adatbazis = QStringLiteral("pennar");
        p.kiszolgalo = QStringLiteral("127.0.0.1");
        p.port = QString::number(port);
        p.felhasznalo = QStringLiteral("pennar_program");
        p.jelszo = password();
        p.nev = QStringLiteral("Iroda");
        p.tanusitvany = kept;
        return conStrText(p);
    }
    // The Ssl_cipher of a new connection with the parameters, or
    // "<refused: message>".
    QString cipher(const ConnParams& p) {
        const QString name = QStringLiteral("tls%1").arg(opened.size());
        opened << name;
        try {
            // A refused connection arrives as a thrown SqlError, caught below and turned into the
            // refusal text.
            QSqlDatabase db = openNamedConnection(name, p);
            QSqlQuery q(db);
            // SHOW STATUS returns a name and a value column, so the cipher is column 1; it is
            // empty when the connection is not encrypted.
            if (!q.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")) || !q.next())
                return QStringLiteral("<no status>");
            const QString value = q.value(1).toString();
            db.close();
            return value;
        } catch (const SqlError& e) {
            return QStringLiteral("<refused: ") + e.message() + QLatin1Char('>');
        }
    }
    QString printedFingerprint(const Futas& start) const {
        const QString mark = QStringLiteral("A kiszolgáló tanúsítványának SHA-256 ujjlenyomata: ");
        // Missing mark gives an empty result; otherwise the rest of that output line, so anything
        // printed after it is ignored.
        const qsizetype at = start.out.indexOf(mark);
        return at < 0 ? QString()
                      : start.out.mid(at + mark.size()).section(QLatin1Char('\n'), 0, 0);
    }
    // The fingerprint of the server's certificate file, worked out by Qt's
    // own certificate reader.
    QString fileFingerprint() const {
        const QList<QSslCertificate> certs =
            QSslCertificate::fromPath(dbdir + QStringLiteral("/tls/server-cert.pem"));
        // Exactly one certificate is expected in the file; any other count yields a marker text
        // that cannot equal a real fingerprint.
        if (certs.size() != 1)
            return QStringLiteral("<no certificate>");
        // Uppercase hex pairs joined by colons, the same format the server prints, so the two
        // compare as plain strings.
        return QString::fromLatin1(
            certs.first().digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    }

    DesktopUser user;
    QTemporaryDir tmp;
    QString home, src, dbdir, socket;
    int port = 0;
    QByteArray oldConfig;
    QStringList opened;
    TestMsgSink sink;
};

} // namespace

TEST_F(SharedPrivateServer, TakesOnlyTlsWithItsOwnCertificateOnTheNetworkAndTheSocketAsBefore) {
    const Futas start = privateDb(QStringLiteral("start"));
    ASSERT_EQ(start.code, 0) << toStdText(start.out) << toStdText(start.err);
    const QString fp = printedFingerprint(start);
    // SHA-256 has 32 bytes: 64 hex digits plus 31 colons give 95 characters.
    ASSERT_EQ(fp.size(), 95) << toStdText(start.out);
    EXPECT_EQ(toStdText(fileFingerprint()), toStdText(fp));

    // The certificate and its key were made at this first start, in the
    // server's folder, for its owner only.
    for (const char* name : {"tls", "tls/server-cert.pem", "tls/server-key.pem"}) {
        struct stat st {};
        const QString path = dbdir + QLatin1Char('/') + QLatin1String(name);
        // The folder must be 0700 and both files 0600, each owned by the server's user; the mode
        // is masked to the permission bits before comparing.
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, user.uid()) << name;
        EXPECT_EQ(int(st.st_mode & 0777), S_ISDIR(st.st_mode) ? 0700 : 0600) << name;
    }
    // What the server shows on the network is that certificate.
    const Result<QByteArray> shown = fetchServerCertificate(QStringLiteral("127.0.0.1"), port, 15);
    ASSERT_TRUE(shown.ok()) << toStdText(shown.error());
    EXPECT_EQ(toStdText(certificateFingerprint(shown.value())), toStdText(fp));

    // A plain TCP connection is refused, the program's and a client's alike;
    // the program's user reads that the server takes only encrypted
    // connections and where the fingerprint goes.
    ConnParams plain = profileParams(profileText());
    const QString plainRefusal = cipher(plain);
    EXPECT_TRUE(plainRefusal.startsWith(QStringLiteral("<refused: "))) << toStdText(plainRefusal);
    EXPECT_TRUE(plainRefusal.contains(QStringLiteral("csak titkosított (TLS) kapcsolatot fogad")))
        << toStdText(plainRefusal);
    EXPECT_TRUE(plainRefusal.contains(QStringLiteral("Tanúsítvány ujjlenyomata (SHA-256)")))
        << toStdText(plainRefusal);
    // The command-line client with TLS switched off must also fail, showing the refusal comes from
    // the server and not from the program.
    const Futas client = user.as(
        home, {QStringLiteral("mariadb"), QStringLiteral("--no-defaults"),
               QStringLiteral("-h127.0.0.1"), QStringLiteral("-P%1").arg(port),
               QStringLiteral("-upennar_program"), QStringLiteral("-p") + password(),
               QStringLiteral("--skip-ssl"), QStringLiteral("-e"), QStringLiteral("SELECT 1")});
    EXPECT_NE(client.code, 0) << toStdText(client.out);

    // The connection dialog: the fingerprint typed is checked against the
    // server's before anything is kept.
    Tfrm_Init dlg;
    const QList<std::pair<const char*, QString>> fields = {
        {"edKiszolgalo", QStringLiteral("127.0.0.1")},
        {"edFelhasznalo", QStringLiteral("pennar_program")},
        {"edJelszo", password()},
        {"edAdatbazis", QStringLiteral("pennar")},
        {"edNev", QStringLiteral("Iroda")},
        {"edPort", QString::number(port)}};
    for (const auto& [name, text] : fields) {
        auto* e = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        e->setText(text);
    }
    auto* typed = dlg.findChild<QLineEdit*>(QStringLiteral("edUjjlenyomat"));
    auto* rendben = dlg.findChild<QPushButton*>(QStringLiteral("btRendben"));
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(rendben, nullptr);
    // Changing the first byte to 00, or to 11 when it already is 00, guarantees a well-formed
    // fingerprint that differs from the server's.
    QString otherFp = fp;
    otherFp.replace(
        0, 2, fp.startsWith(QLatin1String("00")) ? QStringLiteral("11") : QStringLiteral("00"));
    // The same fingerprint in lower case with colons removed, 64 characters, which the dialog is
    // expected to accept as equal.
    QString lowerBare = fp.toLower();
    lowerBare.remove(QLatin1Char(':'));
    struct Case {
        const char* what;
        QString typed;
        const char* message; // part of the error shown; empty: the test passes
    };
    const Case cases[] = {
        {"another server's fingerprint", otherFp, "ujjlenyomata nem a megadott"},
        {"not a fingerprint", QStringLiteral("12:34:AB"), "64 hexadecimális jegy"},
        {"the server's, lower case without colons", lowerBare, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.shown.clear();
        typed->setText(c.typed);
        // The dialog's test enables the OK button only when it passes; a failure shows exactly one
        // message and leaves the profile without a certificate.
        const bool passed = dlg.teszt();
        EXPECT_EQ(passed, QString::fromUtf8(c.message).isEmpty());
        EXPECT_EQ(rendben->isEnabled(), passed);
        if (passed) {
            EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
        } else {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_TRUE(sink.lastText().contains(QString::fromUtf8(c.message)))
                << toStdText(sink.lastText());
            EXPECT_EQ(conStrParse(dlg.profil()).tanusitvany, QString());
        }
    }
    IniFile ini(tmp.filePath(QStringLiteral("Pennar.ini")));
    ASSERT_EQ(dlg.ment(ini), 1);
    // The first stored profile is read back from the file, so the check covers what was saved and
    // not the dialog's memory.
    const QString stored = conStrReadAll(ini).value(0).profile;
    const QString kept = conStrParse(stored).tanusitvany;
    EXPECT_EQ(toStdText(pinnedFingerprint(kept)), toStdText(fp));

    // The stored profile alone brings the certificate back: the program's
    // connection is encrypted.
    pinCertificate(QStringLiteral("127.0.0.1"), port, {});
    const QString used = cipher(profileParams(stored));
    EXPECT_FALSE(used.isEmpty());
    EXPECT_FALSE(used.startsWith(QLatin1Char('<'))) << toStdText(used);

    // Another server's certificate kept in the profile: refused, in Hungarian.
    const QString otherPem = tmp.filePath(QStringLiteral("masik.pem"));
    ASSERT_EQ(runProgram(QStringLiteral("openssl"),
                         {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                          QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=Masik kiszolgalo"), QStringLiteral("-keyout"),
                          tmp.filePath(QStringLiteral("masik-kulcs.pem")), QStringLiteral("-out"),
                          otherPem})
                  .code,
              0);
    const QList<QSslCertificate> other = QSslCertificate::fromPath(otherPem);
    ASSERT_EQ(other.size(), 1);
    // Another server's certificate, as base64 DER, placed in the profile's certificate field so
    // the real server's certificate no longer matches.
    const QString wrong = profileText(QString::fromLatin1(other.first().toDer().toBase64()));
    const QString refused = cipher(profileParams(wrong));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("<refused: ") + kMismatch)) << toStdText(refused);
    {
        Tfrm_Adatbazis list(true, false);
        IniFile wrongIni(tmp.filePath(QStringLiteral("Masik.ini")));
        // The database list reads the profile from an ini file like the program's own, and its
        // test must show the mismatch text prefixed with its error word.
        wrongIni.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"),
                             conStrToIni(wrong));
        list.load(wrongIni);
        list.setCurrent(0);
        sink.shown.clear();
        EXPECT_FALSE(list.teszt());
        EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Hiba: ") + kMismatch))
            << toStdText(sink.lastText());
    }

    // The server makes a new certificate (its folder lost the old one): the
    // profile refuses it until the new fingerprint is given in the editor.
    ASSERT_EQ(privateDb(QStringLiteral("stop")).code, 0);
    // Deleting the certificate folder while stopped makes the next start generate a new
    // certificate and print its new fingerprint.
    ASSERT_EQ(
        user.as(home, {QStringLiteral("rm"), QStringLiteral("-rf"), dbdir + QStringLiteral("/tls")})
            .code,
        0);
    const Futas again = privateDb(QStringLiteral("start"));
    ASSERT_EQ(again.code, 0) << toStdText(again.err);
    const QString newFp = printedFingerprint(again);
    ASSERT_EQ(newFp.size(), 95);
    EXPECT_NE(newFp, fp);
    EXPECT_TRUE(cipher(profileParams(stored)).startsWith(QStringLiteral("<refused: ") + kMismatch));
    Tfrm_Adatbazis_Szerkeszt editor;
    editor.setProfil(conStrParse(stored));
    auto* editorFp = editor.findChild<QLineEdit*>(QStringLiteral("edUjjlenyomat"));
    ASSERT_NE(editorFp, nullptr);
    // The editor shows the fingerprint of the certificate kept in the profile, still the old one.
    EXPECT_EQ(toStdText(editorFp->text()), toStdText(fp));
    editorFp->setText(otherFp);
    sink.shown.clear();
    // A fingerprint that is not the server's keeps the editor open with an error; the server's new
    // fingerprint lets it close accepted with the renewed certificate.
    editor.accept();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(sink.lastText().contains("ujjlenyomata nem a megadott"))
        << toStdText(sink.lastText());
    editorFp->setText(newFp);
    editor.accept();
    EXPECT_EQ(editor.result(), QDialog::Accepted) << toStdText(sink.lastText());
    const TConStr renewed = editor.profil();
    EXPECT_EQ(toStdText(pinnedFingerprint(renewed.tanusitvany)), toStdText(newFp));
    const QString renewedCipher = cipher(profileParams(conStrText(renewed)));
    EXPECT_FALSE(renewedCipher.isEmpty());
    EXPECT_FALSE(renewedCipher.startsWith(QLatin1Char('<'))) << toStdText(renewedCipher);

    // The socket: the program's account connects as before, without TLS;
    // the owner administers through it.
    ConnParams local = profileParams(profileText());
    local.host = socket;
    // Over the socket the cipher is empty: a working connection without TLS.
    EXPECT_EQ(toStdText(cipher(local)), "");
    const Futas owner =
        user.as(home, {QStringLiteral("mariadb"), QStringLiteral("--no-defaults"),
                       QStringLiteral("--socket=") + socket, QStringLiteral("-u") + user.name(),
                       QStringLiteral("-N"), QStringLiteral("-e"),
                       QStringLiteral("SELECT @@require_secure_transport")});
    EXPECT_EQ(owner.code, 0) << toStdText(owner.err);
    // The owner, connecting through the socket, reads that the server requires secure transport,
    // which applies to the network port while the socket stays open.
    EXPECT_EQ(toStdText(owner.out.trimmed()), "1");
}
