// The start of a number, a code or a name typed in a list's search box: the
// rows and their order are those of the text searched anywhere in the
// columns, while a text that only ever starts the column texts is read from
// the columns' indexes, not from the whole table.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "PennarPaths.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "main_window/ListSql.h"

#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <map>

namespace {

// A column of every row of the list, in the list's order.
QStringList columnValues(TListDataset* d, const QString& field) {
    QStringList out;
    for (int r = 0; r < d->rowCount(); ++r)
        out << d->value(r, field).toString();
    return out;
}

class PrefixTest : public MainwinTest {
protected:
    // Numbers and names that hold the typed texts at their start, further
    // in, or both; inserted in this order, so the list (newest first) shows
    // them the other way round.
    void insertMixed() {
        testdb::adminExec(
            "INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) VALUES "
            "('S', 'N', CURDATE(), 'S-00010', 'Kovács és Társa Bt.'), "
            "('S', 'N', CURDATE(), 'S-00011', 'Nagy Kovács Kft.'), "
            "('S', 'N', CURDATE(), 'S-00100', 'Béta Bt.'), "
            "('S', 'N', CURDATE(), 'S-00101', 'Alfa Béta Zrt.'), "
            "('S', 'N', CURDATE(), 'ES-00010', 'Kiss Anna'), "
            "('S', 'N', CURDATE(), 'S-00012', 'kovácsné Ilona'), "
            "('S', 'N', CURDATE(), 'S-01000', 'Árvíztűrő Kft.')");
    }
    // Documents "S-00001" on, every third for "Árvíztűrő Kft.", the others
    // for "Béta Bt.".
    void insertNumbered(int count) {
        testdb::adminExec(
            QString("INSERT INTO szla (szlatip, konyvelve, dat_kiadva, szlastr, ugyfel_nev) "
                    "SELECT 'S', 'N', CURDATE(), CONCAT('S-', LPAD(seq, 5, '0')), "
                    "IF(seq % 3 = 0, 'Árvíztűrő Kft.', 'Béta Bt.') FROM seq_1_to_%1")
                .arg(count));
        // The statistics a table grown over time has: right after the
        // insert the server may still plan with those of the empty table,
        // and then walks the whole table for any start.
        sqlExec("ANALYZE TABLE szla");
    }
    Tfrm_Main& invoices() {
        Tfrm_Main& w = start();
        w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        w.lists().selectView(ViewSzla);
        return w;
    }
    void expectInvoiceNumbers(Tfrm_Main& w,
                              const QList<std::pair<const char*, QStringList>>& cases) {
        QLineEdit* box = w.lists().searchBox(ViewSzla);
        for (const auto& [typed, numbers] : cases) {
            SCOPED_TRACE(typed);
            box->clear();
            typeIntoField(box, QString::fromUtf8(typed));
            QTRY_VERIFY_WITH_TIMEOUT(w.lists().dataset(ViewSzla)->countExact(), 20000);
            EXPECT_EQ(columnValues(w.lists().dataset(ViewSzla), "szlastr"), numbers);
        }
    }
};

} // namespace

TEST(ListspeedPrefix, TheFirstPieceOfAWord) {
    struct Case {
        QString word, lead;
    };
    // Three characters in lower case; none when the word is shorter or a
    // wildcard stands among them.
    const QList<Case> cases = {
        {"ab", ""},    {"Béta", "bét"},   {"ÁRVÍZ", "árv"},  {"a%bcd", ""},
        {"ab_cd", ""}, {"S-0012", "s-0"}, {"C:\\x", "c:\\"}, {"abc%d", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadPiece(c.word), c.lead) << c.word.toStdString();
    EXPECT_EQ(likeStarts("a\\b%"), "a\\\\b%%");
}

TEST_F(PrefixTest, InvoiceSearchFindsTheTextAtTheStartAndFurtherIn) {
    insertMixed();
    Tfrm_Main& w = invoices();
    // Worked out from the fixture: every number or name that holds the text
    // anywhere (case and the acute accent ignored), newest first.
    expectInvoiceNumbers(
        w,
        {
            // "ES-00010" holds it past its start.
            {"S-0001", {"S-00012", "ES-00010", "S-00011", "S-00010"}},
            {"S-0010", {"S-00101", "S-00100"}},
            {"S-0", {"S-01000", "S-00012", "ES-00010", "S-00101", "S-00100", "S-00011", "S-00010"}},
            // At the start of one name, inside another, in lower case.
            {"Kovács", {"S-00012", "S-00011", "S-00010"}},
            {"Béta", {"S-00101", "S-00100"}},
            {"beta", {"S-00101", "S-00100"}},
            // Only ever at the start, or only ever further in.
            {"Alfa", {"S-00101"}},
            {"Árvíz", {"S-01000"}},
            {"Kft.", {"S-01000", "S-00011"}},
            {"zqxw", {}},
        });
}

TEST_F(PrefixTest, ItemSearchFindsEveryWordAtTheStartAndFurtherIn) {
    sqlExec("UPDATE beallit SET cikktorzslatszik = 'I'");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES "
            "('A100', 'Csavar M6'), ('A1000', 'Anyacsavar M6'), ('B200', 'Csavarhúzó'), "
            "('XA100', 'Alátét')");
    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QLineEdit* box = w.lists().searchBox(ViewCikk);
    const QList<std::pair<const char*, QStringList>> cases = {
        {"A100", {"A100", "A1000", "XA100"}},
        {"csavar", {"A100", "A1000", "B200"}},
        {"csavar m6", {"A100", "A1000"}},
        {"Alát", {"XA100"}},
        {"húzó", {"B200"}},
    };
    for (const auto& [typed, codes] : cases) {
        SCOPED_TRACE(typed);
        box->clear();
        typeIntoField(box, QString::fromUtf8(typed));
        QTRY_VERIFY_WITH_TIMEOUT(w.lists().dataset(ViewCikk)->countExact(), 20000);
        EXPECT_EQ(columnValues(w.lists().dataset(ViewCikk), "cikkszam"), codes);
    }
}

TEST_F(PrefixTest, ANumberStartReadsItsRowsNotTheTable) {
    insertNumbered(600);
    Tfrm_Main& w = invoices();
    QLineEdit* box = w.lists().searchBox(ViewSzla);
    TListDataset* d = w.lists().dataset(ViewSzla);
    // "S-0012": S-00120..S-00129, read from the number's index (10 entries
    // and their rows, where reading the table would be 600); "S-00600" alone
    // the same way. "Béta": two rows of every three, newest first, 300 read
    // for the page of 200. Each may read the kind table once beside them.
    checkKeystrokes(box, d, mainDb(),
                    {
                        {"S-001", "2", 40 + kKindTableRows, 10},
                        {"S-0060", "0", 10 + kKindTableRows, 1},
                        {"Bét", "a", 320 + kKindTableRows, 200},
                    });
}

TEST_F(PrefixTest, TheUpgradeStepFillsThePiecesInsideEarlierTexts) {
    insertMixed();
    testdb::adminExec("DELETE FROM kereso_belso");
    QFile step(QStringLiteral(PENNAR_TESTS_DIR "/../schema/upgrade/0810_kereso_belso.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    testdb::runSqlScript(params.database, QString::fromUtf8(step.readAll()));
    Tfrm_Main& w = invoices();
    expectInvoiceNumbers(w, {
                                {"Kft.", {"S-01000", "S-00011"}},
                                {"S-0001", {"S-00012", "ES-00010", "S-00011", "S-00010"}},
                            });
}
