// Price levels of an item and its automatic code.
#include "master_data/CikkArak.h"

#include "foundation/money/SorOsszeg.h"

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
        const SorOsszeg s = SorOsszegSzamol(Decimal(1), a.Netto, kulcs, PenzTizedes(QString()));
        a.Afa = s.afa;
        a.Brutto = a.Netto + s.afa;
    }
}

void BruttoBol(CikkArak& arak, const Decimal& kulcs) {
    for (CikkArSzint& a : arak) {
        const SorOsszeg s = SorOsszegBruttobol(Decimal(1), a.Brutto, kulcs, PenzTizedes(QString()));
        a.Afa = s.afa;
        a.Netto = a.Brutto - s.afa;
    }
}

bool KovetkezoCikkszam(qint64 max, int length, QString& code) {
    const QString text = QString::number(max < 0 ? 1 : max + 1);
    if (length > 0 && text.size() > length)
        return false;
    code = text.rightJustified(length, QLatin1Char('0'));
    return true;
}
