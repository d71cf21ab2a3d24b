// The line amount rule shared with the database's money functions.
#include "foundation/money/SorOsszeg.h"

// A blank code or "HUF" in any letter case, surrounding spaces ignored, gives 0 decimals; any
// other code gives 2. So " huf " gives 0 and "EUR" gives 2.
int PenzTizedes(const QString& vat) {
    const QString v = vat.trimmed();
    return v.isEmpty() || v.compare(QStringLiteral("HUF"), Qt::CaseInsensitive) == 0 ? 0 : 2;
}

SorOsszeg SorOsszegSzamol(const Decimal& db, const Decimal& egysar, const Decimal& afakulcs,
                          int tizedes) {
    SorOsszeg s;
    // With quantity 3, unit price 12.345, 2 decimals and rate 27: net 37.035 rounds to 37.04, VAT
    // is 37.04 × 27 × 0.01 = 10.0008, which rounds to 10.00, and gross is 47.04.
    s.netto = (db * egysar).rounded(tizedes);
    // rate / 100 is exact: two more decimals.
    s.afa = (s.netto * afakulcs * Decimal::fromUnits(1, 2)).rounded(tizedes);
    s.brutto = s.netto + s.afa;
    return s;
}

SorOsszeg SorOsszegBruttobol(const Decimal& db, const Decimal& bruttoEgysar,
                             const Decimal& afakulcs, int tizedes) {
    SorOsszeg s;
    s.brutto = (db * bruttoEgysar).rounded(tizedes);
    s.afa = (s.brutto * afakulcs).dividedBy(Decimal(100) + afakulcs, tizedes);
    // Net is the difference, so net + VAT always equals the rounded gross. For example, gross 1270
    // at rate 27 gives VAT 34290 / 127 = 270 and net 1000.
    s.netto = s.brutto - s.afa;
    return s;
}

SorOsszeg SorForintban(const SorOsszeg& sor, const Decimal& arfolyam) {
    SorOsszeg f;
    // Always fillér, whatever the line's own decimals. The forint gross is the sum of the two
    // rounded parts, not the rounded gross times the rate.
    f.netto = (sor.netto * arfolyam).rounded(2);
    f.afa = (sor.afa * arfolyam).rounded(2);
    f.brutto = f.netto + f.afa;
    return f;
}
