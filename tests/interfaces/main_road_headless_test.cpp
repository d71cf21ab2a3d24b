// The main road, headless: the program starts on the demo database, a new
// invoice for a demo customer gets two lines from the item picker, the
// editor books it (which stores its PDF copy and reports it to the service
// double), and the main window's status poll follows the report to DONE.

#include "tests/support/MainWindowFixture.h"
#include "tests/support/OnlineInvoiceFixture.h"

#include "documents/DocumentOutput.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "main_window/Actions.h"
#include "main_window/Main.h"
#include "main_window/Szolgaltatasok.h"
#include "reports/rptSzla.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NavDouble.h"
#include "tests/support/TestDb.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace navseged;

class OnlineE2eTest : public MainwinDemoTest {
protected:
    void TearDown() override {
        win.reset();
        setDocumentOutput(nullptr);
        MainwinDemoTest::TearDown();
    }

    NavDouble nav;
};

TEST_F(OnlineE2eTest, NewInvoiceIsBookedCopiedReportedAndDone) {
    // The owner's online invoice credentials as the start-up reads them.
    const NavDouble::User u = navUser();
    nav.addUser(u);
    nav.setOutcome(NavDouble::Outcome::Done, 1);
    testdb::adminExec("UPDATE tulajdonos SET pirel_login = ?, pirel_pwd = ?, pirel_xmlsign = ?, "
                      "pirel_exchange = ?",
                      {u.login, u.password, u.signKey, u.exchangeKey});
    testdb::adminExec("UPDATE beallit SET curlindit = ?", {nav.urlTemplate()});

    // The fixture registered the program's services as the program does at
    // start-up, the status poll's query among them.
    Tfrm_Main& w = startUnshown();
    ASSERT_FALSE(HasFailure()) << sink.texts().join(" | ").toStdString();
    ASSERT_EQ(Beall.Pirel_login, u.login);
    Beall.Rendszergazda = true;
    Beall.Pdfszla = true;
    Beall.PdfPath = dir.filePath("pdf");
    Beall.Pirelutvonal = dir.filePath("pirel");
    Beall.Pirelserver = false;
    Beall.Adoszam8 = onlyDigits(sqlStr("SELECT adoszam FROM tulajdonos", "")).left(8);
    ASSERT_EQ(Beall.Adoszam8, u.taxNumber);
    ASSERT_TRUE(pirelCurlEllenoriz().ok());

    // A new invoice for demo customer 1, two lines from the item picker.
    const int szla = szlaLetrehoz("S", 1, false);
    ASSERT_GT(szla, 0);
    Tfrm_Mozgas ed("S", szla);
    EXPECT_TRUE(ed.betolt().ok());
    // Each item's code typed into the picker's search, then Enter; each
    // line's quantity typed over the proposed one, then "OK"; the picker
    // closed after the second line. No other window opens on the way.
    editorteszt::ModalLepesek lepesek;
    const auto mennyiseg = [](QDialog& d) {
        editorteszt::typeOnFocus(QStringLiteral("2"));
        QTest::mouseClick(d.findChild<QPushButton*>("ok"), Qt::LeftButton);
    };
    for (const QString code : {"A4-80", "TOLL-KEK"}) {
        lepesek.add(QStringLiteral("frm_CikkValaszt"),
                    [code](QDialog&) { editorteszt::typeOverAndEnter(code); });
        lepesek.add(QStringLiteral("frm_InpSzamSzoveg"), mennyiseg);
    }
    lepesek.add(QStringLiteral("frm_CikkValaszt"),
                [](QDialog&) { editorteszt::pressKeyOnFocus(Qt::Key_Escape); });
    lepesek.start();
    ed.ujSorok();
    EXPECT_TRUE(lepesek.kesz());
    ASSERT_EQ(ed.sorCount(), 2);
    ASSERT_TRUE(ed.FejMent());

    // Booking from the editor: the pre-send check, the booking, the report.
    ed.konyvel();
    EXPECT_EQ(invoiceColumn(szla, "konyvelve"), "I") << sink.texts().join(" | ").toStdString();
    EXPECT_FALSE(ed.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled());
    EXPECT_EQ(invoiceColumn(szla, "nav1"), "OK");
    ASSERT_EQ(nav.transactions().size(), 1);
    EXPECT_EQ(nav.transactions().first().schemaErrors, "");
    EXPECT_EQ(nav.transactions().first().invoiceNumber, invoiceColumn(szla, "szlastr"));

    // The PDF copy of the booked invoice.
    const Result<QString> pdf = szlaPdfUtvonal(szla);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();
    EXPECT_TRUE(QFile::exists(pdf.value())) << pdf.value().toStdString();
    EXPECT_EQ(sqlInt("SELECT COUNT(*) FROM szla_pdf WHERE szla = ?", {szla}, -1), 1);

    // The main window's poll asks until the service has finished; each tick
    // first learns off the window's thread that the service answers, and
    // asks then.
    w.findChild<QTimer*>("PirelTimer")->setInterval(120000);
    w.PirelTick();
    QTRY_COMPARE_WITH_TIMEOUT(invoiceColumn(szla, "nav2"), QStringLiteral("PROCESSING"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QTimer*>("PirelTimer")->isActive(), 20000);
    w.PirelTick();
    QTRY_COMPARE_WITH_TIMEOUT(invoiceColumn(szla, "nav2"), QStringLiteral("DONE"), 20000);
    w.findChild<QTimer*>("PirelTimer")->stop();
    EXPECT_EQ(nav.transactions().size(), 1);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
}
