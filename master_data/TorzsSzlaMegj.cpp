// Ready-made invoice remarks.
#include "master_data/TorzsSzlaMegj.h"

#include "foundation/text/Seged.h"
#include "master_data/data/Szlamegj.h"

namespace {

// Only rows with a positive key are listed, ordered and located by their short name. The edit
// routine turns a null key into -1 for szlaMegjSzerkeszt and its -1 result back into null.
TorzsTabla szlaMegjTabla() {
    TorzsTabla t;
    t.describe(masterdata::SzlamegjStore());
    t.baseCondition = QStringLiteral("(szlamegj > 0)");
    t.order = QStringLiteral("rovid");
    t.searchColumns = {QStringLiteral("rovid"), QStringLiteral("szlamegj_nev")};
    t.locateColumn = QStringLiteral("rovid");
    t.titleSort = false;
    t.columns = {{QStringLiteral("rovid"), QStringLiteral("Rövid"), 1.0}};
    t.memoColumn = QStringLiteral("szlamegj_nev");
    t.show = TorzsShow::Writer;
    t.noRow = TorzsNoRow::Silent;
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        const int id = szlaMegjSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

} // namespace

Tfrm_TorzsSzlaMegj::Tfrm_TorzsSzlaMegj(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsSzlaMegj"), QStringLiteral("Számla megjegyzések"),
                      {szlaMegjTabla()}, pickMode, parent) {}

TorzsSzerkesztDef szlaMegjSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsSzlaMegj_Szerkeszt");
    d.caption = QStringLiteral("Számla megjegyzés szerkesztés");
    d.describe(masterdata::SzlamegjStore());
    // A Memo field makes this dialog a single column; the short name's first typed letter is
    // capitalised.
    d.fields = {{QStringLiteral("rovid"), QStringLiteral("Rövid"), TorzsMezoTipus::Capital},
                {QStringLiteral("szlamegj_nev"), QStringLiteral("Számla megjegyzés"),
                 TorzsMezoTipus::Memo}};
    return d;
}

// Gives back the remark's text from the current row, not its key; on cancel the text is empty.
void szlaMegjValaszt(bool pickMode, QString& text) {
    Tfrm_TorzsSzlaMegj f(pickMode);
    f.open();
    text = f.exec() == QDialog::Accepted
               ? varStrDef(f.panel()->currentValue(QStringLiteral("szlamegj_nev")), QString())
               : QString();
}

int szlaMegjSzerkeszt(int id, QWidget* parent) {
    // -1 and a null key stand for the same thing both ways: a new remark going in, a cancel coming
    // out.
    return keyToInt(
        torzsSzerkeszt(szlaMegjSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
