// Fulfilment of an advance invoice, proforma, offer or delivery note into the next document.
#include "documents/Teljesul.h"

#include "documents/InpSzamSzoveg.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

namespace {

// The list views a fulfilment starts from.
constexpr int kSzamlak = 2;
// These are the list-view numbers that bizTeljesul accepts. Any other view makes nothing.
constexpr int kProformak = 4;
constexpr int kArajanlatok = 5;
constexpr int kSzallitolevelek = 6;

// The kind the user chooses for the new document; empty when cancelled.
QString chooseKind(int nezet) {
    // In the proforma view the choices are invoice and advance invoice, so index 1 gives Advance
    // and index 0 gives Invoice. Elsewhere, 1 gives Proforma, 2 gives Advance and 0 gives Invoice.
    // A negative index means cancel and returns the empty string.
    if (nezet == kProformak) {
        const int i = inpRadio(0, QStringLiteral("Számla;Előleg számla"),
                               QStringLiteral("Bizonylat választás"), 1);
        return i < 0 ? QString() : toSql(i == 1 ? DocKind::Advance : DocKind::Invoice);
    }
    const int i = inpRadio(0, QStringLiteral("Számla;Proforma;Előleg számla"),
                           QStringLiteral("Bizonylat választás"), 1);
    if (i < 0)
        return QString();
    return toSql(i == 1 ? DocKind::Proforma : i == 2 ? DocKind::Advance : DocKind::Invoice);
}

} // namespace

TTeljesules bizTeljesul(const TTeljesulForras& forras, int nezet, QWidget* owner) {
    TTeljesules out;
    if (forras.szla <= 0)
        return out;
    bool again = false;
    // In the invoice view only a booked advance invoice qualifies. Fulfilling one that was already
    // fulfilled needs a yes, and then again is passed to fulfil().
    if (nezet == kSzamlak) {
        if (!isKind(forras.szlatip, DocKind::Advance)) {
            msgError(QStringLiteral("Csak előleg számla teljesülhet."), owner);
            return out;
        }
        if (!forras.konyvelve) {
            msgError(QStringLiteral("Még nem lezárt bizonylat."), owner);
            return out;
        }
        if (forras.teljesult) {
            if (!msgYesNo(QStringLiteral("Ebből az előlegből már készült számla. Folytatod?"),
                          QStringLiteral("Figyelmeztetés"), owner))
                return out;
            again = true;
        }
    } else if (nezet != kProformak && nezet != kArajanlatok && nezet != kSzallitolevelek) {
        return out;
    } else if (forras.teljesult) {
        // An offer, proforma or delivery note is fulfilled once.
        msgError(QStringLiteral("Ebből a bizonylatból már készült bizonylat."), owner);
        return out;
    }
    if (!msgYesNo(QStringLiteral("Biztosan teljesült?"), QStringLiteral("Megerősítés"), owner))
        return out;
    QString kind = toSql(DocKind::Invoice);
    // This check runs only after the confirmation question. A delivery-note view row whose kind is
    // not a plain delivery note stops here.
    if (nezet == kSzallitolevelek && !isKind(forras.szlatip, DocKind::DeliveryNote)) {
        msgError(QStringLiteral("Ez számlához kötött szállító, nem készülhet belőle más "
                                "bizonylat."),
                 owner);
        return out;
    }
    if (nezet != kSzamlak) {
        kind = chooseKind(nezet);
        if (kind.isEmpty())
            return out;
    }
    // A source that is not booked is booked before anything is asked. If booking fails, nothing is
    // made.
    if (!forras.konyvelve && !szlaKonyvel(forras.szla, false, owner))
        return out;
    // The VAT content is asked before anything is made, so a cancel leaves
    // the source as it was.
    bool fa = false;
    if (!afaTartalomValaszt(fa, forras.ugyfel))
        return out;
    docdata::DocumentStore store;
    const int uj = store.fulfil(forras.szla, kind, again, Beall.Felhasznalo);
    if (uj <= 0) {
        msgError(QStringLiteral("Ezt a bizonylatot közben egy másik munkahelyen teljesítették."),
                 owner);
        return out;
    }
    // The reverse-charge code is the configured one when it is positive, and otherwise the fixed
    // fallback written here.
    if (fa)
        store.setReverseCharge(uj, Beall.Afakod_fa > 0 ? Beall.Afakod_fa : 21);
    out.szla = uj;
    out.szlatip = kind;
    out.fa = fa;
    return out;
}
