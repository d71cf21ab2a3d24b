// Salesmen and their commission.
#include "master_data/TorzsUzletkoto.h"

#include "foundation/text/Seged.h"
#include "master_data/data/Uzletkoto.h"

namespace {

// Builds the one table of the salesman list: ordered and located by name, with the name taking two
// thirds of the width and the commission one third.
TorzsTabla uzletkotoTabla() {
    TorzsTabla t;
    t.describe(masterdata::UzletkotoStore());
    t.order = QStringLiteral("uzletkoto_nev");
    t.search = TorzsSearch::Locate;
    t.columns = {{QStringLiteral("uzletkoto_nev"), QStringLiteral("Üzletkötő"), 0.67},
                 {QStringLiteral("jutalek"), QStringLiteral("Jutalék %"), 0.33}};
    t.hasSearch = true;
    t.deleteCaption = QStringLiteral("Sor törlése");
    t.noRow = TorzsNoRow::Silent;
    // acceptNoRow is emptied, so no text is set for accepting with no current row.
    t.acceptNoRow.clear();
    // The list's key is passed to the shared edit dialog unchanged, and its result goes back to
    // the list as it is.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        return torzsSzerkeszt(uzletkotoSzerkesztDef(), key, parent);
    };
    return t;
}

} // namespace

Tfrm_TorzsUzletkoto::Tfrm_TorzsUzletkoto(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsUzletkoto"), QStringLiteral("Üzletkötők"),
                      {uzletkotoTabla()}, pickMode, parent) {}

TorzsSzerkesztDef uzletkotoSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsUzletkoto_Szerkeszt");
    d.caption = QStringLiteral("Üzletkötő szerkesztés");
    d.describe(masterdata::UzletkotoStore());
    d.fields = {
        {QStringLiteral("uzletkoto_nev"), QStringLiteral("Üzletkötő"), TorzsMezoTipus::Text},
        {QStringLiteral("jutalek"), QStringLiteral("Jutalék %"), TorzsMezoTipus::Number}};
    d.postError = QStringLiteral("Hibás adat megadás:\r\n");
    return d;
}

// Current is sought after open() and before the modal loop. On cancel the name is cleared and -1
// is returned. On accept the name comes from the current row's uzletkoto_nev, with null turned
// into the empty text.
int uzletkotoValaszt(int current, bool pickMode, QString& name) {
    Tfrm_TorzsUzletkoto f(pickMode);
    f.open();
    f.panel()->locateKey(current);
    if (f.exec() != QDialog::Accepted) {
        name.clear();
        return -1;
    }
    name = varStrDef(f.panel()->currentValue(QStringLiteral("uzletkoto_nev")), QString());
    return f.panel()->currentIntKey(0);
}

// The same picker when only the id is needed; the name goes into a local and is dropped.
int uzletkotoValasztId(int current, bool pickMode) {
    QString name;
    return uzletkotoValaszt(current, pickMode, name);
}
