// The places of the main window's commands: menu bar, tool bars, drop-down buttons and the
// lists' pop-up menus, described once by command id.
#include "main_window/ActionLayout.h"

#include "main_window/ActionIds.h"
#include "main_window/Actions.h"
#include "main_window/ListSql.h"

#include <QSet>

// Describes, as static data built on first use, where each command of the main window goes: the
// menu bar, two global tool bars, and for each list a tool bar, a pair of search-mode buttons and
// a pop-up menu. An item is a command named by id, a separator, or a captioned group that nests
// more items, and bare ids in the braced lists become items through TLayoutItem's const char*
// constructor. Each layout function keeps its table in a function-local static, so the first call
// builds it. layoutActionNames walks all tables depth-first, and unknownLayoutNames checks the
// result against the action table.
TLayoutItem TLayoutItem::separator() {
    TLayoutItem s;
    s.kind = Kind::Separator;
    return s;
}

// Only the caption pointer is stored, not a copy of the text, so the caption must outlive the
// item; every caller here passes a string literal. The items vector is moved in.
TLayoutItem TLayoutItem::menu(const char* caption, std::vector<TLayoutItem> items) {
    TLayoutItem m;
    m.kind = Kind::Menu;
    m.name = caption;
    m.items = std::move(items);
    return m;
}

namespace {

using namespace Act;
using Items = std::vector<TLayoutItem>;

// One separator value, copied into every list below; it carries no name and no items.
const TLayoutItem sep = TLayoutItem::separator();

// Shorthand used by the tables for a captioned group of items.
TLayoutItem sub(const char* caption, Items items) {
    return TLayoutItem::menu(caption, std::move(items));
}

// The drop-down buttons of the lists' tool bars.
TLayoutItem ujSzamlaDrop() {
    // Built afresh on each call, so the Cikk, Vevo and Szla bars each get their own copy of the
    // same group.
    return sub("Új számla", {aSzallito, aUjEloleg, aJovair, sep, aProforma, sep, aSzlaMinta,
                             aUjMasolat, sep, aMindHozza, sep, aImport});
}
// Shared by the Szla, Bejovo, Proforma, Arajanlat, Szallev, Cmr and SzB bars.
TLayoutItem vevoreDrop() {
    return sub("Vevőre...", {aUgrik, aVevoAdatlap});
}
// Used by the Proforma, Arajanlat and Szallev bars.
TLayoutItem teljesultDrop() {
    return sub("Teljesült", {aTeljesult, aTeljesult2});
}
// Used by the Bejovo, Proforma and Arajanlat bars.
TLayoutItem nyomtatProformaDrop() {
    return sub("Nyomtat", {aNyomtat, aNyomtatKep, sep, aKuldes, sep, aSzallevNyom});
}

// Picks the filter commands of a list. Any view without its own case gets the aSzurA pair through
// the default branch; here that is only ViewArajanlat. Only the invoice list has more than two
// filters: aSzur0 to aSzur8, a separator, then aSzurS through aSzurMind.
TLayoutItem szuresDrop(int view) {
    switch (view) {
    case ViewSzla:
        return sub("Szűrés", {aSzur0, aSzur1, aSzur2, aSzur3, aSzur4, aSzur5, aSzur6, aSzur7,
                              aSzur8, sep, aSzurS, aSzurE, aSzurJ, aSzurW, aSzurX, aSzurMind});
    case ViewBejovo:
        return sub("Szűrés", {aSzurB0, aSzurB1});
    case ViewProforma:
        return sub("Szűrés", {aSzurP0, aSzurP1});
    default:
        return sub("Szűrés", {aSzurA0, aSzurA1});
    }
}

// Fills one bar per view, indexed by the view constant. The vector starts with ViewCount
// value-initialized entries, so a view that is not assigned here keeps null names and no items.
std::vector<TBarDef> buildViewBars() {
    std::vector<TBarDef> bars(ViewCount);
    bars[ViewCikk] = {"ToolBarCikk",
                      "Cikktörzs",
                      {aUj, aSzerkeszt, aTorol, sep,
                       sub("Nyomtat", {aNyomtat, aNyomtatKep, sep, aExcelbe, aHtml}), sep,
                       ujSzamlaDrop(), sep, aEbbolEladok, sep, aCikkKarton}};
    bars[ViewVevo] = {"ToolBarVevo",
                      "Vevők",
                      {aUj, aSzerkeszt, aTorol, sep,
                       sub("Nyomtat", {aNyomtat, aNyomtatKep, sep, aExcelbe, aHtml, sep,
                                       aBoritekNyom, aAjanlott, aDymoUgyf, sep, aFizHajl}),
                       sep, ujSzamlaDrop(), sep, aVevoFolyo, aVevoTortenet, sep, aRendszeres, sep,
                       aAdoszam, aMaganszemely}};
    // An id may sit in several groups, for example aGari in both the print group and the Gar.jegy
    // group; layoutActionNames still lists it once.
    bars[ViewSzla] = {
        "ToolBarSzla",
        "Számlák",
        {szuresDrop(ViewSzla),
         sep,
         ujSzamlaDrop(),
         sep,
         aSzerkeszt,
         aTorol,
         sep,
         sub("Nyomtat", {aNyomtat,
                         aNyomtatKep,
                         sep,
                         aSzlaMell,
                         sep,
                         aCsopNyom,
                         aCsopNyomtat,
                         aNyomtatOsszes,
                         aPenztarBiz,
                         sep,
                         aSzallevNyom,
                         aGari,
                         sep,
                         aExcelbe,
                         aHtml,
                         sep,
                         aMasol,
                         aVevoMasol,
                         aMentSzla,
                         sep,
                         aBoritekNyom,
                         aAjanlott,
                         aCimkeNyom,
                         aDymoUgyf,
                         aGLS,
                         sep,
                         aBoritekOsszes,
                         aQuickSend,
                         sep,
                         aKuldes}),
         sep,
         vevoreDrop(),
         sep,
         sub("Könyvel", {aKonyvel, aKonyvelOsszes}),
         sep,
         sub("Kifizet", {aKifizet, aKifizet3, aKifizet2, sep, aOTP, sep, aVevoFolyo}),
         aTeljesult,
         sep,
         aBetekinto,
         aOsszesito,
         aCmrCsinal,
         sep,
         sub("Gar.jegy", {aGari, aGariKeres}),
         aRendszeres,
         sub("Vestora", {aVestora, aVestoraOsszes, sep, aKuldesek}),
         sep,
         sub("NAV Online", {aPirel, aPirelStatusz, aPirelEredmeny, sep, aSajatSzamla})}};
    bars[ViewBejovo] = {"ToolBarBejovo",
                        "Bejövő",
                        {szuresDrop(ViewBejovo), sep, aUj, sep, aSzerkeszt, aTorol, sep,
                         nyomtatProformaDrop(), sep, vevoreDrop(), sep, aBetekinto, aOsszesito, sep,
                         aPirelBejovo}};
    // The Proforma and Arajanlat lists share one item layout and differ only in object name and
    // caption. szuresDrop(v) still gives each list its own filter pair: aSzurP for ViewProforma,
    // and aSzurA through the default case for ViewArajanlat.
    for (int v : {ViewProforma, ViewArajanlat})
        bars[v] = {v == ViewProforma ? "ToolBarProforma" : "ToolBarArajanlat",
                   v == ViewProforma ? "Proformák" : "Árajánlatok",
                   {szuresDrop(v), sep, aUj, sep, aSzerkeszt, aTorol, sep, nyomtatProformaDrop(),
                    sep, vevoreDrop(), sep, teljesultDrop(), sep, aBetekinto, aOsszesito,
                    aCmrCsinal}};
    bars[ViewSzallev] = {"ToolBarSzallev",
                         "Szállítólevelek",
                         {aUj, aSzerkeszt, aTorol, sep, aNyomtat, sep, vevoreDrop(), sep, aKonyvel,
                          sep, teljesultDrop(), sep, aBetekinto, aOsszesito, aCmrCsinal}};
    bars[ViewCmr] = {"ToolBarCmr",
                     "CMR",
                     {aSzerkeszt, aTorol, sep, sub("Nyomtat", {aNyomtat, aNyomtatKep}), sep,
                      vevoreDrop(), sep, aKonyvel}};
    bars[ViewSzB] = {"ToolBarSzB",
                     "Számviteli bizonylatok",
                     {aUj, aSzerkeszt, aTorol, sep,
                      sub("Nyomtat", {aNyomtat, aNyomtatKep, sep, aKuldes}), sep, vevoreDrop(), sep,
                      aKonyvel, sep, aBetekinto}};
    return bars;
}

// Pop-up menus per view, as flat lists without submenus, sized by ViewCount like buildViewBars.
std::vector<Items> buildPopups() {
    std::vector<Items> p(ViewCount);
    p[ViewCikk] = {aEbbolEladok, sep,         aUj,      aSzerkeszt, aTorol,     sep,
                   aNyomtat,     aNyomtatKep, aExcelbe, sep,        aCikkKarton};
    p[ViewVevo] = {aUj,           aSzerkeszt, aTorol,   sep,          aNyomtat, aNyomtatKep,
                   aExcelbe,      aVevoMasol, sep,      aSzallito,    sep,      aVevoFolyo,
                   aVevoTortenet, sep,        aAdoszam, aMaganszemely};
    p[ViewSzla] = {aSzallito, aUjEloleg,   aJovair,    aSzlaModosit,  sep,
                   aImport,   sep,         aSzerkeszt, aTorol,        sep,
                   aNyomtat,  aNyomtatKep, aExcelbe,   sep,           aSzlaMell,
                   sep,       aKonyvel,    aKifizet,   sep,           aUgrik,
                   aGari,     sep,         aPirel,     aPirelStatusz, aPirelEredmeny};
    // The chained assignment gives the Bejovo and Proforma lists equal copies of one list,
    // including the aSzurP filter pair.
    p[ViewBejovo] = p[ViewProforma] = {
        aTeljesult, aTeljesult2, sep,         aSzurP0, aSzurP1,  sep,   aUj, aSzerkeszt,  aTorol,
        sep,        aNyomtat,    aNyomtatKep, sep,     aExcelbe, aHtml, sep, aSzallevNyom};
    p[ViewArajanlat] = {aTeljesult, sep,    aSzurA0, aSzurA1,     sep,         aUj,
                        aSzerkeszt, aTorol, sep,     aNyomtat,    aNyomtatKep, sep,
                        aExcelbe,   aHtml,  sep,     aSzallevNyom};
    p[ViewSzallev] = {aUj, aSzerkeszt, aTorol, sep, aNyomtat, aNyomtatKep};
    p[ViewCmr] = {aSzerkeszt, aTorol, sep,          aNyomtat, aNyomtatKep, aExcelbe,
                  sep,        aUgrik, aVevoAdatlap, sep,      aKonyvel};
    p[ViewSzB] = {aKonyvel, sep,         aUj, aSzerkeszt, aTorol, sep,
                  aNyomtat, aNyomtatKep, sep, aExcelbe,   aHtml};
    return p;
}

// Depth-first walk that appends each command id once, in order of first appearance. It enters
// submenus but does not collect their captions, and it skips separators. Because seen is shared
// across calls, an id met again in a later table is not added twice. For example, aGari is first
// met in the Számlázás menu and is skipped when the invoice bar reaches it.
void collect(const Items& items, QStringList& out, QSet<QString>& seen) {
    for (const TLayoutItem& i : items) {
        if (i.kind == TLayoutItem::Kind::Menu) {
            collect(i.items, out, seen);
        } else if (i.kind == TLayoutItem::Kind::Action) {
            const QString n = QString::fromLatin1(i.name);
            if (!seen.contains(n)) {
                seen.insert(n);
                out << n;
            }
        }
    }
}

} // namespace

// Each TBarDef is one top-level menu. The vector is built on the first call, and the returned
// reference stays valid afterwards. Nyomtatások nests its submenus two levels deep.
const std::vector<TBarDef>& mainMenuLayout() {
    static const std::vector<TBarDef> menus = {
        {"MenuRekordok",
         "Rekordok",
         {aUj, aSzerkeszt, aTorol, sep, aNyomtatKep, aNyomtat, aExcelbe, aHtml, sep,
          aCikktorzsFrissit, aUgyfelFrissit, sep, aBezar}},
        {"MenuTorzsadattarak",
         "Törzsadattárak",
         {aMe, aTorzsVtsz, aValuta, aTorzsBank, aOrszag, aAfakod, aFuvaros, aCsoportok,
          aLevelSzoveg, aUzletkoto, aSzarmazas, aKategoria, aFiztip, aSzamlaMinta, aSzlaTip}},
        {"MenuCikktorzs",
         "Cikktörzs",
         {aCikktorzsFrissit, aCikkJavit, sep, aCsomAnyag, aCsomanyagCikk, sep, aEPR, aEPRCikkhez,
          aEPRKimutatas}},
        {"MenuSzamlazas",
         "Számlázás",
         {aSzallito, aUjEloleg,    aJovair,       aSzlaMinta,    aSzlaModosit, sep,
          aProforma, aArajanlatUj, aRendszeres,   sep,           aKonyvel,     aKonyvelOsszes,
          sep,       aGari,        aBoritekNyom,  aAjanlott,     aQuickSend,   aImport,
          sep,       aPirel,       aPirelStatusz, aPirelEredmeny}},
        {"MenuFolyoszamla",
         "Folyószámla",
         {aKifizet, aKifizet3, aKifizet2, sep, aOTP, sep, aFolyoszamla}},
        {"MenuMunkaszam", "Munkaszám", {aMunkaszam, aKontir}},
        {"MenuNyomtatasok",
         "Nyomtatások",
         {sub("Számlák",
              {sub("Kiadott számlák", {aSzla1, aJov, aSzla2, aProform, aErvenytelen, aOsszes}), sep,
               aAfa, aFolyoszamla, sep, aSzlaAfaTipus1, aSzlaAfaTipus2, aSzlaAfaTipus3,
               aSzlaAfaTipus4, sep, aSzlaFizmod, aSzlaFizmod2, sep, aNyomFA}),
          sub("Cikktörzs, árlista", {aCikkNyom, aNyomArlista}),
          sub("Ügyfelek", {aVevoLista, aFizHajl}), sep, aDokuNez, sep, aCikkKarton, aVevoTortenet,
          sep, aErtBong, sep, aChMegoszlas, aChArbev1, aChArbev2, sep, aCsopNyom, sep, aCsv}},
        {"MenuNav", "NAV", {aNav1, aNav2, sep, aZaradekok, sep, aPtgSzlaH}},
        {"MenuInterface",
         "Interface",
         {aKulcs, aNovitax, aRLB60, aAS400, aUnas, aOpti, sep, aVestora, aVestoraOsszes, aDokuNez,
          aKuldesek}},
        {"MenuWeb", "Web", {aOnline1, aOnline2}},
        {"MenuRendszer",
         "Rendszer",
         {aReg, aTelephely, aAdoszamok, aFelhasznalo, sep, aSQL, aAdatbazis, aNyelv, sep,
          aToroltCikk, aAdatbetolt, aAfakulcs, sep, aBeallit}},
        {"MenuAblak",
         "Ablak",
         {aCikktorzs, aVevok, aMozgas, aProformak, aSzallitok, sep, aKovetkezo, aElozo}},
        {"MenuSugo", "Súgó", {aSugo, aFontos, sep, aLevel, aHonlap, sep, aNevjegy}},
    };
    return menus;
}

// Built the same way as mainMenuLayout: the general tools bar, then the bar of new documents.
const std::vector<TBarDef>& globalToolBarLayout() {
    static const std::vector<TBarDef> bars = {
        {"ToolBarGlobal",
         "Eszközök",
         {aFrissit,   sep,         aCikktorzs, aVevok, aMozgas, aBejovok,   aProformak,
          aArajanlat, aSzallitok,  aCmr,       aSzB,   sep,     aFigyu,     sep,
          aNyomtat,   aNyomtatKep, aExcelbe,   aHtml,  sep,     aBetuNovel, aBetuCsokkent,
          sep,        aSugo,       aFontos,    sep,    aBezar}},
        {"ToolBarUj",
         "Új bizonylatok",
         {aSzallito, aJovair, sep, aProforma, aArajanlatUj, aSzallitoUj, sep, aBetekinto,
          aOsszesito}},
    };
    return bars;
}

// The table comes from buildViewBars on the first call. at() throws std::out_of_range for a view
// past the end, and a negative view, converted to a huge size_t, throws too.
const TBarDef& viewToolBarLayout(int view) {
    static const std::vector<TBarDef> bars = buildViewBars();
    return bars.at(std::size_t(view));
}

// The nth pair belongs to view n, so the order of the pairs decides which list gets which, not the
// digits in their names. There are nine pairs, and at() throws for any other index, negative ones
// included.
const std::vector<TLayoutItem>& viewSearchModeLayout(int view) {
    static const std::vector<Items> pairs = {
        {aSzurMod11, aSzurMod12}, {aSzurMod21, aSzurMod22}, {aSzurMod31, aSzurMod32},
        {aSzurMod91, aSzurMod92}, {aSzurMod41, aSzurMod42}, {aSzurMod61, aSzurMod62},
        {aSzurMod51, aSzurMod52}, {aSzurMod81, aSzurMod82}, {aSzurMod101, aSzurMod102}};
    return pairs.at(std::size_t(view));
}

// Built by buildPopups on the first call, with the same bounds check through at().
const std::vector<TLayoutItem>& popupLayoutOfView(int view) {
    static const std::vector<Items> popups = buildPopups();
    return popups.at(std::size_t(view));
}

// Order of the result: main menus, then global bars, then for each view its tool bar, its
// search-mode pair and its pop-up. A single seen set spans all of them, so the list has no
// duplicates.
QStringList layoutActionNames() {
    QStringList out;
    QSet<QString> seen;
    for (const TBarDef& m : mainMenuLayout())
        collect(m.items, out, seen);
    for (const TBarDef& b : globalToolBarLayout())
        collect(b.items, out, seen);
    for (int v = 0; v < ViewCount; ++v) {
        collect(viewToolBarLayout(v).items, out, seen);
        collect(viewSearchModeLayout(v), out, seen);
        collect(popupLayoutOfView(v), out, seen);
    }
    return out;
}

// Two checks append to one list. First come layout names missing from the action table, then every
// id of PENNAR_ACTION_IDS missing from it. The result is empty only when both checks pass, and an
// id that fails both is listed twice.
QStringList unknownLayoutNames() {
    QStringList unknown;
    for (const QString& n : layoutActionNames())
        if (findActionDef(n) == nullptr)
            unknown << n;
// The X-macro expands this once per id, and #name turns the bare identifier into its string, so
// the id aUj is looked up as "aUj".
#define PENNAR_CHECK_ID(name)                                                                      \
    if (findActionDef(QStringLiteral(#name)) == nullptr)                                           \
        unknown << QStringLiteral(#name);
    PENNAR_ACTION_IDS(PENNAR_CHECK_ID)
#undef PENNAR_CHECK_ID
    return unknown;
}
