// Check digits of the issuer's tax numbers and bank account number.
#include "admin/TulajdonosEll.h"

#include <QRegularExpression>

namespace {

// The text without dashes and blanks; the empty text when anything else
// than a digit remains.
QString digitsOnly(const QString& s) {
    QString out;
    for (const QChar c : s) {
        if (c == QLatin1Char('-') || c.isSpace())
            continue;
        // Only ASCII 0 to 9 pass, because isDigit also accepts digits of other scripts. One stray
        // character empties the whole result, so callers then see length 0 and give their length
        // message.
        if (!c.isDigit() || c.unicode() > 127)
            return QString();
        out.append(c);
    }
    return out;
}

} // namespace

bool sulyozott9731(const QString& digits) {
    // The weight of digit i is weights[i % 4]. For "12345676": 1·9 + 2·7 + 3·3 + 4·1 + 5·9 + 6·7 +
    // 7·3 + 6·1 = 150, a multiple of 10, so it passes.
    static const int weights[4] = {9, 7, 3, 1};
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights[i % 4];
    // An empty text would sum to 0 and count as a multiple of 10, so the emptiness test is needed
    // to reject it.
    return !digits.isEmpty() && sum % 10 == 0;
}

QString adoszamHiba(const QString& adoszam) {
    if (adoszam.trimmed().isEmpty())
        return QString();
    const QString d = digitsOnly(adoszam);
    if (d.size() != 11)
        return QStringLiteral("Az adószám 11 számjegyből áll (12345678-1-12 alakban).");
    if (!sulyozott9731(d.left(8)))
        return QStringLiteral("Az adószám ellenőrző számjegye hibás.");
    // After the eight-digit base, index 8 holds the VAT code. The two county digits that follow
    // are not checked.
    const int afakod = d.at(8).digitValue();
    if (afakod < 1 || afakod > 5)
        return QStringLiteral("Az adószám áfakódja (9. számjegy) csak 1 és 5 között lehet.");
    return QString();
}

QString kozadoszamHiba(const QString& kozadoszam, const QString& adoszam) {
    // Upper-casing lets "hu12345678" pass, and lets the pattern below test capitals only.
    const QString k = kozadoszam.trimmed().toUpper();
    if (k.isEmpty())
        return QString();
    if (k.startsWith(QLatin1String("HU"))) {
        const QString d = digitsOnly(k.mid(2));
        if (d.size() != 8)
            return QStringLiteral("A közösségi adószám HU és 8 számjegy (HU12345678).");
        if (!sulyozott9731(d))
            return QStringLiteral("A közösségi adószám ellenőrző számjegye hibás.");
        const QString own = digitsOnly(adoszam);
        // The comparison runs only when the tax number yields at least 8 digits. A malformed tax
        // number empties own, so it is skipped here; adoszamHiba reports it instead.
        if (own.size() >= 8 && own.left(8) != d)
            return QStringLiteral("A közösségi adószám nem az adószám első 8 számjegye.");
        return QString();
    }
    // Prefixes other than HU are checked only for shape, with no check digit: two letters, then 2
    // to 13 letters or digits.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[A-Z0-9]{2,13}$"));
    if (!shape.match(k).hasMatch())
        return QStringLiteral(
            "A közösségi adószám két betűs országkód és legfeljebb 13 betű vagy számjegy.");
    return QString();
}

QString bankszamlaHiba(const QString& szamla) {
    if (szamla.trimmed().isEmpty())
        return QString();
    const QString d = digitsOnly(szamla);
    if (d.size() != 16 && d.size() != 24)
        return QStringLiteral("A bankszámlaszám 2×8 vagy 3×8 számjegyből áll.");
    // For 24 digits, mid(8) checks the last 16 as one run, with the weights starting again at 9.
    if (!sulyozott9731(d.left(8)) || !sulyozott9731(d.mid(8)))
        return QStringLiteral("A bankszámlaszám ellenőrző számjegye hibás.");
    return QString();
}
