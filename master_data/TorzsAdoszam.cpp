// The issuer's own tax numbers with their seat, bank account and ledger numbers.
#include "master_data/TorzsAdoszam.h"

#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// Lists only rows whose torolve is 'N', ordered and located by tax number.
TorzsTabla adoszamTabla() {
    TorzsTabla t;
    t.describe(masterdata::adoszamStore());
    t.baseCondition = QStringLiteral("(torolve = 'N')");
    t.order = QStringLiteral("adoszam");
    t.search = TorzsSearch::Locate;
    // The width fractions sum to 1: 0.33 + 0.67.
    t.columns = {{QStringLiteral("adoszam"), QStringLiteral("Adószám"), 0.33},
                 {QStringLiteral("adoszam_nev"), QStringLiteral("Ország (megnevezés)"), 0.67}};
    t.hasSearch = true;
    t.deleteCaption = QStringLiteral("Sor törlése");
    t.show = TorzsShow::BrowseOnly;
    // The lambda reads Beall.Rendszergazda each time it is called, so the right follows the
    // current setting rather than its value at build time.
    t.right = [] { return Beall.Rendszergazda; };
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    t.deleteKind = TorzsDelete::Soft;
    // A null key becomes the empty text, which adoszamSzerkeszt treats as a new record. Its empty
    // result on cancel maps to a null QVariant, and any other result is the saved code.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString code = adoszamSzerkeszt(key.toString(), parent);
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    return t;
}

} // namespace

Tfrm_TorzsAdoszam::Tfrm_TorzsAdoszam(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsAdoszam"), QStringLiteral("Adószámok"),
                      {adoszamTabla()}, pickMode, parent) {
    setFocusSearchOnShow(false);
}

// Reads the current row's columns by name, and each missing or null value becomes the empty text.
TAdoszamRec Tfrm_TorzsAdoszam::record() const {
    const TorzsPanel* p = panel();
    auto v = [p](const char* col) {
        return varStrDef(p->currentValue(QString::fromLatin1(col)), QString());
    };
    // Aggregate initialisation is positional, so this order must match TAdoszamRec field for
    // field, from Adoszam through Bankszamla. Reordering either one would silently swap values.
    return {v("adoszam"), v("irsz"),   v("varos"),     v("kerulet"), v("cim"),  v("kozterulet"),
            v("hazszam"), v("epulet"), v("lepcsohaz"), v("szint"),   v("ajto"), v("bankszamla")};
}

// Tax number and bank account take their input masks from the settings when the definition is
// built. The sixth member of each field entry is its group: ledger accounts, general ledger
// numbers or address.
TorzsSzerkesztDef adoszamSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsAdoszam_Szerkeszt");
    d.caption = QStringLiteral("Adószám szerkesztés");
    d.describe(masterdata::adoszamStore());
    using T = TorzsMezoTipus;
    TorzsMezo number{QStringLiteral("adoszam"), QStringLiteral("Adószám"), T::Text};
    number.maskSetting = Beall.Adoszammaszk;
    TorzsMezo account{QStringLiteral("bankszamla"), QStringLiteral("Bankszámla"), T::Text};
    account.maskSetting = Beall.Bankmaszk;
    // The bank account is shown in the address group along with the seat fields.
    account.group = QStringLiteral("Cím adatok");
    const QString ledger = QStringLiteral("Vevő folyószámla");
    const QString general = QStringLiteral("Főkönyvi szám");
    const QString address = QStringLiteral("Cím adatok");
    d.fields = {
        number,
        {QStringLiteral("adoszam_nev"), QStringLiteral("Ország (megnevezés)"), T::Text},
        {QStringLiteral("foszla_huf_utvet"),
         QStringLiteral("HUF utánvét"),
         T::Text,
         {},
         {},
         ledger},
        {QStringLiteral("foszla_huf"), QStringLiteral("HUF"), T::Text, {}, {}, ledger},
        {QStringLiteral("foszla_nemhuf"), QStringLiteral("Nem HUF"), T::Text, {}, {}, ledger},
        {QStringLiteral("foszla_kulf_huf"),
         QStringLiteral("Külföldi HUF"),
         T::Text,
         {},
         {},
         ledger},
        {QStringLiteral("foszla_kulf_nemhuf"),
         QStringLiteral("Külföldi nem HUF"),
         T::Text,
         {},
         {},
         ledger},
        {QStringLiteral("fkszam_utvet"), QStringLiteral("Utánvét"), T::Text, {}, {}, general},
        {QStringLiteral("fkszam_belf"), QStringLiteral("Belföld"), T::Text, {}, {}, general},
        {QStringLiteral("fkszam_eu"), QStringLiteral("EU"), T::Text, {}, {}, general},
        {QStringLiteral("fkszam_nemeu"), QStringLiteral("EU kívül"), T::Text, {}, {}, general},
        {QStringLiteral("fokszamafa"),
         QStringLiteral("ÁFA főkönyvi szám"),
         T::Text,
         {},
         {},
         general},
        account,
        {QStringLiteral("irsz"), QStringLiteral("Irányítószám"), T::Text, {}, {}, address},
        {QStringLiteral("varos"), QStringLiteral("Település"), T::Text, {}, {}, address},
        {QStringLiteral("kerulet"), QStringLiteral("Kerület"), T::Text, {}, {}, address},
        {QStringLiteral("cim"), QStringLiteral("Cím"), T::Text, {}, {}, address},
        {QStringLiteral("kozterulet"),
         QStringLiteral("Közterület jellege"),
         T::Text,
         {},
         {},
         address},
        {QStringLiteral("hazszam"), QStringLiteral("Házszám"), T::Text, {}, {}, address},
        {QStringLiteral("epulet"), QStringLiteral("Épület"), T::Text, {}, {}, address},
        {QStringLiteral("lepcsohaz"), QStringLiteral("Lépcsőház"), T::Text, {}, {}, address},
        {QStringLiteral("szint"), QStringLiteral("Szint"), T::Text, {}, {}, address},
        {QStringLiteral("ajto"), QStringLiteral("Ajtó"), T::Text, {}, {}, address},
    };
    // A new row starts with torolve 'N', so the list's torolve = 'N' condition shows it.
    d.defaults = {{QStringLiteral("torolve"), QStringLiteral("N")}};
    return d;
}

// Moves to the first row whose tax number starts with current. On cancel it returns the empty text
// and leaves rec unchanged. On OK it fills rec and returns rec.Adoszam.
QString adoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec) {
    Tfrm_TorzsAdoszam f(pickMode);
    f.open();
    f.panel()->locatePrefix(QStringLiteral("adoszam"), current);
    if (f.exec() != QDialog::Accepted)
        return QString();
    rec = f.record();
    return rec.Adoszam;
}

void adoszamValaszt(const QString& current, bool pickMode, TAdoszamRec& rec, QString& code) {
    code = adoszamValaszt(current, pickMode, rec);
}

QString adoszamValasztKod(const QString& current, bool pickMode) {
    // The filled record is discarded, and only the code is returned.
    TAdoszamRec rec;
    return adoszamValaszt(current, pickMode, rec);
}

void adoszamValasztKod(const QString& current, bool pickMode, QString& code) {
    code = adoszamValasztKod(current, pickMode);
}

QString adoszamSzerkeszt(const QString& code, QWidget* parent) {
    // An empty code is passed as a null key, meaning a new record, and keyToStr turns the saved
    // key back into text.
    return keyToStr(torzsSzerkeszt(adoszamSzerkesztDef(),
                                   code.isEmpty() ? QVariant() : QVariant(code), parent));
}
