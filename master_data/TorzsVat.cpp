// Currencies with their exchange multipliers and the issuer's account in each.
#include "master_data/TorzsVat.h"

#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/DevizaKod.h"

namespace {

// The condition is always true, so every currency is listed. The widths
// 0.10+0.15+0.05+0.25+0.15+0.30 add up to the whole row. The search covers code, name, SWIFT and
// IBAN, but not the account number.
TorzsTabla vatTabla() {
    TorzsTabla t;
    t.describe(masterdata::DevizaStore());
    t.baseCondition = QStringLiteral("(1=1)");
    t.order = QStringLiteral("vat");
    t.searchColumns = {QStringLiteral("vat"), QStringLiteral("vat_nev"), QStringLiteral("swift"),
                       QStringLiteral("iban")};
    t.columns = {{QStringLiteral("vat"), QStringLiteral("Devizanem"), 0.10},
                 {QStringLiteral("vat_nev"), QStringLiteral("Megnevezés"), 0.15},
                 {QStringLiteral("jel"), QStringLiteral("Jel"), 0.05},
                 {QStringLiteral("bankszamlaszam"), QStringLiteral("Bankszámlaszám"), 0.25},
                 {QStringLiteral("swift"), QStringLiteral("SWIFT"), 0.15},
                 {QStringLiteral("iban"), QStringLiteral("IBAN"), 0.30}};
    t.hasCopy = true;
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString code = devizaSzerkeszt(key.toString(), parent);
        // The empty code that devizaSzerkeszt returns on cancel becomes a null variant for the
        // list.
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    return t;
}

} // namespace

Tfrm_TorzsVat::Tfrm_TorzsVat(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsVat"), QStringLiteral("Devizanemek"), {vatTabla()},
                      pickMode, parent) {}

// Looks the code up in the currency code table; an unknown code gives the empty text.
static QString devizaNev(const QString& code) {
    const auto row = masterdata::DevizaKodStore().read(code);
    return row ? row->deviza_nev : QString();
}

TorzsSzerkesztDef devizaSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsVat_Szerkeszt");
    d.caption = QStringLiteral("Devizanem szerkesztés");
    d.describe(masterdata::DevizaStore());
    using T = TorzsMezoTipus;
    TorzsMezo account{QStringLiteral("bankszamlaszam"), QStringLiteral("Bankszámla száma"),
                      T::Text};
    // The account field takes its input mask from the Bankmaszk setting.
    account.maskSetting = Beall.Bankmaszk;
    d.fields = {{QStringLiteral("vat"), QStringLiteral("Devizanem"), T::Upper},
                {QStringLiteral("vat_nev"), QStringLiteral("Név"), T::Capital},
                account,
                {QStringLiteral("swift"), QStringLiteral("SWIFT"), T::Text},
                {QStringLiteral("iban"), QStringLiteral("IBAN"), T::Text},
                {QStringLiteral("vatszorzo"), QStringLiteral("Szorzó"), T::Number},
                {QStringLiteral("jel"), QStringLiteral("Jel"), T::Text},
                {QStringLiteral("ecovat"), QStringLiteral("P.gép kód"), T::Number},
                {QStringLiteral("tizedesjegy"), QStringLiteral("Tizedesjegyek száma"), T::Number}};
    // A new currency starts with a multiplier of 1, which passes the positive-multiplier check.
    d.defaults = {{QStringLiteral("vatszorzo"), 1.0}};
    d.postError = QStringLiteral("Hiba a mentés közben: ");
    // Runs when a field is left. It acts only on the vat field, and only when the name is still
    // empty, so a name already typed is never overwritten.
    d.leave = [](Tfrm_TorzsSzerkeszt& f, const QString& column) {
        if (column != QLatin1String("vat") || !f.text(QStringLiteral("vat_nev")).isEmpty())
            return;
        f.setValue(QStringLiteral("vat_nev"), devizaNev(f.text(QStringLiteral("vat"))));
    };
    // The checks run in order: known code, account length, multiplier. The first failure shows its
    // message and returns false, so only one message appears at a time.
    d.check = [](Tfrm_TorzsSzerkeszt& f) {
        const QString code = f.text(QStringLiteral("vat"));
        if (!masterdata::DevizaKodStore().read(code)) {
            msgError(QStringLiteral("Ismeretlen devizakód."), &f);
            return false;
        }
        // Only the digits are counted, so separators do not matter. "12345678-12345678" has 16
        // digits and passes, while "12345678-1234567" has 15 and fails.
        const int digits = int(onlyDigits(f.text(QStringLiteral("bankszamlaszam"))).size());
        if (digits != 16 && digits != 24) {
            msgError(
                QStringLiteral("Érvénytelen bankszámla formátum. Csak 16 vagy 24 hosszú lehet."),
                &f);
            return false;
        }
        // Prices are divided by the multiplier: a zero or negative one would
        // turn every price of the currency into nonsense.
        if (Decimal::fromVariant(f.value(QStringLiteral("vatszorzo"))) <= Decimal()) {
            msgError(QStringLiteral("A szorzó csak nullánál nagyobb szám lehet."), &f);
            // Only this failure moves the focus to its field; the other two leave the focus where
            // it was.
            f.field(QStringLiteral("vatszorzo"))->setFocus();
            return false;
        }
        return true;
    };
    return d;
}

QString devizaValaszt(const QString& current, bool pickMode, QString& swift, QString& iban,
                      QString& account, bool readOnly) {
    Tfrm_TorzsVat f(pickMode);
    // readOnly is applied before open(), and the current code is then sought as a prefix of the
    // vat column.
    f.setReadOnly(readOnly);
    f.open();
    f.panel()->locatePrefix(QStringLiteral("vat"), current);
    // On cancel the empty text is returned and swift, iban and account keep the values the caller
    // passed in.
    if (f.exec() != QDialog::Accepted)
        return QString();
    const TorzsPanel* p = f.panel();
    // A null value in the current row comes back as the empty text in each of the three outputs.
    swift = varStrDef(p->currentValue(QStringLiteral("swift")), QString());
    iban = varStrDef(p->currentValue(QStringLiteral("iban")), QString());
    account = varStrDef(p->currentValue(QStringLiteral("bankszamlaszam")), QString());
    return varStrDef(p->currentKey(), QString());
}

// Passes everything on and also copies the result into code, which is the empty text on cancel.
void devizaValaszt(const QString& current, bool pickMode, QString& swift, QString& iban,
                   QString& account, bool readOnly, QString& code) {
    code = devizaValaszt(current, pickMode, swift, iban, account, readOnly);
}

// Picks a code only; SWIFT, IBAN and account are read into locals and dropped.
QString devizaValasztKod(const QString& current, bool pickMode, bool readOnly) {
    QString swift, iban, account;
    return devizaValaszt(current, pickMode, swift, iban, account, readOnly);
}

void devizaValasztKod(const QString& current, bool pickMode, bool readOnly, QString& code) {
    code = devizaValasztKod(current, pickMode, readOnly);
}

QString devizaSzerkeszt(const QString& code, QWidget* parent) {
    // An empty code becomes a null key, which opens the dialog on a new currency.
    return keyToStr(
        torzsSzerkeszt(devizaSzerkesztDef(), code.isEmpty() ? QVariant() : QVariant(code), parent));
}
