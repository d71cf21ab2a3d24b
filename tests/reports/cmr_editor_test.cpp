// The CMR editor: box-19 balance and totals, booking, the read-only booked
// note; and the CMR print of both views read back from the PDF.
#include "documents/Cmr.h"
#include "documents/data/CmrStore.h"
#include "main_window/Szolgaltatasok.h"
#include "reports/rptCmr.h"
#include "tests/support/ReportsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Each test starts with notes 1 and 2 (serial numbers 42 and 43); the editor and the print open a
// note by its cmr key.
class CmrTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        sqlExec(QStringLiteral("INSERT INTO cmr (cmr, sorszam, felado1, atvevo_2) VALUES "
                               "(1, 42, 'Feladó Kft.', 'Empfänger GmbH'), (2, 43, '', '')"));
        // Note 1: 17 goods lines; note 2: 18, in two tariff numbers.
        for (int i = 1; i <= 18; ++i) {
            // One loop fills both notes: i up to 17 also adds a line to note 1, with 1 package of
            // 2 kg each, all under 8471.
            if (i <= 17)
                sqlExec(QStringLiteral("INSERT INTO cmr_sor (cmr, sor, cikkszam, cikkszam_nev, db, "
                                       "csomagolas_nev, vtsz, suly) VALUES (1, ?, ?, ?, 1, 'láda', "
                                       "'8471', 2)"),
                        {i, QStringLiteral("CIKK%1").arg(i), QStringLiteral("Áru %1").arg(i)});
            // Odd i gives 8471 and even i gives 8473, so 9 lines each; at 2 packages and 10 kg a
            // line, each tariff group sums to 18 packages and 90 kg.
            sqlExec(QStringLiteral(
                        "INSERT INTO cmr_sor (cmr, sor, cikkszam, cikkszam_nev, db, "
                        "csomagolas_nev, vtsz, suly) VALUES (2, ?, ?, ?, 2, 'raklap', ?, 10)"),
                    {i, QStringLiteral("LONG%1").arg(i), QStringLiteral("Hosszú %1").arg(i),
                     i % 2 ? QStringLiteral("8471") : QStringLiteral("8473")});
        }
        szolgaltatasokRegisztral();
    }
};

// setText alone does not emit editingFinished, so the signal is emitted by hand, as when a user
// leaves the field. A failed ASSERT here returns only from this helper.
void typeIntoField(Tfrm_Cmr& w, const char* col, const QString& v) {
    auto* e = qobject_cast<QLineEdit*>(w.findChild<QWidget*>(QString::fromLatin1(col)));
    ASSERT_NE(e, nullptr) << col;
    e->setText(v);
    emit e->editingFinished();
}

} // namespace

TEST_F(CmrTest, Box19TotalsBookingAndPrint) {
    RecordingPrintOutput out;
    {
        Tfrm_Cmr w(1);
        // Carriage 1000, reductions 100, supplementary 50, other empty.
        typeIntoField(w, "fizetendo_1911", QStringLiteral("1000"));
        typeIntoField(w, "fizetendo_1921", QStringLiteral("100"));
        typeIntoField(w, "fizetendo_1941", QStringLiteral("50"));
        typeIntoField(w, "fizetendo_1951", QString());
        // Typed with a decimal comma; osszesen(2) reads it back as 12.50.
        typeIntoField(w, "fizetendo_1912", QStringLiteral("12,5"));
        EXPECT_EQ(w.egyenleg(1), QStringLiteral("900.00"));
        EXPECT_EQ(w.osszesen(1), QStringLiteral("950.00"));
        EXPECT_EQ(w.osszesen(2), QStringLiteral("12.50"));
        qobject_cast<QCheckBox*>(w.findChild<QWidget*>(QStringLiteral("bermentve_15")))
            ->setChecked(true);
        qobject_cast<QPlainTextEdit*>(w.findChild<QWidget*>(QStringLiteral("kulmegall_20")))
            ->setPlainText(QStringLiteral("Hűtve szállítandó"));
        // A change typed and printed at once is on the print.
        w.findChild<QAction*>(QStringLiteral("aNyomKep"))->trigger();
        w.findChild<QAction*>(QStringLiteral("aKonyvel"))->trigger();
        // The booked box of the note is ticked.
        EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("allapot_konyvelve"))->isChecked());
        // Once booked, the book action is hidden and the amount fields turn read-only.
        EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("aKonyvel"))->isVisible());
        EXPECT_TRUE(
            qobject_cast<QLineEdit*>(w.findChild<QWidget*>(QStringLiteral("fizetendo_1911")))
                ->isReadOnly());
    }
    // Read after the window's scope has closed; balance and totals land in the 1931, 1961 and 1962
    // columns, and both flags are 'I'.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(fizetendo_1931, '/', fizetendo_1961, '/', "
                                    "fizetendo_1962, '/', konyvelve, '/', bermentve_15) FROM cmr "
                                    "WHERE cmr = 1"),
                     QString()),
              QStringLiteral("900.00/950.00/12.50/I/I"));
    // The print action ran once, so exactly one document was recorded.
    ASSERT_EQ(out.docs().size(), 1u);
    const QString pdf = out.lastPdfText();
    // Serial 42 prints as CMR0000042; CIKK17 and Áru 1 show that all 17 lines of note 1 print one
    // by one.
    for (const char* t : {"NEMZETKÖZI FUVARLEVÉL", "INTERNATIONAL CONSIGNEMENT", "CMR0000042",
                          "Feladó Kft.", "Empfänger GmbH", "Hűtve szállítandó",
                          "Bérmentve / freight paid", "950.00", "CIKK17", "Áru 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    // The freight-paid box was ticked, so the other wording must be absent.
    EXPECT_FALSE(pdf.contains(QStringLiteral("freight to be paid")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("QrCmr")));
    // A booked note changes no more, even through the store.
    EXPECT_FALSE(docdata::CmrStore().save(1, {{QStringLiteral("felado1"), QStringLiteral("x")}}));
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT felado1 FROM cmr WHERE cmr = 1"), QString()),
              QStringLiteral("Feladó Kft."));
}

// Note 2 has 18 lines, one over 17, so its print groups lines by tariff number.
TEST_F(CmrTest, AboveSeventeenLinesPrintsTheSummedView) {
    RecordingPrintOutput out;
    EXPECT_TRUE(cmrNyomtat(2, false, msgAskerOver(nullptr)).ok());
    ASSERT_EQ(out.docs().size(), 1u);
    const QString pdf = out.lastPdfText();
    // 18 lines in two tariff numbers: 9 lines of 2 packages and 10 kg each.
    EXPECT_TRUE(pdf.contains(QStringLiteral("8473")));
    // The trailing space keeps LONG10 to LONG18 from matching; the item codes vanish from the
    // grouped view.
    EXPECT_FALSE(pdf.contains(QStringLiteral("LONG1 ")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("18")));
    // 9 lines × 2 packages give 18, and 9 × 10 kg give 90. The PDF text is shown on failure.
    EXPECT_TRUE(pdf.contains(QStringLiteral("90"))) << pdf.toStdString();
}
