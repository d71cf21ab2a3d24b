#pragma once
// Invoice templates (tables minta and minta_sor): the templates and their
// numbered lines, each change one unit of the transaction guard with bound
// values (a deleted line's followers renumbered in the same unit), and the
// new invoice made from a template with its lines in one transaction.
// It alone writes minta and minta_sor.

#include "foundation/db/Connection.h"
#include "foundation/money/Decimal.h"

#include <QString>

namespace docdata {

struct MintaSor {
    int minta = 0;
    int sor = 0;
    QString cikkszam;
    bool kellcikkar = true; // the item's current price at invoicing
    Decimal ar;             // the stored net unit price (0 with kellcikkar)
    Decimal db;
    QString megjegyzes;
};

class MintaStore {
public:
    explicit MintaStore(QSqlDatabase db = mainDb()) : db_(std::move(db)) {}
    int count() const;
    // A new template; its key.
    int insert(const QString& nev, bool kedvezmeny, const QString& vat) const;
    void update(int minta, const QString& nev, bool kedvezmeny, const QString& vat) const;
    void remove(int minta) const;
    // A line after the template's last (its number chosen under the
    // template's lock); the number.
    int insertLine(MintaSor sor) const;
    void updateLine(const MintaSor& sor) const;
    // Deletes the line; the later lines move up one.
    void removeLine(int minta, int sor) const;
    // A new invoice of the customer from the template: the lines at the
    // item's current price or the stored one, less the customer's discount
    // when the template asks for it; header and lines in one transaction.
    int szamla(int minta, int ugyfel, bool fa, const QString& user, int site) const;

private:
    QSqlDatabase db_;
};

} // namespace docdata
