#pragma once
// Payments of documents: the payment window of one document (the whole
// balance, or the withdrawal of a payment), a part payment of one invoice,
// and one amount spread over a customer's open invoices. Every payment is
// recorded by the server's payment routine through the document store.

#include "foundation/money/Decimal.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDatumMezo;

// "Kifizetés": the gross, the amount paid so far and the balance of one
// document; OK pays the balance (never less than 0) with the date and
// reference chosen; on a paid document only "Kifizetést visszavon" is
// offered, which takes back the payment.
class Tfrm_Kifizet : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Kifizet(int szla, QWidget* parent = nullptr);
    // False when the document does not exist.
    bool loaded() const { return loaded_; }
    void pay();
    void withdraw();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    int szla_;
    bool loaded_ = false;
    Decimal gross_, open_;
    QLineEdit* grossField_;
    QLineEdit* paidField_;
    QLineEdit* openField_;
    QCheckBox* paid_;
    TDatumMezo* date_;
    QLineEdit* reference_;
    QPushButton* ok_;
    QPushButton* withdraw_;
};

// The payment window of a document (a cancelled one after a warning); true
// when a payment or a withdrawal was recorded.
bool szlaKifizet(int szla, QWidget* owner = nullptr);

// "Részben kifizet": asks an amount (the balance offered) and records it on
// the invoice. A paid invoice, an amount that is not a positive number or
// one above the balance is refused with its message and nothing changes.
bool szlaReszKifizet(int szla, QWidget* owner = nullptr);

// "Tartozás törlesztés": a payment voucher number and an amount (the
// customer's open debt offered, in the given currency), booked over the
// customer's open invoices in that currency, in key order, each getting at
// most its balance, in one transaction. What no invoice took is told, never dropped silently.
bool tartozasTorlesztes(int ugyfel, const QString& currency, QWidget* owner = nullptr);
