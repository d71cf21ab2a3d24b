#pragma once
// The data unit of the issuer data form: the one row of `tulajdonos` and
// the credentials of its technical user at the online invoice service.
// The credentials are secret columns: read and written only through the
// routines that check the user's right. The technical user's password is
// never stored: only the SHA-512 digest the service asks for.

#include "foundation/settings/OneRowTable.h"

#include <QString>
#include <optional>

namespace tulajdonos {

// The columns of `tulajdonos` the form edits (without the credentials).
const onerow::Table& tulajdonosTabla();

struct PirelAdatok {
    QString login;
    QString jelszoKivonat; // SHA-512 of the password, 128 upper-case hex digits; or empty
    QString xmlsign;       // signing key
    QString exchange;      // exchange key
};

struct Adatok {
    onerow::Row sor;
    PirelAdatok pirel;
};

// Reads the credentials through their routine (which checks the logged-in
// user's right); none when the table has no row. The one reader of them.
// Throws SqlError.
std::optional<PirelAdatok> pirelOlvas();

// Reads the row and the credentials. Throws SqlError.
Adatok olvas();

// The digest the service needs of a password typed in: SHA-512 of its
// UTF-8 bytes in upper-case hex.
QString jelszoKivonat(const QString& jelszo);

// Saves the row and the credentials in one transaction. UjJelszo is the
// password typed in: empty keeps the stored digest; otherwise only its
// digest is sent. Throws SqlError.
void ment(const Adatok& regi, const onerow::Record& uj, const QString& login,
          const QString& ujJelszo, const QString& xmlsign, const QString& exchange);

} // namespace tulajdonos

struct TBeall;

// Loads the online service credentials into the settings, through their one
// reader: for the users whose work needs them (empty for the others).
// Throws SqlError.
void pirelTitkokBetolt(TBeall& b);
