// Reports one invoice to the online invoice service, with the checks around it.
#include "interfaces/PirelFeltolt.h"

#include "documents/ElolegKeres.h"
#include "documents/Kozos.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/MakeXml.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelAdoszam.h"
#include "interfaces/PirelEgyezes.h"
#include "interfaces/PirelHttp.h"
#include "interfaces/PirelStatusz.h"
#include "interfaces/PirelSzlaXml.h"
#include "interfaces/data/OnlineStore.h"

#include <QDir>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QXmlStreamReader>

namespace {

QString keyNumberText(int k) {
    return QString::number(k);
}

QString szlaStr(int szla, const char* column) {
    // Column is one of this file's own literals.
    return sqlStr(QStringLiteral("SELECT ") + QLatin1String(column) +
                      QStringLiteral(" FROM szla WHERE szla = ?"),
                  {szla}, QString());
}

// The invoice number of an invoice data document; empty when it is none.
QString invoiceNumberOf(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("invoiceNumber"))
            return r.readElementText().trimmed();
    }
    return {};
}

QString tmpFolder() {
    const QString dir = Beall.Pirelutvonal.trimmed();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("Tmp"));
}

// Server mode: the maker's reporting script reports the invoice.
bool feltoltSzerver(int szla, const QString& tip, QString& msg) {
    const QString dir = tmpFolder();
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QFile::remove(QDir(dir).filePath(validFileName(szlaStr(szla, "szlastr")) + ".xml"));
    }
    QUrl url(Beall.Pirelserver_lnk.trimmed() + QStringLiteral("/manageinvoice.php"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("szla"), keyNumberText(szla));
    q.addQueryItem(QStringLiteral("id"), Beall.Pirelserver_id);
    q.addQueryItem(QStringLiteral("timestamp"),
                   QTime::currentTime().toString(QStringLiteral("HHmmss")));
    if (isKind(tip, DocKind::Cancelling))
        q.addQueryItem(QStringLiteral("sleep"), QStringLiteral("99"));
    url.setQuery(q);
    const PirelHttpValasz http = pirelGet(url.toString(QUrl::FullyEncoded), 10000, 60000);
    // Only a script that answered with success has taken the report; an
    // error page is no report.
    if (http.complete && http.status >= 200 && http.status < 300)
        return true;
    msg = http.complete ? QStringLiteral("Hiba a feltöltés közben (HTTP %1).").arg(http.status)
                        : pirelNincsValaszUzenet() + QStringLiteral(" ") + http.error;
    return false;
}

// After a lost answer: the document takes the service's transaction when
// the service has the invoice. Nincs: nothing there, the invoice may be sent.
PirelKorabbi helyreallit(const PirelBeallitas& b, int szla, QString& msg) {
    QDateTime since = QDateTime::fromString(
        sqlStr(QStringLiteral("SELECT DATE_FORMAT(pirelido, '%Y-%m-%dT%H:%i:%s') FROM szla "
                              "WHERE szla = ?"),
               {szla}, QString()),
        Qt::ISODate);
    if (!since.isValid())
        since = QDateTime::currentDateTime().addDays(-1);
    QString trid;
    const PirelKorabbi found = pirelKorabbiFeltoltes(b, szlaStr(szla, "szlastr"), since, trid, msg);
    if (found == PirelKorabbi::Megvan) {
        onlinedata::OnlineStore().setAccepted(szla, trid);
        QString statusMsg;
        pirelStatuszLekerdez(b, szla, trid, statusMsg, true);
    }
    return found;
}

// The claim of one report, released when the report is over (the row is
// gone even when this process dies: a claim of a closed connection counts
// as left behind).
class Foglalas {
public:
    Foglalas(int szla, QString jel) : szla_(szla), jel_(std::move(jel)) {}
    ~Foglalas() {
        try {
            onlinedata::OnlineStore().releaseClaim(szla_, jel_);
        } catch (...) {
            // A lost connection leaves a claim that the next report takes over.
        }
    }
    Foglalas(const Foglalas&) = delete;
    Foglalas& operator=(const Foglalas&) = delete;

private:
    int szla_;
    QString jel_;
};

// Whether the invoice may be sent after a report whose answer was lost or a
// claim taken over from a workstation that died. True: send it. False: it
// must not be sent (Msg says why, or is empty when the document took the
// service's result).
bool szabadKuldeni(const PirelBeallitas& b, int szla, bool kuldesVolt, QString& msg, bool& kesz) {
    QString leiras;
    QString trid;
    switch (pirelSzolgaltatasTartja(b, szla, leiras, &trid)) {
    case PirelTartja::Azonos:
        onlinedata::OnlineStore().setDone(szla, trid.left(30));
        onlinedata::OnlineStore().markTaxNumberChecked(szla);
        msg.clear();
        kesz = true;
        return false;
    case PirelTartja::Mas:
        msg = QStringLiteral("A NAV-nál ezen a számon másik számla van:\r\n") + leiras;
        onlinedata::OnlineStore().setMismatch(szla);
        pirelNaploz(szla, PirelElteres, msg, b);
        return false;
    case PirelTartja::Ismeretlen:
        msg = leiras;
        return false;
    case PirelTartja::Nincs:
        break;
    }
    if (!kuldesVolt)
        return true;
    // The service files an invoice only after processing it: one still being
    // processed shows in the transactions since the attempt.
    switch (helyreallit(b, szla, msg)) {
    case PirelKorabbi::Megvan:
        msg.clear();
        kesz = true;
        return false;
    case PirelKorabbi::Ismeretlen:
        return false;
    case PirelKorabbi::Nincs:
        break;
    }
    return true;
}

// The claim went to another workstation: what it is doing with the
// document, read now.
void masikJelenti(int szla, QString& msg, bool* masik) {
    if (masik)
        *masik = true;
    msg = isNavSend(szlaStr(szla, "nav1"), NavSend::Accepted)
              ? QStringLiteral("A számlát egy másik munkaállomás már jelentette.")
              : QStringLiteral("A számlát egy másik munkaállomás jelenti éppen.");
}

bool feltoltHelyi(const PirelBeallitas& b, int szla, QString& msg, QWidget* owner, bool csendes,
                  bool* masik) {
    // Without the technical user nothing can be signed: no request is sent.
    if (!pirelHitelesitesMegvan(b)) {
        msg = pirelNincsFelhasznaloUzenet();
        return false;
    }
    const QString nav1 = szlaStr(szla, "nav1");
    const QString jel = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const PirelFoglalt foglalt = pirelFoglal(szla, nav1, jel);
    if (foglalt == PirelFoglalt::Nem) {
        masikJelenti(szla, msg, masik);
        return false;
    }
    const Foglalas foglalas(szla, jel);
    const bool kuldesVolt = nav1 == QLatin1String(kPirelBizonytalan);
    if (kuldesVolt || foglalt == PirelFoglalt::Atvett) {
        bool kesz = false;
        if (!szabadKuldeni(b, szla, kuldesVolt, msg, kesz))
            return kesz;
    }
    PirelSzlaAdat adat;
    if (!pirelSzlaAdatBetolt(szla, szlaKonyvelt(szla), adat))
        return false;
    const QString operation = adat.head.value(QStringLiteral("operation")).toString();
    TXml xml;
    QStringList hibak;
    if (!pirelSzlaXml(adat, xml, owner, csendes ? &hibak : nullptr)) {
        if (csendes)
            msg = hibak.join(QStringLiteral("\r\n"));
        return false;
    }
    pirelNaploz(szla, PirelSzamlaXml, xml.GetXml(false), b);
    const QString dir = tmpFolder();
    if (!dir.isEmpty() && QDir().mkpath(dir))
        xml.Save(QDir(dir).filePath(validFileName(szlaStr(szla, "szlastr")) + ".xml"));

    QString encoded;
    PirelEredmeny te;
    const bool tokenValasz = pirelTokenKer(b, szla, encoded, &te);
    const QString token = tokenValasz ? pirelTokenVisszafejt(b, encoded) : QString();
    if (token.isEmpty()) {
        // Why: no answer, the service's own refusal, or a token the exchange
        // key does not open.
        QString ok = encoded;
        if (tokenValasz)
            ok = QStringLiteral("a token nem fejthető vissza, ellenőrizze a cserekulcsot.");
        else if (te.answered && te.valasz.funcCode == QLatin1String("ERROR"))
            ok = te.valasz.errorCode + (te.valasz.message.isEmpty()
                                            ? QString()
                                            : QStringLiteral(": ") + te.valasz.message);
        if (ok.startsWith(QLatin1String("Hiba: ")))
            ok = ok.mid(6);
        msg = QStringLiteral("Hiba a token lekérés közben: ") + ok;
        return false;
    }
    const QString invoice = base64Encode(xml.GetXml(true));
    // From here on the service may receive the invoice: until its answer is
    // read the document is marked sent-without-answer, and only while the
    // claim is still this workstation's.
    if (!pirelKuldesJelol(szla, jel)) {
        masikJelenti(szla, msg, masik);
        return false;
    }
    PirelEredmeny e;
    const bool ok =
        pirelKuld(b, PirelFeltoltes, szla, QString::fromLatin1(PirelService::ManageInvoice),
                  pirelManageInvoiceKeres(b, pirelKozosMost(), token, operation, invoice), msg, &e);
    if (!ok && e.answered && e.valasz.funcCode == QLatin1String("ERROR"))
        msg = e.valasz.errorCode +
              (e.valasz.message.isEmpty() ? QString() : QStringLiteral(": ") + e.valasz.message);
    onlinedata::OnlineStore().markAsked(szla);
    return ok;
}

} // namespace

int pirelEllenorizSzerver(int szla, QString& msg) {
    if (!elolegSzlaValaszt(szla)) {
        msg = sqlStr(QStringLiteral("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = 26;"),
                     QString());
        return 26;
    }
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("CALL sp_pirelell(?)"), {szla});
    int code = 0;
    msg.clear();
    if (!rows.isEmpty()) {
        const QSqlRecord& r = rows.first();
        code = r.value(0).isNull() ? 0 : r.value(0).toInt();
        msg = r.value(1).isNull() ? QString() : r.value(1).toString();
    }
    return code;
}

bool pirelKellSzerver(int szla) {
    return isYes(sqlStr(QStringLiteral("SELECT fn_kellpirel(?)"), {szla}, QString()));
}

PirelFoglalt pirelFoglal(int szla, const QString& nav1, const QString& jel) {
    const int r = onlinedata::OnlineStore().claim(szla, nav1, jel, kPirelFoglalasLejarat);
    return r == 1 ? PirelFoglalt::Igen : r == 2 ? PirelFoglalt::Atvett : PirelFoglalt::Nem;
}

bool pirelKuldesJelol(int szla, const QString& jel) {
    return onlinedata::OnlineStore().markSending(szla, jel);
}

bool pirelSzlaFeltolt(const PirelBeallitas& b, int szla, QString& msg, QWidget* owner, bool csendes,
                      bool* masikJelenti) {
    if (masikJelenti)
        *masikJelenti = false;
    const QString tip = szlaStr(szla, "szlatip");
    if (tip.isEmpty() || isKindIn(tip, {DocKind::Offer, DocKind::Received, DocKind::Proforma}))
        return false;
    if (b.server)
        return feltoltSzerver(szla, tip, msg);
    return feltoltHelyi(b, szla, msg, owner, csendes, masikJelenti);
}

PirelKorabbi pirelKorabbiFeltoltes(const PirelBeallitas& b, const QString& invoiceNumber,
                                   const QDateTime& since, QString& transactionId, QString& msg) {
    // Clocks of workstation, database and service differ a little.
    const QDateTime from = since.toUTC().addSecs(-3600);
    const QDateTime to = QDateTime::currentDateTimeUtc().addSecs(600);
    for (int page = 1;; ++page) {
        PirelTranzakcioLista lista;
        if (!pirelTranzakcioListaLekerdez(b, page, from, to, lista, msg)) {
            if (msg.isEmpty())
                msg = pirelNincsValaszUzenet();
            return PirelKorabbi::Ismeretlen;
        }
        // Newest first: the lost upload is the latest one.
        for (auto it = lista.items.crbegin(); it != lista.items.crend(); ++it) {
            if (it->technicalAnnulment)
                continue;
            PirelEredmeny e;
            QString reply;
            if (!pirelKuld(
                    b, PirelStatusz, -1, QString::fromLatin1(PirelService::QueryTransactionStatus),
                    pirelStatuszKeres(b, pirelKozosMost(), it->transactionId, true), reply, &e)) {
                msg = reply.isEmpty() ? pirelNincsValaszUzenet() : reply;
                return PirelKorabbi::Ismeretlen;
            }
            for (const PirelFeldolgozas& f : pirelFeldolgozasok(e.valasz)) {
                QByteArray data;
                if (!base64DecodeBytes(f.originalRequest, data))
                    continue;
                if (invoiceNumberOf(data) == invoiceNumber) {
                    transactionId = it->transactionId;
                    return PirelKorabbi::Megvan;
                }
            }
        }
        if (page >= lista.availablePage)
            return PirelKorabbi::Nincs;
    }
}

bool pirelCurlEllenoriz() {
    const QString kovetkezmeny =
        QStringLiteral(", a helyes beállításig ne használja számla kiadásra a programot!");
    // Reporting cannot do without the service's address; the working folder
    // only keeps copies of the reported invoices, and none is kept while it
    // is not set.
    if (!pirelCimErvenyes(pirelBeallitasAkt().urlTemplate)) {
        msgError(QStringLiteral("Érvénytelen Curl beállítás") + kovetkezmeny);
        return false;
    }
    if (!tmpFolder().isEmpty() && !QDir().mkpath(tmpFolder())) {
        msgError(QStringLiteral("Érvénytelen Curl export beállítás") + kovetkezmeny);
        return false;
    }
    windowServices().enableStatusPoll(true);
    return true;
}
