// The invoice data document the online invoice service receives for one invoice.
#include "interfaces/PirelSzlaXml.h"

#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The default namespace of the document; run() also uses it in the schemaLocation pair.
const char* const kDataNs = "http://schemas.nav.gov.hu/OSA/3.0/data";

// Patterns for formatFloatDelphi: quantities get four decimals, unit prices seven and amounts two.
// The leading # digits are optional and the 0 digits are always written.
const QString kFmtQty = QStringLiteral("#########0.0000");
const QString kFmtPrice = QStringLiteral("#########0.0000000");
const QString kFmtAmount = QStringLiteral("##########0.00");

// A null value and a column missing from the record both give an empty string, because
// QSqlRecord::value returns a null variant for an unknown name.
QString recordText(const QSqlRecord& r, const char* name) {
    const QVariant v = r.value(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}
// Amounts, quantities, prices and rates are read as the exact decimals the
// views give and written with the pattern's decimals, rounded half away
// from zero: the document carries the very figures the database holds.
Decimal decimalOf(const QSqlRecord& r, const char* name) {
    return Decimal::fromVariant(r.value(QLatin1String(name)));
}
// Null, missing or non-numeric values read as 0, so a check like modificationIndex < 1 catches
// them.
int recordInt(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toInt();
}
// A null or missing date gives an invalid QDate.
QDate recordDate(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toDate();
}
bool recordYes(const QSqlRecord& r, const char* name) {
    return isYes(recordText(r, name));
}

// The pattern is wrapped in ^(?: … )$ so that every alternative must match the whole string.
// Without the group, the anchors would bind only to the first and last alternatives. For example,
// "[1-5]" matches "2" but not "12". The expression is compiled on each call.
bool wildcardMatches(const QString& pattern, const QString& s) {
    const QRegularExpression re(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"));
    return re.match(s).hasMatch();
}

// The lines of a multi-line text joined with single blanks.
QString joinedToOneLine(const QString& s) {
    return joinLines(s, QStringLiteral(" ")).trimmed();
}

// Writes one invoice into the TXml it is given and, at the same time, collects the messages of the
// checks that fail. The document is written whole even when checks fail, so the caller decides by
// the list. It holds references to the data and the TXml, so both must outlive run().
class Writer {
public:
    Writer(const PirelSzlaAdat& a, TXml& x) : a_(a), x_(x) {}

    // The messages of the failed checks, in the order found.
    QStringList run();

private:
    // Only records the message. Writing goes on, so a single run reports every failure it finds.
    void fail(const QString& msg) { errors_.append(msg); }
    void taxNumber(const QString& node, const QString& id, const QString& vat,
                   const QString& county) {
        x_.AddNode(node);
        x_.AddStr(QStringLiteral("base:taxpayerId"), id);
        x_.AddStr(QStringLiteral("base:vatCode"), vat);
        x_.AddStr(QStringLiteral("base:countyCode"), county);
        x_.FinishNode();
    }
    // Opens two nodes (the given one and simpleAddress), so it closes two.
    void address(const QString& node, const QString& country, const QString& postal,
                 const QString& city, const QString& street) {
        x_.AddNode(node);
        x_.AddNode(QStringLiteral("base:simpleAddress"));
        x_.AddStr(QStringLiteral("base:countryCode"), country);
        x_.AddStr(QStringLiteral("base:postalCode"), postal);
        x_.AddStr(QStringLiteral("base:city"), city);
        x_.AddStr(QStringLiteral("base:additionalAddressDetail"), street);
        x_.FinishNode();
        x_.FinishNode();
    }
    // Only one generic message is given, whichever part is wrong. The id must have exactly 8
    // digits once non-digits are dropped; the VAT code must be one digit from 1 to 5; the county
    // must be two digits. For example, "12345678", "2", "07" passes, while a 7-digit id fails.
    void checkTaxNumber(const QString& id, const QString& vat, const QString& county) {
        if (onlyDigits(id).trimmed().size() != 8 ||
            !wildcardMatches(QStringLiteral("[1-5]"), vat) ||
            !wildcardMatches(QStringLiteral("[0-9]{2}"), county))
            fail(QStringLiteral("Nem megfelelő adószám"));
    }
    // Each part is checked separately, so one bad address can add up to four messages. A postal
    // code needs 3 to 10 upper-case letters, digits, blanks or hyphens, and must begin and end
    // with a letter or digit: "1234" passes, while "12" and lower-case codes fail.
    void checkAddress(const QString& country, const QString& postal, const QString& city,
                      const QString& street) {
        if (!wildcardMatches(QStringLiteral("[A-Z]{2}"), country))
            fail(QStringLiteral("Nem megfelelő országkód a címben"));
        if (!wildcardMatches(QStringLiteral("[A-Z0-9][A-Z0-9\\s\\-]{1,8}[A-Z0-9]"), postal))
            fail(QStringLiteral("Nem megfelelő irányítószám a címben"));
        if (city.trimmed().isEmpty())
            fail(QStringLiteral("Nem megfelelő település a címben"));
        if (street.trimmed().isEmpty())
            fail(QStringLiteral("Nem megfelelő vevő cím"));
    }
    void exact(const QString& name, const QString& format, const Decimal& v) {
        x_.AddStr(name, formatFloatDelphi(format, v));
    }
    void amount(const QString& name, const Decimal& v) { exact(name, kFmtAmount, v); }
    // All three conditions must hold. Because the status must be OTHER, this never overlaps the
    // DOMESTIC branch in customer().
    bool euCustomer() const {
        const QSqlRecord& h = a_.head;
        return recordText(h, "customerVatStatus") == QLatin1String("OTHER") &&
               recordYes(h, "unios") && !recordText(h, "communityVatNumber").isEmpty();
    }
    // True if any line's exemption case, trimmed and upper-cased, is KBAET or KBAUK.
    bool intraCommunity() const {
        for (const QSqlRecord& l : a_.lines) {
            const QString e = recordText(l, "vatExemption").trimmed().toUpper();
            if (e == QLatin1String("KBAET") || e == QLatin1String("KBAUK"))
                return true;
        }
        return false;
    }
    void vatRate(const QSqlRecord& r, bool alwaysPercentage);
    void head();
    void supplier();
    void customer();
    void detail();
    void lines();
    void line(const QSqlRecord& l, int number);
    void summary();
    void checkAmounts();

    const PirelSzlaAdat& a_;
    TXml& x_;
    QStringList errors_;
    // Both flags are set at the start of run(). line(), lines() and checkAmounts() read them, so
    // they must be set before head() is called.
    bool modification_ = false;
    bool dataOnly_ = false;
};

// Picks the one element that states a rate. A forced percentage, or any rate above zero, wins over
// an exemption case. Otherwise the mode from pirelAfaModja picks exemption, out of scope, margin
// scheme, domestic reverse charge, or a plain percentage.
void Writer::vatRate(const QSqlRecord& r, bool alwaysPercentage) {
    const Decimal pct = decimalOf(r, "vatPercentage");
    if (alwaysPercentage || pct > Decimal()) {
        amount(QStringLiteral("vatPercentage"), pct);
        return;
    }
    const QString eset = recordText(r, "vatExemption").trimmed();
    switch (pirelAfaModja(recordInt(r, "afakod"), eset)) {
    case PirelAfaMod::Mentes:
    case PirelAfaMod::HatalyonKivul: {
        // The mode is computed again here only to tell apart the two cases that share this branch.
        const bool mentes = pirelAfaModja(recordInt(r, "afakod"), eset) == PirelAfaMod::Mentes;
        x_.AddNode(mentes ? QStringLiteral("vatExemption") : QStringLiteral("vatOutOfScope"));
        x_.AddStr(QStringLiteral("case"), eset);
        // The reason is cut to 200 characters. The case is written untrimmed only after trimming
        // above, so it is the trimmed text.
        x_.AddStr(QStringLiteral("reason"), recordText(r, "vatExemption_reason").left(200));
        x_.FinishNode();
        return;
    }
    case PirelAfaMod::Kulonbozeti:
        x_.AddStr(QStringLiteral("marginSchemeIndicator"), recordText(r, "marginSchemeIndicator"));
        return;
    case PirelAfaMod::Forditott:
        x_.AddBool(QStringLiteral("vatDomesticReverseCharge"), true);
        return;
    case PirelAfaMod::Szazalek:
        // A 0 % rate without a case is a rate of 0 %: the element must
        // never stay empty.
        amount(QStringLiteral("vatPercentage"), pct);
        return;
    }
}

// The invoice type decides the shape of the document. An empty type, or any type that is not a
// substring of "SE", counts as a modification: "S", "E" and "SE" do not, while "M" does. A
// data-modifying type leaves out the lines and the sum checks.
QStringList Writer::run() {
    const QSqlRecord& h = a_.head;
    const QString tip = recordText(h, "szlatip");
    modification_ = tip.isEmpty() || !QStringLiteral("SE").contains(tip);
    dataOnly_ = isKind(tip, DocKind::DataModifying);

    x_.AddHeader(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    x_.AddNode(
        QStringLiteral("InvoiceData"),
        QStringLiteral("xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"%1 invoiceData.xsd\" "
                       "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\" "
                       "xmlns:base=\"http://schemas.nav.gov.hu/OSA/3.0/base\"")
            .arg(QLatin1String(kDataNs)));
    // A draft gets its number at booking; without one there is nothing the
    // service could file the data under.
    if (recordText(h, "invoiceNumber").trimmed().isEmpty())
        fail(QStringLiteral("Hiányzó számlaszám"));
    // The number is written even when empty, so that the rest of the checks still run and report
    // together.
    x_.AddStr(QStringLiteral("invoiceNumber"), recordText(h, "invoiceNumber"));
    x_.AddDate(QStringLiteral("invoiceIssueDate"), recordDate(h, "invoiceIssueDate"));
    x_.AddStr(QStringLiteral("completenessIndicator"), QStringLiteral("false"));
    x_.AddNode(QStringLiteral("invoiceMain"));
    x_.AddNode(QStringLiteral("invoice"));
    // Only modifications carry the reference to the invoice they change.
    if (modification_) {
        const QString original = recordText(h, "originalInvoiceNumber");
        // The service files a modification under its original's number.
        if (original.trimmed().isEmpty())
            fail(QStringLiteral("A módosító bizonylaton nincs megadva az eredeti számla száma."));
        if (recordInt(h, "modificationIndex") < 1)
            fail(QStringLiteral("A módosító bizonylatnak még nincs módosítási sorszáma."));
        x_.AddNode(QStringLiteral("invoiceReference"));
        x_.AddStr(QStringLiteral("originalInvoiceNumber"), original);
        // True when the original number is empty, or when the flag says so.
        x_.AddStr(QStringLiteral("modifyWithoutMaster"),
                  original.isEmpty() || recordYes(h, "modifyWithoutMaster")
                      ? QStringLiteral("true")
                      : QStringLiteral("false"));
        x_.AddInt(QStringLiteral("modificationIndex"), recordInt(h, "modificationIndex"));
        x_.FinishNode();
    }
    // Order matters. The head comes before the lines and the summary. checkAmounts writes nothing,
    // so it can run last, just before the three nodes opened here are closed.
    head();
    if (!dataOnly_)
        lines();
    summary();
    checkAmounts();
    x_.FinishNode(); // invoice
    x_.FinishNode(); // invoiceMain
    x_.FinishNode(); // InvoiceData
    return errors_;
}

void Writer::head() {
    x_.AddNode(QStringLiteral("invoiceHead"));
    supplier();
    customer();
    detail();
    x_.FinishNode();
}

// The tax number is written first and checked afterwards, so a bad number still appears in the
// document.
void Writer::supplier() {
    const QSqlRecord& h = a_.head;
    x_.AddNode(QStringLiteral("supplierInfo"));
    taxNumber(QStringLiteral("supplierTaxNumber"), recordText(h, "taxpayerId"),
              recordText(h, "vatCode"), recordText(h, "countyCode"));
    checkTaxNumber(recordText(h, "taxpayerId"), recordText(h, "vatCode"),
                   recordText(h, "countyCode"));
    // On a supply to a taxable person of another member state the supplier
    // names its own community VAT number too; an exempt intra-community
    // supply cannot go without it.
    const QString eu = recordText(h, "tcommunityVatNumber");
    // Either an EU customer or any intra-community exempt line requires the supplier's community
    // VAT number. The number must be two capitals followed by 2 to 13 capitals or digits. It is
    // written only in that case.
    if (euCustomer() || intraCommunity()) {
        if (!wildcardMatches(QStringLiteral("[A-Z]{2}[0-9A-Z]{2,13}"), eu))
            fail(QStringLiteral("Nem megfelelő közösségi adószám (eladó)"));
        x_.AddStr(QStringLiteral("communityVatNumber"), eu);
    }
    x_.AddStr(QStringLiteral("supplierName"), recordText(h, "supplierName"));
    address(QStringLiteral("supplierAddress"), recordText(h, "countryCode"),
            recordText(h, "postalCode"), recordText(h, "city"), recordText(h, "tstreetName"));
    checkAddress(recordText(h, "countryCode"), recordText(h, "postalCode"), recordText(h, "city"),
                 recordText(h, "tstreetName"));
    // An empty account is allowed and is written as an empty element. Anything else must match one
    // of the three patterns: 8-8-8 digits, 8-8 digits, or an IBAN-like form.
    const QString bank = bankszamlaFormaz(recordText(h, "supplierBankAccountNumber"));
    if (!bank.isEmpty() &&
        !wildcardMatches(QStringLiteral("[0-9]{8}[-][0-9]{8}[-][0-9]{8}|[0-9]{8}[-][0-9]{8}|"
                                        "[A-Z]{2}[0-9]{2}[0-9A-Za-z]{11,30}"),
                         bank))
        fail(QStringLiteral("Nem megfelelő bankszámlaszám"));
    x_.AddStr(QStringLiteral("supplierBankAccountNumber"), bank);
    x_.FinishNode();
}

// At most one VAT data block is written: a community number for an EU customer, or a Hungarian tax
// number for DOMESTIC. Other statuses, private persons among them, get none. Name and address
// follow for everyone except private persons.
void Writer::customer() {
    const QSqlRecord& h = a_.head;
    const QString status = recordText(h, "customerVatStatus");
    x_.AddNode(QStringLiteral("customerInfo"));
    x_.AddStr(QStringLiteral("customerVatStatus"), status);
    if (euCustomer()) {
        x_.AddNode(QStringLiteral("customerVatData"));
        x_.AddStr(QStringLiteral("communityVatNumber"), recordText(h, "communityVatNumber"));
        x_.FinishNode();
    } else if (status == QLatin1String("DOMESTIC")) {
        x_.AddNode(QStringLiteral("customerVatData"));
        // With VAT code 4, customerTaxNumber is built by hand from the …2 columns, and the
        // member's own number is nested inside it. Only the group's number is checked. Without a
        // group number the block stays empty and the message is recorded.
        if (recordInt(h, "vvatCode") == 4) {
            // A VAT group member is reported under the group's number; a
            // member without it would leave the tax number out.
            if (recordText(h, "vtaxpayerId2").isEmpty()) {
                fail(QStringLiteral("Nem megfelelő adószám"));
            } else {
                x_.AddNode(QStringLiteral("customerTaxNumber"));
                x_.AddStr(QStringLiteral("base:taxpayerId"), recordText(h, "vtaxpayerId2"));
                x_.AddStr(QStringLiteral("base:vatCode"), recordText(h, "vvatCode2"));
                x_.AddStr(QStringLiteral("base:countyCode"), recordText(h, "vcountyCode2"));
                taxNumber(QStringLiteral("groupMemberTaxNumber"), recordText(h, "vtaxpayerId"),
                          recordText(h, "vvatCode"), recordText(h, "vcountyCode"));
                x_.FinishNode();
                checkTaxNumber(recordText(h, "vtaxpayerId2"), recordText(h, "vvatCode2"),
                               recordText(h, "vcountyCode2"));
            }
        } else {
            taxNumber(QStringLiteral("customerTaxNumber"), recordText(h, "vtaxpayerId"),
                      recordText(h, "vvatCode"), recordText(h, "vcountyCode"));
            checkTaxNumber(recordText(h, "vtaxpayerId"), recordText(h, "vvatCode"),
                           recordText(h, "vcountyCode"));
        }
        x_.FinishNode();
    }
    if (status != QLatin1String("PRIVATE_PERSON")) {
        x_.AddStr(QStringLiteral("customerName"), recordText(h, "customerName"));
        address(QStringLiteral("customerAddress"), recordText(h, "vcountryCode"),
                recordText(h, "vpostalCode"), recordText(h, "vcity"), recordText(h, "vstreetName"));
        checkAddress(recordText(h, "vcountryCode"), recordText(h, "vpostalCode"),
                     recordText(h, "vcity"), recordText(h, "vstreetName"));
    }
    x_.FinishNode();
}

void Writer::detail() {
    const QSqlRecord& h = a_.head;
    x_.AddNode(QStringLiteral("invoiceDetail"));
    x_.AddStr(QStringLiteral("invoiceCategory"), recordText(h, "invoiceCategory"));
    x_.AddDate(QStringLiteral("invoiceDeliveryDate"), recordDate(h, "invoiceDeliveryDate"));
    x_.AddStr(QStringLiteral("invoiceDeliveryPeriodStart"),
              recordText(h, "invoiceDeliveryPeriodStart"));
    x_.AddStr(QStringLiteral("invoiceDeliveryPeriodEnd"),
              recordText(h, "invoiceDeliveryPeriodEnd"));
    x_.AddDate(QStringLiteral("invoiceAccountingDeliveryDate"),
               recordDate(h, "invoiceAccountingDeliveryDate"));
    x_.AddBool(QStringLiteral("periodicalSettlement"), recordYes(h, "periodicalSettlement"));
    x_.AddBool(QStringLiteral("smallBusinessIndicator"), recordYes(h, "smallBusinessIndicator"));
    x_.AddStr(QStringLiteral("currencyCode"), recordText(h, "currencyCode"));
    // Six decimals, as the schema allows: a rate quoted for 100 units and
    // divided loses nothing.
    x_.AddStr(QStringLiteral("exchangeRate"),
              pirelTizedes(h.value(QStringLiteral("exchangeRate")), 6));
    x_.AddStr(QStringLiteral("paymentMethod"), recordText(h, "paymentMethod"));
    x_.AddDate(QStringLiteral("paymentDate"), recordDate(h, "paymentDate"));
    x_.AddBool(QStringLiteral("cashAccountingIndicator"), recordYes(h, "cashAccountingIndicator"));
    x_.AddStr(QStringLiteral("invoiceAppearance"), recordText(h, "invoiceAppearance"));
    // Each group is written only when its value is non-empty. If all are empty, an empty
    // conventionalInvoiceInfo node remains.
    if (recordInt(h, "vankiegadat") == 1) {
        x_.AddNode(QStringLiteral("conventionalInvoiceInfo"));
        const char* const groups[][2] = {{"orderNumbers", "orderNumber"},
                                         {"contractNumbers", "contractNumber"},
                                         {"ekaerIds", "ekaerId"}};
        // Each pair is (wrapper element, inner element). The inner element's name is also the
        // column it is read from.
        for (const auto& g : groups) {
            const QString v = recordText(h, g[1]);
            if (v.isEmpty())
                continue;
            x_.AddNode(QLatin1String(g[0]));
            x_.AddStr(QLatin1String(g[1]), v);
            x_.FinishNode();
        }
        x_.FinishNode();
    }
    // Written only when there is a value. The lines of the value are joined with blanks and cut to
    // 450 characters; the name and description are written as they are.
    if (!recordText(h, "dataValue").trimmed().isEmpty()) {
        x_.AddNode(QStringLiteral("additionalInvoiceData"));
        x_.AddStr(QStringLiteral("dataName"), recordText(h, "dataName"));
        x_.AddStr(QStringLiteral("dataDescription"), recordText(h, "dataDescription"));
        x_.AddStr(QStringLiteral("dataValue"),
                  joinLines(recordText(h, "dataValue"), QStringLiteral(" ")).left(450));
        x_.FinishNode();
    }
    x_.FinishNode();
}

// Lines are numbered from 1 in the order of a_.lines, which the loader sorts by lineNumber.
void Writer::lines() {
    x_.AddNode(QStringLiteral("invoiceLines"));
    x_.AddStr(QStringLiteral("mergedItemIndicator"), QStringLiteral("false"));
    int n = 0;
    for (const QSqlRecord& l : a_.lines)
        line(l, ++n);
    x_.FinishNode();
}

void Writer::line(const QSqlRecord& l, int number) {
    x_.AddNode(QStringLiteral("line"));
    x_.AddInt(QStringLiteral("lineNumber"), number);
    // For example, a lineNumberBase of 3 makes this document's first line reference 4. Every line
    // is marked CREATE.
    if (modification_) {
        x_.AddNode(QStringLiteral("lineModificationReference"));
        // New lines continue the numbering of the original and of the
        // modifications booked before this one.
        x_.AddInt(QStringLiteral("lineNumberReference"),
                  recordInt(a_.head, "lineNumberBase") + number);
        x_.AddStr(QStringLiteral("lineOperation"), QStringLiteral("CREATE"));
        x_.FinishNode();
    }
    if (recordYes(l, "advanceIndicator")) {
        x_.AddNode(QStringLiteral("advanceData"));
        x_.AddBool(QStringLiteral("advanceIndicator"), true);
        if (!recordText(l, "advanceOriginalInvoice").isEmpty()) {
            x_.AddNode(QStringLiteral("advancePaymentData"));
            x_.AddStr(QStringLiteral("advanceOriginalInvoice"),
                      recordText(l, "advanceOriginalInvoice"));
            x_.AddDate(QStringLiteral("advancePaymentDate"), recordDate(l, "advancePaymentDate"));
            // The service takes at most six decimals.
            x_.AddStr(QStringLiteral("advanceExchangeRate"),
                      pirelTizedes(l.value(QStringLiteral("advanceExchangeRate")), 6, true));
            x_.FinishNode();
        }
        x_.FinishNode();
    }
    // termekkodTisztit clears both values when the code is unusable. The empty category then
    // leaves productCodes out.
    QString category = recordText(l, "productCodeCategory");
    QString value = recordText(l, "productCodeValue");
    termekkodTisztit(category, value);
    if (!category.isEmpty()) {
        x_.AddNode(QStringLiteral("productCodes"));
        x_.AddNode(QStringLiteral("productCode"));
        x_.AddStr(QStringLiteral("productCodeCategory"), category);
        // An own code goes in its own element; the others follow the
        // service's code pattern.
        x_.AddStr(category == QLatin1String("OWN") ? QStringLiteral("productCodeOwnValue")
                                                   : QStringLiteral("productCodeValue"),
                  value);
        x_.FinishNode();
        x_.FinishNode();
    }
    // Any non-empty text in the column gives true.
    x_.AddStr(QStringLiteral("lineExpressionIndicator"),
              recordText(l, "lineExpressionIndicator").isEmpty() ? QStringLiteral("false")
                                                                 : QStringLiteral("true"));
    x_.AddStr(QStringLiteral("lineNatureIndicator"), recordText(l, "lineNatureIndicator").isEmpty()
                                                         ? QStringLiteral("PRODUCT")
                                                         : recordText(l, "lineNatureIndicator"));
    x_.AddStr(QStringLiteral("lineDescription"),
              joinedToOneLine(recordText(l, "lineDescription")).left(512));
    exact(QStringLiteral("quantity"), kFmtQty, decimalOf(l, "quantity"));
    // A missing unit becomes OWN. Only then is the own unit written, cut to 50 characters.
    QString unit = recordText(l, "unitOfMeasure");
    if (unit.isEmpty())
        unit = QStringLiteral("OWN");
    x_.AddStr(QStringLiteral("unitOfMeasure"), unit);
    if (unit == QLatin1String("OWN"))
        x_.AddStr(QStringLiteral("unitOfMeasureOwn"), recordText(l, "unitOfMeasureOwn").left(50));
    exact(QStringLiteral("unitPrice"), kFmtPrice, decimalOf(l, "unitPrice"));
    exact(QStringLiteral("unitPriceHUF"), kFmtPrice, decimalOf(l, "unitPriceHUF"));
    x_.AddNode(QStringLiteral("lineAmountsNormal"));
    x_.AddNode(QStringLiteral("lineNetAmountData"));
    amount(QStringLiteral("lineNetAmount"), decimalOf(l, "lineNetAmount"));
    amount(QStringLiteral("lineNetAmountHUF"), decimalOf(l, "lineNetAmountHUF"));
    x_.FinishNode();
    x_.AddNode(QStringLiteral("lineVatRate"));
    // Lines never force a percentage, so an exempt line states its case.
    vatRate(l, false);
    x_.FinishNode();
    x_.AddNode(QStringLiteral("lineVatData"));
    amount(QStringLiteral("lineVatAmount"), decimalOf(l, "lineVatAmount"));
    amount(QStringLiteral("lineVatAmountHUF"), decimalOf(l, "lineVatAmountHUF"));
    x_.FinishNode();
    x_.AddNode(QStringLiteral("lineGrossAmountData"));
    amount(QStringLiteral("lineGrossAmountNormal"), decimalOf(l, "lineGrossAmountNormal"));
    amount(QStringLiteral("lineGrossAmountNormalHUF"), decimalOf(l, "lineGrossAmountNormalHUF"));
    x_.FinishNode();
    x_.FinishNode(); // lineAmountsNormal
    x_.AddBool(QStringLiteral("intermediatedService"), recordYes(l, "intermediatedService"));
    x_.AddBool(QStringLiteral("depositIndicator"), recordYes(l, "depositIndicator"));
    x_.AddBool(QStringLiteral("netaDeclaration"), recordYes(l, "netaDeclaration"));
    // The column may be absent from the line's view, so its presence is tested first. Values of 5
    // characters or fewer are not sent.
    if (l.indexOf(QStringLiteral("adattorlokod")) >= 0 &&
        recordText(l, "adattorlokod").size() > 5) {
        x_.AddNode(QStringLiteral("additionalLineData"));
        x_.AddStr(QStringLiteral("dataName"), QStringLiteral("A10000_VEGLEGES_ADATTORLO_KOD"));
        x_.AddStr(QStringLiteral("dataDescription"), QStringLiteral("Adattorlo kod"));
        x_.AddStr(QStringLiteral("dataValue"), recordText(l, "adattorlokod"));
        x_.FinishNode();
    }
    x_.FinishNode();
}

// One summaryByVatRate per row of a_.rates, in afakod order, followed by the net and VAT totals
// inside summaryNormal. The gross totals go in the separate sibling summaryGrossData.
void Writer::summary() {
    const QSqlRecord& t = a_.totals;
    x_.AddNode(QStringLiteral("invoiceSummary"));
    x_.AddNode(QStringLiteral("summaryNormal"));
    for (const QSqlRecord& r : a_.rates) {
        x_.AddNode(QStringLiteral("summaryByVatRate"));
        x_.AddNode(QStringLiteral("vatRate"));
        // Rows of a data-modifying type always state a percentage, even one of zero, instead of an
        // exemption case.
        vatRate(r, isKind(recordText(r, "szlatip"), DocKind::DataModifying));
        x_.FinishNode();
        // Each triple is (wrapper, amount, forint amount). The element names are also the column
        // names.
        const char* const groups[][3] = {
            {"vatRateNetData", "vatRateNetAmount", "vatRateNetAmountHUF"},
            {"vatRateVatData", "vatRateVatAmount", "vatRateVatAmountHUF"},
            {"vatRateGrossData", "vatRateGrossAmount", "vatRateGrossAmountHUF"}};
        for (const auto& g : groups) {
            x_.AddNode(QLatin1String(g[0]));
            amount(QLatin1String(g[1]), decimalOf(r, g[1]));
            amount(QLatin1String(g[2]), decimalOf(r, g[2]));
            x_.FinishNode();
        }
        x_.FinishNode();
    }
    amount(QStringLiteral("invoiceNetAmount"), decimalOf(t, "invoiceNetAmount"));
    amount(QStringLiteral("invoiceNetAmountHUF"), decimalOf(t, "invoiceNetAmountHUF"));
    amount(QStringLiteral("invoiceVatAmount"), decimalOf(t, "invoiceVatAmount"));
    amount(QStringLiteral("invoiceVatAmountHUF"), decimalOf(t, "invoiceVatAmountHUF"));
    x_.FinishNode();
    x_.AddNode(QStringLiteral("summaryGrossData"));
    amount(QStringLiteral("invoiceGrossAmount"), decimalOf(t, "invoiceGrossAmount"));
    amount(QStringLiteral("invoiceGrossAmountHUF"), decimalOf(t, "invoiceGrossAmountHUF"));
    x_.FinishNode();
    x_.FinishNode();
}

// The figures sent are the server's (the money views of the line rule) and
// must add up: every line's gross = net + VAT, the rate rows are the sums of
// their lines and the totals the sums of the rows, in the currency and in
// forints. Figures changed on the way, or views that disagree, must not be
// reported.
void Writer::checkAmounts() {
    struct Amounts {
        Decimal netto, afa, brutto;
        void add(const Amounts& x) {
            netto += x.netto;
            afa += x.afa;
            brutto += x.brutto;
        }
    };
    struct Sum {
        Amounts a, ft;
        void add(const Amounts& x, const Amounts& y) {
            a.add(x);
            ft.add(y);
        }
    };
    auto read = [](const QSqlRecord& r, const char* n, const char* a, const char* b) {
        return Amounts{decimalOf(r, n), decimalOf(r, a), decimalOf(r, b)};
    };
    // The test is exact decimal equality with no tolerance: 100.00 + 27.00 passes only against
    // 127.00, and 127.01 fails.
    auto adds = [](const Amounts& x) { return x.brutto == x.netto + x.afa; };
    // The shown figures must equal the sums and must also add up by themselves.
    auto same = [&](const Amounts& sum, const Amounts& shown) {
        return sum.netto == shown.netto && sum.afa == shown.afa && sum.brutto == shown.brutto &&
               adds(shown);
    };
    // Line sums are grouped by afakod, so a rate row is compared with the lines of its own code. A
    // row whose code has no lines is compared with a Sum that operator[] creates empty.
    QHash<int, Sum> byCode;
    Sum all;
    int n = 0;
    bool linesAddUp = true;
    for (const QSqlRecord& l : a_.lines) {
        ++n;
        const Amounts line = read(l, "lineNetAmount", "lineVatAmount", "lineGrossAmountNormal");
        const Amounts lineFt =
            read(l, "lineNetAmountHUF", "lineVatAmountHUF", "lineGrossAmountNormalHUF");
        // One message per faulty line, numbered from 1, whether the currency or the forint figures
        // are off.
        if (!adds(line) || !adds(lineFt)) {
            fail(QStringLiteral("Hibás összeg a számla %1. sorában.").arg(n));
            linesAddUp = false;
        }
        byCode[recordInt(l, "afakod")].add(line, lineFt);
        all.add(line, lineFt);
    }
    // Rows and totals are judged against lines that add up: a faulty line
    // is reported once, not again in every sum it belongs to.
    if (dataOnly_ || !linesAddUp)
        return;
    for (const QSqlRecord& r : a_.rates) {
        const Sum& sum = byCode[recordInt(r, "afakod")];
        if (!same(sum.a, read(r, "vatRateNetAmount", "vatRateVatAmount", "vatRateGrossAmount")) ||
            !same(sum.ft,
                  read(r, "vatRateNetAmountHUF", "vatRateVatAmountHUF", "vatRateGrossAmountHUF")))
            fail(QStringLiteral("Hibás áfaösszesítő sor a számlán."));
    }
    const QSqlRecord& t = a_.totals;
    // The totals are compared with the sum of all lines, not with the rate rows.
    if (!same(all.a, read(t, "invoiceNetAmount", "invoiceVatAmount", "invoiceGrossAmount")) ||
        !same(all.ft,
              read(t, "invoiceNetAmountHUF", "invoiceVatAmountHUF", "invoiceGrossAmountHUF")))
        fail(QStringLiteral("Hibás végösszeg a számlán."));
}

// The view name goes through sqlIdentifier and szla is bound as a parameter. The order clause is
// appended as it is, so callers pass only fixed text.
QList<QSqlRecord> viewRows(const QString& view, int szla, const QString& order) {
    return sqlRows(QStringLiteral("SELECT * FROM ") + sqlIdentifier(view) +
                       QStringLiteral(" WHERE szla = ?") + order,
                   {szla});
}

} // namespace

// booked switches views 2 to 4 to their "1"-suffixed versions. The head always comes from
// vw_pirel1. The function fails only when there is no head row, and only the first head row is
// used. Empty lines or rates are accepted, and missing totals leave an empty record.
bool pirelSzlaAdatBetolt(int szla, bool booked, PirelSzlaAdat& adat) {
    const QString n = booked ? QStringLiteral("1") : QString();
    const auto head = viewRows(QStringLiteral("vw_pirel1"), szla, {});
    if (head.isEmpty())
        return false;
    adat.head = head.first();
    adat.lines =
        viewRows(QStringLiteral("vw_pirel2") + n, szla, QStringLiteral(" ORDER BY lineNumber"));
    adat.rates =
        viewRows(QStringLiteral("vw_pirel3") + n, szla, QStringLiteral(" ORDER BY afakod"));
    const auto totals = viewRows(QStringLiteral("vw_pirel4") + n, szla, {});
    adat.totals = totals.isEmpty() ? QSqlRecord() : totals.first();
    return true;
}

// The xml is filled even when the result is a failure. All messages are joined with CRLF into one
// failure.
Result<void> pirelSzlaXml(const PirelSzlaAdat& adat, TXml& xml) {
    const QStringList errors = Writer(adat, xml).run();
    if (errors.isEmpty())
        return {};
    return Failure(errors.join(QStringLiteral("\r\n")));
}

// Text starting with a letter is treated as an IBAN: blanks and hyphens are removed and the text
// is upper-cased, so "de44 5001" becomes "DE445001". Otherwise only digits are kept. Sixteen
// digits give 8-8. Any other count gives 8-8-8 with clipped groups: 10 digits yield
// "12345678-90-", which the supplier check then rejects.
QString bankszamlaFormaz(const QString& account) {
    const QString t = account.trimmed();
    if (t.isEmpty())
        return {};
    const QChar c = t.at(0);
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
        // The service's IBAN pattern has no blanks and an upper-case country.
        QString iban = t;
        iban.remove(QRegularExpression(QStringLiteral("[\\s-]")));
        return iban.toUpper();
    }
    const QString d = onlyDigits(t);
    if (d.size() == 16)
        return d.left(8) + QLatin1Char('-') + d.mid(8, 8);
    return d.left(8) + QLatin1Char('-') + d.mid(8, 8) + QLatin1Char('-') + d.mid(16, 8);
}

// The category is reduced to upper-case ASCII letters and digits. Both the category and value are
// cleared unless the category is one of the known names and the cleaned value is 2 to 30
// characters long. The semicolons around each name force a whole-name match, so "SZ" is not found
// inside "VTSZ".
void termekkodTisztit(QString& category, QString& value) {
    category = asciiAlnum(category).toUpper().trimmed();
    value = onlyDigitsUpper(value.toUpper()).trimmed();
    static const QString names = QStringLiteral(";VTSZ;SZJ;KN;AHK;CSK;KT;EJ;TESZOR;OWN;OTHER;");
    const bool known =
        !category.isEmpty() && names.contains(QLatin1Char(';') + category + QLatin1Char(';'));
    // The service takes codes of 2 to 30 characters.
    if (!known || value.size() < 2 || value.size() > 30) {
        category.clear();
        value.clear();
    }
}

// The order of tests decides overlaps. Reverse charge comes first, either stated or implied by an
// empty case with afakod 21. Then margin-scheme cases, then out-of-scope cases. Any other
// non-empty case is an exemption, and an empty case is a plain percentage. Cases are trimmed and
// upper-cased, so "ho" counts as out of scope.
PirelAfaMod pirelAfaModja(int afakod, const QString& eset) {
    static const QStringList margin = {QStringLiteral("TRAVEL_AGENCY"),
                                       QStringLiteral("SECOND_HAND"), QStringLiteral("ARTWORK"),
                                       QStringLiteral("ANTIQUES")};
    static const QStringList outOfScope = {QStringLiteral("ATK"), QStringLiteral("EUFAD37"),
                                           QStringLiteral("EUFADE"), QStringLiteral("EUE"),
                                           QStringLiteral("HO")};
    const QString e = eset.trimmed().toUpper();
    if (e == QLatin1String("DOMESTIC_REVERSE_CHARGE") || (e.isEmpty() && afakod == 21))
        return PirelAfaMod::Forditott;
    if (margin.contains(e))
        return PirelAfaMod::Kulonbozeti;
    if (outOfScope.contains(e))
        return PirelAfaMod::HatalyonKivul;
    if (!e.isEmpty())
        return PirelAfaMod::Mentes;
    return PirelAfaMod::Szazalek;
}

// Rounds on the decimal text, half up on the magnitude, so ties go away from zero. Null gives "0".
// Doubles and exponent forms are first written with 12 decimals. For example, "1.23456789" with 6
// places becomes "1.234568". "0.9999995" carries into "1.000000", or "1" when trimmed.
QString pirelTizedes(const QVariant& value, int decimals, bool trim) {
    QString s = value.isNull() ? QStringLiteral("0") : value.toString().trimmed();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ||
        s.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        s = QString::number(value.toDouble(), 'f', 12);
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? s : s.left(point);
    QString frac = point < 0 ? QString() : s.mid(point + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // leftJustified pads but never truncates, so the character at index decimals is the first
    // dropped digit. Digits after it do not affect the rounding.
    frac = frac.leftJustified(decimals + 1, QLatin1Char('0'));
    const bool up = frac.at(decimals) >= QLatin1Char('5');
    QString digits = whole + frac.left(decimals);
    if (up) {
        // The carry runs left through the 9s, and a new leading 1 is added if every digit was 9.
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    whole = digits.left(digits.size() - decimals);
    frac = digits.right(decimals);
    // Leading zeros are stripped down to a single digit.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (trim) {
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    }
    // A value that rounds to zero loses its minus sign: "-0.0000001" with 6 places gives
    // "0.000000".
    const bool zero = !whole.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                      !frac.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = (negative && !zero ? QStringLiteral("-") : QString()) + whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    return out;
}
