#pragma once
// The CMR consignment note editor: one note laid out by the numbered boxes,
// the charges of box 19 with their balance and total kept up to date, the
// place and time of issue, booking ("Könyvel") and the print.

#include <QDialog>
#include <QMap>

class QLabel;
class QLineEdit;
class QWidget;

class Tfrm_Cmr : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Cmr(int cmr, QWidget* parent = nullptr);
    // The shown balance and total of box 19 (payer 1 sender, 2 consignee).
    QString egyenleg(int payer) const;
    QString osszesen(int payer) const;
    // Stores what was typed (nothing on a booked note); false on bad input.
    bool ment();
    void konyvel();
    void nyomtat(bool print);
    void setKiallitasIdo(const QDateTime& t);

protected:
    void done(int r) override;

private:
    void recompute();
    void applyState();
    int cmr_;
    bool booked_ = false;
    QMap<QString, QWidget*> fields_;
    QMap<QString, QLabel*> totals_;
    QLabel* ido_;
    QVariant idoValue_;
};

// Edits the note and returns its key.
int cmrSzerkeszt(int cmr);
