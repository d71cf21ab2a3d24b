#pragma once
// The credit lines of loaded bank statements: rows of the shared work table
// banktabla, with their column table and store. A line keeps the amount not
// booked yet; it is lowered only by a payment booked from it (in the same
// unit as the payment) or by splitting it, and is settled ("sikeres") when
// nothing is left. Every statement line ever loaded is remembered by its
// fingerprint in banksor (written only here, in the unit that adds the
// line), so a statement loaded again adds nothing twice.
// The store alone writes banktabla and banksor.

#include "foundation/db/Table.h"
#include "foundation/money/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace interfacesdata {

struct BankTetel {
    int banktabla = 0;
    std::optional<QDate> erteknap;
    QString ugyfel_nev;
    QString bankszamla;
    Decimal osszeg;
    QString megjegyzes; // the digits of the remark
    QString eredetimegjegyzes;
    QString filenev;
    QString lehet = QStringLiteral("N");
    QString sikeres = QStringLiteral("N");
    int ugyfel = 0;
    QString sugyfel_nev;
    QString terheles;
    QString tipus;
    QString megjegyzes2;
    int szla = 0; // the invoice the matching proposes
    QString egyezes;
    QString deviza = QStringLiteral("HUF"); // the statement's currency code
};

const db::Table<BankTetel>& bankTablaTable();

// One credit line of a statement file, as read, with its line number and
// the fingerprint that tells it from every other line ever loaded.
struct BankKivonatSor {
    int sor = 0;
    QString lenyomat;
    BankTetel tetel;
};

// What a load did: the lines added and those loaded before.
struct BankBetoltes {
    int betoltve = 0;
    int korabban = 0;
};

// What a booking from a line did: the amount booked, on which invoices,
// what stayed on the line, and whether the line went (used up).
struct BankKonyveles {
    bool megvan = true; // false: the line was gone (booked or split elsewhere)
    Decimal kifizetve;
    QList<int> szamlak;
    Decimal maradt;
    bool elfogyott = false;
    // Set when nothing was booked because the document is in another
    // currency than the line: the document's currency.
    QString elteroDeviza;
};

class BankTablaStore : public db::Store<BankTetel> {
public:
    explicit BankTablaStore(QSqlDatabase db = mainDb())
        : Store(bankTablaTable(), QStringLiteral("a banki tétel"), std::move(db)) {}

    // Drops the settled lines and adds the lines not loaded before, in one
    // unit; then runs the matching (sp_banktablaellenor).
    BankBetoltes load(const QList<BankKivonatSor>& lines) const;
    // The matching of the open lines to customers and invoices.
    void match() const;
    // Drops the settled lines, then runs the matching.
    void dropSettled() const;
    // Assigns a customer by hand; the line's account becomes the customer's
    // (when the line names one), in one unit.
    void setCustomer(int line, int customer, const QString& customerName) const;
    // Books the line's amount on one document through sp_kifizet (at most
    // its balance), dated the line's value date, lowering the line by what
    // was booked, in one unit on the locked line. A document in another
    // currency than the line gets nothing.
    BankKonyveles payInvoice(int line, int document, const QString& user) const;
    // Books the line's amount over the customer's open invoices of the
    // line's currency in key order (the debt repayment), lowering the line by what was booked and
    // deleting it when used up, in one unit.
    BankKonyveles repay(int line, const QString& user) const;
    // Takes Amount off the line into a new line of the same data; false
    // when Amount is not above 0 and below the line's amount.
    bool split(int line, const Decimal& amount) const;
    // The sum of the lines' amounts.
    Decimal total() const;
};

} // namespace interfacesdata
