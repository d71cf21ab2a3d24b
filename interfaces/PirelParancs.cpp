// The main window's online invoice commands and its status poll.
#include "interfaces/PirelParancs.h"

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
#include "master_data/data/Ugyfel.h"

#include <QSqlQuery>

namespace {

// The document's header as stored now; nothing when it is missing.
docdata::DocumentRead header(int szla) {
    return docdata::DocumentStore().read(szla);
}

} // namespace

PirelFeltoltVege pirelFeltoltParancs(int szla, const PirelKerdez& kerdez) {
    PirelFeltoltVege out;
    if (!Beall.Rendszergazda) {
        out.uzenetek << BizUzenet::hiba(QStringLiteral("Nincs jogosultság a művelethez."));
        return out;
    }
    const docdata::DocumentRead read = header(szla);
    if (!read.ok()) {
        out.uzenetek << BizUzenet::hiba(read.error());
        return out;
    }
    const std::optional<docdata::Document>& d = read.value();
    if (!d)
        return out;
    if (isNavSend(d->report, NavSend::Accepted)) {
        if (isNavResult(d->reportStatus, NavResult::Done)) {
            out.uzenetek << BizUzenet::hiba(
                QStringLiteral("A számla már fel lett töltve, be lett fogadva."));
            return out;
        }
        if (!kerdez({QStringLiteral("A számla egyszer már küldve lett. Megpróbálod újraküldeni?"),
                     QStringLiteral("Megerősítés")}))
            return out;
    }
    // Read again: the question above may have waited long.
    const docdata::DocumentRead readNow = header(szla);
    if (!readNow.ok()) {
        out.uzenetek << BizUzenet::hiba(readNow.error());
        return out;
    }
    const std::optional<docdata::Document>& now = readNow.value();
    if (!now)
        return out;
    if (now->booked) {
        // Each failed field check of the invoice data is a message of its
        // own, before the upload's.
        const Result<Feltoltes> sent = pirelSzlaFeltolt(
            pirelBeallitasAkt(), szla,
            [&out](const QString& m) { out.uzenetek << BizUzenet::hiba(m); }, now->report);
        if (!sent.ok()) {
            out.uzenetek << BizUzenet::hiba(QStringLiteral("Hiba a feltöltés közben:\r\n") +
                                            sent.error());
            return out;
        }
        // Another workstation holds the report: nothing failed, the user is
        // told what that workstation does with it.
        if (sent.value().allapot == Feltoltes::MasikJelenti)
            out.uzenetek << BizUzenet::info(sent.value().uzenet);
        return out;
    }
    out.konyvelni =
        kerdez({QStringLiteral("A feltöltéskor a számla zárása is megtörténik. Folytatod?"),
                QStringLiteral("Megerősítés")});
    return out;
}

Result<void> pirelStatuszParancs(int szla) {
    const docdata::DocumentRead read = header(szla);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    if (!d || !isNavSend(d->report, NavSend::Accepted))
        return Failure(QStringLiteral("Ez a számla még nincs feltöltve."));
    if (isNavResult(d->reportStatus, NavResult::Done))
        return Failure(QStringLiteral("Ez a számla már fel lett dolgozva."));
    const Result<void> asked = pirelStatuszLekerdez(szla, d->transaction, true);
    if (asked.ok())
        return {};
    // The status as the question left it: only an error status is told.
    const docdata::DocumentRead after = header(szla);
    if (!after.ok())
        return Failure(after.error());
    if (after.value() && isNavResult(after.value()->reportStatus, NavResult::Error))
        return asked;
    return Failure();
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

QString pirelAdoszamRendben() {
    return QStringLiteral("Adószám rendben.");
}

Result<bool> pirelAdoszamParancs(int ugyfel) {
    const QString adoszam =
        sqlStr(QStringLiteral("SELECT adoszam FROM ugyfel WHERE ugyfel = ?"), {ugyfel}, QString());
    const Result<TAdoszam> found = pirelAdoszamLekerdez(adoszam);
    if (!found.ok())
        return Failure(found.error());
    const TAdoszam& a = found.value();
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
