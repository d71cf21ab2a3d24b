#include "MakeXml.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

QString EscapeXmlText(const QString& s) {
    QString out = s;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

// The value text of an element: escaped, trimmed, then one trailing point
// and after that one trailing comma dropped.
QString CleanValue(const QString& s) {
    QString out = EscapeXmlText(s).trimmed();
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    return out;
}

QString StripPrefixes(QString xml) {
    static const QRegularExpression prefixes(QStringLiteral("(ns[2-5]|base):"),
                                             QRegularExpression::CaseInsensitiveOption);
    return xml.remove(prefixes);
}

// The decimal digits of |value| rounded half away from zero to DECIMALS places,
// taken from its 15 significant digits (the precision a double is printed
// with), so 2.675 rounds to 2.68 as it reads, not as it is stored.
void RoundDecimal(double value, int decimals, QString& intPart, QString& fracPart) {
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde+XX
    QString digits = e.left(1) + e.mid(2, 14);
    const int exponent = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // digits represent 0.d1d2... * 10^(exponent + 1)
    int pointPos = exponent + 1;
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, QLatin1Char('0')));
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    while (digits.size() < keep + 1)
        digits.append(QLatin1Char('0'));
    QString kept = digits.left(keep);
    if (digits.at(keep) >= QLatin1Char('5')) {
        int i = kept.size() - 1;
        while (i >= 0 && kept.at(i) == QLatin1Char('9')) {
            kept[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept.at(i).unicode() + 1);
        } else {
            kept.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    intPart = kept.left(pointPos);
    fracPart = kept.mid(pointPos);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
}

} // namespace

QString FormatFloatPattern(const QString& format, double value) {
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const QString intPattern = dot < 0 ? format : format.left(dot);
    const QString fracPattern = dot < 0 ? QString() : format.mid(dot + 1);
    const int minInt = static_cast<int>(intPattern.count(QLatin1Char('0')));
    const int minFrac = static_cast<int>(fracPattern.count(QLatin1Char('0')));
    const int maxFrac = minFrac + static_cast<int>(fracPattern.count(QLatin1Char('#')));

    QString intPart;
    QString fracPart;
    RoundDecimal(value, maxFrac, intPart, fracPart);
    while (fracPart.size() > minFrac && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    const bool zero = !intPart.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                      !fracPart.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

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
    --FDepth;
    FLines.append(indent() + QLatin1String("</") + FNodes.takeFirst() + QLatin1Char('>'));
}

void TXml::AddStr(const QString& name, const QString& value) {
    if (value.isEmpty())
        return;
    appendElement(name, CleanValue(value));
}

void TXml::AddBool(const QString& name, bool flag) {
    if (flag)
        appendElement(name, QStringLiteral("true"));
}

void TXml::AddInt(const QString& name, qint64 value) {
    appendElement(name, QString::number(value));
}

void TXml::AddFloat(const QString& name, const QString& format, double value) {
    appendElement(name, FormatFloatPattern(format, value).replace(QLatin1Char(','), QLatin1Char('.')));
}

void TXml::AddDate(const QString& name, const QDate& date) {
    if (!date.isValid())
        return;
    appendElement(name, date.toString(QStringLiteral("yyyy-MM-dd")));
}

void TXml::AddDateTime(const QString& name, const QDateTime& moment) {
    if (!moment.isValid())
        return;
    appendElement(name, moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                            QLatin1Char('Z'));
}

bool TXml::Save(const QString& fileName) const {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data;
    for (const QString& line : FLines)
        data += line.toUtf8() + "\r\n";
    return f.write(data) == data.size() && f.flush();
}

bool TXml::Load(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    FLines = text.split(QLatin1Char('\n'));
    return true;
}

QString TXml::GetXml(bool compact) const {
    QString xml = FLines.join(QLatin1String("\r\n")).trimmed();
    if (compact) {
        xml.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    return xml;
}

bool TXml::ExistsNode(const QString& name, const QString& xml) const {
    QString text = StripPrefixes(xml);
    if (text.isEmpty())
        text = StripPrefixes(GetXml(false));
    return text.contains(QLatin1Char('<') + name + QLatin1Char('>'));
}

QString TXml::GetNode(const QString& name, const QString& xml) const {
    QString text = StripPrefixes(xml.isEmpty() ? GetXml(false) : xml);
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(QLatin1String("</") + name + QLatin1Char('>'), from);
    return end < 0 ? QString() : text.mid(from, end - from);
}
