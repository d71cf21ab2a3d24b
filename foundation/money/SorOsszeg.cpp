// The line amount rule shared with the database's money functions.
#include "foundation/money/SorOsszeg.h"

int PenzTizedes(const QString& vat) {
    const QString v = vat.trimmed();
    return v.isEmpty() || v.compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0 ? 0 : 2;
}

SorOsszeg SorOsszegSzamol(const Decimal& db, const Decimal& egysar, const Decimal& afakulcs,
                          int tizedes) {
    SorOsszeg s;
    s.netto = (db * egysar).Rounded(tizedes);
    // rate / 100 is exact: two more decimals.
    s.afa = (s.netto * afakulcs * Decimal::FromUnits(1, 2)).Rounded(tizedes);
    s.brutto = s.netto + s.afa;
    return s;
}

SorOsszeg SorOsszegBruttobol(const Decimal& db, const Decimal& bruttoEgysar,
                             const Decimal& afakulcs, int tizedes) {
    SorOsszeg s;
    s.brutto = (db * bruttoEgysar).Rounded(tizedes);
    s.afa = (s.brutto * afakulcs).DividedBy(Decimal(100) + afakulcs, tizedes);
    s.netto = s.brutto - s.afa;
    return s;
}

SorOsszeg SorForintban(const SorOsszeg& sor, const Decimal& arfolyam) {
    SorOsszeg f;
    f.netto = (sor.netto * arfolyam).Rounded(2);
    f.afa = (sor.afa * arfolyam).Rounded(2);
    f.brutto = f.netto + f.afa;
    return f;
}
