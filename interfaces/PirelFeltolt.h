#pragma once
// Reporting one invoice to the online invoice service and the checks around
// it: the pre-send check, the must-report test, the upload (token exchange
// and manageInvoice, or the maker's reporting script in server mode), the
// count of invoices still to report and the start-up check of the settings.
//
// Booking and the document windows call these through the document layer's
// output (documents/DocumentOutput.h, main_window/ProgramDocumentOutput.h).

#include "documents/DocumentOutput.h"
#include "foundation/codes/NavState.h"
#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// nav1 of a document whose upload was sent but whose answer never arrived
// (timeout, broken connection, an answer that is no answer, or the service's
// OPERATION_FAILED): the service may or may not hold the invoice.
inline constexpr const char* kPirelBizonytalan = kNavSendingText;

// The pre-send check: the advance-invoice links first (cancelled: the text
// of pirelhiba row 26), then sp_pirelell, whose code below 0 says the
// document may be sent; otherwise its text is the failure.
Result<void> pirelEllenorizSzerver(int szla);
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

// Uploads a document. Kinds A, B and P are never uploaded (an empty
// failure). A failed field check of the invoice data sends nothing: each of
// its messages goes to CheckFailed when given (the failure is then empty),
// else the failure holds them, one per line. Succeeds when the service
// accepted the request (local mode) or the reporting script answered with
// success (server mode); a failure holds the token, transport or the
// service's reason.
//
// Only the workstation that claimed the document sends it; another one
// gets Feltoltes::MasikJelenti with a message that says whether the other
// workstation is reporting it or has just reported it. An earlier upload
// whose answer was lost, or a claim taken over from a workstation that
// died, is never simply repeated: the service is asked for the invoice
// under the number first (queryInvoiceData). This very invoice: the
// document takes it as done (a success, nothing sent). Another invoice:
// nav1 "ERROR", a failure with the differences. No answer: a failure,
// nothing changes. Nothing there: the transactions since the attempt are
// searched (an invoice still being processed is filed only later); found:
// the document takes that transaction (a success); only when nothing is
// found is the invoice sent.
//
// Nav1 is the report state the caller decided on (read with the list of
// documents to send, or shown to the user who asked to send again): when
// the state moved on since, another workstation has reported it and nothing
// is sent. Without it, a document already accepted is not sent again.
Result<Feltoltes> pirelSzlaFeltolt(const PirelBeallitas& b, int szla,
                                   const std::function<void(const QString&)>& checkFailed = {},
                                   const std::optional<QString>& nav1 = std::nullopt);

// Searches the transactions from Since (the attempt) to now for the invoice
// number: the transaction that brought it, nothing when none did, or the
// reason the search could not be done.
Result<std::optional<QString>> pirelKorabbiFeltoltes(const PirelBeallitas& b,
                                                     const QString& invoiceNumber,
                                                     const QDateTime& since);

// The start-up check of the client's settings: the service's address must
// be valid (pirelCimErvenyes, else the failure "Érvénytelen Curl beállítás,
// ..."), and when a working folder is set, its "Tmp" subfolder, which keeps a
// copy of every reported invoice, must exist or be made (else the failure
// "Érvénytelen Curl export beállítás, ..."). Then the main window's status
// poll is switched on. The caller shows a failure.
Result<void> pirelCurlEllenoriz();
