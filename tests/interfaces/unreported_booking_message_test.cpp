// What the user reads when an invoice is booked but cannot be reported: its
// number, that it is booked, why it was not sent and how it will be, never
// a document key in place of an error code.
#include "documents/BizParancs.h"
#include "documents/DocumentOutput.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/settings/Beall.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelFeltolt.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/NavDouble.h"
#include "tests/support/OnlineInvoiceFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDialog>

#include <functional>

using namespace navseged;

namespace {

std::string toStdText(const QString& s) {
    return s.toStdString();
}

class UnreportedBookingMessage : public DemoDbTest {
public:
    void SetUp() override {
        DemoDbTest::SetUp();
        saved_ = Beall;
        alapadatok(nav);
        szolgaltatasokRegisztral();
        // Windows are answered as the cases list them; one that came
        // unlisted would be reported.
        windows.start();
    }
    void TearDown() override {
        EXPECT_TRUE(windows.hibak.isEmpty()) << windows.hibak.join("; ").toStdString();
        setDocumentOutput(nullptr);
        Beall = saved_;
        DemoDbTest::TearDown();
    }
    // The service's address answered by nobody: the network is down.
    void offline() {
        quint16 closed;
        {
            NavDouble gone;
            closed = gone.port();
        }
        testdb::adminExec(
            QStringLiteral("UPDATE beallit SET curlindit = ?"),
            {QStringLiteral("http://127.0.0.1:%1/invoiceService/v3/%SERVICE%").arg(closed)});
    }
    QStringList waiting() {
        QStringList out;
        sqlFillList(out, QStringLiteral("SELECT szla FROM vw_pirelkuldendo ORDER BY szla"));
        return out;
    }

    NavDouble nav;
    editorteszt::ModalLepesek windows;
    TestMsgSink sink;
    TBeall saved_;
};

} // namespace

TEST_F(UnreportedBookingMessage, BookedWithoutCredentialsOfflineOrRefused) {
    struct Case {
        const char* what;
        std::function<void(UnreportedBookingMessage&)> arrange;
        const char* reason; // what the message says of why
        bool sent;          // whether any request reached the service
    };
    const Case cases[] = {
        {"no technical user set",
         [](UnreportedBookingMessage&) {
             Beall.Pirel_login.clear();
             Beall.Pirel_pwd.clear();
             Beall.Pirel_xmlsign.clear();
             Beall.Pirel_exchange.clear();
         },
         "Oka: Nincs megadva a NAV Online technikai felhasználó (Rendszer menü, „Tulajdonos "
         "adatai”, „NAV Online” lap).",
         false},
        {"the service refuses the user",
         [](UnreportedBookingMessage& t) {
             t.nav.setFault(NavDouble::Fault::ErrorCode, 0, 401, "INVALID_SECURITY_USER",
                            "tokenExchange");
         },
         "Oka: Hiba a token lekérés közben: INVALID_SECURITY_USER", true},
        {"no network", [](UnreportedBookingMessage& t) { t.offline(); },
         "Oka: Hiba a token lekérés közben: NAV Online szerver nem válaszol (nincs hálózati "
         "kapcsolat, vagy a szerver nem érhető el).",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The credentials of the settings again; the network case comes last.
        navseged::demoIssuerSettings();
        nav.setFault(NavDouble::Fault::None);
        sink.shown.clear();
        c.arrange(*this);
        const qsizetype before = nav.exchanges().size();
        const int k = piszkozat("S", 1, {{"A4-80", 1, 1890, 1}});
        EXPECT_FALSE(szlaKonyvel(k, false));
        EXPECT_EQ(invoiceColumn(k, "konyvelve"), "I");
        const QString szam = invoiceColumn(k, "szlastr");
        ASSERT_FALSE(szam.isEmpty());
        ASSERT_EQ(sink.shown.size(), 1) << toStdText(sink.texts().join(" | "));
        const QString text = sink.lastText();
        EXPECT_TRUE(text.startsWith("A bizonylat könyvelve, száma: " + szam + ".\r\n"))
            << toStdText(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << toStdText(text);
        // No window sends it by itself here: the message names the command.
        EXPECT_TRUE(text.contains("a program magától nem küldi be")) << toStdText(text);
        EXPECT_TRUE(text.contains("„Számlázás” menü „NAV Online feltöltés” parancsával"))
            << toStdText(text);
        EXPECT_FALSE(text.contains("magától újra beküldi")) << toStdText(text);
        // The key is not shown as if it were an error code.
        EXPECT_FALSE(text.contains("(" + QString::number(k) + ")")) << toStdText(text);
        EXPECT_TRUE(waiting().contains(QString::number(k)));
        EXPECT_EQ(nav.exchanges().size() > before, c.sent);
    }
}

// Cancelling an invoice never reported while the network is down: both
// documents are booked and both wait for sending, and the message says so.
TEST_F(UnreportedBookingMessage, OfflineCancelSaysBothAreBookedAndWait) {
    const int s = konyvelt("S", 1, {{"A4-80", 1, 1890, 1}});
    sqlExec(QStringLiteral("UPDATE szla SET kellpirel = 'I' WHERE szla = ?"), {s});
    offline();
    // The cancelling document opens in the editor; the user closes it.
    windows.add(QStringLiteral("frm_Mozgas"),
                [](QDialog&) { editorteszt::pressKeyOnFocus(Qt::Key_Escape); });
    const int w = szlaSztornoz(s);
    ASSERT_GT(w, 0) << toStdText(sink.texts().join(" | "));
    EXPECT_TRUE(windows.kesz());
    EXPECT_EQ(invoiceColumn(w, "konyvelve"), "I");
    EXPECT_EQ(invoiceColumn(s, "storno"), "I");
    ASSERT_EQ(sink.shown.size(), 1) << toStdText(sink.texts().join(" | "));
    const QString text = sink.lastText();
    EXPECT_TRUE(text.startsWith("Mindkét bizonylat könyvelve: " + invoiceColumn(w, "szlastr") +
                                " és az eredeti számla " + invoiceColumn(s, "szlastr") + "."))
        << toStdText(text);
    EXPECT_TRUE(text.contains("NAV Online szerver nem válaszol")) << toStdText(text);
    EXPECT_TRUE(text.contains("Mindkettő a beküldendők között vár")) << toStdText(text);
    EXPECT_FALSE(text.contains("nincs feltöltve")) << toStdText(text);
    EXPECT_EQ(waiting(), (QStringList{QString::number(s), QString::number(w)}));
}
