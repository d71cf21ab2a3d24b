// Code page conversions of outside files.
#include "foundation/text/Seged.h"

#include <gtest/gtest.h>

namespace {

const QString kLetters = QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");

QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out += char(b);
    return out;
}

} // namespace

TEST(CodePage, HungarianLettersBothWays) {
    const QString text = QStringLiteral("árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
    EXPECT_EQ(decodeCp1250(encodeCp1250(text)), text);
    EXPECT_EQ(encodeCp1250(QStringLiteral("őű€")), bytes({0xF5, 0xFB, 0x80}));
    // Characters the code page lacks become "?" rather than a control byte.
    EXPECT_EQ(encodeCp1250(QStringLiteral("日")), QByteArray("?"));
}

TEST(CodePage, Utf8ToAnsiHuBytes) {
    // Every Hungarian letter sent as UTF-8 comes back as its Windows-1250 byte.
    EXPECT_EQ(utf8ToAnsiHungarian(kLetters.toUtf8()), encodeCp1250(kLetters));
    struct Case {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {bytes({0xC3, 0x90}), bytes({0xD5})}, // Ő after C5 -> C3
        {bytes({0xC3, 0xB5}), bytes({0xF5})}, // õ read as ő
        {bytes({0xC3, 0xBB}), bytes({0xFB})}, // û read as ű
        {bytes({0xC3, 0xB1}), bytes({0xDB})},
        {bytes({'a', 0xCC, 0x81, 'e', 0xCC, 0x81, 'i', 0xCC, 0x81}), bytes({0xE1, 0xE9, 0xED})},
        {bytes({'X', 0xC2, 0xAE}), QByteArray("X")},
        {bytes({'T', 0xE2, 0x84, 0xA2}), bytes({'T', 0xA2})},
        {QByteArray("plain text"), QByteArray("plain text")},
        {bytes({0xE1, 0xE9}), bytes({0xE1, 0xE9})}, // already Windows-1250
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToAnsiHungarian(c.in), c.out) << c.in.toHex().constData();
}

TEST(CodePage, Utf8ToAnsiHuText) {
    // UTF-8 read as if it were Windows-1250: the usual garbled shapes.
    const QString garbled = decodeCp1250(kLetters.toUtf8());
    EXPECT_NE(garbled, kLetters);
    EXPECT_EQ(utf8ToAnsiHungarian(garbled), kLetters);
    EXPECT_EQ(utf8ToAnsiHungarian(decodeCp1250(QByteArray("Sz\xC3\xB5l\xC3\xB5s"))),
              QStringLiteral("Szőlős"));
    EXPECT_EQ(utf8ToAnsiHungarian(decodeCp1250(QByteArray("ka\xCC\x81ve\xCC\x81"))),
              QStringLiteral("kávé"));
    // Correct texts stay as they are, even letters that share a lead byte.
    for (const QString& ok :
         {kLetters, QStringLiteral("„KÓ” – Ăr Ĺa Ěx ©"), QStringLiteral("plain"), QString()})
        EXPECT_EQ(utf8ToAnsiHungarian(ok), ok) << ok.toStdString();
}

TEST(CodeText, upperAscii) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"kör", "K0R"},         {"árvíztűrő", "ARVIZTURO"}, {"ÖRÖM", "0R0M"}, {"a'b\"c", "A B C"},
        {"ab-12/x", "AB-12/X"}, {"straße", "STRA#E"},       {"ä€", "#€"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upperAscii(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(CodeText, asciiAlnum) {
    EXPECT_EQ(asciiAlnum(kLetters), QStringLiteral("AEIOOOUUUaeiooouuu"));
    EXPECT_EQ(asciiAlnum(QStringLiteral("Épület-bontás 2024!")),
              QStringLiteral("Epuletbontas2024"));
    EXPECT_EQ(asciiAlnum(QStringLiteral("ä ß")), QString());
}
