// Launchers of the main window's menus: every code table, the system windows and the
// salesmen list open through their menu command; the list's own rights and pick mode apply.
#include "main_window/Inditok.h"

#include "foundation/db/Adatbazis.h"
#include "foundation/dialogs/SqlLekerdezes.h"
#include "foundation/i18n/Forditas.h"
#include "foundation/users/Felhasznalo.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "master_data/Afakulcs.h"
#include "master_data/CikkszamJavit.h"
#include "master_data/ToroltCikk.h"
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsBank.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsFuvaros.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzlaTip.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsUzletkoto.h"
#include "master_data/TorzsVat.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/TorzsZaradek.h"
#include "master_data/Torzsadat.h"

namespace {

// A code table changed by upkeep may be shown in the list (units, groups):
// the list is read again, staying on its row.
void refreshShownList() {
    if (frm_Main != nullptr)
        frm_Main->Frissit();
}

} // namespace

const QList<TInditoSor>& InditoTabla() {
    static const QList<TInditoSor> table = {
        {"aMe",
         [] {
             QString unit;
             MeValaszt(QString(), false, unit);
         }},
        {"aTorzsVtsz",
         [] {
             QString code;
             VtszValaszt(QString(), false, code);
         }},
        {"aValuta", [] { DevizaValasztKod(QString(), false, false); }},
        {"aTorzsBank",
         [] {
             TBank bank;
             BankValaszt(false, bank);
         }},
        {"aOrszag", [] { OrszagValaszt(QString(), false); }},
        {"aAfakod", [] { AfakodValasztKod(-1, false); }},
        {"aFuvaros", [] { FuvarosValasztId(-1, true); }},
        {"aCsoportok",
         [] {
             TorzsadatValasztId(0, false, QStringLiteral("csoport"), QStringLiteral("Csoport"));
         }},
        {"aLevelSzoveg", [] { LevelSzovegValasztId(-1, false); }},
        {"aSzarmazas",
         [] {
             QString key;
             TorzsadatStrValasztKod(QString(), false, QStringLiteral("szarmazas"),
                                    QStringLiteral("Származás"), QString(), false, key);
         }},
        {"aKategoria",
         [] {
             QString key;
             TorzsadatStrValasztKod(QString(), false, QStringLiteral("kategoria"),
                                    QStringLiteral("Termék kategória"), QString(), false, key);
         }},
        {"aFiztip", [] { FiztipValasztId(-1, false, false); }},
        {"aSzlaTip",
         [] {
             QString kind;
             SzlaTipValaszt(QString(), false, kind);
         }},
        {"aZaradekok",
         [] {
             QString clause;
             ZaradekValaszt(QString(), false, clause);
         }},
        {"aTelephely", [] { TelephelyValasztId(-1, false); }},
        {"aAdoszamok", [] { AdoszamValasztKod(QString(), false); }},
        {"aUzletkoto", [] { UzletkotoValasztId(-1, false); }},
        {"aFelhasznalo", [] { FelhasznaloLista(frm_Main); }},
        {"aAdatbazis",
         [] {
             QString chosen;
             AdatbazisLista(true, false, chosen, frm_Main);
         }},
        {"aNyelv", [] { ForditasSzerkeszt(frm_Main); }},
        {"aSQL", [] { SqlLekerdezes(frm_Main); }},
        {"aToroltCikk", [] { ToroltCikkAblak(frm_Main); }},
        {"aAfakulcs", [] { AfakulcsAblak(frm_Main); }},
        {"aCikkJavit", [] { CikkszamJavitAblak(frm_Main); }},
    };
    return table;
}

void InditokRegisztral() {
    for (const TInditoSor& sor : InditoTabla()) {
        const TCommandFn open = sor.open;
        RegisterMainCommand(QString::fromLatin1(sor.action), [open] {
            open();
            refreshShownList();
        });
    }
}
