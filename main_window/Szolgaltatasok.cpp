#include "Szolgaltatasok.h"

#include "Actions.h"
#include "Felhasznalo.h"
#include "Inditok.h"
#include "ListSql.h"
#include "Main.h"
#include "PirelFeltolt.h"
#include "PirelParancs.h"
#include "SzlaNyomtat.h"
#include "TorzsTelephely.h"

namespace {

// The key of the current row of a view, or 0 when that view is not shown.
int currentKeyIn(int view) {
    if (frm_Main == nullptr || frm_Main->currentView() != view)
        return 0;
    return frm_Main->CurrentKey(view).toInt();
}

void registerOnlineCommands() {
    RegisterMainCommand(QStringLiteral("PirelCurlEllenoriz"), [] { PirelCurlEllenoriz(); });
    RegisterMainCommand(QStringLiteral("PirelStatuszLekerdez"), PirelStatuszEgy);
    RegisterMainCommand(QStringLiteral("aPirel"), [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            PirelFeltoltParancs(szla, frm_Main);
    });
    RegisterMainCommand(QStringLiteral("aPirelStatusz"), [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            PirelStatuszParancs(szla, frm_Main);
    });
    RegisterMainCommand(QStringLiteral("aAdoszam"), [] {
        const int ugyfel = currentKeyIn(ViewVevo);
        if (ugyfel > 0 && PirelAdoszamParancs(ugyfel, frm_Main))
            frm_Main->Frissit();
    });
}

} // namespace

void SzolgaltatasokRegisztral() {
    RegisterPrintHooks();
    SetTelephelyValaszto(TelephelyValasztId);
    // Booking's online steps and the customer forms' taxpayer query.
    PirelBejegyez();
    registerOnlineCommands();
    InditokRegisztral();
}
