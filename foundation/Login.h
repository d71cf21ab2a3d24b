#pragma once
// Login window, password digests and the rights of the logged-in user.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSqlRecord;
struct TBeall;

// ---- password digests ----

// Salted, slow digest of a password, computed in the program (PBKDF2 with
// HMAC-SHA-256): "$pbkdf2-sha256$<iterations>$<salt>$<digest>", Base64 parts.
QString JelszoHash(const QString& password);
// True when Password matches Stored. Stored may be a digest of JelszoHash or
// an old 32-digit MD5 digest; for the latter NeedsUpgrade is set, and the
// caller replaces it by JelszoHash at once.
bool JelszoEgyezik(const QString& password, const QString& stored, bool* needsUpgrade = nullptr);
// True for the old unsalted MD5 form.
bool JelszoRegiMd5(const QString& stored);

// The password of new users and of a reset: the setting beallit.alapjelszo,
// "kulpera" when the setting is empty or cannot be read.
QString AlapJelszo();

// ---- rights ----

// Copies the rights, site and view flags of a felhasznalo row into B
// (administrator first, since the other rights follow it). TaxNumbers is the
// number of active issuer tax numbers.
void LoginJogok(const QSqlRecord& row, int taxNumbers, TBeall& b);
// The values a start without login sets (BeallNoLogin), with the choice of
// the issuer tax number only when there is more than one active tax number.
void LoginNelkul(TBeall& b);

// The site after the login: a user without a fixed site (0 or below) gets
// site 1 when fewer than two sites are active, else picks one. False when
// the choice was cancelled.
bool TelephelyBelepeskor(TBeall& b);

// Checks the name and password against felhasznalo. On success the user's
// rights are in Beall and the result is true; otherwise the error box
// "Érvénytelen felhasználó, vagy jelszó" was shown. A matching old MD5
// digest is replaced by a new digest.
bool LoginEllenoriz(const QString& name, const QString& password, QWidget* owner = nullptr);
// Writes one row of the login log.
void LoginNaplo(const QString& name, bool success);
// Sets the new password of Name (already checked). False and the error box
// "A megadott jelszavak nem egyezőek" when the two texts differ.
bool JelszoCsere(const QString& name, const QString& new1, const QString& new2,
                 QWidget* owner = nullptr);

class Tfrm_Login : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Login(QWidget* parent = nullptr);

    QLineEdit* edFelhasznalo() const { return edFelhasznalo_; }
    QLineEdit* edJelszo() const { return edJelszo_; }

    // "OK": checks, logs the attempt, closes with OK on success.
    bool ok();
    // "Új jelszó" with the two new texts already typed.
    bool ujJelszo(const QString& new1, const QString& new2);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void askNewPassword();

    QLineEdit* edFelhasznalo_;
    QLineEdit* edJelszo_;
};

// Shows the login window; true when the user logged in.
bool LoginAblak();
