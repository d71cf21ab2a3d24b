// A document kind letter that names no kind, as a row written by another
// program may hold it, handed to the document editor's entry or stored in
// the row a command opens, cancels, credits, copies, books or prints, or
// that a step reads for the document's number, booked state, print context
// or online report, and a kind whose row is missing from the kinds table,
// met by the commands that open, cancel, credit or print one of its
// documents: the user is told which letter it is, and nothing is opened,
// created, sent or changed.
#include "documents/BizParancs.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/text/MsgBox.h"
#include "interfaces/PirelEgyezes.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/data/OnlineStore.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaNyomtat.h"
#include "reports/data/PrintStore.h"
#include "reports/rptDokuNyomtat.h"
#include "reports/rptGari.h"
#include "reports/rptSzla.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

using namespace editorteszt;

namespace {

// A row of Letter, a draft unless Booked, written as the administrator (the
// program itself writes no such letter).
int storedDocument(const char* letter, bool booked = false) {
    testdb::adminExec(QStringLiteral("INSERT INTO szla (szlatip, ugyfel, ugyfel_nev, konyvelve, "
                                     "dat_kiadva) VALUES (?, 1, 'Alfa Kft', ?, CURDATE())"),
                      {QString::fromLatin1(letter), booked ? "I" : "N"});
    return sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), {}, 0);
}

// Every header as one text: its key, letter, states, print count and change
// counter, so that any write to any row shows.
QString headers() {
    return sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', szla, szlatip, konyvelve, "
                                 "storno, IFNULL(nyomtatva, 0), IFNULL(dat_konyvelve_utc, '-'), "
                                 "valtozat) ORDER BY szla SEPARATOR ' ') FROM szla"),
                  {}, {});
}

// Whether the document editor opened while Run ran; an editor that opened
// is closed at once, so that the test ends.
bool editorOpenedDuring(const std::function<void()>& run) {
    bool opened = false;
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<Tfrm_Mozgas*>(QApplication::activeModalWidget())) {
            opened = true;
            w->reject();
        }
    });
    guard.start();
    run();
    guard.stop();
    return opened;
}

// The failure a direct print with its PDF copy answers (the window shows it).
QString printFailure(int szla, QWidget* owner) {
    const Result<void> printed = szlaNyomtat(szla, true, true, msgAskerOver(owner));
    EXPECT_FALSE(printed.ok());
    return printed.error();
}

} // namespace

using UnknownKindLetter = EditorDbTest;

TEST_F(UnknownKindLetter, TheEditorsEntryTellsTheLetterAndChangesNothing) {
    const int stored = storedDocument("Q");
    const int rows = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), {}, -1);
    const QString rowText = QStringLiteral("SELECT CONCAT(szlatip, '/', konyvelve, '/', "
                                           "IFNULL(szlaszam, 0)) FROM szla WHERE szla = ?");
    const QString before = sqlStr(rowText, {stored}, {});
    ASSERT_EQ(before, QStringLiteral("Q/N/0"));
    const struct {
        const char* letter;
        int szla; // -1: a new document of the letter
        const char* told;
    } cases[] = {
        {"Q", stored, "Ismeretlen bizonylattípus az adatbázisban: „Q”."},
        {"Q", -1, "Ismeretlen bizonylattípus az adatbázisban: „Q”."},
        {"s", stored, "Ismeretlen bizonylattípus az adatbázisban: „s”."},
        {"", -1, "Ismeretlen bizonylattípus az adatbázisban: „”."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " " + std::to_string(c.szla));
        TestMsgSink sink;
        EXPECT_FALSE(editorOpenedDuring([&] {
            EXPECT_EQ(szlaSzerkeszt(QString::fromLatin1(c.letter), c.szla, 1, false), -1);
        }));
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.told));
        EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), {}, -1), rows);
        EXPECT_EQ(sqlStr(rowText, {stored}, {}), before);
    }
}

TEST_F(UnknownKindLetter, AStoredLetterOfNoKindIsToldByEveryCommandAndChangesNothing) {
    const int draft = storedDocument("Q");
    const int booked = storedDocument("Q", true);
    const int lowercase = storedDocument("s", true);
    QWidget owner;
    // Each command with its own answer for "nothing done"; the print answers
    // its failure (the window shows it), the others show their box.
    const struct {
        const char* what;
        const char* told;
        bool boxed;
        std::function<QString()> run;
    } cases[] = {
        {"a stored draft opened in the editor as an invoice",
         "Ismeretlen bizonylattípus az adatbázisban: „Q”.", true,
         [&] {
             EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), draft, 1, false), -1);
             return QString();
         }},
        {"cancelling a booked invoice", "Ismeretlen bizonylattípus az adatbázisban: „Q”.", true,
         [&] {
             EXPECT_EQ(szlaSztornoz(booked, &owner), -1);
             return QString();
         }},
        {"cancelling a document that is no invoice",
         "Ismeretlen bizonylattípus az adatbázisban: „Q”.", true,
         [&] {
             EXPECT_FALSE(bizSztornoz(draft, false, &owner));
             return QString();
         }},
        {"a credit note of a booked invoice", "Ismeretlen bizonylattípus az adatbázisban: „s”.",
         true,
         [&] {
             EXPECT_EQ(szlaJovairas(lowercase, &owner), -1);
             return QString();
         }},
        {"a new invoice from the current one", "Ismeretlen bizonylattípus az adatbázisban: „Q”.",
         true,
         [&] {
             EXPECT_EQ(szlaUjMasolat(booked, &owner), -1);
             return QString();
         }},
        {"booking a voucher from its list", "Ismeretlen bizonylattípus az adatbázisban: „Q”.", true,
         [&] {
             EXPECT_FALSE(bizKonyvel(draft, 8, &owner));
             return QString();
         }},
        {"booking the drafts shown", "Ismeretlen bizonylattípus az adatbázisban: „Q”.", true,
         [&] {
             EXPECT_EQ(bizKonyvelOsszes({draft}, &owner), 0);
             return QString();
         }},
        {"printing a document", "Ismeretlen bizonylattípus az adatbázisban: „Q”.", false,
         [&] { return printFailure(draft, &owner); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = headers();
        TestMsgSink sink;
        QString answered;
        EXPECT_FALSE(editorOpenedDuring([&] { answered = c.run(); }));
        if (c.boxed) {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.told));
        } else {
            EXPECT_TRUE(sink.shown.isEmpty());
            EXPECT_EQ(answered, QString::fromUtf8(c.told));
        }
        // No row was added or changed, the change counters included.
        EXPECT_EQ(headers(), before);
    }
}

TEST_F(UnknownKindLetter, AKindWithoutItsRowOpensCancelsCreditsAndPrintsNothing) {
    const int offer = storedDocument("A");
    const int invoice = storedDocument("S", true);
    testdb::adminExec(QStringLiteral("CREATE TABLE szlatip_mentes AS SELECT * FROM szlatip"));
    QWidget owner;
    // What each command tells: the text of its message box, or for the print
    // (which the window shows) the failure it answers.
    const struct {
        const char* missing; // the kind whose row is taken away
        const char* what;
        bool boxed;
        std::function<QString()> run;
    } cases[] = {
        {"A", "a stored offer in the editor", true,
         [&] {
             EXPECT_EQ(szlaSzerkeszt(QStringLiteral("A"), offer, 1, false), -1);
             return QString();
         }},
        {"A", "a new offer in the editor", true,
         [&] {
             EXPECT_EQ(szlaSzerkeszt(QStringLiteral("A"), -1, 1, false), -1);
             return QString();
         }},
        {"S", "cancelling a booked invoice", true,
         [&] {
             EXPECT_EQ(szlaSztornoz(invoice, &owner), -1);
             return QString();
         }},
        {"S", "a credit note of a booked invoice", true,
         [&] {
             EXPECT_EQ(szlaJovairas(invoice, &owner), -1);
             return QString();
         }},
        {"A", "printing an offer", false, [&] { return printFailure(offer, &owner); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testdb::adminExec(QStringLiteral("DELETE FROM szlatip WHERE szlatip = ?"),
                          {QString::fromLatin1(c.missing)});
        // The program reads the kinds table again on its next connection.
        closeMainConnection();
        openMainConnection(params);
        const QString before = headers();
        const QString told = QStringLiteral("A(z) „%1” bizonylattípus hiányzik a "
                                            "bizonylattípusok táblájából.")
                                 .arg(QString::fromLatin1(c.missing));
        TestMsgSink sink;
        QString answered;
        EXPECT_FALSE(editorOpenedDuring([&] { answered = c.run(); }));
        if (c.boxed) {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_EQ(sink.lastText(), told);
        } else {
            EXPECT_TRUE(sink.shown.isEmpty());
            EXPECT_EQ(answered, told);
        }
        EXPECT_EQ(headers(), before);
        testdb::adminExec(QStringLiteral("INSERT INTO szlatip SELECT * FROM szlatip_mentes "
                                         "WHERE szlatip = ?"),
                          {QString::fromLatin1(c.missing)});
    }
}

TEST_F(UnknownKindLetter, TheStepsThatReadTheHeaderTellTheLetterAndWriteNothing) {
    const int booked = storedDocument("Q", true);
    const QString told = QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”.");
    sqlExec(QStringLiteral("UPDATE ugyfel SET adoszamellenorizve = NULL"));
    // Besides the headers: the exchange log of the online report and the
    // customers' tax number checks.
    const auto written = [] {
        return headers() + QLatin1Char('|') +
               sqlStr(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM szla_pirel), '/', "
                                     "(SELECT COUNT(*) FROM ugyfel WHERE adoszamellenorizve IS "
                                     "NOT NULL))"),
                      {}, {});
    };
    const QString before = written();
    // Nothing is asked of the service; a request would find no one on this
    // machine's port and answer another text.
    PirelBeallitas b;
    b.urlTemplate = QStringLiteral("http://127.0.0.1:9/invoiceService/v3/%SERVICE%");
    TSzla ctx;
    const struct {
        const char* what;
        std::function<QString()> failure;
    } cases[] = {
        {"the number as printed", [&] { return szlaSzamSzoveg(booked).error(); }},
        {"the booked state", [&] { return szlaKonyvelt(booked).error(); }},
        {"the PDF copy's name", [&] { return szlaPdfNev(booked, true).error(); }},
        {"the print context", [&] { return szlaAdatBetolt(booked, ctx).error(); }},
        {"the online report's state",
         [&] { return onlinedata::OnlineStore().sendState(booked).error(); }},
        {"the customer's tax number checked",
         [&] { return onlinedata::OnlineStore().markTaxNumberChecked(booked).error(); }},
        {"the service's copy compared",
         [&] {
             QString leiras;
             EXPECT_EQ(pirelSzolgaltatasTartja(b, booked, leiras), PirelTartja::Ismeretlen);
             return leiras;
         }},
        {"a number the service calls not unique",
         [&] {
             return pirelSzamNemEgyedi(b, booked, QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE"),
                                       QString())
                 .error();
         }},
        {"the report itself", [&] { return pirelSzlaFeltolt(b, booked, {}, {}).error(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestMsgSink sink;
        EXPECT_EQ(c.failure(), told);
        // The step answers; its window shows the text.
        EXPECT_TRUE(sink.shown.isEmpty());
        EXPECT_EQ(written(), before);
    }
}

TEST_F(UnknownKindLetter, ThePrintStoresReadsAndTheLayoutsBuiltOnThemTellTheLetter) {
    const int draft = storedDocument("Q");
    const int booked = storedDocument("Q", true);
    const QString told = QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”.");
    const printdata::PrintStore store;
    std::shared_ptr<rpt::Table> rows;
    SzlaPrintOptions received;
    received.bejovo = true;
    const struct {
        const char* what;
        std::function<QString(int)> failure;
    } cases[] = {
        {"the kind", [&](int k) { return store.kind(k).error(); }},
        {"the booked state", [&](int k) { return store.booked(k).error(); }},
        {"the cancelled state", [&](int k) { return store.cancelled(k).error(); }},
        {"the payment type", [&](int k) { return store.paymentType(k).error(); }},
        {"the print count", [&](int k) { return store.printCount(k).error(); }},
        {"the customer's e-mail address", [&](int k) { return store.customerEmail(k).error(); }},
        {"the customer's language", [&](int k) { return store.customerLanguage(k).error(); }},
        {"the times printed", [&](int k) { return szlaNyomtatva(k).error(); }},
        {"the copies of a print", [&](int k) { return szlaPeldany(k, false).error(); }},
        {"the address of the PDF copy's mail", [&](int k) { return szlaUgyfelEmil(k).error(); }},
        {"the received invoice's lines", [&](int k) { return readSzlaPrintData(k, true).error(); }},
        {"the received invoice's layout",
         [&](int k) { return buildSzlaReport(k, received).error(); }},
        {"the warranty card", [&](int k) { return buildGariReport(k, 0).error(); }},
        {"the invoice annex", [&](int k) { return buildSzlaMellekletReport(k, 0, rows).error(); }},
        {"the annex printed", [&](int k) { return szlaMellekletNyomtat(k).error(); }},
        {"the warranty card printed",
         [&](int k) { return garijegyNyomtat(k, true, msgAskerOver(nullptr)).error(); }},
    };
    for (const int szla : {draft, booked}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(szla));
            const QString before = headers();
            TestMsgSink sink;
            EXPECT_EQ(c.failure(szla), told);
            EXPECT_TRUE(sink.shown.isEmpty());
            EXPECT_EQ(headers(), before);
        }
    }
}

TEST_F(UnknownKindLetter, TheEditorsHeaderReadTellsALetterChangedMeanwhile) {
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    const QString told = QStringLiteral("Ismeretlen bizonylattípus az adatbázisban: „Q”.");
    TestMsgSink sink;
    Tfrm_Mozgas w(QStringLiteral("S"), szla);
    ASSERT_TRUE(w.betolt().ok());
    auto* remark = w.findChild<QPlainTextEdit*>("megjegyzes");
    ASSERT_NE(remark, nullptr);
    remark->setFocus();
    typeIntoField(remark, QStringLiteral("enyém"));
    // Another program gives the row a letter of no kind.
    testdb::adminExec(QStringLiteral("UPDATE szla SET szlatip = 'Q' WHERE szla = ?"), {szla});
    const QString before = headers();
    // The save reads the header first: told once, nothing saved (the change
    // counter included), the typed text kept in the window.
    EXPECT_FALSE(w.FejMent());
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.lastText(), told);
    EXPECT_EQ(headers(), before);
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("enyém"));
    // An editor made for the row reads nothing into its fields.
    Tfrm_Mozgas again(QStringLiteral("S"), szla);
    EXPECT_EQ(again.betolt().error(), told);
    EXPECT_EQ(headers(), before);
}
