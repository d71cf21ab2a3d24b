// Webshop orders: the export read into unas with bound values, an order invoiced as a draft.
#include "interfaces/UnasImport.h"

#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/data/Unas.h"
#include "master_data/CikkAlap.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Fiztip.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The values of these columns are parsed as decimals and stored as the parsed number's text; an
// empty one counts as 0.
const QSet<QString>& numberColumns() {
    static const QSet<QString> cols = {
        "mennyiseg",    "netto",      "brutto",          "osszesen",   "szall_dij",
        "kezelesi_ktg", "kedvezmeny", "kedvezmeny_szaz", "fiz_osszeg", "fuggo_osszeg"};
    return cols;
}

// Trims, then strips one pair of enclosing quotes and turns each doubled quote inside into one: "a
// ""b""" becomes a "b". A single quote alone (size 1) is kept as it is.
QString unquoted(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return v;
}

// The VAT code of 27 %, the rate the export assumes for an item it brings.
constexpr int kAfakod27 = 1;

// The rate of the 27 % VAT code as the code table holds it.
Decimal vatRate27() {
    // Falls back to 27 when code 1 is missing from the VAT code table.
    const auto afakod = masterdata::AfakodStore().read(kAfakod27);
    return afakod ? afakod->afakulcs : Decimal(27);
}

// An item that an order brings new: the order gives no rate, so the
// export's gross price is taken at 27 %.
masterdata::Cikk newItem(const QString& code, const QString& text, const Decimal& gross,
                         const Decimal& rate27) {
    // cikkAlapBeallit fills the defaults first, and the fields below overwrite them. Net is
    // gross*100/(100+rate) to 6 decimals, and VAT is the difference, so net plus VAT equals gross
    // exactly: gross 1270 at 27 gives net 1000 and VAT 270.
    masterdata::Cikk c;
    cikkAlapBeallit(c);
    c.cikkszam = code;
    c.cikkszam_nev = text.left(50);
    c.afakod = kAfakod27;
    c.afakulcs = rate27;
    c.brutto = gross;
    c.netto = (gross * Decimal(100)).dividedBy(Decimal(100) + rate27, 6);
    c.afa = c.brutto - c.netto;
    return c;
}

} // namespace

Result<QList<QVariantList>> unasExportOlvas(const QByteArray& bytes) {
    QList<QVariantList> lines;
    const QString text = utf8ToAnsiHungarian(decodeCp1250(bytes));
    QStringList rows = text.split(QLatin1Char('\n'));
    if (rows.isEmpty())
        return lines;
    for (QString& r : rows)
        if (r.endsWith(QLatin1Char('\r')))
            r.chop(1);
    // Param columns are gathered from the right, from the second-to-last down to the second, so
    // removing them in that order never shifts an index still to be removed. With Param at 2 and
    // 3, the list is [3, 2].
    const QStringList header = rows.constFirst().split(QLatin1Char('\t'));
    QList<int> dropped;
    for (int i = header.size() - 2; i >= 1; --i)
        if (header.at(i).contains(QLatin1String("Param")))
            dropped << i;
    const QStringList& cols = interfacesdata::unasOszlopok();
    for (int n = 1; n < rows.size(); ++n) {
        if (rows.at(n).trimmed().isEmpty())
            continue;
        QStringList f = rows.at(n).split(QLatin1Char('\t'));
        // Param columns are removed only from a line with exactly as many fields as the header;
        // any other line must already have the table's column count.
        if (f.size() == header.size())
            for (int i : dropped)
                f.removeAt(i);
        if (f.size() != cols.size()) {
            return Failure(QStringLiteral("%1. sor: %2 oszlop van benne, %3 kell. Semmi nem került "
                                          "betöltésre.")
                               .arg(n + 1)
                               .arg(f.size())
                               .arg(cols.size()));
        }
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i) {
            const QString v = unquoted(f.at(i));
            if (numberColumns().contains(cols.at(i))) {
                // An empty number becomes 0, while an unparsable one aborts the read like a wrong
                // column count.
                const auto d = v.isEmpty() ? std::optional<Decimal>(Decimal(0)) : Decimal::parse(v);
                if (!d) {
                    return Failure(QStringLiteral("%1. sor, [%2]: „%3” nem szám. Semmi nem került "
                                                  "betöltésre.")
                                       .arg(n + 1)
                                       .arg(cols.at(i), v));
                }
                values << d->toString();
            } else if (v.isEmpty() && cols.at(i) == QLatin1String("megjegyzes")) {
                values << QVariant(QMetaType::fromType<QString>());
            } else {
                values << v;
            }
        }
        lines << values;
    }
    return lines;
}

// The whole file is checked before anything is inserted, so a bad line loads nothing. The file's
// name goes to insertLines with the lines. Each payment method the store reports as new is
// inserted as a payment type, its name cut to 25 characters.
Result<int> unasBetolt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Failure(fajlHiba(f, path));
    const Result<QList<QVariantList>> lines = unasExportOlvas(f.readAll());
    if (!lines.ok())
        return Failure(lines.error());
    interfacesdata::UnasStore store;
    const int added = store.insertLines(lines.value(), QFileInfo(path).fileName());
    for (const QString& method : store.newPaymentMethods()) {
        masterdata::Fiztip t;
        t.fiztip_nev = method.left(25);
        masterdata::FiztipStore().insert(t);
    }
    return added;
}

Result<int> unasSzamlaz(const QString& order) {
    const auto rows = sqlRows(
        QStringLiteral("SELECT cikkszam, termek_nev, mennyiseg, brutto, szall_dij, ugyfel FROM "
                       "unas WHERE rendelesszam = ? AND kesz = 'N' ORDER BY unas"),
        {order});
    if (rows.isEmpty())
        return Failure(QStringLiteral("Ez már számlázva lett."));
    // The first open line's customer is taken for the whole order; with none assigned (ugyfel <=
    // 0), nothing is written.
    const int customer = rows.constFirst().value(5).toInt();
    if (customer <= 0)
        return Failure(QStringLiteral("Nincs megadva ügyfél"));
    masterdata::CikkStore items;
    const Decimal rate27 = vatRate27();
    QList<masterdata::Cikk> newItems;
    QList<docdata::DocumentLine> lines;
    Decimal shipping;
    for (const QSqlRecord& r : rows) {
        const QString code = r.value(0).toString().trimmed();
        const QString text = r.value(1).toString();
        const Decimal gross = Decimal::fromVariant(r.value(3));
        const Decimal fee = Decimal::fromVariant(r.value(4));
        // The largest fee among the lines becomes the single shipping line: fees 990, 990 and 0
        // give one line of 990, not 1980.
        if (fee > shipping)
            shipping = fee;
        // One line with an empty code or a code longer than 15 characters fails the whole order
        // before any item or document is written.
        if (code.isEmpty() || code.size() > 15)
            return Failure(QStringLiteral("A rendelés „%1” cikkszáma nem lehet cikkszám (1–15 "
                                          "karakter). A rendelés nem lett számlázva.")
                               .arg(code));
        // The text before the first "[" becomes the name (at most 50 characters). The text after
        // it, up to the next "[", with "]" removed, becomes the remark: "Mug [red] [L]" gives name
        // "Mug" and remark "red".
        const qsizetype open = text.indexOf(QLatin1Char('['));
        docdata::DocumentLine l;
        l.item = code;
        l.name = (open < 0 ? text : text.left(open)).trimmed().left(50);
        if (open >= 0)
            l.remark = text.mid(open + 1)
                           .section(QLatin1Char('['), 0, 0)
                           .remove(QLatin1Char(']'))
                           .trimmed();
        l.quantity = Decimal::fromVariant(r.value(2));
        l.unitPrice = gross;
        l.grossPrice = true;
        // A known item keeps its own VAT code (0). An unknown one gets code 1 and is queued for
        // creation.
        if (items.read(code)) {
            l.vatCode = 0; // the item's own
        } else {
            l.vatCode = kAfakod27;
            newItems << newItem(code, text, gross, rate27);
        }
        lines << l;
    }
    // The shipping fee becomes a line with no item code: quantity 1, gross price, VAT code 1.
    if (shipping > Decimal(0)) {
        docdata::DocumentLine l;
        l.name = QStringLiteral("Szállítási díj");
        l.quantity = Decimal(1);
        l.unitPrice = shipping;
        l.grossPrice = true;
        l.vatCode = kAfakod27;
        lines << l;
    }
    docdata::NewDocument head;
    head.kind = DocKind::Invoice;
    head.customer = customer;
    head.user = Beall.Felhasznalo;
    int key = -1;
    // Invoiced by another workstation meanwhile: the new items and the
    // document are rolled back.
    const Result<void> made = db::runTransactionResult(
        QStringLiteral("a webáruházi rendelés számlázása: ") + order, [&]() -> Result<void> {
            // Each queued item is read again inside the transaction, so one created meanwhile is
            // not inserted twice. The marked count is compared with the rows read before the
            // transaction began.
            for (masterdata::Cikk c : newItems)
                if (!items.read(c.cikkszam))
                    items.insertIn(c);
            key = docdata::DocumentStore().create(head, lines);
            if (interfacesdata::UnasStore().markInvoicedIn(order, key) != rows.size())
                return Failure(QStringLiteral("Ez már számlázva lett."));
            return {};
        });
    if (!made.ok())
        return Failure(made.error());
    // key holds the created document only when the transaction succeeded.
    return key;
}

// Builds 27 fields in a fixed order, with the literals "0", "I" and "HU" at fixed places and empty
// fields the order does not fill. Tabs are removed from each value, so no value can shift the
// fields after it.
QString unasUgyfelElotoltes(const QSqlRecord& r) {
    auto v = [&](const char* name) {
        return r.value(QString::fromLatin1(name)).toString().trimmed().remove(QLatin1Char('\t'));
    };
    const QStringList fields = {v("megrendelo"),
                                QStringLiteral("0"),
                                v("penznem"),
                                QStringLiteral("I"),
                                v("fizetesi_mod"),
                                v("telefon"),
                                QString(),
                                v("mobil"),
                                v("emil"),
                                v("kapcsolat"),
                                QStringLiteral("HU"),
                                v("szla_irsz"),
                                v("szla_varos"),
                                QString(),
                                v("szla_cim"),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                QString(),
                                v("adoszam"),
                                QString(),
                                v("cim_irsz"),
                                v("cim_varos"),
                                v("cim_cim"),
                                QString()};
    return fields.join(QLatin1Char('\t'));
}

// Unlike invoicing, this reads the line by its unas key whether or not it is open. An item that
// already exists is returned untouched; a new one is inserted in a transaction that checks again,
// so a concurrent creation is not duplicated.
Result<QString> unasCikkLetrehoz(int line) {
    const auto rows = sqlRows(
        QStringLiteral("SELECT cikkszam, termek_nev, brutto FROM unas WHERE unas = ?"), {line});
    if (rows.isEmpty())
        return Failure();
    const QString code = rows.constFirst().value(0).toString().trimmed();
    if (code.isEmpty() || code.size() > 15)
        return Failure(
            QStringLiteral("A rendelés „%1” cikkszáma nem lehet cikkszám (1–15 karakter).")
                .arg(code));
    masterdata::CikkStore items;
    if (items.read(code))
        return code;
    masterdata::Cikk c = newItem(code, rows.constFirst().value(1).toString(),
                                 Decimal::fromVariant(rows.constFirst().value(2)), vatRate27());
    db::runTransaction(QStringLiteral("a rendelés cikkének felvétele: ") + code, [&] {
        if (!items.read(code))
            items.insertIn(c);
    });
    return code;
}
