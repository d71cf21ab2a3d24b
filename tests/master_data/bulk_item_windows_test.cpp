// Bulk item maintenance through its windows: the VAT rate of every item of
// a rate changed keeping the net or the gross prices, renumbering that
// renames an item in every document, movement and list that names it while
// every document keeps its amounts, and deleted items and customers
// restored or deleted for good only when nothing uses them.
#include "documents/data/DocumentStore.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "master_data/Afakulcs.h"
#include "master_data/CikkKarbantartas.h"
#include "master_data/CikkszamJavit.h"
#include "master_data/ToroltCikk.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"
#include "tests/support/ToolBarClick.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Binds Values in order and hands "<nincs>" to sqlStr as the fallback text, so a check that falls
// back to it fails visibly instead of matching an empty value.
QString one(const QString& sql, const QVariantList& values = {}) {
    return sqlStr(sql, values, QStringLiteral("<nincs>"));
}

// The fallback is -1, so a query that falls back can never pass a check that expects 0 or any real
// count.
int count(const QString& sql, const QVariantList& values = {}) {
    return sqlInt(sql, values, -1);
}

using bulkseged::clickAction;

// The five price levels of an item as "netto/afa/brutto" texts with six decimals.
QStringList prices(const QString& code) {
    QStringList out;
    // The empty suffix picks the base columns and "1" to "4" the numbered levels; arg fills every
    // %1, so "2" gives CONCAT(netto2, '/', afa2, '/', brutto2).
    for (const char* n : {"", "1", "2", "3", "4"}) {
        out << one(QStringLiteral("SELECT CONCAT(netto%1, '/', afa%1, '/', brutto%1) FROM "
                                  "cikkszam WHERE cikkszam = ?")
                       .arg(QLatin1String(n)),
                   {code});
    }
    return out;
}

// Items whose gross differs from net + VAT on any level.
int broken() {
    // The columns are compared exactly, so a level whose rounded VAT and gross drift apart by even
    // one unit in the last decimal counts the item as broken.
    return count("SELECT COUNT(*) FROM cikkszam WHERE brutto <> netto + afa OR "
                 "brutto1 <> netto1 + afa1 OR brutto2 <> netto2 + afa2 OR "
                 "brutto3 <> netto3 + afa3 OR brutto4 <> netto4 + afa4");
}

// Five items at three rates, with the rate window built and filled only after they are inserted;
// each test drives it through set and reads the table back.
class BulkRate : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // With the base set-up already failed there is no usable database, so inserting rows would
        // only add noise to the report.
        if (HasFailure())
            return;
        // NET: net prices on two levels; GROSS: gross prices on two levels;
        // AT5: already at the new rate with a stale VAT; DEL: deleted, at
        // the old rate; OTHER: at 18 %.
        sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, afa, "
                "brutto, netto1, afa1, brutto1, brutto2, torolve) VALUES "
                "('NET', 'Nettós', 1, 27, 1000, 270, 1270, 200.5, 54.135, 254.635, 0, 'N'), "
                "('GROSS', 'Bruttós', 1, 27, 1000, 270, 1270, 78.740157, 21.259843, 100, 0, 'N'), "
                "('AT5', 'Ötös', 3, 5, 100, 0, 0, 0, 0, 0, 0, 'N'), "
                "('DEL', 'Törölt', 1, 27, 10, 2.7, 12.7, 0, 0, 0, 0, 'I'), "
                "('OTHER', 'Tizennyolcas', 2, 18, 100, 18, 118, 0, 0, 0, 0, 'N')");
        // frissit runs after the inserts, so the drop-down and the summary grid are built from
        // these five items.
        frm = std::make_unique<Tfrm_Afakulcs>();
        frm->frissit();
        frm->show();
    }
    // Drives the window the way a user would: old rate from the drop-down, new rate typed key by
    // key into the edit, a radio button, then the button. The typed text is passed as is, so
    // "5,00" exercises a comma.
    void set(const QString& from, const QString& to, bool keepGross) {
        frm->findChild<QComboBox*>("cbRegi")->setCurrentText(from);
        auto* edit = frm->findChild<QLineEdit*>("edUj");
        edit->clear();
        QTest::keyClicks(edit, to);
        // rbBrutto keeps each item's gross and derives net and VAT; rbNetto keeps the net and
        // derives VAT and gross.
        QTest::mouseClick(frm->findChild<QRadioButton*>(keepGross ? "rbBrutto" : "rbNetto"),
                          Qt::LeftButton);
        QTest::mouseClick(frm->findChild<QPushButton*>("bBeallit"), Qt::LeftButton);
    }
    // Declared before frm, so the window is destroyed first and the sink outlives every box the
    // window could still show.
    TestMsgSink sink;
    std::unique_ptr<Tfrm_Afakulcs> frm;
};

// The drop-down lists every rate in use in ascending order. In the grid, row 2 is the 27 % row:
// NET and GROSS count, DEL does not, giving 2.
TEST_F(BulkRate, DropDownAndSummaryShowTheRatesInUse) {
    auto* combo = frm->findChild<QComboBox*>("cbRegi");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, QStringList({"5", "18", "27"}));
    auto* grid = frm->findChild<QTableView*>("grdAfakulcs");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Live items only: the deleted one is not counted.
    EXPECT_EQ(grid->model()->index(2, 1).data().toInt(), 2);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "előfordulás");
}

TEST_F(BulkRate, KeepingTheNetRecomputesVatAndGrossOfEveryItemAtTheNewRate) {
    // The answers go to the boxes in the order they appear: the one yes confirms the question, and
    // the last box is the done message.
    sink.answers = {IdYes};
    set("27", "5", false);
    ASSERT_GE(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].caption, "Megerősítés");
    // The three are NET, GROSS and DEL, deleted included. AT5 is named separately as already at 5
    // %, yet its prices are still recomputed below.
    EXPECT_TRUE(sink.shown[0].text.contains("Változó cikkek (a töröltekkel együtt): 3."))
        << sink.shown[0].text.toStdString();
    EXPECT_TRUE(sink.shown[0].text.contains("A már 5% kulcsú 1 cikk"))
        << sink.shown[0].text.toStdString();
    EXPECT_EQ(sink.lastText(), "Áfa kulcs beállítása kész: 3 cikk.");
    // 1000 x 5 / 100 = 50; 200.5 x 5 / 100 = 10.025.
    EXPECT_EQ(prices("NET"),
              QStringList({"1000.000000/50.000000/1050.000000", "200.500000/10.025000/210.525000",
                           "0.000000/0.000000/0.000000", "0.000000/0.000000/0.000000",
                           "0.000000/0.000000/0.000000"}));
    // Already at 5 % before: recomputed too (100 -> 5 -> 105); its code stays.
    EXPECT_EQ(prices("AT5")[0], "100.000000/5.000000/105.000000");
    // Deleted items are rated as well: 10 x 5 / 100 = 0.5, gross 10.5.
    EXPECT_EQ(prices("DEL")[0], "10.000000/0.500000/10.500000");
    // An item at another rate keeps every price.
    EXPECT_EQ(prices("OTHER")[0], "100.000000/18.000000/118.000000");
    // Every 27 % item ends with code 3, the code AT5 already carried at 5 %; OTHER keeps 18 % and
    // code 2.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(cikkszam, '=', afakulcs, '/', afakod) ORDER BY "
                  "cikkszam) FROM cikkszam"),
              "AT5=5.00/3,DEL=5.00/3,GROSS=5.00/3,NET=5.00/3,OTHER=18.00/2");
    // No item has a gross that differs from net + VAT on any level after the run.
    EXPECT_EQ(broken(), 0);
}

// Keeping the gross means the net is derived by division and rounded to six decimals, with VAT as
// the remainder, so gross = net + VAT holds exactly on each level.
TEST_F(BulkRate, KeepingTheGrossRecomputesNetAndVatFromIt) {
    // A single yes answers the confirmation.
    sink.answers = {IdYes};
    set("27", "5,00", true);
    // 1270 / 1.05 = 1209.5238095.. -> 1209.523810 and VAT 60.476190;
    // 100 / 1.05 = 95.2380952.. -> 95.238095 and VAT 4.761905.
    EXPECT_EQ(prices("GROSS"),
              QStringList({"1209.523810/60.476190/1270.000000", "95.238095/4.761905/100.000000",
                           "0.000000/0.000000/0.000000", "0.000000/0.000000/0.000000",
                           "0.000000/0.000000/0.000000"}));
    // The item at 5 % whose gross was 0 ends at 0.
    EXPECT_EQ(prices("AT5")[0], "0.000000/0.000000/0.000000");
    // The 18 % item is untouched here as well.
    EXPECT_EQ(prices("OTHER")[0], "100.000000/18.000000/118.000000");
    // Every level, including the derived ones, still satisfies gross = net + VAT.
    EXPECT_EQ(broken(), 0);
}

// Each case must show exactly one box and leave the item table as it was. For "answered no" that
// one box is the question itself, so the refusal happens before any write.
TEST_F(BulkRate, BadRatesAndANoChangeNothing) {
    struct Case {
        const char* what;
        QString from, to;
        QList<int> answers;
        QString message; // the start of the only box shown (after the question)
    };
    const QList<Case> cases = {
        {"letters", "27", "x5", {}, "Érvénytelen új áfa kulcs: \"x5\"."},
        {"empty", "27", "", {}, "Érvénytelen új áfa kulcs: \"\"."},
        {"negative", "27", "-5", {}, "Érvénytelen új áfa kulcs"},
        {"three decimals", "27", "5.125", {}, "Érvénytelen új áfa kulcs"},
        {"same rate", "27", "27", {}, "Az új áfa kulcs megegyezik a jelenlegivel."},
        {"no single VAT code", "27", "0", {}, "A(z) 0% áfa kulcshoz nincs egyértelmű áfa kód"},
        {"no single VAT code", "27", "12", {}, "A(z) 12% áfa kulcshoz nincs egyértelmű áfa kód"},
        {"answered no", "27", "5", {IdNo}, "Az áfa kulcs 27% helyett 5% lesz"},
    };
    // Taken once before the loop: a case that wrote anything would also make every later case fail
    // its comparison.
    const QString before = one("SELECT GROUP_CONCAT(CONCAT_WS('/', cikkszam, afakulcs, afakod, "
                               "netto, afa, brutto, netto1, afa1, brutto1) ORDER BY cikkszam) "
                               "FROM cikkszam");
    // The same window serves every case; set clears the edit before typing, so one case's text
    // never carries into the next.
    for (const Case& c : cases) {
        sink.shown.clear();
        sink.answers = c.answers;
        set(c.from, c.to, false);
        // ASSERT stops the whole test at the first case that shows no box or more than one.
        ASSERT_EQ(sink.shown.size(), 1) << c.what;
        EXPECT_TRUE(sink.lastText().startsWith(c.message))
            << c.what << ": " << sink.lastText().toStdString();
        EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT_WS('/', cikkszam, afakulcs, afakod, netto, afa, "
                      "brutto, netto1, afa1, brutto1) ORDER BY cikkszam) FROM cikkszam"),
                  before)
            << c.what;
    }
}

// Items A1 and B2 used everywhere an item code is kept: a booked invoice,
// a draft, a stock movement, a CMR note, a template, a recurring line,
// packaging, an EPR category, a product and the settings' freight item.
class BulkRenumber : public DbTest {
protected:
    // One customer and three items, then documents and every other place that keeps an item code,
    // so a renumbering or purge can be checked against all of them.
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        // Customer 1 is the one the documents, the CMR note and the recurring line refer to.
        sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, "
                "szla_cim, adoszam, fiztip) VALUES (1, 'Alfa Kft', 'HU', '1011', 'Budapest', "
                "'Fő utca 1', '12345678-2-41', 2)");
        sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) VALUES "
                "('A1', 'Alma', 1, 27, 1000), ('B2', 'Barack', 3, 5, 333.33), "
                "('C3', 'Cseresznye', 1, 27, 10)");
        // Two A1 lines (3 x 1000 and 1 x 12.5) and one B2 line (2 x 333.33), so A1 appears twice
        // in the same document.
        booked = document({{"A1", "3", "1000"}, {"B2", "2", "333.33"}, {"A1", "1", "12.5"}});
        // Booking it makes the lines ones that a plain UPDATE later refuses to change.
        sqlExec(QStringLiteral("CALL sp_konyveles(?)"), {booked});
        // A1 and C3 appear in a document that is never booked.
        draft = document({{"A1", "7", "999.99"}, {"C3", "1", "10"}});
        sqlExec("INSERT INTO mozgas (mozgas, prntip) VALUES (1, 'B')");
        sqlExec("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (1, 1, 'A1', 5), "
                "(1, 2, 'B2', 1)");
        sqlExec("INSERT INTO cmr (cmr, ugyfel) VALUES (1, 1)");
        sqlExec("INSERT INTO cmr_sor (cmr, sor, cikkszam) VALUES (1, 1, 'A1')");
        sqlExec("INSERT INTO minta (minta, minta_nev) VALUES (1, 'Havi')");
        sqlExec("INSERT INTO minta_sor (minta, sor, cikkszam) VALUES (1, 1, 'A1')");
        sqlExec("INSERT INTO rendszeres (ugyfel, cikkszam) VALUES (1, 'A1')");
        sqlExec("INSERT INTO csomanyag (csomanyag, csomanyag_nev) VALUES (1, 'Papír')");
        sqlExec("INSERT INTO cikkcsom (cikkszam, csomanyag, mennyiseg) VALUES ('A1', 1, 0.2)");
        sqlExec(
            "INSERT INTO cikkszam_epr_dijkat (cikkszam, epr_dijkat, kg) VALUES ('A1', 'X1', 1)");
        sqlExec("INSERT INTO termek (termek_nev, cikk) VALUES ('Gyümölcskosár', 'A1')");
        // The freight item and kedvcikk each count as one use of A1 and B2.
        sqlExec("UPDATE beallit SET szalldijcikk = 'A1', kedvcikk = 'B2'");
        // Taken last, after every document exists, as the baseline that renumbering must leave
        // unchanged.
        totals = documentTotals();
    }

    struct Line {
        QString code, qty, price;
    };
    // Creates a header for customer 1, adds the lines through the same store the editor uses,
    // calls sp_szlaosszar on it and returns its number.
    int document(const QList<Line>& lines) {
        sqlExec("CALL sp_szlafej(1, 'S', 'N', 'N', 'teszt', 1)");
        // Takes the highest number as the header just created; this holds only while nothing else
        // inserts headers in between.
        const int k = sqlInt("SELECT MAX(szla) FROM szla", 0);
        // The lines one by one, through the store the editor adds them with.
        docdata::DocumentStore store;
        for (const Line& l : lines) {
            docdata::DocumentLine line;
            line.item = l.code;
            // The parse results are dereferenced unchecked; every literal passed in here parses.
            line.quantity = *Decimal::parse(l.qty);
            line.unitPrice = *Decimal::parse(l.price);
            // One call per line, so the lines are added in list order.
            store.appendLines(k, {line});
        }
        sqlExec(QStringLiteral("CALL sp_szlaosszar(?)"), {k});
        return k;
    }
    // Every document's stored totals and the sums of its lines.
    QString documentTotals() {
        // One text per document: its stored net/VAT/gross, then the line sums from vw_szlaosszeg,
        // or from vw_szlaosszeg1 when the first view has no row for it.
        return one("SELECT GROUP_CONCAT(CONCAT_WS('/', s.szla, s.netto, s.afa, s.brutto, "
                   "COALESCE(b.netto, d.netto), COALESCE(b.afa, d.afa), "
                   "COALESCE(b.brutto, d.brutto)) ORDER BY s.szla) FROM szla s "
                   "LEFT JOIN vw_szlaosszeg b ON (b.szla = s.szla) "
                   "LEFT JOIN vw_szlaosszeg1 d ON (d.szla = s.szla)");
    }
    // Rows naming Code in every place that keeps item codes.
    int uses(const QString& code) {
        // A1 counts 12: its item row, three document lines, one each in movements, CMR, templates,
        // recurring, packaging, EPR and products, and one settings row. B2 counts 4: item row, one
        // booked line, one movement and kedvcikk.
        int n = 0;
        for (const char* t : {"cikkszam", "szla_sor", "szla_sor1", "mozgas_sorok", "cmr_sor",
                              "minta_sor", "rendszeres", "cikkcsom", "cikkszam_epr_dijkat"})
            n += count(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cikkszam = ?").arg(QLatin1String(t)),
                {code});
        // Products keep the code in cikk rather than cikkszam.
        n += count(QStringLiteral("SELECT COUNT(*) FROM termek WHERE cikk = ?"), {code});
        // The IN test counts a settings row once, even if the code sits in more than one of its
        // three columns.
        n += count(QStringLiteral("SELECT COUNT(*) FROM beallit WHERE ? IN "
                                  "(szalldijcikk, utanvetcikk, kedvcikk)"),
                   {code});
        return n;
    }
    // The invariants of every document: gross = net + VAT on every line
    // and on the total, and the header holds the sums of its lines.
    void expectConsistentDocuments() {
        // Lines of both views must hold gross = net + VAT one by one.
        EXPECT_EQ(count("SELECT COUNT(*) FROM vw_sorosszeg WHERE sorbrutto <> sornetto + sorafa"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM vw_sorosszeg1 WHERE sorbrutto <> sornetto + sorafa"),
                  0);
        // Every header must hold gross = net + VAT.
        EXPECT_EQ(count("SELECT COUNT(*) FROM szla WHERE brutto <> netto + afa"), 0);
        // A header's stored totals must equal the sums of its lines in whichever view has them.
        EXPECT_EQ(count("SELECT COUNT(*) FROM szla s JOIN vw_szlaosszeg b ON (b.szla = s.szla) "
                        "WHERE s.netto <> b.netto OR s.afa <> b.afa OR s.brutto <> b.brutto"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM szla s JOIN vw_szlaosszeg1 d ON (d.szla = s.szla) "
                        "WHERE s.netto <> d.netto OR s.afa <> d.afa OR s.brutto <> d.brutto"),
                  0);
        // Beyond consistency, no document may change any amount compared with the set-up baseline.
        EXPECT_EQ(documentTotals(), totals);
    }
    // Types a new code into an item's "Új cikkszám" cell and presses Enter.
    void enter(Tfrm_CikkszamJavit& frm, const QString& item, const QString& code) {
        // The row is found by its code in column 0, so the helper still works after the grid is
        // re-sorted or refreshed.
        auto* grid = frm.findChild<QTableView*>("grdCikkszam");
        QAbstractItemModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->index(r, 0).data().toString() != item)
                continue;
            const QModelIndex cell = m->index(r, CikkszamJavitModel::kUjOszlop);
            // Editors closed before are gone first, so the open one is found.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            // Selecting all first makes the typed code replace the cell's text instead of being
            // appended to it.
            editor->selectAll();
            QTest::keyClicks(editor, code);
            QTest::keyClick(editor, Qt::Key_Return);
            // The view commits the edit on its next pass of the event loop.
            QCoreApplication::processEvents();
            return;
        }
        // Reached only when no row carries the code, so a mistyped item fails the test instead of
        // passing silently.
        ADD_FAILURE() << "no row for " << item.toStdString();
    }

    // Document numbers from SetUp; 0 means the document was never created.
    int booked = 0;
    int draft = 0;
    // The documentTotals baseline that expectConsistentDocuments compares against.
    QString totals;
    TestMsgSink sink;
};

TEST_F(BulkRenumber, AnItemIsRenamedEverywhereAndEveryDocumentKeepsItsAmounts) {
    ASSERT_GT(booked, 0);
    // The renumbering must also reach a document that is already booked.
    ASSERT_EQ(one(QStringLiteral("SELECT konyvelve FROM szla WHERE szla = ?"), {booked}), "I");
    // Twelve uses before the run, as counted in uses.
    ASSERT_EQ(uses("A1"), 12);
    Tfrm_CikkszamJavit frm;
    frm.Frissit();
    frm.show();
    EXPECT_EQ(frm.statusText(), "3: 1");
    enter(frm, "A1", "ALMA-01");
    // A valid code shows no box and is stored in ujcikkszam at once, before any run.
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_EQ(one("SELECT ujcikkszam FROM cikkszam WHERE cikkszam = 'A1'"), "ALMA-01");
    // One yes answers the irreversibility warning.
    sink.answers = {IdYes};
    clickAction(&frm, "aModosit");
    // Exactly two boxes: the warning and the done message.
    ASSERT_EQ(sink.shown.size(), 2) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(sink.shown[0].text,
              "A cikkszám frissítés folyamat nem visszafordítható. Folytassam?");
    EXPECT_EQ(sink.lastText(), "Cikkszám(ok) módosítása kész.");

    // All twelve rows moved to the new code, and B2's four stayed as they were.
    EXPECT_EQ(uses("A1"), 0);
    EXPECT_EQ(uses("ALMA-01"), 12);
    EXPECT_EQ(uses("B2"), 4);
    // The renamed item keeps its name, rate and net price.
    EXPECT_EQ(one("SELECT CONCAT(cikkszam_nev, '/', afakulcs, '/', netto) FROM cikkszam "
                  "WHERE cikkszam = 'ALMA-01'"),
              "Alma/27.00/1000.000000");
    // The run empties every entered code afterwards.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cikkszam WHERE ujcikkszam <> ''"), 0);
    // The amounts of every document, booked ones included, are unchanged.
    expectConsistentDocuments();
    // The grid lists the item under its new code.
    QStringList codes;
    // The grid is re-read and sorted, so the new code appears in A1's place.
    for (int r = 0; r < frm.model()->rowCount(); ++r)
        codes << frm.model()->index(r, 0).data().toString();
    EXPECT_EQ(codes, QStringList({"ALMA-01", "B2", "C3"}));
}

TEST_F(BulkRenumber, CodesInUseAreRefusedWhenEntered) {
    // C3 is deleted first to show that a deleted item's code stays taken.
    sqlExec("UPDATE cikkszam SET torolve = 'I' WHERE cikkszam = 'C3'");
    Tfrm_CikkszamJavit frm;
    frm.Frissit();
    frm.show();
    struct Case {
        const char* what;
        QString item, code, message;
    };
    // The check ignores case ("c3" matches C3), refuses an item's own code, and limits codes to 15
    // characters; the test code has 16.
    const QList<Case> cases = {
        {"another item's code", "A1", "B2", "Ez a cikkszám már használatban van.\r\nB2: Barack"},
        {"its own code", "A1", "A1", "Ez a cikkszám már használatban van.\r\nA1: Alma"},
        {"a deleted item's code", "B2", "c3",
         "Ez a cikkszám már használatban van.\r\nC3: Cseresznye"},
        {"too long", "A1", "1234567890123456", "A cikkszám legfeljebb 15 karakter lehet."},
    };
    for (const Case& c : cases) {
        sink.shown.clear();
        enter(frm, c.item, c.code);
        ASSERT_EQ(sink.shown.size(), 1) << c.what;
        EXPECT_EQ(sink.lastText(), c.message) << c.what;
        // A refused code is never stored.
        EXPECT_EQ(count("SELECT COUNT(*) FROM cikkszam WHERE ujcikkszam <> ''"), 0) << c.what;
    }
}

TEST_F(BulkRenumber, AFailedRunChangesNothingAndKeepsTheEnteredCodes) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString message;
    };
    // The codes are written straight into the table, bypassing the grid's check, so the run itself
    // must catch them. In the second case A1's valid UJ-A is not applied either: the run changes
    // all or nothing.
    const QList<Case> cases = {
        {"two items given the same code",
         [] { sqlExec("UPDATE cikkszam SET ujcikkszam = 'KOZOS' WHERE cikkszam IN ('A1', 'B2')"); },
         "Ugyanazt az új cikkszámot több cikk kapta, egyik cikkszám sem változott:\r\nKOZOS: A1, "
         "B2"},
        {"a code taken after it was entered",
         [] {
             sqlExec("UPDATE cikkszam SET ujcikkszam = 'UJ-A' WHERE cikkszam = 'A1'");
             sqlExec("UPDATE cikkszam SET ujcikkszam = 'UJ-B' WHERE cikkszam = 'B2'");
             sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('UJ-B', 'Közben')");
         },
         "A(z) B2 cikkszám nem módosítható erre: UJ-B. Ez a cikkszám már használatban van: UJ-B"},
    };
    for (const Case& c : cases) {
        // Each case starts from no entered codes and no leftover UJ- items.
        sqlExec("UPDATE cikkszam SET ujcikkszam = NULL");
        sqlExec("DELETE FROM cikkszam WHERE cikkszam LIKE 'UJ-%'");
        c.prepare();
        // The entered codes must survive a failed run so they can be fixed and run again.
        const QString entered =
            one("SELECT GROUP_CONCAT(CONCAT(cikkszam, '>', ujcikkszam) ORDER BY cikkszam) "
                "FROM cikkszam WHERE ujcikkszam <> ''");
        // A fresh window per case, so Frissit reads that case's entries.
        Tfrm_CikkszamJavit frm;
        frm.Frissit();
        sink.shown.clear();
        sink.answers = {IdYes};
        clickAction(&frm, "aModosit");
        // The warning, then one error box whose caption is checked next.
        ASSERT_EQ(sink.shown.size(), 2) << c.what;
        EXPECT_EQ(sink.lastCaption(), "Hiba") << c.what;
        EXPECT_TRUE(sink.lastText().startsWith(c.message))
            << c.what << ": " << sink.lastText().toStdString();
        // Neither item moved, in any table.
        EXPECT_EQ(uses("A1"), 12) << c.what;
        EXPECT_EQ(uses("B2"), 4) << c.what;
        EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(cikkszam, '>', ujcikkszam) ORDER BY cikkszam) "
                      "FROM cikkszam WHERE ujcikkszam <> ''"),
                  entered)
            << c.what;
        expectConsistentDocuments();
    }
}

// sp_cikkszamjavit refuses a missing item, a new code of only spaces, and a code already taken
// regardless of case ("b2" against B2), failing the statement with the message text.
TEST_F(BulkRenumber, TheServerRoutineRefusesWithoutChangingAnything) {
    struct Case {
        const char* what;
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"missing item", "CALL sp_cikkszamjavit('NINCS', 'UJ')", "A cikkszám nem létezik: NINCS"},
        {"empty new code", "CALL sp_cikkszamjavit('A1', '  ')", "Az új cikkszám nincs megadva."},
        {"code in use", "CALL sp_cikkszamjavit('A1', 'b2')",
         "Ez a cikkszám már használatban van: b2"},
    };
    for (const Case& c : cases) {
        QSqlQuery q(mainDb());
        EXPECT_FALSE(q.exec(QString::fromUtf8(c.call))) << c.what;
        EXPECT_TRUE(q.lastError().databaseText().contains(QString::fromUtf8(c.message)))
            << c.what << ": " << q.lastError().databaseText().toStdString();
    }
    // None of the refused calls renamed anything.
    EXPECT_EQ(uses("A1"), 12);
    // Called on its own (no transaction open) it renames and commits by itself.
    sqlExec("CALL sp_cikkszamjavit('B2', 'B-UJ')");
    EXPECT_EQ(uses("B2"), 0);
    EXPECT_EQ(uses("B-UJ"), 4);
    expectConsistentDocuments();
    // A booked line still refuses every other change.
    EXPECT_NE(testdb::errorOf(
                  mainDb(), QStringLiteral("UPDATE szla_sor SET db = 99 WHERE szla = ?"), {booked}),
              0);
    EXPECT_NE(testdb::errorOf(mainDb(),
                              QStringLiteral("UPDATE szla_sor SET cikkszam = 'C3' WHERE szla = ? "
                                             "AND cikkszam = 'B-UJ'"),
                              {booked}),
              0);
}

TEST_F(BulkRenumber, ResetAtOpeningEmptiesTheEnteredCodesOnlyWhenAsked) {
    // The reset empties every entered code.
    sqlExec("UPDATE cikkszam SET ujcikkszam = 'X' WHERE cikkszam = 'A1'");
    cikkkarb::ujCikkszamAlaphelyzet();
    EXPECT_EQ(count("SELECT COUNT(*) FROM cikkszam WHERE ujcikkszam <> ''"), 0);
    // Codes equal to the item's own are never passed to the routine.
    sqlExec("UPDATE cikkszam SET ujcikkszam = 'a1' WHERE cikkszam = 'A1'");
    sqlExec("UPDATE cikkszam SET ujcikkszam = 'B3' WHERE cikkszam = 'B2'");
    const QList<cikkkarb::Atszamozas> list = cikkkarb::atszamozandok();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].regi, "B2");
    EXPECT_EQ(list[0].uj, "B3");
}

// Reuses the renumbering data, so documents, movements and the other uses are already in place.
class BulkDeleted : public BulkRenumber {};

TEST_F(BulkDeleted, PurgeRefusesWhatDocumentsUseAndRestoreBringsBack) {
    // A1 and C3 are deleted while still used; Z9 is deleted with only packaging and a product.
    sqlExec("UPDATE cikkszam SET torolve = 'I' WHERE cikkszam IN ('A1', 'C3')");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, torolve) VALUES ('Z9', 'Zeller', 'I')");
    sqlExec("INSERT INTO cikkcsom (cikkszam, csomanyag, mennyiseg) VALUES ('Z9', 1, 1)");
    sqlExec("INSERT INTO termek (termek_nev, cikk) VALUES ('Zöldség', 'Z9')");
    // Customer 1 is deleted too, while its documents, CMR note and recurring line still exist.
    sqlExec("INSERT INTO ugyfel (ugyfel, ugyfel_nev, torolve) VALUES (2, 'Béta Bt', 'I'), "
            "(3, 'Gamma Zrt', 'I')");
    sqlExec("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 1");
    Tfrm_ToroltCikk frm;
    frm.open();
    frm.show();
    auto* items = frm.findChild<QTableView*>("grdCikk");
    // Only the three deleted items are listed.
    ASSERT_EQ(items->model()->rowCount(), 3);
    EXPECT_EQ(frm.statusText(), "3: 1");

    struct Case {
        const char* what;
        const char* code;
        QString message; // empty: deleted
    };
    const QList<Case> cases = {
        {"in booked and draft lines and more", "A1",
         "A(z) A1 cikk nem törölhető véglegesen, mert használják: könyvelt bizonylatok tételei, "
         "nem könyvelt bizonylatok tételei, készletmozgások, CMR fuvarlevelek, számlaminták, "
         "rendszeres számlák."},
        {"in a draft only", "C3",
         "A(z) C3 cikk nem törölhető véglegesen, mert használják: nem könyvelt bizonylatok "
         "tételei."},
        {"unused", "Z9", ""},
    };
    for (const Case& c : cases) {
        sink.shown.clear();
        sink.answers = {IdYes};
        QAbstractItemModel* m = items->model();
        // Rows shift after a purge, so the item is looked up by code on every pass.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == c.code)
                items->setCurrentIndex(m->index(r, 1));
        // The question always comes first; a refusal adds a second box and keeps the row.
        clickAction(&frm, "aTorol");
        EXPECT_EQ(sink.shown.first().text, "Valóban véglegesen töröljem?") << c.what;
        if (c.message.isEmpty()) {
            EXPECT_EQ(sink.shown.size(), 1) << c.what;
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam = ?"), {c.code}),
                0);
        } else {
            ASSERT_EQ(sink.shown.size(), 2) << c.what;
            EXPECT_EQ(sink.lastText(), c.message) << c.what;
            EXPECT_EQ(
                count(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkszam = ?"), {c.code}),
                1);
        }
    }
    // The purged item's packaging and product went with it; A1's stay.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cikkcsom WHERE cikkszam = 'Z9'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM termek WHERE cikk = 'Z9'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM termek WHERE cikk = 'A1'"), 1);
    // A1 and C3 remain after Z9 was purged.
    EXPECT_EQ(items->model()->rowCount(), 2);

    // Restore by a double click: the item is live again.
    sink.shown.clear();
    // Row 0 is A1, the rows being ordered by code.
    const QModelIndex first = items->model()->index(0, 1);
    ASSERT_EQ(items->model()->index(0, 0).data().toString(), "A1");
    // The first click selects the cell, and the double click then restores the item without any
    // box.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(first).center());
    QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(first).center());
    EXPECT_EQ(one("SELECT torolve FROM cikkszam WHERE cikkszam = 'A1'"), "N");
    // The restored item leaves the list, so only C3 remains.
    EXPECT_EQ(items->model()->rowCount(), 1);
    EXPECT_TRUE(sink.shown.isEmpty());

    // Customers: the one with documents stays, the unused one goes.
    frm.findChild<QTabWidget*>("pcTorolt")->setCurrentIndex(1);
    auto* customers = frm.findChild<QTableView*>("grdUgyfel");
    // All three deleted customers are listed.
    ASSERT_EQ(customers->model()->rowCount(), 3);
    // Names in order: Alfa Kft, Béta Bt, Gamma Zrt.
    customers->setCurrentIndex(customers->model()->index(0, 1));
    sink.shown.clear();
    sink.answers = {IdYes};
    clickAction(&frm, "aTorol");
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.lastText(), "A(z) Alfa Kft ügyfél nem törölhető véglegesen, mert használják: "
                               "bizonylatok, CMR fuvarlevelek, rendszeres számlák.");
    // Customer 3 has nothing using it, so only the question is shown and the row goes.
    customers->setCurrentIndex(customers->model()->index(2, 1));
    sink.shown.clear();
    sink.answers = {IdYes};
    clickAction(&frm, "aTorol");
    EXPECT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ugyfel WHERE ugyfel = 3"), 0);
    // Answering no deletes nothing.
    customers->setCurrentIndex(customers->model()->index(1, 1));
    sink.shown.clear();
    sink.answers = {IdNo};
    clickAction(&frm, "aTorol");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ugyfel WHERE ugyfel = 2"), 1);
    // And "Helyreállít" restores the selected customer.
    clickAction(&frm, "aHelyreallit");
    EXPECT_EQ(one("SELECT torolve FROM ugyfel WHERE ugyfel = 2"), "N");
}

} // namespace
