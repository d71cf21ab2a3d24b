#pragma once
// The main window's online invoice commands and its status poll, kept here so
// that they run (and are tested) without the window. The window wires its
// actions and its PirelTimer to these and re-queries its lists afterwards.

class QWidget;

// "NAV Online feltöltés": reports the document (a draft is booked and
// reported after a question). Needs the administrator right ("Nincs
// jogosultság a művelethez." otherwise).
void pirelFeltoltParancs(int szla, QWidget* owner);

// "Státusz lekérés": asks the status of the document's report (forced).
void pirelStatuszParancs(int szla, QWidget* owner);

// One status question of the poll: a report still waiting, chosen at
// random, is asked about (not forced). Errors reach the caller.
void pirelStatuszEgy();

// One booked document that must be reported and whose report never reached
// the service (or whose answer was lost), chosen at random, is reported
// (through the claim, so two workstations never both send it). True when
// it was reported now. The main window's poll runs it at each tick while
// "Pirel Figyelő indítása" is on; nothing is shown to the user.
bool pirelKuldendoEgy();

// "Adószám": checks the customer's tax number with the service; a valid one
// is confirmed and, unless the ninth digit is 5, its registered address
// replaces the billing address. True when the customer row changed.
bool pirelAdoszamParancs(int ugyfel, QWidget* owner);
