// The customer's column table.
#include "master_data/data/Ugyfel.h"

#include <QSqlError>

namespace masterdata {

// Built once on the first call and shared by UgyfelStore; ugyfel is the key. A new column needs
// both a field in Ugyfel and an entry here. kedvezmeny goes through a number column into a
// Decimal.
const Table<Ugyfel>& ugyfelTable() {
    static const Table<Ugyfel> table(
        QStringLiteral("ugyfel"),
        {intColumn<Ugyfel>("ugyfel", &Ugyfel::ugyfel, KeyKind::Auto),
         intColumn<Ugyfel>("ugyfelkod", &Ugyfel::ugyfelkod),
         textColumn<Ugyfel>("ugyfel_nev", &Ugyfel::ugyfel_nev),
         textColumn<Ugyfel>("kapcsolat", &Ugyfel::kapcsolat),
         textColumn<Ugyfel>("telefon", &Ugyfel::telefon),
         textColumn<Ugyfel>("fax", &Ugyfel::fax),
         textColumn<Ugyfel>("mobil", &Ugyfel::mobil),
         textColumn<Ugyfel>("emil", &Ugyfel::emil),
         textColumn<Ugyfel>("szla_orsz", &Ugyfel::szla_orsz),
         textColumn<Ugyfel>("szla_irsz", &Ugyfel::szla_irsz),
         textColumn<Ugyfel>("szla_varos", &Ugyfel::szla_varos),
         textColumn<Ugyfel>("szla_kerulet", &Ugyfel::szla_kerulet),
         textColumn<Ugyfel>("szla_cim", &Ugyfel::szla_cim),
         textColumn<Ugyfel>("szla_kozterulet", &Ugyfel::szla_kozterulet),
         textColumn<Ugyfel>("szla_hazszam", &Ugyfel::szla_hazszam),
         textColumn<Ugyfel>("szla_epulet", &Ugyfel::szla_epulet),
         textColumn<Ugyfel>("szla_lepcsohaz", &Ugyfel::szla_lepcsohaz),
         textColumn<Ugyfel>("szla_szint", &Ugyfel::szla_szint),
         textColumn<Ugyfel>("szla_ajto", &Ugyfel::szla_ajto),
         textColumn<Ugyfel>("szla_hrsz", &Ugyfel::szla_hrsz),
         textColumn<Ugyfel>("cim_nev", &Ugyfel::cim_nev),
         textColumn<Ugyfel>("cim_orsz", &Ugyfel::cim_orsz),
         textColumn<Ugyfel>("cim_irsz", &Ugyfel::cim_irsz),
         textColumn<Ugyfel>("cim_varos", &Ugyfel::cim_varos),
         textColumn<Ugyfel>("cim_kerulet", &Ugyfel::cim_kerulet),
         textColumn<Ugyfel>("cim_cim", &Ugyfel::cim_cim),
         textColumn<Ugyfel>("cim_kozterulet", &Ugyfel::cim_kozterulet),
         textColumn<Ugyfel>("cim_hazszam", &Ugyfel::cim_hazszam),
         textColumn<Ugyfel>("cim_epulet", &Ugyfel::cim_epulet),
         textColumn<Ugyfel>("cim_lepcsohaz", &Ugyfel::cim_lepcsohaz),
         textColumn<Ugyfel>("cim_szint", &Ugyfel::cim_szint),
         textColumn<Ugyfel>("cim_ajto", &Ugyfel::cim_ajto),
         textColumn<Ugyfel>("cim_hrsz", &Ugyfel::cim_hrsz),
         textColumn<Ugyfel>("adoszam", &Ugyfel::adoszam),
         textColumn<Ugyfel>("adoszam2", &Ugyfel::adoszam2),
         dateColumn<Ugyfel>("adoszamellenorizve", &Ugyfel::adoszamellenorizve),
         textColumn<Ugyfel>("kozadoszam", &Ugyfel::kozadoszam),
         textColumn<Ugyfel>("idegenadoszam", &Ugyfel::idegenadoszam),
         textColumn<Ugyfel>("bankszamla", &Ugyfel::bankszamla),
         textColumn<Ugyfel>("engedelyszam", &Ugyfel::engedelyszam),
         flagColumnOf<Ugyfel>("torolve", &Ugyfel::torolve),
         intColumn<Ugyfel>("fiztip", &Ugyfel::fiztip),
         numberColumn<Ugyfel>("kedvezmeny", &Ugyfel::kedvezmeny),
         intColumn<Ugyfel>("arkat", &Ugyfel::arkat),
         textColumn<Ugyfel>("vat", &Ugyfel::vat),
         flagColumnOf<Ugyfel>("afas", &Ugyfel::afas),
         intColumn<Ugyfel>("nyelv", &Ugyfel::nyelv),
         flagColumnOf<Ugyfel>("maganszemely", &Ugyfel::maganszemely),
         flagColumnOf<Ugyfel>("termekdij_szerzes_atvallalas",
                              &Ugyfel::termekdij_szerzes_atvallalas),
         textColumn<Ugyfel>("bekezdes_pontja", &Ugyfel::bekezdes_pontja),
         textColumn<Ugyfel>("bekezdes_alpontja", &Ugyfel::bekezdes_alpontja),
         textColumn<Ugyfel>("termdijatvallal", &Ugyfel::termdijatvallal),
         textColumn<Ugyfel>("webuser", &Ugyfel::webuser),
         textColumn<Ugyfel>("webpwd", &Ugyfel::webpwd),
         flagColumnOf<Ugyfel>("kellvestora", &Ugyfel::kellvestora),
         flagColumnOf<Ugyfel>("kellszallcim", &Ugyfel::kellszallcim),
         flagColumnOf<Ugyfel>("kellemil", &Ugyfel::kellemil),
         flagColumnOf<Ugyfel>("kellsms", &Ugyfel::kellsms),
         intColumn<Ugyfel>("csoport", &Ugyfel::csoport)});
    return table;
}

void UgyfelStore::setDeleted(int ugyfel, bool deleted) const {
    db::runTransaction(
        deleted ? QStringLiteral("az ügyfél törlése") : QStringLiteral("az ügyfél helyreállítása"),
        [&] {
            // Only the row with this key is touched. The mark's value comes from flagValue, as in
            // the other flag writes of these stores.
            runBound(db(),
                     QStringLiteral("UPDATE ugyfel SET torolve = :torolve WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("torolve"), flagValue(deleted)},
                      {QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::repairCodes() const {
    db::runTransaction(
        QStringLiteral("az ügyfelek kódjainak javítása"),
        [&] {
            // A NULL country makes NOT IN yield NULL rather than true, so without the IS NULL test
            // rows with no country would keep it. The three updates run in one unit, so either all
            // of them apply or none does.
            runBound(db(),
                     QStringLiteral("UPDATE ugyfel SET szla_orsz = 'HU' WHERE (szla_orsz NOT IN "
                                    "(SELECT orszag FROM orszag)) OR (szla_orsz IS NULL)"),
                     {});
            // This is the same pattern against table vat. A row whose currency is missing, or no
            // longer in vat, gets "HUF".
            runBound(db(),
                     QStringLiteral("UPDATE ugyfel SET vat = 'HUF' WHERE (vat NOT IN (SELECT vat "
                                    "FROM vat)) OR (vat IS NULL)"),
                     {});
            // Only NULL is replaced; a price category that is already set, including 0, is left
            // alone.
            runBound(db(), QStringLiteral("UPDATE ugyfel SET arkat = 0 WHERE arkat IS NULL"), {});
        },
        db());
}

void UgyfelStore::togglePrivatePerson(int ugyfel) const {
    db::runTransaction(
        QStringLiteral("az ügyfél magánszemély jelölése"),
        [&] {
            // IF treats every value but "I" alike, NULL included, since NULL = 'I' is not true. So
            // "I" becomes "N", while "N", NULL or any other value becomes "I".
            runBound(db(),
                     QStringLiteral("UPDATE ugyfel SET maganszemely = IF(maganszemely = 'I', 'N', "
                                    "'I') WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::markTaxNumberChecked(int ugyfel) const {
    db::runTransaction(
        QStringLiteral("az ügyfél adószámának ellenőrzése"),
        [&] {
            // CURDATE takes the server's date, so the check date does not depend on the clock of
            // the machine that saves it.
            runBound(db(),
                     QStringLiteral("UPDATE ugyfel SET adoszamellenorizve = CURDATE() "
                                    "WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::setBankAccount(int ugyfel, const QString& account) const {
    db::runTransaction(
        QStringLiteral("az ügyfél bankszámlaszámának mentése"),
        [&] {
            // The account is cut to its first 50 characters before binding; for example, a
            // 60-character text keeps only its first 50.
            runBound(
                db(),
                QStringLiteral("UPDATE ugyfel SET bankszamla = :szamla WHERE ugyfel = :ugyfel"),
                {{QStringLiteral("szamla"), account.left(50)}, {QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::setCheckedAddress(int ugyfel, const BoundValues& address) const {
    db::runTransaction(
        QStringLiteral("az ügyfél címének mentése"),
        [&] {
            // The address is written first, then the check date, both called inside this unit.
            // updateColumns takes the BoundValues names as ugyfel column names and the values as
            // their new contents.
            updateColumns(ugyfel, address);
            markTaxNumberChecked(ugyfel);
        },
        db());
}

// As a free function it works on the given db, not on a store's connection. It runs under
// runStatement rather than runTransaction.
int ugyfelKodokKiosztasa(QSqlDatabase db) {
    int changed = 0;
    db::runStatement(
        QStringLiteral("az ügyfélkódok kiosztása"),
        [&] {
            QSqlQuery q(db);
            // With no values to bind, the statement is run directly without prepare. Both NULL and
            // 0 count as having no code; for example, a row with key 12 and ugyfelkod 0 gets
            // ugyfelkod 12.
            if (!q.exec(QStringLiteral("UPDATE ugyfel SET ugyfelkod = ugyfel WHERE ugyfelkod IS "
                                       "NULL OR ugyfelkod = 0")))
                throw SqlError::fromQt(q.lastError());
            // The count is read inside the lambda, while q still exists, and it is what the
            // function returns.
            changed = q.numRowsAffected();
        },
        db);
    return changed;
}

} // namespace masterdata
