#pragma once
// The import of one invoice data document of the online invoice service (the
// invoice XML the service returns for an invoice) as a document of this
// system: a supplier's invoice becomes a received invoice, one of the
// owner's own invoices an editable invoice. The partner is found by its tax
// number base (or made), the header and the lines are written through the
// document store in one transaction, together with the record that the
// invoice was imported, so the same invoice is never imported twice.

#include <QByteArray>
#include <QDate>
#include <QString>

class QWidget;

struct SzlaXmlEredmeny {
    int szla = 0;         // the new document; 0 when none was made
    bool megvolt = false; // the invoice had been imported before (nothing made)
    QString hiba;         // why nothing was made (not an invoice, unreadable)
};

// Inbound: a supplier's invoice (kind B), else an own invoice (kind K).
// Ask: a missing payment method and due date are asked through the
// payment-type picker and the date dialog. Database errors raise SqlError;
// nothing of the invoice stays then.
SzlaXmlEredmeny szlaXmlBetolt(const QByteArray& xml, bool inbound, bool ask,
                              QWidget* owner = nullptr);
