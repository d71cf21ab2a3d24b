// The status query of a report, with the answer that the invoice number is not unique settled.
#include "interfaces/PirelStatusz.h"

#include "foundation/app/MainWindowServices.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelEgyezes.h"
#include "interfaces/PirelValasz.h"
#include "interfaces/data/OnlineStore.h"

bool pirelStatuszLekerdez(const PirelBeallitas& b, int szla, const QString& transactionId,
                          QString& msg, bool force) {
    bool result = true;
    if (b.server && !force) {
        msg.clear();
    } else {
        onlinedata::OnlineStore().markAsked(szla);
        PirelEredmeny e;
        result = pirelKuld(b, PirelStatusz, szla,
                           QString::fromLatin1(PirelService::QueryTransactionStatus),
                           pirelStatuszKeres(b, pirelKozosMost(), transactionId), msg, &e);
        const auto results = pirelFeldolgozasok(e.valasz);
        if (result && szla > 0)
            if (const PirelUzenet* u = pirelSzamNemEgyediUzenet(results))
                result = pirelSzamNemEgyedi(b, szla, u->errorCode, u->message, msg);
    }
    windowServices().startListRefresh(3000);
    return result;
}

bool pirelStatuszLekerdez(int szla, const QString& transactionId, QString& msg, bool force) {
    return pirelStatuszLekerdez(pirelBeallitasAkt(), szla, transactionId, msg, force);
}
