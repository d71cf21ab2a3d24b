// The document store's writes of a document header, each set of columns it writes (the header
// editor's, print count, sent flag, online report state, clauses, corrected data, closing,
// booking stamp, ...) checked on the program's account against rows worked out by hand, and a
// column outside the header's column table or outside the set refused with nothing written.
#include "documents/data/DocumentColumns.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/money/Decimal.h"
#include "interfaces/data/OnlineStore.h"
#include "tests/support/DocumentTotals.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// What the store answers for a header another workstation saved or booked
// since it was read.
const QString kChangedElsewhere =
    QStringLiteral("A bizonylatot időközben más módosította, a módosítás nem került mentésre.");

using docdata::DocumentStore;

Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A forint draft of kind Kind made by the server's routine on the program's
// account, without lines.
int draft(const char* kind = "S") {
    const int k = sqlInt(QStringLiteral("CALL sp_szlafej(1, ?, 'N', 'N', 'teszt', 1);"),
                         {QString::fromLatin1(kind)}, 0);
    EXPECT_GT(k, 0);
    return k;
}

// The row's columns Columns (an SQL list) joined with "|"; NULL shows as "-".
QString row(int key, const char* columns) {
    QStringList parts;
    for (const QString& c : QString::fromUtf8(columns).split(QLatin1Char(',')))
        parts << QStringLiteral("COALESCE(%1, '-')").arg(c.trimmed());
    return sqlStr(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM szla WHERE szla = ?")
                      .arg(parts.join(QStringLiteral(", "))),
                  {key}, QStringLiteral("<nincs sor>"));
}

struct WriteCase {
    const char* name;
    const char* kind;    // the draft's kind letter
    const char* prepare; // the administrator's UPDATE of the draft's row: its known state before
    const char* columns; // what is compared
    const char* before;
    std::function<void(int)> write;
    const char* after;
};

const QString kLong60 = QString(60, QLatin1Char('K'));

const std::vector<WriteCase> kWrites = {
    {"print count grows by the copies, at least one", "S", "nyomtatva = 2", "nyomtatva", "2",
     [](int k) {
         DocumentStore().addPrints(k, 0, QStringLiteral("nyomtatás"));
         DocumentStore().addPrints(k, 3, QStringLiteral("nyomtatás"));
     },
     "6"},
    {"sent flag", "S", "kuldve = 'N'", "kuldve", "N",
     [](int k) { DocumentStore().markSent(k, QStringLiteral("küldés")); }, "I"},
    {"must be reported", "S", "kellpirel = 'N'", "kellpirel", "N",
     [](int k) { DocumentStore().markForReport(k); }, "I"},
    {"upload failed", "S", "kesz = 'I'", "kesz", "I",
     [](int k) { DocumentStore().markUploadFailed(k); }, "N"},
    {"original kept elsewhere, its number cut to 50", "J",
     "elozmenynelkul = 'N', eredetistr = '', modositdb = 0",
     "elozmenynelkul, eredetistr, modositdb", "N||0",
     [](int k) { DocumentStore().setExternalOriginal(k, kLong60); },
     "I|KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK|1"},
    {"exchange file identity, the plate cut to 20", "S", "szlaimpid = 0, rendszam = ''",
     "szlaimpid, rendszam", "0|",
     [](int k) {
         DocumentStore().setImported(k, 4711, QStringLiteral("ABC-123 pótkocsi: XYZ-987"));
     },
     "4711|ABC-123 pótkocsi: XY"},
    {"supplier's number", "B", "szlastr = ''", "szlastr", "",
     [](int k) { DocumentStore().setSupplierNumber(k, QStringLiteral("SZ-2026/0042")); },
     "SZ-2026/0042"},
    {"issue date of a draft", "S", "dat_kiadva = '2026-01-02'", "dat_kiadva", "2026-01-02",
     [](int k) { DocumentStore().setIssued(k, QDate(2026, 3, 15)); }, "2026-03-15"},
    {"issue date of a booked document stays", "S", "dat_kiadva = '2026-01-02', konyvelve = 'I'",
     "dat_kiadva", "2026-01-02", [](int k) { DocumentStore().setIssued(k, QDate(2026, 3, 15)); },
     "2026-01-02"},
    {"booking attempt stamped", "S", "dat_konyvelve_utc = NULL", "ISNULL(dat_konyvelve_utc)", "1",
     [](int k) { DocumentStore().stampBookingAttempt(k); }, "0"},
    {"expired offer closed as booked and cancelled", "A", "storno = 'N', konyvelve = 'N'",
     "storno, konyvelve", "N|N",
     [](int k) { EXPECT_TRUE(DocumentStore().closeExpiredOffer(k, QStringLiteral("lezárás"))); },
     "I|I"},
    {"warning set, then cleared", "S", "figyelmeztet = 'N', figy_szoveg = NULL",
     "figyelmeztet, figy_szoveg", "N|-",
     [](int k) {
         DocumentStore().setWarning(k, QStringLiteral("Vigyázat: 'hitelkeret'"));
         EXPECT_EQ(row(k, "figyelmeztet, figy_szoveg"), QStringLiteral("I|Vigyázat: 'hitelkeret'"));
         DocumentStore().setWarning(k, QStringLiteral("  "));
     },
     "N|-"},
    {"online state: the answer to a send", "S", "nav1 = '', nav2 = '', trid = ''",
     "nav1, nav2, trid", "||",
     [](int k) {
         onlinedata::OnlineStore().setSendResult(k, QStringLiteral("CREATE"),
                                                 QStringLiteral("TR-1"));
     },
     "CREATE||TR-1"},
    {"online state: accepted and processed", "S", "nav1 = 'KULDES', nav2 = '', trid = ''",
     "nav1, nav2, trid", "KULDES||",
     [](int k) { onlinedata::OnlineStore().setDone(k, QStringLiteral("TR-2")); }, "OK|DONE|TR-2"},
    {"online state: status, then another invoice under the number", "S",
     "nav1 = 'OK', nav2 = '', trid = 'TR-3'", "nav1, nav2, trid", "OK||TR-3",
     [](int k) {
         onlinedata::OnlineStore().setStatus(k, QStringLiteral("PROCESSING"));
         onlinedata::OnlineStore().setMismatch(k);
     },
     "ERROR|PROCESSING|TR-3"},
    {"online state: the time asked", "S", "pirelido = NULL", "ISNULL(pirelido)", "1",
     [](int k) { onlinedata::OnlineStore().markAsked(k); }, "0"},
    {"online state through the document store", "S", "nav1 = '', nav2 = '', trid = ''",
     "nav1, nav2, trid", "||",
     [](int k) {
         docdata::ReportState state;
         state.sent = QStringLiteral("OK");
         state.transaction = QStringLiteral("TR-4");
         DocumentStore().setReportState(k, state, QStringLiteral("jelentés"));
     },
     "OK||TR-4"},
    {"clauses of a draft", "S",
     "kotelezett_neve = '', reklam_papir = 0, kot_szla_kelte = NULL, penzforgelsz = 'N'",
     "kotelezett_neve, reklam_papir, kot_szla_kelte, penzforgelsz", "|0.00|-|N",
     [](int k) {
         docdata::DocumentClauses c;
         c.obligedName = QStringLiteral("O'Brien \"Kft\"");
         c.advertisingPaperAmount = dec("12345678.91");
         c.obligedInvoiceIssued = QDate(2026, 2, 28);
         c.cashAccounting = true;
         EXPECT_TRUE(DocumentStore().saveClauses(k, c).ok());
     },
     "O'Brien \"Kft\"|12345678.91|2026-02-28|I"},
    {"clauses of a booked document stay", "S", "kotelezett_neve = 'Régi', konyvelve = 'I'",
     "kotelezett_neve", "Régi",
     [](int k) {
         docdata::DocumentClauses c;
         c.obligedName = QStringLiteral("Új");
         EXPECT_EQ(DocumentStore().saveClauses(k, c).error(),
                   QStringLiteral("A bizonylat már könyvelve lett, a záradékok nem menthetők."));
     },
     "Régi"},
    {"corrected datum of a data-modifying draft", "X",
     "ugyfel_nev = 'Alfa Kft', szlamodadat = 0, szlamodadat_nev = '', helyesertek = NULL, "
     "valtozat = 5",
     "ugyfel_nev, szlamodadat, szlamodadat_nev, helyesertek, valtozat", "Alfa Kft|0||-|5",
     [](int k) {
         docdata::Correction c{1, QStringLiteral("Vevő neve"), QStringLiteral("Gamma Zrt.")};
         c.customerName = QStringLiteral("Gamma Zrt.");
         EXPECT_TRUE(DocumentStore().recordCorrection(k, c).ok());
     },
     "Gamma Zrt.|1|Vevő neve|Gamma Zrt.|6"},
    {"corrected address: the correct value is the new parts' text", "X",
     "szla_irsz = '1011', szla_varos = 'Budapest', szla_kerulet = '', szla_cim = 'Fő', "
     "szla_kozterulet = 'utca', szla_hazszam = '1', szla_epulet = '', szla_lepcsohaz = '', "
     "szla_szint = '', szla_ajto = '', szla_hrsz = '', helyesertek = NULL",
     "szla_varos, szlamodadat, helyesertek LIKE '%Szeged%Kárász%'", "Budapest|0|-",
     [](int k) {
         docdata::Correction c{4, QStringLiteral("Vevő címe"), std::nullopt};
         docdata::BuyerAddress parts;
         parts.postCode = QStringLiteral("6720");
         parts.city = QStringLiteral("Szeged");
         parts.street = QStringLiteral("Kárász");
         c.address = parts;
         EXPECT_TRUE(DocumentStore().recordCorrection(k, c).ok());
     },
     "Szeged|4|1"},
};

using DocumentStoreWrites = DemoDbTest;

TEST_F(DocumentStoreWrites, EachSetOfColumnsIsWrittenAsWorkedOutByHand) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(c.name);
        const int k = draft(c.kind);
        testdb::adminExec(
            QStringLiteral("UPDATE szla SET %1 WHERE szla = ?").arg(QString::fromUtf8(c.prepare)),
            {k});
        ASSERT_EQ(row(k, c.columns), QString::fromUtf8(c.before));
        c.write(k);
        EXPECT_EQ(row(k, c.columns), QString::fromUtf8(c.after));
    }
}

// The header editor's save: the record's columns, the change counter one
// up, and only over the counter the editor read.
TEST_F(DocumentStoreWrites, HeaderSaveWritesItsColumnsOverTheCounterItRead) {
    const int k = draft();
    testdb::adminExec(QStringLiteral("UPDATE szla SET valtozat = 3, ugyfel_nev = 'Alfa Kft', "
                                     "vat = 'HUF', vatszorzo = 1, dat_fizhat = NULL, "
                                     "megjegyzes = NULL WHERE szla = ?"),
                      {k});
    DocumentStore store;
    std::optional<docdata::Document> d = headerreads::readHeader(store, k);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->version, 3);
    const docdata::Document first = *d;
    d->customerName = QStringLiteral("Béta Bt.");
    d->currency = QStringLiteral("EUR");
    d->rate = dec("401.25");
    d->due = QDate(2026, 4, 30);
    d->remark = QStringLiteral("első");
    ASSERT_TRUE(store.saveHeader(*d, {}, false).ok());
    const char* columns = "valtozat, ugyfel_nev, vat, vatszorzo, dat_fizhat, megjegyzes";
    EXPECT_EQ(row(k, columns), "4|Béta Bt.|EUR|401.250000|2026-04-30|első");
    // A save over the counter read before: another workstation's save in
    // between is kept, nothing is written.
    docdata::Document stale = first;
    stale.remark = QStringLiteral("régi");
    EXPECT_EQ(store.saveHeader(stale, {}, false).error(), kChangedElsewhere);
    EXPECT_EQ(row(k, columns), "4|Béta Bt.|EUR|401.250000|2026-04-30|első");

    // The record saved whole: its header editor's columns as the record
    // holds them; a flag nobody decided keeps what the row holds.
    d = headerreads::readHeader(store, k);
    ASSERT_TRUE(d);
    d->customerName = QStringLiteral("Gamma Zrt.");
    d->discount = dec("12.50");
    d->fulfilled = QDate(2026, 4, 1);
    d->internalRemark = QStringLiteral("belső");
    d->privatePerson = std::nullopt;
    testdb::adminExec(QStringLiteral("UPDATE szla SET maganszemely = 'I' WHERE szla = ?"), {k});
    // Columns outside the editor's set are not written from the record.
    d->numberText = QStringLiteral("NEM-ÍRÓDIK");
    d->further.insert(QStringLiteral("kuldve"), QStringLiteral("I"));
    ASSERT_TRUE(store.saveHeader(*d, {}, false).ok());
    EXPECT_EQ(row(k, "valtozat, ugyfel_nev, kedvezmeny, dat_szallhat, hmegj, maganszemely, "
                     "szlastr, kuldve"),
              "5|Gamma Zrt.|12.50|2026-04-01|belső|I||N");
}

// Reverse charge: the header and the draft lines without VAT, the totals
// from the lines. Forint and euro drafts with a 27 % and an exempt line.
struct ReverseCase {
    const char* name;
    bool euro; // at 400 Ft
    const char* quantity27;
    const char* price27;
    const char* priceExempt;
    int vatCode; // the reverse-charge code the lines take
    const char* netto;
};

// By hand: A 2 x 1 000 + 500 = 2 500 Ft; B 2 x 150.25 + 99.99 = 400.49 EUR;
// VAT 0 in both, so the gross is the net.
const std::vector<ReverseCase> kReverse = {
    {"A forint", false, "2", "1000", "500", 21, "2500"},
    {"B euro", true, "2", "150.25", "99.99", 12, "400.49"},
};

TEST_F(DocumentStoreWrites, ReverseChargeLeavesNoVatAndTheHeaderIsTheSumOfItsLines) {
    for (const ReverseCase& c : kReverse) {
        SCOPED_TRACE(c.name);
        const int k = draft();
        if (c.euro)
            testdb::adminExec(
                QStringLiteral("UPDATE szla SET vat = 'EUR', vatszorzo = 400 WHERE szla = ?"), {k});
        // The lines one by one, as the editor adds them.
        docdata::DocumentLine paper;
        paper.item = QStringLiteral("A4-80");
        paper.name = QStringLiteral("Papír");
        paper.quantity = dec(c.quantity27);
        paper.unitPrice = dec(c.price27);
        paper.vatCode = 1;
        DocumentStore().appendLines(k, {paper});
        paper.quantity = 1;
        paper.unitPrice = dec(c.priceExempt);
        paper.vatCode = 5;
        DocumentStore().appendLines(k, {paper});
        DocumentStore().setReverseCharge(k, c.vatCode);
        EXPECT_EQ(row(k, "fa, afas"), "I|N");
        const std::optional<DocumentTotals> head = headerTotals(k);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->netto, dec(c.netto));
        EXPECT_TRUE(head->afa.isZero());
        EXPECT_EQ(head->brutto, head->netto + head->afa);
        EXPECT_TRUE(head->afaft.isZero());
        const std::optional<DocumentTotals> sums = draftLineSums(k);
        ASSERT_TRUE(sums);
        EXPECT_EQ(sums->netto, head->netto);
        EXPECT_EQ(sums->afa, head->afa);
        EXPECT_EQ(sums->brutto, head->brutto);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT afakod) FROM szla_sor1 "
                                        "WHERE szla = ?"),
                         {k}, QString()),
                  QString::number(c.vatCode));
    }
}

// A column the header's table lacks is refused before anything is sent,
// and the typed writes touch only their own set: the clauses, saved whole,
// leave the header's other columns as they were.
// (The header, the clauses and the report state are written from typed
// values: the record's and the report state's parts name their columns.)
TEST_F(DocumentStoreWrites, AColumnOutsideTheTableOrTheSetIsRefused) {
    EXPECT_THROW(docdata::documentTable().updateSql({QStringLiteral("nincs_ilyen")}),
                 std::logic_error);
    EXPECT_THROW(docdata::documentTable().updateSql({QStringLiteral("netto = 0, afa")}),
                 std::logic_error);

    const int k = draft("X");
    const char* columns = "valtozat, szlastr, ugyfel_nev, nav1, kuldve, vat, netto";
    const QString before = row(k, columns);
    DocumentStore store;
    docdata::DocumentClauses clauses;
    clauses.obligedName = QStringLiteral("Delta");
    ASSERT_TRUE(store.saveClauses(k, clauses).ok());
    EXPECT_EQ(row(k, columns), before);
    EXPECT_EQ(row(k, "kotelezett_neve"), "Delta");
    // The currency is not corrected: a correction carries no currency, and
    // one named so writes the datum's own columns only.
    ASSERT_TRUE(
        store.recordCorrection(k, {1, QStringLiteral("Pénznem"), QStringLiteral("EUR")}).ok());
    EXPECT_EQ(row(k, "szlastr, ugyfel_nev, nav1, kuldve, vat, netto"),
              before.section(QLatin1Char('|'), 1));
    EXPECT_EQ(row(k, "szlamodadat, helyesertek"), "1|EUR");
}

} // namespace
