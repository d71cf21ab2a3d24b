// The column table of cikkszam.
#include "master_data/data/Cikk.h"

namespace masterdata {

const Table<Cikk>& CikkTable() {
    static const Table<Cikk> table(
        QStringLiteral("cikkszam"),
        {TextColumn<Cikk>("cikkszam", &Cikk::cikkszam, KeyKind::Typed),
         TextColumn<Cikk>("cikkszam_nev", &Cikk::cikkszam_nev),
         TextColumn<Cikk>("cikkszam_nev2", &Cikk::cikkszam_nev2),
         TextColumn<Cikk>("termekszam", &Cikk::termekszam),
         TextColumn<Cikk>("kategoria", &Cikk::kategoria),
         TextColumn<Cikk>("szarmazas", &Cikk::szarmazas),
         TextColumn<Cikk>("mert", &Cikk::mert),
         TextColumn<Cikk>("megjegyzes", &Cikk::megjegyzes),
         TextColumn<Cikk>("vtsz", &Cikk::vtsz),
         TextColumn<Cikk>("kodtipus", &Cikk::kodtipus),
         IntColumn<Cikk>("afakod", &Cikk::afakod),
         NumberColumn<Cikk>("afakulcs", &Cikk::afakulcs),
         NumberColumn<Cikk>("netto", &Cikk::netto),
         NumberColumn<Cikk>("afa", &Cikk::afa),
         NumberColumn<Cikk>("brutto", &Cikk::brutto),
         NumberColumn<Cikk>("netto1", &Cikk::netto1),
         NumberColumn<Cikk>("afa1", &Cikk::afa1),
         NumberColumn<Cikk>("brutto1", &Cikk::brutto1),
         NumberColumn<Cikk>("netto2", &Cikk::netto2),
         NumberColumn<Cikk>("afa2", &Cikk::afa2),
         NumberColumn<Cikk>("brutto2", &Cikk::brutto2),
         NumberColumn<Cikk>("netto3", &Cikk::netto3),
         NumberColumn<Cikk>("afa3", &Cikk::afa3),
         NumberColumn<Cikk>("brutto3", &Cikk::brutto3),
         NumberColumn<Cikk>("netto4", &Cikk::netto4),
         NumberColumn<Cikk>("afa4", &Cikk::afa4),
         NumberColumn<Cikk>("brutto4", &Cikk::brutto4),
         FlagColumn<Cikk>("torolve", &Cikk::torolve),
         FlagColumn<Cikk>("eloleg", &Cikk::eloleg),
         FlagColumn<Cikk>("osszarmegad", &Cikk::osszarmegad),
         FlagColumn<Cikk>("tm", &Cikk::tm),
         FlagColumn<Cikk>("fiktiv", &Cikk::fiktiv),
         FlagColumn<Cikk>("kozv_szolgaltatas", &Cikk::kozv_szolgaltatas),
         FlagColumn<Cikk>("neta", &Cikk::neta),
         FlagColumn<Cikk>("csomszer_forg_hoz", &Cikk::csomszer_forg_hoz),
         FlagColumn<Cikk>("reszenkent_forg_hoz", &Cikk::reszenkent_forg_hoz),
         FlagColumn<Cikk>("jovedeki", &Cikk::jovedeki),
         FlagColumn<Cikk>("termdijas", &Cikk::termdijas),
         FlagColumn<Cikk>("eprdijas", &Cikk::eprdijas),
         IntColumn<Cikk>("ugyfel", &Cikk::ugyfel),
         TextColumn<Cikk>("gariido", &Cikk::gariido),
         TextColumn<Cikk>("gariszoveg", &Cikk::gariszoveg),
         IntColumn<Cikk>("kulonb_szer_szab", &Cikk::kulonb_szer_szab),
         NumberColumn<Cikk>("suly", &Cikk::suly),
         IntColumn<Cikk>("csomagolas", &Cikk::csomagolas)});
    return table;
}

QStringList CikkKeresoOszlopok() {
    return {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"),
            QStringLiteral("cikkszam_nev2"), QStringLiteral("termekszam")};
}

void CikkStore::setDeleted(const QString& cikkszam, bool deleted) const {
    db::RunTransaction(
        deleted ? QStringLiteral("a cikk törlése") : QStringLiteral("a cikk helyreállítása"),
        [&] {
            RunBound(db(),
                     QStringLiteral("UPDATE cikkszam SET torolve = :torolve "
                                    "WHERE cikkszam = :cikkszam"),
                     {{QStringLiteral("torolve"), FlagValue(deleted)},
                      {QStringLiteral("cikkszam"), cikkszam}});
        },
        db());
}

} // namespace masterdata
