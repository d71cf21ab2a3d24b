// Optician orders: the FTP folder registered, each order file parsed and saved as a draft.
#include "interfaces/OptiRendeles.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/FtpFeltolt.h"
#include "interfaces/data/Opti.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

// Surrounding spaces are trimmed and text that cannot be parsed gives 0, e.g. " 2 " → 2, "abc" →
// 0.
Decimal number(const QString& s) {
    return Decimal::parse(s.trimmed()).value_or(Decimal(0));
}

// The port is appended only when positive, e.g. host "h", port 21 → "h:21"; port 0 leaves "h".
TFtpCel ftpSource() {
    const interfacesdata::OptiSzerver s = interfacesdata::OptiStore().server();
    TFtpCel c;
    c.host = s.port > 0 ? s.host + QLatin1Char(':') + QString::number(s.port) : s.host;
    c.user = s.user;
    c.password = s.password;
    return c;
}

} // namespace

OptiRendeles optiRendelesOlvas(const QByteArray& xml) {
    OptiRendeles r;
    static const QRegularExpression decl(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"'](windows-1250|iso-8859-2)[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    // The declaration is ASCII, so reading the first 200 bytes as Latin-1 is enough to match it
    // whatever the encoding.
    const bool cp1250 = decl.match(QString::fromLatin1(xml.left(200))).hasMatch();
    // A text given to the reader as characters; its declaration is not read again.
    QString text = cp1250 ? decodeCp1250(xml) : QString::fromUtf8(xml);
    // Only the decoded Windows-1250 text loses its declaration; UTF-8 text keeps its own.
    if (cp1250)
        text.replace(QRegularExpression(QStringLiteral("^\\s*<\\?xml[^>]*\\?>")), QString());
    QXmlStreamReader x(text);
    while (!x.atEnd()) {
        // Only start elements carry data here; end elements and text are passed over.
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("ord")) {
            r.vanFej = true;
            // A later <ord> overwrites the code. Non-digits are dropped, e.g. "K-0123" → 123; a
            // missing attribute gives 0.
            r.ugyfelkod = keepChars(QStringLiteral("0123456789"),
                                    a.value(QLatin1String("cusKey2")).toString())
                              .toInt();
        } else if (x.name() == QLatin1String("ordp") && r.vanFej) {
            OptiTetel t;
            t.cikkszam = a.value(QLatin1String("type")).toString().trimmed();
            // Side "1" gives " (Jobb)"; any other value, or none, gives " (Bal)".
            t.nev = a.value(QLatin1String("name")).toString().trimmed() +
                    (a.value(QLatin1String("side")).trimmed() == QLatin1String("1")
                         ? QStringLiteral(" (Jobb)")
                         : QStringLiteral(" (Bal)"));
            t.db = number(a.value(QLatin1String("qty")).toString());
            t.ar = number(a.value(QLatin1String("value")).toString());
            r.tetelek << t;
        }
    }
    // Lines read before the error stay in r; callers check hiba first.
    if (x.hasError())
        r.hiba = QStringLiteral("hibás XML (%1. sor): %2").arg(x.lineNumber()).arg(x.errorString());
    return r;
}

Result<int> optiBeolvasas() {
    const Result<QStringList> names = ftpLista(ftpSource());
    if (!names.ok())
        return Failure(QStringLiteral("Sikertelen csatlakozás: ") + names.error());
    QStringList xml;
    for (const QString& n : names.value()) {
        // Only the last path segment is kept; names not ending in ".xml" (any case) or longer than
        // 100 characters are skipped.
        const QString base = n.section(QLatin1Char('/'), -1);
        if (base.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && base.size() <= 100)
            xml << base;
    }
    return interfacesdata::OptiStore().registerNames(xml);
}

OptiEredmeny optiGeneral(DocKind kind, const std::function<bool(int, int)>& haladas,
                         const SqlCond& listed) {
    OptiEredmeny e;
    interfacesdata::OptiStore opti;
    // The waiting names and the server settings are read once; files registered during the run are
    // not picked up.
    const QStringList waiting = opti.waiting(listed);
    const TFtpCel source = ftpSource();
    int done = 0;
    for (const QString& name : waiting) {
        // The callback is asked before each file with the files already tried; false sets
        // megszakitva and leaves the rest waiting.
        if (haladas && !haladas(done, int(waiting.size()))) {
            e.megszakitva = true;
            break;
        }
        // done counts every file tried, failed ones included, e.g. 3 of 5 after two loads and one
        // download failure.
        ++done;
        const Result<QByteArray> data = ftpLetolt(source, name);
        if (!data.ok()) {
            e.hibak << name + QStringLiteral(": ") + data.error();
            continue;
        }
        const OptiRendeles r = optiRendelesOlvas(data.value());
        if (!r.hiba.isEmpty()) {
            e.hibak << name + QStringLiteral(": ") + r.hiba;
            continue;
        }
        if (!r.vanFej) {
            // Nothing tells whose order it is: the file keeps waiting.
            e.hibak << name + QStringLiteral(": a rendelésben nincs megrendelő (<ord>).");
            continue;
        }
        // Files of this customer are marked so they stop waiting; they are counted as skipped and
        // no document is made.
        if (r.ugyfelkod == kOptiKihagyottUgyfel) {
            opti.markSkipped(name);
            ++e.kihagyva;
            continue;
        }
        const int customer = ugyfelKeresKod(r.ugyfelkod);
        // A non-positive key means no customer has this code.
        if (customer <= 0) {
            e.hibak << name + QStringLiteral(": Ismeretlen ügyfélkód: ") +
                           QString::number(r.ugyfelkod);
            continue;
        }
        QList<docdata::DocumentLine> lines;
        for (const OptiTetel& t : r.tetelek) {
            docdata::DocumentLine l;
            l.item = t.cikkszam;
            l.name = t.nev;
            l.quantity = t.db;
            l.unitPrice = t.ar;
            // Every line gets VAT code 1 whatever the order says.
            l.vatCode = 1;
            lines << l;
        }
        docdata::NewDocument head;
        head.kind = kind;
        head.customer = customer;
        head.user = Beall.Felhasznalo;
        try {
            // A failure: loaded by another workstation meanwhile (no text),
            // or the document made cannot be read back; nothing of this try
            // stays.
            const Result<void> loaded = db::runTransactionResult(
                QStringLiteral("az optikai rendelés betöltése: ") + name, [&]() -> Result<void> {
                    docdata::DocumentStore store;
                    const int key = store.create(head, lines);
                    const docdata::DocumentRead read = store.read(key);
                    if (!read.ok())
                        return Failure(read.error());
                    const std::optional<docdata::Document>& doc = read.value();
                    if (!opti.markLoaded(name, key, doc ? doc->numberText : QString(),
                                         doc ? doc->customerName : QString()))
                        return Failure();
                    return {};
                });
            // An error with no text (the row was already marked) is counted neither as loaded nor
            // as left waiting.
            if (loaded.ok())
                ++e.betoltve;
            else if (!loaded.error().isEmpty())
                e.hibak << name + QStringLiteral(": ") + loaded.error();
        } catch (const SqlError& err) {
            // A line the document refuses (a code or name too long): the
            // file keeps waiting, the others go on.
            e.hibak << name + QStringLiteral(": ") + err.message();
        }
    }
    // A last call reports the final done/total to the caller's progress; its answer is ignored.
    if (haladas)
        haladas(done, int(waiting.size()));
    return e;
}
