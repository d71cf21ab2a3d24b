// Customs tariff numbers (VTSZ / KN) and service codes (SZJ).
#include "master_data/TorzsVtsz.h"

#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// One builder serves both tabs. "szj" selects the SZJ store and any other name the VTSZ store. The
// column names come from the table name, so "vtsz" gives vtsz and vtsz_nev.
TorzsTabla codeTabla(const QString& table, const QString& title, const QString& tab,
                     std::function<TorzsSzerkesztDef()> def) {
    TorzsTabla t;
    t.describe(table == QLatin1String("szj") ? masterdata::szjStore() : masterdata::vtszStore());
    t.order = table;
    t.search = TorzsSearch::Locate;
    t.columns = {{table, title, 0.33},
                 {table + QStringLiteral("_nev"), QStringLiteral("Megnevezés"), 0.67}};
    t.widthMargin = 40;
    t.tabCaption = tab;
    t.hasSearch = true;
    t.deleteCaption = QStringLiteral("Sor törlése");
    t.show = TorzsShow::Writer;
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    t.recordsAction = false;
    // def is captured by value and called on every edit, so each dialog gets a freshly built
    // definition.
    t.edit = [def](QWidget* parent, const QVariant& key) -> QVariant {
        return torzsSzerkeszt(def(), key, parent);
    };
    return t;
}

} // namespace

// Tab 0 is VTSZ and tab 1 is SZJ. locateCode depends on this order through panel(0), panel(1) and
// setCurrentTab(1).
Tfrm_TorzsVtsz::Tfrm_TorzsVtsz(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsVtsz"), QStringLiteral("VTSZ - KN / SZJ"),
                      {codeTabla(QStringLiteral("vtsz"), QStringLiteral("VTSZ / KN"),
                                 QStringLiteral("Vámtarifaszámok"), vtszSzerkesztDef),
                       codeTabla(QStringLiteral("szj"), QStringLiteral("SZJ"),
                                 QStringLiteral("SZJ"), szjSzerkesztDef)},
                      pickMode, parent) {}

void Tfrm_TorzsVtsz::locateCode(const QString& code) {
    // An empty code leaves both tabs on whatever row they opened on.
    if (code.isEmpty())
        return;
    // Only the first 8 characters are compared: "8471300099" seeks "84713000". A VTSZ match does
    // not change the active tab.
    if (panel(0)->locateEqual(QStringLiteral("vtsz"), code.left(8)))
        return;
    // The SZJ tab comes forward only on an exact match. When neither table matches, nothing
    // changes.
    if (panel(1)->locateEqual(QStringLiteral("szj"), code))
        setCurrentTab(1);
}

QString Tfrm_TorzsVtsz::chosenCode() const {
    // Reads the key of whichever tab is active at accept time; a null key gives the empty text.
    return varStrDef(currentPanel()->currentKey(), QString());
}

TorzsSzerkesztDef vtszSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsVtsz_Szerkeszt");
    d.caption = QStringLiteral("VTSZ szerkesztés");
    d.describe(masterdata::vtszStore());
    d.fields = {{QStringLiteral("vtsz"), QStringLiteral("VTSZ / KN"), TorzsMezoTipus::Upper},
                {QStringLiteral("vtsz_nev"), QStringLiteral("Név"), TorzsMezoTipus::Capital},
                {QStringLiteral("vtsz_mert"),
                 QStringLiteral("Mértékegység (csak INTRASTAT jelentésnél)"),
                 TorzsMezoTipus::Text}};
    return d;
}

TorzsSzerkesztDef szjSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsSzj_Szerkeszt");
    d.caption = QStringLiteral("SZJ szerkesztés");
    d.describe(masterdata::szjStore());
    d.fields = {{QStringLiteral("szj"), QStringLiteral("Szj"), TorzsMezoTipus::Text},
                {QStringLiteral("szj_nev"), QStringLiteral("Megnevezés"), TorzsMezoTipus::Capital},
                {QStringLiteral("szj_tipus"), QStringLiteral("Típus"), TorzsMezoTipus::Text}};
    return d;
}

void vtszValaszt(const QString& current, bool pickMode, QString& code) {
    Tfrm_TorzsVtsz f(pickMode);
    f.open();
    f.locateCode(current);
    // The code is emptied on cancel, so a previous value is never left in it.
    code = f.exec() == QDialog::Accepted ? f.chosenCode() : QString();
}
