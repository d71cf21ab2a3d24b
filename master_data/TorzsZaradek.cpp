// Clauses and their texts.
#include "master_data/TorzsZaradek.h"

#include "foundation/text/Seged.h"
#include "master_data/data/CodeTables.h"

namespace {

// The list has one full-width column, the clause name. The clause text is given as the memo
// column, not as a grid column.
TorzsTabla zaradekTabla() {
    TorzsTabla t;
    t.describe(masterdata::zaradekStore());
    t.order = QStringLiteral("zaradek");
    t.search = TorzsSearch::Locate;
    t.columns = {{QStringLiteral("zaradek"), QStringLiteral("Záradék"), 1.0}};
    t.memoColumn = QStringLiteral("zaradek_szoveg");
    t.deleteCaption = QStringLiteral("Sor törlése");
    t.noRow = TorzsNoRow::Silent;
    t.acceptNoRow.clear();
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        return torzsSzerkeszt(zaradekSzerkesztDef(), key, parent);
    };
    return t;
}

} // namespace

Tfrm_TorzsZaradek::Tfrm_TorzsZaradek(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsZaradek"), QStringLiteral("Záradékok"),
                      {zaradekTabla()}, pickMode, parent) {
    // Unlike the other pickers that build on this list, the search box does not take focus when
    // the window opens.
    setFocusSearchOnShow(false);
}

TorzsSzerkesztDef zaradekSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsZaradek_Szerkeszt");
    d.caption = QStringLiteral("Záradék szerkesztés");
    d.describe(masterdata::zaradekStore());
    // The clause text is edited in a memo field, so it can run to several lines.
    d.fields = {{QStringLiteral("zaradek"), QStringLiteral("Záradék"), TorzsMezoTipus::Capital},
                {QStringLiteral("zaradek_szoveg"), QStringLiteral("Záradék szövege"),
                 TorzsMezoTipus::Memo}};
    return d;
}

// Opens on the first clause starting with current. On cancel the clause is emptied; on accept a
// null key also gives the empty text.
void zaradekValaszt(const QString& current, bool pickMode, QString& clause) {
    Tfrm_TorzsZaradek f(pickMode);
    f.open();
    f.panel()->locatePrefix(QStringLiteral("zaradek"), current);
    clause =
        f.exec() == QDialog::Accepted ? varStrDef(f.panel()->currentKey(), QString()) : QString();
}
