// Shared set-up of the document tests.
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/TestDecimal.h"

#include "documents/Kozos.h"

namespace doctest {

void alapBeallitasok() {
    // Starts from default settings, so no value from an earlier test remains. Money here is shown
    // without decimals, unlike DocumentSettingsTest's format.
    Beall = TBeall();
    beallNoLogin(Beall);
    Beall.Felhasznalo = QStringLiteral("teszt");
    Beall.OrszagHU = true;
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Alapnetto = true;
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.###");
    Beall.Afakod_fa = 21;
    Beall.Afakod_eu = 8;
    Beall.Alapmert = QStringLiteral("db");
    Beall.Telephely = 1;
}

void alapadatok() {
    alapBeallitasok();
    // A plain INSERT, so customers 1 to 3 must not exist yet. Customer 3 carries a 10 discount;
    // customer 2 is a private person without a tax number.
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_varos, adoszam, maganszemely, "
        "fiztip, kedvezmeny) VALUES (1, 'Alfa Kft', 'HU', 'Budapest', '12345678-2-41', 'N', 2, 0),"
        "(2, 'Kiss Anna', 'HU', 'Pécs', '', 'I', 1, 0),"
        "(3, 'Beta GmbH', 'DE', 'Berlin', 'DE123', 'N', 2, 10);"));
    // INSERT IGNORE leaves an existing code 30 as it is.
    sqlExec(QStringLiteral(
        "INSERT IGNORE INTO afakod (afakod, afakod_nev, afakulcs) VALUES (30, '25%', 25);"));
    // Only T1 has osszarmegad 'I' and uses code 30 at rate 25. Only EL has eloleg 'I'.
    sqlExec(QStringLiteral(
        "INSERT INTO cikkszam (cikkszam, cikkszam_nev, cikkszam_nev2, afakod, afakulcs, netto, "
        "osszarmegad, eloleg) VALUES ('A1', 'Alma', 'piros', 1, 27, 1000, 'N', 'N'),"
        "('B2', 'Könyv', '', 3, 5, 200, 'N', 'N'),"
        "('T1', 'Üzemanyag', '', 30, 25, 200, 'I', 'N'),"
        "('EL', 'Előleg', '', 1, 27, 0, 'N', 'I'),"
        "('KEDV', 'Kedvezmény', '', 1, 27, 0, 'N', 'N'),"
        "('SZD', 'Szállítási díj', 'futár', 1, 27, 1500, 'N', 'N');"));
}

int piszkozat(const QString& tip, int ugyfel,
              const std::vector<std::tuple<QString, double, double>>& sorok) {
    // The key is not checked. Each line is added in the given order, with quantity and price
    // converted through testDec.
    const int k = szlaLetrehoz(tip, ugyfel, false);
    for (const auto& [kod, db, ar] : sorok)
        szlaSorHozza(k, 0, kod, QString(), QStringLiteral("N"), testDec(db), testDec(ar), 0,
                     QString());
    return k;
}

int queryInt(const QString& sql, const QVariantList& values) {
    // The fallbacks -999 here and "<nincs>" for text are what a test sees when the statement
    // yields no value.
    return sqlInt(sql, values, -999);
}
QString queryText(const QString& sql, const QVariantList& values) {
    return sqlStr(sql, values, QStringLiteral("<nincs>"));
}

} // namespace doctest
