#pragma once
// Fulfilment: a booked advance invoice, proforma, offer or delivery note
// becomes the next document (a draft copy with its lines), once.

#include <QString>

class QWidget;

// The list row a fulfilment starts from, as the main window's list shows it.
struct TTeljesulForras {
    int szla = 0;
    QString szlatip;
    bool konyvelve = false;
    bool teljesult = false;
    int ugyfel = 0;
};

// What was made: the new draft's key (-1 when nothing), its kind, and
// whether reverse charge was chosen for it.
struct TTeljesules {
    int szla = -1;
    QString szlatip;
    bool fa = false;
};

// Fulfils the document of the list View (2 invoices: advance invoices only,
// 4 proformas, 5 offers, 6 delivery notes) after its checks and questions,
// in order, with their messages: the kind of the new document is chosen,
// a draft source is booked first, the VAT content asked, and the source
// marked fulfilled and copied in one transaction. A document that another
// workstation fulfilled meanwhile makes nothing.
TTeljesules bizTeljesul(const TTeljesulForras& forras, int nezet, QWidget* owner = nullptr);
