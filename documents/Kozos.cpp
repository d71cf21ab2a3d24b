// The invoice routines shared by the document windows and commands.
#include "documents/Kozos.h"

#include "documents/DocumentOutput.h"
#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"
#include "documents/data/KindProperties.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/NavState.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/TorzsSzlaTip.h"
#include "master_data/data/Afakod.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Fiztip.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdlib>

// ---- creation and lines ----

// The key is the one this call's own transaction created, never a table's
// maximum read beside it. Szlatip is the letter the editor holds: a kind's
// or an older one; any other creates nothing (-1).
int szlaLetrehoz(const QString& szlatip, int ugyfel, bool fa) {
    const Result<StoredKind> kind = storedKindFromSql(szlatip);
    if (!kind)
        return -1;
    docdata::NewDocument uj;
    uj.kind = kind.value().kind;
    uj.letterKind = kind.value().letter;
    uj.customer = ugyfel;
    uj.reverseCharge = fa;
    uj.productFee = Beall.Vantermdij;
    uj.user = Beall.Felhasznalo;
    uj.site = Beall.Telephely;
    const int k = docdata::DocumentStore().create(uj, {});
    return k > 0 ? k : -1;
}

int szlaSorHozza(int szla, int afakod, const QString& cikkszam, const QString& nev,
                 const QString& /*tm*/, const Decimal& db, const Decimal& ar, int /*forrasSor*/,
                 const QString& megj, bool brutto, docdata::DocumentStore* store) {
    docdata::DocumentLine sor;
    sor.item = cikkszam;
    sor.name = nev;
    sor.remark = megj;
    sor.quantity = db;
    sor.unitPrice = ar;
    sor.grossPrice = brutto;
    sor.vatCode = afakod;
    // The line and the recomputed totals in one transaction; the number is
    // the one the line got.
    if (store)
        return store->appendLines(szla, {sor});
    return docdata::DocumentStore().appendLines(szla, {sor});
}

void szlaCsomBeallit(int szla) {
    docdata::DocumentStore().setPackaging(szla);
}

int szallevSzamKiad(int szla) {
    return docdata::DocumentStore().deliveryNumber(szla);
}

void szlaTipBeker(QString& szlatip) {
    QString valasztott;
    szlaTipValaszt(QString(), true, valasztott);
    if (!valasztott.isEmpty())
        szlatip = valasztott;
}

Result<QString> szlaPdfNev(int szla, bool nameOnly) {
    const Result<QString> szam = szlaSzamSzoveg(szla);
    if (!szam.ok())
        return szam;
    QString nev = szam.value();
    // A number is never a path: neither separator may take the file elsewhere.
    nev.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return nameOnly ? nev : Beall.PdfPath + QLatin1Char('/') + nev + QStringLiteral(".pdf");
}

Result<void> szlaAdatBetolt(int szla, TSzla& rec) {
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    if (!d)
        return {};
    // The document's customer row stays with it (a deleted customer is only
    // marked); without it there is no document to speak of, as a join finds none.
    const std::optional<masterdata::Ugyfel> u = masterdata::UgyfelStore().read(d->customer);
    if (!u)
        return {};
    rec.szla = d->key;
    rec.szlatip = docdata::documentTable().value(*d, QStringLiteral("szlatip")).toString();
    rec.vat = d->currency;
    rec.szla_orsz = d->country;
    rec.nyelv = u->nyelv;
    rec.fa = d->reverseCharge;
    rec.afas = d->vatLiable;
    rec.storno = d->cancelled;
    rec.nemkellafaterhat = isYes(d->further.value(QStringLiteral("nemkellafaterhat")));
    return {};
}

void fiztipBetolt(int fiztip, TFiztip& rec, QString& name) {
    rec = TFiztip();
    rec.Fiztip = fiztip;
    name.clear();
    const std::optional<masterdata::Fiztip> f = masterdata::FiztipStore().read(fiztip);
    if (!f)
        return;
    rec.Fiztip_nev = f->fiztip_nev;
    rec.Fizhat = f->fizhat;
    rec.Fizetve = f->fizetve;
    rec.Megjegyzes = f->megjegyzes.value_or(QString());
    name = rec.Fiztip_nev;
}

// ---- lookups ----

namespace {

std::optional<masterdata::Ugyfel> customerRow(int ugyfel) {
    return masterdata::UgyfelStore().read(ugyfel);
}

// A value of the document's header: nothing for a missing document, or why
// its row cannot be read.
template <class T> Result<std::optional<T>> headValue(int szla, T (*of)(const docdata::Document&)) {
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    return read.value() ? std::optional<T>(of(*read.value())) : std::nullopt;
}

} // namespace

QString ugyfelEmil(int ugyfel) {
    const std::optional<masterdata::Ugyfel> u = customerRow(ugyfel);
    return u ? u->emil : QString();
}

QString szlaTipNev(const QString& szlatip) {
    const std::optional<QVariant> v = docdata::queryFirstValue(
        QStringLiteral("SELECT szlatip_nev FROM szlatip WHERE szlatip = ?"), {szlatip});
    return v ? v->toString() : QString();
}

QString ugyfelNev(int ugyfel) {
    const std::optional<masterdata::Ugyfel> u = customerRow(ugyfel);
    return u ? u->ugyfel_nev : QString();
}

int ugyfelKeresKod(int ugyfelkod) {
    const int k = docdata::firstInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = ?"),
                                    {ugyfelkod}, -1);
    return k == 0 ? -1 : k;
}

QString cikkNev(const QString& cikkszam) {
    const std::optional<masterdata::Cikk> c = masterdata::CikkStore().read(cikkszam);
    return c ? c->cikkszam_nev : QString();
}

Decimal ugyfelCikkAr(int ugyfel, const QString& cikkszam) {
    const std::optional<QVariant> v = docdata::queryFirstValue(
        QStringLiteral("SELECT netto FROM vw_getar WHERE (ugyfel = ?) AND (cikkszam = ?)"),
        {ugyfel, cikkszam});
    if (!v || v->isNull())
        return Decimal();
    bool ok = false;
    const Decimal ar = Decimal::fromVariant(*v, &ok);
    return ok ? ar : Decimal();
}

Result<QString> szlaSzamSzoveg(int szla) {
    const Result<std::optional<QString>> szam =
        headValue<QString>(szla, [](const docdata::Document& d) { return d.numberText; });
    if (!szam.ok())
        return Failure(szam.error());
    return szam.value().value_or(QString());
}

QString szlaMunka(int szla, const QString& munka) {
    // Only a name for the message: a number that cannot be read names the
    // document by its key.
    QString szam;
    try {
        szam = szlaSzamSzoveg(szla).valueOr(QString());
    } catch (const SqlError&) {
        szam.clear();
    }
    return szlaMunka(szla, szam, munka);
}

QString szlaMunka(int szla, const QString& szam, const QString& munka) {
    if (szam.isEmpty())
        return QStringLiteral("a(z) %1 azonosítójú bizonylat %2").arg(szla).arg(munka);
    return QStringLiteral("a(z) %1 számú bizonylat %2").arg(szam, munka);
}

int sorAfakod(int afakod, bool reverseCharge, bool vatLiable, const QString& country) {
    if (reverseCharge)
        return Beall.Afakod_fa;
    if (!vatLiable && country != QLatin1String("HU"))
        return Beall.Afakod_eu;
    return afakod;
}

Decimal afakodKulcs(int afakod) {
    const std::optional<masterdata::Afakod> a = masterdata::AfakodStore().read(afakod);
    return a ? a->afakulcs : Decimal();
}

Result<bool> szlaKonyvelt(int szla) {
    const Result<std::optional<bool>> booked =
        headValue<bool>(szla, [](const docdata::Document& d) { return d.booked; });
    if (!booked.ok())
        return Failure(booked.error());
    return booked.value().value_or(false);
}

// ---- booking ----

bool spKonyveles(int szla) {
    return docdata::DocumentStore().book(szla);
}

namespace {

// The voucher rules: only lines of VAT code 7, paid by transfer or cash.
// The error that refuses it, empty when it may be booked.
QString voucherHiba(const docdata::Document& d) {
    const QList<docdata::DocumentLine> sorok = docdata::DocumentStore().lines(d.key, false);
    if (std::any_of(sorok.begin(), sorok.end(),
                    [](const docdata::DocumentLine& l) { return l.vatCode != 7; }))
        return QStringLiteral("Számviteli bizonylaton csak ATK áfa kódos termék "
                              "szerepeltethető.");
    const QString& pirel = d.paymentMethod;
    if (pirel != QLatin1String("TRANSFER") && pirel != QLatin1String("CASH"))
        return QStringLiteral("Számviteli bizonylat csak KP, vagy Utalásos fizetési mód "
                              "lehetséges.");
    return QString();
}

// The document's number for a message; a row that cannot be read is named
// by its key.
QString szamOf(int szla) {
    const Result<QString> szam = szlaSzamSzoveg(szla);
    if (!szam.ok())
        return QStringLiteral("(gépi kód: %1)").arg(szla);
    return !szam.value().isEmpty() ? szam.value() : QStringLiteral("(számozatlan)");
}

// Whether the document stands booked now, or why its row cannot be read.
KonyvelesEredmeny konyveltAllapot(int szla) {
    const Result<bool> booked = szlaKonyvelt(szla);
    if (!booked.ok())
        return {false, BizUzenet::hiba(booked.error())};
    return {booked.value(), {}};
}

// The command that sends a waiting invoice, as the user finds it.
const QString kKeziKuldes =
    QStringLiteral("a Számlák listáján rajta állva a „Számlázás” menü „NAV Online feltöltés” "
                   "parancsával (Ctrl+Alt+F5, rendszergazdai joggal), amint a NAV elérhető és a "
                   "beállítások rendben vannak");
const QString kFigyeloNelkul =
    QStringLiteral("(A „Pirel Figyelő indítása” beállítással a program magától küldi be a "
                   "várakozókat.)");

// What becomes of a booked invoice whose report failed. The window sends
// the waiting ones by itself only while its poll does so ("Pirel Figyelő
// indítása"); otherwise the user is told how to send it.
QString ujraKuldes() {
    if (windowServices().sendsWaitingReports())
        return QStringLiteral("A beküldendők között marad: a program magától újra beküldi, amint "
                              "a NAV elérhető és a beállítások rendben vannak (kézzel: „NAV "
                              "Online feltöltés”).");
    return QStringLiteral("A beküldendők között marad, a program magától nem küldi be. Küldje be "
                          "kézzel: ") +
           kKeziKuldes + QStringLiteral(".\r\n") + kFigyeloNelkul;
}

// What became of the invoice a reportable document modifies.
enum class Eredeti {
    // Nothing to wait for: no original, or the service has it.
    Kesz,
    // Its upload failed (the original marked for a repeated upload; the
    // message says so): the modification must not be booked.
    Hiba,
    // Another workstation is reporting it: the modification is booked, and
    // its own report waits for the original's.
    Jelentik,
};

// The document a reportable one modifies is reported first when the
// service never accepted it. Sajat is the modifying document: booked
// already (a cancellation) or waiting to be. Uzenet receives the message
// of a failure.
Eredeti eredetiFeltolt(int modositott, int sajat, BizUzenet& uzenet) {
    docdata::DocumentStore store;
    if (modositott <= 0)
        return Eredeti::Kesz;
    const docdata::DocumentRead read = store.read(modositott);
    if (!read.ok()) {
        uzenet = BizUzenet::hiba(read.error());
        return Eredeti::Hiba;
    }
    const std::optional<docdata::Document>& eredeti = read.value();
    if (!eredeti || isNavSend(eredeti->report, NavSend::Accepted))
        return Eredeti::Kesz;
    store.markForReport(modositott);
    const Result<Feltoltes> feltoltes = documentOutput().pirelSzlaFeltolt(modositott);
    if (feltoltes.ok())
        return feltoltes.value().allapot == Feltoltes::MasikJelenti ? Eredeti::Jelentik
                                                                    : Eredeti::Kesz;
    const QString oka = feltoltes.error();
    store.markUploadFailed(modositott);
    const QString eredetiSzam = szamOf(modositott);
    const Result<bool> sajatKonyvelt = szlaKonyvelt(sajat);
    if (!sajatKonyvelt.ok()) {
        uzenet = BizUzenet::hiba(sajatKonyvelt.error());
        return Eredeti::Hiba;
    }
    if (sajatKonyvelt.value())
        uzenet = BizUzenet::figyelmeztetes(
            QStringLiteral("Mindkét bizonylat könyvelve: %1 és az eredeti számla %2.\r\n"
                           "A NAV-nak egyiket sem sikerült beküldeni. Oka: %3\r\n")
                .arg(szamOf(sajat), eredetiSzam, oka) +
            (windowServices().sendsWaitingReports()
                 ? QStringLiteral("Mindkettő a beküldendők között vár: a program "
                                  "magától újra beküldi őket, amint a NAV elérhető és "
                                  "a beállítások rendben vannak (kézzel: „NAV Online "
                                  "feltöltés”).")
                 : QStringLiteral("Mindkettő a beküldendők között vár, a program "
                                  "magától nem küldi be őket. Küldje be kézzel előbb "
                                  "az eredeti számlát, aztán ezt, ") +
                       kKeziKuldes + QStringLiteral(".\r\n") + kFigyeloNelkul));
    else
        uzenet = BizUzenet::hiba(
            QStringLiteral("Az eredeti számla (%1) még nincs beküldve a NAV-nak, és most sem "
                           "sikerült. Oka: %2\r\nEzért ez a bizonylat nincs könyvelve. ")
                .arg(eredetiSzam, oka) +
            ujraKuldes());
    return Eredeti::Hiba;
}

// Uploads a booked document; a failure leaves it booked, marked for the
// next upload, and says so with its number. A document that another
// workstation reports is left to it: the user is told, and that is no
// failure.
KonyvelesEredmeny sajatFeltolt(int szla) {
    const Result<Feltoltes> feltoltes = documentOutput().pirelSzlaFeltolt(szla);
    if (feltoltes.ok()) {
        if (feltoltes.value().allapot == Feltoltes::MasikJelenti)
            return {true, BizUzenet::info(feltoltes.value().uzenet)};
        return {true, {}};
    }
    const QString uzenet = feltoltes.error();
    docdata::DocumentStore().markUploadFailed(szla);
    return {false, BizUzenet::figyelmeztetes(
                       QStringLiteral("A bizonylat könyvelve, száma: %1.\r\nA NAV-nak nem sikerült "
                                      "beküldeni. Oka: %2\r\n")
                           .arg(szamOf(szla), uzenet) +
                       ujraKuldes())};
}

// The modification is booked while another workstation reports its
// original; with "Pirel Figyelő indítása" the poll reports it once the
// original is in, otherwise the user sends it.
BizUzenet eredetiUtanJelentik(int eredeti) {
    const QString szam = szamOf(eredeti);
    if (windowServices().sendsWaitingReports())
        return BizUzenet::info(
            QStringLiteral("Az eredeti számlát (%1) egy másik munkaállomás jelenti éppen. A "
                           "bizonylat könyvelve; jelentése az eredeti számla után, "
                           "automatikusan történik.")
                .arg(szam));
    return BizUzenet::info(
        QStringLiteral("Az eredeti számlát (%1) egy másik munkaállomás jelenti éppen. A "
                       "bizonylat könyvelve, a program magától nem küldi be. Az eredeti "
                       "számla után küldje be kézzel: ")
            .arg(szam) +
        kKeziKuldes + QStringLiteral(".\r\n") + kFigyeloNelkul);
}

// A reportable document of a Hungarian issuer: the document it modifies is
// reported first when it never was; then this one is booked and reported.
// Only the workstation whose call booked the document uploads it, so a
// document booked twice at once is reported once.
KonyvelesEredmeny bookReportable(const docdata::Document& d, bool kellPirel) {
    const int szla = d.key;
    if (!kellPirel && !documentOutput().PirelKell(szla)) {
        spKonyveles(szla);
        return {true, {}};
    }
    BizUzenet uzenet;
    const Eredeti eredeti = eredetiFeltolt(d.original, szla, uzenet);
    if (eredeti == Eredeti::Hiba)
        return {false, uzenet};
    if (!spKonyveles(szla))
        return konyveltAllapot(szla);
    if (eredeti == Eredeti::Jelentik)
        return {true, eredetiUtanJelentik(d.original)};
    return sajatFeltolt(szla);
}

} // namespace

Result<KonyvelesElott> szlaKonyvelesElott(int szla) {
    // The checks decide on the row read once; the booking routine locks it
    // and finds a document another workstation booked meanwhile booked.
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return Failure(read.error());
    const std::optional<docdata::Document>& d = read.value();
    if (!d)
        return Failure(QStringLiteral("A bizonylat nem létezik."));
    if (d->booked)
        return Failure(QStringLiteral("A bizonylat már könyvelve lett."));
    if (Beall.Csaksajat && d->user != Beall.Felhasznalo)
        return Failure(QStringLiteral("Másik felhasználó bizonylata."));
    KonyvelesElott out{*d, {}};
    if (d->draftLines == 0)
        out.kerdesek << BizKerdes{QStringLiteral("Számlának nincsenek tételei. Folytatod?"),
                                  QStringLiteral("Hiba")};
    // A document numbered at booking is issued on the booking day: the
    // fulfilment date is measured against that day, not the draft's.
    const QDate kiadva =
        d->numberText.isEmpty() && d->kind != DocKind::Received ? d->serverToday : d->issued;
    const qint64 elteres =
        kiadva.isValid() && d->fulfilled.isValid() ? std::abs(kiadva.daysTo(d->fulfilled)) : 0;
    if (elteres > 15)
        out.kerdesek << BizKerdes{QStringLiteral("Teljesítés dátuma 15 napnál többel eltér a "
                                                 "kiadás dátumától. Folytatod?"),
                                  QStringLiteral("Szabálytalan számla")};
    return out;
}

KonyvelesEredmeny szlaKonyvelesVegrehajt(const docdata::Document& d, bool kellPirel) {
    const int szla = d.key;
    // The path is chosen before anything is written: a kind without its row
    // books nothing.
    bool bejelentendo = false;
    if (d.kind != DocKind::Voucher && Beall.OrszagHU) {
        const Result<KindFlags> flags = kindFlags(d.kind);
        if (!flags)
            return {false, BizUzenet::hiba(flags.error())};
        bejelentendo = bookedAsReported(d.letterKind, flags.value());
    }
    docdata::DocumentStore().stampBookingAttempt(szla);
    KonyvelesEredmeny out{true, {}};
    if (d.kind == DocKind::Voucher) {
        const QString hiba = voucherHiba(d);
        if (!hiba.isEmpty())
            return {false, BizUzenet::hiba(hiba)};
        spKonyveles(szla);
    } else if (bejelentendo) {
        out = bookReportable(d, kellPirel);
        if (!out.kesz)
            return out;
    } else {
        // Every other kind is booked here too: a routine that answers "booked"
        // must leave the document booked.
        spKonyveles(szla);
    }
    const KonyvelesEredmeny allapot = konyveltAllapot(szla);
    out.kesz = allapot.kesz;
    if (allapot.uzenet)
        out.uzenet = allapot.uzenet;
    return out;
}

KonyvelesEredmeny szlaKonyveltFeltoltes(int szla) {
    if (!Beall.OrszagHU || !documentOutput().PirelKell(szla))
        return {true, {}};
    const docdata::DocumentRead read = docdata::DocumentStore().read(szla);
    if (!read.ok())
        return {false, BizUzenet::hiba(read.error())};
    const std::optional<docdata::Document>& d = read.value();
    BizUzenet uzenet;
    switch (d ? eredetiFeltolt(d->original, szla, uzenet) : Eredeti::Kesz) {
    case Eredeti::Hiba:
        return {false, uzenet};
    case Eredeti::Jelentik:
        return {true, eredetiUtanJelentik(d->original)};
    case Eredeti::Kesz:
        break;
    }
    return sajatFeltolt(szla);
}

bool szlaModositva(int szla) {
    return docdata::DocumentStore().modified(szla);
}
