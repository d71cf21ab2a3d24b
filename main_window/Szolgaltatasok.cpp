#include "Szolgaltatasok.h"

#include "Felhasznalo.h"
#include "Kozos.h"
#include "Mozgas.h"
#include "SzlaNyomtat.h"
#include "TorzsTelephely.h"
#include "UgyfelAdoszamLekerdez.h"

void SzolgaltatasokRegisztral() {
    RegisterPrintHooks();
    SetSzlaNyomtat([](int szla, bool print) { SzlaNyomtat(szla, print, false); });
    SetSzlaPdfMent(SzlaPdfMasolatTarol);
    SetTelephelyValaszto(TelephelyValasztId);
    UgyfelAdoszamLekerdezBekot();
}
