// The issuer's further bank accounts.
#include "master_data/TorzsBank.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Bank.h"
#include "master_data/data/DevizaKod.h"

namespace {

TorzsTabla bankTabla() {
    TorzsTabla t;
    t.describe(masterdata::BankStore());
    // Lists every row, ordered by bank name. The searchable columns are name, account number,
    // SWIFT and IBAN.
    t.baseCondition = QStringLiteral("(1=1)");
    t.order = QStringLiteral("bank_nev");
    t.searchColumns = {QStringLiteral("bank_nev"), QStringLiteral("bankszamlaszam"),
                       QStringLiteral("swift"), QStringLiteral("iban")};
    t.columns = {{QStringLiteral("bank_nev"), QStringLiteral("Bank"), 0.15},
                 {QStringLiteral("vat"), QStringLiteral("Devizanem"), 0.09},
                 {QStringLiteral("bankszamlaszam"), QStringLiteral("Bankszámlaszám"), 0.33},
                 {QStringLiteral("swift"), QStringLiteral("Swift"), 0.10},
                 {QStringLiteral("iban"), QStringLiteral("IBAN"), 0.33}};
    t.hasCopy = true;
    t.noRow = TorzsNoRow::Silent;
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        // A null key is sent as -1, meaning a new account, and a -1 result is passed on as a null
        // QVariant.
        const int id = bankSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

Tfrm_TorzsBank::Tfrm_TorzsBank(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsBank"), QStringLiteral("Bankok"), {bankTabla()},
                      pickMode, parent) {}

// Only the account number, currency, SWIFT and IBAN are copied from the current row, not the
// bank's name. Null values become the empty text.
TBank Tfrm_TorzsBank::record() const {
    const TorzsPanel* p = panel();
    TBank r;
    r.Bankszamlaszam = varStrDef(p->currentValue(QStringLiteral("bankszamlaszam")), QString());
    r.Vat = varStrDef(p->currentValue(QStringLiteral("vat")), QString());
    r.Swift = varStrDef(p->currentValue(QStringLiteral("swift")), QString());
    r.Iban = varStrDef(p->currentValue(QStringLiteral("iban")), QString());
    return r;
}

TorzsSzerkesztDef bankSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsBank_Szerkeszt");
    d.caption = QStringLiteral("Bank szerkesztés");
    d.describe(masterdata::BankStore());
    using T = TorzsMezoTipus;
    TorzsMezo account{QStringLiteral("bankszamlaszam"), QStringLiteral("Bankszámla száma"),
                      T::Text};
    // The account mask is read from the settings when the definition is built.
    account.maskSetting = Beall.Bankmaszk;
    d.fields = {{QStringLiteral("bank_nev"), QStringLiteral("Név"), T::Capital},
                {QStringLiteral("vat"), QStringLiteral("Devizanem"), T::Upper},
                account,
                {QStringLiteral("swift"), QStringLiteral("SWIFT"), T::Upper},
                {QStringLiteral("iban"), QStringLiteral("IBAN"), T::Upper}};
    d.postError = QStringLiteral("Hiba a mentés közben: ");
    // Currency codes that DevizaKodStore cannot read are rejected with an error and a false
    // result. The vat field is uppercased on entry, so a lower-case code is compared in upper
    // case.
    d.check = [](Tfrm_TorzsSzerkeszt& f) {
        if (!masterdata::DevizaKodStore().read(f.text(QStringLiteral("vat")))) {
            msgError(QStringLiteral("Ismeretlen devizakód."), &f);
            return false;
        }
        return true;
    };
    return d;
}

int bankValaszt(bool pickMode, TBank& rec) {
    Tfrm_TorzsBank f(pickMode);
    // No locate is done, so the picker opens at the first row in bank-name order.
    f.open();
    if (f.exec() != QDialog::Accepted)
        return -1;
    rec = f.record();
    // 0 is the value passed to currentIntKey.
    return f.panel()->currentIntKey(0);
}

int bankSzerkeszt(int id, QWidget* parent) {
    // -1 means a new account, sent as a null key. The saved key comes back as an int through
    // keyToInt.
    return keyToInt(
        torzsSzerkeszt(bankSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
