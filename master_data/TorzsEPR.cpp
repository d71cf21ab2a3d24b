// EPR fee categories: their list, picker and edit dialog.
#include "master_data/TorzsEPR.h"

#include "foundation/text/Seged.h"
#include "master_data/TorzsCsomanyag.h"
#include "master_data/data/CodeTables.h"

namespace {

// List definition for fee categories: whole-text search in code and name, locate by code, and
// three money columns. Rows can be copied, and the edit callback uses `eprDijkatSzerkeszt`.
TorzsTabla eprTabla() {
    TorzsTabla t;
    t.describe(masterdata::eprDijkatStore());
    t.order = QStringLiteral("epr_dijkat");
    t.search = TorzsSearch::WholeText;
    t.searchColumns = {QStringLiteral("epr_dijkat"), QStringLiteral("epr_dijkat_nev")};
    t.locateColumn = QStringLiteral("epr_dijkat");
    t.widthMargin = 407;
    t.columns = {
        {QStringLiteral("epr_dijkat"), QStringLiteral("KF kód"), 0.25},
        {QStringLiteral("epr_dijkat_nev"), QStringLiteral("Megnevezés"), 0.75},
        {QStringLiteral("dij_konc"), QStringLiteral("Koncessziós díj"), 0, 121, TColKind::Money},
        {QStringLiteral("dij_onk"), QStringLiteral("Önkormányzat díj"), 0, 121, TColKind::Money},
        {QStringLiteral("dij_ossz"), QStringLiteral("Összes díj"), 0, 121, TColKind::Money}};
    t.hasCopy = true;
    t.show = TorzsShow::Writer;
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    // An empty code returned by the editor means cancelled and becomes a null `QVariant`; a null
    // key opens a new category.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString code = eprDijkatSzerkeszt(key.isNull() ? QString() : key.toString(), parent);
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    return t;
}

// The two fee columns whose sum is shown in `dij_ossz`.
const QString kDijak[] = {QStringLiteral("dij_konc"), QStringLiteral("dij_onk")};

// The total shown as soon as one of the two fees is left; the server keeps
// the stored total equal to their sum whatever writes the row.
void osszesDij(Tfrm_TorzsSzerkeszt& f, const QString& column) {
    // Leaving any other field changes nothing.
    if (column != kDijak[0] && column != kDijak[1])
        return;
    Decimal sum;
    for (const QString& c : kDijak)
        sum = sum + nemNegativSzam(f.text(c), QString()).valueOr(Decimal());
    f.setValue(QStringLiteral("dij_ossz"), sum.toString());
}

bool eprEllenoriz(Tfrm_TorzsSzerkeszt& f) {
    // The concession fee is checked first. The local fee is checked only if that passes, so the
    // message names the first bad field.
    Result<Decimal> fee =
        nemNegativSzam(f.text(QStringLiteral("dij_konc")), QStringLiteral("Koncessziós díj"));
    if (fee.ok())
        fee =
            nemNegativSzam(f.text(QStringLiteral("dij_onk")), QStringLiteral("Önkormányzati díj"));
    if (fee.ok()) {
        // The total is recomputed before saving, so the shown value matches the fees being saved.
        osszesDij(f, kDijak[0]);
        return true;
    }
    msgError(QStringLiteral("Hiba a mentés közben\r\n") + fee.error(), &f);
    return false;
}

} // namespace

Tfrm_TorzsEPR::Tfrm_TorzsEPR(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsEPR"), QStringLiteral("EPR díjtételek"),
                      {eprTabla()}, pickMode, parent) {}

TorzsSzerkesztDef eprDijkatSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsEPR_Szerkeszt");
    d.caption = QStringLiteral("EPR - KF kód szerkesztése");
    d.describe(masterdata::eprDijkatStore());
    d.postError = QStringLiteral("Hiba a mentés közben\r\n");
    d.fields = {
        {QStringLiteral("epr_dijkat"), QStringLiteral("KF kód"), TorzsMezoTipus::Text},
        {QStringLiteral("epr_dijkat_nev"), QStringLiteral("Megnevezés"), TorzsMezoTipus::Text},
        {QStringLiteral("dij_konc"), QStringLiteral("Koncessziós díj"), TorzsMezoTipus::Number},
        {QStringLiteral("dij_onk"), QStringLiteral("Önkormányzati díj"), TorzsMezoTipus::Number},
        {QStringLiteral("dij_ossz"), QStringLiteral("Összes díj"), TorzsMezoTipus::ReadOnly}};
    // A new category starts with both fees at 0.
    d.defaults = {{QStringLiteral("dij_konc"), 0}, {QStringLiteral("dij_onk"), 0}};
    d.check = eprEllenoriz;
    d.leave = osszesDij;
    return d;
}

QString eprDijkatValaszt(const QString& current, bool pickMode, QString& code, QWidget* parent) {
    Tfrm_TorzsEPR f(pickMode, parent);
    f.open();
    // The list is positioned on the first code that starts with `current`.
    f.panel()->locatePrefix(QStringLiteral("epr_dijkat"), current);
    // `code` is empty unless the user accepted with a row selected; the return value is the same
    // text.
    code = f.exec() == QDialog::Accepted && f.panel()->hasCurrent()
               ? varStrDef(f.panel()->currentKey(), QString())
               : QString();
    return code;
}

QString eprDijkatSzerkeszt(const QString& key, QWidget* parent) {
    // An empty key opens the editor for a new category. `keyToStr` turns the saved key back into a
    // code, which is empty on cancel.
    return keyToStr(torzsSzerkeszt(eprDijkatSzerkesztDef(),
                                   key.isEmpty() ? QVariant() : QVariant(key), parent));
}
