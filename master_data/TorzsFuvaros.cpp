// Carriers of the CMR consignment notes.
#include "master_data/TorzsFuvaros.h"

#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// The carriers list. It keeps no deleted-row marker, so nothing is added to the base condition
// beyond hiding key 0.
TorzsTabla fuvarosTabla() {
    TorzsTabla t;
    t.describe(masterdata::cmrFuvarosStore());
    // The row with key 0 stands for "no carrier" on CMR notes.
    t.baseCondition = QStringLiteral("(cmr_fuvaros <> 0)");
    t.order = QStringLiteral("cmr_fuvaros_nev");
    t.search = TorzsSearch::WholeText;
    // Whole-text search runs over name, address and country. No locateColumn is set, so the prefix
    // jump after filtering uses the current sort column: cmr_fuvaros_nev, or the field of the last
    // clicked header.
    t.searchColumns = {QStringLiteral("cmr_fuvaros_nev"), QStringLiteral("cim"),
                       QStringLiteral("orszag")};
    t.columns = {{QStringLiteral("cmr_fuvaros_nev"), QStringLiteral("Fuvarozó"), 0.4},
                 {QStringLiteral("cim"), QStringLiteral("Cím"), 0.4},
                 {QStringLiteral("orszag"), QStringLiteral("Ország"), 0.2}};
    // The edit commands appear only for users with Beall.Rendszergazda or Beall.Iras, and a
    // missing row is ignored without a message.
    t.show = TorzsShow::Writer;
    t.noRow = TorzsNoRow::Silent;
    // A null key becomes -1, which means a new carrier. A cancelled edit, returned as -1, becomes
    // a null QVariant so the list doesn't refresh.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const int id = fuvarosSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

Tfrm_TorzsFuvaros::Tfrm_TorzsFuvaros(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsFuvaros"), QStringLiteral("Fuvarozók"),
                      {fuvarosTabla()}, pickMode, parent) {}

// Three capital-letter fields, with no defaults and no save check.
TorzsSzerkesztDef fuvarosSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsFuvaros_Szerkeszt");
    d.caption = QStringLiteral("Fuvarozó adatai");
    d.describe(masterdata::cmrFuvarosStore());
    d.fields = {
        {QStringLiteral("cmr_fuvaros_nev"), QStringLiteral("Fuvarozó"), TorzsMezoTipus::Capital},
        {QStringLiteral("cim"), QStringLiteral("Címe"), TorzsMezoTipus::Capital},
        {QStringLiteral("orszag"), QStringLiteral("Ország"), TorzsMezoTipus::Capital}};
    return d;
}

// Cancel returns -1 and leaves name untouched. On accept, name is taken from the current row, and
// the key goes through currentIntKey, which reports a key it can't read and returns its fallback.
int fuvarosValaszt(int current, bool pickMode, QString& name) {
    Tfrm_TorzsFuvaros f(pickMode);
    f.open();
    f.panel()->locateKey(current);
    if (f.exec() != QDialog::Accepted)
        return -1;
    name = varStrDef(f.panel()->currentValue(QStringLiteral("cmr_fuvaros_nev")), QString());
    return f.panel()->currentIntKey(0);
}

// Same as fuvarosValaszt with the name thrown away.
int fuvarosValasztId(int current, bool pickMode) {
    QString name;
    return fuvarosValaszt(current, pickMode, name);
}

// -1 opens a new carrier; otherwise the given key is edited.
int fuvarosSzerkeszt(int id, QWidget* parent) {
    return keyToInt(
        torzsSzerkeszt(fuvarosSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
