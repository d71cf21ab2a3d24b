#pragma once
// The main window's online invoice commands and its status poll, kept here so
// that they run (and are tested) without the window. Each command answers
// with what the window is to show; a question on the way is asked through
// the caller. The window wires its actions and its PirelTimer to these,
// shows their messages and re-queries its lists afterwards.

#include "documents/Kozos.h"
#include "foundation/result/Result.h"

#include <QList>

#include <functional>

// A question a command asks its window on the way; true for "Igen".
using PirelKerdez = std::function<bool(const BizKerdes&)>;

// What "NAV Online feltöltés" ended with: the messages for the window, in
// order, and whether the user agreed to book the draft (the window then
// books it with its report, as the booking command does).
struct PirelFeltoltVege {
    QList<BizUzenet> uzenetek;
    bool konyvelni = false;
};

// "NAV Online feltöltés": reports the document. A document the service
// accepted but has not processed is sent again only after a question; a
// draft is booked and reported after a question. Needs the administrator
// right ("Nincs jogosultság a művelethez." otherwise).
PirelFeltoltVege pirelFeltoltParancs(int szla, const PirelKerdez& kerdez);

// "Státusz lekérés": asks the status of the document's report (forced).
// The failure is what the window shows; it is empty when there is nothing
// to tell (the question failed without an error status).
Result<void> pirelStatuszParancs(int szla);

// One status question of the poll: a report still waiting, chosen at
// random, is asked about (not forced). Errors reach the caller.
void pirelStatuszEgy();

// One booked document that must be reported and whose report never reached
// the service (or whose answer was lost), chosen at random, is reported
// (through the claim, so two workstations never both send it). True when
// it was reported now. The main window's poll runs it at each tick while
// "Pirel Figyelő indítása" is on; nothing is shown to the user.
bool pirelKuldendoEgy();

// The confirmation "Adószám" shows for a valid tax number.
QString pirelAdoszamRendben();

// "Adószám": checks the customer's tax number with the service; a valid one
// is confirmed (the window shows pirelAdoszamRendben) and, unless the ninth
// digit is 5, its registered address replaces the billing address: true
// then (the customer row changed). The failure is the query's reason, as
// adoszamHibaMutat shows it.
Result<bool> pirelAdoszamParancs(int ugyfel);
