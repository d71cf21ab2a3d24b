// A line-based XML text writer.
#include "interfaces/MakeXml.h"

#include "foundation/text/PrivateFile.h"
#include "foundation/text/XMLFunc.h"

#include <QFile>

// Builds the indentation from FDepth copies of FIndent, so at depth 2 the prefix is two TABs.
QString TXml::indent() const {
    return FIndent.repeated(FDepth);
}

void TXml::appendElement(const QString& name, const QString& text) {
    FLines.append(indent() + QLatin1Char('<') + name + QLatin1Char('>') + text +
                  QLatin1String("</") + name + QLatin1Char('>'));
}

void TXml::AddHeader(const QString& line) {
    FLines.append(line);
}

// The name is pushed to the front of FNodes because FinishNode takes from the front. FDepth rises
// only after the opening line is written, so the children sit one TAB deeper than their parent.
void TXml::AddNode(const QString& name, const QString& attributes) {
    QString line = indent() + QLatin1Char('<') + name;
    if (!attributes.isEmpty())
        line += QLatin1Char(' ') + attributes;
    FLines.append(line + QLatin1Char('>'));
    FNodes.prepend(name);
    ++FDepth;
}

void TXml::FinishNode() {
    if (FNodes.isEmpty())
        return;
    // The depth drops before indent() is called, so the closing tag lines up with its opening tag.
    --FDepth;
    FLines.append(indent() + QLatin1String("</") + FNodes.takeFirst() + QLatin1Char('>'));
}

void TXml::AddStr(const QString& name, const QString& value) {
    if (value.isEmpty())
        return;
    appendElement(name, xmlValue(value));
}

void TXml::AddBool(const QString& name, bool flag) {
    if (flag)
        appendElement(name, QStringLiteral("true"));
}

void TXml::AddInt(const QString& name, qint64 value) {
    appendElement(name, QString::number(value));
}

void TXml::AddDate(const QString& name, const QDate& date) {
    if (!date.isValid())
        return;
    appendElement(name, date.toString(QStringLiteral("yyyy-MM-dd")));
}

bool TXml::Save(const QString& fileName) const {
    QFile f(fileName);
    if (!openPrivate(f, QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data;
    for (const QString& line : FLines)
        data += line.toUtf8() + "\r\n";
    // Succeeds only when every byte was written and the flush also succeeded.
    return f.write(data) == data.size() && f.flush();
}

QString TXml::GetXml(bool compact) const {
    // trimmed() drops the indentation at the start and the whitespace at the end of the joined
    // text.
    QString xml = FLines.join(QLatin1String("\r\n")).trimmed();
    if (compact) {
        xml.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    return xml;
}
