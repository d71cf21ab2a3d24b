// Download of received and own invoices from the online invoice service.
#include "interfaces/PirelLetolt.h"

#include "documents/BizValaszto.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/text/Digest.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelValasz.h"
#include "interfaces/SzlaXmlBetolt.h"
#include "interfaces/data/OnlineStore.h"

#include <zlib.h>

namespace {

// The largest invoice document taken in (the service's own limit is far lower).
constexpr qsizetype kMaxXml = 64 * 1024 * 1024;

// Inflates In into Out through a 64 KiB buffer, and is true only when zlib reports the stream's
// end. A zlib error, output above kMaxXml or input that runs out first all give false, with Out
// holding what was inflated so far.
bool inflateGzip(const QByteArray& in, QByteArray& out) {
    z_stream s{};
    // 15 + 32: a zlib or a gzip stream, told by its header.
    if (inflateInit2(&s, 15 + 32) != Z_OK)
        return false;
    // zlib's next_in is a non-const pointer, but inflate only reads the input.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    out.clear();
    char buf[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef*>(buf);
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // Takes what this round produced: the buffer size minus the space left, e.g. 65536 - 1536
        // = 64000 bytes.
        out.append(buf, qsizetype(sizeof buf - s.avail_out));
        // Checked after each chunk, so Out can pass the limit by at most one chunk before the call
        // fails.
        if (out.size() > kMaxXml) {
            rc = Z_MEM_ERROR;
            break;
        }
        // No input is left and the buffer was not filled, so zlib can produce nothing more. Rc
        // stays Z_OK and the function returns false.
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0)
            break; // the input ended before the stream did
    }
    // Runs on every path after a successful init, so zlib's state is freed even on failure.
    inflateEnd(&s);
    return rc == Z_STREAM_END;
}

// The invoice is here: imported before, or entered by hand with the
// supplier's number (same number, same tax number base).
bool marHelyben(const QString& number, const QString& tax8, bool inbound) {
    // Checks the download record by tax number base, number and direction. Only incoming invoices
    // are also matched against documents entered by hand.
    if (onlinedata::OnlineStore().downloaded(tax8, number, inbound))
        return true;
    return inbound && docdata::DocumentStore().hasNumberOfTaxpayer(number, tax8);
}

// The service's own error code and message come first when the answer was read and carries one.
// Otherwise the transport's failure text is used, or the generic no-answer message when that is
// empty.
QString serviceMessage(const PirelEredmeny& e, const QString& failure) {
    if (e.answered && e.valasz.valid && !e.valasz.errorCode.isEmpty())
        return e.valasz.errorCode + QStringLiteral(": ") + e.valasz.message;
    return failure.isEmpty() ? pirelNincsValaszUzenet() : failure;
}

} // namespace

// Blank or undecodable Base64 fails. Uncompressed data is returned just as it was decoded.
Result<QByteArray> pirelSzlaAdatKibont(const QString& base64, bool compressed) {
    QByteArray data;
    if (base64.trimmed().isEmpty() || !base64DecodeBytes(base64, data))
        return Failure(QStringLiteral("A NAV válaszában a számla adatai nem olvashatók (Base64)."));
    if (!compressed)
        return data;
    QByteArray xml;
    if (!inflateGzip(data, xml))
        return Failure(QStringLiteral("A NAV által tömörítve küldött számla nem bontható ki."));
    return xml;
}

// Query, then invoiceDataResult, then unpacking, then szlaXmlBetolt; any step that fails ends the
// call with its reason. The tax base keeps only the digits, first eight: "12345678-2-42" gives
// "12345678".
Result<int> pirelSzlaLetolt(const PirelBeallitas& b, const QString& number,
                            const QString& supplierTax, bool inbound, bool ask, QWidget* owner) {
    const QString tax8 = onlyDigits(supplierTax).left(8);
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelSzamlaAdat, -1, QString::fromLatin1(PirelService::QueryInvoiceData),
                  pirelSzlaAdatKeres(b, pirelKozosMost(), number, inbound, tax8), &e);
    if (!sent.ok())
        return Failure(serviceMessage(e, sent.error()));
    const PirelElem* result = e.valasz.root.find(QStringLiteral("invoiceDataResult"));
    if (!result)
        return Failure(QStringLiteral("A NAV nem ad vissza számlát ezen a számon: ") + number);
    // The data counts as compressed only when the indicator, trimmed, is exactly "true".
    const Result<QByteArray> xml =
        pirelSzlaAdatKibont(result->value(QStringLiteral("invoiceData")),
                            result->value(QStringLiteral("compressedContentIndicator")).trimmed() ==
                                QLatin1String("true"));
    if (!xml.ok())
        return Failure(xml.error());
    const SzlaXmlEredmeny r = szlaXmlBetolt(xml.value(), inbound, ask, owner);
    // The number leads the message, so a digest page's failure list shows which invoice failed.
    if (!r.hiba.isEmpty())
        return Failure(number + QStringLiteral(": ") + r.hiba);
    return r.szla;
}

// Progress goes 0..max over the page's items, then (0, 0) once the page is done.
PirelDigestEredmeny pirelBejovoLetolt(const PirelBeallitas& b, bool ask, int page,
                                      const QDate& from, const QDate& to,
                                      const PirelHaladas& haladas, QWidget* owner) {
    PirelDigestEredmeny out;
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelDigest, -1, QString::fromLatin1(PirelService::QueryInvoiceDigest),
                  pirelDigestKeres(b, pirelKozosMost(), page, from, to, true), &e);
    if (!sent.ok()) {
        out.msg = serviceMessage(e, sent.error());
        return out;
    }
    const PirelDigestLista lista = pirelDigestek(e.valasz);
    out.availablePage = lista.availablePage;
    int pos = 0;
    const int max = int(lista.items.size());
    if (haladas)
        haladas(0, max);
    for (const PirelDigestTetel& t : lista.items) {
        if (haladas)
            haladas(++pos, max);
        const QString tax8 = onlyDigits(t.supplierTaxNumber).left(8);
        // Items with no number or a tax base shorter than eight digits are passed over uncounted.
        if (t.invoiceNumber.isEmpty() || tax8.size() != 8)
            continue;
        if (marHelyben(t.invoiceNumber, tax8, true)) {
            ++out.skipped;
            continue;
        }
        // A failure is collected and the walk goes on. A result of 0 (no new document) counts as
        // skipped.
        const Result<int> szla = pirelSzlaLetolt(b, t.invoiceNumber, tax8, true, ask, owner);
        if (!szla.ok())
            out.failures << szla.error();
        else if (szla.value() > 0)
            ++out.imported;
        else
            ++out.skipped;
    }
    if (haladas)
        haladas(0, 0);
    out.ok = out.failures.isEmpty();
    if (!out.ok)
        out.msg = out.failures.join(QStringLiteral("\r\n"));
    return out;
}

PirelAblakEredmeny pirelBejovoAblak(const PirelBeallitas& b, const QDate& today,
                                    const PirelHaladas& haladas, QWidget* owner) {
    PirelAblakEredmeny out;
    onlinedata::OnlineStore online;
    const QDate last = online.downloadedUntil();
    // With stored day D the window runs from D-1 to D+29, cut at today. When nothing is stored,
    // today-30 + 30 gives exactly today.
    out.from = last.isValid() ? last.addDays(-1) : today.addDays(-30);
    out.to = out.from.addDays(30);
    if (today < out.to)
        out.to = today;
    int page = 1;
    int pages = 1;
    // Page 1 is always asked. The page count is then taken from each answer, so an answer of 0
    // pages ends the walk after page 1.
    while (page <= pages) {
        const PirelDigestEredmeny r =
            pirelBejovoLetolt(b, false, page, out.from, out.to, haladas, owner);
        out.imported += r.imported;
        out.skipped += r.skipped;
        // The first failed page returns at once; the counts so far are kept and the stored day
        // stays.
        if (!r.ok) {
            out.msg = r.msg;
            return out;
        }
        pages = r.availablePage;
        ++page;
    }
    // Moves on only after every page succeeded, so a window that breaks off is asked again whole.
    online.setDownloadedUntil(out.to);
    out.ok = true;
    return out;
}

Result<void> pirelBejovoParancs(const PirelHaladas& haladas, const std::function<void()>& refresh,
                                const PirelKerdez& kerdez) {
    const PirelBeallitas b = pirelBeallitasAkt();
    if (!pirelHitelesitesMegvan(b))
        return Failure(pirelNincsFelhasznaloUzenet());
    for (;;) {
        // The server's date is read for each window, so a long run still stops at the current day.
        const QDate today = serverDate();
        const PirelAblakEredmeny r = pirelBejovoAblak(b, today, haladas);
        if (refresh)
            refresh();
        if (!r.ok)
            return Failure(QStringLiteral("A számlák letöltése %1 és %2 között nem fejeződött be, "
                                          "a következő betöltés innen folytatja:\r\n%3")
                               .arg(r.from.toString(QStringLiteral("yyyy.MM.dd")),
                                    r.to.toString(QStringLiteral("yyyy.MM.dd")), r.msg));
        // The window reached today: the download is up to date.
        if (today <= r.to)
            return {};
        // Declining is not a failure; the next run resumes from the stored day.
        if (!kerdez({QStringLiteral("Számlák betöltése ") +
                         r.to.toString(QStringLiteral("yyyy.MM.dd")) +
                         QStringLiteral("-ig kész. Folytatod?"),
                     QStringLiteral("Folytatás")}))
            return {};
    }
}

Result<int> pirelSajatSzamlaLetolt(const QString& number) {
    if (docdata::DocumentStore().keyOfNumber(number) > 0)
        return Failure(QStringLiteral("Számla már létezik a rendszerben."));
    const PirelBeallitas b = pirelBeallitasAkt();
    if (!pirelHitelesitesMegvan(b))
        return Failure(pirelNincsFelhasznaloUzenet());
    // An own invoice: the owner's tax base, outbound, with no questions asked during the import.
    const Result<int> szla = pirelSzlaLetolt(b, number, b.taxNumber8, false, false);
    if (!szla.ok())
        return Failure(QStringLiteral("A számla nem tölthető le:\r\n") + szla.error());
    return szla;
}
