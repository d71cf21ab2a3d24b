// The letter texts table.
#include "master_data/TorzsLevelSzoveg.h"

#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

TorzsTabla levelTabla() {
    TorzsTabla t;
    t.describe(masterdata::levelszovegStore());
    // The SELECT is built as "WHERE " plus this text, so a table with no real filter still needs
    // an always-true condition.
    t.baseCondition = QStringLiteral("(1=1)");
    t.order = QStringLiteral("levelszoveg_nev");
    // The body text is searched along with title and subject, even though it is not a grid column.
    t.searchColumns = {QStringLiteral("levelszoveg_nev"), QStringLiteral("targysor"),
                       QStringLiteral("szoveg")};
    t.columns = {{QStringLiteral("levelszoveg_nev"), QStringLiteral("Cím"), 0.5},
                 {QStringLiteral("targysor"), QStringLiteral("Tárgysor"), 0.5}};
    // The body is shown in the read-only pane under the grid instead of as a column.
    t.memoColumn = QStringLiteral("szoveg");
    t.hasSearch = true;
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const int id = levelSzovegSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

Tfrm_TorzsLevelSzoveg::Tfrm_TorzsLevelSzoveg(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsLevelSzoveg"), QStringLiteral("Levélszövegek"),
                      {levelTabla()}, pickMode, parent) {}

// The body field has no caption and is edited as HTML. The dialog is resizable to give the body
// room, and ezhtml starts as 'N'.
TorzsSzerkesztDef levelSzovegSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsLevelSzoveg_Szerkeszt");
    d.caption = QStringLiteral("Levélszöveg szerkesztés");
    d.describe(masterdata::levelszovegStore());
    using T = TorzsMezoTipus;
    d.fields = {
        {QStringLiteral("levelszoveg_nev"), QStringLiteral("Cím (Ez saját használatra)"), T::Text},
        {QStringLiteral("targysor"), QStringLiteral("Tárgysor"), T::Text},
        {QStringLiteral("ezhtml"), QStringLiteral("Ez HTML szöveg"), T::Check},
        {QStringLiteral("szoveg"), QString(), T::Html}};
    d.defaults = {{QStringLiteral("ezhtml"), QStringLiteral("N")}};
    d.resizable = true;
    return d;
}

// Cancel returns -1 and leaves all three texts untouched. On accept, each text is overwritten,
// with empty text where the row holds a null.
int levelSzovegValaszt(int current, bool pickMode, QString& title, QString& subject,
                       QString& body) {
    Tfrm_TorzsLevelSzoveg f(pickMode);
    f.open();
    f.panel()->locateKey(current);
    if (f.exec() != QDialog::Accepted)
        return -1;
    const TorzsPanel* p = f.panel();
    title = varStrDef(p->currentValue(QStringLiteral("levelszoveg_nev")), QString());
    subject = varStrDef(p->currentValue(QStringLiteral("targysor")), QString());
    body = varStrDef(p->currentValue(QStringLiteral("szoveg")), QString());
    return p->currentIntKey(0);
}

// Only the key is returned; the three texts are discarded.
int levelSzovegValasztId(int current, bool pickMode) {
    QString title, subject, body;
    return levelSzovegValaszt(current, pickMode, title, subject, body);
}

// -1 opens a new letter text; otherwise the given key is edited.
int levelSzovegSzerkeszt(int id, QWidget* parent) {
    return keyToInt(
        torzsSzerkeszt(levelSzovegSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
