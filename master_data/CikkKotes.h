#pragma once
// Binds the controls of an edit dialog to the fields of its in-memory record
// (the item and the customer editor share it): values go to the controls
// when the record is loaded and back before it is checked and saved. Empty
// texts are stored as empty texts, never as NULL, because the table's text
// columns take no NULL.

#include <QList>
#include <QString>
#include <QStringList>

class MemTable;
class QWidget;

class CikkKotes {
public:
    enum Kind {
        Text,    // QLineEdit (masked or not), QPlainTextEdit or editable QComboBox text
        Number,  // QLineEdit holding a real number
        Integer, // QLineEdit holding an integer
        Flag,    // QCheckBox: "I" when ticked, else "N"
        Index,   // QComboBox: the item index is the value
        Choice,  // QComboBox: the item text is the value
        Masked,  // QLineEdit with a stored edit mask (format): the value as the mask stores it
    };
    void add(const QString& field, QWidget* control, Kind kind, const QString& format = QString());
    QWidget* control(const QString& field) const;
    // Record -> controls, one field or all.
    void show(const MemTable& mem, const QString& field) const;
    void showAll(const MemTable& mem) const;
    // Controls -> record, one field or all.
    void store(MemTable& mem, const QString& field) const;
    void storeAll(MemTable& mem) const;
    // Empty texts, 0 and "N" in every bound field and every other field of
    // the record that is still NULL and written (a new record).
    static void fillEmpty(MemTable& mem, const QStringList& keepNull = {});

private:
    struct Item {
        QString field;
        QWidget* control;
        Kind kind;
        QString format;
    };
    const Item* find(const QString& field) const;
    void showItem(const MemTable& mem, const Item& it) const;
    void storeItem(MemTable& mem, const Item& it) const;
    QList<Item> items_;
};
