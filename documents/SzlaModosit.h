#pragma once
// The data-only modifying document ("X", "Számlával egy tekintet alá eső
// okirat") of an invoice: one datum of the invoice (buyer's name, tax
// numbers, address, fulfilment date, payment type, due date, remark) is
// corrected, recorded on the X document, which is then booked (numbered,
// given its modification index, reported) and printed.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrm_SzlaModosit : public QDialog {
    Q_OBJECT
public:
    Tfrm_SzlaModosit(int x, QWidget* parent = nullptr);
    // The datum to correct: the picker, then its value dialog.
    void choose();
    // "OK, lezár" and "OK, nyomtat": books the document (and prints it).
    void book(bool print);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void load();
    void setOpen(bool open, bool recorded);
    int x_;
    bool open_ = false;
    QLabel* number_;
    QLabel* original_;
    QLabel* issuer_;
    QLabel* buyer_;
    QLineEdit* datum_;
    QPlainTextEdit* value_;
    QPushButton* choose_;
    QPushButton* book_;
    QPushButton* bookPrint_;
    QPushButton* preview_;
};

// Opens the X document X, or (X -1) makes the X document of the invoice
// Szla first; returns the X document's key (0 when none could be made).
int szlaModositSzerkeszt(int szla, int x, QWidget* owner = nullptr);

// "Módosító számla készítése": which invoice the modifying invoice
// modifies. 0 the current one (chosen at the start), 1 one without a
// history at the online invoice service, -1 when cancelled.
int modositoSzlaValaszt(QWidget* owner = nullptr);
