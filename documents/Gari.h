#pragma once
// Warranty serial numbers: the window over one document's lines (draft or
// booked) with the count of each line's numbers, where numbers are added
// and removed and the warranty card printed; and the serial-number search
// that finds the document that sold a number.

#include <QDialog>

class QSqlQueryModel;
class TListDataset;
class QTableView;
class QLineEdit;

class Tfrm_Gari : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Gari(int szla, QWidget* parent = nullptr);
    // "Hozzáad": the typed numbers (one a line) to the current line.
    void hozzaad();
    void hozzaadSorok(const QStringList& numbers);
    // "Töröl": the current serial number of the current line.
    void torol();
    int aktualisSor() const;

private:
    void reread();
    void readNumbers();
    int szla_;
    QSqlQueryModel* linesModel_;
    QSqlQueryModel* numbersModel_;
    QTableView* lines_;
    QTableView* numbers_;
};

class Tfrm_GariKeres : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_GariKeres(QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    // The document of the current row; -1 when none.
    int aktualisSzla() const;
    void keres(const QString& text);

private:
    // Every serial number sold, a page at a time around the rows shown.
    TListDataset* model_;
    QTableView* grid_;
    QLineEdit* search_;
};

void szlaGyszamSzerkeszt(int szla);
// The document of the chosen serial number, -1 when cancelled.
int gyszamKeres();
