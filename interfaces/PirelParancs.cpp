// The main window's online invoice commands and its status poll.
#include "interfaces/PirelParancs.h"

#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlError.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelAdoszam.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelStatusz.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlQuery>

namespace {

// The document's header as stored now; nothing when it is missing.
std::optional<docdata::Document> header(int szla) {
    return docdata::DocumentStore().read(szla);
}

} // namespace

void pirelFeltoltParancs(int szla, QWidget* owner) {
    if (!Beall.Rendszergazda) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), owner);
        return;
    }
    const std::optional<docdata::Document> d = header(szla);
    if (!d)
        return;
    if (isNavSend(d->report, NavSend::Accepted)) {
        if (isNavResult(d->reportStatus, NavResult::Done)) {
            msgError(QStringLiteral("A számla már fel lett töltve, be lett fogadva."), owner);
            return;
        }
        if (!msgYesNo(QStringLiteral("A számla egyszer már küldve lett. Megpróbálod újraküldeni?"),
                      QStringLiteral("Megerősítés"), owner))
            return;
    }
    // Read again: the question above may have waited long.
    const std::optional<docdata::Document> now = header(szla);
    if (!now)
        return;
    if (now->booked) {
        const Result<Feltoltes> sent = pirelSzlaFeltolt(
            pirelBeallitasAkt(), szla, [owner](const QString& m) { msgError(m, owner); },
            now->report);
        if (!sent.ok()) {
            msgError(QStringLiteral("Hiba a feltöltés közben:\r\n") + sent.error(), owner);
            return;
        }
        // Another workstation holds the report: nothing failed, the user is
        // told what that workstation does with it.
        if (sent.value().allapot == Feltoltes::MasikJelenti)
            msgInfo(sent.value().uzenet, owner);
        return;
    }
    if (msgYesNo(QStringLiteral("A feltöltéskor a számla zárása is megtörténik. Folytatod?"),
                 QStringLiteral("Megerősítés"), owner))
        szlaKonyvel(szla, true, owner);
}

void pirelStatuszParancs(int szla, QWidget* owner) {
    const std::optional<docdata::Document> d = header(szla);
    if (!d || !isNavSend(d->report, NavSend::Accepted)) {
        msgError(QStringLiteral("Ez a számla még nincs feltöltve."), owner);
        return;
    }
    if (isNavResult(d->reportStatus, NavResult::Done)) {
        msgError(QStringLiteral("Ez a számla már fel lett dolgozva."), owner);
        return;
    }
    const Result<void> asked = pirelStatuszLekerdez(szla, d->transaction, true);
    // The status as the question left it.
    const std::optional<docdata::Document> after = header(szla);
    if (!asked.ok() && after && isNavResult(after->reportStatus, NavResult::Error) &&
        !asked.error().isEmpty())
        msgError(asked.error(), owner);
}

bool pirelKuldendoEgy() {
    if (pirelKuldFolyamatban())
        return false;
    // A modifying document waits while the invoice it modifies is still to
    // be reported: the service must have the original first.
    std::optional<docdata::DocumentRef> next;
    try {
        next = docdata::DocumentStore().nextToReport();
    } catch (const SqlError&) {
        // The next poll asks again.
        return false;
    }
    if (!next)
        return false;
    const int szla = next->key;
    const QString nav1 = next->report;
    // Reported again silently: the list shows what is still unreported.
    if (szla <= 0)
        return false;
    const Result<Feltoltes> sent = pirelSzlaFeltolt(pirelBeallitasAkt(), szla, {}, nav1);
    return sent.ok() && sent.value().allapot == Feltoltes::Kesz;
}

void pirelStatuszEgy() {
    if (pirelKuldFolyamatban())
        return;
    QSqlQuery q(mainDb());
    if (!q.exec(
            QStringLiteral("SELECT szla, trid FROM vw_pirelstatusz ORDER BY RAND() LIMIT 1;")) ||
        !q.next())
        return;
    const int szla = q.value(0).toInt();
    const QString trid = q.value(1).toString();
    q.finish();
    // A failed question is asked again at a later tick.
    if (szla > 0)
        (void)pirelStatuszLekerdez(szla, trid, false);
}

bool pirelAdoszamParancs(int ugyfel, QWidget* owner) {
    const QString adoszam =
        sqlStr(QStringLiteral("SELECT adoszam FROM ugyfel WHERE ugyfel = ?"), {ugyfel}, QString());
    const Result<TAdoszam> found = pirelAdoszamLekerdez(adoszam);
    if (!found.ok()) {
        adoszamHibaMutat(found.error(), owner);
        return false;
    }
    const TAdoszam& a = found.value();
    msgInfo(QStringLiteral("Adószám rendben."), owner);
    if (onlyDigits(adoszam).mid(8, 1) == QLatin1String("5"))
        return false;
    // The address comes from the service's answer: every value bound.
    masterdata::UgyfelStore().setCheckedAddress(ugyfel,
                                                {{QStringLiteral("szla_orsz"), a.orszag},
                                                 {QStringLiteral("szla_irsz"), a.irsz},
                                                 {QStringLiteral("szla_varos"), a.varos},
                                                 {QStringLiteral("szla_kozterulet"), a.kozterulet},
                                                 {QStringLiteral("szla_hazszam"), a.hazszam},
                                                 {QStringLiteral("szla_cim"), a.cim},
                                                 {QStringLiteral("szla_epulet"), a.epulet},
                                                 {QStringLiteral("szla_lepcsohaz"), a.lepcsohaz},
                                                 {QStringLiteral("szla_szint"), a.szint},
                                                 {QStringLiteral("szla_ajto"), a.ajto}});
    return true;
}
