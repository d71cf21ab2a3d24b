// Price levels of an item and its automatic code.
#include "master_data/CikkArak.h"

namespace {
QString levelSuffix(int level) {
    return level == 0 ? QString() : QString::number(level);
}
} // namespace

QString CikkNettoMezo(int level) {
    return QStringLiteral("netto") + levelSuffix(level);
}
QString CikkAfaMezo(int level) {
    return QStringLiteral("afa") + levelSuffix(level);
}
QString CikkBruttoMezo(int level) {
    return QStringLiteral("brutto") + levelSuffix(level);
}

void NettoBol(CikkArak& arak, const Decimal& kulcs) {
    for (CikkArSzint& a : arak) {
        a.Afa = (a.Netto * kulcs).DividedBy(Decimal(100), 6);
        a.Brutto = a.Netto + a.Afa;
    }
}

void BruttoBol(CikkArak& arak, const Decimal& kulcs) {
    const Decimal oszto = Decimal(100) + kulcs;
    for (CikkArSzint& a : arak) {
        a.Afa = oszto.isZero() ? Decimal() : (a.Brutto * kulcs).DividedBy(oszto, 6);
        a.Netto = a.Brutto - a.Afa;
    }
}

bool KovetkezoCikkszam(qint64 max, int length, QString& code) {
    const QString text = QString::number(max < 0 ? 1 : max + 1);
    if (length > 0 && text.size() > length)
        return false;
    code = text.rightJustified(length, QLatin1Char('0'));
    return true;
}
