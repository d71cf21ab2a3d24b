// The report tests' documents, made and booked by the server's document routines.
#include "tests/support/ReportsFixture.h"

#include "documents/data/DocumentStore.h"
#include "tests/support/TestDecimal.h"

namespace {

// Adds the lines (A4-80 named "Papír") as the editor does, one by one.
void repSorok(int k, const std::vector<RepSor>& sorok) {
    docdata::DocumentStore store;
    for (const RepSor& s : sorok) {
        docdata::DocumentLine line;
        line.item = QStringLiteral("A4-80");
        line.name = QStringLiteral("Papír");
        line.quantity = testDec(s.db);
        line.unitPrice = testDec(s.ar);
        line.vatCode = s.afakod;
        store.appendLines(k, {line});
    }
}

} // namespace

// A booked document of kind S for the customer; the header is changed by
// Set (an SQL SET list) before booking when given.
int repSzamla(int ugyfel, const std::vector<RepSor>& sorok, const QString& set, const QString& kind,
              bool book) {
    const int k =
        sqlInt(QStringLiteral("CALL sp_szlafej(?, ?, 'N', 'N', 'teszt', 1)"), {ugyfel, kind}, 0);
    EXPECT_GT(k, 0);
    repSorok(k, sorok);
    if (!set.isEmpty())
        sqlExec(QStringLiteral("UPDATE szla SET ") + set + QStringLiteral(" WHERE szla = ?;"), {k});
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {k});
    if (book) {
        EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {k}, 0), 1);
    }
    return k;
}

// The corrective invoice of a booked one: its lines reversed plus the new ones, booked.
int repHelyesbito(int szla, const std::vector<RepSor>& sorok) {
    const int j = sqlInt(QStringLiteral("CALL sp_szlamasol(?, 'J', -1, 'teszt')"), {szla}, 0);
    EXPECT_GT(j, 0);
    repSorok(j, sorok);
    sqlExec(QStringLiteral("CALL sp_szlaosszar(?);"), {j});
    EXPECT_EQ(sqlInt(QStringLiteral("CALL sp_konyveles(?)"), {j}, 0), 1);
    return j;
}

// Cancels a booked invoice; the cancelling document's key.
int repSztorno(int szla) {
    return sqlInt(QStringLiteral("CALL sp_szlasztorno(?, 'teszt')"), {szla}, 0);
}

// Today's documents: a forint invoice at 27 %, 5 % and the subject-exempt code; an
// invoice cancelled by its cancelling document; an invoice and its corrective invoice;
// a euro invoice; a draft and a proforma that count nowhere.
RepFixture repDocuments() {
    RepFixture f;
    f.a = repSzamla(1, {{2, 1000, 1}, {1, 500, 3}, {3, 100, 6}});
    f.b = repSzamla(2, {{1, 10000, 1}});
    f.w = repSztorno(f.b);
    f.d = repSzamla(1, {{4, 250, 1}});
    f.j = repHelyesbito(f.d, {{3, 250, 1}});
    f.e = repSzamla(1, {{3, 12.34, 1}}, QStringLiteral("vat = 'EUR', vatszorzo = 400"));
    f.draft = repSzamla(1, {{1, 99999, 1}}, {}, QStringLiteral("S"), false);
    f.proforma = repSzamla(1, {{1, 88888, 1}}, {}, QStringLiteral("P"), false);
    return f;
}
