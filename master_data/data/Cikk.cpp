// The column table of cikkszam.
#include "master_data/data/Cikk.h"

namespace masterdata {

const Table<Cikk>& CikkTable() {
    static const Table<Cikk> table(
        QStringLiteral("cikkszam"),
        {textColumn<Cikk>("cikkszam", &Cikk::cikkszam, KeyKind::Typed),
         textColumn<Cikk>("cikkszam_nev", &Cikk::cikkszam_nev),
         textColumn<Cikk>("cikkszam_nev2", &Cikk::cikkszam_nev2),
         textColumn<Cikk>("termekszam", &Cikk::termekszam),
         textColumn<Cikk>("kategoria", &Cikk::kategoria),
         textColumn<Cikk>("szarmazas", &Cikk::szarmazas),
         textColumn<Cikk>("mert", &Cikk::mert),
         textColumn<Cikk>("megjegyzes", &Cikk::megjegyzes),
         textColumn<Cikk>("vtsz", &Cikk::vtsz),
         textColumn<Cikk>("kodtipus", &Cikk::kodtipus),
         intColumn<Cikk>("afakod", &Cikk::afakod),
         numberColumn<Cikk>("afakulcs", &Cikk::afakulcs),
         numberColumn<Cikk>("netto", &Cikk::netto),
         numberColumn<Cikk>("afa", &Cikk::afa),
         numberColumn<Cikk>("brutto", &Cikk::brutto),
         numberColumn<Cikk>("netto1", &Cikk::netto1),
         numberColumn<Cikk>("afa1", &Cikk::afa1),
         numberColumn<Cikk>("brutto1", &Cikk::brutto1),
         numberColumn<Cikk>("netto2", &Cikk::netto2),
         numberColumn<Cikk>("afa2", &Cikk::afa2),
         numberColumn<Cikk>("brutto2", &Cikk::brutto2),
         numberColumn<Cikk>("netto3", &Cikk::netto3),
         numberColumn<Cikk>("afa3", &Cikk::afa3),
         numberColumn<Cikk>("brutto3", &Cikk::brutto3),
         numberColumn<Cikk>("netto4", &Cikk::netto4),
         numberColumn<Cikk>("afa4", &Cikk::afa4),
         numberColumn<Cikk>("brutto4", &Cikk::brutto4),
         flagColumnOf<Cikk>("torolve", &Cikk::torolve),
         flagColumnOf<Cikk>("eloleg", &Cikk::eloleg),
         flagColumnOf<Cikk>("osszarmegad", &Cikk::osszarmegad),
         flagColumnOf<Cikk>("tm", &Cikk::tm),
         flagColumnOf<Cikk>("fiktiv", &Cikk::fiktiv),
         flagColumnOf<Cikk>("kozv_szolgaltatas", &Cikk::kozv_szolgaltatas),
         flagColumnOf<Cikk>("neta", &Cikk::neta),
         flagColumnOf<Cikk>("csomszer_forg_hoz", &Cikk::csomszer_forg_hoz),
         flagColumnOf<Cikk>("reszenkent_forg_hoz", &Cikk::reszenkent_forg_hoz),
         flagColumnOf<Cikk>("jovedeki", &Cikk::jovedeki),
         flagColumnOf<Cikk>("termdijas", &Cikk::termdijas),
         flagColumnOf<Cikk>("eprdijas", &Cikk::eprdijas),
         intColumn<Cikk>("ugyfel", &Cikk::ugyfel),
         textColumn<Cikk>("gariido", &Cikk::gariido),
         textColumn<Cikk>("gariszoveg", &Cikk::gariszoveg),
         intColumn<Cikk>("kulonb_szer_szab", &Cikk::kulonb_szer_szab),
         numberColumn<Cikk>("suly", &Cikk::suly),
         intColumn<Cikk>("csomagolas", &Cikk::csomagolas)});
    return table;
}

QStringList CikkKeresoOszlopok() {
    return {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"),
            QStringLiteral("cikkszam_nev2"), QStringLiteral("termekszam")};
}

void CikkStore::setDeleted(const QString& cikkszam, bool deleted) const {
    db::runTransaction(
        deleted ? QStringLiteral("a cikk törlése") : QStringLiteral("a cikk helyreállítása"),
        [&] {
            runBound(db(),
                     QStringLiteral("UPDATE cikkszam SET torolve = :torolve "
                                    "WHERE cikkszam = :cikkszam"),
                     {{QStringLiteral("torolve"), flagValue(deleted)},
                      {QStringLiteral("cikkszam"), cikkszam}});
        },
        db());
}

} // namespace masterdata
