// The pickers and input dialogs the document windows open, in one replaceable table.
#include "documents/BizValaszto.h"

#include "documents/BizExec.h"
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
    d.setup(caption, prompt, formatFloatDelphi(BizMennyisegFormatum(), value), false);
    for (;;) {
        if (BizExec(d) != QDialog::Accepted)
            return false;
        if (SzamMezoRendben(d.field(), &d))
            break;
    }
    value = *BeirtSzam(d.field()->text());
    return true;
}

bool szovegBeker(const QString& caption, const QString& prompt, QString& text, bool caseSensitive,
                 int maxLen) {
    Tfrm_InpStr d;
    d.setup(caption, prompt, text, caseSensitive, maxLen, 0);
    if (BizExec(d) != QDialog::Accepted)
        return false;
    text = d.text();
    return true;
}

BizValasztok alap() {
    BizValasztok v;
    v.cikk = [](const QString& current, TCikk& item, int level, const QString& vat,
                QString& chosen) { return CikkValasztas(current, item, level, vat, chosen); };
    v.ugyfel = [](int current, QString& nev) {
        QString afas, vat;
        return UgyfelValasztSzla(current, nev, afas, vat);
    };
    v.ugyfelKedvezmeny = [](int current, Decimal& discount) {
        return UgyfelValasztKedvezmeny(current, discount);
    };
    v.fiztip = [](int current, bool companyBuyer, bool paidOnly, TFiztip& rec) {
        return FiztipValaszt(current, true, companyBuyer, rec, paidOnly);
    };
    v.deviza = [](const QString& current, QString& swift, QString& iban, QString& account) {
        return DevizaValaszt(current, true, swift, iban, account);
    };
    v.szlaMegj = [] {
        QString text;
        SzlaMegjValaszt(true, text);
        return text;
    };
    v.adoszam = [](const QString& current, TAdoszamRec& rec) {
        return AdoszamValaszt(current, true, rec);
    };
    v.bank = [](TBank& rec) { return BankValaszt(true, rec); };
    v.szam = szamBeker;
    v.szoveg = szovegBeker;
    return v;
}

} // namespace

BizValasztok& Valasztok() {
    static BizValasztok v = alap();
    return v;
}

void ValasztokAlap() {
    Valasztok() = alap();
}
