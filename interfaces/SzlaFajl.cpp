// The invoice interchange file: the writer from the exchange views and the reader that makes
// drafts of it through the document store, one transaction per document.
#include "interfaces/SzlaFajl.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Ugyfel.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {

// The separators inside a customer or line value.
const QRegularExpression kFieldSep(QStringLiteral("[;\\t]"));

// The two characters "\r\n" stand for a line break.
QString restoreBreaks(const QString& s) {
    // Only the literal four-character sequence backslash, r, backslash, n becomes one "\n". A lone
    // backslash-n or a real CR stays as it is, so "a\r\nb" written with backslashes reads back as
    // "a", a line break, then "b".
    QString out = s;
    return out.replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
}

// The first character of Text that Windows-1250 cannot hold; a null QChar
// when there is none.
QString foreignLetter(const QString& text) {
    // Fast path: if the whole text survives a round trip through Windows-1250 unchanged, nothing
    // is lost and the per-character scan is skipped.
    if (decodeCp1250(encodeCp1250(text)) == text)
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one two-unit string, so a character outside the BMP is
        // reported whole rather than as half a pair. A high surrogate at the very end is tested
        // alone.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        if (decodeCp1250(encodeCp1250(one)) != one)
            return one;
        // Steps over the low surrogate already tested with its high half; the loop's ++i then
        // moves past it.
        i += n - 1;
    }
    return QString();
}

// Accepts a comma or a point as the decimal mark, so " 12,5 " gives 12.5. Text that does not parse
// gives a default Decimal rather than a failure, so a bad number in the file is read silently as
// that value.
Decimal number(const QString& s) {
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

// One document as the file gives it.
struct FileDocument {
    // Each document copies the kind in force when its "ugyfel" line was read, so one "szlatip"
    // line applies to every document after it.
    StoredKind kind; // an invoice unless the file names another
    // The "szlaimpid" value read before this document's "ugyfel" line, or -1. Only a positive id
    // is checked against earlier loads.
    int importId = -1;
    QStringList customer; // the 21 fields
    QString currency;
    std::optional<Decimal> rate;
    QString fulfilled, due, plate, reference, remark, originalNumber;
    // Set by any "megjegyzes" line, even an empty one, so an empty remark still overwrites the
    // draft's remark.
    bool hasRemark = false;
    bool reverseCharge = false;
    // A 0 in the file is kept as -1. A positive value makes saveDocument turn a plain invoice into
    // a corrective one.
    int original = -1;
    bool report = false;
    int paymentType = -1;
    QList<QStringList> lines; // the 10 fields of each
};

// A missing field reads as an empty string, so a short customer or line record never indexes out
// of range.
QString field(const QStringList& f, int n) {
    return n < f.size() ? f[n] : QString();
}

// Takes the first ten characters and turns "." and "/" into "-", so year-month-day with any of the
// three separators parses and any trailing time is dropped. Anything else gives an invalid date,
// which callers treat as not given.
QDate dateOf(const QString& s) {
    QString t = s.trimmed().left(10);
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDate::fromString(t, Qt::ISODate);
}

// The customer of the file's fields: the one with its code, else one with
// the same tax number and name, else a new one.
int customerOf(const QStringList& f) {
    // A positive code is looked up first. A code that matches nobody falls through to the name and
    // tax number match, and is kept as the code of a newly created customer.
    const int code = textToInt(field(f, 0));
    if (code > 0)
        if (const int c = ugyfelKeresKod(code); c > 0)
            return c;
    const QString name = field(f, 1), tax = field(f, 13);
    // Only non-deleted customers with both the same name and the same tax number match; when
    // several do, the lowest key wins.
    const int same = sqlInt(QStringLiteral("SELECT MIN(ugyfel) FROM ugyfel WHERE ugyfel_nev = ? "
                                           "AND adoszam = ? AND torolve = 'N'"),
                            {name, tax}, 0);
    if (same > 0)
        return same;
    masterdata::Ugyfel u;
    u.ugyfelkod = code > 0 ? code : 0;
    u.ugyfel_nev = name;
    u.kapcsolat = field(f, 2);
    u.telefon = field(f, 3);
    u.emil = field(f, 4);
    u.szla_orsz = field(f, 5).isEmpty() ? QStringLiteral("HU") : field(f, 5);
    u.szla_irsz = field(f, 6);
    u.szla_varos = field(f, 7);
    u.szla_cim = field(f, 8);
    u.cim_nev = field(f, 9);
    // The address country is always "HU", while the billing country takes the file's value when it
    // gives one.
    u.cim_orsz = QStringLiteral("HU");
    u.cim_irsz = field(f, 10);
    u.cim_varos = field(f, 11);
    u.cim_cim = field(f, 12);
    u.adoszam = tax;
    u.kozadoszam = field(f, 14);
    u.fiztip = textToInt(field(f, 15));
    // A payment type missing from fiztip falls back to the configured default, or to 1 when no
    // positive default is set.
    if (sqlInt(QStringLiteral("SELECT COUNT(*) FROM fiztip WHERE fiztip = ?"), {u.fiztip}, 0) == 0)
        u.fiztip = Beall.Alapfiztip > 0 ? Beall.Alapfiztip : 1;
    u.kedvezmeny = number(field(f, 16));
    u.arkat = textToInt(field(f, 17));
    u.vat = field(f, 18).isEmpty() ? QStringLiteral("HUF") : field(f, 18);
    // Only an explicit "N" makes the customer not VAT-liable, while a private person needs an
    // explicit "I"; an empty field therefore means liable and not private.
    u.afas = field(f, 19) != QLatin1String("N");
    u.maganszemely = field(f, 20) == QLatin1String("I");
    masterdata::UgyfelStore().insertIn(u);
    return u.ugyfel;
}

// The line of the file's fields; the item is created when its code is not
// known. A failed item is reported and the line keeps its own data.
docdata::DocumentLine lineOf(const QStringList& f, int priceLevel, QStringList& messages) {
    // Codes are cut to 15 characters before lookup and creation, so codes that differ only after
    // the fifteenth character map to the same item.
    const QString code = field(f, 0).left(15);
    const Decimal rate = number(field(f, 9));
    Decimal price = number(field(f, 3));
    docdata::DocumentLine l;
    l.item = code;
    l.name = field(f, 1);
    l.quantity = number(field(f, 2));
    l.remark = restoreBreaks(field(f, 4));
    // The list price when there is one, and the second remark.
    if (const Decimal list = number(field(f, 5)); list > Decimal(0))
        l.listPrice = list;
    l.remark2 = field(f, 6);
    // With Beall.Adomentes every line gets code 6. Otherwise it gets the lowest code of the line's
    // rate, which is 0 when no code has that rate.
    int vatCode = Beall.Adomentes ? 6 : importAfakod(rate);
    if (!code.isEmpty()) {
        masterdata::CikkStore items;
        // An empty result means the code is unknown, and the item is then created from the line's
        // own fields.
        std::optional<masterdata::Cikk> item = items.read(code);
        if (!item) {
            masterdata::Cikk c;
            c.cikkszam = code;
            c.cikkszam_nev = field(f, 1).left(50);
            c.cikkszam_nev2 = restoreBreaks(field(f, 4)).left(255);
            c.mert = field(f, 7).isEmpty() ? QStringLiteral("db") : field(f, 7);
            c.kategoria = field(f, 8);
            if (Beall.Adomentes) {
                // Under Adomentes the item's net price takes the rate's tax in, rounded to six
                // places, and the item itself carries a zero rate under code 6.
                c.netto = (price + price * rate * Decimal::fromUnits(1, 2)).rounded(6);
                c.afakulcs = Decimal();
                c.afakod = 6;
            } else {
                c.netto = price;
                c.afakulcs = rate;
                c.afakod = vatCode;
            }
            // Tax and gross are derived from the net and rate, so under Adomentes the item has
            // zero tax and its gross equals its net.
            c.afa = (c.netto * c.afakulcs * Decimal::fromUnits(1, 2)).rounded(6);
            c.brutto = c.netto + c.afa;
            try {
                items.insertIn(c);
                item = c;
            } catch (const SqlError&) {
                // The line loses its item code but keeps its own name, quantity and price. The
                // note names the code and the name so the user can find the line.
                messages << QStringLiteral("Hibás termék: ") + code + QStringLiteral(" / ") +
                                field(f, 1);
                l.item.clear();
            }
        } else if (!Beall.Adomentes && item->afakulcs == rate) {
            vatCode = item->afakod;
        }
        // A zero price takes the item's price at the customer's price level, where 0 to 4 pick
        // netto through netto4. A level outside that range leaves the price at zero.
        if (item && price.isZero()) {
            const Decimal levels[] = {item->netto, item->netto1, item->netto2, item->netto3,
                                      item->netto4};
            if (priceLevel >= 0 && priceLevel <= 4)
                price = levels[priceLevel];
        }
    }
    // Applied after the level lookup, so a price taken from the item is also grossed up by the
    // line's rate.
    if (Beall.Adomentes)
        price = (price + price * rate * Decimal::fromUnits(1, 2)).rounded(6);
    l.unitPrice = price;
    l.vatCode = vatCode;
    return l;
}

// Saves one document of the file, all of it or nothing.
int saveDocument(const FileDocument& d, QStringList& messages) {
    int key = 0;
    // lineOf writes its notes here. The unit empties the list on entry, and the notes reach the
    // caller's list only after runTransaction returns.
    QStringList notes;
    // The counter row of a kind numbered when made exists before the unit.
    // A modifying file document of an invoice is a corrective invoice.
    StoredKind kind = d.kind;
    // Only a plain invoice with no letter kind and a positive original becomes corrective.
    if (d.original > 0 && kind.kind == DocKind::Invoice && !kind.letter)
        kind.kind = DocKind::Corrective;
    // Made for the adjusted kind, so a corrective document has its own counter row before the unit
    // starts.
    sqlExec(QStringLiteral("CALL szamlalo_keszit_tip(?)"), {toSql(kind.kind, kind.letter)});
    db::runTransaction(QStringLiteral("a betöltött bizonylat mentése"), [&] {
        notes.clear();
        docdata::DocumentStore store;
        // Customer and items are resolved inside the unit, so a failure later in it also undoes
        // the ones created here.
        const int customer = customerOf(d.customer);
        // Field 17 is the same value stored as the new customer's arkat. It selects the item price
        // level used for zero-priced lines.
        const int priceLevel = textToInt(field(d.customer, 17));
        QList<docdata::DocumentLine> lines;
        for (const QStringList& f : d.lines)
            lines << lineOf(f, priceLevel, notes);
        docdata::NewDocument head;
        head.kind = kind.kind;
        head.letterKind = kind.letter;
        head.customer = customer;
        head.reverseCharge = d.reverseCharge;
        head.user = Beall.Felhasznalo;
        key = store.create(head, lines);
        // A "valuta" line always sets the rate, even an unparsable one, so only a missing currency
        // code skips this step.
        if (!d.currency.isEmpty() && d.rate)
            store.setCurrency(key, d.currency, *d.rate);
        // The stored document is read back so that header fields from the file are laid over what
        // create produced.
        docdata::DocumentRead read = store.read(key);
        // Either rolls the unit back: nothing of the document stays.
        if (!read.ok())
            throw SqlError(read.error(), 0);
        std::optional<docdata::Document>& h = read.value();
        if (!h)
            throw SqlError(QStringLiteral("A bizonylat nem menthető."), 0);
        // The header is saved when the file gives any of its data.
        bool given = false;
        // The payment type is used only when it exists in fiztip, and its name is copied with it.
        if (d.paymentType > 0 &&
            sqlInt(QStringLiteral("SELECT COUNT(*) FROM fiztip WHERE fiztip = ?"), {d.paymentType},
                   0) > 0) {
            h->paymentType = d.paymentType;
            h->paymentTypeName = sqlStr(QStringLiteral("SELECT fiztip_nev FROM fiztip "
                                                       "WHERE fiztip = ?"),
                                        {d.paymentType}, QString());
            given = true;
        }
        // Only a date that parses replaces the draft's own; an unreadable one leaves the draft's
        // own date.
        if (const QDate t = dateOf(d.fulfilled); t.isValid()) {
            h->fulfilled = t;
            given = true;
        }
        if (const QDate t = dateOf(d.due); t.isValid()) {
            h->due = t;
            given = true;
        }
        if (!d.reference.isEmpty()) {
            h->reference = restoreBreaks(d.reference);
            given = true;
        }
        if (d.hasRemark) {
            h->remark = restoreBreaks(d.remark);
            given = true;
        }
        // An unchanged header is not saved. A failed save throws, which undoes the whole document
        // with its customer and items.
        if (given && !store.saveHeader(*h).ok())
            throw SqlError(QStringLiteral("A bizonylat nem menthető."), 0);
        // The modified document's key is the sending installation's; its
        // number names it here.
        if (!d.originalNumber.isEmpty())
            store.setExternalOriginal(key, d.originalNumber);
        if (d.report)
            store.markForReport(key);
        // Runs for every document, recording -1 when the file gave no id.
        store.setImported(key, d.importId, d.plate);
    });
    messages << notes;
    return key;
}

} // namespace

// The rate is matched by its text form against afakulcs. The lowest positive code wins, and 0
// comes back when none has that rate.
int importAfakod(const Decimal& rate) {
    return sqlInt(
        QStringLiteral("SELECT MIN(afakod) FROM afakod WHERE afakod > 0 AND afakulcs = ?"),
        {rate.toString()}, 0);
}

Result<void> szlaExportFajl(int szla, const QString& path) {
    QStringList lines;
    {
        // Scoped so the query is released before the file is written.
        QSqlQuery q(mainDb());
        execBound(q, QStringLiteral("SELECT * FROM vw_szlaexp WHERE szla = ?"), QVariantList{szla},
                  QString());
        // Every column after the key is one line of the file.
        if (!q.next())
            return Failure(QStringLiteral("A bizonylat nem létezik."));
        // A null column gives an empty line, so the line count stays the same as the column count.
        for (int i = 1; i < q.record().count(); ++i)
            lines << (q.value(i).isNull() ? QString() : q.value(i).toString());
        execBound(q,
                  QStringLiteral("SELECT sor FROM vw_szlaexp_sor WHERE szla = ? ORDER BY sorszam"),
                  QVariantList{szla}, QString());
        // The item lines follow the header lines in sorszam order.
        while (q.next())
            lines << q.value(0).toString();
    }
    // What the format cannot carry is refused, never changed.
    int lineNo = 0;
    for (const QString& l : lines) {
        // The key is the text before the first "="; a line without "=" is its own key. lineNo
        // counts only "sor" lines, so the third one is reported as "a(z) 3. tétel".
        const QString key = l.section(QLatin1Char('='), 0, 0);
        if (key == QLatin1String("sor"))
            ++lineNo;
        const QString where =
            key == QLatin1String("sor")      ? QStringLiteral("a(z) %1. tétel").arg(lineNo)
            : key == QLatin1String("ugyfel") ? QStringLiteral("a vevő adatai")
                                             : QStringLiteral("a(z) \"%1\" adat").arg(key);
        if (l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n')))
            return Failure(
                QStringLiteral("A .szla állomány nem készült el: %1 sortörést tartalmaz.")
                    .arg(where));
        const int separators = int(l.count(kFieldSep));
        if ((key == QLatin1String("ugyfel") && separators != 20) ||
            (key == QLatin1String("sor") && separators != 9) ||
            (key == QLatin1String("valuta") && separators != 1))
            return Failure(
                QStringLiteral("A .szla állomány nem készült el: %1 pontosvesszőt vagy "
                               "tabulátort tartalmaz, amelyet az állomány nem tud átvinni.")
                    .arg(where));
        // Checked last, so a line with several problems reports a break or a separator first.
        if (const QString c = foreignLetter(l); !c.isEmpty())
            return Failure(
                QStringLiteral("A .szla állomány nem készült el: %1 a Windows-1250 kódlapon "
                               "nem írható karaktert tartalmaz (%2).")
                    .arg(where, c));
    }
    // QSaveFile writes to a temporary file and replaces Path only on commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += encodeCp1250(l) + "\r\n";
    // A short write and a failed commit are both failures; without commit the temporary is
    // discarded.
    if (f.write(bytes) != bytes.size() || !f.commit())
        return Failure(QStringLiteral("A fájl nem írható: %1 (%2)").arg(path, f.errorString()));
    return {};
}

TSzlaBetoltes szlaFajlBetolt(const QString& path) {
    TSzlaBetoltes result;
    QFile f(path);
    // An empty path, a folder and a file that cannot be opened all get the same message.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        result.failed = true;
        result.messages << QStringLiteral("Nem létező import állomány");
        return result;
    }
    const QString text = decodeCp1250(f.readAll());
    f.close();
    QList<FileDocument> docs;
    StoredKind kind;
    // An id belongs to the next "ugyfel" line only and is reset once it is taken.
    int pendingId = -1;
    // Reset right after each append, since it points into docs and is never kept across appends.
    FileDocument* open = nullptr;
    // Splitting on LF and then dropping a trailing CR reads both CR LF and LF files.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The whole text after the first "=": a value may hold "=" itself.
        const QString raw = line.mid(eq + 1);
        const QString value = raw.trimmed();
        QStringList fields = value.split(kFieldSep);
        for (QString& s : fields)
            s = s.trimmed();
        if (key == QLatin1String("szlatip")) {
            // A letter that names no kind refuses the file before anything
            // of it is saved.
            if (!value.isEmpty()) {
                // Only the first letter of the value names the kind.
                const Result<StoredKind> read = storedKindFromSql(value.left(1));
                if (!read) {
                    result.failed = true;
                    result.messages
                        << QStringLiteral("Ismeretlen bizonylattípus a fájlban: ") + value.left(1);
                    return result;
                }
                kind = read.value();
            }
        } else if (key == QLatin1String("szlaimpid")) {
            pendingId = textToInt(value);
        } else if (key == QLatin1String("ugyfel")) {
            docs.append(FileDocument());
            open = &docs.last();
            open->kind = kind;
            open->importId = pendingId;
            open->customer = fields;
            pendingId = -1;
        } else if (open == nullptr) {
            continue;
        } else if (key == QLatin1String("valuta")) {
            open->currency = field(fields, 0).left(3);
            open->rate = number(field(fields, 1));
        } else if (key == QLatin1String("teljdatum")) {
            open->fulfilled = value;
        } else if (key == QLatin1String("fizhatdatum")) {
            open->due = value;
        } else if (key == QLatin1String("rendszam")) {
            open->plate = value;
        } else if (key == QLatin1String("hivatkozas")) {
            open->reference = value;
        } else if (key == QLatin1String("fa")) {
            open->reverseCharge = value == QLatin1String("I");
        } else if (key == QLatin1String("eredeti")) {
            open->original = textToInt(value) == 0 ? -1 : textToInt(value);
        } else if (key == QLatin1String("pirelell")) {
            open->report = textToInt(value) == 1;
        } else if (key == QLatin1String("fiztip")) {
            open->paymentType = textToInt(value);
        } else if (key == QLatin1String("eredetistr")) {
            open->originalNumber = value;
        } else if (key == QLatin1String("megjegyzes")) {
            open->remark = value;
            open->hasRemark = true;
        } else if (key == QLatin1String("sor")) {
            // Split from the untrimmed text: trimming first would drop a leading or trailing TAB,
            // so a line whose first or last field is empty would lose a field and shift the rest.
            QStringList l = raw.split(kFieldSep);
            for (QString& s : l)
                s = s.trimmed();
            open->lines << l;
        }
    }
    // A file loaded before is refused before anything of it is saved.
    for (const FileDocument& d : docs)
        if (d.importId > 0 && docdata::DocumentStore().imported(d.importId)) {
            result.failed = true;
            result.messages << QStringLiteral("Ez a file már be lett töltve.");
            return result;
        }
    for (const FileDocument& d : docs)
        result.documents << saveDocument(d, result.messages);
    return result;
}
