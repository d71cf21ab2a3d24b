// The code-table editor's text fields take no more characters than their
// columns hold, the limit read from the table's description and the
// database: typed text past it is refused key by key and never reaches
// the row.

#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/TorzsZaradek.h"
#include "tests/support/CodeTableFixture.h"
#include "tests/support/EditorKeys.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {

using CodeTableLengths = CodeTableTest;

QLineEdit* lineOf(Tfrm_TorzsSzerkeszt* d, const char* column) {
    return qobject_cast<QLineEdit*>(d->field(QString::fromLatin1(column)));
}

// A new country through the list's "Új sor" command: the code column is
// VARCHAR(3), the name VARCHAR(50).
TEST_F(CodeTableLengths, NewCountryKeepsOnlyWhatItsColumnsHold) {
    Tfrm_TorzsOrszag f(false);
    f.open();
    QString code, name;
    onModal<Tfrm_TorzsSzerkeszt>([&](Tfrm_TorzsSzerkeszt* d) {
        editorteszt::typeOnFocus(lineOf(d, "orszag"), QStringLiteral("xyzw"));
        editorteszt::typeOnFocus(lineOf(d, "orszag_nev"),
                                 QStringLiteral("HosszúnevűHosszúnevűHosszúnevűHosszúnevűHosszúnevű"
                                                "Hosszúnevű"));
        code = lineOf(d, "orszag")->text();
        name = lineOf(d, "orszag_nev")->text();
        d->okClick();
    });
    f.aUj->trigger();
    EXPECT_EQ(code, "XYZ");
    EXPECT_EQ(name, "HosszúnevűHosszúnevűHosszúnevűHosszúnevűHosszúnevű");
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT orszag_nev FROM orszag WHERE orszag = 'XYZ'"), {}),
              "HosszúnevűHosszúnevűHosszúnevűHosszúnevűHosszúnevű");
}

// Other tables' fields, each typed past its limit: the column's width, or
// the shorter length the table's description gives.
TEST_F(CodeTableLengths, FieldsStopAtTheirColumnsWidth) {
    struct Case {
        TorzsSzerkesztDef (*def)();
        const char* column;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        // zaradek.zaradek VARCHAR(30)
        {&zaradekSzerkesztDef, "zaradek", QStringLiteral("Abcdefghij0123456789abcdefghijKLMNO"),
         QStringLiteral("Abcdefghij0123456789abcdefghij")},
        // vtsz.vtsz VARCHAR(25), typed in upper case
        {&vtszSzerkesztDef, "vtsz", QStringLiteral("1234567890abcdefghij12345678"),
         QStringLiteral("1234567890ABCDEFGHIJ12345")},
        // vtsz.vtsz_mert VARCHAR(8)
        {&vtszSzerkesztDef, "vtsz_mert", QStringLiteral("darabszám"), QStringLiteral("darabszá")},
        // szj.szj_tipus VARCHAR(5)
        {&szjSzerkesztDef, "szj_tipus", QStringLiteral("ABCDEFG"), QStringLiteral("ABCDE")},
        // fiztip.fiztip_nev VARCHAR(25), described as 15
        {&fiztipSzerkesztDef, "fiztip_nev", QStringLiteral("Készpénz utánvéttel"),
         QStringLiteral("Készpénz utánvé")},
        // levelszoveg.targysor VARCHAR(255), described as 50
        {&levelSzovegSzerkesztDef, "targysor",
         QStringLiteral("Tárgy: a megrendelt áruk szállítása és a számla kiegyenlítése"),
         QStringLiteral("Tárgy: a megrendelt áruk szállítása és a számla ki")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Tfrm_TorzsSzerkeszt d(c.def());
        ASSERT_TRUE(d.load(QVariant()));
        QLineEdit* e = lineOf(&d, c.column);
        ASSERT_NE(e, nullptr);
        editorteszt::typeOnFocus(e, c.typed);
        EXPECT_EQ(e->text(), c.kept);
    }
}

} // namespace
