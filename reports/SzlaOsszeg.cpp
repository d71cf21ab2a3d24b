#include "SzlaOsszeg.h"

#include "Amounts.h"

#include <cmath>

QString SzlaOsszegText(double value, int decimals) {
    return FormatFloatDelphi(NumDisplayFormat(decimals), value);
}

SzlaVegosszeg SzlaVegosszegSzamol(const std::vector<SzlaAfaSor>& rows, double szlaBrutto,
                                  const QString& vat, bool kellKerek) {
    SzlaVegosszeg v;
    const bool huf = vat.trimmed().compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0;
    v.decimals = huf ? 0 : 2;
    for (const SzlaAfaSor& r : rows) {
        v.netto += r.netto;
        v.afa += r.afa;
        v.brutto += r.brutto;
    }
    // The small addition keeps a total stored a hair below a half (x.4999999)
    // from rounding the wrong way.
    const double g = szlaBrutto + 0.0001;
    if (!huf) {
        v.fizetendo = g;
        v.fizetendoText = SzlaOsszegText(g, 2) + QStringLiteral(".- ") + vat.trimmed();
        return v;
    }
    if (!kellKerek) {
        v.fizetendo = v.brutto;
        v.fizetendoText = SzlaOsszegText(v.brutto, 0) + QStringLiteral(".-");
    } else {
        int r = KerekitesOtre(std::round(std::fabs(g)));
        if (g < 0)
            r = -r;
        v.kerekit = true;
        v.kerekites = r;
        v.kerekitesText = SzlaOsszegText(r, 0) + QStringLiteral(".-");
        v.fizetendo = g + r;
        v.fizetendoText = SzlaOsszegText(v.fizetendo, 0) + QStringLiteral(".-");
    }
    // The words say the amount the figure shows: both round the same way.
    v.betuvel = QStringLiteral("azaz ") + SzamBetuvel(std::round(v.fizetendo)).trimmed() +
                QStringLiteral(" forint");
    return v;
}

namespace {

bool IsPlaceholder(QChar c) {
    return QStringLiteral("90#LlAaCcNnXxHhBbDd").contains(c);
}

} // namespace

QString MaskDisplay(const QString& mask, const QString& value) {
    const QString m = mask.section(QLatin1Char(';'), 0, 0);
    if (m.isEmpty() || value.isEmpty())
        return value;
    int places = 0;
    for (int i = 0; i < m.size(); ++i) {
        if (m[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (IsPlaceholder(m[i]))
            ++places;
    }
    if (value.size() != places)
        return value;
    QString out;
    int pos = 0;
    for (int i = 0; i < m.size(); ++i) {
        if (m[i] == QLatin1Char('\\') && i + 1 < m.size()) {
            out += m[++i];
            continue;
        }
        if (m[i] == QLatin1Char('>') || m[i] == QLatin1Char('<') || m[i] == QLatin1Char('!'))
            continue;
        out += IsPlaceholder(m[i]) ? value[pos++] : m[i];
    }
    return out;
}
