// The countries table.
#include "master_data/TorzsOrszag.h"

#include "foundation/text/Seged.h"
#include "master_data/data/Orszag.h"

namespace {

// Refuses any change to the HU row, matched without regard to case, so hu and Hu are refused as
// well; every other code gets the empty text, which lets the command go on.
QString refuseHu(const TorzsPanel& p) {
    return p.currentKey().toString().compare(QLatin1String("HU"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Ez az országkód nem szerkeszthető.")
               : QString();
}

TorzsTabla orszagTabla() {
    TorzsTabla t;
    t.describe(masterdata::OrszagStore());
    t.baseCondition = QStringLiteral("(1=1)");
    t.order = QStringLiteral("orszag");
    t.searchColumns = {QStringLiteral("orszag"), QStringLiteral("orszag_nev")};
    t.columns = {{QStringLiteral("orszag"), QStringLiteral("Kód"), 0.33},
                 {QStringLiteral("orszag_nev"), QStringLiteral("Ország"), 0.67},
                 {QStringLiteral("unios"), QStringLiteral("EU?"), 0, 32, true}};
    t.widthMargin = 77;
    // Adds Másol (Ctrl+C); the column it copies is the one of the last clicked cell.
    t.hasCopy = true;
    t.deleteCaption = QStringLiteral("Sor törlése");
    // The same check guards edit and delete, so the HU row can neither be changed nor removed from
    // this list.
    t.refuseEdit = refuseHu;
    t.refuseDelete = refuseHu;
    // A null key becomes the empty text, which orszagSzerkeszt opens as a new country; an empty
    // answer means cancelled and becomes a null QVariant.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString code = orszagSzerkeszt(key.toString(), parent);
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    return t;
}

} // namespace

Tfrm_TorzsOrszag::Tfrm_TorzsOrszag(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsOrszag"), QStringLiteral("Ország kódok"),
                      {orszagTabla()}, pickMode, parent) {
    // This list keeps focus in the grid when shown, rather than moving it to the search box.
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef orszagSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsOrszag_Szerkeszt");
    d.caption = QStringLiteral("Ország szerkesztés");
    d.describe(masterdata::OrszagStore());
    d.fields = {
        {QStringLiteral("orszag"), QStringLiteral("Ország kódja"), TorzsMezoTipus::Upper},
        {QStringLiteral("unios"), QStringLiteral("Úniós"), TorzsMezoTipus::Check},
        {QStringLiteral("orszag_nev"), QStringLiteral("Ország neve"), TorzsMezoTipus::Capital}};
    d.defaults = {{QStringLiteral("unios"), QStringLiteral("I")}};
    return d;
}

QString orszagValaszt(const QString& current, bool pickMode) {
    Tfrm_TorzsOrszag f(pickMode);
    f.open();
    // The query is opened first so that the prefix search has rows to move through.
    f.panel()->locatePrefix(QStringLiteral("orszag"), current);
    // Cancelling gives the empty text; otherwise the current row's code is returned.
    if (f.exec() != QDialog::Accepted)
        return QString();
    return varStrDef(f.panel()->currentKey(), QString());
}

// An empty code opens the dialog for a new row; the saved key comes back as text.
QString orszagSzerkeszt(const QString& code, QWidget* parent) {
    return keyToStr(
        torzsSzerkeszt(orszagSzerkesztDef(), code.isEmpty() ? QVariant() : QVariant(code), parent));
}
