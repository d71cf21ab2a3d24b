#pragma once
// The document record and the line record: one row of szla and one row of
// szla_sor / szla_sor1, typed, as the document store reads and writes them.

#include "foundation/codes/DocKind.h"
#include "foundation/money/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace docdata {

// The clauses a document header carries in special cases (cash accounting,
// self-billing, product fee, excise goods, the obliged party ...), as the
// clause editor edits them: flags, exact amounts, texts and one date (none
// for NULL).
struct DocumentClauses {
    bool cashAccounting = false;               // penzforgelsz
    bool selfBilling = false;                  // onszamla
    bool productFeeOnInvoice = false;          // termekdij_szlas_atvallalasin
    Decimal productFeeOnInvoiceAmount;         // termekdij_szlas_atvallalas
    bool productFeeByContract = false;         // termekdij_szerzes_atvallalas
    bool refundClaim = false;                  // vissz_igeny
    bool packagingPutOnMarket = false;         // csomszer_forg_hoz
    bool putOnMarketAsPart = false;            // reszenkent_forg_hoz
    bool buyerStatement = false;               // vevo_nyilatkozat
    bool buyerDoesNotPay = false;              // vevo_nem_fizet
    bool advertisingPaper = false;             // reklam_papirin
    Decimal advertisingPaperAmount;            // reklam_papir
    bool exciseTariff = false;                 // jovedeki_vamtarifa
    bool exciseLicensedTrader = false;         // jov_eng_ker
    bool exciseGoodsSale = false;              // jov_eng_keresk_jov_ert
    bool energyTax = false;                    // energia_adoin
    Decimal energyTaxAmount;                   // energia_ado
    bool mailOrderExcise = false;              // csomagk_jovedeki_adoin
    Decimal mailOrderExciseAmount;             // csomagk_jovedeki_ado
    bool exciseInPrice = false;                // eng_import_adoin
    Decimal exciseInPriceAmount;               // eng_import_ado
    bool unlicensedTraderAboveValue = false;   // nem_jov_eng_keresk_szla
    bool importTariff = false;                 // import_vamtarifa
    bool neta = false;                         // neta
    bool exemptionReference = false;           // adoment_hiv
    bool exciseOriginUnfit = false;            // jov_eng_keresk_szla
    QString paragraphPoint;                    // bekezdes_pontja
    QString paragraphSubpoint;                 // bekezdes_alpontja
    QString obligedInvoice;                    // kot_szla
    std::optional<QDate> obligedInvoiceIssued; // kot_szla_kelte
    QString obligedName;                       // kotelezett_neve
    QString obligedTaxNumber;                  // kotelezett_adoszama
    Decimal productFee;                        // termek_dij
    QString filedPeriod;                       // iktatott_idoszak
    QString licenceNumber;                     // eng_szam
    QString buyerNumber;                       // vevo_szam
    QString obligedPostCode;                   // kt_irsz
    QString obligedCity;                       // kt_varos
    QString obligedDistrict;                   // kt_kerulet
    QString obligedStreet;                     // kt_cim
    QString obligedStreetKind;                 // kt_kozterulet
    QString obligedHouseNumber;                // kt_hazszam
    QString obligedBuilding;                   // kt_epulet
    QString obligedStaircase;                  // kt_lepcsohaz
    QString obligedFloor;                      // kt_szint
    QString obligedDoor;                       // kt_ajto
};

// A document header (szla). Money and rates are exact; dates that the row
// leaves NULL are invalid QDates; texts the row may leave NULL are optional.
struct Document {
    int key = 0; // szla
    // szlatip: the kind, and for a row that holds one of the older letters
    // that name no kind (LetterKind) that letter too; the row's letter is
    // written back as it was read.
    DocKind kind = DocKind::Invoice;
    std::optional<LetterKind> letterKind;
    int number = 0;                   // szlaszam
    QString letters;                  // szlabetu
    QString numberText;               // szlastr, empty until numbered
    int customer = 0;                 // ugyfel
    QString customerName;             // ugyfel_nev
    QString country;                  // szla_orsz
    QString taxNumber;                // adoszam
    bool booked = false;              // konyvelve
    bool cancelled = false;           // storno
    bool paid = false;                // fizetve
    bool reverseCharge = false;       // fa
    bool vatLiable = true;            // afas
    bool mustReport = false;          // kellpirel
    QString report;                   // nav1, the online report's state
    QString reportStatus;             // nav2, the service's processing status
    QString transaction;              // trid, the report's transaction id
    QDateTime reportAsked;            // pirelido, the last exchange about it; invalid for none
    QString user;                     // felhasznalo
    int site = 1;                     // telephely
    int original = 0;                 // eredeti, the document this one modifies
    int paymentType = 0;              // fiztip
    QString paymentTypeName;          // fiztip_nev
    QString currency;                 // vat
    Decimal rate;                     // vatszorzo
    Decimal discount;                 // kedvezmeny (percent)
    QDate issued;                     // dat_kiadva
    QDate fulfilled;                  // dat_szallhat
    QDate due;                        // dat_fizhat
    QDate paidOn;                     // dat_fizetve
    Decimal net;                      // netto
    Decimal vat;                      // afa
    Decimal gross;                    // brutto
    Decimal vatHuf;                   // afaft
    std::optional<QString> remark;    // megjegyzes
    std::optional<QString> reference; // mozgaz
    int version = 0;                  // valtozat, the header's change counter

    // The buyer's address and numbers as the document carries them.
    QString postCode;       // szla_irsz
    QString city;           // szla_varos
    QString district;       // szla_kerulet
    QString street;         // szla_cim
    QString streetKind;     // szla_kozterulet
    QString houseNumber;    // szla_hazszam
    QString building;       // szla_epulet
    QString staircase;      // szla_lepcsohaz
    QString floor;          // szla_szint
    QString door;           // szla_ajto
    QString groupTaxNumber; // adoszam2
    QString euTaxNumber;    // kozadoszam
    QString bankAccount;    // bankszamla
    int priceCategory = 0;  // arkat
    // Flags an older row may hold as neither "I" nor "N": nothing then,
    // until someone decides them.
    std::optional<bool> privatePerson;      // maganszemely
    std::optional<bool> periodicSettlement; // idoszakoselszamolas
    std::optional<bool> showPayable;        // vanfizetendo
    std::optional<bool> postalAddress;      // kellszallcim

    // The seller's data as the document carries them.
    QString sellerName;        // ttulajdonos
    QString sellerTaxNumber;   // tadoszam
    QString sellerPostCode;    // tirsz
    QString sellerCity;        // tvaros
    QString sellerDistrict;    // tkerulet
    QString sellerStreet;      // tcim
    QString sellerStreetKind;  // tkozterulet
    QString sellerHouseNumber; // thazszam
    QString sellerBuilding;    // tepulet
    QString sellerStaircase;   // tlepcsohaz
    QString sellerFloor;       // tszint
    QString sellerDoor;        // tajto
    QString sellerBank;        // tbank
    QString swift;             // swift
    QString iban;              // iban

    // Payment, delivery and references.
    Decimal paidAmount;                    // penzfizetve
    QString paymentSlip;                   // fizbiz
    int deliveryNumber = 0;                // szallev
    QDate advanceDate;                     // dat_eloleg
    QString originalNumber;                // eredetistr
    QString employee;                      // alkalmazott
    QString periodFrom;                    // idoszak_tol
    QString periodTo;                      // idoszak_ig
    QString month;                         // honap
    QString orderNumber;                   // rendelesszam
    QString contractNumber;                // szerzodesszam
    std::optional<QString> internalRemark; // hmegj

    // The online report's upload and a data-modifying document's corrected
    // datum: closed for changes (kesz), the datum's code and name, and its
    // correct value as shown on the print.
    bool done = false;                   // kesz
    int correctedCode = 0;               // szlamodadat
    QString correctedName;               // szlamodadat_nev
    std::optional<QString> correctValue; // helyesertek

    // The clauses, which only the clause editor saves.
    DocumentClauses clauses;

    // The header's further columns the store writes (the online report's
    // and the print state), by column name as the row holds them.
    QHash<QString, QVariant> further;

    // Read with the row, never written: the payment method code of its
    // payment type (fiztip.pirel), the number of its draft lines and the
    // server's date.
    QString paymentMethod;
    int draftLines = 0;
    QDate serverToday;
};

// A line of a document. On the way in only the caller's part counts (item,
// name, remark, quantity, unit price, whether that price is gross, VAT
// code); the store numbers the line, takes the rate of the VAT code and the
// item's data, and works out the per-unit amounts. A line entered gross
// keeps its gross unit price (gross) and its amounts start from it.
struct DocumentLine {
    int document = 0;           // szla
    int line = 0;               // sor, 1..n
    QString item;               // cikkszam
    QString name;               // cikkszam_nev
    QString remark;             // megjegyzes
    Decimal quantity;           // db
    Decimal unitPrice;          // egysar (net); on the way in the gross one when grossPrice
    bool grossPrice = false;    // bruttoalap: the price was entered gross
    int vatCode = 0;            // afakod; 0 takes the item's
    Decimal vatRate;            // afakulcs (percent)
    Decimal net;                // netto of one unit
    Decimal vat;                // afa of one unit
    Decimal gross;              // brutto of one unit
    QString tariff;             // vtsz
    QString unit;               // mert
    QDate date;                 // datum
    QString eraseCode;          // adattorlokod
    std::optional<QString> job; // munkaszam
    // szolgaltatas: the line supplies a service (true) or goods (false), as
    // kept on the line when it was made. Unset on a new line: it takes its
    // item's flags ("Szolgáltatás" or a mediated service) then.
    std::optional<bool> service;

    // Read with the line, never written: its totals as the money views
    // give them, and its item's category.
    Decimal lineNet;   // sornetto
    Decimal lineVat;   // sorafa
    Decimal lineGross; // sorbrutto
    QString category;  // cikkszam.kategoria
    Decimal listPrice; // ajanlottar: the list price the unit price is set against
    QString remark2;   // megj2: the line's second remark
};

// The online report's state as the service answered, each part set only
// when the answer gives it: the sent state (nav1), the processing status
// (nav2) and the transaction's id (trid).
struct ReportState {
    std::optional<QString> sent;
    std::optional<QString> status;
    std::optional<QString> transaction;
};

// What a new document is made from: the server fills the rest from the
// customer, the owner row and the settings.
struct NewDocument {
    // szlatip: the kind, and the older letter when the document carries one
    // (a file written from such a document).
    DocKind kind = DocKind::Invoice;
    std::optional<LetterKind> letterKind;
    int customer = 0;
    bool reverseCharge = false;
    bool productFee = false;
    QString user;
    int site = 1;
};

} // namespace docdata
