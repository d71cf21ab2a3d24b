// The VAT codes table.
#include "master_data/TorzsAfakod.h"

#include "foundation/text/Seged.h"
#include "master_data/data/Afakod.h"

namespace {

TorzsTabla afakodTabla(bool pickMode) {
    TorzsTabla t;
    t.describe(masterdata::AfakodStore());
    // In pick mode only live, selectable codes are offered. Otherwise the list shows every row,
    // withdrawn codes included.
    t.baseCondition = pickMode ? QStringLiteral("(torolve = 'N') and (valaszthato = 'I')")
                               : QStringLiteral("(1 = 1)");
    t.order = QStringLiteral("afakod");
    t.search = TorzsSearch::Locate;
    t.columns = {{QStringLiteral("afakod"), QStringLiteral("Áfa kód"), 0.2},
                 {QStringLiteral("afakod_nev"), QStringLiteral("Név"), 0.6},
                 {QStringLiteral("afakulcs"), QStringLiteral("Áfa kulcs"), 0.2}};
    // Without new and delete, rows can only be edited.
    t.hasNew = false;
    t.hasDelete = false;
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    // The warning is shown and true is returned, so editing goes on after it.
    t.beforeEdit = [](const TorzsPanel&, QWidget* parent) {
        msgWarning(QStringLiteral("Az áfa kódok módosítása a program hibás működését vonhatja "
                                  "maga után.\r\nMindenképp kérjen tanácsot attól, akitől a "
                                  "programot vásárolta."),
                   parent);
        return true;
    };
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        // The key is read as an integer with default 0. A failed conversion is shown and yields a
        // null result.
        const Result<int> read = varIntDef(key, 0);
        if (!read) {
            msgError(read.error(), parent);
            return QVariant();
        }
        const int code = afakodSzerkeszt(read.value(), parent);
        // afakodSzerkeszt returns -1 on cancel, and only a positive code counts as saved.
        return code > 0 ? QVariant(code) : QVariant();
    };
    return t;
}

} // namespace

Tfrm_TorzsAfakod::Tfrm_TorzsAfakod(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsAfakod"), QStringLiteral("Áfa kódok"),
                      {afakodTabla(pickMode)}, pickMode, parent) {
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef afakodSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsAfakod_Szerkeszt");
    d.caption = QStringLiteral("Áfa kód szerkesztés");
    d.describe(masterdata::AfakodStore());
    // Only rows with torolve 'N' load, which is why load fails for a withdrawn code in
    // afakodSzerkeszt.
    d.rowFilter = QStringLiteral("(torolve = 'N')");
    using T = TorzsMezoTipus;
    TorzsMezo tm{QStringLiteral("tm"), QStringLiteral("Adómentes"), T::Check};
    tm.readOnly = true;
    TorzsMezo choosable{QStringLiteral("valaszthato"), QStringLiteral("Választható a menüből"),
                        T::Check};
    choosable.readOnly = true;
    // The code, name and rate are read-only, as are the two checkboxes. Only the codes used by
    // outside parties can be changed.
    d.fields = {{QStringLiteral("afakod"), QStringLiteral("Áfa kód"), T::ReadOnly},
                {QStringLiteral("afakod_nev"), QStringLiteral("Áfakód neve"), T::ReadOnly},
                {QStringLiteral("afakulcs"), QStringLiteral("Áfa kulcs %"), T::ReadOnly},
                tm,
                choosable,
                {QStringLiteral("rlb"), QStringLiteral("RLB áfakód"), T::Number},
                {QStringLiteral("pirel"), QStringLiteral("NAV Online betűjel"), T::Text},
                {QStringLiteral("pirel_nev"), QStringLiteral("Áfa tv. hivatkozás"), T::Text},
                {QStringLiteral("pgepafa"), QStringLiteral("Pénztárgép áfa kód"), T::Number},
                {QStringLiteral("molsoft"), QStringLiteral("MolSoft pénztárgép kód"), T::Text}};
    // The check only warns: it returns true, so the save always proceeds past it.
    d.check = [](Tfrm_TorzsSzerkeszt& f) {
        msgWarning(QStringLiteral("Az áfa kódok módosítása a program helytelen működéséhez "
                                  "vezethet. Egyeztetett a fejlesztővel?"),
                   &f);
        return true;
    };
    return d;
}

int afakodValaszt(int current, bool pickMode, QString& tm, QString& name, Decimal& rate) {
    Tfrm_TorzsAfakod f(pickMode);
    f.open();
    // Starts on the row with the current code. On cancel the three outputs are untouched and -1 is
    // returned.
    f.panel()->locateKey(current);
    if (f.exec() != QDialog::Accepted)
        return -1;
    const TorzsPanel* p = f.panel();
    tm = varStrDef(p->currentValue(QStringLiteral("tm")), QString());
    name = varStrDef(p->currentValue(QStringLiteral("afakod_nev")), QString());
    // The rate is converted straight from the row's value by Decimal::fromVariant.
    rate = Decimal::fromVariant(p->currentValue(QStringLiteral("afakulcs")));
    return p->currentIntKey(0);
}

int afakodValasztKod(int current, bool pickMode) {
    // The tax-exempt flag, name and rate are discarded, and only the code is returned.
    QString tm, name;
    Decimal rate;
    return afakodValaszt(current, pickMode, tm, name, rate);
}

int afakodSzerkeszt(int code, QWidget* parent) {
    Tfrm_TorzsSzerkeszt f(afakodSzerkesztDef(), parent);
    // A withdrawn code is not edited: the dialog must never change another row.
    if (!f.load(code)) {
        msgError(QStringLiteral("Visszavont áfa kód nem szerkeszthető."), parent);
        return -1;
    }
    if (f.exec() != QDialog::Accepted)
        return -1;
    // keyToInt turns the saved key back into the code.
    return keyToInt(f.savedKey());
}
