// Packaging materials: their list, picker and edit dialog.
#include "master_data/TorzsCsomanyag.h"

#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/text/Seged.h"
#include "master_data/Torzsadat.h"
#include "master_data/data/CodeTables.h"

namespace {

TorzsTabla csomanyagTabla() {
    TorzsTabla t;
    t.describe(masterdata::csomanyagStore());
    // Rows are ordered and located by name, and titleSort is off, so the order stays by name.
    t.order = QStringLiteral("csomanyag_nev");
    t.search = TorzsSearch::Locate;
    t.locateColumn = QStringLiteral("csomanyag_nev");
    t.titleSort = false;
    t.widthMargin = 40;
    t.columns = {
        {QStringLiteral("csomanyag_nev"), QStringLiteral("Csomagoló anyag"), 0.77},
        {QStringLiteral("termekdij"), QStringLiteral("Termékdíj"), 0.23, 0, TColKind::Money}};
    t.show = TorzsShow::Writer;
    t.acceptNoRow = QStringLiteral("Nincs sor kiválasztva.");
    t.edit = [](QWidget* parent, const QVariant& key) -> QVariant {
        // A null key is sent as -1 (new), and a -1 result becomes a null QVariant.
        const int id = csomanyagSzerkeszt(key.isNull() ? -1 : key.toInt(), parent);
        return id == -1 ? QVariant() : QVariant(id);
    };
    return t;
}

// The picker of one part of the fee codes: a string-keyed code table named
// like the field.
TorzsMezo kodMezo(const char* column, const char* label, const char* caption) {
    TorzsMezo m(QString::fromLatin1(column), QString::fromUtf8(label), TorzsMezoTipus::Upper);
    // The column name doubles as the code table's name. For example, csk1 picks from the table
    // csk1.
    const QString table = m.column;
    const QString title = QString::fromUtf8(caption);
    // Table and title are captured by value because the field, with its lambda, is copied out of
    // this function.
    m.pick = [table, title](QWidget*) {
        QString key;
        torzsadatStrValasztKod(QString(), true, table, title, QString(), false, key);
        return key;
    };
    return m;
}

// The checks run in order and stop at the first error: missing name, unreadable own key, duplicate
// name, then the fee.
bool csomanyagEllenoriz(Tfrm_TorzsSzerkeszt& f) {
    const QString prefix = QStringLiteral("Hibás, vagy hiányos adatmegadás\r\n");
    QString error;
    const QString name = f.text(QStringLiteral("csomanyag_nev")).trimmed();
    // A new record has no key yet, so the default 0 is used and every existing row is compared for
    // a duplicate name.
    const Result<int> own = varIntDef(f.value(QStringLiteral("csomanyag")), 0);
    // csomanyag <> ? excludes the edited row itself. If row 5 is renamed to the name of row 7, the
    // count is 1 and the save is refused.
    if (name.isEmpty())
        error = QStringLiteral("A csomagoló anyag nevét meg kell adni.");
    else if (!own)
        error = own.error();
    else if (sqlInt(QStringLiteral("SELECT COUNT(*) FROM csomanyag WHERE csomanyag_nev = ? AND "
                                   "csomanyag <> ?"),
                    {name, own.value()}, 0) > 0)
        error = QStringLiteral("Ilyen nevű csomagoló anyag már van: ") + name;
    else
        error = nemNegativSzam(f.text(QStringLiteral("termekdij")), QStringLiteral("Forint / kg"))
                    .error();
    if (error.isEmpty())
        return true;
    msgError(prefix + error, &f);
    return false;
}

} // namespace

Result<Decimal> nemNegativSzam(const QString& text, const QString& label) {
    QString t = text;
    // Plain and non-breaking spaces are removed, so "1 250" is parsed as "1250".
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    // An empty field is accepted and yields a default Decimal.
    if (t.isEmpty())
        return Decimal();
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d)
        return Failure(QStringLiteral("Hibás szám: ") + label);
    if (d->isNegative())
        return Failure(label + QStringLiteral(": negatív érték nem adható meg."));
    return *d;
}

Tfrm_TorzsCsomanyag::Tfrm_TorzsCsomanyag(bool pickMode, QWidget* parent)
    : Tfrm_TorzsLista(QStringLiteral("frm_TorzsCsomanyag"), QStringLiteral("Csomagoló anyagok"),
                      {csomanyagTabla()}, pickMode, parent) {}

TorzsSzerkesztDef csomanyagSzerkesztDef() {
    TorzsSzerkesztDef d;
    d.formName = QStringLiteral("frm_TorzsCsomanyag_Szerkeszt");
    d.caption = QStringLiteral("Csomagoló anyag szerkesztés");
    d.describe(masterdata::csomanyagStore());
    // Save errors get the same prefix as the messages from csomanyagEllenoriz.
    d.postError = QStringLiteral("Hibás, vagy hiányos adatmegadás\r\n");
    d.fields = {
        {QStringLiteral("csomanyag_nev"), QStringLiteral("Csomagoló anyag"),
         TorzsMezoTipus::Capital},
        kodMezo("csk1", "CsK 1", "CsK 1. betű"),
        kodMezo("csk23", "CsK 2-3", "CsK 2,3. betű"),
        kodMezo("csk45", "CsK 4-5", "CsK 4,5. betű"),
        kodMezo("csk67", "CsK 6-7", "CsK 6,7. betű"),
        kodMezo("kt13", "KT 1-3", "KT 1,2,3. betű"),
        kodMezo("kt45", "KT 4-5", "KT 4,5. betű"),
        kodMezo("kt67", "KT 6-7", "KT 6,7. betű"),
        {QStringLiteral("termekdij"), QStringLiteral("Forint / kg"), TorzsMezoTipus::Number}};
    // A new packaging material starts with a fee of 0.
    d.defaults = {{QStringLiteral("termekdij"), 0}};
    d.check = csomanyagEllenoriz;
    return d;
}

int csomanyagValaszt(int current, bool pickMode, QString& name, QWidget* parent) {
    Tfrm_TorzsCsomanyag f(pickMode, parent);
    f.open();
    // Starts on the row with the current id.
    f.panel()->locateKey(current);
    // Returns -1 both on cancel and when OK is pressed with no current row. name is set only when
    // an id is returned.
    if (f.exec() != QDialog::Accepted || !f.panel()->hasCurrent())
        return -1;
    name = varStrDef(f.panel()->currentValue(QStringLiteral("csomanyag_nev")), QString());
    return f.panel()->currentIntKey(-1);
}

int csomanyagValasztId(int current, bool pickMode, QWidget* parent) {
    QString name;
    return csomanyagValaszt(current, pickMode, name, parent);
}

int csomanyagSzerkeszt(int id, QWidget* parent) {
    // -1 means a new record, sent as a null key.
    return keyToInt(
        torzsSzerkeszt(csomanyagSzerkesztDef(), id == -1 ? QVariant() : QVariant(id), parent));
}
