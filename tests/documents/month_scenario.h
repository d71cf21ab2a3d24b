#pragma once
// A bookkeeper's month as one shared scenario: an issuer, customers and items
// loaded from CSV, documents of every case booked through the program's own
// commands, payments by hand and from a bank statement, all on the program's
// restricted account. Built once per run of the test program; the report and
// export cases read it.

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace month {

// The documents of the month by their role; 0 where making one failed.
struct Docs {
    int alfaHuf = 0;      // D1  forint invoice, 27 % and 5 %
    int alfaEur = 0;      // D2  euro invoice at 400
    int betaEu = 0;       // D3  euro, EU reverse charge at 395.5
    int kissCash = 0;     // D4  cash, rounded down by 2
    int alfaExempt = 0;   // D5  tax-exempt (TAM) with the clause
    int gammaFa = 0;      // D6  domestic reverse charge
    int advance = 0;      // D7  advance invoice
    int final_ = 0;       // D8  final invoice settling the advance
    int cancelled = 0;    // D9  invoice later cancelled
    int cancelling = 0;   // D10 its cancelling document
    int modifying = 0;    // D11 modifying invoice of D1
    int note1 = 0;        // D12 delivery note
    int note2 = 0;        // D13 delivery note
    int combined = 0;     // D14 invoice of both notes
    int proforma = 0;     // D15 proforma, never booked
    int quote = 0;        // D16 quote, never booked
    int deltaBank = 0;    // D17 paid from the bank statement
    int alfaPaid = 0;     // D18 paid in full by hand
    int deltaPartial = 0; // D19 paid in part by hand
    int betaEur2 = 0;     // D20 euro, EU reverse charge at 400
    int kissCash2 = 0;    // D21 cash, rounded up by 1
    int alfaCard = 0;     // D22 paid by card
    int deltaBank2 = 0;   // D23 paid from the bank statement
};

struct Customers {
    int alfa = 0, kiss = 0, beta = 0, gamma = 0, delta = 0;
};

// What the month left behind for the cases to check.
struct Scenario {
    ConnParams admin;   // the administrator's connection (preparation only)
    ConnParams program; // the program's restricted account
    QDate today;
    Customers c;
    Docs d;
    // The CSV imports: counts and refused lines ("line:reason").
    int itemsLoaded = 0, customersLoaded = 0;
    QStringList itemsRefused, customersRefused;
    // The new price list read at the month's end over the items: net prices (one line a
    // gross one) of several VAT codes, one line of a code the database does not know.
    int priceListUpdated = -1, priceListNew = -1;
    QStringList priceListRefused;
    // The bank statement: lines loaded, the line of another currency and the
    // currency it was refused for, what the two matched lines booked.
    int bankLoaded = 0;
    QString bankRefusedCurrency;
    int bankEuroProposed = -1; // the invoice the matching proposed for the euro line
    QString bankBooked;
    // The interchange files of D3 and D17 as written, the drafts their import made, its
    // messages, and the files left in the folder and moved into "Ready".
    QList<QByteArray> interchangeFiles;
    QList<int> imported;
    QStringList importMessages;
    int importLeftInFolder = -1, importReady = -1;
    // Failures while building (an empty list when the month was built whole).
    QStringList problems;
};

// The month, built on first use (once per run of the test program).
const Scenario& scenario();

// The booked number text of a document.
QString numberOf(int szla);

} // namespace month

// Every month case: the scenario built once, the main connection on the
// program's account before each case (another program's case may have
// opened its own meanwhile).
class MonthScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    const month::Scenario& m() const { return month::scenario(); }
};
