// The document editor as its user works it: the kinds booked directly from
// the editor's "Könyvel" and those that pass the online pre-send check, and
// the clauses window's help key.

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/Zaradek.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/OutputScriptedOutput.h"
#include "tests/support/ToolBarClick.h"

#include <QApplication>
#include <QtTest/QTest>

using namespace doctest;

namespace {

class FidelityEditor : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
    }
    ScriptedOutput out_;
};

} // namespace

// "Könyvel" books a voucher ("D") and the invoice whose dates stay editable
// ("K") directly: no voucher rule is asked (a line of VAT code 1 and a
// payment type other than cash or transfer pass) and no pre-send check runs.
// An invoice ("S") is reported, so it passes the pre-send check first; a
// check that answers 0 or more stops the booking with its message.
TEST_F(FidelityEditor, KonyvelBooksVouchersDirectlyAndChecksReportedKinds) {
    struct Case {
        const char* kind;
        int checkAnswer;   // what the pre-send check answers
        bool checked;      // the pre-send check ran
        bool booked;       // the document is booked afterwards
        const char* shown; // the message shown, "" none
    };
    const Case cases[] = {
        {"D", 0, false, true, ""},
        {"K", 0, false, true, ""},
        {"S", 3, true, false, "Hiányzik a vevő adószáma."},
        {"S", -1, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestMsgSink sink;
        // Payment type 2 is neither cash nor transfer of the voucher rule.
        const int key = piszkozat(QString::fromLatin1(c.kind), 1, {{"A1", 2, 500}});
        sqlExec(QStringLiteral("UPDATE szla SET fiztip = (SELECT MIN(fiztip) FROM fiztip "
                               "WHERE pirel NOT IN ('CASH', 'TRANSFER')) WHERE szla = ?"),
                {key});
        bool checked = false;
        out_.onPirelEllenoriz = [&](int) -> Result<void> {
            checked = true;
            if (c.checkAnswer >= 0)
                return Failure(QString::fromUtf8(c.shown));
            return {};
        };
        Tfrm_Mozgas w(QString::fromLatin1(c.kind), key);
        EXPECT_TRUE(w.betolt().ok());
        w.show();
        QApplication::setActiveWindow(&w);
        bulkseged::clickAction(&w, "aKonyvel");
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(headerreads::bookedNow(key), c.booked);
        // The editor shows the state: a booked document cannot be booked again.
        EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("aKonyvel"))->isEnabled(), !c.booked);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.shown));
        w.bezar();
    }
}

// F1 in the clauses window opens the clauses' chapter of the online help
// through the main window; the window stays open.
TEST_F(FidelityEditor, ClausesWindowOpensItsHelpOnF1) {
    MainwinFakeServices services;
    const int key = piszkozat("S", 1, {{"A1", 1, 1000}});
    Tfrm_Zaradek z(key);
    z.show();
    QApplication::setActiveWindow(&z);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&z));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                : static_cast<QWidget*>(&z),
                    Qt::Key_F1);
    EXPECT_EQ(services.helpPages,
              QStringList{QStringLiteral("prgdocs/index.php?prg=5&fejezet=5&alfejezet=8")});
    EXPECT_TRUE(z.isVisible());
}
