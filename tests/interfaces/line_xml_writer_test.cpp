// The line-based XML writer.
#include "interfaces/MakeXml.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The writer's text as it is sent: its lines joined by CR LF.
QString onlyLine(const TXml& x) {
    // Text of more than one line is swapped for a fixed marker, so a value that spills onto a
    // second line fails with a short message instead of the whole text.
    const QString text = x.GetXml(false);
    return text.contains(QLatin1Char('\n')) ? QStringLiteral("<several lines>") : text;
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
        // An empty expected line means nothing was written at all: the "" value adds no element,
        // while "   " is trimmed and still gives "<v></v>".
        if (c.line.isEmpty())
            EXPECT_EQ(x.GetXml(false), "");
        else
            EXPECT_EQ(onlyLine(x).toStdString(), c.line.toStdString());
    }
}

TEST(TXml, DatesAndFlags) {
    TXml x;
    x.AddBool("f", false);
    x.AddDate("d", QDate());
    // A false flag and a null date add no line, so the text is still empty here.
    EXPECT_EQ(x.GetXml(false), "");
    x.AddBool("f", true);
    x.AddInt("i", 0);
    x.AddDate("d", QDate(2024, 5, 1));
    // A true flag and a zero integer are written; the date is written in yyyy-MM-dd form.
    EXPECT_EQ(x.GetXml(false), "<f>true</f>\r\n<i>0</i>\r\n<d>2024-05-01</d>");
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
    x.FinishNode();     // nothing open: no line
    x.AddStr("e", "2"); // back at the outermost level: no TAB
    // Each open node adds one TAB of indent to the lines inside it; the header and the root node
    // have none.
    EXPECT_EQ(x.GetXml(false),
              QStringList({R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<a xmlns="urn:x">)",
                           "\t<b>", "\t\t<c>érték</c>", "\t</b>", "\t<d>1</d>", "</a>", "<e>2</e>"})
                  .join("\r\n"));

    TXml three;
    three.AddNode("n");
    three.AddStr("v", "x");
    three.FinishNode();
    EXPECT_EQ(three.GetXml(false), "<n>\r\n\t<v>x</v>\r\n</n>");
    // With true, the TABs and the CR LF between lines are left out.
    EXPECT_EQ(three.GetXml(true), "<n><v>x</v></n>");
}

TEST(TXml, SaveWritesUtf8WithCrLf) {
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
    // The expected bytes are the UTF-8 form of "őű€", and Save ends the last line with CR LF,
    // which GetXml does not.
    EXPECT_EQ(f.readAll(), QByteArray("<n>\r\n\t<v>\xC5\x91\xC5\xB1\xE2\x82\xAC</v>\r\n</n>\r\n"));
    // Save does not create missing folders; it reports failure instead.
    EXPECT_FALSE(x.Save(dir.filePath("nincs/ilyen/mappa.xml")));
}
