#pragma once
// The online reporting client's writes of what the service answered: the
// service's texts (function code, transaction id, status, exchanged XML)
// travel bound beside the statements, never pasted into them, and each
// write runs through the transaction guard.
// It alone writes the online report's columns of szla (nav1, nav2, trid,
// pirelido), the exchange log szla_pirel and the release of a send's
// reservation in pirel_foglalas (the server's routines take and hand over
// the reservation); the customer's check date goes through the customer's
// store.

#include <QDate>
#include <QString>

namespace onlinedata {

class OnlineStore {
public:
    // The report's state as the document holds it (nav1); empty for none.
    QString sendState(int szla) const;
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
    void markTaxNumberChecked(int szla);
    // The service holds another invoice under the document's number (nav1
    // "ERROR").
    void setMismatch(int szla);
    // One exchanged message in the document's log (szla_pirel). A missing
    // text of any member is written as an empty one.
    void logExchange(int szla, int tipus, const QString& message);
    // Gives up this send's reservation of the document (its mark Jel); a
    // reservation another send holds is left alone.
    void releaseReservation(int szla, const QString& jel);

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
