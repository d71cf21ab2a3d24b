// The units of measure table.
#include "master_data/TorzsMe.h"

#include "foundation/text/Seged.h"
#include "master_data/data/Mert.h"

// The codes the edit dialog's combo offers, in this order: sixteen in all, with OWN last, which is
// also the default NAV code of a new unit.
QStringList navMertekegysegek() {
    return {QStringLiteral("PIECE"),        QStringLiteral("KILOGRAM"),    QStringLiteral("TON"),
            QStringLiteral("KWH"),          QStringLiteral("DAY"),         QStringLiteral("HOUR"),
            QStringLiteral("MINUTE"),       QStringLiteral("MONTH"),       QStringLiteral("LITER"),
            QStringLiteral("KILOMETER"),    QStringLiteral("CUBIC_METER"), QStringLiteral("METER"),
            QStringLiteral("LINEAR_METER"), QStringLiteral("CARTON"),      QStringLiteral("PACK"),
            QStringLiteral("OWN")};
}

namespace {

TorzsTabla meTabla() {
    TorzsTabla t;
    t.describe(masterdata::MertStore());
    // Rows whose unit code is empty are not listed.
    t.baseCondition = QStringLiteral("(mert <> '')");
    t.order = QStringLiteral("1");
    t.searchColumns = {QStringLiteral("mert")};
    t.locateColumn = QStringLiteral("mert");
    t.titleSort = false;
    t.columns = {{QStringLiteral("mert"), QStringLiteral("Mértékegység"), 0.5},
                 {QStringLiteral("navmert"), QStringLiteral("NAV mért.egys"), 0.5},
                 {QStringLiteral("csakegesz"), QStringLiteral("Csak egész?"), 0, 77, true}};
    t.widthMargin = 121;
    t.hasSearch = true;
    // New, edit and delete are shown only to users with the write right; listing and picking stay
    // open to everyone.
    t.show = TorzsShow::Writer;
    // A null key becomes the empty text, which meSzerkeszt opens as a new unit; its empty answer
    // on cancel turns into the null QVariant the list expects.
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const QString unit = meSzerkeszt(key.toString(), parent);
        return unit.isEmpty() ? QVariant() : QVariant(unit);
    };
    return t;
}

} // namespace

Tfrm_TorzsMe::Tfrm_TorzsMe(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsMe"), QStringLiteral("Mértékegységek"), {meTabla()},
                      pickMode, parent) {}

TorzsSzerkesztDef meSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsMe_Szerkeszt");
    d.caption = QStringLiteral("Mértékegységek");
    d.describe(masterdata::MertStore());
    d.fields = {
        {QStringLiteral("mert"), QStringLiteral("Mértékegység"), TorzsMezoTipus::Text},
        {QStringLiteral("navmert"), QStringLiteral("NAV mért.egység"), TorzsMezoTipus::Combo,
         navMertekegysegek()},
        {QStringLiteral("csakegesz"), QStringLiteral("Csak egész?"), TorzsMezoTipus::Check}};
    // A new unit starts with csakegesz at N and with the OWN code.
    d.defaults = {{QStringLiteral("csakegesz"), QStringLiteral("N")},
                  {QStringLiteral("navmert"), QStringLiteral("OWN")}};
    return d;
}

void meValaszt(const QString& current, bool pickMode, QString& unit) {
    Tfrm_TorzsMe f(pickMode);
    f.open();
    // The query is opened first so that there are rows to search; when the unit is absent, the
    // first row stays current.
    f.panel()->locateKey(current);
    // Unit is cleared when the window is closed without accepting; otherwise it takes the current
    // row's key as text.
    unit =
        f.exec() == QDialog::Accepted ? varStrDef(f.panel()->currentKey(), QString()) : QString();
}

// An empty unit opens the dialog for a new row; the saved key comes back as text, empty when
// cancelled.
QString meSzerkeszt(const QString& unit, QWidget* parent) {
    return keyToStr(
        torzsSzerkeszt(meSzerkesztDef(), unit.isEmpty() ? QVariant() : QVariant(unit), parent));
}
