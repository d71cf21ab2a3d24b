#pragma once
// Reporting one invoice to the online invoice service and the checks around
// it: the pre-send check, the must-report test, the upload (token exchange
// and manageInvoice, or the maker's reporting script in server mode), the
// count of invoices still to report and the start-up check of the settings.
//
// Booking and the document windows call these through the document layer's
// output (documents/DocumentOutput.h, interfaces/ProgramDocumentOutput.h).

#include "foundation/codes/NavState.h"
#include "interfaces/PirelKeres.h"

#include <QDateTime>
#include <QString>

class QWidget;

// nav1 of a document whose upload was sent but whose answer never arrived
// (timeout, broken connection, an answer that is no answer, or the service's
// OPERATION_FAILED): the service may or may not hold the invoice.
inline constexpr const char* kPirelBizonytalan = kNavSendingText;

// The pre-send check: the advance-invoice links first (cancelled: code 26 and
// the text of that pirelhiba row), then sp_pirelell. Below 0: may be sent.
int pirelEllenorizSzerver(int szla, QString& msg);
// "SELECT fn_kellpirel(key);" is "I".
bool pirelKellSzerver(int szla);

// Claims of a report. Before a request leaves, a document is claimed in a
// transaction of its own; only the claimer sends, and only while the claim
// is still its own (pirelKuldesJelol). A claim whose holder is gone (its
// connection closed, or nothing done for kPirelFoglalasLejarat seconds) is
// taken over, and then the service is asked what it holds before anything
// is sent.
inline constexpr int kPirelFoglalasLejarat = 600;
enum class PirelFoglalt { Nem, Igen, Atvett };
// Claims the document when its nav1 is still Nav1; Jel is the claim's mark.
PirelFoglalt pirelFoglal(int szla, const QString& nav1, const QString& jel);
// True when the claim is still Jel's: the document is then marked sent
// without answer (an accepted one stays "OK"). False: send nothing.
bool pirelKuldesJelol(int szla, const QString& jel);

// Uploads a document. Kinds A, B and P are never uploaded (false, Msg
// unchanged); a failed field check of the invoice data shows its boxes and
// gives false with Msg unchanged. True when the service accepted the
// request (local mode) or the reporting script answered with success
// (server mode). On failure Msg holds the token, transport or the service's
// reason.
//
// Only the workstation that claimed the document sends it; another one
// gets false, MasikJelenti (when given) set, and a message that says
// whether the other workstation is reporting it or has just reported it. An earlier upload whose
// answer was lost, or a claim taken over from a workstation that died, is never simply repeated:
// the service is asked for the invoice under the number first
// (queryInvoiceData). This very invoice: the document takes it as done
// (true, nothing sent). Another invoice: nav1 "ERROR", false with the
// differences. No answer: false, nothing changes. Nothing there: the
// transactions since the attempt are searched (an invoice still being
// processed is filed only later); found: the document takes that
// transaction (true); only when nothing is found is the invoice sent.
// Csendes (the status poll): failed field checks show no box; their
// messages are returned in Msg.
bool pirelSzlaFeltolt(const PirelBeallitas& b, int szla, QString& msg, QWidget* owner = nullptr,
                      bool csendes = false, bool* masikJelenti = nullptr);

// What the search for an earlier upload found.
enum class PirelKorabbi { Nincs, Megvan, Ismeretlen };
// Searches the transactions from Since (the attempt) to now for the invoice
// number; Megvan fills TransactionId.
PirelKorabbi pirelKorabbiFeltoltes(const PirelBeallitas& b, const QString& invoiceNumber,
                                   const QDateTime& since, QString& transactionId, QString& msg);

// The start-up check of the client's settings: the service's address must
// be valid (pirelCimErvenyes, else "Érvénytelen Curl beállítás, ..."), and
// when a working folder is set, its "Tmp" subfolder, which keeps a copy of
// every reported invoice, must exist or be made (else "Érvénytelen Curl
// export beállítás, ..."). Then the main window's status poll is switched on
// and the result is true.
bool pirelCurlEllenoriz();
