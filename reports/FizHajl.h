#pragma once
// "Fizetési hajlandóság": one customer's invoices issued in a period with
// their due and payment dates and the days between, sorted by a column
// title click and exported as delimited text.

#include "reports/Bongeszok.h"

class Tfrm_FizHajl : public TBongeszo {
    Q_OBJECT
public:
    Tfrm_FizHajl(int ugyfel, const QDate& from, const QDate& to, QWidget* parent = nullptr);

protected:
    void search(const QString&) override {}
};

// Shows the window modally for the customer and the period.
void fizHajlAblak(int ugyfel, const QDate& from, const QDate& to);
