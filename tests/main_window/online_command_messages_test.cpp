// The online invoice commands of the main window as a user runs them on the selected row: the
// report and status commands of the invoice list, the own-invoice and received-invoice downloads
// and the customer list's tax number check show their questions and messages word for word and
// in order, and a "Nem" or a failure leaves the documents and the stored download day as they
// were.
#include "documents/DocumentOutput.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpStr.h"
#include "main_window/ListController.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSqlRecord>
#include <QToolButton>

// Readable texts in failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace navseged;

class OnlineCommandMessages : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        // The owner's credentials and the service's address as the
        // start-up reads them.
        const NavDouble::User u = navUser();
        nav.addUser(u);
        testdb::adminExec("UPDATE tulajdonos SET pirel_login = ?, pirel_pwd = ?, "
                          "pirel_xmlsign = ?, pirel_exchange = ?",
                          {u.login, u.password, u.signKey, u.exchangeKey});
        testdb::adminExec("UPDATE beallit SET curlindit = ?", {nav.urlTemplate()});
    }
    void TearDown() override {
        win.reset();
        setDocumentOutput(nullptr);
        MainwinDemoTest::TearDown();
    }
    // The main window shown, its status poll stopped so that only the
    // commands reach the service, the user an administrator reporting
    // from this workstation.
    void startWindow() {
        start();
        frm_Main = win.get();
        if (auto* poll = win->findChild<QTimer*>(QStringLiteral("PirelTimer")))
            poll->stop();
        Beall.Rendszergazda = true;
        Beall.Pirelserver = false;
        Beall.Pdfszla = false;
        Beall.Pirelutvonal = dir.filePath(QStringLiteral("pirel"));
        Beall.Adoszam8 = navUser().taxNumber;
    }
    // The command as a menu of the menu bar holds it, also in a submenu,
    // chosen there.
    void run(const char* name) {
        QAction* action = inMenus(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name << " is on a menu";
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    // A click on the command's button of the tool bar of the list of View.
    void clickTool(int view, const char* name) {
        QToolButton* button = nullptr;
        for (QToolButton* b : win->lists().panel(view)->findChildren<QToolButton*>())
            if (b->defaultAction() != nullptr &&
                b->defaultAction()->objectName() == QLatin1String(name) && b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr) << name << " is on the list's tool bar";
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int manageCalls() const { return serviceCalls(nav, "manageInvoice"); }

    NavDouble nav;
};

// The report and status commands on a booked invoice and on a draft, step by step: what the user
// is asked or told, the answer given, and what the document and the service hold afterwards.
TEST_F(OnlineCommandMessages, ReportAndStatusCommandsOnTheSelectedInvoice) {
    nav.setOutcome(NavDouble::Outcome::Done);
    startWindow();
    const int booked = konyvelt("S", 1, {{"A4-80", 2, 1890, 0}});
    const int draft = piszkozat("S", 1, {{"A4-80", 1, 1890, 0}});
    ASSERT_GT(booked, 0);
    ASSERT_GT(draft, 0);

    const QString resend = "A számla egyszer már küldve lett. Megpróbálod újraküldeni?";
    const QString bookToo = "A feltöltéskor a számla zárása is megtörténik. Folytatod?";
    struct Step {
        const char* name;
        bool onDraft;
        const char* command;
        QList<int> answers;
        QStringList shown;
        MsgIcon icon; // of the last box shown
        int reports;  // manageInvoice requests the service took so far
        const char* booked;
        const char* nav1;
        const char* nav2;
    };
    const Step steps[] = {
        {"the first report", false, "aPirel", {}, {}, MsgIcon::None, 1, "I", "OK", ""},
        {"a resend refused",
         false,
         "aPirel",
         {IdNo},
         {resend},
         MsgIcon::Question,
         1,
         "I",
         "OK",
         ""},
        {"the status asked", false, "aPirelStatusz", {}, {}, MsgIcon::None, 1, "I", "OK", "DONE"},
        {"a report of a processed invoice",
         false,
         "aPirel",
         {},
         {"A számla már fel lett töltve, be lett fogadva."},
         MsgIcon::Error,
         1,
         "I",
         "OK",
         "DONE"},
        {"the status of a processed invoice",
         false,
         "aPirelStatusz",
         {},
         {"Ez a számla már fel lett dolgozva."},
         MsgIcon::Error,
         1,
         "I",
         "OK",
         "DONE"},
        {"the status of a draft",
         true,
         "aPirelStatusz",
         {},
         {"Ez a számla még nincs feltöltve."},
         MsgIcon::Error,
         1,
         "N",
         "",
         ""},
        {"a draft's report declined",
         true,
         "aPirel",
         {IdNo},
         {bookToo},
         MsgIcon::Question,
         1,
         "N",
         "",
         ""},
        {"a draft booked and reported",
         true,
         "aPirel",
         {IdYes},
         {bookToo},
         MsgIcon::Question,
         2,
         "I",
         "OK",
         ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int key = s.onDraft ? draft : booked;
        select(ViewSzla, key, "szla");
        sink.shown.clear();
        sink.answers = s.answers;
        run(s.command);
        EXPECT_EQ(sink.texts(), s.shown);
        if (!s.shown.isEmpty()) {
            EXPECT_EQ(sink.shown.last().icon, s.icon);
            if (s.icon == MsgIcon::Question) {
                EXPECT_EQ(sink.shown.last().caption, "Megerősítés");
            }
        }
        EXPECT_EQ(manageCalls(), s.reports);
        EXPECT_EQ(invoiceColumn(key, "konyvelve"), s.booked);
        EXPECT_EQ(invoiceColumn(key, "nav1"), s.nav1);
        EXPECT_EQ(invoiceColumn(key, "nav2"), s.nav2);
    }
}

// "Saját számla letöltés": the number is asked in its dialog, the invoice the service holds is
// kept and shown selected in the invoice list; asked again, the number is refused with its
// reason and nothing is made twice.
TEST_F(OnlineCommandMessages, OwnInvoiceDownloadAsksTheNumberAndRefusesOneThatIsHere) {
    QFile sample(navSchemasDir() + "/data-samples/Belfoldi_termekertekesites.xml");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(sample.readAll());
    xml.replace("<invoiceNumber>2021/000123</invoiceNumber>",
                "<invoiceNumber>SAJAT-7</invoiceNumber>");
    xml.replace("<base:taxpayerId>99999999</base:taxpayerId>",
                "<base:taxpayerId>12345676</base:taxpayerId>");
    nav.addHeldInvoice(xml.toUtf8());
    startWindow();
    const auto count = [] {
        return sqlInt("SELECT COUNT(*) FROM szla WHERE szlastr = 'SAJAT-7'", {}, -1);
    };

    struct Case {
        const char* name;
        QStringList shown;
        int documents;
    };
    const Case cases[] = {
        {"a number the service holds", {}, 1},
        {"the same number again", {"Számla már létezik a rendszerben."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win->lists().selectView(ViewSzla);
        QStringList asked;
        onModal<Tfrm_InpStr>([&asked](Tfrm_InpStr* d) {
            asked << d->windowTitle();
            d->field()->selectAll();
            QTest::keyClicks(d->field(), QStringLiteral("SAJAT-7"));
            QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        sink.shown.clear();
        dropDownCommand(win->lists().panel(ViewSzla), "NAV Online", "aSajatSzamla");
        EXPECT_EQ(asked, QStringList{"Számlaszám"});
        EXPECT_EQ(sink.texts(), c.shown);
        EXPECT_EQ(count(), c.documents);
    }
    // The new document is an editable own invoice.
    const int made = sqlInt("SELECT szla FROM szla WHERE szlastr = 'SAJAT-7'", {}, 0);
    ASSERT_GT(made, 0);
    EXPECT_EQ(invoiceColumn(made, "szlatip"), "K");
}

// "Betöltés" of the received invoices: the question between two 30-day windows, answered "Igen"
// then "Nem", and a window the service fails, which is told with its days and keeps the stored
// day where it was.
TEST_F(OnlineCommandMessages, ReceivedInvoiceDownloadAsksBetweenWindowsAndTellsAFailure) {
    startWindow();
    const QDate today = serverDate();
    const auto stored = [] {
        const QList<QSqlRecord> rows = sqlRows("SELECT szlabetoltve FROM beallit", {});
        return rows.isEmpty() ? QDate() : rows.first().value(0).toDate();
    };
    const auto day = [](const QDate& d) { return d.toString("yyyy.MM.dd"); };

    // 90 days ago: the first window ends 61 days ago, the second 31 days ago.
    sqlExec("UPDATE beallit SET szlabetoltve = ?", {today.addDays(-90)});
    sink.shown.clear();
    sink.answers = {IdYes, IdNo};
    win->lists().selectView(ViewBejovo);
    clickTool(ViewBejovo, "aPirelBejovo");
    EXPECT_EQ(
        sink.texts(),
        (QStringList{"Számlák betöltése " + day(today.addDays(-61)) + "-ig kész. Folytatod?",
                     "Számlák betöltése " + day(today.addDays(-32)) + "-ig kész. Folytatod?"}));
    for (const MsgRequest& r : sink.shown)
        EXPECT_EQ(r.caption, "Folytatás");
    EXPECT_EQ(stored(), today.addDays(-32));
    EXPECT_FALSE(win->progressBar()->isVisible());

    // The service refuses the digest: the window's days and the service's
    // code are told, and the stored day stays.
    nav.setFault(NavDouble::Fault::ErrorCode, 0, 500, "OPERATION_FAILED", "queryInvoiceDigest");
    sink.shown.clear();
    sink.answers = {};
    win->lists().selectView(ViewBejovo);
    clickTool(ViewBejovo, "aPirelBejovo");
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    const QString told = sink.shown.first().text;
    const QString fixed = "A számlák letöltése " + day(today.addDays(-33)) + " és " +
                          day(today.addDays(-3)) +
                          " között nem fejeződött be, a következő betöltés innen folytatja:\r\n";
    EXPECT_TRUE(told.startsWith(fixed)) << told.toStdString();
    EXPECT_TRUE(told.contains("OPERATION_FAILED")) << told.toStdString();
    EXPECT_EQ(sink.shown.first().icon, MsgIcon::Error);
    EXPECT_EQ(stored(), today.addDays(-32));
}

// "Adószám" on the selected customer: a valid number is confirmed and its registered address
// taken; a number the service does not know is told with the query's reason, and the address
// stays.
TEST_F(OnlineCommandMessages, TaxNumberCheckOfTheSelectedCustomer) {
    NavDouble::Taxpayer tp;
    tp.name = "ALFA IRODATECHNIKA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG";
    NavDouble::Address hq;
    hq.postalCode = "1052";
    hq.city = "BUDAPEST";
    hq.streetName = "VÁCI";
    hq.publicPlaceCategory = "UTCA";
    hq.number = "10";
    tp.addresses = {hq};
    nav.addTaxpayer("23456787", tp);
    startWindow();
    const auto postalCode = [] {
        return sqlStr("SELECT szla_irsz FROM ugyfel WHERE ugyfel = 1", "?");
    };

    struct Case {
        const char* name;
        const char* taxNumber;
        const char* shownStart; // the box's text starts so
        MsgIcon icon;
        const char* postalCode; // afterwards; "9999" before each case
    };
    const Case cases[] = {
        {"a registered taxpayer", "23456787-2-41", "Adószám rendben.", MsgIcon::Information,
         "1052"},
        {"an unknown number", "11111111-2-41", "Hibás adószám, vagy hiba a lekérdezés közben.",
         MsgIcon::Error, "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sqlExec("UPDATE ugyfel SET adoszam = ?, szla_irsz = '9999' WHERE ugyfel = 1",
                {QString::fromUtf8(c.taxNumber)});
        select(ViewVevo, 1, "ugyfel");
        sink.shown.clear();
        clickTool(ViewVevo, "aAdoszam");
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_TRUE(sink.shown.first().text.startsWith(QString::fromUtf8(c.shownStart)))
            << sink.shown.first().text.toStdString();
        EXPECT_EQ(sink.shown.first().icon, c.icon);
        EXPECT_EQ(postalCode(), c.postalCode);
    }
}

} // namespace
