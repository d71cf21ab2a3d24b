#pragma once
// The window "Banki file betöltés": the credit lines of the loaded bank
// statements with the customer and invoice the matching proposes; loading a
// statement, assigning a customer by hand, booking a line on one invoice or
// over the customer's open invoices, splitting a line. And the invoice
// picker "Ügyfél keresés" of a booking.

#include "foundation/money/Decimal.h"
#include "reports/ListaAblak.h"

class QAction;
class QLabel;

class Tfrm_BankBetolt : public TListaAblak {
    Q_OBJECT
public:
    explicit Tfrm_BankBetolt(QWidget* parent = nullptr);
    // "Megnyit" with the chosen file (empty: asked).
    void Megnyit(const QString& path = QString());
    // "Bank.ügyfélhez", "Kifizet", "Törleszt", "Új sor ebből", "Frissít".
    void BankUgyfelhez();
    void Kifizet();
    void Torleszt();
    void UjSorEbbol();
    void Frissit();
    void sortBy(const QString& field) override;
    QString statusText(int panel) const;

protected:
    void search(const QString& text) override;
    void rowCommand() override { BankUgyfelhez(); }

private:
    void reread();
    void showStatus();
    void afterBooking(const QString& what, const Decimal& booked, const Decimal& left, bool gone);
    QLabel* remark_ = nullptr;
    QLabel* total_ = nullptr;
};

class Tfrm_BankKeres : public TListaAblak {
    Q_OBJECT
public:
    // The documents of Customer with a balance, Proposed current when listed.
    Tfrm_BankKeres(int customer, int proposed, QWidget* parent = nullptr);
    void sortBy(const QString& field) override;
    // "OK": the current row's document, or -1.
    int chosen() const { return chosen_; }
    Decimal chosenOpen() const { return open_; }
    void search(const QString& text) override;

protected:
    void rowCommand() override;

private:
    void reopen();
    int chosen_ = -1;
    Decimal open_;
};

void bankBetoltAblak(QWidget* parent = nullptr);
// The invoice picker: the chosen document and its balance, -1 on cancel.
int bankSzlaValaszt(int customer, Decimal& open, int proposed = 0, QWidget* parent = nullptr);
