// The document editor's header commands: the pickers of the customer, payment type, remark,
// own tax number, currency and bank, the delivery-note number, the tax-number check, reverse
// charge, the clauses and the save.
#include "documents/Mozgas.h"
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"

#include "documents/BizValaszto.h"
#include "documents/Kozos.h"
#include "documents/Zaradek.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/Ugyfel.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// A remark template with the header's columns filled in: <name>, [name],
// {name} or %name% (any case) becomes the column's value as the fields show
// it (numbers with a decimal comma, dates as 2024.05.01).
QString fillTemplate(const docdata::Document& d, const QString& templ) {
    // Each column is looked for in all four bracket forms, and any letter case matches. The
    // closing bracket keeps a short name from matching inside a longer one: "<ugyfel>" never
    // touches "<ugyfel_nev>".
    static const char* const wrappers[][2] = {{"<", ">"}, {"[", "]"}, {"{", "}"}, {"%", "%"}};
    QString out = templ;
    // Only the names of the document's columns are replaced. A placeholder naming no column stays
    // in the text as typed.
    for (const db::Column<docdata::Document>& c : docdata::documentTable().columns()) {
        const QVariant v = c.get(d);
        QString text;
        // A NULL column empties its placeholders.
        if (v.isNull())
            text = QString();
        else if (c.kind == db::ColumnKind::Number)
            text =
                Decimal::fromVariant(v).toShortString().replace(QLatin1Char('.'), QLatin1Char(','));
        else if (c.kind == db::ColumnKind::Date)
            text = v.toDate().toString(u"yyyy.MM.dd");
        else
            text = v.toString();
        for (const auto& w : wrappers)
            out.replace(QLatin1String(w[0]) + c.name + QLatin1String(w[1]), text,
                        Qt::CaseInsensitive);
    }
    return out;
}

} // namespace

// Changes the document's customer. The new key is written to the store at once. The customer's
// columns are then copied into the record by name, so each listed name must be a column of both
// tables.
void Tfrm_Mozgas::ugyfelValaszt() {
    if (!fejValtoztathato())
        return;
    QString nev;
    const int uj = valasztUgyfel(ugyfel_, nev);
    // Zero or a negative key means nothing was chosen.
    if (uj <= 0)
        return;
    // Takes the typed fields into the record first, so the final mutat does not wipe edits the
    // user has not saved.
    tarol();
    docdata::DocumentStore().setCustomer(szla_, uj);
    if (const std::optional<masterdata::Ugyfel> u = masterdata::UgyfelStore().read(uj)) {
        for (const char* f :
             {"ugyfel",         "ugyfel_nev", "szla_orsz",       "szla_irsz",    "szla_varos",
              "szla_kerulet",   "szla_cim",   "szla_kozterulet", "szla_hazszam", "szla_epulet",
              "szla_lepcsohaz", "szla_szint", "szla_ajto",       "adoszam",      "adoszam2",
              "kozadoszam",     "bankszamla", "kedvezmeny",      "arkat",        "maganszemely"}) {
            const QString name = QString::fromLatin1(f);
            docdata::documentTable().setValue(doc_, name,
                                              masterdata::ugyfelTable().value(*u, name));
        }
    }
    ugyfel_ = uj;
    mutat();
    fiztipGomb_->setFocus();
}

// Changes the payment type. A company is told from a private person by the record's flag. The
// fixed-customer cash kind narrows the choice.
void Tfrm_Mozgas::fiztipValaszt() {
    if (!fejValtoztathato())
        return;
    TFiztip rec;
    const bool ceg = doc_.privatePerson == false;
    const int k =
        valasztFiztip(doc_.paymentType, ceg, letterKind_ == LetterKind::FixedCustomerCash, rec);
    // A negative code means the picker was cancelled.
    if (k < 0)
        return;
    tarol();
    fiztip_ = rec;
    const QDate ma = serverDate();
    doc_.paymentType = k;
    doc_.paymentTypeName = rec.Fiztip_nev;
    // A paid-at-once type marks the document paid today for its gross total. Any other type clears
    // the paid date and amount.
    doc_.paid = rec.Fizetve;
    doc_.paidOn = rec.Fizetve ? ma : QDate();
    doc_.paidAmount = rec.Fizetve ? doc_.gross : Decimal();
    // The due date is the server date plus the type's days. With Fizhat 8, it falls 8 days after
    // today.
    doc_.due = ma.addDays(rec.Fizhat);
    // The paid amount shown until the save; the server keeps the stored one
    // (the total for a paid-at-once type, else what the payments recorded)
    // when the save recomputes the totals.
    if (msgYesNo(QStringLiteral("Módosítsam a számla megjegyzést is?"),
                 QStringLiteral("Megerősítés"), this))
        doc_.remark = rec.Megjegyzes;
    // With Teljkiad set, the fulfilment date is today. Without it, the fulfilment date equals the
    // new due date.
    doc_.fulfilled = Beall.Teljkiad ? ma : ma.addDays(rec.Fizhat);
    teljPicker_->setDate(doc_.fulfilled);
    hataridoPicker_->setDate(doc_.due);
    mutat();
    focusNextField(fiztipGomb_);
}

// A document that already has a delivery-note number keeps it; a new one is issued only while the
// number is 0.
void Tfrm_Mozgas::szallevGeneral() {
    if (doc_.deliveryNumber != 0)
        return;
    tarol();
    doc_.deliveryNumber = szallevSzamKiad(szla_);
    mutat();
}

// An empty text means no remark was chosen. The template is filled after tarol, so the values the
// user just typed are the ones substituted.
void Tfrm_Mozgas::megjegyzesValaszt() {
    if (!fejValtoztathato())
        return;
    const QString szoveg = valasztSzlaMegj();
    if (szoveg.isEmpty())
        return;
    tarol();
    doc_.remark = fillTemplate(doc_, szoveg);
    mutat();
}

// The chosen own tax number brings the seller's address and bank account along with it, each set
// by column name.
void Tfrm_Mozgas::sajatAdoszam() {
    if (!fejValtoztathato())
        return;
    TAdoszamRec rec;
    const QString sz = valasztAdoszam(doc_.sellerTaxNumber, rec);
    if (sz.isEmpty())
        return;
    tarol();
    doc_.sellerTaxNumber = sz;
    const std::pair<const char*, QString> mezok[] = {
        {"tirsz", rec.Irsz},     {"tvaros", rec.Varos},           {"tkerulet", rec.Kerulet},
        {"tcim", rec.Cim},       {"tkozterulet", rec.Kozterulet}, {"thazszam", rec.Hazszam},
        {"tepulet", rec.Epulet}, {"tlepcsohaz", rec.Lepcsohaz},   {"tszint", rec.Szint},
        {"tajto", rec.Ajto},     {"tbank", rec.Bankszamla}};
    for (const auto& [f, v] : mezok)
        docdata::documentTable().setValue(doc_, QString::fromLatin1(f), v);
    mutat();
}

// The rate is the currency's VAT multiplier. A currency that cannot be read gives zero.
void Tfrm_Mozgas::devizaValaszt() {
    if (!fejValtoztathato())
        return;
    QString swift, iban, szamla;
    const QString kod = valasztDeviza(doc_.currency, swift, iban, szamla);
    if (kod.isEmpty())
        return;
    const std::optional<masterdata::Deviza> currency = masterdata::DevizaStore().read(kod);
    const Decimal rate = currency ? currency->vatszorzo : Decimal();
    const QString alap = Beall.Alapvat.isEmpty() ? QStringLiteral("HUF") : Beall.Alapvat;
    // The home currency is accepted whatever its multiplier says. It is stored with a rate of 1,
    // for example 0 becomes 1.
    if (rate <= Decimal() && kod != alap) {
        // A zero multiplier would make the home-currency VAT of the document 0.
        msgError(QStringLiteral("A devizanemnek nincs érvényes árfolyama: ") + kod, this);
        return;
    }
    tarol();
    const Decimal validRate = rate > Decimal() ? rate : Decimal(1);
    // The store gets the currency and rate directly; the record then mirrors them so the next save
    // writes the same values.
    docdata::DocumentStore().setCurrency(szla_, kod, validRate);
    doc_.currency = kod;
    doc_.rate = validRate;
    doc_.sellerBank = szamla;
    mutat();
}

void Tfrm_Mozgas::bankValaszt() {
    if (!fejValtoztathato())
        return;
    TBank rec;
    // A negative result means the bank picker was cancelled.
    if (valasztBank(rec) < 0)
        return;
    tarol();
    doc_.sellerBank = rec.Bankszamlaszam;
    doc_.swift = rec.Swift;
    doc_.iban = rec.Iban;
    mutat();
}

// Checks the typed tax number through the query service. There is no draft check here, so it also
// runs on a booked document, but there it only fills the window.
void Tfrm_Mozgas::adoszamEllenoriz() {
    tarol();
    const QString adoszam = doc_.taxNumber;
    const Result<UgyfelAdozo> found = adoszamLekerdez(adoszam);
    if (!found.ok()) {
        adoszamHibaMutat(found.error(), this);
        return;
    }
    const UgyfelAdozo& a = found.value();
    msgInfo(QStringLiteral("Adószám rendben."), this);
    // When the ninth digit of the number is 5, only the confirmation is shown. No address is
    // filled in and the customer row is not touched.
    if (onlyDigits(adoszam).mid(8, 1) == QLatin1String("5"))
        return;
    // The name is filled only when empty. The billing address fields are always overwritten with
    // the answer.
    if (doc_.customerName.isEmpty())
        doc_.customerName = a.Nev;
    const std::pair<const char*, QString> mezok[] = {
        {"szla_orsz", a.Orszag},           {"szla_irsz", a.Irsz},
        {"szla_varos", a.Varos},           {"szla_cim", a.Cim},
        {"szla_kozterulet", a.Kozterulet}, {"szla_hazszam", a.Hazszam},
        {"szla_epulet", a.Epulet},         {"szla_lepcsohaz", a.Lepcsohaz},
        {"szla_szint", a.Szint},           {"szla_ajto", a.Ajto}};
    for (const auto& [f, v] : mezok)
        docdata::documentTable().setValue(doc_, QString::fromLatin1(f), v);
    mutat();
    // The customer row takes the answer only when the document carries the
    // customer's own tax number; another firm's number must not rewrite it.
    const QDate ma = serverDate();
    const masterdata::UgyfelStore customers;
    // The customer row is read inside the transaction, and compared digit by digit with the
    // checked number. The country is left out of the update, and the check date is stamped with
    // the server date.
    db::runTransaction(QStringLiteral("az ügyfél adatainak mentése"), [&] {
        const std::optional<masterdata::Ugyfel> u = customers.read(ugyfel_);
        if (!u || onlyDigits(u->adoszam) != onlyDigits(adoszam))
            return;
        db::BoundValues values;
        for (const auto& [f, v] : mezok)
            if (QLatin1String(f) != QLatin1String("szla_orsz"))
                values.append({QString::fromLatin1(f), v});
        values.append({QStringLiteral("adoszamellenorizve"), ma});
        customers.updateColumns(ugyfel_, values);
    });
}

// Marks the document reverse charge. The store sets the lines to the VAT code Afakod_fa when that
// is positive, and to 21 otherwise.
void Tfrm_Mozgas::ezFa() {
    if (!fejValtoztathato())
        return;
    if (!msgYesNo(QStringLiteral("Ez valóban FA számla?"), QStringLiteral("Megerősítés"), this))
        return;
    const int kod = Beall.Afakod_fa > 0 ? Beall.Afakod_fa : 21;
    tarol();
    docdata::DocumentStore().setReverseCharge(szla_, kod);
    doc_.reverseCharge = true;
    // In memory the gross equals the net and the VAT is zero until the next save recomputes the
    // totals.
    doc_.gross = doc_.net;
    doc_.vat = Decimal();
    doc_.vatLiable = false;
    fa_ = true;
    afas_ = false;
    vatMode_->setText(QStringLiteral("Fordított (FA)"));
    // The lines are reopened at the current line so that their new VAT code shows. AllapotBeallit
    // then hides the reverse-charge command, since reverseCharge is now set.
    sorokNyit(currentSor());
    AllapotBeallit(allapot_);
    mutat();
}

// The header is saved before the clause window opens. When the save does not go through, the
// window is set to the booked state and no clause is edited.
void Tfrm_Mozgas::zaradek() {
    if (!FejMent()) {
        AllapotBeallit(DocState::Booked);
        return;
    }
    QString szoveg;
    zaradekSzerkeszt(szla_, szoveg);
    // The clause window writes its columns itself; the record is read again
    // so that nothing stale of them stays in memory.
    const std::optional<QString> megj = doc_.remark;
    if (const Result<void> read = fejOlvas(); !read.ok()) {
        msgError(read.error(), this);
        return;
    }
    doc_.remark = szoveg.isEmpty() ? megj : std::optional<QString>(szoveg);
    mutat();
}

// The save's result is not used: FejMent shows its own messages.
void Tfrm_Mozgas::ment() {
    FejMent();
}
