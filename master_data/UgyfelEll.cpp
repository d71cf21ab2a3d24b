// Checks of customer data that need no window and no database.
#include "master_data/UgyfelEll.h"

#include "foundation/text/Seged.h"

#include <QRegularExpression>

bool adoszamCdvOk(const QString& adoszam) {
    const QString d = onlyDigits(adoszam);
    // Separators are dropped first, so "12345676-1-42" and "12345676142" check alike. Fewer than
    // eight digits never pass.
    if (d.size() < 8)
        return false;
    static const int weights[7] = {9, 7, 3, 1, 9, 7, 3};
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += d.at(i).digitValue() * weights[i];
    // Worked example for the digits 1234567: 1·9+2·7+3·3+4·1+5·9+6·7+7·3 = 144, so the check digit
    // is (10 − 4) % 10 = 6. A sum ending in 0 gives 10, which the outer modulo turns into 0.
    const int check = (10 - sum % 10) % 10;
    return d.at(7).digitValue() == check;
}

bool adoszamCsoportAzonosito(const QString& adoszam) {
    const QString d = onlyDigits(adoszam);
    // Fewer than nine digits never count as a group identifier.
    return d.size() >= 9 && d.at(8) == QLatin1Char('5');
}

bool kozadoszamAlakOk(const QString& kozadoszam) {
    if (kozadoszam.isEmpty())
        return true;
    // The match is case-sensitive: "HU12345678" passes, while "hu12345678" and "H1234" do not.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[A-Z0-9]{2,13}$"));
    return shape.match(kozadoszam).hasMatch();
}

QString ujUgyfelHiba(int tipus, const QString& adoszam, const QString& orszag, bool orszagLetezik,
                     bool* adoszamHiba) {
    if (adoszamHiba)
        *adoszamHiba = false;
    const bool hu = orszag == QLatin1String("HU");
    const QString kotelezo = QStringLiteral("Magyar országkód mellett adószám megadása kötelező.");
    // The type must agree with the country before anything else is checked. Domestic needs "HU"
    // and foreign must not be "HU"; both cases get the same message.
    if (hu && tipus == UgyfelTipusKulfoldi)
        return kotelezo;
    if (!hu && tipus == UgyfelTipusBelfoldi)
        return kotelezo;
    if (!orszagLetezik)
        return QStringLiteral("Érvénytelen országkód.");
    if (tipus == UgyfelTipusBelfoldi) {
        // After cleaning, exactly eleven characters are required, the 8 + 1 + 2 digits of the
        // start dialog's mask, and the first eight must pass the check digit.
        const QString szam = cleanNumber(adoszam);
        // A mistyped number would otherwise be queried, stored and reported
        // on every invoice; its check digit catches most slips.
        if (szam.size() != 11 || !adoszamCdvOk(szam)) {
            if (adoszamHiba)
                *adoszamHiba = true;
            return QStringLiteral("Érvénytelen adószám.");
        }
    }
    return QString();
}

QStringList ugyfelSorMezok(const QString& sor) {
    static const QRegularExpression delims(QStringLiteral("[;|\\t]"));
    QStringList fields = sor.split(delims);
    for (QString& f : fields)
        f = f.trimmed();
    // Padding and truncation make every index up to UgyfelSorMezoSzam − 1 valid for any input,
    // even an empty line.
    while (fields.size() < UgyfelSorMezoSzam)
        fields.append(QString());
    while (fields.size() > UgyfelSorMezoSzam)
        fields.removeLast();
    return fields;
}
