// Password digests and the rights of the logged-in user.
#include "foundation/users/Login.h"

#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ConnectionOpens.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "foundation/text/Seged.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 600000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
const QString kWrongLogin = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

constexpr auto kB64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// The cryptographic library refused its work: its random source or its key
// derivation failed. Nothing of the password is stored or compared then.
const QString kCryptoFailure = QStringLiteral(
    "A jelszó titkosítása nem sikerült: a titkosító könyvtár (OpenSSL) hibát jelzett.");

Result<QByteArray> pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return Failure(kCryptoFailure);
    return out;
}

bool flag(const QSqlRecord& row, const char* name) {
    return isYes(row.value(QString::fromLatin1(name)));
}

} // namespace

Result<QString> jelszoHash(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        return Failure(kCryptoFailure);
    const Result<QByteArray> digest = pbkdf2(password.toUtf8(), salt, kIterations);
    if (!digest.ok())
        return Failure(digest.error());
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64(kB64)),
             QString::fromLatin1(digest.value().toBase64(kB64)));
}

QString alapJelszo() {
    QString value;
    try {
        // Only an administrator may read it (and every connection while logins
        // are off); anyone else gets the built-in value.
        value = sqlStr(QStringLiteral("CALL sp_alapjelszo();"), QString());
    } catch (const SqlError&) {
        value.clear();
    }
    return value.isEmpty() ? QStringLiteral("kulpera") : value;
}

Result<QString> elsoJelszo() {
    static const QLatin1StringView letters(
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    // The largest multiple of the alphabet below 256: bytes above it are
    // drawn again, so every letter is equally likely.
    const int limit = 256 - 256 % int(letters.size());
    QString out;
    while (out.size() < 12) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1)
            return Failure(QStringLiteral("Első jelszó nem készíthető: a titkosító könyvtár "
                                          "(OpenSSL) nem adott véletlen számot."));
        if (b < limit)
            out += QLatin1Char(letters.at(b % letters.size()));
    }
    return out;
}

Result<void> loginJogok(const QSqlRecord& row, int taxNumbers, TBeall& b) {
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
    const Result<int> site = varIntDef(row.value(QStringLiteral("telephely")), 0);
    b.Telephely = site.valueOr(0);
    b.Globalnezet = flag(row, "globalnezet");
    b.Csaksajat = flag(row, "csaksajat");
    b.Bejovotlathat = admin || flag(row, "bejovotlathat");
    if (!site)
        return Failure(site.error());
    return {};
}

void loginNelkul(TBeall& b) {
    beallNoLogin(b);
    b.Adoszmodosithat =
        sqlInt(QStringLiteral("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N';"), 0) > 1;
}

bool telephelyBelepeskor(TBeall& b, const std::function<int()>& pickSite) {
    if (b.Telephely > 0)
        return true;
    if (sqlInt(QStringLiteral("SELECT COUNT(*) FROM telephely WHERE torolve = 'N';"), 0) < 2) {
        b.Telephely = 1;
        return true;
    }
    const int chosen = pickSite();
    if (chosen < 0)
        return false;
    b.Telephely = chosen;
    return true;
}

namespace {

// The salt and form the server hands out for a name (a stand-in for an
// unknown one).
struct Sozas {
    QString sema;
    int iteracio = kIterations;
    QByteArray so;
};

Sozas belepesSo(const QString& name) {
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("CALL sp_belepes_so(?);"), {name});
    Sozas s;
    if (!rows.isEmpty()) {
        s.sema = rows.first().value(0).toString();
        s.iteracio = rows.first().value(1).toInt();
        s.so = QByteArray::fromBase64(rows.first().value(2).toString().toLatin1());
    }
    return s;
}

// What the server compares with the stored digest: the PBKDF2 digest of the
// typed password with the user's salt, or the old MD5 digest.
Result<QString> jelszoProba(const QString& password, const Sozas& s) {
    if (s.sema == QLatin1String("md5"))
        return md5Hex(password);
    // A stored count outside sane bounds is not worth a minute of work.
    const int iterations = std::clamp(s.iteracio, 1, 10 * kIterations);
    const QByteArray salt = s.so.isEmpty() ? QByteArray(kSaltBytes, '\0') : s.so;
    const Result<QByteArray> digest = pbkdf2(password.toUtf8(), salt, iterations);
    if (!digest.ok())
        return Failure(digest.error());
    return QString::fromLatin1(digest.value().toBase64(kB64));
}

// The token of this program's login, which takes it over to a new
// connection after a reconnect; kept in memory only.
QString& munkamenetToken() {
    static QString token;
    return token;
}

// Takes this program's login over to the main connection after the
// transaction guard opened it again (its session had gone stale or was
// lost). Runs inside the guard's retry, so it is plain statements of its
// own: a conflict or a lost connection here is the guard's to handle. The
// token goes in bound (execRows) and does not stay in the session.
void munkamenetAtvesz(QSqlDatabase& db) {
    if (db.connectionName() != QLatin1String(kMainConnection) || munkamenetToken().isEmpty())
        return;
    bool taken = false;
    {
        QSqlQuery call(db);
        call.setForwardOnly(true);
        const qsizetype variables =
            execRows(db, call, QStringLiteral("CALL sp_munkamenet_folytat(?)"), {munkamenetToken()},
                     QString());
        taken = call.next() && isYes(call.value(0));
        call.clear();
        clearRowValues(db, variables);
    }
    if (!taken)
        throw SqlError(QStringLiteral("A kapcsolat újranyitása után a belépés nem folytatható: "
                                      "lépjen ki a programból, és lépjen be újra."),
                       0);
}

// Ends this program's login on Db before the connection closes (the
// logout): its token opens nothing afterwards.
void munkamenetLezar(QSqlDatabase& db) {
    if (db.connectionName() != QLatin1String(kMainConnection) || munkamenetToken().isEmpty())
        return;
    munkamenetToken().clear();
    db::runStatement(
        QStringLiteral("a kilépés"),
        [&] {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("CALL sp_kilepes()")))
                throw SqlError::fromQt(q.lastError());
        },
        db);
}

// Runs a CALL that answers one row, as one unit of the transaction guard.
QSqlRecord callRow(const QString& what, const QString& sql, const QVariantList& values) {
    QSqlRecord row;
    db::runTransaction(what, [&] {
        const QList<QSqlRecord> rows = sqlRows(sql, values);
        row = rows.isEmpty() ? QSqlRecord() : rows.first();
    });
    return row;
}

} // namespace

Result<LoginEredmeny> loginBelep(const QString& name, const QString& password) {
    const Sozas s = belepesSo(name);
    const Result<QString> proba = jelszoProba(password, s);
    if (!proba.ok())
        return Failure(proba.error());
    const QSqlRecord row = callRow(QStringLiteral("a belépés"),
                                   QStringLiteral("CALL sp_belepes(?, ?);"), {name, proba.value()});
    const QString answer = row.value(QStringLiteral("sikeres")).toString();
    munkamenetToken() = row.value(QStringLiteral("token")).toString();
    setSessionRestorer(munkamenetAtvesz);
    setSessionEnder(munkamenetLezar);
    // A first password (given by an administrator, or the default one) is
    // known to someone else: it has to be changed before the login goes on.
    if (answer == QLatin1String("C"))
        return LoginEredmeny::JelszoCsere;
    if (!isYes(answer))
        return Failure(kWrongLogin);
    if (s.sema == QLatin1String("md5")) {
        const Result<QString> digest = jelszoHash(password);
        if (!digest.ok())
            return Failure(digest.error());
        sqlExec(QStringLiteral("CALL sp_jelszo_frissit(?, ?);"), {proba.value(), digest.value()});
    }
    Beall.Felhasznalo = name;
    int taxNumbers = 0;
    if (flag(row, "adoszmodosithat"))
        taxNumbers = sqlInt(QStringLiteral("SELECT COUNT(*) FROM adoszam WHERE torolve = 'N';"), 0);
    if (const Result<void> rights = loginJogok(row, taxNumbers, Beall); !rights)
        return Failure(rights.error());
    return LoginEredmeny::Sikeres;
}

Result<void> jelszoCsereEll(const QString& current, const QString& new1, const QString& new2) {
    if (new1 != new2)
        return Failure(QStringLiteral("A megadott jelszavak nem egyezőek"));
    if (new1.isEmpty())
        return Failure(QStringLiteral("Üres jelszó nem adható meg."));
    if (new1 == current || new1 == alapJelszo())
        return Failure(
            QStringLiteral("Az új jelszó nem lehet a régi, sem az alapértelmezett jelszó."));
    return {};
}

QString jelszoCsereKesz() {
    return QStringLiteral("Jelszó változtatás kész.");
}

Result<void> jelszoCsere(const QString& name, const QString& current, const QString& new1,
                         const QString& new2) {
    if (const Result<void> ell = jelszoCsereEll(current, new1, new2); !ell.ok())
        return ell;
    const Result<QString> proba = jelszoProba(current, belepesSo(name));
    if (!proba.ok())
        return Failure(proba.error());
    const Result<QString> digest = jelszoHash(new1);
    if (!digest.ok())
        return Failure(digest.error());
    const QSqlRecord row = callRow(QStringLiteral("a jelszó cseréje"),
                                   QStringLiteral("CALL sp_jelszo_csere(?, ?, ?);"),
                                   {name, proba.value(), digest.value()});
    if (!isYes(row.value(QStringLiteral("sikeres"))))
        return Failure(kWrongLogin);
    return {};
}

bool munkamenetFolytat() {
    if (munkamenetToken().isEmpty())
        return false;
    return isYes(callRow(QStringLiteral("a belépés átvétele"),
                         QStringLiteral("CALL sp_munkamenet_folytat(?);"), {munkamenetToken()})
                     .value(QStringLiteral("sikeres")));
}

bool munkamenetVan() {
    return !munkamenetToken().isEmpty();
}

void munkamenetJelez() {
    if (munkamenetToken().isEmpty())
        return;
    db::runStatement(
        QStringLiteral("a belépés jelzése"),
        [] { sqlExec(QStringLiteral("CALL sp_munkamenet_el();")); }, mainDb());
}

bool jogVan(const char* jog) {
    return sqlInt(QStringLiteral("SELECT fn_jog(?);"), {QString::fromLatin1(jog)}, 0) == 1;
}
