// The document editor's totals: the sums of the lines as the money views give them, and how they
// show.
#include "documents/Mozgas.h"

#include "documents/InpSzamSzoveg.h"
#include "documents/data/DocumentStore.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"

#include <QLabel>

void Tfrm_Mozgas::OsszegFrissit() {
    // The document's totals from the money views, as exact decimal text.
    const docdata::Totals t = docdata::DocumentStore().totals(szla_, konyveltSorok_);
    doc_.net = t.net;
    doc_.vat = t.vat;
    doc_.gross = t.gross;
    doc_.vatHuf = t.vatHuf;
    netto_->setText(nettoText());
    brutto_->setText(bruttoText());
}

QString Tfrm_Mozgas::penzFormat() const {
    return bizPenzFormatum(doc_.currency);
}

QString Tfrm_Mozgas::nettoText() const {
    return shownNumber(penzFormat(), doc_.net);
}

QString Tfrm_Mozgas::bruttoText() const {
    return shownNumber(penzFormat(), doc_.gross);
}
