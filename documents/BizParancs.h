#pragma once
// The document commands of the main window that create, book, cancel and
// copy documents, as functions the main window calls with the key of its
// current row. Each shows its own messages; the main window tests the
// user's right first, asks its own confirmation where it has one, and
// afterwards re-queries its list and moves to the key returned.

#include "foundation/result/Result.h"

#include <QList>
#include <QString>

class QWidget;

// A new document of a kind ("S", "E", "P", "A", "N", "B", "D") for a
// customer: Ugyfel is the current row of the customer list, or -1 for the
// customer picker. Asks normal VAT or reverse charge for a Hungarian
// company when the feature is on (not for "D"), then opens the editor on
// the new document. Returns the key the editor returned; -1 when nothing
// was made (cancelled, or the header could not be made); 0 when a received
// invoice's number was not given.
int ujBizonylat(const QString& szlatip, int ugyfel, QWidget* owner = nullptr);

// "Eladok...": one item of the item list sold at once. The customer is
// picked (with the discount it gets), the quantity asked (an item sold by
// total: its total price, the quantity following from its net price),
// reverse charge asked where it applies, and with the setting the price;
// the invoice's header and its one line are stored together and the
// editor opened on it. Returns the key the editor returned; -1 when
// nothing was made.
int ebbolEladok(const QString& cikkszam, QWidget* owner = nullptr);

// Copies a document into a new draft of kind Szlatip with its quantities
// multiplied by N; the new key, 0 when none was made.
int szlaMasol(int szla, const QString& szlatip, int n);

// Cancels a booked invoice (kinds "E", "K", "S") after the checks, in order,
// with their messages. Its cancelling document of kind "W" is made,
// numbered and booked and the invoice marked cancelled in one transaction;
// the cancelling document is then reported (a failed report leaves it
// booked, to be sent again) and opened in the editor. Returns the
// cancelling document's key, -1 when nothing was done.
int szlaSztornoz(int szla, QWidget* owner = nullptr);

// Cancels a received invoice, proforma, offer, voucher (and, with
// CsakSzallitolevel, only a delivery note of kind "N"): its lines are moved
// to the booked table and it is marked cancelled and booked. False with the
// message when refused.
bool bizSztornoz(int szla, bool csakSzallitolevel, QWidget* owner = nullptr);

// The booking command on a document list. View: 2 invoices (pre-send check,
// then booking), 6 delivery notes (kind "N" only), 8 vouchers (kind "D").
// True when the document ended booked.
bool bizKonyvel(int szla, int nezet, QWidget* owner = nullptr);

// Books the drafts among the keys in order; stops at the first document
// whose pre-send check fails. Returns the number booked.
int bizKonyvelOsszes(const QList<int>& szlak, QWidget* owner = nullptr);

// "Új számla aktuális alapján": a new invoice from the current one, opened
// in the editor; the key, -1 when refused or cancelled.
int szlaUjMasolat(int szla, QWidget* owner = nullptr);

// The lines as text for the clipboard: item code, quantity, unit price, VAT
// code, name, remark, category, tariff number, each followed by Sep; a
// failure for a document the program cannot read.
Result<QString> szlaSorokSzoveg(int szla, const QString& sep);

// "Jóváíró számla": a modifying invoice ("J"). With a key (the current
// invoice of the invoice list): it must be booked and of kind "S", "E" or
// "K"; a second modification asks first; the invoice is copied with negated
// quantities. With -1 (an invoice that has no history here): the customer
// picker, the original invoice's number and the VAT-content question come
// first, then a new header. The editor opens on the new document; returns
// its key, -1 when nothing was made.
int szlaJovairas(int szla, QWidget* owner = nullptr);
