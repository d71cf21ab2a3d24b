// Answers of the online invoice service, read by element local name.
#include "interfaces/PirelValasz.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <functional>

namespace {

// Called with the reader on a start element. Its local name is taken without any prefix, child
// elements are read recursively, and character runs directly inside it are joined. That text
// includes the whitespace between children; childText trims it later. Returns true at the matching
// end element. Returns false when the stream ends first, for example on truncated input, and the
// caller then discards the partial tree.
bool readElement(QXmlStreamReader& r, PirelElem& e) {
    e.name = r.name().toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            PirelElem child;
            if (!readElement(r, child))
                return false;
            e.children.append(std::move(child));
        } else if (r.isCharacters()) {
            e.text += r.text();
        } else if (r.isEndElement()) {
            return true;
        }
    }
    return false;
}

// Pre-order, depth-first. A false from visit skips only that element's children, not the rest of
// the walk.
void walkElements(const PirelElem& e, const std::function<bool(const PirelElem&)>& visit) {
    if (!visit(e))
        return;
    for (const PirelElem& c : e.children)
        walkElements(c, visit);
}

// Each value is the first element of that name anywhere under the message element, e included,
// trimmed; a missing one gives an empty string.
PirelUzenet readMessage(const PirelElem& e, bool business) {
    PirelUzenet u;
    u.resultCode = e.value(QStringLiteral("validationResultCode")).trimmed();
    u.errorCode = e.value(QStringLiteral("validationErrorCode")).trimmed();
    u.message = e.value(QStringLiteral("message")).trimmed();
    u.business = business;
    return u;
}

// Looks only at direct children and takes the first match. An absent child and an empty one both
// give an empty string.
QString childText(const PirelElem& e, const char* name) {
    for (const PirelElem& c : e.children)
        if (c.name == QLatin1String(name))
            return c.text.trimmed();
    return {};
}

// Only "true" or "1" after trimming count; "TRUE" or "yes" are false.
bool isTrue(const QString& s) {
    return s.trimmed() == QLatin1String("true") || s.trimmed() == QLatin1String("1");
}

} // namespace

const PirelElem* PirelElem::find(const QString& localName) const {
    const PirelElem* found = nullptr;
    walkElements(*this, [&](const PirelElem& e) {
        // Once a match is held, every later visit returns false, so no further subtree is entered
        // and the first match in document order is kept.
        if (found)
            return false;
        if (e.name == localName) {
            found = &e;
            return false;
        }
        return true;
    });
    return found;
}

// Every match in document order, including matches nested inside another match. The pointers point
// into this tree and stay valid only while it is neither changed nor destroyed.
QList<const PirelElem*> PirelElem::findAll(const QString& localName) const {
    QList<const PirelElem*> out;
    walkElements(*this, [&](const PirelElem& e) {
        if (e.name == localName)
            out.append(&e);
        return true;
    });
    return out;
}

QString PirelElem::value(const QString& localName) const {
    const PirelElem* e = find(localName);
    return e ? e->text : QString();
}

PirelValasz pirelValaszElemez(const QByteArray& body) {
    PirelValasz v;
    QXmlStreamReader r(body);
    // Skips the prolog (declaration, comments, whitespace) up to the document element.
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    // Fails when there is no element at all or the element's end is never reached. The root is
    // reset so callers never see a partial tree.
    if (!r.isStartElement() || !readElement(r, v.root)) {
        v.parseError = r.hasError() ? r.errorString() : QStringLiteral("no document element");
        v.root = PirelElem();
        return v;
    }
    // Reads past the document element to catch errors after it. A premature-end error is tolerated
    // there; any other error makes the whole answer invalid.
    while (!r.atEnd())
        r.readNext();
    if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        v.parseError = r.errorString();
        v.root = PirelElem();
        return v;
    }
    v.valid = true;
    // The first result element anywhere in the tree supplies funcCode, errorCode and message from
    // its direct children. Without one, funcCode stays empty and ok() is false.
    if (const PirelElem* result = v.root.find(QStringLiteral("result"))) {
        v.funcCode = childText(*result, "funcCode");
        v.errorCode = childText(*result, "errorCode");
        v.message = childText(*result, "message");
    }
    return v;
}

QString pirelValaszSzoveg(const QByteArray& body) {
    // Case-insensitive, and applied to the whole text, element content included: "<ns2:funcCode>"
    // becomes "<funcCode>". "xmlns:ns2=" keeps its name because no colon follows the digit.
    static const QRegularExpression prefixes(QStringLiteral("ns[2-5]:"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(body).remove(prefixes);
}

QList<PirelFeldolgozas> pirelFeldolgozasok(const PirelValasz& v) {
    QList<PirelFeldolgozas> out;
    // Every processingResult at any depth, in document order. index is 0 when missing or not a
    // number.
    for (const PirelElem* pr : v.root.findAll(QStringLiteral("processingResult"))) {
        PirelFeldolgozas f;
        f.index = childText(*pr, "index").toInt();
        f.invoiceStatus = childText(*pr, "invoiceStatus");
        f.originalRequest = childText(*pr, "originalRequest");
        // Only direct message children are taken: technical ones are marked business = false,
        // business ones true.
        for (const PirelElem& c : pr->children) {
            if (c.name == QLatin1String("technicalValidationMessages"))
                f.messages.append(readMessage(c, false));
            else if (c.name == QLatin1String("businessValidationMessages"))
                f.messages.append(readMessage(c, true));
        }
        out.append(f);
    }
    return out;
}

// Only the first processing result counts. Its first message whose result code is ERROR or
// CRITICAL decides, and that code is returned as it is, so CRITICAL can come back too. Example:
// messages WARN, ERROR give "ERROR"; WARN and INFO alone give the invoiceStatus, such as "DONE".
QString pirelStatuszKod(const PirelValasz& v) {
    const auto results = pirelFeldolgozasok(v);
    if (results.isEmpty())
        return {};
    const PirelFeldolgozas& f = results.first();
    for (const PirelUzenet& u : f.messages) {
        if (u.resultCode != QLatin1String("ERROR") && u.resultCode != QLatin1String("CRITICAL"))
            continue;
        return u.resultCode;
    }
    return f.invoiceStatus;
}

// Checks only the first processing result, technical and business messages alike. The returned
// pointer points into Results, so that list must outlive its use and stay unchanged.
const PirelUzenet* pirelSzamNemEgyediUzenet(const QList<PirelFeldolgozas>& results) {
    if (results.isEmpty())
        return nullptr;
    for (const PirelUzenet& u : results.first().messages)
        if (u.resultCode == QLatin1String("ERROR") &&
            u.errorCode == QLatin1String("INVOICE_NUMBER_NOT_UNIQUE"))
            return &u;
    return nullptr;
}

const PirelCim* PirelAdozo::seat() const {
    for (const PirelCim& c : addresses)
        if (c.type == QLatin1String("HQ"))
            return &c;
    // No HQ address: the first listed one stands in.
    return addresses.isEmpty() ? nullptr : &addresses.first();
}

PirelAdozo pirelAdozoAdatok(const PirelValasz& v) {
    PirelAdozo a;
    // taxpayerValidity is read from anywhere in the answer, so valid can be set even when
    // taxpayerData is missing and the rest stays empty.
    a.valid = isTrue(v.value(QStringLiteral("taxpayerValidity")));
    const PirelElem* data = v.root.find(QStringLiteral("taxpayerData"));
    if (!data)
        return a;
    a.name = childText(*data, "taxpayerName");
    a.shortName = childText(*data, "taxpayerShortName");
    a.incorporation = childText(*data, "incorporation");
    if (const PirelElem* tn = data->find(QStringLiteral("taxNumberDetail"))) {
        a.taxpayerId = childText(*tn, "taxpayerId");
        a.vatCode = childText(*tn, "vatCode");
        a.countyCode = childText(*tn, "countyCode");
    }
    // Every address item under taxpayerData, in order. An item without a taxpayerAddress element
    // is still appended, with only its type filled.
    for (const PirelElem* item : data->findAll(QStringLiteral("taxpayerAddressItem"))) {
        PirelCim c;
        c.type = childText(*item, "taxpayerAddressType");
        if (const PirelElem* ad = item->find(QStringLiteral("taxpayerAddress"))) {
            c.countryCode = childText(*ad, "countryCode");
            c.region = childText(*ad, "region");
            c.postalCode = childText(*ad, "postalCode");
            c.city = childText(*ad, "city");
            c.streetName = childText(*ad, "streetName");
            c.publicPlaceCategory = childText(*ad, "publicPlaceCategory");
            c.number = childText(*ad, "number");
            c.building = childText(*ad, "building");
            c.staircase = childText(*ad, "staircase");
            c.floor = childText(*ad, "floor");
            c.door = childText(*ad, "door");
            c.lotNumber = childText(*ad, "lotNumber");
        }
        a.addresses.append(c);
    }
    return a;
}

// Reads the first transactionListResult. Page numbers are 0 when missing, and only direct
// transaction children become items.
PirelTranzakcioLista pirelTranzakciok(const PirelValasz& v) {
    PirelTranzakcioLista l;
    const PirelElem* res = v.root.find(QStringLiteral("transactionListResult"));
    if (!res)
        return l;
    l.currentPage = childText(*res, "currentPage").toInt();
    l.availablePage = childText(*res, "availablePage").toInt();
    for (const PirelElem& c : res->children) {
        if (c.name != QLatin1String("transaction"))
            continue;
        PirelTranzakcio t;
        t.insDate = childText(c, "insDate");
        t.insCusUser = childText(c, "insCusUser");
        t.source = childText(c, "source");
        t.transactionId = childText(c, "transactionId");
        t.requestStatus = childText(c, "requestStatus");
        t.technicalAnnulment = isTrue(childText(c, "technicalAnnulment"));
        t.originalRequestVersion = childText(c, "originalRequestVersion");
        t.itemCount = childText(c, "itemCount").toInt();
        l.items.append(t);
    }
    return l;
}

PirelDigestLista pirelDigestek(const PirelValasz& v) {
    PirelDigestLista l;
    const PirelElem* res = v.root.find(QStringLiteral("invoiceDigestResult"));
    if (!res)
        return l;
    l.currentPage = childText(*res, "currentPage").toInt();
    l.availablePage = childText(*res, "availablePage").toInt();
    // Only direct invoiceDigest children of the first invoiceDigestResult are items; other
    // children are skipped.
    for (const PirelElem& c : res->children) {
        if (c.name != QLatin1String("invoiceDigest"))
            continue;
        PirelDigestTetel t;
        t.invoiceNumber = childText(c, "invoiceNumber");
        t.supplierTaxNumber = childText(c, "supplierTaxNumber");
        t.supplierName = childText(c, "supplierName");
        t.invoiceIssueDate = childText(c, "invoiceIssueDate");
        t.invoiceOperation = childText(c, "invoiceOperation");
        l.items.append(t);
    }
    return l;
}
