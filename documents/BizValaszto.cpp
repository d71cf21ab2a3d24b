// The pickers and input dialogs the document windows open.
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

// The number dialog of the document windows: the value shown in the
// quantity format and selected, so that typing replaces it; "," or "." as
// the decimal mark. A text that is no number is refused with the message
// and the dialog shown again with it.
bool bekerSzam(const QString& caption, const QString& prompt, Decimal& value) {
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

bool bekerSzoveg(const QString& caption, const QString& prompt, QString& text, bool caseSensitive,
                 int maxLen) {
    Tfrm_InpStr d;
    d.setup(caption, prompt, text, caseSensitive, maxLen, 0);
    if (d.exec() != QDialog::Accepted)
        return false;
    text = d.text();
    return true;
}

int valasztCikk(const QString& current, TCikk& item, int level, const QString& vat,
                QString& chosen) {
    return cikkValasztas(current, item, level, vat, chosen);
}

int valasztUgyfel(int current, QString& name) {
    QString afas, vat;
    return ugyfelValasztSzla(current, name, afas, vat);
}

int valasztUgyfelKedvezmeny(int current, Decimal& discount) {
    return ugyfelValasztKedvezmeny(current, discount);
}

int valasztFiztip(int current, bool companyBuyer, bool paidOnly, TFiztip& rec) {
    return fiztipValaszt(current, true, companyBuyer, rec, paidOnly);
}

QString valasztDeviza(const QString& current, QString& swift, QString& iban, QString& account) {
    return devizaValaszt(current, true, swift, iban, account);
}

QString valasztSzlaMegj() {
    QString text;
    szlaMegjValaszt(true, text);
    return text;
}

QString valasztAdoszam(const QString& current, TAdoszamRec& rec) {
    return adoszamValaszt(current, true, rec);
}

int valasztBank(TBank& rec) {
    return bankValaszt(true, rec);
}
