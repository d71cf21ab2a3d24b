#pragma once
// Connection profiles: "database;host;port;user;password;display name",
// and a seventh field, the server certificate kept for a server that takes
// only TLS connections (base64 of its DER; ServerCertificate.h).
// The settings file keeps them in section "Adatbazis" under the keys
// ConStr1 .. ConStr100. A stored value is the profile without its password,
// marked with a leading "!"; the password lives in the password store
// (Jelszotar.h). Values written by the old scrambling are still read, and
// are rewritten in the new form at start-up.

#include "foundation/db/Connection.h"
#include "foundation/result/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

inline constexpr int kConStrMax = 100;

struct TConStr {
    QString adatbazis;   // 1 database
    QString kiszolgalo;  // 2 host, or a Unix socket path starting with "/"
    QString port;        // 3 decimal digits
    QString felhasznalo; // 4 user
    QString jelszo;      // 5 password
    QString nev;         // 6 display name
    QString tanusitvany; // 7 the server's certificate (base64 DER), or empty
};

// Fields 1..7 split at ";" and trimmed; a missing field is empty.
TConStr conStrParse(const QString& profile);
// The six fields joined by ";", the certificate after them when there is one.
QString conStrText(const TConStr& p);
// The connection parameters of a profile (a port that is not a whole number
// gives 0).
ConnParams profileParams(const QString& profile);

// The old scrambling of profiles, kept to read values already stored.
QString conStrDecode(const QString& s);

// The settings-file value of a profile; its password goes to the password
// store. PasswordKept is false when no store could take the password.
QString conStrToIni(const QString& profile, bool* passwordKept = nullptr);
// The plain profile of a stored value (new or old form), password included.
QString conStrFromIni(const QString& value);
// True for a value written by the old scrambling (it holds the password).
bool conStrIsLegacy(const QString& value);

struct ConStrEntry {
    int n = 0;       // key number
    QString profile; // plain profile
};

// Every key 1..100 whose value reads as a non-empty profile.
QList<ConStrEntry> conStrReadAll(const IniFile& ini);
// The entries the chooser offers: those with a display name.
QList<ConStrEntry> choosableProfiles(const IniFile& ini);
// Display list lines "n; display name" of the given entries.
QString conStrListText(const QList<ConStrEntry>& entries);
// Stores the profile under the first key number that does not exist yet and
// returns the number; 0 when all 100 keys exist (nothing is stored).
int conStrAddNew(IniFile& ini, const QString& profile, bool* passwordKept = nullptr);
// Replaces keys 1..100 by the profiles, numbered 1, 2, 3 ... in list order
// (at most 100 are kept). Passwords of accounts that no profile uses any
// more leave the password store.
bool conStrRewriteAll(IniFile& ini, const QStringList& profiles);
// Rewrites every value of the old scrambling in the new form, so that the
// file no longer holds a password. Returns the number of values rewritten.
int conStrMigrate(IniFile& ini);

// Test connection: opens a connection of its own with the profile and
// closes it again; a failure holds the driver's message.
Result<void> conStrTest(const QString& profile);
// The schema version ("SELECT MAX(verzio) FROM verzio") read through a test
// connection (empty when the database has none); or the driver's message.
Result<QString> conStrTestVersion(const QString& profile);

// Opens the program's one connection with the profile; a failure reads
// "Adatbázis megnyitás sikertelen: " + the driver's message.
Result<void> conStrOpenMain(const QString& profile);
