// The document commands of the main window: create, book, cancel and copy.
#include "documents/BizParancs.h"

#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentStore.h"
#include "foundation/money/Decimal.h"

#include "documents/BizValaszto.h"
#include "documents/DocumentOutput.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Each call builds its own DocumentStore and reads the document by key; the helpers below turn
// that read into a kind or a draft flag.
docdata::DocumentRead header(int szla) {
    return docdata::DocumentStore().read(szla);
}

// The kind; nothing for a missing document, a failure for an unreadable one.
Result<std::optional<DocKind>> kindOf(int szla) {
    const docdata::DocumentRead d = header(szla);
    if (!d.ok())
        return Failure(d.error());
    return d.value() ? std::optional<DocKind>(d.value()->kind) : std::nullopt;
}

// A missing document counts as no draft and not cancelled, as an empty
// flag would.
Result<bool> isDraftDocument(int szla) {
    const docdata::DocumentRead d = header(szla);
    if (!d.ok())
        return Failure(d.error());
    // Only an existing, unbooked document is a draft; a failed read is passed on as a failure
    // instead of being counted as not a draft.
    return d.value() && !d.value()->booked;
}

} // namespace

int ujBizonylat(const QString& szlatip, int ugyfel, QWidget* owner) {
    Q_UNUSED(owner);
    // Zero and -1 both open the customer picker; a cancelled picker leaves the key at or below
    // zero and nothing is made.
    if (ugyfel <= 0) {
        QString nev;
        ugyfel = valasztUgyfel(-1, nev);
    }
    if (ugyfel <= 0)
        return -1;
    bool fa = false;
    // Vouchers ("D") skip the VAT-content question and keep fa false; for other kinds a cancelled
    // question ends with -1.
    if (!isKind(szlatip, DocKind::Voucher) && !afaTartalomValaszt(fa, ugyfel))
        return -1;
    // The editor gets -1 as the document key and no header is stored here; its return value is
    // what the caller receives.
    return szlaSzerkeszt(szlatip, -1, ugyfel, fa);
}

int ebbolEladok(const QString& cikkszam, QWidget* owner) {
    // An unknown item code ends with -1 and no message.
    const std::optional<masterdata::Cikk> c = masterdata::CikkStore().read(cikkszam);
    if (!c)
        return -1;
    Decimal kedv;
    // The picker also returns the customer's discount, used below only for items not sold by
    // total.
    const int ugyfel = valasztUgyfelKedvezmeny(-1, kedv);
    if (ugyfel <= 0)
        return -1;
    const std::optional<masterdata::Ugyfel> u = masterdata::UgyfelStore().read(ugyfel);
    // A customer that cannot be read counts as not VAT liable and gives no country for the VAT
    // code.
    const bool afas = u && u->afas;
    Decimal db = 1;
    BeirtAr ar;
    QString megj;
    bool fa = false;
    if (c->osszarmegad) {
        // The total, without VAT when prices are gross; no discount.
        Decimal ossz = 0;
        if (!bekerSzam(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a teljes árat"), ossz))
            return -1;
        // A zero net price would divide by zero in the quantity formula below, so the sale is
        // refused.
        if (c->netto.isZero()) {
            msgError(QStringLiteral("A termék nettó ára 0, a mennyiség nem számolható."), owner);
            return -1;
        }
        // With net default prices the quantity is total over net price, otherwise the total is
        // taken as gross. Example: net 1000, rate 27, total 2540 gives 2.540 with Alapnetto and
        // 254000 / 127000 = 2.000 without, to three decimals.
        db = Beall.Alapnetto
                 ? ossz.dividedBy(c->netto, 3)
                 : (ossz * Decimal(100)).dividedBy(c->netto * (Decimal(100) + c->afakulcs), 3);
        ar = {c->netto, false};
        if (!afaTartalomValaszt(fa, ugyfel))
            return -1;
    } else {
        if (!bekerSzam(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget"), db))
            return -1;
        // The suggested price is the net price less the customer's discount percentage, rounded to
        // six decimals, and is a net price.
        ar = {(c->netto * (Decimal(100) - kedv) * Decimal::fromUnits(1, 2)).rounded(6), false};
        megj = c->cikkszam_nev2;
        if (!afaTartalomValaszt(fa, ugyfel))
            return -1;
        // With price editing on, the user may replace the suggestion; for reverse charge or a
        // customer not VAT liable the rate passed is a default Decimal.
        if (Beall.Alaparmodosit) {
            bool netEntry = Beall.Alapnetto;
            const Decimal kulcs = fa || !afas ? Decimal() : c->afakulcs;
            const Decimal ajanlott = ar.ar;
            if (!inpBrutNetAr(QStringLiteral("Ár"), ajanlott, ar, netEntry, kulcs))
                return -1;
        }
    }
    // An advance item whose line total would be negative is refused, since its credit must start
    // from the original invoice.
    if (c->eloleg && (db * ar.ar).isNegative()) {
        msgError(QStringLiteral("Előleg jóváírást csak az eredeti számla kiválasztásával lehet "
                                "készíteni."),
                 owner);
        return -1;
    }
    // The header is always of kind Invoice, with user and site taken from the settings.
    docdata::NewDocument fej;
    fej.kind = DocKind::Invoice;
    fej.customer = ugyfel;
    fej.reverseCharge = fa;
    fej.user = Beall.Felhasznalo;
    fej.site = Beall.Telephely;
    docdata::DocumentLine sor;
    sor.item = c->cikkszam;
    sor.remark = megj;
    sor.quantity = db;
    sor.unitPrice = ar.ar;
    sor.grossPrice = ar.brutto;
    // The VAT code depends on the item's code, reverse charge, the customer's VAT liability and
    // its country.
    sor.vatCode = sorAfakod(c->afakod, fa, afas, u ? u->szla_orsz : QString());
    // The header and its line are stored together or not at all.
    const int key = docdata::DocumentStore().create(fej, {sor});
    if (key <= 0) {
        msgError(QStringLiteral("Hiba a számla létrehozása közben."), owner);
        return -1;
    }
    szlaCsomBeallit(key);
    return szlaSzerkeszt(toSql(fej.kind), key, ugyfel, fa);
}

int szlaMasol(int szla, const QString& szlatip, int n) {
    // N multiplies the copy's quantities (-1 makes a credit, 1 a plain copy); the current user is
    // recorded on it.
    return docdata::DocumentStore().copy(szla, szlatip, n, Beall.Felhasznalo);
}

int szlaSztornoz(int szla, QWidget* owner) {
    docdata::DocumentStore store;
    // One read of the row for every check; the server checks them again
    // under the row's lock when it cancels.
    const docdata::DocumentRead read = store.read(szla);
    if (!read.ok()) {
        msgError(read.error(), owner);
        return -1;
    }
    const std::optional<docdata::Document>& d = read.value();
    // The checks run in a fixed order and the first failing one shows its message; a cancelled
    // draft thus reports already cancelled, not unbooked.
    if (d && d->cancelled) {
        msgError(QStringLiteral("A bizonylat már sztornózva lett!"), owner);
        return -1;
    }
    const QDate kiadva = d ? d->issued : QDate();
    // The same-day rule binds only non-administrators with Sztornocsakma set, compares with the
    // server's date rather than the local clock, and lets a document without a valid issue date
    // pass.
    if (!Beall.Rendszergazda && Beall.Sztornocsakma && kiadva.isValid() && d &&
        kiadva < d->serverToday) {
        msgError(QStringLiteral("Csak aznapi bizonylat sztornózható."), owner);
        return -1;
    }
    // A missing document first fails here and is refused as not closed.
    if (!d || !d->booked) {
        msgError(QStringLiteral("A bizonylat még nem lett lezárva, nem sztornózható!"), owner);
        return -1;
    }
    if (d->letterKind) {
        msgError(QStringLiteral("Csak eredeti számla sztornózható!"), owner);
        return -1;
    }
    // The kind's flags come as a Result; a failed lookup shows its own message.
    const Result<KindFlags> flags = kindFlags(d->kind);
    if (!flags) {
        msgError(flags.error(), owner);
        return -1;
    }
    if (!flags.value().has(KindFlag::OriginalInvoice)) {
        msgError(QStringLiteral("Csak eredeti számla sztornózható!"), owner);
        return -1;
    }
    // An invoice from which a modifying document was made cannot be cancelled.
    if (docdata::DocumentStore().modified(szla)) {
        msgError(QStringLiteral("Ebből a számlából már módosítás készült, nem sztornózható."),
                 owner);
        return -1;
    }
    // Numbering and booking the cancelling document and marking the invoice
    // are one local transaction on the server, never waiting for the online
    // service: either the invoice is cancelled by a booked document or
    // nothing changed. Reporting follows; a failed report is sent again by
    // the status poll and the report command.
    int uj = 0;
    try {
        uj = store.cancel(szla, Beall.Felhasznalo);
    } catch (const SqlError& e) {
        msgError(e.message(), owner);
        return -1;
    }
    // A non-positive key without an exception returns -1 with no message here.
    if (uj <= 0)
        return -1;
    // Reporting runs only after the transaction committed, so its failure leaves the cancellation
    // in place; the editor's return is ignored.
    szlaKonyveltFeltolt(uj, owner);
    szlaSzerkeszt(toSql(DocKind::Cancelling), uj, -1, false);
    return uj;
}

bool bizSztornoz(int szla, bool csakSzallitolevel, QWidget* owner) {
    const docdata::DocumentRead read = header(szla);
    if (!read.ok()) {
        msgError(read.error(), owner);
        return false;
    }
    const std::optional<docdata::Document>& d = read.value();
    // In delivery-note mode a missing document is refused too; otherwise only an already cancelled
    // one is refused, with no booked or kind check before the transaction.
    if (csakSzallitolevel && !(d && d->kind == DocKind::DeliveryNote)) {
        msgError(QStringLiteral("Csak 'N' kódos bizonylat sztornózható. Számla sztornózáshoz "
                                "válassza ki a számlát."),
                 owner);
        return false;
    }
    if (d && d->cancelled) {
        msgError(QStringLiteral("A bizonylat már sztornózva lett!"), owner);
        return false;
    }
    try {
        // The cancellation runs in runTransaction under a label naming the document and the act;
        // an SqlError from it is shown and gives false.
        db::runTransaction(szlaMunka(szla, QStringLiteral("sztornózása")),
                           [&] { docdata::DocumentStore().cancelOther(szla); });
    } catch (const SqlError& e) {
        msgError(e.message(), owner);
        return false;
    }
    return true;
}

bool bizKonyvel(int szla, int nezet, QWidget* owner) {
    // The kind is read before the view is looked at, so an unreadable document fails in every
    // view.
    const Result<std::optional<DocKind>> kind = kindOf(szla);
    if (!kind.ok()) {
        msgError(kind.error(), owner);
        return false;
    }
    const std::optional<DocKind> tip = kind.value();
    if (nezet == 2) {
        // In the invoice view the pre-send check must pass before booking, whatever the kind; a
        // missing document is refused in view 6.
        const Result<void> ellenorzes = documentOutput().PirelEllenoriz(szla);
        if (!ellenorzes.ok()) {
            msgError(ellenorzes.error(), owner);
            return false;
        }
        return szlaKonyvel(szla, false, owner);
    }
    if (nezet == 6) {
        if (tip != DocKind::DeliveryNote) {
            msgError(QStringLiteral("Nyisd meg az eredeti számlát, csak azzal együtt "
                                    "könyvelhető."),
                     owner);
            return false;
        }
        return szlaKonyvel(szla, false, owner);
    }
    // Any other view, or a non-voucher in view 8, returns false without a message.
    if (nezet == 8 && tip == DocKind::Voucher)
        return szlaKonyvel(szla, false, owner);
    return false;
}

int bizKonyvelOsszes(const QList<int>& szlak, QWidget* owner) {
    int db = 0;
    // Non-drafts are skipped silently; a failed read or pre-send check stops the loop while
    // earlier bookings stay, and a failed booking only goes uncounted. Example: keys 5, 7, 9 with
    // 7 booked and 9 failing its check return 1.
    for (int szla : szlak) {
        const Result<bool> draft = isDraftDocument(szla);
        if (!draft.ok()) {
            msgError(draft.error(), owner);
            break;
        }
        if (!draft.value())
            continue;
        const Result<void> ellenorzes = documentOutput().PirelEllenoriz(szla);
        if (!ellenorzes.ok()) {
            msgError(ellenorzes.error(), owner);
            break;
        }
        if (szlaKonyvel(szla, false, owner))
            ++db;
    }
    return db;
}

int szlaUjMasolat(int szla, QWidget* owner) {
    const docdata::DocumentRead read = header(szla);
    if (!read.ok()) {
        msgError(read.error(), owner);
        return -1;
    }
    const std::optional<docdata::Document>& forras = read.value();
    // A missing source passes this check and is copied with customer 0.
    if (forras && forras->kind == DocKind::Cancelling) {
        msgError(QStringLiteral("Érvénytelenítő okirat nem másolható, használd az eredetit."),
                 owner);
        return -1;
    }
    if (!msgYesNo(QStringLiteral("Biztosan elkészítsem az új számlát az aktuális alapján?"),
                  QStringLiteral("Megerősítés"), owner))
        return -1;
    const int ugyfel = forras ? forras->customer : 0;
    // The question comes before the copy, so a cancel leaves no orphan draft.
    bool fa = false;
    if (!afaTartalomValaszt(fa, ugyfel))
        return -1;
    const int uj = szlaMasol(szla, toSql(DocKind::Invoice), 1);
    if (uj <= 0)
        return -1;
    if (fa)
        docdata::DocumentStore().setReverseCharge(uj, Beall.Afakod_fa > 0 ? Beall.Afakod_fa : 21);
    return szlaSzerkeszt(toSql(DocKind::Invoice), uj, ugyfel, fa);
}

Result<QString> szlaSorokSzoveg(int szla, const QString& sep) {
    // Drafts are read from szla_sor1 and others from szla_sor; a missing document counts as not a
    // draft.
    const Result<bool> draft = isDraftDocument(szla);
    if (!draft.ok())
        return Failure(draft.error());
    // One of two fixed table names; the key travels bound.
    const QString tabla = draft.value() ? QStringLiteral("szla_sor1") : QStringLiteral("szla_sor");
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    // High precision keeps numeric columns as strings, so quantities and prices reach Decimal
    // without a floating-point step.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // ORDER BY 1,2 sorts by the table's first two columns; the category comes from the item list
    // and is null for an unknown item code.
    execBound(q,
              QStringLiteral("SELECT %1.*,cikkszam.kategoria FROM %1 LEFT JOIN cikkszam ON "
                             "(%1.cikkszam = cikkszam.cikkszam) WHERE szla = ? ORDER BY 1,2")
                  .arg(tabla),
              {szla});
    QStringList out;
    while (q.next()) {
        const QSqlRecord r = q.record();
        auto txt = [&r](const char* f) {
            return varStrDef(r.value(QString::fromLatin1(f)), QString());
        };
        // Null texts become empty and a null VAT code 0; every field, the last too, is followed by
        // Sep, so each line ends with Sep.
        out << txt("cikkszam") + sep +
                   Decimal::fromVariant(r.value(QStringLiteral("db"))).toShortString() + sep +
                   Decimal::fromVariant(r.value(QStringLiteral("egysar"))).toShortString() + sep +
                   QString::number(r.value(QStringLiteral("afakod")).toInt()) + sep +
                   txt("cikkszam_nev") + sep + txt("megjegyzes") + sep + txt("kategoria") + sep +
                   txt("vtsz") + sep;
    }
    // Lines are joined by CR LF with none after the last; no lines give an empty string.
    return out.join(QStringLiteral("\r\n"));
}

int szlaJovairas(int szla, QWidget* owner) {
    if (szla > 0) {
        const docdata::DocumentRead read = header(szla);
        if (!read.ok()) {
            msgError(read.error(), owner);
            return -1;
        }
        const std::optional<docdata::Document>& d = read.value();
        // An unbooked invoice is refused first; a missing one passes to the kind check.
        if (d && !d->booked) {
            msgError(QStringLiteral("Könyveletlen számlából nem készíthető jóváírás."), owner);
            return -1;
        }
        // Flags are read only for an existing, non-letter document; otherwise empty flags are
        // used, which fail the OriginalInvoice test below.
        const Result<KindFlags> flags =
            d && !d->letterKind ? kindFlags(d->kind) : Result<KindFlags>(KindFlags());
        if (!flags) {
            msgError(flags.error(), owner);
            return -1;
        }
        if (!d || d->letterKind || !flags.value().has(KindFlag::OriginalInvoice)) {
            msgError(
                QStringLiteral("Csak normál számlából készíthető jóváírás (\"E\", \"S\", \"K\")."),
                owner);
            return -1;
        }
        // A second modification of the same invoice needs a yes; no ends with -1.
        if (szlaModositva(szla) &&
            !msgYesNo(QStringLiteral("Erről a számláról már készült módosítás. Folytatod?"),
                      QStringLiteral("Módosítás figyelmeztetés"), owner))
            return -1;
        const int ugyfel = d ? d->customer : 0;
        // The customer is tested before the copy, so no orphan draft is left.
        if (ugyfel <= 0)
            return -1;
        // N -1 negates every quantity of the copy, and the editor opens without reverse charge.
        const int uj = szlaMasol(szla, toSql(DocKind::Corrective), -1);
        if (uj <= 0)
            return -1;
        return szlaSzerkeszt(toSql(DocKind::Corrective), uj, ugyfel, false);
    }
    QString nev;
    const int ugyfel = valasztUgyfel(-1, nev);
    if (ugyfel <= 0)
        return -1;
    QString eredeti;
    // The original's number is read with caseSensitive true and at most 15 characters, then stored
    // upper-cased.
    if (!bekerSzoveg(QStringLiteral("Eredeti számla száma"),
                     QStringLiteral("Add meg az eredeti számla számát!"), eredeti, true, 15))
        return -1;
    bool fa = false;
    if (!afaTartalomValaszt(fa, ugyfel))
        return -1;
    // The header is made only after every question was answered, so a cancel leaves nothing
    // behind; the number is stored only when a key came back.
    const int uj = szlaLetrehoz(toSql(DocKind::Corrective), ugyfel, fa);
    if (uj > 0)
        docdata::DocumentStore().setExternalOriginal(uj, eredeti.toUpper());
    return szlaSzerkeszt(toSql(DocKind::Corrective), uj, ugyfel, fa);
}
