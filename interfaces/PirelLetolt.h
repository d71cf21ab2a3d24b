#pragma once
// Download of invoices from the online invoice service: the digest of the
// invoices suppliers reported about us, page by page, each invoice missing
// here fetched by its number and imported; one own invoice by its number;
// and the received-invoice download over 30-day windows from the day the
// last complete download reached (beallit.szlabetoltve).

#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"
#include "interfaces/PirelParancs.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Progress of a walk: position and maximum.
using PirelHaladas = std::function<void(int pos, int max)>;

// The invoice XML of a queryInvoiceData answer's invoiceData: Base64
// decoded, and inflated when the service sent it compressed (gzip or zlib).
// Or the reason when it cannot be read.
Result<QByteArray> pirelSzlaAdatKibont(const QString& base64, bool compressed);

// Fetches one invoice by its number (an incoming one with the supplier's
// tax number, or an own one) and imports it. Succeeds when the invoice is
// here now, with the new document's key (0 when none was made: it was
// imported already); the failure says why not.
Result<int> pirelSzlaLetolt(const PirelBeallitas& b, const QString& number,
                            const QString& supplierTax, bool inbound, bool ask,
                            QWidget* owner = nullptr);

// What one digest page brought.
struct PirelDigestEredmeny {
    bool ok = false;       // the page was read and every invoice on it is here now
    int availablePage = 0; // pages the service has for the period
    int imported = 0;
    int skipped = 0;      // already here
    QStringList failures; // one line per invoice that could not be imported
    QString msg;          // the transport's or the service's message when !ok
};

// One page of the digest of incoming invoices issued from From to To, and
// the import of every invoice on it that is not here yet.
PirelDigestEredmeny pirelBejovoLetolt(const PirelBeallitas& b, bool ask, int page,
                                      const QDate& from, const QDate& to,
                                      const PirelHaladas& haladas = {}, QWidget* owner = nullptr);

// One 30-day window of the received-invoice download: from the day before
// the stored day (today minus 30 days when none is stored) to 30 days later
// or today. Every page is walked; only when every invoice of the window is
// here the stored day moves on to the window's end, so a window that failed
// is asked again the next time. Ok: the window was completed.
struct PirelAblakEredmeny {
    bool ok = false;
    QDate from, to;
    int imported = 0;
    int skipped = 0;
    QString msg; // what failed
};
PirelAblakEredmeny pirelBejovoAblak(const PirelBeallitas& b, const QDate& today,
                                    const PirelHaladas& haladas = {}, QWidget* owner = nullptr);

// "Betöltés": windows one after the other while the user goes on (Kerdez
// asks after each complete window that did not reach today); a failed
// window ends the command with why. Refresh runs after every window.
Result<void> pirelBejovoParancs(const PirelHaladas& haladas, const std::function<void()>& refresh,
                                const PirelKerdez& kerdez);

// "Saját számla letöltés": downloads the own invoice of the number the user
// typed (trimmed, not empty); its key, 0 when none was made. Refused when a
// document of that number is here already or the service's user is missing.
Result<int> pirelSajatSzamlaLetolt(const QString& number);
