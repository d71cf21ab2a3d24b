#pragma once
// The window "GLS export készítés": the documents of the last seven days,
// marked one by one for the GLS parcel courier, and the courier's ";"
// separated import file of the marked ones.

#include "foundation/result/Result.h"

#include <QDialog>

class QTableView;
class TListDataset;

class Tfrm_GLS : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_GLS(QWidget* parent = nullptr);
    // "Jelöl": turns the current document's mark over and moves on.
    void Jelol();
    // "File mentése": the file of the marked documents.
    void Mentes();
    TListDataset* list() const { return list_; }
    QTableView* grid = nullptr;

private:
    TListDataset* list_ = nullptr;
};

// Writes the courier file of the documents this workstation marked to Path
// (a header of the column names, ";" after every name and value,
// Windows-1250, CR LF): the rows written, or why the file cannot be written.
Result<qint64> glsFajl(const QString& path);

// Clears this workstation's document marks and opens the window.
void glsAblak(QWidget* parent = nullptr);
