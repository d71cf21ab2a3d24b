// The pickers and input dialogs the document windows open, in one replaceable table.
#include "documents/BizValaszto.h"

#include "documents/InpSzamSzoveg.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/money/Amounts.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsSzlaMegj.h"
#include "master_data/TorzsVat.h"
#include "master_data/UgyfelValaszt.h"

namespace {

// The number dialog of the document windows: the value shown in the
// quantity format and selected, so that typing replaces it; "," or "." as
// the decimal mark. A text that is no number is refused with the message
// and the dialog shown again with it.
bool szamBeker(const QString& caption, const QString& prompt, Decimal& value) {
    Tfrm_Inp d;
    d.setup(caption, prompt, shownNumber(bizMennyisegFormatum(), value), false);
    for (;;) {
        if (d.exec() != QDialog::Accepted)
            return false;
        if (szamMezoRendben(d.field(), &d))
            break;
    }
    value = *beirtSzam(d.field()->text());
    return true;
}

bool szovegBeker(const QString& caption, const QString& prompt, QString& text, bool caseSensitive,
                 int maxLen) {
    Tfrm_InpStr d;
    d.setup(caption, prompt, text, caseSensitive, maxLen, 0);
    if (d.exec() != QDialog::Accepted)
        return false;
    text = d.text();
    return true;
}

BizValasztok alap() {
    BizValasztok v;
    v.cikk = [](const QString& current, TCikk& item, int level, const QString& vat,
                QString& chosen) { return cikkValasztas(current, item, level, vat, chosen); };
    v.ugyfel = [](int current, QString& nev) {
        QString afas, vat;
        return ugyfelValasztSzla(current, nev, afas, vat);
    };
    v.ugyfelKedvezmeny = [](int current, Decimal& discount) {
        return ugyfelValasztKedvezmeny(current, discount);
    };
    v.fiztip = [](int current, bool companyBuyer, bool paidOnly, TFiztip& rec) {
        return fiztipValaszt(current, true, companyBuyer, rec, paidOnly);
    };
    v.deviza = [](const QString& current, QString& swift, QString& iban, QString& account) {
        return devizaValaszt(current, true, swift, iban, account);
    };
    v.szlaMegj = [] {
        QString text;
        szlaMegjValaszt(true, text);
        return text;
    };
    v.adoszam = [](const QString& current, TAdoszamRec& rec) {
        return adoszamValaszt(current, true, rec);
    };
    v.bank = [](TBank& rec) { return bankValaszt(true, rec); };
    v.szam = szamBeker;
    v.szoveg = szovegBeker;
    return v;
}

} // namespace

BizValasztok& valasztok() {
    static BizValasztok v = alap();
    return v;
}

void valasztokAlap() {
    valasztok() = alap();
}
