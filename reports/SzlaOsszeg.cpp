// The totals block of the invoice layouts, computed apart from any report.
#include "reports/SzlaOsszeg.h"

#include "foundation/money/Amounts.h"

QString szlaOsszegText(const Decimal& value, int decimals) {
    return shownNumber(numDisplayFormat(decimals), value);
}

SzlaVegosszeg szlaVegosszegSzamol(const std::vector<SzlaAfaSor>& rows, const Decimal& szlaBrutto,
                                  const QString& vat, bool kellKerek, const Decimal& kerek) {
    SzlaVegosszeg v;
    const bool huf = vat.trimmed().compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0;
    v.decimals = huf ? 0 : 2;
    for (const SzlaAfaSor& r : rows) {
        v.netto += r.netto;
        v.afa += r.afa;
        v.brutto += r.brutto;
    }
    const Decimal& g = szlaBrutto;
    // An amount in another currency has no words, on the window-envelope
    // layout too: said in forints ("... Ft") it would be a wrong amount.
    if (!huf) {
        v.fizetendo = g;
        v.fizetendoText = szlaOsszegText(g, 2) + QStringLiteral(".- ") + vat.trimmed();
        return v;
    }
    if (!kellKerek) {
        v.fizetendo = v.brutto.rounded(0);
        v.fizetendoText = szlaOsszegText(v.fizetendo, 0) + QStringLiteral(".-");
    } else {
        // The correction the document stored when its totals were summed.
        const Decimal r = kerek.rounded(0);
        v.kerekit = true;
        v.kerekites = r.toString(0).toInt();
        v.kerekitesText = szlaOsszegText(r, 0) + QStringLiteral(".-");
        v.fizetendo = g.rounded(0) + r;
        v.fizetendoText = szlaOsszegText(v.fizetendo, 0) + QStringLiteral(".-");
    }
    // The words say the amount the figure shows.
    v.betuvel =
        QStringLiteral("azaz ") + szamBetuvel(v.fizetendo).trimmed() + QStringLiteral(" Ft");
    return v;
}

namespace {

bool isPlaceholder(QChar c) {
    return QStringLiteral("90#LlAaCcNnXxHhBbDd").contains(c);
}

} // namespace

QString maskDisplay(const QString& mask, const QString& value) {
    const QString m = mask.section(QLatin1Char(';'), 0, 0);
    if (m.isEmpty() || value.isEmpty())
        return value;
    int places = 0;
    for (int i = 0; i < m.size(); ++i) {
        if (m[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (isPlaceholder(m[i]))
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
        out += isPlaceholder(m[i]) ? value[pos++] : m[i];
    }
    return out;
}
