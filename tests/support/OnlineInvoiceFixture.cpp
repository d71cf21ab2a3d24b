// Shared set-up of the online invoice tests of several labels.
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestDecimal.h"

#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/MakeXml.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelParancs.h"
#include "interfaces/PirelSzlaXml.h"
#include "master_data/UgyfelAlap.h"
#include "tests/support/HeaderReads.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace navseged {

// Fields go in User order: login, password, sign key, exchange key, tax number; the same values
// feed addUser and demoIssuerSettings, so the double accepts what the client sends.
NavDouble::User navUser() {
    return {QStringLiteral("pennarteszt1"), QStringLiteral("Jelszó-123"),
            QStringLiteral("ab-cd12-3456789ef0gh1ABCDEFGHIJK"), QStringLiteral("abcdef0123456789"),
            QStringLiteral("12345676")};
}

void demoIssuerSettings() {
    const NavDouble::User u = navUser();
    // Beall is reset before it is filled, so settings left by an earlier test do not carry over.
    Beall = TBeall();
    beallNoLogin(Beall);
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
}

void alapadatok(NavDouble& nav) {
    nav.addUser(navUser());
    demoIssuerSettings();
    // curlindit gets the double's URL template, so the program's requests go to its port.
    testdb::adminExec(QStringLiteral("UPDATE beallit SET curlindit = ?"), {nav.urlTemplate()});
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, afakod, afakulcs, netto, eloleg) "
        "VALUES ('ELOLEG', 'Előleg', 'db', 1, 27, 0, 'I');"));
}

PirelBeallitas clientSettings() {
    PirelBeallitas b = pirelBeallitasAkt();
    // Both timeouts are 60 s; every other setting is taken from the current ones.
    b.timeoutMs = 60000;
    b.uploadTimeoutMs = 60000;
    return b;
}

int piszkozat(const QString& tip, int ugyfel, const std::vector<Sor>& sorok, bool fa) {
    const int k = szlaLetrehoz(tip, ugyfel, fa);
    // Each Sor unpacks as item, quantity, price, VAT code; quantity and price go through testDec.
    for (const auto& [kod, db, ar, afakod] : sorok)
        szlaSorHozza(k, afakod, kod, QString(), QStringLiteral("N"), testDec(db), testDec(ar), 0,
                     QString());
    return k;
}

int konyvelt(const QString& tip, int ugyfel, const std::vector<Sor>& sorok) {
    const int k = piszkozat(tip, ugyfel, sorok);
    // A failed booking is recorded as a failure, but the key is still returned.
    EXPECT_TRUE(spKonyveles(k));
    return k;
}

QString invoiceColumn(int szla, const QString& column) {
    // Column is pasted into the SQL text: invoiceColumn(5, "szlastr") runs SELECT szlastr FROM
    // szla WHERE szla = 5, and "<nincs>" comes back when no row is found.
    return sqlStr(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM szla WHERE szla = ") +
                      QString::number(szla),
                  QStringLiteral("<nincs>"));
}

void statusPollTick() {
    // One tick sends what is pending, then asks one status; any std::exception is swallowed, so a
    // tick never ends a test.
    try {
        pirelKuldendoEgy();
        pirelStatuszEgy();
    } catch (const std::exception&) {
    }
}

void feltoltParancs(int szla) {
    const PirelFeltoltVege vege =
        pirelFeltoltParancs(szla, [](const BizKerdes& k) { return msgYesNo(k.szoveg, k.cim); });
    for (const BizUzenet& u : vege.uzenetek)
        bizUzenetMutat(u, nullptr);
    if (vege.konyvelni)
        szlaKonyvel(szla, true);
}

void statuszParancs(int szla) {
    // A failure with an empty error text is passed over without a message.
    if (const Result<void> asked = pirelStatuszParancs(szla);
        !asked.ok() && !asked.error().isEmpty())
        msgError(asked.error());
}

bool adoszamParancs(int ugyfel) {
    // On success the check's own value is returned, which can be false after the info message was
    // shown.
    const Result<bool> checked = pirelAdoszamParancs(ugyfel);
    if (!checked.ok()) {
        adoszamHibaMutat(checked.error(), nullptr);
        return false;
    }
    msgInfo(pirelAdoszamRendben());
    return checked.value();
}

QString szlaXml(int szla, bool* ok) {
    PirelSzlaAdat adat;
    TXml xml;
    // The XML text is returned whether or not loading and building succeeded; only ok tells them
    // apart.
    const bool built = pirelSzlaAdatBetolt(szla, headerreads::bookedNow(szla), adat) &&
                       pirelSzlaXml(adat, xml).ok();
    if (ok)
        *ok = built;
    return xml.GetXml(false);
}

int serviceCalls(const NavDouble& nav, const char* service) {
    int n = 0;
    for (const NavDouble::Exchange& ex : nav.exchanges())
        if (ex.service == QLatin1String(service))
            ++n;
    return n;
}

namespace {
// One fixed name, so only one other workstation exists at a time.
const QString kOtherWorkstation = QStringLiteral("masik_munkaallomas");
} // namespace

void otherWorkstationClaims(const ConnParams& account, int szla, const QString& nav1) {
    QSqlDatabase other = openNamedConnection(kOtherWorkstation, account);
    QSqlQuery q(other);
    // The connection stays open after return, so whatever the CALL holds stays with that session
    // until otherWorkstationStops; the first column must be 1.
    ASSERT_TRUE(q.exec(
        QStringLiteral("CALL sp_pirel_foglal(%1, 'masik-jel', '%2', 600)").arg(szla).arg(nav1)));
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(0).toInt(), 1);
}

void otherWorkstationStops() {
    // Does nothing when no other workstation was opened; the connection is fetched without opening
    // it, closed, then removed.
    if (QSqlDatabase::contains(kOtherWorkstation)) {
        QSqlDatabase::database(kOtherWorkstation, false).close();
        QSqlDatabase::removeDatabase(kOtherWorkstation);
    }
}

} // namespace navseged
