// The tax-audit invoice XML import: schema check through libxml2, parsing with a real XML
// reader, and one draft per invoice saved through the document store in its own transaction.
#include "interfaces/NavImport.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/CikkAlap.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Fiztip.h"
#include "master_data/data/Ugyfel.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <mutex>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this file-level static
// function.
static void initTaxAuditResource() {
    Q_INIT_RESOURCE(taxaudit);
}

namespace {

// The first error the validator reports.
void collectError(void* ctx, const xmlError* e) {
    auto* out = static_cast<QString*>(ctx);
    if (out->isEmpty() && e != nullptr)
        *out = QStringLiteral("%1. sor: %2")
                   .arg(e->line)
                   .arg(QString::fromUtf8(e->message ? e->message : "").trimmed());
}

// Has the signature that xmlSchemaSetValidStructuredErrors accepts, with a non-const error
// pointer, and passes the error to collectError.
void collectErrorCompat(void* ctx, xmlErrorPtr e) {
    collectError(ctx, e);
}

// One invoice of the file, as far as the import uses it.
struct XmlInvoice {
    // Collects the leaves of every block except vevo, the item lines, szamlakibocsato and
    // osszesites. A leaf name found in two of those blocks is stored once, with both texts joined.
    QHash<QString, QString> head;  // fejlec, modosito_szla, zaradekok, nem_kotelezo
    QHash<QString, QString> buyer; // vevo and its cim
    // Holds one hash per termek_szolgaltatas_tetelek element, mapping each leaf name to its text.
    QList<QHash<QString, QString>> lines;
};

// Walks the file as a stream and keeps the chain of open element names in path. The name at index
// 2 tells which block a text belongs to, and the last name is the key it is stored under.
QList<XmlInvoice> parse(const QByteArray& xml) {
    QList<XmlInvoice> out;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QString name = r.name().toString();
            path << name;
            // Only szamla at depth 2, directly under the root, starts a new invoice.
            if (name == QLatin1String("szamla") && path.size() == 2)
                out.append(XmlInvoice());
            else if (name == QLatin1String("termek_szolgaltatas_tetelek") && !out.isEmpty())
                out.last().lines.append(QHash<QString, QString>());
        } else if (t == QXmlStreamReader::Characters && !r.isWhitespace() && path.size() >= 4 &&
                   !out.isEmpty()) {
            const QString block = path[2];
            const QString leaf = path.last();
            XmlInvoice& inv = out.last();
            if (block == QLatin1String("vevo"))
                inv.buyer[leaf] += r.text().toString();
            else if (block == QLatin1String("termek_szolgaltatas_tetelek") && !inv.lines.isEmpty())
                inv.lines.last()[leaf] += r.text().toString();
            else if (block != QLatin1String("szamlakibocsato") &&
                     block != QLatin1String("osszesites"))
                inv.head[leaf] += r.text().toString();
        } else if (t == QXmlStreamReader::EndElement) {
            // Pops the name that the matching StartElement pushed.
            path.removeLast();
        }
    }
    return out;
}

Decimal dec(const QString& s) {
    // Empty or unparsable text gives a default Decimal instead of an error.
    return Decimal::parse(s.trimmed()).value_or(Decimal());
}

// The payment type of the name, made when there is none (no days, paid by
// transfer online).
int paymentType(const QString& name) {
    // An empty name falls back to the configured default type when it is positive, and to 1
    // otherwise.
    if (name.trimmed().isEmpty())
        return Beall.Alapfiztip > 0 ? Beall.Alapfiztip : 1;
    // The lookup cuts the name to 25 characters, as the insert does, so the next import of the
    // same name finds the row made here.
    const int k = sqlInt(QStringLiteral("SELECT MIN(fiztip) FROM fiztip WHERE fiztip_nev = ?"),
                         {name.left(25)}, 0);
    if (k > 0)
        return k;
    masterdata::Fiztip f;
    f.fiztip_nev = name.left(25);
    f.pirel = QStringLiteral("TRANSFER");
    masterdata::FiztipStore().insertIn(f);
    // Returns the key that insertIn left in f.
    return f.fiztip;
}

// The buyer: by tax number (its first eight digits), then community tax
// number, then by name and address together; a new customer otherwise. A
// customer found is used as it is.
int customer(const QHash<QString, QString>& b, int payment, const QString& currency) {
    const QString tax = onlyDigits(b.value(QStringLiteral("adoszam")));
    // Needs at least 8 digits. It compares those digits with the first 8 of each stored number
    // after its hyphens are removed, so "12345678-2-42" matches 123456782 42.
    if (tax.size() >= 8)
        if (const int c = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE "
                                                "LEFT(REPLACE(adoszam, '-', ''), 8) = ?"),
                                 {tax.left(8)}, 0);
            c > 0)
            return c;
    const QString eu = b.value(QStringLiteral("kozadoszam")).trimmed();
    if (!eu.isEmpty())
        if (const int c = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE "
                                                "kozadoszam = ?"),
                                 {eu}, 0);
            c > 0)
            return c;
    const QString name = b.value(QStringLiteral("nev"));
    const QString postcode = b.value(QStringLiteral("iranyitoszam"));
    const QString city = b.value(QStringLiteral("telepules"));
    // Name, postcode and city must all match exactly.
    if (const int c = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE ugyfel_nev = ? "
                                            "AND szla_irsz = ? AND szla_varos = ?"),
                             {name, postcode, city}, 0);
        c > 0)
        return c;
    masterdata::Ugyfel u;
    u.ugyfel_nev = name;
    u.szla_orsz = QStringLiteral("HU");
    u.cim_orsz = QStringLiteral("HU");
    // A postcode of "XXXX" or a city of "XXX" is stored as empty.
    u.szla_irsz = postcode == QLatin1String("XXXX") ? QString() : postcode;
    u.szla_varos = city == QLatin1String("XXX") ? QString() : city;
    u.szla_kerulet = b.value(QStringLiteral("kerulet"));
    u.szla_cim = b.value(QStringLiteral("kozterulet_neve"));
    u.szla_kozterulet = b.value(QStringLiteral("kozterulet_jellege"));
    u.szla_hazszam = b.value(QStringLiteral("hazszam"));
    u.szla_epulet = b.value(QStringLiteral("epulet"));
    u.szla_lepcsohaz = b.value(QStringLiteral("lepcsohaz"));
    u.szla_szint = b.value(QStringLiteral("szint"));
    u.szla_ajto = b.value(QStringLiteral("ajto"));
    // Exactly 11 digits are reformatted: 12345678901 becomes "12345678-9-01". Other lengths keep
    // the file's trimmed text.
    u.adoszam = tax.size() == 11 ? tax.left(8) + QLatin1Char('-') + tax.mid(8, 1) +
                                       QLatin1Char('-') + tax.mid(9, 2)
                                 : b.value(QStringLiteral("adoszam")).trimmed();
    u.kozadoszam = eu;
    u.fiztip = payment;
    // The buyer's vat field receives the invoice currency.
    u.vat = currency;
    u.afas = true;
    masterdata::UgyfelStore().insertIn(u);
    return u.ugyfel;
}

// The item of a line: one of the same name and rate, else a new one with
// an automatic code. Items found are left as they are.
QString item(const QString& name, const Decimal& rate, const QString& unit, bool mediated) {
    // Cuts the name to 50 characters, as the insert does, and compares the rate as the text that
    // Decimal::toString gives.
    const QString found = sqlStr(QStringLiteral("SELECT MIN(cikkszam) FROM cikkszam WHERE "
                                                "cikkszam_nev = ? AND afakulcs = ?"),
                                 {name.left(50), rate.toString()}, QString());
    if (!found.isEmpty())
        return found;
    masterdata::Cikk c;
    cikkAlapBeallit(c);
    if (c.cikkszam.isEmpty()) {
        // Reads the numbers after "IMP-" (SUBSTRING from position 5). If IMP-000041 is the
        // highest, n is 41 and the new code is IMP-000042.
        const int n = sqlInt(QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(cikkszam, 5) AS "
                                            "UNSIGNED)), 0) FROM cikkszam WHERE cikkszam LIKE "
                                            "'IMP-%'"),
                             0);
        c.cikkszam = QStringLiteral("IMP-%1").arg(n + 1, 6, 10, QLatin1Char('0'));
    }
    c.cikkszam_nev = name.left(50);
    c.mert = unit.isEmpty() ? QStringLiteral("db") : unit.left(25);
    // With the tax-exempt setting on, every new item gets a zero rate and VAT code 6.
    c.afakulcs = Beall.Adomentes ? Decimal() : rate;
    c.afakod = Beall.Adomentes ? 6 : importAfakod(rate);
    c.kozv_szolgaltatas = mediated;
    masterdata::CikkStore().insertIn(c);
    return c.cikkszam;
}

QList<docdata::DocumentLine> linesOf(const XmlInvoice& inv) {
    QList<docdata::DocumentLine> out;
    for (const auto& l : inv.lines) {
        // The same tax-exempt setting zeroes the rate before the item lookup, so exempt imports
        // match items stored with a zero rate.
        const Decimal rate = Beall.Adomentes ? Decimal() : dec(l.value(QStringLiteral("adokulcs")));
        const QString name = l.value(QStringLiteral("termeknev"));
        docdata::DocumentLine d;
        d.item =
            item(name, rate, l.value(QStringLiteral("mertekegys")),
                 l.value(QStringLiteral("kozv_szolgaltatas")).toLower() == QLatin1String("true"));
        d.name = name.left(50);
        d.quantity = dec(l.value(QStringLiteral("menny")));
        d.unitPrice = dec(l.value(QStringLiteral("nettoegysar")));
        // The file's unit price has two decimals; where that does not give
        // the line's net value, the price is the net value per unit.
        const Decimal net = dec(l.value(QStringLiteral("nettoar")));
        // For example, quantity 3, unit price 3.33 and net value 10.00 give 9.99, which differs
        // from 10.00. The price then becomes 10.00 / 3 to six decimals, 3.333333. A zero quantity
        // or a missing net value keeps the file's price.
        if (!d.quantity.isZero() && !l.value(QStringLiteral("nettoar")).isEmpty() &&
            (d.quantity * d.unitPrice).rounded(2) != net)
            d.unitPrice = net.dividedBy(d.quantity, 6);
        d.vatCode = Beall.Adomentes ? 6 : importAfakod(rate);
        out << d;
    }
    return out;
}

// Saves one invoice; its key, 0 when it was passed over (with a message).
int saveInvoice(const XmlInvoice& inv, bool onlyNormal, QStringList& messages) {
    const QString kind = inv.head.value(QStringLiteral("szlatipus")).trimmed();
    const QString number = inv.head.value(QStringLiteral("szlasorszam"));
    // In this mode anything but type "1" is skipped without a message.
    if (onlyNormal && kind != QLatin1String("1"))
        return 0;
    // An empty type counts as 1, and only the first character counts. Types other than 1, 3 and 4
    // are skipped without a message.
    const QString code = kind.isEmpty() ? QStringLiteral("1") : kind.left(1);
    if (code != QLatin1String("1") && code != QLatin1String("3") && code != QLatin1String("4"))
        return 0;
    const QString originalNumber = inv.head.value(QStringLiteral("eredeti_sorszam")).trimmed();
    // The original is looked up by number; 0 means it is not stored here.
    const int original =
        originalNumber.isEmpty() ? 0 : docdata::DocumentStore().keyOfNumber(originalNumber);
    // Only a cancelling invoice needs a stored original. A corrective one without it is created as
    // a new document carrying the original's number as external text.
    if (code == QLatin1String("4") && original == 0) {
        messages << QStringLiteral("Eredeti bizonylat hiányzik, nem került betöltésre: ") + number;
        return 0;
    }
    const DocKind docKind = code == QLatin1String("1")   ? DocKind::Invoice
                            : code == QLatin1String("3") ? DocKind::Corrective
                                                         : DocKind::Cancelling;
    // Runs once per saved invoice, before the transaction is opened.
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip(?)"), {toSql(docKind)});
    int key = 0;
    // key is set inside the lambda. The header changes below are saved in the same unit as the
    // document.
    db::runTransaction(QStringLiteral("a betöltött számla mentése (%1)").arg(number), [&] {
        docdata::DocumentStore store;
        // An empty currency means HUF; any other value is cut to three characters.
        const QString currency = inv.head.value(QStringLiteral("penznem")).trimmed().isEmpty()
                                     ? QStringLiteral("HUF")
                                     : inv.head.value(QStringLiteral("penznem")).trimmed().left(3);
        const int payment = paymentType(inv.head.value(QStringLiteral("fiz_mod")));
        const QList<docdata::DocumentLine> lines = linesOf(inv);
        const bool reverse =
            inv.head.value(QStringLiteral("ford_ado")).trimmed().toLower() == QLatin1String("true");
        // A modifying or cancelling invoice of one kept here is a copy of it
        // (the link, the buyer); its lines are the file's.
        if (docKind != DocKind::Invoice && original > 0) {
            key = store.copy(original, toSql(docKind), -1, Beall.Felhasznalo);
            // The lines come from the file, not from the copy.
            while (!store.lines(key, false).isEmpty())
                store.deleteLine(key, 1);
            if (!lines.isEmpty())
                store.appendLines(key, lines);
        } else {
            docdata::NewDocument head;
            head.kind = docKind;
            head.customer = customer(inv.buyer, payment, currency);
            head.reverseCharge = reverse;
            head.user = Beall.Felhasznalo;
            key = store.create(head, lines);
            if (docKind == DocKind::Corrective && !originalNumber.isEmpty())
                store.setExternalOriginal(key, originalNumber);
        }
        // The rate comes from the vat table, and "1" is used when the currency has no row there.
        if (currency != QLatin1String("HUF"))
            store.setCurrency(key, currency,
                              dec(sqlStr(QStringLiteral("SELECT vatszorzo FROM vat WHERE vat = ?"),
                                         {currency}, QStringLiteral("1"))));
        // The document is read back so that payment, dates and bank account can be set on its
        // header and saved in one step.
        docdata::DocumentRead read = store.read(key);
        // Either rolls the unit back: nothing of the invoice stays.
        if (!read.ok())
            throw SqlError(read.error(), 0);
        std::optional<docdata::Document>& h = read.value();
        if (!h)
            throw SqlError(QStringLiteral("A betöltött számla nem menthető."), 0);
        h->paymentType = payment;
        h->paymentTypeName = sqlStr(
            QStringLiteral("SELECT fiztip_nev FROM fiztip WHERE fiztip = ?"), {payment}, QString());
        // Dates must be ISO format (yyyy-MM-dd). An invalid or missing date leaves the stored
        // value unchanged.
        const QDate fulfilled =
            QDate::fromString(inv.head.value(QStringLiteral("teljdatum")).trimmed(), Qt::ISODate);
        if (fulfilled.isValid())
            h->fulfilled = fulfilled;
        const QDate due = QDate::fromString(
            inv.head.value(QStringLiteral("fiz_hatarido")).trimmed(), Qt::ISODate);
        if (due.isValid())
            h->due = due;
        // Only the digits of the bank account are kept, and an account with no digits leaves the
        // header unchanged.
        if (const QString bank = onlyDigits(inv.head.value(QStringLiteral("kibocsato_bankszla")));
            !bank.isEmpty())
            h->sellerBank = bank;
        if (!store.saveHeader(*h).ok())
            throw SqlError(QStringLiteral("A betöltött számla nem menthető."), 0);
    });
    return key;
}

} // namespace

Result<void> navSchemaEll(const QByteArray& xml) {
    static std::once_flag once;
    // The resource holding the schema is registered once per process, however many files are
    // checked.
    std::call_once(once, [] { initTaxAuditResource(); });
    QFile xsd(QStringLiteral(":/tax-audit/23_2014_szamlasema.xsd"));
    if (!xsd.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("Az adóhatóság sémája nem olvasható."));
    const QByteArray schemaText = xsd.readAll();
    QString err;
    xmlSchemaParserCtxtPtr pctx =
        xmlSchemaNewMemParserCtxt(schemaText.constData(), int(schemaText.size()));
    // On a parse failure the parser context is freed here. On success it is freed only after the
    // schema, at the end.
    xmlSchemaPtr schema = pctx ? xmlSchemaParse(pctx) : nullptr;
    if (schema == nullptr) {
        if (pctx)
            xmlSchemaFreeParserCtxt(pctx);
        return Failure(QStringLiteral("Az adóhatóság sémája nem olvasható."));
    }
    // NONET blocks network fetches while parsing. NOERROR and NOWARNING stop libxml2's own output,
    // so the reason is read afterwards through xmlGetLastError.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "import.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        const xmlError* e = xmlGetLastError();
        err = QStringLiteral("Az állomány nem XML: ") +
              (e && e->message ? QString::fromUtf8(e->message).trimmed() : QString());
    } else {
        xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
        // The callback writes the first validation error into err through the context pointer.
        xmlSchemaSetValidStructuredErrors(vctx, collectErrorCompat, &err);
        const int rc = xmlSchemaValidateDoc(vctx, doc);
        // A failed validation that reported no message still produces an error text.
        if (rc != 0 && err.isEmpty())
            err = QStringLiteral("Az állomány nem felel meg a sémának.");
        xmlSchemaFreeValidCtxt(vctx);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    xmlSchemaFreeParserCtxt(pctx);
    if (!err.isEmpty())
        return Failure(err);
    return {};
}

TSzlaBetoltes szlaXmlFajlBetolt(const QString& path, bool onlyNormal) {
    TSzlaBetoltes result;
    QFile f(path);
    // The isFile check also rejects directories and paths that do not exist.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        result.failed = true;
        result.messages << QStringLiteral("Nem létező import állomány");
        return result;
    }
    const QByteArray xml = f.readAll();
    f.close();
    // The whole file is checked against the schema before anything is saved, so an invalid file
    // adds nothing.
    if (const Result<void> valid = navSchemaEll(xml); !valid.ok()) {
        result.failed = true;
        result.messages << QStringLiteral("Az állomány nem felel meg az adóhatóság "
                                          "számlasémájának, nem került betöltésre: ") +
                               valid.error();
        return result;
    }
    // Invoices are saved in file order, each in its own transaction. Skipped ones return 0 and are
    // not listed in documents.
    for (const XmlInvoice& inv : parse(xml))
        if (const int key = saveInvoice(inv, onlyNormal, result.messages); key > 0)
            result.documents << key;
    return result;
}
