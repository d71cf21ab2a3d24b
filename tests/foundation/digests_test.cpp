// Digests, Base64 and AES of the online client.
#include "foundation/db/Connection.h"
#include "foundation/text/Digest.h"
#include "tests/support/TestDb.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVariant>

// Known answers computed outside the program (python hashlib, the authority's
// sample messages, MariaDB 10.11).

TEST(Digest, KnownDigests) {
    // Each digest is checked only when its expected text is non-empty, so a row can test one
    // algorithm alone.
    struct Case {
        QString input;
        QString md5;
        QString sha2Prefix; // the first 32 of 128 digits are enough to identify
        QString sha3Prefix;
    };
    // The expected MD5 is lowercase, while the SHA prefixes are uppercase.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "CF83E1357EEFB8BDF1542850D66D8007",
         "A69F73CCA23A9AC5C8B567DC185A756E"},
        {"kulpera", "7667945263722e1326c5f693d6c9ee8f", "", ""},
        // A non-ASCII password is hashed as its UTF-8 bytes.
        {QStringLiteral("Jelszó1"), "", "E879D3BAB76A0CA2130D9FD09F1D579C", ""},
        {QStringLiteral("árvíztűrő tükörfúrógép"), "", "", "EEE1E8D653C867D84260CA2E682D853E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        if (!c.md5.isEmpty()) {
            EXPECT_EQ(md5Hex(c.input), c.md5);
        }
        if (!c.sha2Prefix.isEmpty()) {
            // 128 hex digits make a 512-bit digest, for SHA-2 and SHA-3 alike.
            EXPECT_EQ(sha2Hex(c.input).size(), 128);
            EXPECT_TRUE(sha2Hex(c.input).startsWith(c.sha2Prefix))
                << sha2Hex(c.input).toStdString();
        }
        if (!c.sha3Prefix.isEmpty()) {
            EXPECT_EQ(sha3Hex(c.input).size(), 128);
            EXPECT_TRUE(sha3Hex(c.input).startsWith(c.sha3Prefix))
                << sha3Hex(c.input).toStdString();
        }
    }
    // One full 128-digit value, so the check also covers the digits past the prefix.
    EXPECT_EQ(sha2Hex("Jelszo-123"),
              "CF4D799AEBA41DF9E53AD9194C61BABF3C0B1C04D1292480C3F41707764B731C27BC50F247D517770E"
              "186755FEFE2B96513854751C55F57073A32C31620A25F4");
    // The signature of the authority's own token exchange sample.
    EXPECT_EQ(sha3Hex("RID896801578348"
                      "20190911105531"
                      "ac-ac3a-7f661bff7d342N43CYX4U9FG"),
              "B4B5E0F197BFFD3DF69BCC98D3BE775F65FD5445EEF95C9D6B6C59425F2B81C4F6DA1FD563B0C7E7D9"
              "8AF1E1725E5C63C2803B5D3A93D1C02ED354AC92F2CC94");
}

TEST(Digest, Base64EncodeForms) {
    EXPECT_EQ(base64Encode(QStringLiteral("Példa Kft.")), "UMOpbGRhIEtmdC4=");
    // A second argument of false gives the same standard form as the default.
    EXPECT_EQ(base64Encode(QStringLiteral("Példa Kft."), false), "UMOpbGRhIEtmdC4=");
    // "+", "/" and "=" all occur in the standard form.
    EXPECT_EQ(base64Encode("<<?"
                           "?>>a"),
              "PDw/Pz4+YQ==");
    // With the third argument true, '/' becomes '_', '+' becomes '-' and the padding is dropped,
    // as "PDw/Pz4+YQ==" turning into "PDw_Pz4-YQ" shows.
    EXPECT_EQ(base64Encode("<<?"
                           "?>>a",
                           true, true),
              "PDw_Pz4-YQ");
    EXPECT_EQ(base64Encode(""), "");
    // Long input: no line breaks where the server would put one every 76.
    const QString long_ = base64Encode(QString(300, QLatin1Char('a')));
    // 300 bytes are 100 groups of three, which encode to 400 characters.
    EXPECT_EQ(long_.size(), 400);
    EXPECT_FALSE(long_.contains('\n'));
}

// Whitespace and line breaks are skipped. The padding has to complete a group of four, nothing may
// follow it, and any character outside the alphabet refuses the whole input. An empty input is
// valid and decodes to nothing.
TEST(Digest, Base64DecodeAcceptsWhatTheServerAccepts) {
    struct Case {
        const char* input;
        bool valid;
        QByteArray bytes;
    };
    // Answers of MariaDB's FROM_BASE64 for the same inputs.
    const Case cases[] = {
        {"QQ==", true, "A"},  {"Q Q = =", true, "A"}, {"QUJD\nREVG", true, "ABCDEF"},
        {"", true, ""},       {"QQ", false, {}},      {"QQ=", false, {}},
        {"QUJ", false, {}},   {"Q===", false, {}},    {"QQ==QQ==", false, {}},
        {"QUJD=", false, {}}, {"QU*D", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        QByteArray out;
        EXPECT_EQ(base64DecodeBytes(QString::fromLatin1(c.input), out), c.valid);
        // The output is compared only on valid input; on refusal its contents are not checked.
        if (c.valid) {
            EXPECT_EQ(out, c.bytes);
        }
    }
}

TEST(Digest, AesDecryptWithTheServersKeyFolding) {
    struct Case {
        const char* cipher;
        const char* key;
        const char* plain;
    };
    // Ciphers made by MariaDB's AES_ENCRYPT (a 16-character, a longer and a
    // shorter key).
    const Case cases[] = {
        {"dv9j+0kIpDci2e6fMS32GTYqqBB8z0yvxAOM0GVJSIk=", "abcdef0123456789",
         "tok-2024-05-01-ABCDEFGHIJKLMNOP"},
        {"k3AhwivepQR6eMrNFBmN06NT3aP5/LXl8UhxMMewC/k=", "abcdef0123456789abcdef0123456789XYZ",
         "tok-2024-05-01-ABCDEFGHIJKLMNOP"},
        {"haq+l2xjpH+Gyb0ESp0MAA==", "kulcs", "short key token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(aesDecryptBase64(c.cipher, c.key), c.plain);
    }
    // Wrong key (bad padding), not Base64, not whole blocks: the server's NULL.
    EXPECT_EQ(aesDecryptBase64(cases[0].cipher, "abcdef012345678X"), "");
    EXPECT_EQ(aesDecryptBase64("not base64!", "abcdef0123456789"), "");
    // "QUJD" decodes to 3 bytes, which is less than one 16-byte AES block.
    EXPECT_EQ(aesDecryptBase64("QUJD", "abcdef0123456789"), "");
    EXPECT_EQ(aesFoldKey("abcdef0123456789"), QByteArray("abcdef0123456789"));
    // A key shorter than 16 bytes is filled with zero bytes up to 16; a 16-byte key stays as it
    // is.
    EXPECT_EQ(aesFoldKey("ab"), QByteArray("ab") + QByteArray(14, '\0'));
}

// The same inputs through the database server's own functions.
using DigestServerTest = DbTest;

namespace {
// Values go in as literals made by the driver's own escaping: prepared
// statements of Qt's MySQL driver cannot fetch long text results.
QString literalText(const QString& s) {
    // A string-typed field makes the driver quote and escape the value. A null QString is set as
    // an empty one so that it becomes a quoted empty literal and not NULL, which matches what
    // md5Hex and the others receive.
    QSqlField f(QString(), QMetaType(QMetaType::QString));
    f.setValue(s.isNull() ? QString("") : s);
    return mainDb().driver()->formatValue(f);
}

// Each '?' is replaced in order, and the search goes on after the inserted literal, so a '?'
// inside a value is never taken as a placeholder. On failure it records a test failure and returns
// an invalid QVariant.
QVariant serverValue(QString sql, const QStringList& values) {
    qsizetype from = 0;
    for (const QString& v : values) {
        const qsizetype at = sql.indexOf('?', from);
        const QString lit = literalText(v);
        sql.replace(at, 1, lit);
        from = at + lit.size();
    }
    QSqlQuery q(mainDb());
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return {};
    }
    return q.value(0);
}
} // namespace

TEST_F(DigestServerTest, AgreesWithTheServer) {
    // The inputs are a null string, non-ASCII text, 200 characters (long enough for the server to
    // break Base64 lines), and a CR LF, a backslash and an apostrophe to exercise the escaping.
    const QString inputs[] = {QString(),
                              QStringLiteral("kulpera"),
                              QStringLiteral("Jelszó1"),
                              QStringLiteral("€ „idézet” – ő ű"),
                              QString(200, QLatin1Char('x')),
                              QStringLiteral("a\r\nb\\c'd")};
    for (const QString& s : inputs) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(md5Hex(s), serverValue("SELECT MD5(?)", {s}).toString());
        // The server's SHA2 is lowercase; UPPER matches sha2Hex.
        EXPECT_EQ(sha2Hex(s), serverValue("SELECT UPPER(SHA2(?, 512))", {s}).toString());
        QString server = serverValue("SELECT TO_BASE64(?)", {s}).toString();
        server.remove('\n').remove('\r');
        EXPECT_EQ(base64Encode(s), server);
        // Decoding is checked both ways: the server decodes our encoding, and our decoder must
        // give the same text.
        const QString back =
            serverValue("SELECT CONVERT(FROM_BASE64(?) USING utf8mb4)", {base64Encode(s)})
                .toString();
        QByteArray decoded;
        EXPECT_TRUE(base64DecodeBytes(base64Encode(s), decoded));
        EXPECT_EQ(QString::fromUtf8(decoded), back);
    }
}

TEST_F(DigestServerTest, AesDecryptAgreesWithTheServer) {
    // The keys are exactly 16 bytes, a short non-ASCII key, one longer than 16, and an empty one.
    // One plaintext is exactly 16 characters, a full block.
    const QString keys[] = {QStringLiteral("abcdef0123456789"), QStringLiteral("rövid"),
                            QStringLiteral("egy-sokkal-hosszabb-kulcs-mint-16-bajt"), QString()};
    const QString plains[] = {QStringLiteral("tok-2024-05-01-ABCDEFGHIJKLMNOP"),
                              QStringLiteral("x"), QString(16, QLatin1Char('p'))};
    for (const QString& key : keys) {
        for (const QString& plain : plains) {
            SCOPED_TRACE((key + " / " + plain).toStdString());
            const QString cipher =
                serverValue("SELECT TO_BASE64(AES_ENCRYPT(?, ?))", {plain, key}).toString();
            // An empty cipher stops the test here, since decrypting it would prove nothing.
            ASSERT_FALSE(cipher.isEmpty());
            EXPECT_EQ(aesDecryptBase64(cipher, key), plain);
            const QVariant server = serverValue(
                "SELECT CONVERT(AES_DECRYPT(FROM_BASE64(?), ?) USING utf8mb4)", {cipher, key});
            EXPECT_EQ(aesDecryptBase64(cipher, key), server.toString());
        }
    }
    // A wrong key: the server says NULL, we say empty.
    const QString cipher =
        serverValue("SELECT TO_BASE64(AES_ENCRYPT('titok', 'kulcs-egy'))", {}).toString();
    EXPECT_TRUE(
        serverValue("SELECT AES_DECRYPT(FROM_BASE64(?), 'kulcs-ketto')", {cipher}).isNull());
    EXPECT_EQ(aesDecryptBase64(cipher, "kulcs-ketto"), "");
}
