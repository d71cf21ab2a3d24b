#pragma once
// The Rlb60 accounting export: the booked invoices of a period written into
// the dBase IV table "kszlaket.DBF" that the accounting program keeps in a
// folder of its own (through shapelib), and its window.
//
// The table must exist with the accounting program's fields; a table whose
// fields differ is refused with their names before anything is written. The
// table is filled in a copy beside it that replaces it only when every row
// was written, so a failure or a stop leaves the earlier table as it was.

#include "foundation/result/Result.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QDateEdit;
class QLineEdit;
class QProgressBar;

// The table's file in Folder ("kszlaket.DBF" in any letter case); empty when
// there is none.
QString rlb60Tabla(const QString& folder);

// The fields of the table that differ from the expected ones (missing,
// of another type or width, or unknown), each as "NAME: what"; empty when
// the table is the expected one; a failure when the file cannot be read as
// a dBase table.
Result<QStringList> rlb60MezoElteres(const QString& dbfPath);

// Gives the customers without a code their codes, then replaces the table's
// rows with the invoices whose fulfilment date is in the period. Progress
// is called after each row with the rows done and the whole count; false
// from it stops the export and leaves the table untouched. Returns the rows
// written, or -1 when stopped; a failure with the Hungarian reason when the
// table is missing, of other fields or cannot be written. Throws SqlError.
Result<int> rlb60Export(const QDate& from, const QDate& to, const QString& folder,
                        const std::function<bool(int done, int total)>& progress = {});

class Tfrm_Rlb60 : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Rlb60(QWidget* parent = nullptr);
    // "Adatok legyűjtése": asks, then exports; false when nothing was written.
    bool Legyujtes();
    QDateEdit* dtTol = nullptr;
    QDateEdit* dtIg = nullptr;
    QLineEdit* edUtvonal = nullptr;
    QProgressBar* progress = nullptr;

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
};

void rlb60Ablak(QWidget* parent = nullptr);
