#pragma once
// The PTGSZLAH form export: the tax authority's form-import XML
// ("nyomtatvanyok", UTF-8) with the owner's main sheet and continuation
// pages of the period's invoices (a new page for every day and after 30
// rows), and the window "PTGSZLAH nyomtatvány kitöltő".

#include "foundation/result/Result.h"
#include <QDate>

#include <QDialog>

class QDateEdit;

// Writes the form of the period to Path (replacing it only when written
// whole); the number of continuation pages, or why the file cannot be
// written. Throws SqlError.
Result<int> ptgSzlahFajl(const QDate& from, const QDate& to, const QString& path);

class Tfrm_PTGSZLAH : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_PTGSZLAH(QWidget* parent = nullptr);
    // "Export indítás".
    void exportRows();
    QDateEdit* dtTol = nullptr;
    QDateEdit* dtIg = nullptr;
};

void ptgSzlahAblak(QWidget* parent = nullptr);
