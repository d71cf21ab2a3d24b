// The document layer's output: installed once at start-up, and the editor's
// print, delivery-note, booking and CMR commands reach the installed one with
// the document the user has open.
#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "main_window/Actions.h"
#include "main_window/ProgramDocumentOutput.h"
#include "main_window/Szolgaltatasok.h"
#include "tests/support/DocumentSettingsFixture.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// What reached the output, one text per call: "routine(document, flags…)".
class RecordingOutput : public DocumentOutput {
public:
    RecordingOutput() { setDocumentOutput(this); }
    ~RecordingOutput() override { setDocumentOutput(nullptr); }
    RecordingOutput(const RecordingOutput&) = delete;
    RecordingOutput& operator=(const RecordingOutput&) = delete;

    void szlaNyomtat(int szla, bool printDirectly, bool pdf) override {
        calls << QStringLiteral("SzlaNyomtat(%1,%2,%3)").arg(szla).arg(printDirectly).arg(pdf);
    }
    void szallevNyomtat(int szla, bool print) override {
        calls << QStringLiteral("SzallevNyomtat(%1,%2)").arg(szla).arg(print);
    }
    void SzlaCmrKeszit(int szla) override {
        calls << QStringLiteral("SzlaCmrKeszit(%1)").arg(szla);
    }
    Result<void> PirelEllenoriz(int szla) override {
        calls << QStringLiteral("PirelEllenoriz(%1)").arg(szla);
        return Failure(QStringLiteral("Hiányzó vevő adószám"));
    }

    QStringList calls;
};

// Clicks the tool button that carries the editor's command.
void clickCommand(QWidget& editor, const char* name) {
    auto* action = editor.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    QWidget* button = nullptr;
    for (QToolBar* bar : editor.findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(action))
            button = w;
    ASSERT_NE(button, nullptr) << name << " is on no tool bar";
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

class EditorOutputTest : public DocumentSettingsTest {
protected:
    void TearDown() override {
        setDocumentOutput(nullptr);
        DocumentSettingsTest::TearDown();
    }
    // A draft of the kind for demo customer 1 with one line of 2 x 1000.
    static int draft(const char* kind) {
        const int k = szlaLetrehoz(QString::fromLatin1(kind), 1, false);
        EXPECT_GT(k, 0) << kind;
        szlaSorHozza(k, 0, QStringLiteral("A3-80"), QString(), QStringLiteral("N"), 2, 1000, 0,
                     QString());
        return k;
    }
};

TEST_F(EditorOutputTest, StartUpInstallsTheProgramsOutputOnce) {
    // Before start-up the document layer runs on its own: nothing is
    // reported and an upload has nothing to send.
    EXPECT_EQ(typeid(documentOutput()), typeid(DocumentOutput));
    EXPECT_FALSE(documentOutput().PirelKell(1));
    const Result<Feltoltes> feltoltes = documentOutput().pirelSzlaFeltolt(1);
    ASSERT_TRUE(feltoltes.ok());
    EXPECT_EQ(feltoltes.value().allapot, Feltoltes::Kesz);
    EXPECT_FALSE(documentOutput().SzlaPdfMent(1));

    szolgaltatasokRegisztral();
    DocumentOutput* installed = &documentOutput();
    EXPECT_NE(dynamic_cast<ProgramDocumentOutput*>(installed), nullptr);
    // A second start-up call keeps the same one.
    szolgaltatasokRegisztral();
    EXPECT_EQ(&documentOutput(), installed);

    // Uninstalling goes back to the layer's own.
    setDocumentOutput(nullptr);
    EXPECT_EQ(typeid(documentOutput()), typeid(DocumentOutput));
}

TEST_F(EditorOutputTest, EditorCommandsReachTheInstalledOutput) {
    struct Case {
        const char* kind;
        const char* command;
        const char* expected; // %1: the document's key
    };
    const Case cases[] = {
        {"S", "aNyomtat", "SzlaNyomtat(%1,1,0)"},
        {"S", "aNyomtatKep", "SzlaNyomtat(%1,0,0)"},
        {"N", "aNyomtat", "SzallevNyomtat(%1,1)"},
        {"N", "aNyomtatKep", "SzallevNyomtat(%1,0)"},
        {"N", "aSzallevNyom", "SzallevNyomtat(%1,1)"},
        // A reportable kind is checked before booking; the refusal shows the
        // check's text and books nothing.
        {"S", "aKonyvel", "PirelEllenoriz(%1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.command);
        RecordingOutput out;
        const int k = draft(c.kind);
        Tfrm_Mozgas w(QString::fromLatin1(c.kind), k);
        EXPECT_TRUE(w.betolt().ok());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        clickCommand(w, c.command);
        EXPECT_EQ(out.calls, QStringList{QString::fromLatin1(c.expected).arg(k)});
        w.bezar();
        EXPECT_FALSE(headerreads::bookedNow(k)) << "no command here books the document";
    }
    EXPECT_EQ(sink.lastText(), QStringLiteral("Hiányzó vevő adószám"));
}

TEST_F(EditorOutputTest, DeliveryNoteCommandNumbersTheDocumentBeforeItPrints) {
    RecordingOutput out;
    const int k = draft("N");
    ASSERT_EQ(sqlInt(QStringLiteral("SELECT szallev FROM szla WHERE szla=?"), {k}, -1), 0);
    Tfrm_Mozgas w(QStringLiteral("N"), k);
    EXPECT_TRUE(w.betolt().ok());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clickCommand(w, "aSzallevNyom");
    const int szam = sqlInt(QStringLiteral("SELECT szallev FROM szla WHERE szla=?"), {k}, -1);
    EXPECT_GT(szam, 0);
    // A second print keeps the number.
    clickCommand(w, "aSzallevNyom");
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT szallev FROM szla WHERE szla=?"), {k}, -1), szam);
    EXPECT_EQ(out.calls, (QStringList{QStringLiteral("SzallevNyomtat(%1,1)").arg(k),
                                      QStringLiteral("SzallevNyomtat(%1,1)").arg(k)}));
    w.bezar();
}

TEST_F(EditorOutputTest, ClosingWithCmrAsksTheOutputForTheNoteOfThatDocument) {
    RecordingOutput out;
    // The command is offered on a booked delivery note.
    const int k = draft("N");
    ASSERT_TRUE(spKonyveles(k));
    editorteszt::ModalLepesek lepesek;
    lepesek.add(QStringLiteral("frm_Mozgas"), [](QDialog& d) { clickCommand(d, "aCMR"); });
    lepesek.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("N"), k, 1, false), k);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_EQ(out.calls, QStringList{QStringLiteral("SzlaCmrKeszit(%1)").arg(k)});
    // Closed without the CMR command: no note.
    out.calls.clear();
    lepesek.add(QStringLiteral("frm_Mozgas"), [](QDialog& d) { clickCommand(d, "aBezar"); });
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("N"), k, 1, false), k);
    EXPECT_TRUE(lepesek.hibak.isEmpty()) << lepesek.hibak.join("; ").toStdString();
    EXPECT_TRUE(lepesek.kesz());
    EXPECT_TRUE(out.calls.isEmpty()) << out.calls.join(", ").toStdString();
}

} // namespace
