// The booking command as the windows run it: the checks' answers asked and shown over the window.
#include "documents/Konyvel.h"

#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

// None and Question show nothing; every other kind opens its dialog over owner.
void bizUzenetMutat(const BizUzenet& uzenet, QWidget* owner) {
    switch (uzenet.fajta) {
    case MsgIcon::Error:
        msgError(uzenet.szoveg, owner);
        break;
    case MsgIcon::Warning:
        msgWarning(uzenet.szoveg, owner);
        break;
    case MsgIcon::Information:
        msgInfo(uzenet.szoveg, owner);
        break;
    case MsgIcon::None:
    case MsgIcon::Question:
        break;
    }
}

namespace {

// The message is shown whatever the outcome, so a warning can come with a true result.
bool eredmenyMutat(const KonyvelesEredmeny& e, QWidget* owner) {
    if (e.uzenet)
        bizUzenetMutat(*e.uzenet, owner);
    return e.kesz;
}

} // namespace

// A refused check or any question answered no returns before szlaKonyvelesVegrehajt writes
// anything.
bool szlaKonyvel(int szla, bool kellPirel, QWidget* owner) {
    const Result<KonyvelesElott> elott = szlaKonyvelesElott(szla);
    if (!elott.ok()) {
        msgError(elott.error(), owner);
        return false;
    }
    for (const BizKerdes& k : elott.value().kerdesek)
        if (!msgYesNo(k.szoveg, k.cim, owner))
            return false;
    if (!eredmenyMutat(szlaKonyvelesVegrehajt(elott.value().doc, kellPirel), owner))
        return false;
    // The PDF copy is saved only after a booking that ended true; its outcome does not change the
    // result.
    if (Beall.Pdfszla)
        documentOutput().SzlaPdfMent(szla);
    return true;
}

// Reports the document and shows its message; the result is the step's own.
bool szlaKonyveltFeltolt(int szla, QWidget* owner) {
    return eredmenyMutat(szlaKonyveltFeltoltes(szla), owner);
}
