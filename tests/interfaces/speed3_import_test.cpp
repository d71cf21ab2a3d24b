// New items imported many to a statement, the statement sending only the columns the file
// gives: every stored column is what the single-item insert (which sends them all) stores
// for the same values, and what was worked out by hand.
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
