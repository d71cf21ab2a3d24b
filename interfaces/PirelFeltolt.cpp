// Reports one invoice to the online invoice service, with the checks around it.
#include "interfaces/PirelFeltolt.h"

#include "documents/ElolegKeres.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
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

// The document's header as stored now (an empty one when it is missing), or
// why its row cannot be read.
Result<docdata::Document> header(int szla) {
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    return read.value().value_or(docdata::Document{});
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

// Server mode: the maker's reporting script reports the invoice (Number:
// its number as printed).
Result<void> feltoltSzerver(int szla, const QString& tip, const QString& number) {
    const QString dir = tmpFolder();
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QFile::remove(QDir(dir).filePath(validFileName(number) + ".xml"));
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
        return {};
    return Failure(http.complete
                       ? QStringLiteral("Hiba a feltöltés közben (HTTP %1).").arg(http.status)
                       : pirelNincsValaszUzenet() + QStringLiteral(" ") + http.error);
}

// After a lost answer: the document takes the service's transaction when
// the service has the invoice. True: it did; false: nothing there, the
// invoice may be sent.
Result<bool> helyreallit(const PirelBeallitas& b, int szla) {
    const Result<docdata::Document> h = header(szla);
    if (!h.ok())
        return Failure(h.error());
    QDateTime since = h.value().reportAsked;
    if (!since.isValid())
        since = QDateTime::currentDateTime().addDays(-1);
    const Result<std::optional<QString>> found =
        pirelKorabbiFeltoltes(b, h.value().numberText, since);
    if (!found.ok())
        return Failure(found.error());
    if (!found.value())
        return false;
    const QString trid = *found.value();
    onlinedata::OnlineStore().setAccepted(szla, trid);
    // The status is asked at once; a failed question is asked again by the poll.
    (void)pirelStatuszLekerdez(b, szla, trid, true);
    return true;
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

// What an earlier attempt leaves to do.
enum class Tovabb {
    Kuld, // the invoice may be sent
    Kesz, // the document took the service's result: nothing to send
};

// Whether the invoice may be sent after a report whose answer was lost or a
// claim taken over from a workstation that died; a failure says why it must
// not be.
Result<Tovabb> szabadKuldeni(const PirelBeallitas& b, int szla, bool kuldesVolt) {
    QString leiras;
    QString trid;
    switch (pirelSzolgaltatasTartja(b, szla, leiras, &trid)) {
    case PirelTartja::Azonos:
        // The tax number's check reads the document first: a row the
        // program cannot read keeps its earlier state.
        if (const Result<void> checked = onlinedata::OnlineStore().markTaxNumberChecked(szla);
            !checked.ok())
            return Failure(checked.error());
        onlinedata::OnlineStore().setDone(szla, trid.left(30));
        return Tovabb::Kesz;
    case PirelTartja::Mas: {
        const QString msg =
            QStringLiteral("A NAV-nál ezen a számon másik számla van:\r\n") + leiras;
        onlinedata::OnlineStore().setMismatch(szla);
        pirelNaploz(szla, PirelElteres, msg, b);
        return Failure(msg);
    }
    case PirelTartja::Ismeretlen:
        return Failure(leiras);
    case PirelTartja::Nincs:
        break;
    }
    if (!kuldesVolt)
        return Tovabb::Kuld;
    // The service files an invoice only after processing it: one still being
    // processed shows in the transactions since the attempt.
    const Result<bool> megvan = helyreallit(b, szla);
    if (!megvan.ok())
        return Failure(megvan.error());
    return megvan.value() ? Tovabb::Kesz : Tovabb::Kuld;
}

// The claim went to another workstation: what it is doing with the
// document, read now.
Result<Feltoltes> masikJelenti(int szla) {
    const Result<docdata::Document> h = header(szla);
    if (!h.ok())
        return Failure(h.error());
    return Feltoltes{Feltoltes::MasikJelenti,
                     isNavSend(h.value().report, NavSend::Accepted)
                         ? QStringLiteral("A számlát egy másik munkaállomás már jelentette.")
                         : QStringLiteral("A számlát egy másik munkaállomás jelenti éppen.")};
}

Result<Feltoltes> feltoltHelyi(const PirelBeallitas& b, const docdata::Document& d,
                               const std::function<void(const QString&)>& checkFailed,
                               const std::optional<QString>& olvasott) {
    const int szla = d.key;
    // Without the technical user nothing can be signed: no request is sent.
    if (!pirelHitelesitesMegvan(b))
        return Failure(pirelNincsFelhasznaloUzenet());
    // The claim holds only against a state read before the decision to
    // send: a workstation that finished the report has released its claim,
    // and a claim made on the state read now would send the invoice again.
    const QString nav1 = olvasott ? *olvasott : d.report;
    if (!olvasott && isNavSend(nav1, NavSend::Accepted))
        return masikJelenti(szla);
    const QString jel = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const PirelFoglalt foglalt = pirelFoglal(szla, nav1, jel);
    if (foglalt == PirelFoglalt::Nem)
        return masikJelenti(szla);
    const Foglalas foglalas(szla, jel);
    const bool kuldesVolt = nav1 == QLatin1String(kPirelBizonytalan);
    if (kuldesVolt || foglalt == PirelFoglalt::Atvett) {
        const Result<Tovabb> tovabb = szabadKuldeni(b, szla, kuldesVolt);
        if (!tovabb.ok())
            return Failure(tovabb.error());
        if (tovabb.value() == Tovabb::Kesz)
            return Feltoltes{};
    }
    // Read again: the state may have moved on while the claim was taken.
    const Result<docdata::Document> h = header(szla);
    if (!h.ok())
        return Failure(h.error());
    PirelSzlaAdat adat;
    if (!pirelSzlaAdatBetolt(szla, h.value().booked, adat))
        return Failure();
    const QString operation = adat.head.value(QStringLiteral("operation")).toString();
    TXml xml;
    if (const Result<void> built = pirelSzlaXml(adat, xml); !built.ok()) {
        if (!checkFailed)
            return Failure(built.error());
        for (const QString& m : built.error().split(QStringLiteral("\r\n")))
            checkFailed(m);
        return Failure();
    }
    pirelNaploz(szla, PirelSzamlaXml, xml.GetXml(false), b);
    const QString dir = tmpFolder();
    if (!dir.isEmpty() && QDir().mkpath(dir))
        xml.Save(QDir(dir).filePath(validFileName(h.value().numberText) + ".xml"));

    PirelEredmeny te;
    const Result<QString> encoded = pirelTokenKer(b, szla, &te);
    const QString token = encoded.ok() ? pirelTokenVisszafejt(b, encoded.value()) : QString();
    if (token.isEmpty()) {
        // Why: no answer, the service's own refusal, or a token the exchange
        // key does not open.
        QString ok = encoded.error();
        if (encoded.ok())
            ok = QStringLiteral("a token nem fejthető vissza, ellenőrizze a cserekulcsot.");
        else if (te.answered && te.valasz.funcCode == QLatin1String("ERROR"))
            ok = te.valasz.errorCode + (te.valasz.message.isEmpty()
                                            ? QString()
                                            : QStringLiteral(": ") + te.valasz.message);
        if (ok.startsWith(QLatin1String("Hiba: ")))
            ok = ok.mid(6);
        return Failure(QStringLiteral("Hiba a token lekérés közben: ") + ok);
    }
    const QString invoice = base64Encode(xml.GetXml(true));
    // From here on the service may receive the invoice: until its answer is
    // read the document is marked sent-without-answer, and only while the
    // claim is still this workstation's.
    if (!pirelKuldesJelol(szla, jel))
        return masikJelenti(szla);
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelFeltoltes, szla, QString::fromLatin1(PirelService::ManageInvoice),
                  pirelManageInvoiceKeres(b, pirelKozosMost(), token, operation, invoice), &e);
    onlinedata::OnlineStore().markAsked(szla);
    if (!sent.ok()) {
        if (e.answered && e.valasz.funcCode == QLatin1String("ERROR"))
            return Failure(e.valasz.errorCode + (e.valasz.message.isEmpty()
                                                     ? QString()
                                                     : QStringLiteral(": ") + e.valasz.message));
        return Failure(sent.error());
    }
    return Feltoltes{};
}

} // namespace

Result<void> pirelEllenorizSzerver(int szla) {
    if (!elolegSzlaValaszt(szla))
        return Failure(
            sqlStr(QStringLiteral("SELECT pirelhiba_nev FROM pirelhiba WHERE pirelhiba = 26;"),
                   QString()));
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("CALL sp_pirelell(?)"), {szla});
    int code = 0;
    QString msg;
    if (!rows.isEmpty()) {
        const QSqlRecord& r = rows.first();
        code = r.value(0).isNull() ? 0 : r.value(0).toInt();
        msg = r.value(1).isNull() ? QString() : r.value(1).toString();
    }
    if (code < 0)
        return {};
    return Failure(msg);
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

Result<Feltoltes> pirelSzlaFeltolt(const PirelBeallitas& b, int szla,
                                   const std::function<void(const QString&)>& checkFailed,
                                   const std::optional<QString>& nav1) {
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    const QString tip = d ? toSql(d->kind, d->letterKind) : QString();
    if (tip.isEmpty() || isKindIn(tip, {DocKind::Offer, DocKind::Received, DocKind::Proforma}))
        return Failure();
    if (b.server) {
        const Result<void> sent = feltoltSzerver(szla, tip, d->numberText);
        if (!sent.ok())
            return Failure(sent.error());
        return Feltoltes{};
    }
    return feltoltHelyi(b, *d, checkFailed, nav1);
}

Result<std::optional<QString>> pirelKorabbiFeltoltes(const PirelBeallitas& b,
                                                     const QString& invoiceNumber,
                                                     const QDateTime& since) {
    // Clocks of workstation, database and service differ a little.
    const QDateTime from = since.toUTC().addSecs(-3600);
    const QDateTime to = QDateTime::currentDateTimeUtc().addSecs(600);
    for (int page = 1;; ++page) {
        const Result<PirelTranzakcioLista> found = pirelTranzakcioListaLekerdez(b, page, from, to);
        if (!found.ok())
            return Failure(found.error().isEmpty() ? pirelNincsValaszUzenet() : found.error());
        const PirelTranzakcioLista& lista = found.value();
        // Newest first: the lost upload is the latest one.
        for (auto it = lista.items.crbegin(); it != lista.items.crend(); ++it) {
            if (it->technicalAnnulment)
                continue;
            PirelEredmeny e;
            const Result<QString> sent = pirelKuld(
                b, PirelStatusz, -1, QString::fromLatin1(PirelService::QueryTransactionStatus),
                pirelStatuszKeres(b, pirelKozosMost(), it->transactionId, true), &e);
            if (!sent.ok())
                return Failure(sent.error().isEmpty() ? pirelNincsValaszUzenet() : sent.error());
            for (const PirelFeldolgozas& f : pirelFeldolgozasok(e.valasz)) {
                QByteArray data;
                if (!base64DecodeBytes(f.originalRequest, data))
                    continue;
                if (invoiceNumberOf(data) == invoiceNumber)
                    return std::optional<QString>(it->transactionId);
            }
        }
        if (page >= lista.availablePage)
            return std::optional<QString>();
    }
}

Result<void> pirelCurlEllenoriz() {
    const QString kovetkezmeny =
        QStringLiteral(", a helyes beállításig ne használja számla kiadásra a programot!");
    // Reporting cannot do without the service's address; the working folder
    // only keeps copies of the reported invoices, and none is kept while it
    // is not set.
    if (!pirelCimErvenyes(pirelBeallitasAkt().urlTemplate))
        return Failure(QStringLiteral("Érvénytelen Curl beállítás") + kovetkezmeny);
    if (!tmpFolder().isEmpty() && !QDir().mkpath(tmpFolder()))
        return Failure(QStringLiteral("Érvénytelen Curl export beállítás") + kovetkezmeny);
    windowServices().enableStatusPoll(true);
    return {};
}
