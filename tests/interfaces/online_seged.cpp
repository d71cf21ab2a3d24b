// Shared set-up of the online invoice tests on the demo database.
#include "tests/interfaces/online_seged.h"
#include "tests/support/TestDecimal.h"

#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Pirel.h"

namespace onlinetest {

NavDouble::User Felhasznalo() {
    return {QStringLiteral("pennarteszt1"), QStringLiteral("Jelszó-123"),
            QStringLiteral("ab-cd12-3456789ef0gh1ABCDEFGHIJK"), QStringLiteral("abcdef0123456789"),
            QStringLiteral("12345676")};
}

void Alapadatok(NavDouble& nav) {
    const NavDouble::User u = Felhasznalo();
    nav.addUser(u);
    Beall = TBeall();
    BeallNoLogin(Beall);
    Beall.Felhasznalo = QStringLiteral("teszt");
    Beall.Rendszergazda = true;
    Beall.OrszagHU = true;
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Telephely = 1;
    Beall.Pirel_login = u.login;
    Beall.Pirel_pwd = u.password;
    Beall.Pirel_xmlsign = u.signKey;
    Beall.Pirel_exchange = u.exchangeKey;
    Beall.Adoszam8 = u.taxNumber;
    Beall.Pirelserver = false;
    sqlExec(QStringLiteral("UPDATE beallit SET curlindit = ") + sqlQuote(nav.urlTemplate()) +
            QStringLiteral(";"));
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, afakod, afakulcs, netto, eloleg) "
        "VALUES ('ELOLEG', 'Előleg', 'db', 1, 27, 0, 'I');"));
}

// Reads the settings as they are at the call, so call it after Alapadatok.
PirelBeallitas Beallitas() {
    PirelBeallitas b = PirelBeallitasAkt();
    // Generous: the double checks every request with the schema tool.
    b.timeoutMs = 30000;
    b.uploadTimeoutMs = 60000;
    return b;
}

// Creates the draft, then adds each Sor in order, with quantity and price converted by testDec;
// returns the key that SzlaLetrehoz gave.
int Piszkozat(const QString& tip, int ugyfel, const std::vector<Sor>& sorok, bool fa) {
    const int k = SzlaLetrehoz(tip, ugyfel, fa);
    for (const auto& [kod, db, ar, afakod] : sorok)
        SzlaSorHozza(k, afakod, kod, QString(), QStringLiteral("N"), testDec(db), testDec(ar), 0,
                     QString());
    return k;
}

// The column name is joined into the SQL unquoted, so it must be a plain column name. "<nincs>" is
// passed to sqlStr as the fallback value.
QString SzlaOszlop(int szla, const QString& column) {
    return sqlStr(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM szla WHERE szla = ") +
                      QString::number(szla),
                  QStringLiteral("<nincs>"));
}

} // namespace onlinetest
