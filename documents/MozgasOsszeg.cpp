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
    const docdata::Totals t =
        docdata::DocumentStore().totals(szla_, sorTabla_ == QLatin1String("szla_sor"));
    mem_.setValue(QStringLiteral("netto"), t.net.ToString());
    mem_.setValue(QStringLiteral("afa"), t.vat.ToString());
    mem_.setValue(QStringLiteral("brutto"), t.gross.ToString());
    mem_.setValue(QStringLiteral("afaft"), t.vatHuf.ToString());
    netto_->setText(nettoText());
    brutto_->setText(bruttoText());
}

QString Tfrm_Mozgas::penzFormat() const {
    return BizPenzFormatum(mem_.value(QStringLiteral("vat")).toString());
}

QString Tfrm_Mozgas::nettoText() const {
    return FormatFloatDelphi(penzFormat(),
                             Decimal::FromVariant(mem_.value(QStringLiteral("netto"))));
}

QString Tfrm_Mozgas::bruttoText() const {
    return FormatFloatDelphi(penzFormat(),
                             Decimal::FromVariant(mem_.value(QStringLiteral("brutto"))));
}

QString Tfrm_Mozgas::vatLabel() const {
    return vatMode_->text();
}
