// The command table of the main window.
#include "main_window/Actions.h"

#include "foundation/settings/Beall.h"
#include "main_window/ListSql.h"

#include <QHash>

namespace {

// Holds the main window's command table and maps command names to ActionId values. It also keeps a
// registry of handlers by ActionId, decides from a TBeall settings object whether a right is
// granted in a given list, and names the commands without a handler together with their reason.
// kActions is read-only and searched linearly by name. Each row gives a command's id, its menu
// text, its key sequence (empty for none) and the TRight that guards it. The registry is mutable:
// startCommandRegistration empties it, so that call must come before the registerMainCommand calls
// that fill it.
const std::vector<TActionDef> kActions = {
    {"aUj", "Új sor", "Ins", TRight::Record},
    {"aSzerkeszt", "Szerkeszt", "F2", TRight::Record},
    {"aTorol", "Törlés", "Ctrl+Del", TRight::Record},
    {"aTermKeres", "Keresés", "Ctrl+F", TRight::None},
    {"aNyomtatKep", "Nyomtatási kép", "Ctrl+K", TRight::None},
    {"aNyomtat", "Nyomtat", "Ctrl+P", TRight::None},
    {"aExcelbe", "Excelbe", "Ctrl+E", TRight::Excel},
    {"aHtml", "Html export", "Ctrl+H", TRight::Excel},
    {"aCikktorzsFrissit", "Cikktörzs frissítés", "", TRight::Iras},
    {"aUgyfelFrissit", "Ügyféltörzs frissítés", "", TRight::Iras},
    {"aBezar", "Kilépés a programból", "", TRight::None},
    {"aCikktorzs", "Cikktörzs", "Alt+1", TRight::None},
    {"aVevok", "Vevők", "Alt+2", TRight::None},
    {"aMozgas", "Számlák", "Alt+3", TRight::None},
    {"aSzallito", "Új számla", "F6", TRight::Szamla},
    {"aMe", "Mértékegységek", "", TRight::Iras},
    {"aSzarmazas", "Származás", "", TRight::Iras},
    {"aKategoria", "Termék kategóriák", "", TRight::Iras},
    {"aReg", "Tulajdonos adatai", "", TRight::Admin},
    {"aFelhasznalo", "Felhasználók", "", TRight::Admin},
    {"aSugo", "Súgó", "F1", TRight::None},
    {"aFontos", "Dokumentáció", "Ctrl+F1", TRight::None},
    {"aLevel", "Levélküldés Kulperanak", "", TRight::None},
    {"aHonlap", "Kulpera honlapja", "", TRight::None},
    {"aNevjegy", "Névjegy", "Alt+F1", TRight::None},
    {"aCikkNyom", "Cikktörzs nyomtatás", "", TRight::Print},
    {"aVevoLista", "Vevők törzse", "", TRight::Print},
    {"aVevoVesz", "Egy vevő vásárlásai", "", TRight::None},
    {"aAfa", "ÁFA összesítés", "", TRight::Print},
    {"aLevelUgyfel", "Levél küldése ügyfélnek", "Ctrl+L", TRight::None},
    {"aUjMasolat", "Új számla aktuális alapján", "Shift+F7", TRight::Szamla},
    {"aSzlaMinta", "Új számla minta alapján", "Alt+F6", TRight::Szamla},
    {"aJovair", "Jóváíró számla", "Ctrl+F6", TRight::Szamla},
    {"aUjEloleg", "Új előleg számla", "Ctrl+F7", TRight::Szamla},
    {"aSzlaModosit", "Számlával egy tekintet alá eső okirat", "", TRight::None},
    {"aProforma", "Új proforma", "F9", TRight::Proforma},
    {"aSzallitoUj", "Új szállítólevél", "Shift+F6", TRight::Proforma},
    {"aArajanlatUj", "Új árajánlat", "Shift+F9", TRight::Proforma},
    {"aKonyvel", "Könyvel", "F8", TRight::Konyvel},
    {"aSQL", "Szabad lekérdezés", "", TRight::Admin},
    {"aNyelv", "Nyelvek szerkesztés", "", TRight::Admin},
    {"aBeallit", "Beállítások", "Alt+Enter", TRight::Admin},
    {"aKonyvelOsszes", "Összes könyvel", "Shift+F8", TRight::Szamla},
    {"aKifizet", "Kifizet", "F11", TRight::Szamla},
    {"aLevelkuld", "Bizonylat küldése levélben", "F4", TRight::None},
    {"aFolyoszamla", "Vevő folyószámla", "Ctrl+F11", TRight::Print},
    {"aKifizet3", "Részben kifizet (aktuális számla)", "Alt+F11", TRight::Szamla},
    {"aKifizet2", "Tartozás törlesztés", "", TRight::Szamla},
    {"aVevoFolyo", "Hátralék", "Shift+F11", TRight::Print},
    {"aSzla1", "Számlák", "", TRight::Print},
    {"aJov", "Jóváírások", "", TRight::Print},
    {"aValuta", "Valuták", "", TRight::Iras},
    {"aFiztip", "Fizetési típusok", "", TRight::Iras},
    {"aSzla2", "Árajánlatok", "", TRight::Print},
    {"aProform", "Proformák", "", TRight::Print},
    {"aEbbolEladok", "Eladok...", "F3", TRight::Szamla},
    {"aFrissit", "Frissít", "F5", TRight::None},
    {"aBoritekNyom", "Boríték", "Ctrl+I", TRight::None},
    {"aUgrik", "Vevőre...", "F12", TRight::None},
    {"aCikkKarton", "Történet", "", TRight::Print},
    {"aVevoTortenet", "Történet", "", TRight::Print},
    {"aAjanlott", "Ajánlott szelvény nyomtatás", "Ctrl+Shift+I", TRight::None},
    {"aCimkeNyom", "Címke nyomtatás", "", TRight::None},
    {"aBetuNovel", "Betűméret növelése", "Ctrl+F10", TRight::None},
    {"aBetuCsokkent", "Betűméret csökkentése", "Shift+F10", TRight::None},
    {"aNyomArlista", "Árlista nyomtatás", "", TRight::Print},
    {"aErtBong", "Értékesítések böngésző", "Shift+F2", TRight::Print},
    {"aGari", "Gar.jegy", "Ctrl+G", TRight::None},
    {"aGariKeres", "Garanciajegy keresés", "Ctrl+Shift+G", TRight::None},
    {"aTorzsVtsz", "VTSZ, SZJ", "", TRight::Iras},
    {"aChMegoszlas", "Értékesítés megoszlása kategóriánként", "", TRight::Print},
    {"aSzamlaMinta", "Számlaminták", "", TRight::Iras},
    {"aChArbev1", "Nettó árbevétel grafikon", "", TRight::Print},
    {"aChArbev2", "Bruttó árbevétel grafikon", "", TRight::Print},
    {"aSzlaTip", "Számla típusok megnevezései", "", TRight::Iras},
    {"aSzallevNyom", "Szállítólevél nyomtatás", "", TRight::None},
    {"aKuldes", "Elektronikus másolat (pdf)", "", TRight::None},
    {"aAdatbazis", "Adatbázisok", "", TRight::Admin},
    {"aErvenytelen", "Számlát érvénytelenítő okiratok", "", TRight::Print},
    {"aOsszes", "Összes", "", TRight::Print},
    {"aRendszeres", "Rendszeres", "Shift+F3", TRight::Szamla},
    {"aPenztarBiz", "Bevételi pénztárbizonylat", "Shift+F4", TRight::None},
    {"aNyomtatOsszes", "Összes számla nyomtatás", "Ctrl+F8", TRight::None},
    {"aBoritekOsszes", "Boríték nyomtatás számlaszám tartományra", "", TRight::None},
    {"aQuickSend", "QuickSend: E-mail, SMS küldés", "", TRight::None},
    {"aImport", "Import állomány betöltés", "", TRight::Szamla},
    {"aToroltCikk", "Törölt cikkek, ügyfelek", "", TRight::Admin},
    {"aSzlaAfaTipus1", "Számlák ÁFA típusonként devizában", "", TRight::Print},
    {"aSzlaAfaTipus2", "Számlák ÁFA típusonként devizában (egy típus)", "", TRight::Print},
    {"aSzlaAfaTipus3", "Számlák ÁFA típusonként Forintban", "", TRight::Print},
    {"aSzlaAfaTipus4", "Számlák ÁFA típusonként Forintban (egy típus)", "", TRight::Print},
    {"aDymoUgyf", "Dymo cím etikett nyomtatás", "Ctrl+D", TRight::None},
    {"aAfakulcs", "Áfa kulcsok beállítása", "", TRight::Admin},
    {"aSzlaFizmod", "Számlák fizetési módonként", "", TRight::Print},
    {"aSzlaFizmod2", "Számlák fizetési módonként (egy fiz.mód)", "", TRight::Print},
    {"aNyomFA", "FA számlák", "", TRight::Print},
    {"aAdatbetolt", "Adatbetöltés", "", TRight::Admin},
    {"aFizHajl", "Fizetési hajlandóság", "", TRight::Print},
    {"aVevoAdatlap", "Vevő adatlap", "Ctrl+F2", TRight::None},
    {"aTeljesult", "Teljesült", "Ctrl+Enter", TRight::Szamla},
    {"aTeljesult2", "Összevontan teljesül", "", TRight::None},
    {"aSzurP0", "Csak még nem teljesültek", "", TRight::None},
    {"aSzurP1", "Összes", "", TRight::None},
    {"aSzlaMell", "Vtsz / KN összegzés", "", TRight::None},
    {"aMindHozza", "Mind hozzá (gyors számla)", "F7", TRight::Szamla},
    {"aSzur0", "Csak mai nap", "", TRight::None},
    {"aSzur1", "Csak az utolsó hónap", "", TRight::None},
    {"aSzur2", "Összes", "", TRight::None},
    {"aBejovok", "Bejövő", "Alt+4", TRight::None},
    {"aProformak", "Proformák", "Alt+5", TRight::None},
    {"aOrszag", "Országok", "", TRight::Iras},
    {"aAfakod", "Áfa kódok", "", TRight::Iras},
    {"aNav1", "NAV ellenőrzés adatszolgáltatás dátum szerint", "", TRight::None},
    {"aNav2", "NAV ellenőrzés adatszolgáltatás számlaszám tartományra", "", TRight::None},
    {"aZaradekok", "Záradékok", "", TRight::Iras},
    {"aKulcs", "Kulcs-Soft könyvelés program interface", "", TRight::Print},
    {"aSzurMod11", "Keresés", "", TRight::None},
    {"aSzurMod12", "Szűrés", "", TRight::None},
    {"aSzurMod21", "Keresés", "", TRight::None},
    {"aSzurMod22", "Szűrés", "", TRight::None},
    {"aSzurMod31", "Keresés", "", TRight::None},
    {"aSzurMod32", "Szűrés", "", TRight::None},
    {"aSzurMod41", "Keresés", "", TRight::None},
    {"aSzurMod42", "Szűrés", "", TRight::None},
    {"aCikkJavit", "Cikkszámok javítása", "", TRight::Iras},
    {"aTelephely", "Telephelyek", "", TRight::Admin},
    {"aSzallitok", "Szállítólevelek", "Alt+6", TRight::None},
    {"aArajanlat", "Árajánlatok", "Alt+7", TRight::None},
    {"aCmr", "CMR", "Alt+8", TRight::None},
    {"aSzB", "Számviteli bizonylatok", "Alt+9", TRight::None},
    {"aKovetkezo", "Következő", "Ctrl+Tab", TRight::None},
    {"aSzurMod51", "Keresés", "", TRight::None},
    {"aSzurMod52", "Szűrés", "", TRight::None},
    {"aSzurMod61", "Keresés", "", TRight::None},
    {"aSzurMod62", "Szűrés", "", TRight::None},
    {"aSzurA0", "Csak még nem teljesültek", "", TRight::None},
    {"aSzurA1", "Összes", "", TRight::None},
    {"aAdoszamok", "Adószámok", "", TRight::Admin},
    {"aSzur3", "Nem teljesült előleg számlák", "", TRight::None},
    {"aSzur4", "Szűrés időszakra", "", TRight::None},
    {"aSzur5", "Könyveletlen számlák", "", TRight::None},
    {"aSzur7", "Kifizetetlen számlák", "", TRight::None},
    {"aSzur8", "Lejárt számlák", "", TRight::None},
    {"aSzur6", "Szűrés időszakra, telephelyre", "", TRight::None},
    {"aMasol", "Sorok vágólapra", "", TRight::None},
    {"aNovitax", "Novitax", "", TRight::None},
    {"aRLB60", "RLB60", "", TRight::None},
    {"aAS400", "AS400 fogadó", "", TRight::None},
    {"aUnas", "UNAS betöltő", "Ctrl+F3", TRight::None},
    {"aBetekinto", "Betekintő", "Ctrl+F5", TRight::None},
    {"aOsszesito", "Összesítő", "Shift+F5", TRight::None},
    {"aUjIdoszak", "Új időszak", "", TRight::None},
    {"aOsszNyom", "Összesítő nyomtatás", "", TRight::Print},
    {"aElozo", "Előző", "Ctrl+Shift+Tab", TRight::None},
    {"aSzurN0", "aSzurN0", "", TRight::None},
    {"aSzurN1", "aSzurN1", "", TRight::None},
    {"aGLS", "GLS adatok export", "", TRight::None},
    {"aCsopNyom", "Csoportos nyomtatás", "", TRight::Print},
    {"aSzurMod81", "Keresés", "", TRight::None},
    {"aSzurMod82", "Szűrés", "", TRight::None},
    {"aCmrCsinal", "CMR", "", TRight::None},
    {"aFuvaros", "Fuvarozók", "", TRight::None},
    {"aPtgSzlaH", "PTGSZLAH nyomtatvány kitöltő", "", TRight::None},
    {"aCsv", "Adat export", "", TRight::Print},
    {"aVevoMasol", "Vevő adatok másolása", "", TRight::None},
    {"aMentSzla", "Mentés .szla állományba", "", TRight::None},
    {"aPirel", "NAV Online feltöltés", "Ctrl+Alt+F5", TRight::Admin},
    {"aPirelStatusz", "Státusz lekérés", "", TRight::None},
    {"aVestora", "Vestora küldés", "", TRight::None},
    {"aVestoraOsszes", "Vestora küldés: összes", "", TRight::None},
    {"aPirelEredmeny", "Eredmény megtenkintése", "", TRight::None},
    {"aAdoszam", "Adószám", "", TRight::None},
    {"aMaganszemely", "Magánszemély", "", TRight::None},
    {"aOTP", "OTP file betöltés", "", TRight::None},
    {"aCsoportok", "Csoportok", "", TRight::None},
    {"aFigyu", "Figyelmeztet", "", TRight::None},
    {"aOpti", "Opti interface", "", TRight::None},
    {"aDokuNez", "Vestora böngésző", "", TRight::None},
    {"aSzurS", "Normál számla", "", TRight::None},
    {"aSzurE", "Előleg számla", "", TRight::None},
    {"aSzurJ", "Módosító számla", "", TRight::None},
    {"aSzurW", "Számlát érvénytelenítő okirat", "", TRight::None},
    {"aSzurX", "Számlával egy tekintet alá eső okirat", "", TRight::None},
    {"aSzurMind", "Összes", "", TRight::None},
    {"aSzurMod91", "Keresés", "", TRight::None},
    {"aSzurMod92", "Szűrés", "", TRight::None},
    {"aSzurB0", "Utolsó hónap", "", TRight::None},
    {"aSzurB1", "Összes", "", TRight::None},
    {"aBejovo", "Új bevét", "", TRight::Proforma},
    {"aMunkaszam", "Munkaszámok", "", TRight::None},
    {"aKontir", "Bekerülés számítás munkaszámra", "", TRight::None},
    {"aPirelBejovo", "Betöltés", "", TRight::None},
    {"aSajatSzamla", "Saját számla letöltés", "", TRight::None},
    {"aTorzsBank", "További bankok", "", TRight::None},
    {"aCsomAnyag", "Csomagoló anyagok törzse", "", TRight::None},
    {"aCsomanyagCikk", "Termékek csomagolóanyagai", "", TRight::None},
    {"aLevelSzoveg", "Levél szövegek", "", TRight::None},
    {"aKuldesek", "Küldések", "", TRight::None},
    {"aSzBUj", "Új számviteli bizonylat", "", TRight::Proforma},
    {"aSzurMod101", "Keresés", "", TRight::None},
    {"aSzurMod102", "Szűrés", "", TRight::None},
    {"aCsopNyomtat", "Számla lista nyomtatás", "", TRight::None},
    {"aOnline1", "Webes felület", "", TRight::None},
    {"aOnline2", "ID másol", "", TRight::None},
    {"aEPR", "EPR díjtételek", "", TRight::None},
    {"aEPRCikkhez", "EPR díjtételek cikkekhez rendelése", "", TRight::None},
    {"aEPRKimutatas", "EPR Kimutatás", "", TRight::Iras},
    // Not in the original table: the salesmen list had no command of its own.
    {"aUzletkoto", "Üzletkötők", "", TRight::None},
};

// Function-local static, so the registry is created on first use by any of the functions below and
// shared by all of them.
QHash<ActionId, TCommandFn>& registry() {
    static QHash<ActionId, TCommandFn> r;
    return r;
}

// Built once by an immediately invoked lambda. The two X-macros expand PENNAR_ACTION_NAME for each
// of their ids, with the stringized identifier as the key and ActionId::name as the value.
// QHash::insert keeps the last value for a repeated key, so a name in both lists still maps to one
// entry.
const QHash<QString, ActionId>& idsByName() {
    static const QHash<QString, ActionId> ids = [] {
        QHash<QString, ActionId> h;
#define PENNAR_ACTION_NAME(name) h.insert(QStringLiteral(#name), ActionId::name);
        PENNAR_ACTION_IDS(PENNAR_ACTION_NAME)
        PENNAR_EXTRA_COMMAND_IDS(PENNAR_ACTION_NAME)
#undef PENNAR_ACTION_NAME
        return h;
    }();
    return ids;
}

} // namespace

const std::vector<TActionDef>& actionTable() {
    return kActions;
}

// Linear scan in table order that returns a pointer into kActions, which lives for the whole
// program. The first row with an equal name wins, and nullptr means the name is not in the table.
// Table names are read as Latin-1 through QLatin1String.
const TActionDef* findActionDef(const QString& name) {
    for (const TActionDef& a : kActions)
        if (name == QLatin1String(a.name))
            return &a;
    return nullptr;
}

// Maps a command's right to a settings flag. Print is also granted through the Rendszergazda flag.
// Record checks the list's own editing flag and is granted outright for any list without a case,
// such as ViewVevo or ViewCmr. Konyvel checks Szb in ViewSzB and Szamlazhat everywhere else. The
// final return false is reached only for a TRight value outside the listed enumerators.
bool rightGranted(const TBeall& b, TRight right, int view) {
    switch (right) {
    case TRight::None:
        return true;
    case TRight::Admin:
        return b.Rendszergazda;
    case TRight::Print:
        return b.Nyomtathat || b.Rendszergazda;
    case TRight::Iras:
        return b.Iras;
    case TRight::Szamla:
        return b.Szamlazhat;
    case TRight::Proforma:
        return b.Proformazhat;
    case TRight::Excel:
        return b.Excelbe;
    case TRight::Record:
        switch (view) {
        case ViewCikk:
            return b.Cikkszerkeszt;
        case ViewSzla:
            return b.Szamlazhat;
        case ViewBejovo:
        case ViewProforma:
        case ViewArajanlat:
        case ViewSzallev:
            return b.Proformazhat;
        case ViewSzB:
            return b.Szb;
        default:
            return true;
        }
    case TRight::Konyvel:
        return view == ViewSzB ? b.Szb : b.Szamlazhat;
    }
    return false;
}

// For example, "aKonyvel" becomes "frm_Main.aKonyvel"; the name is not checked against the table.
QString lastActionText(const QString& actionName) {
    return QStringLiteral("frm_Main.") + actionName;
}

// QHash::insert replaces any handler already stored for the id, so the last registration for an id
// wins.
void registerMainCommand(ActionId id, TCommandFn fn) {
    registry().insert(id, std::move(fn));
}

// QHash::value gives a default-constructed TCommandFn when no handler is registered for the id.
TCommandFn registeredCommand(ActionId id) {
    return registry().value(id);
}

// Returns std::nullopt for a name that is in neither id list, even if the name has a row in
// kActions.
std::optional<ActionId> actionIdOf(const QString& name) {
    const auto it = idsByName().constFind(name);
    if (it == idsByName().constEnd())
        return std::nullopt;
    return *it;
}

// An unknown name and a known name without a handler both yield a default-constructed TCommandFn,
// so this result cannot tell the two cases apart.
TCommandFn registeredCommandOf(const QString& name) {
    const std::optional<ActionId> id = actionIdOf(name);
    return id ? registeredCommand(*id) : TCommandFn();
}

// Drops every handler registered so far; any registration made before this call is lost.
void startCommandRegistration() {
    registry().clear();
}

namespace {

// The reason text used by every entry below; kimaradasOka decodes it as UTF-8.
constexpr char kNoHandler[] = "A parancsnak nincs működése.";

} // namespace

// Static list built on the first call: five commands, each paired with kNoHandler. The Act ids
// serve as plain names, which kimaradasOka compares as Latin-1 text.
const QList<TKimaradtParancs>& kimaradtParancsok() {
    using namespace Act;
    static const QList<TKimaradtParancs> list = {
        // Commands the program never had a handler for, and the two filters
        // of the delivery-note list that no list uses.
        {aVevoVesz, kNoHandler}, {aLevelkuld, kNoHandler}, {aCimkeNyom, kNoHandler},
        {aSzurN0, kNoHandler},   {aSzurN1, kNoHandler},
    };
    return list;
}

// Linear search by name that returns the reason of the first match. An empty QString means the
// command is not in the list.
QString kimaradasOka(const QString& action) {
    for (const TKimaradtParancs& k : kimaradtParancsok())
        if (action == QLatin1String(k.action))
            return QString::fromUtf8(k.reason);
    return QString();
}
