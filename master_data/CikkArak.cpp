// Price levels of an item and its automatic code.
#include "master_data/CikkArak.h"

#include "foundation/db/Connection.h"
#include "foundation/db/Statements.h"

#include <QSqlQuery>

namespace {
// Level 0 has no suffix, so the five levels map to netto, netto1 … netto4.
QString levelSuffix(int level) {
    return level == 0 ? QString() : QString::number(level);
}

// The VAT of one unit of every level on a forint document line, from the
// server's line rule: one statement for the five levels. Gross: the prices
// are gross ones.
std::array<Decimal, 5> levelVat(const CikkArak& arak, const Decimal& kulcs, bool gross) {
    QStringList columns;
    db::BoundValues values;
    // Each mark once: the driver binds by position.
    for (int level = 0; level < 5; ++level) {
        const QString n = QString::number(level);
        // The marks carry the level's number (ar0, brutto0, kulcs0 … ar4), so one statement
        // returns five columns in level order. Prices and the rate are bound as text, and the
        // gross flag as "I" or "N".
        columns << QStringLiteral("fn_sor_afa(1, :ar%1, :brutto%1, :kulcs%1, 0)").arg(n);
        values.append(
            {QStringLiteral("ar") + n,
             (gross ? arak[size_t(level)].Brutto : arak[size_t(level)].Netto).toString()});
        values.append(
            {QStringLiteral("brutto") + n, gross ? QStringLiteral("I") : QStringLiteral("N")});
        values.append({QStringLiteral("kulcs") + n, kulcs.toString()});
    }
    QSqlQuery q = db::runBound(
        mainDb(), QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), values);
    std::array<Decimal, 5> out;
    // A statement that yields no row throws, and the prices are left as they were.
    if (!q.next())
        throw SqlError(QStringLiteral("Az ár áfája nem számolható ki."), 0);
    for (int level = 0; level < 5; ++level)
        out[size_t(level)] = Decimal::fromVariant(q.value(level));
    return out;
}
} // namespace

QString cikkNettoMezo(int level) {
    return QStringLiteral("netto") + levelSuffix(level);
}
QString cikkAfaMezo(int level) {
    return QStringLiteral("afa") + levelSuffix(level);
}
QString cikkBruttoMezo(int level) {
    return QStringLiteral("brutto") + levelSuffix(level);
}

// The net price is kept and gross is derived from it, so gross = net + VAT holds exactly: a net of
// 1 234,5 at 5 % gets a VAT of 62 and a gross of 1 296,5.
void pricesFromNet(CikkArak& arak, const Decimal& kulcs) {
    const std::array<Decimal, 5> vat = levelVat(arak, kulcs, false);
    for (int level = 0; level < 5; ++level) {
        CikkArSzint& a = arak[size_t(level)];
        a.Afa = vat[size_t(level)];
        a.Brutto = a.Netto + a.Afa;
    }
}

// The gross price is kept and net is derived from it, so net = gross - VAT.
void pricesFromGross(CikkArak& arak, const Decimal& kulcs) {
    const std::array<Decimal, 5> vat = levelVat(arak, kulcs, true);
    for (int level = 0; level < 5; ++level) {
        CikkArSzint& a = arak[size_t(level)];
        a.Afa = vat[size_t(level)];
        a.Netto = a.Brutto - a.Afa;
    }
}

// A negative Max starts at 1. When Length is 0 there is no limit and no padding. With Max 41 and
// Length 5 the code is "00042"; with Max 99 and Length 2 the text "100" is too long, so false is
// returned and Code is not touched.
bool kovetkezoCikkszam(qint64 max, int length, QString& code) {
    const QString text = QString::number(max < 0 ? 1 : max + 1);
    if (length > 0 && text.size() > length)
        return false;
    code = text.rightJustified(length, QLatin1Char('0'));
    return true;
}
