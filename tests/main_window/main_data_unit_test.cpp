// The main window's data unit: notices, the default payment type, stale
// offers, exit counts and the list record commands, each read back from the
// database; hostile text stays text, a failing step leaves nothing half done.

#include "documents/data/CmrStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "main_window/Main.h"
#include "main_window/data/MainData.h"
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>

// Lets googletest print a QString in a failure message as quoted text; toStdString gives UTF-8, so
// the accented letters stay readable.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Quotes, a backslash, a statement end with a comment marker, accented letters, the euro sign,
// tab, CR, LF and the LIKE wildcards % and _ together; a value bound as a parameter must come back
// unchanged, character for character.
const QString kHostile =
    QStringLiteral("O'Brien \\ \"idéző\" '); DROP TABLE uzenet; -- őű€ \t\r\n%_");

// One value read back with bound parameters.
QVariant readOne(const QString& sql, const QVariantList& values) {
    // Each value binds in order to one "?" of the text.
    QSqlQuery q(mainDb());
    execBound(q, sql, values);
    // Only the first column of the first row counts; with no row the result is an invalid
    // QVariant, which reads as empty text or 0.
    return q.next() ? q.value(0) : QVariant();
}

// A column name cannot be bound, so it is put into the text; only the literal names of this file
// come through here, while the key stays bound.
QString szlaFlag(int szla, const char* column) {
    return readOne(QStringLiteral("SELECT %1 FROM szla WHERE szla = ?").arg(column), {szla})
        .toString();
}

// COUNT(*) always returns a row, so 0 here means the document has no lines in that table.
int lineCount(const char* table, int szla) {
    return readOne(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE szla = ?").arg(table), {szla})
        .toInt();
}

// Inserts an unread notice unless read says otherwise and returns its generated key, which the
// tests compare to check the order of the notices.
int addNotice(const QString& text, const QString& link, const QString& once,
              const QString& read = QStringLiteral("N")) {
    QSqlQuery q(mainDb());
    execBound(q,
              QStringLiteral("INSERT INTO uzenet (szoveg, link, csakegyszer, olvasva) "
                             "VALUES (?, ?, ?, ?)"),
              // The column holds no NULL: "no link" is the empty text.
              {text, link.isNull() ? QStringLiteral("") : link, once, read});
    return q.lastInsertId().toInt();
}

class MainDataTest : public DbTest {};

// The read notice is added first so it has the lowest key: getting the second one back shows that
// read notices are skipped, not just the lowest key taken.
TEST_F(MainDataTest, NoticesComeBackInKeyOrderWithTheirTextUnchanged) {
    EXPECT_FALSE(maindata::elsoOlvasatlanUzenet().has_value());
    const int read =
        addNotice(QStringLiteral("régi"), QString(), QStringLiteral("N"), QStringLiteral("I"));
    const int first =
        addNotice(kHostile, QStringLiteral("https://példa.hu/?a='1'&b=2"), QStringLiteral("N"));
    const int second = addNotice(QStringLiteral("Második"), QString(), QStringLiteral("I"));
    // These two guard the premise: if the keys did not grow, "key order" would prove nothing.
    ASSERT_LT(read, first);
    ASSERT_LT(first, second);

    auto u = maindata::elsoOlvasatlanUzenet();
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->id, first);
    EXPECT_EQ(u->szoveg, kHostile);
    EXPECT_EQ(u->link, "https://példa.hu/?a='1'&b=2");
    EXPECT_FALSE(u->csakEgyszer);

    // "Rendben" stamps it and it stays the first unread one.
    maindata::uzenetNyugtaz(first, false);
    // An acknowledgement with false stamps the read date but leaves olvasva at "N".
    EXPECT_EQ(
        readOne(QStringLiteral("SELECT olvasva FROM uzenet WHERE uzenet = ?"), {first}).toString(),
        "N");
    EXPECT_FALSE(readOne(QStringLiteral("SELECT dat_olvasva FROM uzenet WHERE uzenet = ?"), {first})
                     .isNull());
    EXPECT_EQ(maindata::elsoOlvasatlanUzenet()->id, first);

    // Read for good: the next one comes, shown once.
    maindata::uzenetNyugtaz(first, true);
    EXPECT_EQ(
        readOne(QStringLiteral("SELECT olvasva FROM uzenet WHERE uzenet = ?"), {first}).toString(),
        "I");
    // Once the first notice is read for good, the next unread key, second, becomes the first.
    u = maindata::elsoOlvasatlanUzenet();
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->id, second);
    EXPECT_TRUE(u->csakEgyszer);
    // The other notices were not touched.
    EXPECT_TRUE(readOne(QStringLiteral("SELECT dat_olvasva FROM uzenet WHERE uzenet = ?"), {second})
                    .isNull());
}

TEST_F(MainDataTest, OnceFlagOfANoticeReadsAsTheWindowShowsIt) {
    // Only an explicit "N" offers the second button.
    const struct {
        const char* flag;
        bool once;
    } cases[] = {{"N", false}, {"I", true}, {"X", true}, {"", true}};
    for (const auto& c : cases) {
        // Each round empties the table so the single notice added is the one read back.
        sqlExec(QStringLiteral("DELETE FROM uzenet;"));
        addNotice(QStringLiteral("szöveg"), QString(), QString::fromLatin1(c.flag));
        const auto u = maindata::elsoOlvasatlanUzenet();
        ASSERT_TRUE(u.has_value()) << c.flag;
        EXPECT_EQ(u->csakEgyszer, c.once) << c.flag;
    }
}

TEST_F(MainDataTest, DefaultPaymentTypeIsStoredForEveryWorkstation) {
    // The highest existing key is surely valid; top + 1 and -1 are then surely missing.
    const int top = readOne(QStringLiteral("SELECT MAX(fiztip) FROM fiztip"), {}).toInt();
    ASSERT_GT(top, 0);
    EXPECT_TRUE(maindata::fiztipLetezik(top));
    EXPECT_FALSE(maindata::fiztipLetezik(top + 1));
    EXPECT_FALSE(maindata::fiztipLetezik(-1));
    maindata::alapFiztipMent(top);
    EXPECT_EQ(readOne(QStringLiteral("SELECT alapfiztip FROM beallit"), {}).toInt(), top);
}

class MainDataDocsTest : public DbTest {
protected:
    // The base data is loaded before any test makes drafts with numbering::piszkozat.
    void SetUp() override {
        DbTest::SetUp();
        numbering::alapadatok();
    }
    // Sets the issue date directly, so a test can place a draft before or after a cutoff.
    void issued(int szla, const QDate& d) {
        QSqlQuery q(mainDb());
        execBound(q, QStringLiteral("UPDATE szla SET dat_kiadva = ? WHERE szla = ?"), {d, szla});
    }
};

TEST_F(MainDataDocsTest, StaleOffersAndProformasAreCancelledWithTheirLinesMoved) {
    // Only issue dates strictly before the cutoff are stale: Feb 28 and Dec 31 qualify, Mar 2 and
    // the cutoff day itself do not, and the Jan 15 draft is an invoice, not an offer or proforma.
    const QDate cutoff(2026, 3, 1);
    const int oldOffer = numbering::piszkozat(QStringLiteral("A"));
    const int oldProforma = numbering::piszkozat(QStringLiteral("P"));
    const int newOffer = numbering::piszkozat(QStringLiteral("A"));
    const int cutoffDay = numbering::piszkozat(QStringLiteral("P"));
    const int oldInvoice = numbering::piszkozat(QStringLiteral("S"));
    issued(oldOffer, QDate(2026, 2, 28));
    issued(oldProforma, QDate(2025, 12, 31));
    issued(newOffer, QDate(2026, 3, 2));
    issued(cutoffDay, cutoff);
    issued(oldInvoice, QDate(2026, 1, 15));

    // The list follows creation order: the old offer, then the old proforma.
    EXPECT_EQ(maindata::lejartAjanlatok(cutoff).valueOr({}), QList<int>({oldOffer, oldProforma}));
    EXPECT_EQ(ajanlatLejarat(cutoff).valueOr(-1), 2);

    // Expected per document: stays a draft with its line, or cancelled and
    // booked with its line in the booked table.
    const struct {
        int szla;
        bool cancelled;
    } cases[] = {{oldOffer, true},
                 {oldProforma, true},
                 {newOffer, false},
                 {cutoffDay, false},
                 {oldInvoice, false}};
    for (const auto& c : cases) {
        // Cancellation sets storno and konyvelve together and moves the single line of the draft
        // from szla_sor1 to szla_sor.
        const QString yes = c.cancelled ? "I" : "N";
        EXPECT_EQ(szlaFlag(c.szla, "storno"), yes) << c.szla;
        EXPECT_EQ(szlaFlag(c.szla, "konyvelve"), yes) << c.szla;
        EXPECT_EQ(lineCount("szla_sor1", c.szla), c.cancelled ? 0 : 1) << c.szla;
        EXPECT_EQ(lineCount("szla_sor", c.szla), c.cancelled ? 1 : 0) << c.szla;
    }
    // A second run finds nothing more.
    EXPECT_EQ(ajanlatLejarat(cutoff).valueOr(-1), 0);
}

TEST_F(MainDataDocsTest, AFailingLineMoveLeavesTheOfferUntouched) {
    // A draft made with this second argument makes ajanlatLezar throw SqlError; the checks after
    // it show that none of the step remains: flags unchanged, line still in szla_sor1.
    const int offer = numbering::piszkozat(QStringLiteral("A"), QStringLiteral("HIBA"));
    issued(offer, QDate(2026, 1, 10));
    EXPECT_THROW(maindata::ajanlatLezar(offer), SqlError);
    EXPECT_EQ(szlaFlag(offer, "storno"), "N");
    EXPECT_EQ(szlaFlag(offer, "konyvelve"), "N");
    EXPECT_EQ(lineCount("szla_sor1", offer), 1);
    EXPECT_EQ(lineCount("szla_sor", offer), 0);
}

TEST_F(MainDataDocsTest, AnOfferBookedMeanwhileIsLeftAlone) {
    const int offer = numbering::piszkozat(QStringLiteral("A"));
    issued(offer, QDate(2026, 1, 10));
    // Booked outside the tested code, so ajanlatLezar finds it no longer open, returns false and
    // changes neither flag nor line.
    testdb::adminExec(QStringLiteral("UPDATE szla SET konyvelve = 'I' WHERE szla = ?"), {offer});
    EXPECT_FALSE(maindata::ajanlatLezar(offer));
    EXPECT_EQ(szlaFlag(offer, "storno"), "N");
    EXPECT_EQ(lineCount("szla_sor1", offer), 1);
}

TEST_F(MainDataDocsTest, ExitCountsAndTheNewestInvoice) {
    // With no invoice at all the result is 0.
    EXPECT_EQ(maindata::legujabbSzamla(), 0);
    numbering::piszkozat(QStringLiteral("S"));
    numbering::piszkozat(QStringLiteral("E"));
    const int oldInvoice = numbering::piszkozat(QStringLiteral("S"));
    numbering::piszkozat(QStringLiteral("A"));
    const int booked = numbering::piszkozat(QStringLiteral("S"));
    // 45 days back is outside the 30-day window, so this invoice drops out of the fresh count.
    issued(oldInvoice, QDate::currentDate().addDays(-45));
    testdb::adminExec(
        QStringLiteral(
            "UPDATE szla SET konyvelve = 'I', kellpirel = 'I', nav1 = '' WHERE szla = ?"),
        {booked});
    // Unbooked of the last 30 days among the invoice kinds: the invoice and
    // the advance (the old one is outside the window, the offer is no
    // invoice, the last is booked).
    EXPECT_EQ(maindata::frissKonyveletlenSzamlak().valueOr(-1), 2);
    // Only the booked invoice with kellpirel "I" and an empty nav1 is waiting for upload.
    EXPECT_EQ(maindata::feltoltetlenSzamlak(), 1);
    // A booked document of a kind that is never reported does not count,
    // however its own flag stands.
    const int received = numbering::piszkozat(QStringLiteral("B"));
    testdb::adminExec(QStringLiteral("UPDATE szla SET konyvelve = 'I', kellpirel = 'I', nav1 = '' "
                                     "WHERE szla = ?"),
                      {received});
    EXPECT_EQ(maindata::feltoltetlenSzamlak(), 1);
    // A nav1 of "OK" takes it out of the count.
    sqlExec(QStringLiteral("UPDATE szla SET nav1 = 'OK' WHERE szla = ?"), {booked});
    EXPECT_EQ(maindata::feltoltetlenSzamlak(), 0);
    // The kind B draft was made later, yet the newest invoice is the booked one, so kind B does
    // not count here.
    EXPECT_EQ(maindata::legujabbSzamla(), booked);
}

TEST_F(MainDataDocsTest, ItemAndCustomerDeletionMarkOnlyTheNamedRow) {
    // The doubled quote in the literal stores the key O'B-1; "O" is a prefix of it and must not be
    // marked with it.
    sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) "
                           "VALUES ('O''B-1', 'Idéző', 1, 27, 5), ('O', 'Másik', 1, 27, 5);"));
    sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfel, ugyfel_nev) VALUES (2, 'Béta');"));
    maindata::cikkTorol(QStringLiteral("O'B-1"));
    // This text matches no key, so it marks no row, not even by matching every row.
    maindata::cikkTorol(QStringLiteral("' OR '1'='1"));
    maindata::ugyfelTorol(2);
    const struct {
        const char* sql;
        QVariant key;
        const char* torolve;
    } cases[] = {
        {"SELECT torolve FROM cikkszam WHERE cikkszam = ?", QStringLiteral("O'B-1"), "I"},
        {"SELECT torolve FROM cikkszam WHERE cikkszam = ?", QStringLiteral("O"), "N"},
        {"SELECT torolve FROM cikkszam WHERE cikkszam = ?", QStringLiteral("A1"), "N"},
        {"SELECT torolve FROM ugyfel WHERE ugyfel = ?", 2, "I"},
        {"SELECT torolve FROM ugyfel WHERE ugyfel = ?", 1, "N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readOne(QString::fromLatin1(c.sql), {c.key}).toString(), c.torolve)
            << c.key.toString().toStdString();
}

TEST_F(MainDataDocsTest, CmrNoteIsBookedAndCancelledOnlyOnce) {
    sqlExec(QStringLiteral("INSERT INTO cmr (cmr, sorszam, ugyfel) VALUES (5, 1, 1), (6, 2, 1);"));
    // Booking a second time finds the note already booked and returns false; cancelling is
    // likewise done only once.
    EXPECT_TRUE(docdata::CmrStore().book(5));
    EXPECT_FALSE(docdata::CmrStore().book(5));
    EXPECT_TRUE(docdata::CmrStore().cancel(6));
    EXPECT_FALSE(docdata::CmrStore().cancel(6));
    const struct {
        int cmr;
        const char *konyvelve, *storno;
    } cases[] = {{5, "I", "N"}, {6, "I", "I"}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            readOne(QStringLiteral("SELECT konyvelve FROM cmr WHERE cmr = ?"), {c.cmr}).toString(),
            c.konyvelve)
            << c.cmr;
        EXPECT_EQ(
            readOne(QStringLiteral("SELECT storno FROM cmr WHERE cmr = ?"), {c.cmr}).toString(),
            c.storno)
            << c.cmr;
    }
}

} // namespace
