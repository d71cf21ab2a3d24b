// The generic code tables and the commands that open them.
#include "master_data/Torzsadat.h"

#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// An explicit caption wins. Otherwise the title of the parent's top-level window is used, and the
// empty text when there is no parent.
QString captionOf(QWidget* parent, const QString& fallback) {
    if (!fallback.isEmpty())
        return fallback;
    return parent ? parent->window()->windowTitle() : QString();
}

// The table is keyed by a text code, which is shown, searched and located. With softDelete only
// rows whose torolve is 'N' are listed, and deletion is soft; otherwise the condition is always
// true and deletion is hard.
TorzsTabla strTabla(const QString& table, const QString& caption, bool softDelete) {
    TorzsTabla t;
    t.describe(masterdata::namedCodeStore(table, QStringLiteral("a(z) ") + caption, true, QString(),
                                          softDelete));
    t.baseCondition = softDelete ? QStringLiteral("(torolve = 'N')") : QStringLiteral("(1 = 1)");
    t.order = table;
    t.searchColumns = {table, table + QStringLiteral("_nev")};
    t.locateColumn = table;
    t.columns = {{table, QStringLiteral("Kód"), 0.2},
                 {table + QStringLiteral("_nev"), caption, 0.8}};
    t.widthMargin = 40;
    t.hasCopy = true;
    t.acceptNoRow = QStringLiteral("Nincs kiválasztott sor.");
    t.deleteKind = softDelete ? TorzsDelete::Soft : TorzsDelete::Hard;
    // table, caption and softDelete are captured by value, so the lambda does not depend on the
    // builder's arguments. An empty result, which means cancel, becomes null.
    t.edit = [table, caption, softDelete](QWidget* parent, const QVariant& key) -> QVariant {
        QString result;
        torzsadatStrSzerkeszt(key.toString(), table, result, caption, parent, softDelete);
        return result.isEmpty() ? QVariant() : QVariant(result);
    };
    return t;
}

// The table is keyed by a number that is never shown. It is ordered, searched and located by name.
// The parent filter and the soft-delete filter come from baseCondition with the parent value
// bound.
TorzsTabla intTabla(const QString& table, const QString& caption, int parentValue,
                    const QString& parentColumn, bool softDelete) {
    TorzsTabla t;
    t.describe(masterdata::namedCodeStore(table, QStringLiteral("a(z) ") + caption, false,
                                          parentColumn, softDelete));
    const SqlCond base = Tfrm_Torzsadat::baseCondition(parentValue, parentColumn, softDelete);
    t.baseCondition = base.text;
    t.baseValues = base.values;
    t.order = table + QStringLiteral("_nev");
    t.searchColumns = {table + QStringLiteral("_nev")};
    t.locateColumn = table + QStringLiteral("_nev");
    t.titleSort = false;
    t.columns = {{table + QStringLiteral("_nev"), caption, 1.0}};
    t.hasSearch = true;
    t.acceptNoRow = QStringLiteral("Nincs kiválasztott sor.");
    t.deleteKind = softDelete ? TorzsDelete::Soft : TorzsDelete::Hard;
    t.recordsAction = false;
    t.edit = [table, caption, parentColumn, parentValue,
              softDelete](QWidget* parent, const QVariant& key) -> QVariant {
        // A new row (null key) gets id -1 and the list's parent value. An existing row gets its
        // own id and -1 as the parent value.
        const int id = key.isNull() ? torzsadatSzerkeszt(-1, table, parentColumn, parentValue,
                                                         caption, parent, softDelete)
                                    : torzsadatSzerkeszt(key.toInt(), table, parentColumn, -1,
                                                         caption, parent, softDelete);
        // An id of -1 from the dialog becomes null for the list.
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

Tfrm_TorzsadatStr::Tfrm_TorzsadatStr(bool pickMode, const QString& table, const QString& caption,
                                     bool readOnly, bool softDelete, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsadatStr"), caption,
                      {strTabla(table, caption, softDelete)}, pickMode, parent) {
    // The read-only state is set while the window is built, before any caller calls open().
    setReadOnly(readOnly);
    setFocusSearchOnShow(false);
}

SqlCond Tfrm_Torzsadat::baseCondition(int parentValue, const QString& parentColumn,
                                      bool softDelete) {
    // With a parent column named parent_id, value 7 and softDelete, this gives "(parent_id = ?)
    // AND (torolve = 'N')" with 7 bound. The value is bound as a parameter; only the column name
    // goes through sqlIdentifier into the text.
    if (!parentColumn.isEmpty()) {
        SqlBuilder cond;
        cond.add("(" + sqlIdentifier(parentColumn) + " = ?)", parentValue);
        if (softDelete)
            cond.add(QStringLiteral(" AND (torolve = 'N')"));
        return cond.cond();
    }
    // Without a parent column the condition is a constant and binds no values.
    return {softDelete ? QStringLiteral("(torolve = 'N')") : QStringLiteral("(1 = 1)"), {}};
}

Tfrm_Torzsadat::Tfrm_Torzsadat(bool pickMode, const QString& table, const QString& caption,
                               int parentValue, const QString& parentColumn, bool softDelete,
                               bool readOnly, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_Torzsadat"), caption,
                      {intTabla(table, caption, parentValue, parentColumn, softDelete)}, pickMode,
                      parent) {
    setReadOnly(readOnly);
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef torzsadatStrSzerkesztDef(const QString& table, const QString& caption,
                                           bool softDelete) {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsadatStr_Szerkeszt");
    d.caption = caption;
    d.describe(masterdata::namedCodeStore(table, QStringLiteral("a(z) ") + caption, true, QString(),
                                          softDelete));
    d.fields = {{table, QStringLiteral("Kód"), TorzsMezoTipus::Text},
                {table + QStringLiteral("_nev"), caption, TorzsMezoTipus::Capital}};
    d.postError = QStringLiteral("Hibás adat megadás: ");
    return d;
}

TorzsSzerkesztDef torzsadatSzerkesztDef(const QString& table, const QString& caption,
                                        const QString& parentColumn, int parentValue,
                                        bool softDelete) {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_Torzsadat_Szerkeszt");
    d.caption = caption;
    d.describe(masterdata::namedCodeStore(table, QStringLiteral("a(z) ") + caption, false,
                                          parentColumn, softDelete));
    // The name comes first and can be edited; the numeric id is shown read-only after it.
    d.fields = {{table + QStringLiteral("_nev"), caption, TorzsMezoTipus::Capital},
                {table, QStringLiteral("Azonosító"), TorzsMezoTipus::ReadOnly}};
    // The parent column is filled with parentValue only when there is a parent column.
    if (!parentColumn.isEmpty())
        d.defaults.insert(parentColumn, parentValue);
    return d;
}

void torzsadatStrValaszt(const QString& current, bool pickMode, const QString& table,
                         const QString& caption, QString& name, bool readOnly, bool softDelete,
                         QString& key) {
    Tfrm_TorzsadatStr f(pickMode, table, caption, readOnly, softDelete);
    f.open();
    f.panel()->locateKey(current);
    // On cancel only key is cleared; name keeps whatever the caller passed in.
    if (f.exec() != QDialog::Accepted) {
        key.clear();
        return;
    }
    key = varStrDef(f.panel()->currentKey(), QString());
    name = varStrDef(f.panel()->currentValue(table + QStringLiteral("_nev")), QString());
}

void torzsadatStrValasztKod(const QString& current, bool pickMode, const QString& table,
                            const QString& caption, const QString& /*unused*/, bool readOnly,
                            QString& key) {
    QString name;
    torzsadatStrValaszt(current, pickMode, table, caption, name, readOnly, false, key);
}

int torzsadatValaszt(int current, bool pickMode, const QString& table, const QString& caption,
                     QString& name, int parentValue, const QString& parentColumn, bool softDelete,
                     bool readOnly) {
    Tfrm_Torzsadat f(pickMode, table, caption, parentValue, parentColumn, softDelete, readOnly);
    f.open();
    f.panel()->locateKey(current);
    // On cancel -1 is returned and name is left as it was.
    if (f.exec() != QDialog::Accepted)
        return -1;
    name = varStrDef(f.panel()->currentValue(table + QStringLiteral("_nev")), QString());
    return f.panel()->currentIntKey(0);
}

// The name is dropped, and soft delete is always off on this path.
int torzsadatValasztId(int current, bool pickMode, const QString& table, const QString& caption,
                       int parentValue, const QString& parentColumn, bool readOnly) {
    QString name;
    return torzsadatValaszt(current, pickMode, table, caption, name, parentValue, parentColumn,
                            false, readOnly);
}

void torzsadatStrSzerkeszt(const QString& key, const QString& table, QString& result,
                           const QString& caption, QWidget* parent, bool softDelete) {
    // An empty key opens the dialog on a new row. The caption falls back to the parent window's
    // title.
    result = keyToStr(
        torzsSzerkeszt(torzsadatStrSzerkesztDef(table, captionOf(parent, caption), softDelete),
                       key.isEmpty() ? QVariant() : QVariant(key), parent));
}

int torzsadatSzerkeszt(int id, const QString& table, const QString& parentColumn, int parentValue,
                       const QString& caption, QWidget* parent, bool softDelete) {
    // An id of -1 opens the dialog on a new row. The intTabla lambda reads a -1 result as no
    // result.
    return keyToInt(torzsSzerkeszt(torzsadatSzerkesztDef(table, captionOf(parent, caption),
                                                         parentColumn, parentValue, softDelete),
                                   id == -1 ? QVariant() : QVariant(id), parent));
}
