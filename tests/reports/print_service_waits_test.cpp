// A print service that takes the connection and never answers: "Beállítások"
// opens and fills its printer lists later, saying that the service does not
// answer; the print commands open their preview or say why at once; and the
// window's thread keeps taking its turns meanwhile (a timer posted on it gets
// its turn within a second throughout, but for the time the command's own
// reads wait on the database server), also when the service stops answering
// after it answered the questions asked off the window's thread. The print
// service's own states reach the user in Hungarian, never in the scheduler's
// English.
#include "tests/support/ProgramAccountWindow.h"

#include "admin/BeallitForm.h"
#include "documents/Kozos.h"
#include "foundation/db/ListDataset.h"
#include "foundation/load/PrintService.h"
#include "foundation/load/PrintServiceGate.h"
#include "main_window/ActionIds.h"
#include "main_window/ListController.h"
#include "tests/support/CupsServer.h"
#include "tests/support/ListOnlyPrintService.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SilentListener.h"
#include "tests/support/ThreadWaits.h"
#include "tests/support/WindowTurns.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

#include <functional>

namespace {

class PrintServiceWaits : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        // A paid cash invoice of the first customer: 1 100 net at 27 %.
        paid_ = szlaLetrehoz("S", 1, false);
        szlaSorHozza(paid_, 1, "A4-80", QString(), "N", 1, 1100, 0, QString());
        sqlExec(QStringLiteral("UPDATE szla SET fiztip = 1, fiztip_nev = 'Készpénz', fizetve = "
                               "'I', dat_fizetve = CURDATE() WHERE szla = ?"),
                {paid_});
        ASSERT_TRUE(spKonyveles(paid_));
    }
    void TearDown() override {
        // The fixture's address (nothing listens there) again; the question
        // still out to the silent service ends once it is gone.
        setCupsServer(dir.filePath("nincs-nyomtatasi-szolgaltatas.sock").toLocal8Bit());
        silent_.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return installedPrintersWithin(1000).answered; }, 60000));
        ProgramAccountWindow::TearDown();
    }
    void silence() {
        silent_ = std::make_unique<SilentListener>();
        ASSERT_TRUE(silent_->ok());
        setCupsServer(silent_->address().toUtf8());
    }
    void onInvoice(int key) {
        win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        win->lists().selectView(ViewSzla);
        ASSERT_TRUE(win->lists().dataset(ViewSzla)->locateKey(key));
    }
    void onCustomer() {
        win->lists().selectView(ViewVevo);
        ASSERT_GT(win->lists().grid(ViewVevo)->model()->rowCount(), 0);
        clickRow(win->lists().grid(ViewVevo), 0);
    }

    // The ends of the printing path in this test (the print services it
    // started, the program's gate and the addresses it sets aside, the
    // scheduler's files), and of the database server.
    WaitTargets waitTargets() const {
        WaitTargets t;
        if (silent_)
            t.printPorts << silent_->port();
        t.printPorts << printPorts_;
        t.printPaths = {QString::fromLocal8Bit(printServiceGateAddress()),
                        QStringLiteral("nyomtat"), QStringLiteral("cups"), QStringLiteral(".ppd")};
        t.printPaths << printPaths_;
        t.databasePaths = {qEnvironmentVariable("PENNAR_DB_SOCKET"), params.host};
        t.databasePorts = {params.port};
        return t;
    }

    WindowTurns turnsWhile(QAction* command, const std::function<void(QWidget*)>& onWindow) {
        return ::turnsWhile(command, waitTargets(), onWindow);
    }
    // The window's thread had its turn at least every second: it never
    // waited that long on the printing path, nor was it held that long by
    // its own work or by another thread of the program. Its waits on the
    // database server and the disk (the command's own reads, which a loaded
    // machine stretches) are told, and bounded only by a limit no healthy
    // run nears.
    static void expectTurns(const WindowTurns& t) {
        EXPECT_LT(t.longestPrintWait, kTurnMs) << t.longestWhat.toStdString();
        EXPECT_LT(t.longestOwnWait, kTurnMs) << t.longestWhat.toStdString();
        EXPECT_LT(t.longest, kReadsMs) << t.longestWhat.toStdString();
    }
    static constexpr qint64 kTurnMs = 1000;
    static constexpr qint64 kReadsMs = 30000;

    QList<int> printPorts_;
    QStringList printPaths_;
    int paid_ = 0;
    std::unique_ptr<SilentListener> silent_;
};

// Closes a window after it has stood open for a few turns of the loop.
std::function<void(QWidget*)> closeLater(QStringList& opened) {
    return [&opened](QWidget* m) {
        opened << QString::fromLatin1(m->metaObject()->className());
        QTimer::singleShot(100, m, [m] { m->close(); });
    };
}

} // namespace

// "Beállítások": the window opens while the service is being asked, its
// printer lists take a typed name meanwhile, and once the wait is over it
// says in Hungarian that the service does not answer.
TEST_F(PrintServiceWaits, TheSettingsWindowOpensAndSaysTheServiceDoesNotAnswer) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.Rendszergazda = true;
    silence();
    QAction* settings = outputMenuAction(&w, QStringLiteral("aBeallit"));
    ASSERT_NE(settings, nullptr);
    const QString pending = QStringLiteral("A nyomtatók lekérdezése…");
    QString asked, answered, typed;
    bool pendingWhileOpen = false;
    const WindowTurns t = turnsWhile(settings, [&](QWidget* m) {
        auto* form = qobject_cast<Tfrm_Beallit*>(m);
        ASSERT_NE(form, nullptr) << m->metaObject()->className();
        auto* state = form->findChild<QLabel*>(QStringLiteral("lblNyomtatok"));
        ASSERT_NE(state, nullptr);
        asked = state->text();
        auto* printer = form->findChild<QComboBox*>(QStringLiteral("PrnSzla"));
        ASSERT_NE(printer, nullptr);
        printer->setFocus();
        printer->lineEdit()->selectAll();
        QTest::keyClicks(printer->lineEdit(), QStringLiteral("Irodai"));
        typed = printer->currentText();
        pendingWhileOpen = state->text() == pending;
        // Closed once the service's wait is over (the answer shown).
        auto* poll = new QTimer(form);
        QObject::connect(poll, &QTimer::timeout, form, [&, form, state, poll] {
            if (state->text() == pending)
                return;
            answered = state->text();
            poll->stop();
            form->reject();
        });
        poll->start(50);
    });
    // It opens without waiting for the service: what held the window's
    // thread before it showed, the database's reads aside, is less than the
    // service's wait; while it is open the thread has its turns.
    EXPECT_GE(t.firstWindow, 0);
    EXPECT_LT(t.firstWindowOwn, kPrinterAnswerMs) << t.longestWhat.toStdString();
    EXPECT_LT(t.longestOwnWaitOpen, kTurnMs) << t.longestWhat.toStdString();
    EXPECT_LT(t.longestPrintWait, kTurnMs) << t.longestWhat.toStdString();
    EXPECT_LT(t.longest, kReadsMs) << t.longestWhat.toStdString();
    // Shown within the service's wait (the question is asked after the
    // command started), it shows the question pending and takes the typed
    // name meanwhile; a database server that held its reads longer than
    // the wait opens it with the answer already there.
    if (t.firstWindow < kPrinterAnswerMs) {
        EXPECT_EQ(asked, pending);
        EXPECT_TRUE(pendingWhileOpen);
    } else {
        EXPECT_TRUE(asked == pending || asked == printServiceSilentText()) << asked.toStdString();
    }
    EXPECT_EQ(typed, "Irodai");
    EXPECT_EQ(answered, "A nyomtatási szolgáltatás nem válaszol: 3 másodperc alatt sem adta meg a "
                        "nyomtatók listáját.");
}

// Each print command while the service never answers: a preview opens, or
// the job for paper says why and offers the PDF copy; the window's thread
// has its turn at least every second meanwhile.
TEST_F(PrintServiceWaits, EveryPrintCommandLeavesTheWindowItsTurns) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    silence();
    struct Case {
        const char* action;
        bool onInvoice;     // else on the customer list
        const char* window; // the window it opens, or nullptr: a message
    };
    const Case cases[] = {
        {"aBoritekNyom", false, "QPrintPreviewDialog"},
        {"aAjanlott", false, "QPrintPreviewDialog"},
        {"aPenztarBiz", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (c.onInvoice)
            onInvoice(paid_);
        else
            onCustomer();
        QAction* a = outputMenuAction(&w, QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        sink.shown.clear();
        sink.answers = {IdCancel};
        QStringList opened;
        const WindowTurns t = turnsWhile(a, closeLater(opened));
        expectTurns(t);
        if (c.window != nullptr) {
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.window)});
            EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        } else {
            ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
            EXPECT_TRUE(sink.lastText().startsWith(
                "A nyomtatás nem sikerült. A nyomtatási szolgáltatás nem válaszol"))
                << sink.lastText().toStdString();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A printer chosen in the settings whose set-up the print service never
// answers (it lists its printers at once): each print command leaves the
// window its turns, a preview opens on Qt's PDF printer and its print
// dialog opens too, and a job for paper says that the printer does not
// answer and offers the preview or a PDF copy.
TEST_F(PrintServiceWaits, EveryPrintCommandWithAChosenPrinterLeavesTheWindowItsTurns) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    ListOnlyPrintService cups({QStringLiteral("Irodai")});
    ASSERT_TRUE(cups.ok());
    printPorts_ << cups.address().section(QLatin1Char(':'), 1).toInt();
    setCupsServer(cups.address().toUtf8());
    ASSERT_EQ(installedPrintersWithin().names, QStringList{"Irodai"});
    Beall.PrnSzla = Beall.PrnEgyeb = Beall.PrnProforma = Beall.PrnSzallLev =
        QStringLiteral("Irodai");
    const QString silentPrinter =
        "A nyomtatás nem sikerült. A(z) „Irodai” nyomtató nem válaszol: 3 másodperc alatt sem "
        "adta meg a nyomtatási szolgáltatás a nyomtató adatait.";
    struct Case {
        const char* action;
        bool onInvoice;     // else on the customer list
        const char* window; // the window it opens, or nullptr: a message
    };
    const Case cases[] = {
        {"aBoritekNyom", false, "QPrintPreviewDialog"},
        {"aAjanlott", false, "QPrintPreviewDialog"},
        {"aNyomtatKep", true, "QPrintPreviewDialog"},
        {"aPenztarBiz", true, nullptr},
        {"aNyomtat", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (c.onInvoice)
            onInvoice(paid_);
        else
            onCustomer();
        QAction* a = outputMenuAction(&w, QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        sink.shown.clear();
        sink.answers = {IdCancel};
        QStringList opened;
        // The preview's print button opens Qt's print dialog; both close.
        const WindowTurns t = turnsWhile(a, [&opened](QWidget* m) {
            opened << QString::fromLatin1(m->metaObject()->className());
            auto* preview = qobject_cast<QPrintPreviewDialog*>(m);
            if (preview == nullptr) {
                QTimer::singleShot(100, m, [m] { m->close(); });
                return;
            }
            QTimer::singleShot(100, preview, [preview] {
                QAction* print = nullptr;
                for (QAction* act : preview->findChildren<QAction*>())
                    if (QStringList{"Print", "Nyomtatás"}.contains(act->text().remove('&')))
                        print = act;
                EXPECT_NE(print, nullptr);
                if (print != nullptr)
                    print->trigger();
                preview->close();
            });
        });
        expectTurns(t);
        if (c.window != nullptr) {
            EXPECT_EQ(opened, (QStringList{QString::fromLatin1(c.window), "QPrintDialog"}));
            EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        } else {
            ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
            EXPECT_TRUE(sink.lastText().startsWith(silentPrinter + "\n"))
                << sink.lastText().toStdString();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_GT(cups.unanswered(), 0);
    // The service goes; the questions still out to it end with it.
    setCupsServer(dir.filePath("nincs-nyomtatasi-szolgaltatas.sock").toLocal8Bit());
}

// The print service's states as a user reads them: a queue that refuses
// jobs or is stopped, and no service at all, each in Hungarian; none of the
// scheduler's English words reaches the message.
TEST_F(PrintServiceWaits, ThePrintServicesStatesAreToldInHungarian) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.PrnEgyeb = QStringLiteral("Egyeb");
    const auto paperMessage = [&]() -> QString {
        sink.shown.clear();
        sink.answers = {IdCancel};
        onInvoice(paid_);
        QAction* a = outputMenuAction(&w, QStringLiteral("aPenztarBiz"));
        if (a == nullptr)
            return QStringLiteral("no command");
        a->trigger();
        return sink.shown.size() == 1 ? sink.lastText() : sink.texts().join(" | ");
    };
    const QStringList english = {"scheduler", "running", "Rejecting", "Paused",  "Stopped",
                                 "printer",   "idle",    "accepting", "enabled", "disabled"};
    const auto checkHungarian = [&](const QString& text) {
        for (const QString& word : english)
            EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive)) << text.toStdString();
    };

    // No service on this machine.
    QString text = paperMessage();
    EXPECT_TRUE(text.startsWith("A nyomtatás nem sikerült. Nincs nyomtató beállítva ezen a gépen. "
                                "A nyomtatási szolgáltatás nem fut ezen a gépen.\n"))
        << text.toStdString();
    checkHungarian(text);

    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    struct Case {
        const char* what;
        const char* tool; // the scheduler's command that brings the queue to the state
        const char* message;
    };
    const Case cases[] = {
        {"refuses jobs", "cupsreject",
         "A nyomtatás nem sikerült. A(z) „Egyeb” nyomtató nem fogad nyomtatást."},
        {"stopped", "cupsdisable",
         "A nyomtatás nem sikerült. A(z) „Egyeb” nyomtató le van állítva, nem nyomtat. Állapota: "
         "szüneteltetve van."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* again : {"cupsaccept", "cupsenable"}) {
            QProcess p;
            p.start(QString::fromLatin1(again), {"Egyeb"});
            ASSERT_TRUE(p.waitForFinished(20000));
        }
        QProcess p;
        p.start(QString::fromLatin1(c.tool), {"Egyeb"});
        ASSERT_TRUE(p.waitForFinished(20000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        text = paperMessage();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.message) + "\n")) << text.toStdString();
        checkHungarian(text);
    }
    EXPECT_TRUE(cups.jobs().empty());
}

// Qt's own questions on the window's thread (its printer list, a printer's
// set-up, the default printer) to a scheduler that answered a moment ago
// and now takes the connections and never answers: each ends within a
// second with no printer, and the printers show again once the scheduler
// answers a question asked off the thread.
TEST(PrintServiceGate, QtsQuestionsEndWithinASecondWhenTheServiceStopsAnswering) {
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Irodai")) << cups.error().toStdString();
    ASSERT_TRUE(cups.setDefault("Irodai")) << cups.error().toStdString();
    gatePrintServiceQuestions();
    ASSERT_FALSE(printServiceGateAddress().isEmpty());
    ASSERT_TRUE(installedPrintersWithin().answered);
    EXPECT_EQ(QPrinterInfo::availablePrinterNames(), QStringList{"Irodai"});
    EXPECT_EQ(QPrinterInfo::defaultPrinter().printerName(), "Irodai");
    {
        QPrinter printer(QPrinterInfo::printerInfo("Irodai"), QPrinter::HighResolution);
        EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        EXPECT_EQ(printer.printerName(), "Irodai");
    }

    cups.pause();
    struct Case {
        const char* what;
        std::function<bool()> ask; // true: Qt found a printer
    };
    const Case cases[] = {
        {"the printer list", [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); }},
        {"a printer's set-up",
         [] {
             QPrinter printer(QPrinterInfo::printerInfo("Irodai"), QPrinter::HighResolution);
             return printer.outputFormat() == QPrinter::NativeFormat;
         }},
        {"the default printer", [] { return !QPrinterInfo::defaultPrinter().isNull(); }},
        {"the printer list again", [] { return !QPrinterInfo::availablePrinters().isEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(c.ask());
        EXPECT_LT(clock.elapsed(), 1000);
    }
    EXPECT_TRUE(printServiceTakenForSilent());

    cups.resume();
    ASSERT_TRUE(installedPrintersWithin().answered);
    EXPECT_FALSE(printServiceTakenForSilent());
    EXPECT_EQ(QPrinterInfo::availablePrinterNames(), QStringList{"Irodai"});
}

// A preview opened on a printer the service set up, after which the service
// stops answering: the preview's print button opens Qt's print dialog, and
// the window's thread has its turn at least every second throughout.
TEST_F(PrintServiceWaits, ThePreviewsPrintDialogOpensWhenTheServiceStoppedAnswering) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    printPaths_ << cups.socket();
    ASSERT_TRUE(cups.addQueue("Irodai")) << cups.error().toStdString();
    Beall.PrnSzla = Beall.PrnEgyeb = QStringLiteral("Irodai");
    onInvoice(paid_);
    QAction* a = outputMenuAction(&w, QStringLiteral("aNyomtatKep"));
    ASSERT_NE(a, nullptr);
    sink.shown.clear();
    QStringList opened;
    QString previewPrinter;
    const WindowTurns t = turnsWhile(a, [&](QWidget* m) {
        opened << QString::fromLatin1(m->metaObject()->className());
        auto* preview = qobject_cast<QPrintPreviewDialog*>(m);
        if (preview == nullptr) {
            QTimer::singleShot(100, m, [m] { m->close(); });
            return;
        }
        previewPrinter = preview->printer()->printerName();
        cups.pause();
        QTimer::singleShot(100, preview, [preview] {
            QAction* print = nullptr;
            for (QAction* act : preview->findChildren<QAction*>())
                if (QStringList{"Print", "Nyomtatás"}.contains(act->text().remove('&')))
                    print = act;
            EXPECT_NE(print, nullptr);
            if (print != nullptr)
                print->trigger();
            preview->close();
        });
    });
    cups.resume();
    EXPECT_EQ(previewPrinter, "Irodai");
    EXPECT_EQ(opened, (QStringList{"QPrintPreviewDialog", "QPrintDialog"}));
    expectTurns(t);
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(cups.jobsReceived(), 0);
}
