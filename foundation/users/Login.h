#pragma once
// Password digests and the rights of the logged-in user.

#include "foundation/result/Result.h"

#include <QString>
#include <functional>

class QSqlRecord;
struct TBeall;

// ---- password digests ----

// Salted, slow digest of a password, computed in the program (PBKDF2 with
// HMAC-SHA-256): "$pbkdf2-sha256$<iterations>$<salt>$<digest>", Base64 parts.
// A plain MD5 of the password would give away every common password of a
// copied user table at once and the same digest for the same password; the
// salt and the iterations make each a work of its own. The failure is the
// cryptographic library's own (its random source or key derivation).
Result<QString> jelszoHash(const QString& password);

// The default password of the settings (beallit.alapjelszo, read through
// sp_alapjelszo, administrators only; "kulpera" when the setting is empty
// or cannot be read). Everybody may know it, so no one gets it as a first
// password and no one may choose it as his own.
QString alapJelszo();
// A first password for a new user or a reset: twelve random letters and
// digits, without the ones easily mistaken for each other (0 O o, 1 l I);
// the failure when the cryptographic library gives no random bytes.
Result<QString> elsoJelszo();

// ---- rights ----

// Copies the rights, site and view flags of a felhasznalo row into B
// (administrator first, since the other rights follow it). TaxNumbers is the
// number of active issuer tax numbers. A site that is no number is a
// failure, with B's rights set.
Result<void> loginJogok(const QSqlRecord& row, int taxNumbers, TBeall& b);
// The values a start without login sets (beallNoLogin), with the choice of
// the issuer tax number only when there is more than one active tax number.
void loginNelkul(TBeall& b);

// The site after the login: a user without a fixed site (0 or below) gets
// site 1 when fewer than two sites are active, else the one PickSite
// answers (the window layer asks the user; -1: cancelled). False when the
// choice was cancelled.
bool telephelyBelepeskor(TBeall& b, const std::function<int()>& pickSite);

// The outcome of a login attempt the server accepted.
enum class LoginEredmeny {
    Sikeres,     // logged in: the rights are in Beall
    JelszoCsere, // the password matched but must be changed before logging in
};

// Checks the name and password on the server (sp_belepes): the program
// digests the typed password with the salt the server hands out, the
// server compares, logs the attempt, slows a name after repeated failures
// and records the login of this connection. On success the user's rights
// are in Beall; a matching old MD5 digest is replaced by a new digest.
// Refused: a failure "Érvénytelen felhasználó, vagy jelszó", which the
// login window shows.
Result<LoginEredmeny> loginBelep(const QString& name, const QString& password);

// Whether a new password can be taken; the failure says why not: the two
// texts differ, it is empty, or it is the current or the default password.
Result<void> jelszoCsereEll(const QString& current, const QString& new1, const QString& new2);
// The message the window shows after a password was changed.
QString jelszoCsereKesz();
// Changes Name's password after checking Current on the server (a failed
// check is logged and slowed as a login is). A failure with the refusal;
// on success the window shows jelszoCsereKesz().
Result<void> jelszoCsere(const QString& name, const QString& current, const QString& new1,
                         const QString& new2);

// After a reconnect: takes this program's login over to the new connection
// (the server knows the user of a connection only from its login). False
// when there was no login or the server no longer holds it: the server
// takes a login over only for a connection of the same database account,
// within a short grace after the lost connection's last sign of life (the
// transaction guard's budget) and within a day of the login. Closing the
// main connection (closeMainConnection: the program's close) ends the
// login first, and its token opens nothing afterwards.
bool munkamenetFolytat();
// Whether this program logged in (and holds the token of its login).
bool munkamenetVan();
// The sign of life of the login while the program runs (the main window's
// clock calls it): a login whose connection is lost is taken over only
// shortly after it. Nothing without a login.
void munkamenetJelez();
// Whether the user logged in on this connection holds a right (a column of
// felhasznalo) as the database sees it.
bool jogVan(const char* jog);
