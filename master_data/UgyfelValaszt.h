#pragma once
// The customer picker over the customers not marked deleted.

#include "foundation/money/Decimal.h"
#include "master_data/TorzsValaszt.h"

#include <QString>

class Tfrm_UgyfelValaszt : public TorzsValaszt {
    Q_OBJECT
public:
    explicit Tfrm_UgyfelValaszt(bool pickMode, QWidget* parent = nullptr);

    void open(int current);
    void search(const QString& text) override;
    void sortBy(const QString& field) override;

    // Commands. Elfogad: the accept checks; false (with the message) keeps
    // the picker open.
    bool elfogad() override;
    void uj();
    void vagolap();
    void szerkeszt() override;
    void torol();
    void adoszam();
    void maganszemely();
    // After the editor returned a key from "Új" or the clipboard: that
    // customer is the choice and the picker closes with OK.
    void ujUtan(int ugyfel);

    int currentKey() const; // -1 without a row
    // The key chosen on OK (the created customer's, else the current row's).
    int chosenKey() const { return chosen_; }

protected:
    void done(int r) override;

private:
    void refresh(int locateKey);

    int created_ = -1;
    int chosen_ = -1;
};

// What the picker hands back of the chosen customer, read by its key.
struct UgyfelValasztott {
    QString nev;
    QString afas;
    QString vat;
    Decimal kedvezmeny;
};
// Reads those values of a customer not marked deleted; false (with an error
// box) for a deleted or missing customer.
bool ugyfelValasztottAdatok(int ugyfel, UgyfelValasztott& adatok);

// Entry routines: the chosen customer's key, -1 when cancelled. On OK the
// extra values are those of the returned customer; on cancel they keep
// their values.
int ugyfelValasztNev(int current, bool pickMode, QString& nev);
int ugyfelValasztSzla(int current, QString& nev, QString& afas, QString& vat);
int ugyfelValasztKedvezmeny(int current, Decimal& kedvezmeny);
