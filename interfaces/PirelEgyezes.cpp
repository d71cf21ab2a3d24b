// Comparing a document with the invoice the online invoice service holds under its number.
#include "interfaces/PirelEgyezes.h"

#include "documents/data/DocumentStore.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/text/Digest.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelSzlaXml.h"
#include "interfaces/data/OnlineStore.h"

#include <QDate>
#include <QRegularExpression>

namespace {

QString keepDigits(const QString& s) {
    QString out;
    for (const QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// The text of the first Name element under the first Parent element.
QString textUnder(const PirelElem& root, const char* parent, const char* name) {
    const PirelElem* p = root.find(QLatin1String(parent));
    return p ? p->value(QLatin1String(name)).trimmed() : QString();
}

// The tax number's check reads the document first: a row the program cannot
// read keeps its earlier status.
Result<void> pirelNavKesz(int szla) {
    // Runs only for a document the service holds as this very one. The status becomes Done only
    // after the tax-number mark has succeeded.
    onlinedata::OnlineStore store;
    if (const Result<void> checked = store.markTaxNumberChecked(szla); !checked.ok())
        return checked;
    store.setStatus(szla, toSql(NavResult::Done));
    return {};
}

} // namespace

// An invoice that pirelValaszElemez cannot parse gives an extract with every field empty, which
// then differs from the document in each field the document fills. The customer's domestic tax
// number is preferred to the community VAT number, and the gross amount in the invoice currency to
// the HUF one.
PirelSzlaKivonat pirelKivonatXmlbol(const QByteArray& invoiceXml) {
    PirelSzlaKivonat k;
    const PirelValasz doc = pirelValaszElemez(invoiceXml);
    if (!doc.valid)
        return k;
    const PirelElem& r = doc.root;
    k.number = r.value(QStringLiteral("invoiceNumber")).trimmed();
    k.issueDate = r.value(QStringLiteral("invoiceIssueDate")).trimmed();
    k.supplierTax = textUnder(r, "supplierTaxNumber", "taxpayerId");
    if (const PirelElem* c = r.find(QStringLiteral("customerInfo"))) {
        const QString tax = textUnder(*c, "customerTaxNumber", "taxpayerId");
        k.customerTax =
            !tax.isEmpty() ? tax : c->value(QStringLiteral("communityVatNumber")).trimmed();
    }
    k.currency = r.value(QStringLiteral("currencyCode")).trimmed();
    QString gross = r.value(QStringLiteral("invoiceGrossAmount")).trimmed();
    if (gross.isEmpty())
        gross = r.value(QStringLiteral("invoiceGrossAmountHUF")).trimmed();
    k.gross = pirelTizedes(gross, 2);
    return k;
}

// A document the store cannot read is a failure. One whose invoice data views cannot be loaded is
// a success with an all-empty extract, so the comparison lists every datum the service holds. A
// missing header row is loaded as not booked.
Result<PirelSzlaKivonat> pirelKivonatSzlabol(int szla) {
    PirelSzlaKivonat k;
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    PirelSzlaAdat adat;
    if (!pirelSzlaAdatBetolt(szla, read.value() && read.value()->booked, adat))
        return k;
    const QSqlRecord& h = adat.head;
    auto str = [&h](const char* name) { return h.value(QLatin1String(name)).toString().trimmed(); };
    k.number = str("invoiceNumber");
    k.issueDate = h.value(QStringLiteral("invoiceIssueDate")).toDate().toString(Qt::ISODate);
    k.supplierTax = str("taxpayerId");
    // For a DOMESTIC customer, vtaxpayerId2 is taken when vvatCode is "4" and it is filled,
    // otherwise vtaxpayerId. For an OTHER customer the community VAT number is taken, but only
    // when unios is yes. Any other status leaves the customer tax empty.
    const QString status = str("customerVatStatus");
    if (status == QLatin1String("DOMESTIC"))
        k.customerTax = str("vvatCode") == QLatin1String("4") && !str("vtaxpayerId2").isEmpty()
                            ? str("vtaxpayerId2")
                            : str("vtaxpayerId");
    else if (status == QLatin1String("OTHER") && isYes(str("unios")))
        k.customerTax = str("communityVatNumber");
    k.currency = str("currencyCode");
    k.gross = pirelTizedes(adat.totals.value(QStringLiteral("invoiceGrossAmount")), 2);
    return k;
}

QStringList pirelElteresek(const PirelSzlaKivonat& sajat, const PirelSzlaKivonat& nav) {
    struct Field {
        const char* name;
        QString ours;
        QString theirs;
    };
    // Tax numbers compare by their first eight digits, so "12345678-2-41" and "12345678241" both
    // give "12345678" and match. The customer's number compares regardless of letter case, and the
    // other fields compare as exact text.
    const Field fields[] = {
        {"számlaszám", sajat.number, nav.number},
        {"kiállítás dátuma", sajat.issueDate, nav.issueDate},
        {"eladó adószáma", keepDigits(sajat.supplierTax).left(8),
         keepDigits(nav.supplierTax).left(8)},
        {"vevő adószáma", sajat.customerTax.toUpper(), nav.customerTax.toUpper()},
        {"pénznem", sajat.currency, nav.currency},
        {"bruttó összeg", sajat.gross, nav.gross},
    };
    QStringList out;
    // Each differing field gives one line, such as pénznem: a bizonylaton "HUF", a NAV-nál "EUR".
    for (const Field& f : fields)
        if (f.ours != f.theirs)
            out << QStringLiteral("%1: a bizonylaton \"%2\", a NAV-nál \"%3\"")
                       .arg(QString::fromUtf8(f.name), f.ours, f.theirs);
    return out;
}

PirelTartja pirelSzolgaltatasTartja(const PirelBeallitas& b, int szla, QString& leiras,
                                    QString* transactionId) {
    const Result<PirelSzlaKivonat> olvasott = pirelKivonatSzlabol(szla);
    if (!olvasott.ok()) {
        // Nothing is asked about a document the program cannot read.
        leiras = olvasott.error();
        return PirelTartja::Ismeretlen;
    }
    const PirelSzlaKivonat& sajat = olvasott.value();
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelSzamlaAdat, szla, QString::fromLatin1(PirelService::QueryInvoiceData),
                  pirelSzlaAdatKeres(b, pirelKozosMost(), sajat.number, false), &e);
    // When a valid service answer names an error code, leiras is that code with the service's
    // message. Otherwise it is the transport's text, and the no-answer message when even that is
    // empty.
    if (!sent.ok()) {
        leiras = e.answered && e.valasz.valid && !e.valasz.errorCode.isEmpty()
                     ? e.valasz.errorCode + QStringLiteral(": ") + e.valasz.message
                     : sent.error();
        if (leiras.isEmpty())
            leiras = pirelNincsValaszUzenet();
        return PirelTartja::Ismeretlen;
    }
    const PirelElem* result = e.valasz.root.find(QStringLiteral("invoiceDataResult"));
    // A successful answer without invoiceDataResult means the service holds nothing under the
    // number.
    if (!result)
        return PirelTartja::Nincs;
    // A compressed copy and an unreadable one both count as Mas, never as Azonos, so neither
    // caller confirms the document on them.
    if (result->value(QStringLiteral("compressedContentIndicator")).trimmed() ==
        QLatin1String("true")) {
        leiras = QStringLiteral("A NAV tömörítve tárolja a számot viselő számlát, az egyezés nem "
                                "ellenőrizhető.");
        return PirelTartja::Mas;
    }
    QByteArray data;
    if (!base64DecodeBytes(result->value(QStringLiteral("invoiceData")).trimmed(), data)) {
        leiras = QStringLiteral("A NAV válaszában a számla adatai nem olvashatók.");
        return PirelTartja::Mas;
    }
    const QStringList diff = pirelElteresek(sajat, pirelKivonatXmlbol(data));
    if (diff.isEmpty()) {
        // The transaction id is filled only on a match; on every other outcome the caller's string
        // is left as it was.
        if (transactionId)
            *transactionId = textUnder(*result, "auditData", "transactionId");
        return PirelTartja::Azonos;
    }
    leiras = diff.join(QStringLiteral("\r\n"));
    return PirelTartja::Mas;
}

Result<void> pirelSzamNemEgyedi(const PirelBeallitas& b, int szla, const QString& code,
                                const QString& text) {
    QString leiras;
    // Nincs is handled like Mas with its own reason, so a number the service called not unique but
    // now returns nothing for still ends as an error. Only Ismeretlen leaves the document
    // unchanged for the next poll.
    switch (pirelSzolgaltatasTartja(b, szla, leiras)) {
    case PirelTartja::Azonos:
        return pirelNavKesz(szla);
    case PirelTartja::Ismeretlen:
        return Failure(leiras);
    case PirelTartja::Nincs:
        leiras = QStringLiteral("A NAV ezen a számon most nem ad vissza számlát.");
        break;
    case PirelTartja::Mas:
        break;
    }
    // With code "C" and empty text the message is "C", a line break, the fixed sentence, then
    // leiras on the following lines.
    const QString msg =
        code + (text.isEmpty() ? QString() : QStringLiteral(": ") + text) +
        QStringLiteral("\r\nA NAV-nál ezen a számon tárolt számla nem ez a bizonylat:\r\n") +
        leiras;
    onlinedata::OnlineStore().setStatus(szla, toSql(NavResult::Error));
    pirelNaploz(szla, PirelElteres, msg, b);
    return Failure(msg);
}
