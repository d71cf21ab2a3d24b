#pragma once
// The generic code tables: a key column named like the table and a name
// column named like the table followed by "_nev". One window serves the
// text-keyed tables and one the integer-keyed ones; the caller names the
// table, the caption and the switches.

#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzerkeszt.h"

class Tfrm_TorzsadatStr : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    Tfrm_TorzsadatStr(bool pickMode, const QString& table, const QString& caption, bool readOnly,
                      bool softDelete, QWidget* parent = nullptr);
};

class Tfrm_Torzsadat : public Tfrm_TorzsLista {
    Q_OBJECT
public:
    Tfrm_Torzsadat(bool pickMode, const QString& table, const QString& caption, int parentValue,
                   const QString& parentColumn, bool softDelete, bool readOnly,
                   QWidget* parent = nullptr);
    static SqlCond baseCondition(int parentValue, const QString& parentColumn, bool softDelete);
};

// The editors of a list's rows; SoftDelete as the list that opens them was
// made, so both hold the one description of the table.
TorzsSzerkesztDef torzsadatStrSzerkesztDef(const QString& table, const QString& caption,
                                           bool softDelete = false);
TorzsSzerkesztDef torzsadatSzerkesztDef(const QString& table, const QString& caption,
                                        const QString& parentColumn, int parentValue,
                                        bool softDelete = false);

// Text keys. On OK Key receives the chosen key and Name its name; otherwise
// Key becomes the empty text and Name is left as it was.
void torzsadatStrValaszt(const QString& current, bool pickMode, const QString& table,
                         const QString& caption, QString& name, bool readOnly, bool softDelete,
                         QString& key);
void torzsadatStrValasztKod(const QString& current, bool pickMode, const QString& table,
                            const QString& caption, const QString& unused, bool readOnly,
                            QString& key);
// Integer keys: the chosen id (Name set on OK only), -1 when cancelled.
int torzsadatValaszt(int current, bool pickMode, const QString& table, const QString& caption,
                     QString& name, int parentValue = -1, const QString& parentColumn = QString(),
                     bool softDelete = false, bool readOnly = false);
int torzsadatValasztId(int current, bool pickMode, const QString& table, const QString& caption,
                       int parentValue = -1, const QString& parentColumn = QString(),
                       bool readOnly = false);
// Edit dialogs: the saved key, or the empty text / -1 when cancelled.
void torzsadatStrSzerkeszt(const QString& key, const QString& table, QString& result,
                           const QString& caption = QString(), QWidget* parent = nullptr,
                           bool softDelete = false);
int torzsadatSzerkeszt(int id, const QString& table, const QString& parentColumn, int parentValue,
                       const QString& caption = QString(), QWidget* parent = nullptr,
                       bool softDelete = false);
