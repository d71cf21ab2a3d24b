// New items imported many to a statement, the statement sending only the columns the file
// gives: every stored column is what the single-item insert (which sends them all) stores
// for the same values, and what was worked out by hand; a large unit with rows refused by the
// checks and by the server loses no other row.
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "interfaces/TorzsImport.h"
#include "master_data/CikkAlap.h"
#include "master_data/data/Cikk.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlRecord>

namespace {

class Speed3Import : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A new item's defaults: a unit and a VAT code other than the table's own.
        Beall.Alapmert = QStringLiteral("kg");
        Beall.Alapafakod = 1;
    }
    void TearDown() override {
        Beall = TBeall{};
        DbTest::TearDown();
    }
    // Every column of the item but its creation time, as the server gives it as text.
    static QMap<QString, QString> row(const QString& code) {
        QMap<QString, QString> out;
        const auto rows =
            sqlRows(QStringLiteral("SELECT * FROM cikkszam WHERE cikkszam = ?"), {code});
        if (rows.isEmpty())
            return out;
        const QSqlRecord& r = rows.constFirst();
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i) != QLatin1String("letrehozva"))
                out.insert(r.fieldName(i),
                           r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
        return out;
    }
    TestMsgSink sink;
};

TEST_F(Speed3Import, NewItemsStoreEveryColumnAsTheSingleInsertDoes) {
    const QByteArray file = "cikkszam;cikkszam_nev;netto;afa;brutto;vtsz\r\n"
                            "U1;\xc3\x9ajalma;100;27;127;08081000\r\n"
                            "U2;K\xc3\xb6rte 'kem\xc3\xa9ny';10,5;2,835;13,335;\r\n";
    const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(file, true));
    const TorzsEredmeny e = torzsImport(
        TorzsCel::Cikk, csv, {"cikkszam", "cikkszam_nev", "netto", "afa", "brutto", "vtsz"},
        TorzsModszer::BetoltModosit);
    ASSERT_TRUE(e.hiba.isEmpty()) << e.hiba.toStdString();
    ASSERT_EQ(e.uj, 2);
    ASSERT_TRUE(e.elutasitott.isEmpty());

    // The first row by hand: the file's six columns, the unit and the VAT code (and its
    // rate, 27 %) of the settings, every other column the table's default.
    QMap<QString, QString> u1;
    for (const char* zero :
         {"netto1", "afa1", "brutto1", "netto2", "afa2", "brutto2", "netto3", "afa3", "brutto3",
          "netto4", "afa4", "brutto4", "nyilv_ar", "kisker_ar", "suly"})
        u1.insert(zero, "0.000000");
    for (const char* no : {"torolve", "eloleg", "osszarmegad", "tm", "fiktiv", "kozv_szolgaltatas",
                           "neta", "csomszer_forg_hoz", "reszenkent_forg_hoz", "jovedeki",
                           "termdijas", "eprdijas", "figyelmeztet"})
        u1.insert(no, "N");
    for (const char* empty : {"cikkszam_nev2", "termekszam", "kategoria", "szarmazas", "megjegyzes",
                              "kodtipus", "gariido", "gariszoveg"})
        u1.insert(empty, "");
    for (const char* none : {"ugyfel", "kulonb_szer_szab", "csomagolas"})
        u1.insert(none, "0");
    for (const char* stock : {"db", "foglalva", "bizomanyban"})
        u1.insert(stock, "0.000");
    u1.insert("ujcikkszam", "NULL");
    u1.insert("figy_szoveg", "NULL");
    u1.insert("cikkszam", "U1");
    u1.insert("cikkszam_nev", QString::fromUtf8("Újalma"));
    u1.insert("netto", "100.000000");
    u1.insert("afa", "27.000000");
    u1.insert("brutto", "127.000000");
    u1.insert("vtsz", "08081000");
    u1.insert("mert", "kg");
    u1.insert("afakod", "1");
    u1.insert("afakulcs", "27.00");
    EXPECT_EQ(row("U1"), u1);

    // The same rows through the single-item insert, under other codes: column by column the
    // same but the code.
    struct Single {
        const char *code, *file, *name, *netto, *afa, *brutto, *vtsz;
    };
    for (const Single& s : {Single{"R1", "U1", "Újalma", "100", "27", "127", "08081000"},
                            Single{"R2", "U2", "Körte 'kemény'", "10.5", "2.835", "13.335", ""}}) {
        SCOPED_TRACE(s.code);
        masterdata::Cikk c;
        cikkAlapBeallit(c);
        c.cikkszam = QString::fromLatin1(s.code);
        c.cikkszam_nev = QString::fromUtf8(s.name);
        c.netto = *Decimal::parse(s.netto);
        c.afa = *Decimal::parse(s.afa);
        c.brutto = *Decimal::parse(s.brutto);
        if (*s.vtsz != 0)
            c.vtsz = QString::fromLatin1(s.vtsz);
        masterdata::CikkStore().insert(c);
        QMap<QString, QString> imported = row(s.file), single = row(s.code);
        ASSERT_FALSE(imported.isEmpty());
        ASSERT_FALSE(single.isEmpty());
        imported.remove("cikkszam");
        single.remove("cikkszam");
        EXPECT_EQ(imported, single);
    }
    EXPECT_EQ(row("U2").value("cikkszam_nev"), QString::fromUtf8("Körte 'kemény'"));
    EXPECT_EQ(row("U2").value("brutto"), "13.335000");
    EXPECT_EQ(row("U2").value("vtsz"), "");
}

} // namespace

// A file of 1,203 new items, written in one unit of many statements: a row the checks refuse
// (its price no number), a row the server refuses in the unit's third statement (as it would a
// code another workstation stored meanwhile), an empty key and a row for an existing item.
// The refusals name their lines and reasons, and every other row is stored as the file gives
// it: the statements of the unit that the server took are written again, the refused one row by
// row.
TEST_F(Speed3Import, RefusedRowsOfALargeUnitLoseNothingElse) {
    testdb::adminExec("CREATE TRIGGER teszt_elutasit BEFORE INSERT ON cikkszam FOR EACH ROW "
                      "IF NEW.cikkszam = 'N1100' THEN "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'N1100 foglalt'; END IF");
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev, netto) VALUES ('R0', 'Régi', 5)");
    QByteArray file = "cikkszam;cikkszam_nev;netto\r\n";
    for (int i = 1; i <= 1200; ++i)
        file += "N" + QByteArray::number(i) + ";T\xe9tel " + QByteArray::number(i) + ";" +
                (i == 7 ? QByteArray("h\xe9t") : QByteArray::number(i) + ",5") + "\r\n";
    file += ";Kulcs n\xe9lk\xfcl;1\r\nR0;\xdaj n\xe9v;6\r\nN1201;Utols\xf3;0,25\r\n";
    const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(file, false));
    const TorzsEredmeny e = torzsImport(TorzsCel::Cikk, csv, {"cikkszam", "cikkszam_nev", "netto"},
                                        TorzsModszer::BetoltModosit);
    ASSERT_TRUE(e.hiba.isEmpty()) << e.hiba.toStdString();
    // 1 201 new rows in the file, less line 8 (N7) and line 1101 (N1100).
    EXPECT_EQ(e.uj, 1199);
    EXPECT_EQ(e.modositott, 1);
    ASSERT_EQ(e.elutasitott.size(), 3);
    EXPECT_EQ(e.elutasitott[0].sor, 8);
    EXPECT_EQ(e.elutasitott[0].ok, QString::fromUtf8("[netto] nem szám: „hét”"));
    EXPECT_EQ(e.elutasitott[1].sor, 1202);
    EXPECT_EQ(e.elutasitott[1].ok, "hiányzik a kulcs [cikkszam]");
    // The server's refusal comes when the unit is written, after the file is read.
    EXPECT_EQ(e.elutasitott[2].sor, 1101);
    EXPECT_TRUE(e.elutasitott[2].ok.contains("N1100 foglalt")) << e.elutasitott[2].ok.toStdString();
    const QStringList text = torzsEredmenySzoveg(TorzsCel::Cikk, e);
    EXPECT_TRUE(text.contains("Új cikkek száma: 1199"));
    EXPECT_TRUE(text.contains("Hibás, be nem töltött sorok száma: 3"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("8. sor: [netto] nem szám: „hét”")));
    EXPECT_TRUE(text.contains("N1201;Utolsó"));
    // The stored items: every new code but N7 and N1100, each with its own name and price.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM cikkszam WHERE cikkszam LIKE 'N%'", -1), 1199);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM cikkszam WHERE cikkszam IN ('N7', 'N1100')", -1), 0);
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM cikkszam WHERE cikkszam LIKE 'N%' AND "
                     "(cikkszam_nev <> CONCAT('Tétel ', SUBSTRING(cikkszam, 2)) OR "
                     "netto <> SUBSTRING(cikkszam, 2) + 0.5) AND cikkszam <> 'N1201'",
                     -1),
              0);
    EXPECT_EQ(row("N1099").value("netto"), "1099.500000");
    EXPECT_EQ(row("N1101").value("cikkszam_nev"), QString::fromUtf8("Tétel 1101"));
    EXPECT_EQ(row("N1201").value("netto"), "0.250000");
    EXPECT_EQ(row("R0").value("cikkszam_nev"), QString::fromUtf8("Új név"));
    EXPECT_EQ(row("R0").value("netto"), "6.000000");
    // The search pieces of rows written again after the refusal are kept.
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM kereso_harmas WHERE lista = 'C' AND harmas = 'n12'", -1),
              1);
}
