// XML written as plain text.
#include "foundation/text/XMLFunc.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Changing texts

TEST(xmlFormat, OneLinePerClosedElement) {
    // A CR LF follows the declaration and each closed element. Text after the last closing tag is
    // dropped, and input with no element closed gives an empty string.
    const QString answer =
        QStringLiteral("<?xml version=\"1.0\"?><a><b>x</b><c/></a>trailing text");
    EXPECT_EQ(xmlFormat(answer), "<?xml version=\"1.0\"?>\r\n<a>\r\n<b>x</b>\r\n<c/>\r\n</a>\r\n");
    EXPECT_EQ(xmlFormat(QStringLiteral("no element closed")), QString());
}

// Encoding to UTF-8 and decoding as Windows-1250 produces the misread text. The ASSERT_NE makes
// sure this step really changed it before xmlFormat is asked to restore the letters.
TEST(xmlFormat, RepairsUtf8ReadAsWindows1250) {
    const QString letters = QStringLiteral("<n>árvíztűrő TÜKÖRFÚRÓGÉP</n>");
    QStringDecoder asAnsi("windows-1250");
    ASSERT_TRUE(asAnsi.isValid());
    const QString misread = asAnsi.decode(letters.toUtf8());
    ASSERT_NE(misread, letters);
    EXPECT_EQ(xmlFormat(misread), letters + "\r\n");
    // Proper text, and text with letters outside Windows-1250, stay as they are.
    EXPECT_EQ(xmlFormat(letters), letters + "\r\n");
    // Characters outside Windows-1250 mean the text was not misread that way, so it stays
    // unchanged.
    const QString other = QStringLiteral("<n>東京 € x</n>");
    EXPECT_EQ(xmlFormat(other), other + "\r\n");
    // A letter written with a combining accent becomes one letter.
    EXPECT_EQ(xmlFormat(QStringLiteral("<n>e\u0301s</n>")), QStringLiteral("<n>és</n>\r\n"));
}

// ---------------------------------------------------------------------------
// Writing values

TEST(xmlEscape, FiveEntitiesAmpersandFirst) {
    // & is replaced before the others. If it came later, the & of each &lt; written earlier would
    // be escaped again.
    EXPECT_EQ(xmlEscape(QStringLiteral("a&b<c")), "a&amp;b&lt;c");
    EXPECT_EQ(xmlEscape(QStringLiteral("<'x' & \"y\">")),
              "&lt;&apos;x&apos; &amp; &quot;y&quot;&gt;");
    // Existing entities are escaped too, so escaping twice is not the same as escaping once.
    EXPECT_EQ(xmlEscape(QStringLiteral("&lt;")), "&amp;lt;");
}

TEST(xmlValue, EscapedTrimmedKeptAsItStands) {
    // Surrounding spaces, tabs and line breaks are trimmed, while inner characters are escaped.
    // Trailing dots and commas are kept, and empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Kft.", "Kft."},           {"Kft.,", "Kft.,"}, {"12,", "12,"},       {"a..", "a.."},
        {"  A & B  ", "A &amp; B"}, {"\tx\r\n", "x"},   {"<b>", "&lt;b&gt;"}, {"", ""},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(xmlValue(QString::fromUtf8(in)), QString::fromUtf8(expected)) << in;
    }
}

} // namespace
