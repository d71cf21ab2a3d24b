// The document kinds table.
#include "master_data/TorzsSzlaTip.h"

#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// Kinds are listed, ordered and located by their letter. There are no New or Delete buttons. The
// edit routine passes the list's key to the shared dialog unchanged.
TorzsTabla szlaTipTabla() {
    TorzsTabla t;
    t.describe(masterdata::szlatipStore());
    t.order = QStringLiteral("szlatip");
    t.search = TorzsSearch::Locate;
    t.locateColumn = QStringLiteral("szlatip");
    t.titleSort = false;
    t.columns = {{QStringLiteral("szlatip"), QStringLiteral("#"), 0.1},
                 {QStringLiteral("szlatip_nev"), QStringLiteral("Számlatípus"), 0.3},
                 {QStringLiteral("szlatip_nev1"), QStringLiteral("Angol"), 0.3},
                 {QStringLiteral("szlatip_nev2"), QStringLiteral("Más nyelv"), 0.3}};
    t.widthMargin = 40;
    t.hasNew = false;
    t.hasDelete = false;
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        return torzsSzerkeszt(szlaTipSzerkesztDef(), key, parent);
    };
    return t;
}

} // namespace

Tfrm_TorzsSzlaTip::Tfrm_TorzsSzlaTip(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsSzlaTip"), QStringLiteral("Számla típusok"),
                      {szlaTipTabla()}, pickMode, parent) {
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef szlaTipSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsSzlaTip_Szerkeszt");
    d.caption = QStringLiteral("Számlatípus szerkesztés");
    d.describe(masterdata::szlatipStore());
    // The letter is ReadOnly, so save() takes the key from the loaded row and never writes a typed
    // one.
    d.fields = {
        {QStringLiteral("szlatip"), QStringLiteral("Betűkód"), TorzsMezoTipus::ReadOnly},
        {QStringLiteral("szlatip_nev"), QStringLiteral("Számla típus megnevezés"),
         TorzsMezoTipus::Text},
        {QStringLiteral("szlatip_nev1"), QStringLiteral("Angol"), TorzsMezoTipus::Text},
        {QStringLiteral("szlatip_nev2"), QStringLiteral("Más nyelv"), TorzsMezoTipus::Text}};
    return d;
}

void szlaTipValaszt(const QString& current, bool pickMode, QString& letter) {
    Tfrm_TorzsSzlaTip f(pickMode);
    f.open();
    // The list is placed on the first kind whose letter begins with current before the dialog
    // runs. On OK, the current key is returned as text.
    f.panel()->locatePrefix(QStringLiteral("szlatip"), current);
    letter =
        f.exec() == QDialog::Accepted ? varStrDef(f.panel()->currentKey(), QString()) : QString();
}
