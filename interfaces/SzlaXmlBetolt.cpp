// The import of an invoice data document of the online invoice service as a received or own
// invoice.
#include "interfaces/SzlaXmlBetolt.h"

#include "documents/BizValaszto.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelValasz.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/data/OnlineStore.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlRecord>

namespace {

// The text of the first Name element within E, trimmed.
QString childValue(const PirelElem* e, const char* name) {
    return e ? e->value(QLatin1String(name)).trimmed() : QString();
}

const PirelElem* findElement(const PirelElem* e, const char* name) {
    return e ? e->find(QLatin1String(name)) : nullptr;
}

Decimal decimalOf(const QString& s) {
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

// The tax number as the customer table keeps it: 12345678-2-41.
QString taxNumberText(const PirelElem* tax) {
    const QString id = childValue(tax, "taxpayerId");
    if (id.isEmpty())
        return {};
    const QString vat = childValue(tax, "vatCode");
    const QString county = childValue(tax, "countyCode");
    return vat.isEmpty() || county.isEmpty()
               ? id
               : id + QLatin1Char('-') + vat + QLatin1Char('-') + county;
}

struct Partner {
    QString tax;  // formatted
    QString tax8; // its base
    QString community;
    QString name;
    QString country, postcode, city, street, place, number, building, staircase, floor, door, lot;
};

Partner readPartner(const PirelElem* info, bool inbound) {
    Partner p;
    const PirelElem* tax = findElement(info, inbound ? "supplierTaxNumber" : "customerTaxNumber");
    p.tax = taxNumberText(tax);
    p.tax8 = childValue(tax, "taxpayerId").left(8);
    p.community = childValue(info, "communityVatNumber");
    p.name = childValue(info, inbound ? "supplierName" : "customerName");
    const PirelElem* addr = findElement(info, inbound ? "supplierAddress" : "customerAddress");
    p.country = childValue(addr, "countryCode");
    p.postcode = childValue(addr, "postalCode");
    p.city = childValue(addr, "city");
    if (const PirelElem* simple = findElement(addr, "simpleAddress")) {
        p.street = childValue(simple, "additionalAddressDetail");
    } else {
        p.street = childValue(addr, "streetName");
        p.place = childValue(addr, "publicPlaceCategory");
        p.number = childValue(addr, "number");
        p.building = childValue(addr, "building");
        p.staircase = childValue(addr, "staircase");
        p.floor = childValue(addr, "floor");
        p.door = childValue(addr, "door");
        p.lot = childValue(addr, "lotNumber");
    }
    return p;
}

// The customer of the partner: by the tax number base, then by the
// community tax number, then by name and postal code; made otherwise. A
// customer found is used as it is.
int partnerCustomer(const Partner& p, int payment, const QString& currency) {
    if (p.tax8.size() == 8)
        if (const int c = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE "
                                                "LEFT(REPLACE(adoszam, '-', ''), 8) = ?"),
                                 {p.tax8}, 0);
            c > 0)
            return c;
    if (!p.community.isEmpty())
        if (const int c =
                sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE kozadoszam = ?"),
                       {p.community}, 0);
            c > 0)
            return c;
    if (const int c = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE ugyfel_nev = ? "
                                            "AND szla_irsz = ?"),
                             {p.name.left(80), p.postcode}, 0);
        c > 0)
        return c;
    masterdata::Ugyfel u;
    u.ugyfel_nev = p.name.left(80);
    u.szla_orsz = p.country.isEmpty() ? QStringLiteral("HU") : p.country;
    u.cim_orsz = u.szla_orsz;
    u.szla_irsz = p.postcode;
    u.szla_varos = p.city;
    u.szla_cim = p.street;
    u.szla_kozterulet = p.place;
    u.szla_hazszam = p.number;
    u.szla_epulet = p.building;
    u.szla_lepcsohaz = p.staircase;
    u.szla_szint = p.floor;
    u.szla_ajto = p.door;
    u.szla_hrsz = p.lot;
    u.adoszam = p.tax;
    u.kozadoszam = p.community;
    u.fiztip = payment;
    u.vat = currency;
    u.afas = true;
    masterdata::UgyfelStore().insertIn(u);
    return u.ugyfel;
}

// One line as the document store takes it. The unit price is the line's
// net amount (on a simplified invoice its gross amount, the price entered
// gross) over its quantity; when no price of six decimals gives the amount
// back, the line is taken as one unit of its amount, so the document's
// totals stay those of the invoice.
docdata::DocumentLine readDocumentLine(const PirelElem& l, bool simplified) {
    docdata::DocumentLine d;
    d.name = childValue(&l, "lineDescription").left(50);
    if (d.name.isEmpty())
        d.name = QStringLiteral("Tétel %1").arg(childValue(&l, "lineNumber"));
    QString unit = childValue(&l, "unitOfMeasureOwn");
    if (unit.isEmpty())
        unit = childValue(&l, "unitOfMeasure");
    d.unit = unit.left(25);
    Decimal qty = decimalOf(childValue(&l, "quantity"));
    Decimal rate;   // percent
    Decimal amount; // the line's net amount, or its gross one on a simplified invoice
    if (simplified) {
        // The rate whose VAT content the line states: c / (1 - c), to whole
        // percents; the line keeps its gross amount, as the invoice shows it.
        const Decimal content = decimalOf(childValue(&l, "vatContent"));
        if (!content.isZero())
            rate = (content * Decimal(100)).dividedBy(Decimal(1) - content, 0);
        amount = decimalOf(childValue(&l, "lineGrossAmountSimplified"));
        d.grossPrice = true;
    } else {
        rate = decimalOf(childValue(&l, "vatPercentage")) * Decimal(100);
        amount = decimalOf(childValue(&l, "lineNetAmount"));
    }
    if (qty.isZero() && !amount.isZero())
        qty = Decimal(1);
    Decimal price;
    if (!qty.isZero()) {
        price = amount.dividedBy(qty, 6);
        if ((qty * price).rounded(2) != amount.rounded(2)) {
            qty = Decimal(1);
            price = amount;
        }
    } else {
        price = decimalOf(childValue(&l, "unitPrice"));
    }
    d.quantity = qty;
    d.unitPrice = price;
    d.vatCode = importAfakod(rate.rounded(2));
    return d;
}

// The payment type whose online code is Method; the default one when none.
int paymentTypeCode(const QString& method) {
    if (!method.isEmpty())
        if (const int k = sqlInt(QStringLiteral("SELECT MIN(fiztip) FROM fiztip WHERE pirel = ?"),
                                 {method}, 0);
            k > 0)
            return k;
    return Beall.Alapfiztip > 0 ? Beall.Alapfiztip : 1;
}

const PirelElem* invoiceOf(const PirelValasz& doc) {
    const PirelElem* main = doc.root.find(QStringLiteral("invoiceMain"));
    if (!main)
        return nullptr;
    for (const PirelElem& c : main->children)
        if (c.name == QLatin1String("invoice"))
            return &c;
    return nullptr;
}

} // namespace

SzlaXmlEredmeny szlaXmlBetolt(const QByteArray& xml, bool inbound, bool ask, QWidget* owner) {
    SzlaXmlEredmeny out;
    const PirelValasz doc = pirelValaszElemez(xml);
    if (!doc.valid) {
        out.hiba = QStringLiteral("A számla adatai nem olvashatók: ") + doc.parseError;
        return out;
    }
    const PirelElem* invoice = invoiceOf(doc);
    if (!invoice) {
        out.hiba = QStringLiteral("Az adatok nem egy számlát írnak le (kötegelt módosító okirat?), "
                                  "nem került betöltésre.");
        return out;
    }
    const QString number = doc.value(QStringLiteral("invoiceNumber")).trimmed();
    const QDate issued =
        QDate::fromString(doc.value(QStringLiteral("invoiceIssueDate")).trimmed(), Qt::ISODate);
    if (number.isEmpty() || !issued.isValid()) {
        out.hiba = QStringLiteral("A számla sorszáma vagy kelte hiányzik, nem került betöltésre.");
        return out;
    }
    const PirelElem* head = findElement(invoice, "invoiceHead");
    const PirelElem* detail = findElement(head, "invoiceDetail");
    const Partner partner =
        readPartner(findElement(head, inbound ? "supplierInfo" : "customerInfo"), inbound);
    // The key of the record of imported invoices: the issuer's tax number base.
    const QString issuerTax8 =
        inbound ? partner.tax8
                : childValue(findElement(findElement(head, "supplierInfo"), "supplierTaxNumber"),
                             "taxpayerId")
                      .left(8);
    const bool simplified = childValue(detail, "invoiceCategory") == QLatin1String("SIMPLIFIED");
    const QString currency = childValue(detail, "currencyCode").isEmpty()
                                 ? QStringLiteral("HUF")
                                 : childValue(detail, "currencyCode");
    const Decimal rate = decimalOf(childValue(detail, "exchangeRate"));
    const QDate delivered =
        QDate::fromString(childValue(detail, "invoiceDeliveryDate").left(10), Qt::ISODate);
    bool reverse = false;
    for (const PirelElem* e : invoice->findAll(QStringLiteral("vatDomesticReverseCharge")))
        reverse = reverse || e->text.trimmed() == QLatin1String("true");

    onlinedata::OnlineStore online;
    if (online.downloaded(issuerTax8, number, inbound)) {
        out.megvolt = true;
        return out;
    }

    // Payment method and due date: asked before the transaction, never
    // while rows are locked.
    const QString method = childValue(detail, "paymentMethod");
    int payment = paymentTypeCode(method);
    const QString partnerName = partner.name.isEmpty() ? QStringLiteral("?") : partner.name;
    if (method.isEmpty() && ask) {
        TFiztip rec;
        if (const int k = valasztFiztip(payment, false, false, rec); k > 0)
            payment = k;
    }
    QDate due = QDate::fromString(childValue(detail, "paymentDate").left(10), Qt::ISODate);
    if (!due.isValid()) {
        due = issued;
        if (ask) {
            QDate chosen = serverDate();
            if (inpDate(chosen,
                        QStringLiteral("Fizetési határidő (%1: %2)").arg(partnerName, number)))
                due = chosen;
        }
    }
    Q_UNUSED(owner);

    QList<docdata::DocumentLine> lines;
    if (const PirelElem* ls = findElement(invoice, "invoiceLines"))
        for (const PirelElem& l : ls->children)
            if (l.name == QLatin1String("line"))
                lines << readDocumentLine(l, simplified);

    const DocKind kind = inbound ? DocKind::Received : DocKind::EditableInvoice;
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip(?)"), {toSql(kind)});
    // A failure: another workstation saved the invoice meanwhile, and the
    // draft made here is rolled back.
    const Result<void> saved = db::runTransactionResult(
        QStringLiteral("a letöltött számla mentése (%1)").arg(number), [&]() -> Result<void> {
            docdata::DocumentStore store;
            docdata::NewDocument nd;
            nd.kind = kind;
            nd.customer = partnerCustomer(partner, payment, currency);
            nd.reverseCharge = reverse;
            nd.user = Beall.Felhasznalo;
            const int key = store.create(nd, lines);
            if (!online.claimDownload(issuerTax8, number, inbound, key))
                return Failure();
            store.setSupplierNumber(key, number);
            store.setIssued(key, issued);
            store.setCurrency(key, currency.left(3), rate.isZero() ? Decimal(1) : rate);
            docdata::DocumentRead read = store.read(key);
            // Either rolls the unit back: nothing of the invoice stays.
            if (!read.ok())
                throw SqlError(read.error(), 0);
            std::optional<docdata::Document>& h = read.value();
            if (!h)
                throw SqlError(QStringLiteral("A letöltött számla nem menthető."), 0);
            h->paymentType = payment;
            h->paymentTypeName =
                sqlStr(QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE fiztip = ?"), {payment},
                       QString());
            h->fulfilled = delivered.isValid() ? delivered : issued;
            h->due = due;
            if (!store.saveHeader(*h).ok())
                throw SqlError(QStringLiteral("A letöltött számla nem menthető."), 0);
            online.logExchange(key, PirelSzamlaAdat, QString::fromUtf8(xml));
            out.szla = key;
            return {};
        });
    if (!saved.ok()) {
        out.szla = 0;
        out.megvolt = true;
    }
    return out;
}
