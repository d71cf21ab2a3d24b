// The status query of a report, with the answer that the invoice number is not unique settled.
#include "interfaces/PirelStatusz.h"

#include "foundation/app/MainWindowServices.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelEgyezes.h"
#include "interfaces/PirelValasz.h"
#include "interfaces/data/OnlineStore.h"

namespace {

// Stamps the invoice as asked before anything is sent, so the stamp stays even when the transport
// then fails. The transport's error is returned as it is. Otherwise the processing results of the
// answer are searched for the not-unique message. If one is found, pirelSzamNemEgyedi settles it
// and its result becomes the result.
Result<void> statusAsked(const PirelBeallitas& b, int szla, const QString& transactionId) {
    onlinedata::OnlineStore().markAsked(szla);
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelStatusz, szla, QString::fromLatin1(PirelService::QueryTransactionStatus),
                  pirelStatuszKeres(b, pirelKozosMost(), transactionId), &e);
    if (!sent.ok())
        return Failure(sent.error());
    const QList<PirelFeldolgozas> results = pirelFeldolgozasok(e.valasz);
    // An invoice id of zero or below skips the settlement, so the query still succeeds whatever
    // the answer says.
    if (szla > 0)
        if (const PirelUzenet* u = pirelSzamNemEgyediUzenet(results))
            return pirelSzamNemEgyedi(b, szla, u->errorCode, u->message);
    return {};
}

} // namespace

Result<void> pirelStatuszLekerdez(const PirelBeallitas& b, int szla, const QString& transactionId,
                                  bool force) {
    // A default Result is a success, and that is what is returned when server mode suppresses the
    // query.
    Result<void> result;
    if (!b.server || force)
        result = statusAsked(b, szla, transactionId);
    // Armed whether or not the query ran or failed.
    windowServices().startListRefresh(3000);
    return result;
}

// Same query, using the current settings from pirelBeallitasAkt().
Result<void> pirelStatuszLekerdez(int szla, const QString& transactionId, bool force) {
    return pirelStatuszLekerdez(pirelBeallitasAkt(), szla, transactionId, force);
}
