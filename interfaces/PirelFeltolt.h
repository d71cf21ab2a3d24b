#pragma once
// Reporting one invoice to the online invoice service and the checks around
// it: the pre-send check, the must-report test, the upload (token exchange
// and manageInvoice, or the maker's reporting script in server mode), the
// count of invoices still to report and the start-up check of the settings.
//
// Booking and the document windows call these through the invoice routines
// (Kozos.h: PirelKell, PirelEllenoriz, PirelSzlaFeltolt), where PirelBejegyez
// registers them at start-up.

#include "PirelKeres.h"

#include <QDateTime>
#include <QString>

class QWidget;

// nav1 of a document whose upload was sent but whose answer never arrived
// (timeout, broken connection, an answer that is no answer, or the service's
// OPERATION_FAILED): the service may or may not hold the invoice.
inline constexpr const char* kPirelBizonytalan = "KULDES";

// Registers the client with the invoice routines and the customer routines
// (pre-send check, must-report test, upload, taxpayer query). Called once at
// start-up by the main window.
void PirelBejegyez();

// The pre-send check: the advance-invoice links first (cancelled: code 26 and
// the text of that pirelhiba row), then sp_pirelell. Below 0: may be sent.
int PirelEllenorizSzerver(int szla, QString& msg);
// "SELECT fn_kellpirel(key);" is "I".
bool PirelKellSzerver(int szla);
// "SELECT fn_vanmegpirel();" (0 when no value).
int PirelVanMeg();

// Uploads a document. Kinds A, B and P are never uploaded (false, Msg
// unchanged); a failed field check of the invoice data shows its boxes and
// gives false with Msg unchanged. True when the service accepted the
// request (local mode) or the reporting script answered with success
// (server mode). On failure Msg holds the token, transport or the service's
// reason.
//
// An earlier upload of the document whose answer was lost is never simply
// repeated: the service's transactions since that attempt are searched for
// the invoice first. When it is there the document takes that transaction
// (true, nothing is sent again); when the service cannot be asked, false
// with the no-answer message; only when it has nothing is the invoice sent.
bool PirelSzlaFeltolt(const PirelBeallitas& b, int szla, QString& msg, QWidget* owner = nullptr);

// What the search for an earlier upload found.
enum class PirelKorabbi { Nincs, Megvan, Ismeretlen };
// Searches the transactions from Since (the attempt) to now for the invoice
// number; Megvan fills TransactionId.
PirelKorabbi PirelKorabbiFeltoltes(const PirelBeallitas& b, const QString& invoiceNumber,
                                   const QDateTime& since, QString& transactionId, QString& msg);

// The start-up check of the client's settings: the service's address must
// be valid (PirelCimErvenyes, else "Érvénytelen Curl beállítás, ..."), and
// when a working folder is set, its "Tmp" subfolder, which keeps a copy of
// every reported invoice, must exist or be made (else "Érvénytelen Curl
// export beállítás, ..."). Then the main window's status poll is switched on
// and the result is true.
bool PirelCurlEllenoriz();
