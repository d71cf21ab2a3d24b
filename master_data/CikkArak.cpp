// Price levels of an item and its automatic code.
#include "master_data/CikkArak.h"

#include "foundation/money/Amounts.h"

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

void NettoBol(CikkArak& arak, double kulcs) {
    for (CikkArSzint& a : arak) {
        a.Afa = AfaNettobol(a.Netto, kulcs);
        a.Brutto = BruttoNettobol(a.Netto, kulcs);
    }
}

void BruttoBol(CikkArak& arak, double kulcs) {
    for (CikkArSzint& a : arak) {
        a.Afa = AfaBruttobol(a.Brutto, kulcs);
        a.Netto = NettoBruttobol(a.Brutto, kulcs);
    }
}

bool KovetkezoCikkszam(qint64 max, int length, QString& code) {
    const QString text = QString::number(max < 0 ? 1 : max + 1);
    if (length > 0 && text.size() > length)
        return false;
    code = text.rightJustified(length, QLatin1Char('0'));
    return true;
}
