// The issuer's row and the online service credentials: read by name, saved in one transaction.
#include "foundation/settings/TulajdonosTar.h"

#include "foundation/settings/Beall.h"

#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/text/Digest.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

using onerow::flag;
using onerow::text;

namespace tulajdonos {

// The description is built once, on the first call, and every caller gets that same object; the
// key column `tulajdonos` comes first, then the edited columns.
const onerow::Table& tulajdonosTabla() {
    static const onerow::Table t{QStringLiteral("tulajdonos"),
                                 {onerow::textKey("tulajdonos", 100),
                                  text("telefon", 25),
                                  text("mobil", 25),
                                  text("emil", 100),
                                  text("irsz", 10),
                                  text("varos", 50),
                                  text("kerulet", 10),
                                  text("cim", 100),
                                  text("kozterulet", 25),
                                  text("hazszam", 15),
                                  text("epulet", 15),
                                  text("lepcsohaz", 15),
                                  text("szint", 15),
                                  text("ajto", 15),
                                  text("hrsz", 25),
                                  text("telephely1", 255),
                                  text("telephely2", 255),
                                  text("ugyvez", 100),
                                  text("adoszam", 20),
                                  text("kozadoszam", 30),
                                  text("vallig", 30),
                                  text("vallignev", 100),
                                  flag("jovedeki"),
                                  text("engedelyszam", 50),
                                  text("bankszamlaszam", 50),
                                  text("ekaer", 50)}};
    return t;
}

// Reads the first result row of the routine as login, digest, xmlsign and exchange, in that column
// order; with no row the result stays empty, and a failed call throws SqlError.
std::optional<PirelAdatok> pirelOlvas() {
    std::optional<PirelAdatok> p;
    QSqlQuery q(mainDb());
    if (!q.exec(QStringLiteral("CALL sp_pirel_titkok()")))
        throw SqlError::fromQt(q.lastError(), QStringLiteral("a NAV adatok olvasása"));
    if (q.next())
        p = PirelAdatok{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString()};
    // Releases the routine's results before the next statement runs on the same connection.
    q.finish();
    return p;
}

// When the routine gives no row, `pirel` keeps its empty texts, so later comparisons in `ment` see
// empty stored values.
Adatok olvas() {
    Adatok a;
    a.sor = onerow::read(tulajdonosTabla(), mainDb());
    if (const std::optional<PirelAdatok> p = pirelOlvas())
        a.pirel = *p;
    return a;
}

QString jelszoKivonat(const QString& jelszo) {
    return sha2Hex(jelszo);
}

// Writes the changed columns of the row, then calls the credentials routine only when something in
// the credentials differs from what `regi` read.
void ment(const Adatok& regi, const onerow::Record& uj, const QString& login,
          const QString& ujJelszo, const QString& xmlsign, const QString& exchange) {
    // Digested before the unit starts: nothing later holds the typed text.
    const QString digest = ujJelszo.isEmpty() ? QString() : jelszoKivonat(ujJelszo);
    // A typed password always counts as a change; otherwise the three texts are compared with the
    // stored ones. For example, the same login and keys with an empty password give false, and the
    // routine is skipped.
    const bool credentialsChanged = !digest.isEmpty() || login != regi.pirel.login ||
                                    xmlsign != regi.pirel.xmlsign ||
                                    exchange != regi.pirel.exchange;
    // The row is written before the routine is called, and both run inside one unit, so an
    // exception from either leaves the lambda.
    db::runTransaction(QStringLiteral("a tulajdonos adatainak mentése"), [&] {
        onerow::write(tulajdonosTabla(), regi.sor, uj, mainDb());
        if (!credentialsChanged)
            return;
        QSqlQuery q(mainDb());
        // NULL keeps the stored digest.
        execBound(q, QStringLiteral("CALL sp_pirel_titkok_ment(?, ?, ?, ?)"),
                  QVariantList{login,
                               digest.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                : QVariant(digest),
                               xmlsign, exchange},
                  QStringLiteral("a NAV adatok mentése"));
    });
}

} // namespace tulajdonos

// Without a row the settings' credential fields are left as they were.
void pirelTitkokBetolt(TBeall& b) {
    const std::optional<tulajdonos::PirelAdatok> p = tulajdonos::pirelOlvas();
    if (!p)
        return;
    b.Pirel_login = p->login;
    // The settings receive the stored digest, never a password text.
    b.Pirel_pwd = p->jelszoKivonat;
    b.Pirel_xmlsign = p->xmlsign;
    b.Pirel_exchange = p->exchange;
}
