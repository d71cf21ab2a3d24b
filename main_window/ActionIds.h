/*
 * Declares every main window command twice from one X-macro list: as a string constant in
 * namespace Act whose text is its own identifier, and as an enumerator of ActionId. A second list
 * adds four commands that only the enum carries, never a string constant. Adding a command to the
 * action table's list is one new X line; the constant and the enumerator then follow with no other
 * edit. ActionId takes the table's names first, so an action's enumerator value is its place in
 * that list, and each extra command's value is higher than every action's.
 */
#pragma once
// The names of the main window's commands as constants, the way menus, tool
// bars, handlers and tests refer to them: a misspelt name does not compile.
// Each name is also an entry of the action table (Actions.cpp); the window's
// start-up refuses an id without an entry.

// X(name) for every command, in the order of the action table.
#define PENNAR_ACTION_IDS(X)                                                                       \
    X(aUj)                                                                                         \
    X(aSzerkeszt)                                                                                  \
    X(aTorol)                                                                                      \
    X(aTermKeres)                                                                                  \
    X(aNyomtatKep)                                                                                 \
    X(aNyomtat)                                                                                    \
    X(aExcelbe)                                                                                    \
    X(aHtml)                                                                                       \
    X(aCikktorzsFrissit)                                                                           \
    X(aUgyfelFrissit)                                                                              \
    X(aBezar)                                                                                      \
    X(aCikktorzs)                                                                                  \
    X(aVevok)                                                                                      \
    X(aMozgas)                                                                                     \
    X(aSzallito)                                                                                   \
    X(aMe)                                                                                         \
    X(aSzarmazas)                                                                                  \
    X(aKategoria)                                                                                  \
    X(aReg)                                                                                        \
    X(aFelhasznalo)                                                                                \
    X(aSugo)                                                                                       \
    X(aFontos)                                                                                     \
    X(aLevel)                                                                                      \
    X(aHonlap)                                                                                     \
    X(aNevjegy)                                                                                    \
    X(aCikkNyom)                                                                                   \
    X(aVevoLista)                                                                                  \
    X(aVevoVesz)                                                                                   \
    X(aAfa)                                                                                        \
    X(aLevelUgyfel)                                                                                \
    X(aUjMasolat)                                                                                  \
    X(aSzlaMinta)                                                                                  \
    X(aJovair)                                                                                     \
    X(aUjEloleg)                                                                                   \
    X(aSzlaModosit)                                                                                \
    X(aProforma)                                                                                   \
    X(aSzallitoUj)                                                                                 \
    X(aArajanlatUj)                                                                                \
    X(aKonyvel)                                                                                    \
    X(aSQL)                                                                                        \
    X(aNyelv)                                                                                      \
    X(aBeallit)                                                                                    \
    X(aKonyvelOsszes)                                                                              \
    X(aKifizet)                                                                                    \
    X(aLevelkuld)                                                                                  \
    X(aFolyoszamla)                                                                                \
    X(aKifizet3)                                                                                   \
    X(aKifizet2)                                                                                   \
    X(aVevoFolyo)                                                                                  \
    X(aSzla1)                                                                                      \
    X(aJov)                                                                                        \
    X(aValuta)                                                                                     \
    X(aFiztip)                                                                                     \
    X(aSzla2)                                                                                      \
    X(aProform)                                                                                    \
    X(aEbbolEladok)                                                                                \
    X(aFrissit)                                                                                    \
    X(aBoritekNyom)                                                                                \
    X(aUgrik)                                                                                      \
    X(aCikkKarton)                                                                                 \
    X(aVevoTortenet)                                                                               \
    X(aAjanlott)                                                                                   \
    X(aCimkeNyom)                                                                                  \
    X(aBetuNovel)                                                                                  \
    X(aBetuCsokkent)                                                                               \
    X(aNyomArlista)                                                                                \
    X(aErtBong)                                                                                    \
    X(aGari)                                                                                       \
    X(aGariKeres)                                                                                  \
    X(aTorzsVtsz)                                                                                  \
    X(aChMegoszlas)                                                                                \
    X(aSzamlaMinta)                                                                                \
    X(aChArbev1)                                                                                   \
    X(aChArbev2)                                                                                   \
    X(aSzlaTip)                                                                                    \
    X(aSzallevNyom)                                                                                \
    X(aKuldes)                                                                                     \
    X(aAdatbazis)                                                                                  \
    X(aErvenytelen)                                                                                \
    X(aOsszes)                                                                                     \
    X(aRendszeres)                                                                                 \
    X(aPenztarBiz)                                                                                 \
    X(aNyomtatOsszes)                                                                              \
    X(aBoritekOsszes)                                                                              \
    X(aQuickSend)                                                                                  \
    X(aImport)                                                                                     \
    X(aToroltCikk)                                                                                 \
    X(aSzlaAfaTipus1)                                                                              \
    X(aSzlaAfaTipus2)                                                                              \
    X(aSzlaAfaTipus3)                                                                              \
    X(aSzlaAfaTipus4)                                                                              \
    X(aDymoUgyf)                                                                                   \
    X(aAfakulcs)                                                                                   \
    X(aSzlaFizmod)                                                                                 \
    X(aSzlaFizmod2)                                                                                \
    X(aNyomFA)                                                                                     \
    X(aAdatbetolt)                                                                                 \
    X(aFizHajl)                                                                                    \
    X(aVevoAdatlap)                                                                                \
    X(aTeljesult)                                                                                  \
    X(aTeljesult2)                                                                                 \
    X(aSzurP0)                                                                                     \
    X(aSzurP1)                                                                                     \
    X(aSzlaMell)                                                                                   \
    X(aMindHozza)                                                                                  \
    X(aSzur0)                                                                                      \
    X(aSzur1)                                                                                      \
    X(aSzur2)                                                                                      \
    X(aBejovok)                                                                                    \
    X(aProformak)                                                                                  \
    X(aOrszag)                                                                                     \
    X(aAfakod)                                                                                     \
    X(aNav1)                                                                                       \
    X(aNav2)                                                                                       \
    X(aZaradekok)                                                                                  \
    X(aKulcs)                                                                                      \
    X(aSzurMod11)                                                                                  \
    X(aSzurMod12)                                                                                  \
    X(aSzurMod21)                                                                                  \
    X(aSzurMod22)                                                                                  \
    X(aSzurMod31)                                                                                  \
    X(aSzurMod32)                                                                                  \
    X(aSzurMod41)                                                                                  \
    X(aSzurMod42)                                                                                  \
    X(aCikkJavit)                                                                                  \
    X(aTelephely)                                                                                  \
    X(aSzallitok)                                                                                  \
    X(aArajanlat)                                                                                  \
    X(aCmr)                                                                                        \
    X(aSzB)                                                                                        \
    X(aKovetkezo)                                                                                  \
    X(aSzurMod51)                                                                                  \
    X(aSzurMod52)                                                                                  \
    X(aSzurMod61)                                                                                  \
    X(aSzurMod62)                                                                                  \
    X(aSzurA0)                                                                                     \
    X(aSzurA1)                                                                                     \
    X(aAdoszamok)                                                                                  \
    X(aSzur3)                                                                                      \
    X(aSzur4)                                                                                      \
    X(aSzur5)                                                                                      \
    X(aSzur7)                                                                                      \
    X(aSzur8)                                                                                      \
    X(aSzur6)                                                                                      \
    X(aMasol)                                                                                      \
    X(aNovitax)                                                                                    \
    X(aRLB60)                                                                                      \
    X(aAS400)                                                                                      \
    X(aUnas)                                                                                       \
    X(aBetekinto)                                                                                  \
    X(aOsszesito)                                                                                  \
    X(aUjIdoszak)                                                                                  \
    X(aOsszNyom)                                                                                   \
    X(aElozo)                                                                                      \
    X(aSzurN0)                                                                                     \
    X(aSzurN1)                                                                                     \
    X(aGLS)                                                                                        \
    X(aCsopNyom)                                                                                   \
    X(aSzurMod81)                                                                                  \
    X(aSzurMod82)                                                                                  \
    X(aCmrCsinal)                                                                                  \
    X(aFuvaros)                                                                                    \
    X(aPtgSzlaH)                                                                                   \
    X(aCsv)                                                                                        \
    X(aVevoMasol)                                                                                  \
    X(aMentSzla)                                                                                   \
    X(aPirel)                                                                                      \
    X(aPirelStatusz)                                                                               \
    X(aVestora)                                                                                    \
    X(aVestoraOsszes)                                                                              \
    X(aPirelEredmeny)                                                                              \
    X(aAdoszam)                                                                                    \
    X(aMaganszemely)                                                                               \
    X(aOTP)                                                                                        \
    X(aCsoportok)                                                                                  \
    X(aFigyu)                                                                                      \
    X(aOpti)                                                                                       \
    X(aDokuNez)                                                                                    \
    X(aSzurS)                                                                                      \
    X(aSzurE)                                                                                      \
    X(aSzurJ)                                                                                      \
    X(aSzurW)                                                                                      \
    X(aSzurX)                                                                                      \
    X(aSzurMind)                                                                                   \
    X(aSzurMod91)                                                                                  \
    X(aSzurMod92)                                                                                  \
    X(aSzurB0)                                                                                     \
    X(aSzurB1)                                                                                     \
    X(aBejovo)                                                                                     \
    X(aMunkaszam)                                                                                  \
    X(aKontir)                                                                                     \
    X(aPirelBejovo)                                                                                \
    X(aSajatSzamla)                                                                                \
    X(aTorzsBank)                                                                                  \
    X(aCsomAnyag)                                                                                  \
    X(aCsomanyagCikk)                                                                              \
    X(aLevelSzoveg)                                                                                \
    X(aKuldesek)                                                                                   \
    X(aSzBUj)                                                                                      \
    X(aSzurMod101)                                                                                 \
    X(aSzurMod102)                                                                                 \
    X(aCsopNyomtat)                                                                                \
    X(aOnline1)                                                                                    \
    X(aOnline2)                                                                                    \
    X(aEPR)                                                                                        \
    X(aEPRCikkhez)                                                                                 \
    X(aEPRKimutatas)                                                                               \
    X(aUzletkoto)

namespace Act {
// Expands each listed name into a char array holding its own spelling, so Act::aUj is the text
// "aUj". Being inline constexpr, each constant is one object shared by every translation unit that
// includes this header. The helper macro is undefined right after use, so it cannot clash with a
// later definition of the same name.
#define PENNAR_ACTION_ID(name) inline constexpr char name[] = #name;
PENNAR_ACTION_IDS(PENNAR_ACTION_ID)
#undef PENNAR_ACTION_ID
} // namespace Act

// X(name) for the commands other subsystems run that have no entry in the
// action table: the start-up check of the online reporting settings, one
// poll of the online service's answers, one send of a booked invoice still
// waiting for its report, and loading the invoice file the program was
// started with.
#define PENNAR_EXTRA_COMMAND_IDS(X)                                                                \
    X(PirelCurlEllenoriz) X(PirelStatuszLekerdez) X(PirelKuldendoKuld) X(SzlaImportFile)

// The same commands as a distinct type, for the handlers other subsystems
// register (registerMainCommand), then the commands without an entry.
enum class ActionId {
// Each name becomes one enumerator followed by a comma; the trailing comma after the last one is
// allowed in an enum body.
#define PENNAR_ACTION_ENUM(name) name,
    // The action list is expanded first and the extra commands second, so the enumerators count up
    // from 0 in list order: aUj is 0, aSzerkeszt 1, and PirelCurlEllenoriz comes right after
    // aUzletkoto. Inserting a name anywhere but the end of a list shifts the value of every
    // enumerator after it.
    PENNAR_ACTION_IDS(PENNAR_ACTION_ENUM) PENNAR_EXTRA_COMMAND_IDS(PENNAR_ACTION_ENUM)
#undef PENNAR_ACTION_ENUM
};
