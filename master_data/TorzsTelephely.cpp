// The sites table.
#include "master_data/TorzsTelephely.h"

#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "master_data/data/Telephely.h"

namespace {

// In pick mode, only undeleted sites are offered, narrowed by telephelySzures. Upkeep mode uses an
// always-true condition with no bound values, so deleted sites show too. Deletion is soft, and the
// site with key 1 is refused with a message.
TorzsTabla telephelyTabla(bool pickMode) {
    TorzsTabla t;
    t.describe(masterdata::TelephelyStore());
    // Deleted sites stay in the list for upkeep but cannot be picked; a user
    // tied to one site can pick only that one.
    const SqlCond base =
        pickMode ? SqlBuilder(QStringLiteral("(torolve = 'N')")).add(telephelySzures()).cond()
                 : SqlCond{QStringLiteral("(1 = 1)"), {}};
    t.baseCondition = base.text;
    t.baseValues = base.values;
    t.order = QStringLiteral("telephely_nev");
    t.search = TorzsSearch::Locate;
    t.columns = {{QStringLiteral("telephely_nev"), QStringLiteral("Telephely"), 0.33},
                 {QStringLiteral("telephely_cim"), QStringLiteral("Cím"), 0.67}};
    t.deleteCaption = QStringLiteral("Sor törlése");
    t.show = TorzsShow::Admin;
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    t.deleteKind = TorzsDelete::Soft;
    // An empty text allows the delete; any other text is shown as the reason for refusing it.
    t.refuseDelete = [](const TorzsPanel& p) {
        return p.currentKey().toInt() == 1
                   ? QStringLiteral("Alap telephely nem törölhető, csak átnevezhető.")
                   : QString();
    };
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        return torzsSzerkeszt(telephelySzerkesztDef(), key, parent);
    };
    return t;
}

} // namespace

Tfrm_TorzsTelephely::Tfrm_TorzsTelephely(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsTelephely"), QStringLiteral("Telephelyek"),
                      {telephelyTabla(pickMode)}, pickMode, parent) {
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef telephelySzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsTelephely_Szerkeszt");
    d.caption = QStringLiteral("Telephely szerkesztése");
    d.describe(masterdata::TelephelyStore());
    d.fields = {
        {QStringLiteral("telephely_nev"), QStringLiteral("Telephely neve"),
         TorzsMezoTipus::Capital},
        {QStringLiteral("telephely_cim"), QStringLiteral("Telephely címe"), TorzsMezoTipus::Text}};
    // New sites start undeleted; the default is written only on insert.
    d.defaults = {{QStringLiteral("torolve"), QStringLiteral("N")}};
    return d;
}

int telephelyValaszt(int current, bool pickMode, QString& name) {
    // With at most one undeleted site, picking needs no dialog. The lowest undeleted key is
    // returned, or 1 when there is none, and current is ignored. For example, if only site 3 is
    // undeleted, the result is 3 with its name. If the store does not find the row, the name is
    // the fixed "not given" text.
    if (pickMode &&
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM telephely WHERE torolve = 'N';"), 0) <= 1) {
        const int id =
            sqlInt(QStringLiteral("SELECT MIN(telephely) FROM telephely WHERE torolve = 'N';"), 1);
        const auto site = masterdata::TelephelyStore().read(id);
        name = site ? site->telephely_nev : QStringLiteral("Nincs megadva");
        return id;
    }
    Tfrm_TorzsTelephely f(pickMode);
    f.open();
    f.panel()->locateKey(current);
    // Cancel returns -1 and leaves name unchanged.
    if (f.exec() != QDialog::Accepted)
        return -1;
    name = varStrDef(f.panel()->currentValue(QStringLiteral("telephely_nev")), QString());
    return f.panel()->currentIntKey(0);
}

int telephelyValasztId(int current, bool pickMode) {
    QString name;
    return telephelyValaszt(current, pickMode, name);
}

SqlCond telephelySzures(const QString& column) {
    // Gives no condition in the global view or when no site is set. Otherwise it gives " AND
    // (column = ?)" with the user's site bound. For example, site 2 on column telephely gives "
    // AND (telephely = ?)" bound to 2.
    if (Beall.Globalnezet || Beall.Telephely <= 0)
        return {};
    return SqlBuilder().add(" AND (" + column + " = ?)", Beall.Telephely).cond();
}
