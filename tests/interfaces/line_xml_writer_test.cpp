// The line-based XML writer.
#include "foundation/money/Decimal.h"
#include "interfaces/MakeXml.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString onlyLine(const TXml& x) {
    return x.lines().size() == 1 ? x.lines().first()
                                 : QStringLiteral("<%1 lines>").arg(x.lines().size());
}
} // namespace

TEST(TXml, AddStrCleansValues) {
    struct Case {
        QString value;
        QString line; // empty: no line at all
    };
    const Case cases[] = {
        // A value goes as it stands: no trailing point or comma is dropped.
        {QStringLiteral("Fő u. 12."), QStringLiteral("<v>Fő u. 12.</v>")},
        {"x,", "<v>x,</v>"},
        {"x,.", "<v>x,.</v>"},
        {"x.,", "<v>x.,</v>"},
        {"Kft.", "<v>Kft.</v>"},
        {"   ", "<v></v>"},
        {"  a & b <c> 'd' \"e\"  ", "<v>a &amp; b &lt;c&gt; &apos;d&apos; &quot;e&quot;</v>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        TXml x;
        x.AddStr("v", c.value);
        if (c.line.isEmpty())
            EXPECT_TRUE(x.lines().isEmpty());
        else
            EXPECT_EQ(onlyLine(x).toStdString(), c.line.toStdString());
    }
}

TEST(TXml, NumbersDatesAndFlags) {
    // Whatever the locale's decimal separator, the point is written.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    struct Case {
        QString format;
        const char* value;
        QString text;
    };
    const Case cases[] = {
        {"##########0.00", "1234.5", "1234.50"},
        {"##########0.00", "0", "0.00"},
        {"##########0.00", "-0.004", "0.00"},
        {"##########0.00", "-12.345", "-12.35"},
        {"0.00", "0.125", "0.13"}, // a half rounds away from zero
        {"0.000", "385.1234", "385.123"},
        {"0.0000", "3", "3.0000"},
        {"0.0000000", "0.1", "0.1000000"},
        {"0.00", "0.27", "0.27"},
        {"0.00", "999.995", "1000.00"},
        {"#.##", "0.5", ".5"},
        {"", "0.25", "0.25"},
        {"", "1234567", "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.format + " " + c.value).toStdString());
        TXml x;
        x.AddFloat("n", c.format, *Decimal::parse(QString::fromLatin1(c.value)));
        EXPECT_EQ(onlyLine(x).toStdString(), ("<n>" + c.text + "</n>").toStdString());
    }
    QLocale::setDefault(saved);

    TXml x;
    x.AddBool("f", false);
    x.AddDate("d", QDate());
    x.AddDateTime("t", QDateTime());
    EXPECT_TRUE(x.lines().isEmpty());
    x.AddBool("f", true);
    x.AddInt("i", 0);
    x.AddDate("d", QDate(2024, 5, 1));
    x.AddDateTime("t", QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30, 42)));
    EXPECT_EQ(x.lines(), QStringList({"<f>true</f>", "<i>0</i>", "<d>2024-05-01</d>",
                                      "<t>2024-05-01T10:15:30.042Z</t>"}));
}

TEST(TXml, NestingIndentsWithTabs) {
    TXml x;
    x.AddHeader(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    x.AddNode("a", R"(xmlns="urn:x")");
    x.AddNode("b");
    x.AddStr("c", "érték");
    x.FinishNode();
    x.AddStr("d", "1");
    x.FinishNode();
    x.FinishNode(); // nothing open: no line
    EXPECT_EQ(x.lines(),
              QStringList({R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<a xmlns="urn:x">)",
                           "\t<b>", "\t\t<c>érték</c>", "\t</b>", "\t<d>1</d>", "</a>"}));
    EXPECT_EQ(x.depth(), 0);

    TXml three;
    three.AddNode("n");
    three.AddStr("v", "x");
    three.FinishNode();
    EXPECT_EQ(three.lines(), QStringList({"<n>", "\t<v>x</v>", "</n>"}));
    EXPECT_EQ(three.GetXml(false), "<n>\r\n\t<v>x</v>\r\n</n>");
    EXPECT_EQ(three.GetXml(true), "<n><v>x</v></n>");
}

TEST(TXml, SaveWritesUtf8WithCrLfAndLoadReadsItBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TXml x;
    x.AddNode("n");
    x.AddStr("v", "őű€");
    x.FinishNode();
    const QString file = dir.filePath("szamla.xml");
    ASSERT_TRUE(x.Save(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<n>\r\n\t<v>\xC5\x91\xC5\xB1\xE2\x82\xAC</v>\r\n</n>\r\n"));
    TXml y;
    ASSERT_TRUE(y.Load(file));
    EXPECT_EQ(y.lines(), x.lines());
    EXPECT_FALSE(x.Save(dir.filePath("nincs/ilyen/mappa.xml")));
}

TEST(TXml, NodeSearchIgnoresServicePrefixes) {
    TXml x;
    const QString answer = "<ns2:result><ns2:funcCode>OK</ns2:funcCode></ns2:result>"
                           "<base:city>Győr</base:city><open>";
    EXPECT_TRUE(x.ExistsNode("funcCode", answer));
    EXPECT_EQ(x.GetNode("funcCode", answer), "OK");
    EXPECT_EQ(x.GetNode("city", answer), "Győr");
    EXPECT_EQ(x.GetNode("open", answer), "");
    EXPECT_FALSE(x.ExistsNode("missing", answer));
    x.AddStr("own", "1");
    EXPECT_EQ(x.GetNode("own"), "1");
}
