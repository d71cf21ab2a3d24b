// The payment types table.
#include "master_data/TorzsFiztip.h"

#include "foundation/codes/YesNo.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Fiztip.h"

namespace {

// The fixed choices offered by the pirel combo in the edit dialog. A new record's pirel defaults
// to empty, and the dialog's check refuses to save while it is blank, so one of these must be
// picked before a save.
const QStringList kPirel = {QStringLiteral("TRANSFER"), QStringLiteral("CASH"),
                            QStringLiteral("CARD"), QStringLiteral("VOUCHER"),
                            QStringLiteral("OTHER")};

// Builds the one table description the payment types list uses. The two switches only change the
// base condition, which comes from the static baseCondition, so the list filter and any other
// caller of baseCondition stay the same.
TorzsTabla fiztipTabla(bool companyBuyer, bool paidOnly) {
    TorzsTabla t;
    t.describe(masterdata::FiztipStore());
    // For example, companyBuyer=true and paidOnly=true give "(torolve = 'N') AND (fizetve = 'I')
    // AND (csakmaganszemely = 'N')".
    t.baseCondition = Tfrm_TorzsFiztip::baseCondition(companyBuyer, paidOnly);
    t.order = QStringLiteral("fiztip_nev");
    // A non-blank search text filters rows whose fiztip_nev contains the text. The panel then
    // moves to the first row whose locateColumn starts with it.
    t.search = TorzsSearch::WholeText;
    t.searchColumns = {QStringLiteral("fiztip_nev")};
    t.locateColumn = QStringLiteral("fiztip_nev");
    // Order matters here. Header clicks and cellClicked map a view column to this list by
    // position. Column 0, fiztip_nev, is also the sort order, and it is the column marked when the
    // list opens.
    t.columns = {{QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0.67},
                 {QStringLiteral("pirel"), QStringLiteral("NAV Online"), 0.33},
                 {QStringLiteral("fizhat"), QStringLiteral("Fiz.határidő"), 0, 77},
                 {QStringLiteral("fizetve"), QStringLiteral("Fizetve?"), 0, 77, true},
                 {QStringLiteral("csekkes"), QStringLiteral("Csekkes?"), 0, 77, true},
                 {QStringLiteral("kellkerek"), QStringLiteral("Kerekítés?"), 0, 77, true},
                 {QStringLiteral("vanatvet"), QStringLiteral("Van átvét?"), 0, 77, true},
                 {QStringLiteral("ezutanvet"), QStringLiteral("Utánvét?"), 0, 77, true}};
    t.widthMargin = 506;
    // The remark is not a grid column. It is shown in the read-only pane under the grid and
    // refreshed whenever the current row changes.
    t.memoColumn = QStringLiteral("megjegyzes");
    // With Writer, the new, edit and delete commands appear only when Beall.Rendszergazda or
    // Beall.Iras is set, and never while the window is read-only.
    t.show = TorzsShow::Writer;
    // With Silent, edit or delete with no current row simply does nothing, without a message.
    t.noRow = TorzsNoRow::Silent;
    // A soft delete only sets torolve on the row through the store. The "(torolve = 'N')" base
    // condition then hides the row from the list.
    t.deleteKind = TorzsDelete::Soft;
    // rowCommandPanel runs this before the delete confirmation. A non-empty text is shown and
    // stops the delete, so the row whose key equals Beall.Alapfiztip can't be removed.
    t.refuseDelete = [](const TorzsPanel& p) {
        return p.currentKey().toInt() == Beall.Alapfiztip
                   ? QStringLiteral("Alapértelmezett fizetési mód nem törölhető")
                   : QString();
    };
    // Serves both new (null key) and edit. A null key becomes -1 so fiztipSzerkeszt opens a blank
    // record. A -1 result (cancelled) becomes a null QVariant, and then the list skips its
    // refresh.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const int id = fiztipSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

// Always begins with the not-deleted test and appends one AND term per switch. With both switches
// false the result is only "(torolve = 'N')".
QString Tfrm_TorzsFiztip::baseCondition(bool companyBuyer, bool paidOnly) {
    QString cond = QStringLiteral("(torolve = 'N')");
    if (paidOnly)
        cond += QStringLiteral(" AND (fizetve = 'I')");
    if (companyBuyer)
        cond += QStringLiteral(" AND (csakmaganszemely = 'N')");
    return cond;
}

// A list window with this single table. pickMode turns on Elfogad and makes double click or Enter
// accept the current row.
Tfrm_TorzsFiztip::Tfrm_TorzsFiztip(bool pickMode, bool companyBuyer, bool paidOnly, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsFiztip"), QStringLiteral("Fizetési módok"),
                      {fiztipTabla(companyBuyer, paidOnly)}, pickMode, parent) {}

// Reads the current row of the only panel. The key and fizhat are parsed with default 0. If either
// parse fails, its error is returned instead of a partly filled record. Name and remark fall back
// to empty text.
Result<TFiztip> Tfrm_TorzsFiztip::record() const {
    const TorzsPanel* p = panel();
    const Result<int> key = varIntDef(p->currentKey(), 0);
    if (!key)
        return Failure(key.error());
    const Result<int> days = varIntDef(p->currentValue(QStringLiteral("fizhat")), 0);
    if (!days)
        return Failure(days.error());
    TFiztip r;
    r.Fiztip = key.value();
    r.Fiztip_nev = varStrDef(p->currentValue(QStringLiteral("fiztip_nev")), QString());
    r.Fizhat = days.value();
    r.Fizetve = isYes(p->currentValue(QStringLiteral("fizetve")));
    r.Megjegyzes = varStrDef(p->currentValue(QStringLiteral("megjegyzes")), QString());
    return r;
}

// The edit dialog that torzsSzerkeszt runs. The fields appear in this order, and pirel is a combo
// over kPirel.
TorzsSzerkesztDef fiztipSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsFiztip_Szerkeszt");
    d.caption = QStringLiteral("Fizetési típus szerkesztése");
    d.describe(masterdata::FiztipStore());
    using T = TorzsMezoTipus;
    d.fields = {
        {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési típus"), T::Capital},
        {QStringLiteral("fizhat"), QStringLiteral("Fiz.hat (nap)"), T::Number},
        {QStringLiteral("fizetve"), QStringLiteral("Azonnali kifizetés"), T::Check},
        {QStringLiteral("kellkerek"), QStringLiteral("Kell kerekítés 5 Ft-ra"), T::Check},
        {QStringLiteral("csekkes"), QStringLiteral("Nyomtatás csekkes papírra"), T::Check},
        {QStringLiteral("ezutanvet"), QStringLiteral("Ez utánvétes?"), T::Check},
        {QStringLiteral("vanatvet"), QStringLiteral("Átvétel igazolás nyomtatás"), T::Check},
        {QStringLiteral("ptgszlah"), QStringLiteral("PTGSZLAH nyomtatványon szerepel"), T::Check},
        {QStringLiteral("csakmaganszemely"),
         QStringLiteral("Csak magánszemélynek (pl. Erzsébet utalvány)"), T::Check},
        {QStringLiteral("pirel"), QStringLiteral("Pirel (NAV online) fizetési mód"), T::Combo,
         kPirel},
        {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), T::Memo},
    };
    // torolve has no field of its own. Its 'N' matches the list's base condition, so a newly saved
    // payment type shows up in the list.
    d.defaults = {{QStringLiteral("fizhat"), 0},
                  {QStringLiteral("fizetve"), QStringLiteral("N")},
                  {QStringLiteral("kellkerek"), QStringLiteral("N")},
                  {QStringLiteral("torolve"), QStringLiteral("N")},
                  {QStringLiteral("csekkes"), QStringLiteral("N")},
                  {QStringLiteral("ezutanvet"), QStringLiteral("N")},
                  {QStringLiteral("vanatvet"), QStringLiteral("N")},
                  {QStringLiteral("ptgszlah"), QStringLiteral("N")},
                  {QStringLiteral("csakmaganszemely"), QStringLiteral("N")},
                  {QStringLiteral("pirel"), QString()}};
    d.postError = QStringLiteral("Hiba a mentés közben\r\n");
    d.showKey = true;
    // Returning false keeps the dialog open. A blank pirel is refused with a message, and focus
    // goes to that combo. An immediate-payment type gets fizhat 0, so a checked fizetve with
    // fizhat 8 is saved with 0.
    d.check = [](Tfrm_TorzsSzerkeszt& f) {
        if (f.text(QStringLiteral("pirel")).trimmed().isEmpty()) {
            msgError(QStringLiteral("NAV online mód nincs beállítva."), &f);
            f.field(QStringLiteral("pirel"))->setFocus();
            return false;
        }
        if (isYes(f.text(QStringLiteral("fizetve"))))
            f.setValue(QStringLiteral("fizhat"), 0);
        return true;
    };
    return d;
}

// Opens the list on the current id and runs it modally. Cancel returns -1 and leaves rec
// untouched. An accepted row whose record can't be read shows the error and also returns -1 with
// rec untouched.
int fiztipValaszt(int current, bool pickMode, bool companyBuyer, TFiztip& rec, bool paidOnly) {
    Tfrm_TorzsFiztip f(pickMode, companyBuyer, paidOnly);
    f.open();
    // If current is not among the listed rows, the first row set by open stays current.
    f.panel()->locateKey(current);
    if (f.exec() != QDialog::Accepted)
        return -1;
    const Result<TFiztip> picked = f.record();
    if (!picked) {
        msgError(picked.error(), &f);
        return -1;
    }
    rec = picked.value();
    return rec.Fiztip;
}

int fiztipValasztId(int current, bool pickMode, bool companyBuyer) {
    TFiztip rec;
    // Same as fiztipValaszt without the paid-only filter; the record is discarded.
    return fiztipValaszt(current, pickMode, companyBuyer, rec, false);
}

int fiztipValasztNev(int current, bool pickMode, bool companyBuyer, QString& name) {
    TFiztip rec;
    const int id = fiztipValaszt(current, pickMode, companyBuyer, rec, false);
    // On cancel, name receives Fiztip_nev of a freshly constructed TFiztip.
    name = rec.Fiztip_nev;
    return id;
}

// -1 is turned into a null key, which opens a new record. keyToInt turns the saved key back into
// the int result.
int fiztipSzerkeszt(int id, QWidget* parent) {
    return keyToInt(
        torzsSzerkeszt(fiztipSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
