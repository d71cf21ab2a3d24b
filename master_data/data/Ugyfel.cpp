// The customer's column table.
#include "master_data/data/Ugyfel.h"

#include <QSqlError>

namespace masterdata {

const Table<Ugyfel>& UgyfelTable() {
    static const Table<Ugyfel> table(
        QStringLiteral("ugyfel"),
        {IntColumn<Ugyfel>("ugyfel", &Ugyfel::ugyfel, KeyKind::Auto),
         IntColumn<Ugyfel>("ugyfelkod", &Ugyfel::ugyfelkod),
         TextColumn<Ugyfel>("ugyfel_nev", &Ugyfel::ugyfel_nev),
         TextColumn<Ugyfel>("kapcsolat", &Ugyfel::kapcsolat),
         TextColumn<Ugyfel>("telefon", &Ugyfel::telefon),
         TextColumn<Ugyfel>("fax", &Ugyfel::fax),
         TextColumn<Ugyfel>("mobil", &Ugyfel::mobil),
         TextColumn<Ugyfel>("emil", &Ugyfel::emil),
         TextColumn<Ugyfel>("szla_orsz", &Ugyfel::szla_orsz),
         TextColumn<Ugyfel>("szla_irsz", &Ugyfel::szla_irsz),
         TextColumn<Ugyfel>("szla_varos", &Ugyfel::szla_varos),
         TextColumn<Ugyfel>("szla_kerulet", &Ugyfel::szla_kerulet),
         TextColumn<Ugyfel>("szla_cim", &Ugyfel::szla_cim),
         TextColumn<Ugyfel>("szla_kozterulet", &Ugyfel::szla_kozterulet),
         TextColumn<Ugyfel>("szla_hazszam", &Ugyfel::szla_hazszam),
         TextColumn<Ugyfel>("szla_epulet", &Ugyfel::szla_epulet),
         TextColumn<Ugyfel>("szla_lepcsohaz", &Ugyfel::szla_lepcsohaz),
         TextColumn<Ugyfel>("szla_szint", &Ugyfel::szla_szint),
         TextColumn<Ugyfel>("szla_ajto", &Ugyfel::szla_ajto),
         TextColumn<Ugyfel>("szla_hrsz", &Ugyfel::szla_hrsz),
         TextColumn<Ugyfel>("cim_nev", &Ugyfel::cim_nev),
         TextColumn<Ugyfel>("cim_orsz", &Ugyfel::cim_orsz),
         TextColumn<Ugyfel>("cim_irsz", &Ugyfel::cim_irsz),
         TextColumn<Ugyfel>("cim_varos", &Ugyfel::cim_varos),
         TextColumn<Ugyfel>("cim_kerulet", &Ugyfel::cim_kerulet),
         TextColumn<Ugyfel>("cim_cim", &Ugyfel::cim_cim),
         TextColumn<Ugyfel>("cim_kozterulet", &Ugyfel::cim_kozterulet),
         TextColumn<Ugyfel>("cim_hazszam", &Ugyfel::cim_hazszam),
         TextColumn<Ugyfel>("cim_epulet", &Ugyfel::cim_epulet),
         TextColumn<Ugyfel>("cim_lepcsohaz", &Ugyfel::cim_lepcsohaz),
         TextColumn<Ugyfel>("cim_szint", &Ugyfel::cim_szint),
         TextColumn<Ugyfel>("cim_ajto", &Ugyfel::cim_ajto),
         TextColumn<Ugyfel>("cim_hrsz", &Ugyfel::cim_hrsz),
         TextColumn<Ugyfel>("adoszam", &Ugyfel::adoszam),
         TextColumn<Ugyfel>("adoszam2", &Ugyfel::adoszam2),
         DateColumn<Ugyfel>("adoszamellenorizve", &Ugyfel::adoszamellenorizve),
         TextColumn<Ugyfel>("kozadoszam", &Ugyfel::kozadoszam),
         TextColumn<Ugyfel>("idegenadoszam", &Ugyfel::idegenadoszam),
         TextColumn<Ugyfel>("bankszamla", &Ugyfel::bankszamla),
         TextColumn<Ugyfel>("engedelyszam", &Ugyfel::engedelyszam),
         FlagColumn<Ugyfel>("torolve", &Ugyfel::torolve),
         IntColumn<Ugyfel>("fiztip", &Ugyfel::fiztip),
         NumberColumn<Ugyfel>("kedvezmeny", &Ugyfel::kedvezmeny),
         IntColumn<Ugyfel>("arkat", &Ugyfel::arkat),
         TextColumn<Ugyfel>("vat", &Ugyfel::vat),
         FlagColumn<Ugyfel>("afas", &Ugyfel::afas),
         IntColumn<Ugyfel>("nyelv", &Ugyfel::nyelv),
         FlagColumn<Ugyfel>("maganszemely", &Ugyfel::maganszemely),
         FlagColumn<Ugyfel>("termekdij_szerzes_atvallalas", &Ugyfel::termekdij_szerzes_atvallalas),
         TextColumn<Ugyfel>("bekezdes_pontja", &Ugyfel::bekezdes_pontja),
         TextColumn<Ugyfel>("bekezdes_alpontja", &Ugyfel::bekezdes_alpontja),
         TextColumn<Ugyfel>("termdijatvallal", &Ugyfel::termdijatvallal),
         TextColumn<Ugyfel>("webuser", &Ugyfel::webuser),
         TextColumn<Ugyfel>("webpwd", &Ugyfel::webpwd),
         FlagColumn<Ugyfel>("kellvestora", &Ugyfel::kellvestora),
         FlagColumn<Ugyfel>("kellszallcim", &Ugyfel::kellszallcim),
         FlagColumn<Ugyfel>("kellemil", &Ugyfel::kellemil),
         FlagColumn<Ugyfel>("kellsms", &Ugyfel::kellsms),
         IntColumn<Ugyfel>("csoport", &Ugyfel::csoport)});
    return table;
}

void UgyfelStore::setDeleted(int ugyfel, bool deleted) const {
    db::RunTransaction(
        deleted ? QStringLiteral("az ügyfél törlése") : QStringLiteral("az ügyfél helyreállítása"),
        [&] {
            RunBound(db(),
                     QStringLiteral("UPDATE ugyfel SET torolve = :torolve WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("torolve"), FlagValue(deleted)},
                      {QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::togglePrivatePerson(int ugyfel) const {
    db::RunTransaction(
        QStringLiteral("az ügyfél magánszemély jelölése"),
        [&] {
            RunBound(db(),
                     QStringLiteral("UPDATE ugyfel SET maganszemely = IF(maganszemely = 'I', 'N', "
                                    "'I') WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::markTaxNumberChecked(int ugyfel) const {
    db::RunTransaction(
        QStringLiteral("az ügyfél adószámának ellenőrzése"),
        [&] {
            RunBound(db(),
                     QStringLiteral("UPDATE ugyfel SET adoszamellenorizve = CURDATE() "
                                    "WHERE ugyfel = :ugyfel"),
                     {{QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::setBankAccount(int ugyfel, const QString& account) const {
    db::RunTransaction(
        QStringLiteral("az ügyfél bankszámlaszámának mentése"),
        [&] {
            RunBound(
                db(),
                QStringLiteral("UPDATE ugyfel SET bankszamla = :szamla WHERE ugyfel = :ugyfel"),
                {{QStringLiteral("szamla"), account.left(50)}, {QStringLiteral("ugyfel"), ugyfel}});
        },
        db());
}

void UgyfelStore::setCheckedAddress(int ugyfel, const BoundValues& address) const {
    db::RunTransaction(
        QStringLiteral("az ügyfél címének mentése"),
        [&] {
            updateColumns(ugyfel, address);
            markTaxNumberChecked(ugyfel);
        },
        db());
}

int UgyfelKodokKiosztasa(QSqlDatabase db) {
    int changed = 0;
    db::RunStatement(
        QStringLiteral("az ügyfélkódok kiosztása"),
        [&] {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("UPDATE ugyfel SET ugyfelkod = ugyfel WHERE ugyfelkod IS "
                                       "NULL OR ugyfelkod = 0")))
                throw SqlError::fromQt(q.lastError());
            changed = q.numRowsAffected();
        },
        db);
    return changed;
}

} // namespace masterdata
