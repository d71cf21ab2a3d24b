// The main window's CMR note from the current document, the warning text of
// the current row and the document search of the document lists.
#include "documents/Cmr.h"
#include "documents/data/CmrStore.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/BizKeres.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "main_window/data/MainData.h"
#include "master_data/TorzsFuvaros.h"

#include <QLineEdit>

namespace {

const QString kNotHere = QStringLiteral("Ez a parancs ebben a listában nem érhető el.");

// Sets the wheel switch for the CMR editor's time and clears it afterwards,
// also when the editor fails.
class WheelOffWhile {
public:
    WheelOffWhile() { WheelOff = true; }
    ~WheelOffWhile() { WheelOff = false; }
    WheelOffWhile(const WheelOffWhile&) = delete;
    WheelOffWhile& operator=(const WheelOffWhile&) = delete;
};

} // namespace

int Tfrm_Main::CmrSzerkesztKerekNelkul(int cmr) {
    const WheelOffWhile off;
    return cmrSzerkeszt(cmr);
}

void Tfrm_Main::SzlaCmrKeszit(int szla) {
    if (szla <= 0)
        return;
    const docdata::CmrStore store;
    if (const QString why = store.refusal(szla); !why.isEmpty()) {
        msgError(why, this);
        return;
    }
    // A shipment may need more than one note (several vehicles), so a
    // second one is made when the user says so.
    const QStringList made = store.notesOf(szla);
    if (!made.isEmpty() &&
        !msgYesNo(QStringLiteral("Ebből a bizonylatból már készült CMR (%1). Készítsek még egyet?")
                      .arg(made.join(QStringLiteral(", "))),
                  QStringLiteral("Megerősítés"), this))
        return;
    const int fuvaros = fuvarosValasztId(-1, true);
    if (fuvaros <= 0)
        return;
    // The procedure answers the key of the note it made, so the editor
    // opens that note even when another workstation makes one at once.
    const int cmr = store.create(szla, fuvaros, Beall.Felhasznalo);
    if (cmr <= 0)
        return;
    lists_->setRelocateOnSwitch(false);
    lists_->selectView(ViewCmr);
    lists_->relocate(ViewCmr, cmr);
    CmrSzerkesztKerekNelkul(cmr);
    lists_->relocate(ViewCmr, cmr);
}

void Tfrm_Main::wireRecordCommands() {
    own_.insert(QStringLiteral("aCmrCsinal"), [this] {
        const int v = lists_->currentView();
        if (v != ViewSzla && v != ViewProforma && v != ViewArajanlat && v != ViewSzallev)
            return;
        SzlaCmrKeszit(lists_->currentKey(v).toInt());
    });
    own_.insert(QStringLiteral("aFigyu"), [this] {
        const int v = lists_->currentView();
        int key = -1;
        QString code;
        if (v == ViewCikk) {
            code = lists_->currentKey(ViewCikk).toString();
            if (code.isEmpty())
                return;
        } else if (v == ViewVevo || (v >= ViewSzla && v <= ViewSzallev)) {
            key = lists_->currentKey(v).toInt();
            if (key <= 0)
                return;
        } else {
            msgInfo(kNotHere, this);
            return;
        }
        QString text = maindata::figyelmeztetesSzoveg(v, key, code);
        if (!inpString(QStringLiteral("Figyelmeztetés"),
                       QStringLiteral("Add meg a figyelmeztetés szövegét, vagy üres a törléshez"),
                       text, true, -1, 0))
            return;
        maindata::figyelmeztet(v, key, code, text);
        lists_->relocate(v, v == ViewCikk ? QVariant(code) : QVariant(key));
    });
    action(QStringLiteral("aTermKeres"))->setToolTip(QStringLiteral("Részletes keresés"));
    action(QStringLiteral("aTermKeres"))->setStatusTip(QStringLiteral("Részletes keresés"));
    own_.insert(QStringLiteral("aTermKeres"), [this] {
        const int v = lists_->currentView();
        if (v != ViewSzla && v != ViewBejovo && v != ViewProforma)
            return;
        QString kind;
        const int number = bizKeresValaszt(kind);
        if (number == -1)
            return;
        // The documents of that kind and number, of which the list shows one
        // (the list's filters and search decide).
        TListDataset* d = lists_->dataset(v);
        for (int key : docdata::DocumentStore().keysOfNumber(kind, number))
            if (d->locateKey(key))
                return;
        msgInfo(QStringLiteral("Nincs ilyen bizonylat a listában."), this);
    });
}
