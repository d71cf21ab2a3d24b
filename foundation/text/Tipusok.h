#pragma once
// Record types shared by several subsystems. The settings record TBeall has
// its own header (Beall.h).

#include <QString>

// One payment type, as the payment-type picker and the document routines
// fill it from a row of fiztip.
struct TFiztip {
    int Fiztip = 0;
    QString Fiztip_nev;   // empty for NULL
    int Fizhat = 0;       // days to the due date; 0 for NULL
    bool Fizetve = false; // immediate payment: true exactly when fizetve is "I"
    QString Megjegyzes;   // empty for NULL
};

// The print context that every invoice layout loads before it prints.
struct TSzla {
    int szla = 0;                  // document key
    QString szlatip;               // document kind letter
    QString szla_orsz;             // buyer's country code
    QString vat;                   // currency code
    bool fa = false;               // reverse charge
    int nyelv = 0;                 // customer's language (0 Hungarian)
    bool storno = false;           // cancelled
    bool afas = false;             // VAT-liable document
    bool nemkellafaterhat = false; // no VAT is charged
};

// Connection of the web document store, from its settings table vx_beallit.
struct TFtp {
    QString ftp_host;
    QString ftp_username;
    QString ftp_password;
    QString ftp_mappa;
    QString betoltphp; // address of the store's load script
    QString torolphp;  // address of the store's delete script
};
