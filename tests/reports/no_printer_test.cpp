// The commands that print straight to paper on a fresh desktop account with
// no printer and no printing scheduler: each answers at once, says why in
// Hungarian and offers the preview or a PDF copy in the documents folder;
// with a printer (a private CUPS queue) each prints as before. The preview
// commands and the data export give the window's thread back while their
// windows are open.
#include "tests/support/ProgramAccountWindow.h"

#include "documents/Kozos.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/Inp.h"
#include "main_window/ActionIds.h"
#include "main_window/ListController.h"
#include "reports/NyomKozos.h"
#include "tests/support/CupsServer.h"
#include "tests/support/MenuAction.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <functional>

namespace {

class PrintingWithoutPrinter : public ProgramAccountWindow {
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
        customer_ = sqlStr(QStringLiteral("SELECT ugyfel_nev FROM szla WHERE szla = ?"), {paid_},
                           QString());
        ASSERT_FALSE(customer_.isEmpty());
    }
    void onInvoice(int key) {
        win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        win->lists().selectView(ViewSzla);
        ASSERT_TRUE(win->lists().dataset(ViewSzla)->locateKey(key));
    }

    // The print commands that go straight to paper, each run as the user
    // runs it; Run returns when the command has finished.
    struct PrintCommand {
        const char* what;
        std::function<void(PrintingWithoutPrinter&)> run;
        const char* text; // a text of the printed paper
    };
    static std::vector<PrintCommand> commands() {
        return {
            {"Bevételi pénztárbizonylat",
             [](PrintingWithoutPrinter& t) {
                 t.onInvoice(t.paid_);
                 QAction* a = outputMenuAction(t.win.get(), QStringLiteral("aPenztarBiz"));
                 ASSERT_NE(a, nullptr);
                 a->trigger();
             },
             "Bevételi pénztárbizonylat"},
            {"Szállítólevél from the invoice editor",
             [](PrintingWithoutPrinter& t) {
                 t.onInvoice(t.paid_);
                 bool opened = false;
                 onNextModal([&opened](QWidget* dlg) {
                     QAction* note = nullptr;
                     for (QAction* a : dlg->findChildren<QAction*>())
                         if (a->objectName() == "aSzallevNyom")
                             note = a;
                     opened = note != nullptr;
                     if (note != nullptr)
                         note->trigger();
                     static_cast<QDialog*>(dlg)->reject();
                 });
                 doubleClickRow(t.win->lists().grid(ViewSzla),
                                t.win->lists().dataset(ViewSzla)->current());
                 EXPECT_TRUE(opened);
             },
             "Szállítólevél"},
            {"Boríték nyomtatás számlaszám tartományra",
             [](PrintingWithoutPrinter& t) {
                 t.onInvoice(t.paid_);
                 const QString number =
                     ::sqlStr(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {t.paid_},
                              QString());
                 onModal<Tfrm_Inp>([number](Tfrm_Inp* d) {
                     d->field()->setText(number);
                     d->okClick();
                     onModal<Tfrm_Inp>([number](Tfrm_Inp* e) {
                         e->field()->setText(number);
                         e->okClick();
                     });
                 });
                 QAction* a = outputMenuAction(t.win.get(), QStringLiteral("aBoritekOsszes"));
                 ASSERT_NE(a, nullptr);
                 a->trigger();
             },
             "A küldemény számlát tartalmaz"},
        };
    }

    int paid_ = 0;
    QString customer_;
};

// The commands of the customer list that open a window of their own.
struct WindowCommand {
    const char* action;
    const char* window; // the class of the window it opens
};
const WindowCommand kWindowCommands[] = {{"aBoritekNyom", "QPrintPreviewDialog"},
                                         {"aAjanlott", "QPrintPreviewDialog"},
                                         {"aCsv", "Tfrm_TorzsCsvExp"}};

} // namespace

// No printer, no scheduler: the reason, then a PDF copy (No) written into
// the documents folder, or the preview (Yes); nothing is counted as printed.
TEST_F(PrintingWithoutPrinter, EachPrintCommandSaysWhyAndOffersPdfAndPreview) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    ASSERT_TRUE(installedPrinters().isEmpty());
    for (const PrintCommand& c : commands()) {
        SCOPED_TRACE(c.what);
        // No: the PDF copy.
        const QStringList before = pdfsInDocuments();
        sink.shown.clear();
        sink.answers = {IdNo};
        c.run(*this);
        ASSERT_GE(sink.shown.size(), 2) << sink.texts().join(" | ").toStdString();
        const QString question = sink.shown[0].text;
        EXPECT_TRUE(question.startsWith("A nyomtatás nem sikerült. Nincs nyomtató beállítva"))
            << question.toStdString();
        EXPECT_TRUE(question.contains("Nem: PDF másolat mentése ide: " + documents_ + "/"))
            << question.toStdString();
        EXPECT_EQ(sink.shown[0].buttons, MsgButtons::YesNoCancel);
        const QStringList after = pdfsInDocuments();
        ASSERT_EQ(after.size(), before.size() + 1) << after.join(",").toStdString();
        QString made;
        for (const QString& f : after)
            if (!before.contains(f))
                made = documents_ + "/" + f;
        EXPECT_TRUE(question.contains(made)) << question.toStdString();
        EXPECT_EQ(sink.shown[1].text, "A PDF másolat elkészült: " + made);
        const QString text = pdfToText(made);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();

        // Yes: the preview of the same paper.
        sink.shown.clear();
        sink.answers = {IdYes};
        QString previewTitle;
        onModal<QPrintPreviewDialog>([&previewTitle](QPrintPreviewDialog* dlg) {
            previewTitle = dlg->windowTitle();
            dlg->reject();
        });
        c.run(*this);
        EXPECT_FALSE(previewTitle.isEmpty()) << "no preview opened";
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_EQ(pdfsInDocuments().size(), after.size());
    }
}

// A printer named in the settings that this machine does not have, and no
// default printer to take its place: the reason names it.
TEST_F(PrintingWithoutPrinter, ASettingsPrinterTheMachineLacksIsNamed) {
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.PrnEgyeb = QStringLiteral("Irodai");
    sink.answers = {IdCancel};
    commands()[0].run(*this);
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    EXPECT_TRUE(sink.lastText().startsWith("A nyomtatás nem sikerült. Nincs nyomtató beállítva: "
                                           "a(z) „Irodai” nyomtató nincs a gépen"))
        << sink.lastText().toStdString();
    EXPECT_TRUE(pdfsInDocuments().isEmpty());
    EXPECT_TRUE(cups.jobs().empty());
}

// A queue that refuses jobs: its own answer is quoted.
TEST_F(PrintingWithoutPrinter, AQueueThatRefusesJobsGivesItsOwnAnswer) {
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    QProcess reject;
    reject.start("cupsreject", {"-r", "Kifogyott a papír", "Egyeb"});
    ASSERT_TRUE(reject.waitForFinished(20000));
    ASSERT_EQ(reject.exitCode(), 0) << reject.readAllStandardError().toStdString();
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.PrnEgyeb = QStringLiteral("Egyeb");
    sink.answers = {IdCancel};
    commands()[0].run(*this);
    ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
    EXPECT_TRUE(sink.lastText().startsWith("A nyomtatás nem sikerült. A(z) „Egyeb” nyomtató "
                                           "nem fogad nyomtatást."))
        << sink.lastText().toStdString();
    EXPECT_TRUE(sink.lastText().contains("Kifogyott a papír")) << sink.lastText().toStdString();
    EXPECT_TRUE(cups.jobs().empty());
}

// With a printer each command prints as before: one job on the queue of the
// settings, no question asked.
TEST_F(PrintingWithoutPrinter, WithAPrinterEachCommandPrintsAsBefore) {
    CupsServer cups;
    if (!cups.ok())
        GTEST_SKIP() << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue("Egyeb")) << cups.error().toStdString();
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Beall.PrnEgyeb = QStringLiteral("Egyeb");
    Beall.PrnSzallLev = QStringLiteral("Egyeb");
    size_t jobs = 0;
    for (const PrintCommand& c : commands()) {
        SCOPED_TRACE(c.what);
        sink.shown.clear();
        c.run(*this);
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        ++jobs;
        ASSERT_TRUE(cups.waitForJobs(int(jobs))) << cups.log().toStdString();
        const CupsServer::Job job = cups.jobs().back();
        EXPECT_EQ(job.queue, "Egyeb");
        const QString text = pdfToText(job.file);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();
    }
    EXPECT_TRUE(pdfsInDocuments().isEmpty());
}

// "Boríték" and "Ajánlott szelvény nyomtatás" open their preview and
// "Nyomtatások › Adat export" its window, driven from the menu with every
// window closed as it opens: the window's thread keeps running its timers
// while they are open, and each command comes back.
TEST_F(PrintingWithoutPrinter, PreviewsAndTheDataExportGiveTheThreadBack) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    for (const WindowCommand& c : kWindowCommands) {
        SCOPED_TRACE(c.action);
        w.lists().selectView(ViewVevo);
        ASSERT_GT(w.lists().grid(ViewVevo)->model()->rowCount(), 0);
        clickRow(w.lists().grid(ViewVevo), 0);
        QStringList opened;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || !m->isVisible())
                return;
            opened << QString::fromLatin1(m->metaObject()->className());
            // A few turns of the loop with the window open, then closed (the
            // turns before it opens, while the command asks the print
            // service, do not count).
            if (opened.size() >= 3)
                m->close();
        });
        closer.start(10);
        QAction* a = outputMenuAction(&w, QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        a->trigger();
        closer.stop();
        ASSERT_FALSE(opened.isEmpty()) << sink.texts().join(" | ").toStdString();
        EXPECT_EQ(opened.first(), QString::fromLatin1(c.window));
        EXPECT_GE(opened.size(), 2) << "the timers stopped while the window was open";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

namespace {

// A printing scheduler that takes every connection and never answers (one
// hung, or a socket whose service never starts): a listening socket that
// nobody serves.
class SilentScheduler {
public:
    explicit SilentScheduler(const QString& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        if (fd_ < 0 || size_t(p.size()) >= sizeof(addr.sun_path))
            return;
        memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
              ::listen(fd_, 64) == 0;
    }
    ~SilentScheduler() {
        if (fd_ >= 0)
            ::close(fd_);
        QFile::remove(path_);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    int fd_ = -1;
    bool ok_ = false;
};

} // namespace

// "Boríték", "Ajánlott szelvény nyomtatás" and "Nyomtatások › Adat export"
// from the menu, and a print for paper, while the printing scheduler takes
// the connection and never answers: each window opens (or the reason is
// told) within moments, and the window's timers keep running meanwhile.
TEST_F(PrintingWithoutPrinter, ASchedulerThatNeverAnswersHoldsNoCommand) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    const QString silentPath = dir.filePath("hallgato-nyomtatasi-szolgaltatas.sock");
    {
        SilentScheduler silent(silentPath);
        ASSERT_TRUE(silent.ok());
        setCupsServer(silentPath.toLocal8Bit());
        // The first question waits the whole limit; the others find it still
        // out and do not wait again.
        const qint64 bound = kPrinterAnswerMs + 2000;
        for (const WindowCommand& c : kWindowCommands) {
            SCOPED_TRACE(c.action);
            w.lists().selectView(ViewVevo);
            clickRow(w.lists().grid(ViewVevo), 0);
            QAction* a = outputMenuAction(&w, QString::fromLatin1(c.action));
            ASSERT_NE(a, nullptr);
            QElapsedTimer clock;
            qint64 seen = -1, lastTick = 0, longestGap = 0;
            QString opened;
            int ticks = 0;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                const qint64 now = clock.elapsed();
                longestGap = std::max(longestGap, now - lastTick);
                lastTick = now;
                QWidget* m = QApplication::activeModalWidget();
                if (m == nullptr || !m->isVisible())
                    return;
                if (seen < 0) {
                    seen = now;
                    opened = QString::fromLatin1(m->metaObject()->className());
                }
                if (++ticks >= 3)
                    m->close();
            });
            bool returned = false;
            clock.start();
            closer.start(10);
            QTimer::singleShot(0, a, [&] {
                a->trigger();
                returned = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(returned, 20000);
            closer.stop();
            EXPECT_EQ(opened, QString::fromLatin1(c.window));
            EXPECT_GE(seen, 0);
            EXPECT_LT(seen, bound);
            EXPECT_LT(clock.elapsed(), bound + 1000);
            EXPECT_LT(longestGap, bound);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
        // A print for paper: the reason at once, the PDF copy offered.
        sink.shown.clear();
        sink.answers = {IdCancel};
        QElapsedTimer clock;
        clock.start();
        commands()[0].run(*this);
        EXPECT_LT(clock.elapsed(), bound);
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        EXPECT_TRUE(sink.lastText().startsWith(
            "A nyomtatás nem sikerült. A nyomtatási szolgáltatás nem válaszol"))
            << sink.lastText().toStdString();
        EXPECT_TRUE(sink.lastText().contains("Nem: PDF másolat mentése ide: " + documents_))
            << sink.lastText().toStdString();
        // The fixture's scheduler (none) again; the silent one goes away and
        // the question still out with it ends.
        setCupsServer(dir.filePath("nincs-nyomtatasi-szolgaltatas.sock").toLocal8Bit());
    }
    QTRY_VERIFY_WITH_TIMEOUT(installedPrintersWithin(1000).answered, 30000);
}
