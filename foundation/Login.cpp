/*
 * Handles password digests, the login check with its log row, copying the user's rights into
 * Beall, the choice of site and the login window. New digests are PBKDF2 with HMAC-SHA-256 through
 * OpenSSL, using a random salt, and are stored as "$scheme$iterations$salt$digest". Old
 * 32-hex-digit MD5 digests still match and are rewritten after a successful check. LoginEllenoriz
 * reads the felhasznalo row, checks the password and fills Beall through LoginJogok. The window's
 * OK, Enter and "Új jelszó" paths all call it first, and it throws SqlError when its query fails.
 */
#include "Login.h"

#include "Beall.h"
#include "Connection.h"
#include "Digest.h"
#include "Felhasznalo.h"
#include "FormFont.h"
#include "KozosDB.h"
#include "Seged.h"
#include "SqlText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 600000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// One message for both an unknown user and a wrong password, so the box does not tell which one
// was wrong.
const QString kWrongLogin = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

// '$' is not in the Base64 alphabet, so splitting a stored digest on '$' in JelszoEgyezik cannot
// cut inside the salt or the digest.
constexpr auto kB64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// Derives kDigestBytes (32) bytes. OpenSSL returns 1 on success, and any other result is thrown as
// runtime_error instead of returning the zero-filled buffer.
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

// Rights columns are true only for "I". Any other value, a null or a missing column reads as
// false.
bool flag(const QSqlRecord& row, const char* name) {
    return row.value(QString::fromLatin1(name)).toString() == QLatin1String("I");
}

} // namespace

// Each call draws a fresh 16-byte salt, so the same password gives a different string every time;
// comparison must go through JelszoEgyezik. The iteration count is written into the string, so
// digests made with another kIterations still verify.
QString JelszoHash(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("RAND_bytes failed");
    const QByteArray digest = pbkdf2(password.toUtf8(), salt, kIterations);
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64(kB64)), QString::fromLatin1(digest.toBase64(kB64)));
}

// Exactly 32 hex digits in either case. A JelszoHash string starts with '$' and never matches.
bool JelszoRegiMd5(const QString& stored) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return hex.match(stored).hasMatch();
}

bool JelszoEgyezik(const QString& password, const QString& stored, bool* needsUpgrade) {
    if (needsUpgrade)
        *needsUpgrade = false;
    // needsUpgrade becomes true only when an old digest matched, so a wrong password never causes
    // a rewrite.
    if (JelszoRegiMd5(stored)) {
        const bool match = Md5Hex(password) == stored.toLower();
        if (needsUpgrade)
            *needsUpgrade = match;
        return match;
    }
    // For example "$pbkdf2-sha256$600000$<salt>$<digest>" splits into five parts, the first one
    // empty. Any other shape or scheme is simply no match.
    const QStringList parts = stored.split(QLatin1Char('$'));
    // "", scheme, iterations, salt, digest
    if (parts.size() != 5 || parts.at(1) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(2).toInt(&ok);
    // The count comes from the stored string. A non-numeric, zero or negative value is rejected
    // before PBKDF2 runs.
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(4).toLatin1());
    // Any non-empty salt is accepted, but the digest must decode to exactly 32 bytes, since the
    // comparison reads that many.
    if (salt.isEmpty() || expected.size() != kDigestBytes)
        return false;
    const QByteArray got = pbkdf2(password.toUtf8(), salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(got.constData(), expected.constData(), size_t(kDigestBytes)) == 0;
}

QString AlapJelszo() {
    QString value;
    try {
        value = SqlStr(QStringLiteral("SELECT alapjelszo FROM beallit LIMIT 1;"), QString());
    } catch (const SqlError&) {
        value.clear();
    }
    // A missing row, an empty value or a failed query all give "kulpera". SqlError is swallowed
    // only here.
    return value.isEmpty() ? QStringLiteral("kulpera") : value;
}

// The administrator flag is ORed into most rights, but Adoszmodosithat, Globalnezet and Csaksajat
// come only from their own columns. Adoszmodosithat also needs more than one active tax number. An
// empty telephely column gives 0, meaning no fixed site.
void LoginJogok(const QSqlRecord& row, int taxNumbers, TBeall& b) {
    const bool admin = flag(row, "rendszergazda");
    b.Rendszergazda = admin;
    b.Iras = admin || flag(row, "iras");
    b.Cikkszerkeszt = admin || flag(row, "cikkszerkeszt");
    b.Nyomtathat = admin || flag(row, "nyomtathat");
    b.Visszanezhet = admin || flag(row, "visszanezhet");
    b.Szamlazhat = admin || flag(row, "szamlazhat");
    b.Proformazhat = admin || flag(row, "proformazhat");
    b.Excelbe = admin || flag(row, "excelbe");
    b.Szb = admin || flag(row, "szb");
    b.Adoszmodosithat = flag(row, "adoszmodosithat") && taxNumbers > 1;
    b.Telephely = VarIntDef(row.value(QStringLiteral("telephely")), 0);
    b.Globalnezet = flag(row, "globalnezet");
    b.Csaksajat = flag(row, "csaksajat");
    b.Bejovotlathat = admin || flag(row, "bejovotlathat");
}

void LoginNelkul(TBeall& b) {
    BeallNoLogin(b);
    b.Adoszmodosithat =
        SqlInt(QStringLiteral("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N';"), 0) > 1;
}

// Examples: Telephely 0 with one active site gives site 1. With three active sites
// TelephelyValasztas is asked; a negative answer means cancel and leaves Telephely unchanged.
bool TelephelyBelepeskor(TBeall& b) {
    if (b.Telephely > 0)
        return true;
    if (SqlInt(QStringLiteral("SELECT COUNT(*) FROM telephely WHERE torolve = 'N';"), 0) < 2) {
        b.Telephely = 1;
        return true;
    }
    const int chosen = TelephelyValasztas();
    if (chosen < 0)
        return false;
    b.Telephely = chosen;
    return true;
}

bool LoginEllenoriz(const QString& name, const QString& password, QWidget* owner) {
    QSqlQuery q(MainDb());
    if (!q.exec(QStringLiteral("SELECT * FROM felhasznalo WHERE felhasznalo = ") + SqlQuote(name) +
                QStringLiteral(";")))
        throw SqlError::fromQt(q.lastError());
    bool upgrade = false;
    // The lookup ignores letter case; the login name must match exactly.
    const bool found = q.next() && q.value(QStringLiteral("felhasznalo")).toString() == name;
    // On any mismatch Beall is not touched, and the caller gets false after the shared error box.
    if (!found ||
        !JelszoEgyezik(password, q.value(QStringLiteral("jelszomd5")).toString(), &upgrade)) {
        MsgError(kWrongLogin, owner);
        return false;
    }
    // The row is copied first, since after finish() no more data can be fetched from q.
    const QSqlRecord row = q.record();
    q.finish();
    // Runs only after a matching old MD5 digest, replacing it with a salted digest of the same
    // password.
    if (upgrade)
        SqlExec(QStringLiteral("UPDATE felhasznalo SET jelszomd5 = ") +
                SqlQuote(JelszoHash(password)) + QStringLiteral(" WHERE felhasznalo = ") +
                SqlQuote(name) + QStringLiteral(";"));
    Beall.Felhasznalo = name;
    int taxNumbers = 0;
    // The count is queried only for users with this right, because LoginJogok ignores it
    // otherwise.
    if (flag(row, "adoszmodosithat"))
        taxNumbers = SqlInt(QStringLiteral("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N';"), 0);
    LoginJogok(row, taxNumbers, Beall);
    return true;
}

void LoginNaplo(const QString& name, bool success) {
    // Success is stored as 'I' or 'N', with the date taken from the server.
    SqlExec(QStringLiteral("INSERT INTO naplo (felhasznalo,datum,sikeres) VALUES (") +
            SqlQuote(name) + QStringLiteral(",") + DateToSql(false, ServerDate()) +
            QStringLiteral(",") + (success ? QStringLiteral("'I'") : QStringLiteral("'N'")) +
            QStringLiteral(");"));
}

// Compares only the two new texts. Two equal empty texts also pass. The caller must already have
// checked the current password.
bool JelszoCsere(const QString& name, const QString& new1, const QString& new2, QWidget* owner) {
    if (new1 != new2) {
        MsgError(QStringLiteral("A megadott jelszavak nem egyezőek"), owner);
        return false;
    }
    SqlExec(QStringLiteral("UPDATE felhasznalo SET jelszomd5 = ") + SqlQuote(JelszoHash(new1)) +
            QStringLiteral(" WHERE felhasznalo = ") + SqlQuote(name) + QStringLiteral(";"));
    MsgInfo(QStringLiteral("Jelszó változtatás kész."), owner);
    return true;
}

// ---- the window ----

Tfrm_Login::Tfrm_Login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("Belépés azonosítás"));
    edFelhasznalo_ = new QLineEdit(this);
    edJelszo_ = new QLineEdit(this);
    edJelszo_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Felhasználó"), edFelhasznalo_);
    form->addRow(QStringLiteral("Jelszó"), edJelszo_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* btCancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    QPushButton* btNew =
        buttons->addButton(QStringLiteral("Új jelszó"), QDialogButtonBox::ActionRole);
    // With auto-default off, Enter presses no button, and keyPressEvent decides what it does.
    btOk->setAutoDefault(false);
    btCancel->setAutoDefault(false);
    btNew->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btNew, &QPushButton::clicked, this, [this] { askNewPassword(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The attempt is logged and Beall.Felhasznalo set whatever the result. If LoginEllenoriz throws,
// no log row is written.
bool Tfrm_Login::ok() {
    const QString name = edFelhasznalo_->text();
    const bool success = LoginEllenoriz(name, edJelszo_->text(), this);
    LoginNaplo(name, success);
    Beall.Felhasznalo = name;
    if (success)
        accept();
    return success;
}

// The current password is checked again before the change, using the texts in the two fields.
bool Tfrm_Login::ujJelszo(const QString& new1, const QString& new2) {
    const QString name = edFelhasznalo_->text();
    if (!LoginEllenoriz(name, edJelszo_->text(), this))
        return false;
    return JelszoCsere(name, new1, new2, this);
}

// The new texts are asked for only after a valid login check. Cancelling either input box leaves
// the password unchanged.
void Tfrm_Login::askNewPassword() {
    if (!LoginEllenoriz(edFelhasznalo_->text(), edJelszo_->text(), this))
        return;
    bool ok1 = false;
    bool ok2 = false;
    const QString new1 = QInputDialog::getText(this, QStringLiteral("Jelszó megadása"),
                                               QStringLiteral("Add meg az új jelszót"),
                                               QLineEdit::Password, QString(), &ok1);
    if (!ok1)
        return;
    const QString new2 = QInputDialog::getText(this, QStringLiteral("Megerősítés"),
                                               QStringLiteral("Add újra az új jelszót"),
                                               QLineEdit::Password, QString(), &ok2);
    if (!ok2)
        return;
    JelszoCsere(edFelhasznalo_->text(), new1, new2, this);
}

void Tfrm_Login::keyPressEvent(QKeyEvent* e) {
    // Enter in the password field submits. In any other field it moves the focus on, for example
    // from the name to the password. Other keys, Escape included, go to QDialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == edJelszo_)
            ok();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool LoginAblak() {
    Tfrm_Login dlg;
    // ExecPlaced restores and then stores the window's position but not its size.
    return ExecPlaced(&dlg, false) == QDialog::Accepted;
}
