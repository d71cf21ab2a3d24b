// Items written by the import are found by the main window's item list exactly as items
// saved one by one: the same search pieces, the same answers to the words typed, and a
// refused unit or a later single save on the same connection loses none.

#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"

#include "foundation/db/ListDataset.h"
#include "interfaces/TorzsImport.h"
#include "main_window/ListSql.h"
#include "master_data/data/Cikk.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <set>

namespace {

using masterdata::Cikk;
using masterdata::CikkStore;

// One item of the file: code, names, product number.
struct ItemRow {
    const char* cikkszam;
    const char* nev;
    const char* nev2;
    const char* termekszam;
};

// Stored before: K0 is renamed by the file, the others come new.
const ItemRow kRows[] = {
    {"K0", "Qwxzörgő hangszóró", "Kétutas", "HX-77"},
    {"K1", "Árvíztűrő tükörfúrógép", "Zsvajc", "PQZ-1"},
    {"K2", "ÁRVÍZTŰRŐ Zúzógép", "", "PQZ-22"},
    {"Kx-Ő31", "Csőbilincs", "Vízvezeték, hosszú", ""},
    {"K4", "Ab", "", "ÖüÓ9"},
};

class ImportSearchTest : public MainwinTestT<DbTest> {
protected:
    void SetUp() override {
        MainwinTestT<DbTest>::SetUp();
        sqlExec("UPDATE beallit SET cikktorzslatszik = 'I'");
        sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('K0', 'Régi név')");
    }
    static QByteArray file() {
        QString text = "cikkszam;cikkszam_nev;cikkszam_nev2;termekszam\n";
        for (const ItemRow& r : kRows)
            text += QStringList{QString::fromUtf8(r.cikkszam), QString::fromUtf8(r.nev),
                                QString::fromUtf8(r.nev2), QString::fromUtf8(r.termekszam)}
                        .join(';') +
                    "\n";
        return text.toUtf8();
    }
    static TorzsEredmeny import() {
        const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(file(), true));
        QStringList all;
        for (const TorzsOszlop& o : csv.oszlopok)
            all << o.nev;
        return torzsImport(TorzsCel::Cikk, csv, all, TorzsModszer::BetoltModosit);
    }
    // The same rows through the item store, one save each (the triggers).
    static void saveOneByOne() {
        const CikkStore store;
        for (const ItemRow& r : kRows) {
            Cikk c = store.read(QString::fromUtf8(r.cikkszam)).value_or(Cikk{});
            const bool stored = !c.cikkszam.isEmpty();
            c.cikkszam = QString::fromUtf8(r.cikkszam);
            c.cikkszam_nev = QString::fromUtf8(r.nev);
            c.cikkszam_nev2 = QString::fromUtf8(r.nev2);
            c.termekszam = QString::fromUtf8(r.termekszam);
            if (c.mert.isEmpty())
                c.mert = "db";
            if (stored)
                store.update(c);
            else
                store.insert(c);
        }
    }
    // "table:piece" of every piece of the item list.
    static std::set<QString> pieces() {
        std::set<QString> out;
        for (const char* table : {"kereso_harmas", "kereso_belso"})
            for (const QSqlRecord& r : sqlRows(
                     QString("SELECT CAST(harmas AS BINARY) FROM %1 WHERE lista = 'C'").arg(table)))
                out.insert(QString(table) + ':' + QString::fromUtf8(r.value(0).toByteArray()));
        return out;
    }
    // Puts the tables back as they were before (the file's items gone, K0
    // under its old name, only the pieces of Before kept, and no text
    // recorded whole, as those records stand for the pieces removed).
    static void restore(const std::set<QString>& before) {
        testdb::adminExec("DELETE FROM kereso_szoveg");
        sqlExec("DELETE FROM cikkszam WHERE cikkszam <> 'K0'");
        sqlExec("UPDATE cikkszam SET cikkszam_nev = 'Régi név', cikkszam_nev2 = '', "
                "termekszam = '' WHERE cikkszam = 'K0'");
        for (const QString& p : pieces())
            if (!before.count(p))
                testdb::adminExec(
                    QString("DELETE FROM %1 WHERE lista = 'C' AND CAST(harmas AS BINARY) = ?")
                        .arg(p.section(':', 0, 0)),
                    {p.section(':', 1).toUtf8()});
    }
    // The words typed into the item list's search box and the items shown,
    // worked out from the rows above: inside a name, a code, the second
    // name and the product number, in other letter case, and words no item
    // holds.
    void searchAsTheListDoes(const char* when) {
        SCOPED_TRACE(when);
        Tfrm_Main& w = start();
        w.lists().selectView(ViewCikk);
        QLineEdit* box = w.lists().searchBox(ViewCikk);
        struct Case {
            const char* typed;
            std::set<QString> found;
        };
        const std::vector<Case> cases = {
            {"xzörg", {"K0"}},         {"QWXZ", {"K0"}},     {"hangszó", {"K0"}},
            {"utas", {"K0"}},          {"x-77", {"K0"}},     {"régi", {}},
            {"víztűrő", {"K1", "K2"}}, {"zúzó", {"K2"}},     {"ükörf", {"K1"}},
            {"svajc", {"K1"}},         {"qz-2", {"K2"}},     {"PQZ", {"K1", "K2"}},
            {"x-ő3", {"Kx-Ő31"}},      {"őbil", {"Kx-Ő31"}}, {"vezeték hossz", {"Kx-Ő31"}},
            {"üó9", {"K4"}},           {"zqxw", {}},         {"bilincs zúzó", {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            box->clear();
            typeIntoField(box, QString::fromUtf8(c.typed));
            EXPECT_EQ(listKeys(w.lists().dataset(ViewCikk)), c.found);
        }
        win.reset();
    }
};

} // namespace

TEST_F(ImportSearchTest, ImportedItemsHaveThePiecesOfItemsSavedOneByOne) {
    const std::set<QString> before = pieces();
    const TorzsEredmeny e = import();
    EXPECT_EQ(e.uj, 4);
    EXPECT_EQ(e.modositott, 1);
    EXPECT_TRUE(e.elutasitott.isEmpty());
    const std::set<QString> imported = pieces();
    searchAsTheListDoes("imported");
    // A few of the pieces by hand: the start of a code is no inner piece,
    // a piece inside a text is both.
    for (const char* p : {"kereso_harmas:kx-", "kereso_harmas:qwx", "kereso_belso:wxz",
                          "kereso_belso:üó9", "kereso_harmas:öüó", "kereso_belso:őbi"})
        EXPECT_TRUE(imported.count(QString::fromUtf8(p))) << p;
    EXPECT_FALSE(imported.count("kereso_belso:kx-"));
    EXPECT_FALSE(imported.count("kereso_belso:qwx"));

    restore(before);
    ASSERT_EQ(pieces(), before);
    saveOneByOne();
    EXPECT_EQ(pieces(), imported);
    searchAsTheListDoes("saved one by one");
}

TEST_F(ImportSearchTest, ARefusedUnitAndALaterSaveKeepEveryPiece) {
    // The server refuses one row the checks let through (as it would a code
    // another workstation stored meanwhile): its unit is written again row
    // by row, and the rows stored keep their pieces.
    testdb::adminExec("CREATE TRIGGER teszt_elutasit BEFORE INSERT ON cikkszam FOR EACH ROW "
                      "IF NEW.cikkszam = 'K2' THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'K2 foglalt'; END IF");
    const TorzsEredmeny e = import();
    EXPECT_EQ(e.uj, 3);
    EXPECT_EQ(e.modositott, 1);
    ASSERT_EQ(e.elutasitott.size(), 1);
    EXPECT_EQ(e.elutasitott.constFirst().sor, 4);
    EXPECT_TRUE(e.elutasitott.constFirst().ok.contains("K2 foglalt"))
        << e.elutasitott.constFirst().ok.toStdString();
    // The connection the import wrote on is left without the mark.
    EXPECT_TRUE(sqlRows("SELECT @pennar_kereso_koteg").constFirst().value(0).isNull());

    // A later single save on the same connection records its own pieces.
    Cikk c;
    c.cikkszam = "M9";
    c.cikkszam_nev = "Jjyqk szelep";
    c.mert = "db";
    CikkStore().insert(c);
    const std::set<QString> after = pieces();
    for (const char* p : {"kereso_harmas:jjy", "kereso_belso:yqk", "kereso_belso:ükö"})
        EXPECT_TRUE(after.count(QString::fromUtf8(p))) << p;
    EXPECT_FALSE(after.count("kereso_harmas:zúz")); // only K2 held it

    Tfrm_Main& w = start();
    w.lists().selectView(ViewCikk);
    QLineEdit* box = w.lists().searchBox(ViewCikk);
    typeIntoField(box, "yqk");
    EXPECT_EQ(listKeys(w.lists().dataset(ViewCikk)), std::set<QString>{"M9"});
    box->clear();
    typeIntoField(box, QString::fromUtf8("víztűrő"));
    EXPECT_EQ(listKeys(w.lists().dataset(ViewCikk)), std::set<QString>{"K1"});
}
