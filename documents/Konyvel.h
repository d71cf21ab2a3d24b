#pragma once
// The booking command as the document windows and the main window's
// commands run it: the checks, the questions asked over the window, the
// booking and its online report, and their messages shown there.

class QWidget;
struct BizUzenet;

// Books a document: the checks (their error shown), the questions, in
// order, each to be answered "Igen", the booking and its report with their
// message, then the PDF copy with Pdfszla. True when it ended booked (and
// reported where required).
bool szlaKonyvel(int szla, bool kellPirel, QWidget* owner = nullptr);
// Reports a booked document that must be reported, its message shown; true
// when nothing was left to send from here.
bool szlaKonyveltFeltolt(int szla, QWidget* owner = nullptr);
// Shows a booking step's message over Owner.
void bizUzenetMutat(const BizUzenet& uzenet, QWidget* owner);
