#pragma once
// The one binding between a record's fields and an editor's widgets: each
// field is tied to a line edit, memo, combo box, check box or date edit with
// the kind of value it holds, and values move record -> widgets when the
// record is shown and widgets -> record before it is checked and saved.
//
// Values are the columns' values (see foundation/db/Table.h): text,
// decimal numbers as exact text ("12.50"), int, "I"/"N" for yes/no fields,
// QDate, or null. A record whose column table gives each field's getter and
// setter is bound with showAll/storeAll; any other value source (a
// dynamic row) passes its own getter and setter.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

class FieldBinding {
public:
    enum class Kind {
        Text,    // QLineEdit, QPlainTextEdit or an editable QComboBox: its text
        Number,  // QLineEdit: an exact decimal, shown in the field's format
        Integer, // QLineEdit: a whole number
        Flag,    // QCheckBox: "I" when ticked, else "N"
        Index,   // QComboBox: the item index is the value
        Choice,  // QComboBox: the item text is the value
        Masked,  // QLineEdit with a stored edit mask (format): the value as the mask stores it
        Date,    // QDateEdit: a date
        // QCheckBox: "I" ticked, "N" not, anything else (null) undecided
        // until the user ticks it; an undecided box gives null.
        Undecided,
        // QLineEdit or an editable QComboBox with a stored edit mask that is
        // on only while the value fits it: a value that does not fit (a
        // foreign account) is shown and kept as it is, within the width
        // the field's "hossz" property gives; a field left as shown gives
        // back the value it showed.
        MaskedIfFits,
    };

    // Format: the display format of a Number field ("### ### ##0.00" style;
    // empty shows the value's own digits with a decimal comma), or the
    // stored mask of a Masked field.
    void add(const QString& field, QWidget* control, Kind kind, const QString& format = QString());

    QWidget* control(const QString& field) const;
    bool contains(const QString& field) const { return find(field) != nullptr; }
    QStringList fields() const;

    // One value into its widget / out of it. Reading an unbound field gives
    // a null value.
    void show(const QString& field, const QVariant& value) const;
    QVariant value(const QString& field) const;
    // The widget's text as typed (masked fields as the mask stores them).
    QString text(const QString& field) const;

    // Limits every Text field to the length of its column in Table (read
    // once from the server): a line edit or an editable combo box stops
    // taking characters there, a memo refuses a change that would pass it
    // with a message. A length set on a field before that is kept when it
    // is shorter. Fields of columns the table does not have stay as they are.
    void limitToColumns(const QString& table);

    // The first Number or Integer field whose text is neither empty nor a
    // number; empty when all are fine. An empty field counts as 0.
    QString invalidNumber() const;

    // Every bound field, through a value source's getter or setter.
    void showAll(const std::function<QVariant(const QString&)>& get) const;
    void storeAll(const std::function<void(const QString&, const QVariant&)>& set) const;

    // A record through its column table (anything with value(r, field) and
    // setValue(r, field, v)).
    template <class Table, class R> void showAll(const Table& table, const R& r) const {
        showAll([&](const QString& f) { return table.value(r, f); });
    }
    template <class Table, class R> void storeAll(const Table& table, R& r) const {
        storeAll([&](const QString& f, const QVariant& v) { table.setValue(r, f, v); });
    }
    template <class Table, class R>
    void show(const Table& table, const R& r, const QString& field) const {
        show(field, table.value(r, field));
    }
    template <class Table, class R>
    void store(const Table& table, R& r, const QString& field) const {
        if (contains(field))
            table.setValue(r, field, value(field));
    }

private:
    struct Item {
        QString field;
        QWidget* control;
        Kind kind;
        QString format;
        // A number as it was shown and the value behind it: a field the
        // user left as shown gives back the value, not the fewer digits of
        // its display format.
        mutable QString shownText;
        mutable QVariant shownValue;
    };
    const Item* find(const QString& field) const;
    void showItem(const Item& it, const QVariant& v) const;
    QVariant valueOf(const Item& it) const;
    QList<Item> items_;
};
