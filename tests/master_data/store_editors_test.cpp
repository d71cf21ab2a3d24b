// The editors over the stores, driven by keys and clicks: text of any kind
// and exact decimals reach the row as typed, and a saved row keeps the
// digits its fields do not show.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/TorzsSzerkeszt.h"
#include "master_data/TorzsVat.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/data/Cikk.h"
#include "master_data/data/Deviza.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace masterdata;

namespace {

// Each test works on freshly loaded settings with Beall.Iras on. The previous global Beall is
// saved and brought back in TearDown, so later tests see it unchanged.
class MasterEditors : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Skips the settings steps when the base set-up has already recorded a failure.
        if (HasFailure())
            return;
        saved_ = Beall;
        Beall = TBeall();
        beallitBetolt();
        Beall.Iras = true;
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
    }
    // Returns "<no row>" when the query yields nothing, so a missing row is not mistaken for an
    // empty value.
    static QString cell(const QString& sql, const QVariantList& values = {}) {
        return sqlStr(sql, values, QStringLiteral("<no row>"));
    }
    // Holds the messages the dialogs show; a rejected dialog prints sink.lastText() in its failure
    // message.
    TestMsgSink sink;

private:
    TBeall saved_;
};

// Clears the field first with select-all and Delete, so text that was already loaded is replaced
// rather than added to. The ASSERT_NE only leaves this helper, not the test.
void typeInto(QWidget* w, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(w);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Keys one by one; letters outside ASCII (accents) carry their text.
    for (const QChar ch : text) {
        // Printable ASCII goes as key codes. Any other character, such as accented letters or "ő",
        // goes as an unknown key carrying its text, so the line edit still inserts it.
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            QTest::keyClick(e, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

// The name holds a quote, a semicolon and a backslash, and it must come back exactly. The
// multiplier is typed with a decimal comma and must be stored as exactly 392.123456, which the SQL
// equality on the column confirms.
TEST_F(MasterEditors, CodeTableDialogSavesHostileTextAndExactMultiplier) {
    const QString name = QStringLiteral("Svájci 'frank'; \\ DROP");
    {
        Tfrm_TorzsSzerkeszt d(devizaSzerkesztDef());
        ASSERT_TRUE(d.load(QVariant()));
        typeInto(d.field("vat"), QStringLiteral("CHF"));
        typeInto(d.field("vat_nev"), name);
        typeInto(d.field("bankszamlaszam"), QStringLiteral("1177301611111111"));
        typeInto(d.field("vatszorzo"), QStringLiteral("392,123456"));
        QTest::mouseClick(d.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted) << sink.lastText().toStdString();
        EXPECT_EQ(d.savedKey().toString(), "CHF");
    }
    auto row = DevizaStore().read(QStringLiteral("CHF"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->vat_nev, name);
    EXPECT_EQ(row->vatszorzo.toString(6), "392.123456");
    EXPECT_EQ(cell(QStringLiteral("SELECT vatszorzo = 392.123456 FROM vat WHERE vat = 'CHF';")),
              "1");

    // Editing the row: the multiplier changes, the untouched name stays.
    {
        Tfrm_TorzsSzerkeszt d(devizaSzerkesztDef());
        ASSERT_TRUE(d.load(QStringLiteral("CHF")));
        EXPECT_EQ(d.text("vatszorzo"), "392,123456");
        typeInto(d.field("vatszorzo"), QStringLiteral("1,5"));
        QTest::mouseClick(d.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        ASSERT_EQ(d.result(), QDialog::Accepted) << sink.lastText().toStdString();
    }
    row = DevizaStore().read(QStringLiteral("CHF"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->vat_nev, name);
    EXPECT_EQ(row->vatszorzo, *Decimal::parse(QStringLiteral("1.5")));
    // Editing updated the CHF row in place. The test itself added only that one row, so the rest
    // of the four already stood in the test database.
    EXPECT_EQ(cell(QStringLiteral("SELECT COUNT(*) FROM vat;")), "4");
}

// With Beall.Alapnetto on, net is the master price. Saving the loaded item without touching it
// must keep all six decimals of the net, even though the field shows fewer.
TEST_F(MasterEditors, ItemSavedUntouchedKeepsItsSixDecimals) {
    Beall.Alapnetto = true;
    Cikk c;
    c.cikkszam = QStringLiteral("P6");
    c.cikkszam_nev = QStringLiteral("Hat tizedes");
    c.mert = QStringLiteral("db");
    c.afakod = 1;
    c.afakulcs = Decimal(27);
    c.netto = *Decimal::parse(QStringLiteral("10.123456"));
    CikkStore().insert(c);

    Tfrm_CikkSzerkeszt dlg;
    ASSERT_TRUE(dlg.load(QStringLiteral("P6")));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("btnOk"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << sink.lastText().toStdString();
    // The VAT of one unit on a forint document: 10 x 0.27 = 2.7, rounded 3;
    // the typed net stays and gross = net + VAT holds on the stored row.
    EXPECT_EQ(
        cell(QStringLiteral("SELECT CONCAT(netto,'/',afa,'/',brutto,'/',brutto = netto + afa) "
                            "FROM cikkszam WHERE cikkszam = 'P6';")),
        "10.123456/3.000000/13.123456/1");
}

// The customer is new (-1), of foreign type with country DE. Ctrl+Return accepts the dialog. The
// discount is typed as "12,5" and must arrive as 12.5. The tax-check column must stay NULL, not
// receive a value.
TEST_F(MasterEditors, CustomerTypedByKeysIsStoredAsTyped) {
    const QString name = QStringLiteral("O'Hara \"Kft.\" \\ Ősz; Űr");
    Tfrm_TorzsUgyfel dlg;
    ASSERT_TRUE(dlg.load(-1, UgyfelTipusKulfoldi, QString(), QStringLiteral("DE")));
    const auto field = [&dlg](const char* name) { return dlg.findChild<QWidget*>(name); };
    typeInto(field("ugyfel_nev"), name);
    typeInto(field("szla_irsz"), QStringLiteral("10115"));
    typeInto(field("szla_varos"), QStringLiteral("Berlin"));
    typeInto(field("szla_cim"), QStringLiteral("Haupt'straße"));
    typeInto(field("kedvezmeny"), QStringLiteral("12,5"));
    QTest::keyClick(&dlg, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << sink.lastText().toStdString();
    const int key = dlg.savedKey();
    ASSERT_GT(key, 0);
    const auto row = UgyfelStore().read(key);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->ugyfel_nev, name);
    EXPECT_EQ(row->szla_cim, QStringLiteral("Haupt'straße"));
    EXPECT_EQ(row->szla_orsz, "DE");
    EXPECT_EQ(row->kedvezmeny, *Decimal::parse(QStringLiteral("12.5")));
    EXPECT_FALSE(row->adoszamellenorizve.has_value());
    EXPECT_EQ(cell(QStringLiteral("SELECT adoszamellenorizve IS NULL FROM ugyfel WHERE ugyfel = ?"),
                   {key}),
              "1");
}
