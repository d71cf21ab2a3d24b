#pragma once
// The edit dialog that every code table shares: one row of one table, its
// fields described by the table's unit. OK checks the input, writes the row
// (INSERT for a new one, UPDATE otherwise) and closes; a refused check or a
// statement the database refuses keeps the dialog open with the input as
// typed, so nothing is lost. Every field's widget is named after its column.

#include "foundation/db/RowStore.h"
#include "foundation/dialogs/FieldBinding.h"
#include "master_data/TorzsLista.h"

#include <QDialog>
#include <QMap>
#include <QSqlRecord>
#include <QVariant>
#include <functional>
#include <memory>

class QPushButton;
class QLabel;

enum class TorzsMezoTipus {
    Text,     // one line
    Upper,    // one line, typed in upper case
    Capital,  // one line, the first letter typed into an empty field upper-cased
    Memo,     // several lines; Enter is a line break
    Html,     // several lines with HTML colouring
    Check,    // "I" checked, "N" unchecked
    Combo,    // fixed list of values
    Number,   // a number ("," or "." as decimal mark)
    ReadOnly, // shown only
};

struct TorzsMezo {
    // A text field takes at most as many characters as its column: the
    // length of the table's description, or the column's width in the
    // database when the description gives none.
    TorzsMezo(const QString& column_, const QString& label_,
              TorzsMezoTipus type_ = TorzsMezoTipus::Text, const QStringList& items_ = {},
              const QString& maskSetting_ = {}, const QString& group_ = {})
        : column(column_), label(label_), type(type_), items(items_), maskSetting(maskSetting_),
          group(group_) {}
    QString column;
    QString label;
    TorzsMezoTipus type = TorzsMezoTipus::Text;
    QStringList items;     // Combo values
    QString maskSetting;   // an edit mask in the stored notation
    QString group;         // caption of the group box the field sits in
    bool readOnly = false; // shown, never written
    // A button beside the field ("btn" + column) that picks its value: a
    // non-empty result replaces the field's text, an empty one leaves it.
    std::function<QString(QWidget* dialog)> pick;
};

class Tfrm_TorzsSzerkeszt;

struct TorzsSzerkesztDef {
    QString formName;
    QString caption;
    // The store of the table the dialog edits: the table as its unit
    // describes it (name, key and the kind of every column; the dialog reads
    // and writes only these columns), and the writer of the row.
    std::shared_ptr<const db::RowStore> store;
    std::function<QVariant()> newKey; // the program gives a new row's key at saving
    QList<TorzsMezo> fields;
    QMap<QString, QVariant> defaults; // values of a new row
    QString rowFilter;                // condition the edited row must meet
    // Wording before the database's message when saving fails.
    QString postError = QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n");
    // Checks of OK (after the number fields were read): shows its own
    // message and returns false to keep the dialog open. May adjust values.
    std::function<bool(Tfrm_TorzsSzerkeszt&)> check;
    // After a row was loaded into the fields (values shown beside them).
    std::function<void(Tfrm_TorzsSzerkeszt&)> loaded;
    // Leaving a field.
    std::function<void(Tfrm_TorzsSzerkeszt&, const QString& column)> leave;
    bool resizable = false;
    bool showKey = false; // the key in small print at the bottom

    template <class R> void describe(const db::Store<R>& s) { describe(db::RowStore(s)); }
    void describe(db::RowStore s) { store = std::make_shared<const db::RowStore>(std::move(s)); }
    const std::shared_ptr<const db::Table<db::Values>>& table() const { return store->table(); }
    QString tableName() const { return table()->name(); }
    QString keyColumn() const { return table()->key().name; }
    TorzsKey keyKind() const {
        return table()->key().kind == db::ColumnKind::Integer ? TorzsKey::Integer : TorzsKey::Text;
    }
};

class Tfrm_TorzsSzerkeszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_TorzsSzerkeszt(const TorzsSzerkesztDef& def, QWidget* parent = nullptr);

    // Loads the row of KEY, or starts a new row for a null key. False when
    // the row does not exist (the dialog must not be shown then).
    bool load(const QVariant& key);

    // The field's current input as the value to store.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    void setValue(const QString& column, const QVariant& v);
    QWidget* field(const QString& column) const { return binding_.control(column); }

    // The OK button: checks, saves, closes.
    void okClick();
    // The key of the saved row (after OK).
    QVariant savedKey() const { return savedKey_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QWidget* makeField(const TorzsMezo& m);
    QWidget* withPickButton(const TorzsMezo& m, QWidget* field);
    void bind();
    bool readNumbers();
    void save();

    TorzsSzerkesztDef def_;
    QMap<QString, QWidget*> widgets_; // made by the constructor, bound by load()
    FieldBinding binding_;
    QSqlRecord record_; // the row as loaded (column types, original values)
    QVariant originalKey_;
    bool isNew_ = true;
    QPushButton* ok_;
    QLabel* keyLabel_ = nullptr;
    QVariant savedKey_;
};

// Entry routine of an edit dialog: the key of the saved row, or a null
// QVariant when cancelled (or when KEY names no row).
QVariant torzsSzerkeszt(const TorzsSzerkesztDef& def, const QVariant& key,
                        QWidget* parent = nullptr);

// The key a list's edit routine returns as the cancel value of its kind.
inline int keyToInt(const QVariant& v) {
    return v.isNull() ? -1 : v.toInt();
}
inline QString keyToStr(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
