#pragma once
// Invoices made the way the server's document routines make them, for the
// tests that read what booking keeps and what the reports and exports sum.

#include <QString>

#include <vector>

// A line of such an invoice.
struct RoutineLine {
    const char* code;
    const char* name;
    const char* qty;
    const char* price; // net unit price, or the gross one of a line entered gross
    int afakod;
    bool gross = false;
};

// Lines appended to the draft Szla one by one, through the store the editor
// adds them with (a line entered gross marked as the editor stores it).
void appendRoutineLines(int szla, const std::vector<RoutineLine>& lines);

// A forint invoice (kind S) of Customer, reverse-charged when ReverseCharge,
// made by the routines with Lines (a line entered gross keeps the gross unit
// price typed: the administrator marks it, as the editor stores it); its
// header changed by Set (an SQL SET list) when given, its totals worked out
// again, and booked when Book. Its key.
int routineInvoice(int customer, bool reverseCharge, const std::vector<RoutineLine>& lines,
                   const QString& set = {}, bool book = true);
