#pragma once
// The online reporting client's writes of what the service answered: the
// service's texts (function code, transaction id, status, exchanged XML)
// travel bound beside the statements, never pasted into them, and each
// write runs through the transaction guard.
// It alone writes the exchange log szla_pirel, the report claims
// pirel_foglalas (through the server's claim routine and the release), the
// downloaded invoices pirel_letoltes and the download day of the settings
// row (beallit.szlabetoltve); the report's state in szla goes through the
// document store, the customer's check date through the customer's store.

#include "foundation/result/Result.h"

#include <QDate>
#include <QString>

namespace onlinedata {

class OnlineStore {
public:
    // The report's state as the document holds it (nav1); empty for none. A
    // failure names the kind letter of a row the program cannot read (so
    // does the tax number's check below, which writes nothing then).
    Result<QString> sendState(int szla) const;
    // The answer to a send: its function code (nav1) and transaction id.
    void setSendResult(int szla, const QString& funcCode, const QString& trid);
    // A send the service accepted: nav1 "OK" with its transaction id.
    void setAccepted(int szla, const QString& trid);
    // A send the service accepted and processed: nav1 "OK", nav2 "DONE".
    void setDone(int szla, const QString& trid);
    // The processing status the service gave (nav2).
    void setStatus(int szla, const QString& status);
    // The time of the last exchange about the document (pirelido): a later
    // look for a lost upload searches from there.
    void markAsked(int szla);
    // The customer's tax number counts as checked today.
    Result<void> markTaxNumberChecked(int szla);
    // The service holds another invoice under the document's number (nav1
    // "ERROR").
    void setMismatch(int szla);
    // One exchanged message in the document's log (szla_pirel). A missing
    // text of any member is written as an empty one.
    void logExchange(int szla, int tipus, const QString& message);

    // The claim of a report (sp_pirel_foglal) in a unit of its own: 1 when
    // Jel claimed the document whose nav1 was still Nav1, 2 when it took
    // over a claim left behind (older than Expiry seconds or of a closed
    // connection), 0 when another holds it or nav1 moved on.
    int claim(int szla, const QString& nav1, const QString& jel, int expiry);
    // Marks the document sent without answer while the claim is still
    // Jel's (sp_pirel_kuldes); false: the claim is gone, send nothing.
    bool markSending(int szla, const QString& jel);
    // Releases Jel's claim of the document; another's claim stays.
    void releaseClaim(int szla, const QString& jel);

    // Downloaded invoices, by the issuer's tax number base, the number and
    // the direction (received or own).
    bool downloaded(const QString& taxNumber8, const QString& number, bool inbound) const;
    // Records the invoice as imported into Szla, inside the running unit of
    // work; false (nothing written) when it is recorded already: another
    // workstation imported it first.
    bool claimDownload(const QString& taxNumber8, const QString& number, bool inbound, int szla);
    // The day up to which received invoices have been downloaded
    // (beallit.szlabetoltve); invalid when never.
    QDate downloadedUntil() const;
    // Moves that day forward to Day; never back (two workstations may run
    // the download at once).
    void setDownloadedUntil(const QDate& day);
};

} // namespace onlinedata
