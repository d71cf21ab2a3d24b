// The program's previews and paper jobs as the user gets them, read back as PDF text.
#include "tests/support/RecordingPrintOutput.h"

#include "tests/support/PdfText.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The preview says so in its title while it lays out the rest.
const QString kStillLayingOut = QStringLiteral(" (oldalak készülnek…)");

// The first page's size in whole mm, as pdfinfo reads the PDF (its sizes are
// whole points, so a mm is as near as it tells).
QSizeF firstPageSize(const QString& path) {
    // Asks pdfinfo about the first page only. A failed start, a 30 s timeout or a nonzero exit
    // gives an empty size rather than a test failure.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression size(
        QStringLiteral("Page\\s+1 size:\\s*([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    // Converts points to mm at 72 points an inch and rounds. An A4 page of 595 x 842 pts gives
    // 209.9 and 297.04, so 210 x 297.
    auto mm = [](const QString& pts) { return std::round(pts.toDouble() * 25.4 / 72); };
    return {mm(m.captured(1)), mm(m.captured(2))};
}

} // namespace

// The default queue is added and made the scheduler's default before the named queues are added. A
// failed step adds the scheduler's error to the test, and construction goes on. The filter sits on
// the application, so it sees preview dialogs opened from any part of the program.
RecordingPrintOutput::RecordingPrintOutput(const QStringList& queues)
    : cups_(std::make_unique<CupsServer>()) {
    EXPECT_TRUE(cups_->ok()) << cups_->error().toStdString();
    EXPECT_TRUE(cups_->addQueue(QString::fromLatin1(kDefaultQueue)))
        << cups_->error().toStdString();
    EXPECT_TRUE(cups_->setDefault(QString::fromLatin1(kDefaultQueue)))
        << cups_->error().toStdString();
    for (const QString& q : queues)
        EXPECT_TRUE(cups_->addQueue(q)) << cups_->error().toStdString();
    qApp->installEventFilter(this);
}

RecordingPrintOutput::~RecordingPrintOutput() {
    qApp->removeEventFilter(this);
}

// Acts only on the Show event of a preview dialog, and always passes the event on. onPreview runs
// at once. The read is queued with a zero timer so that it runs inside the dialog's own loop. The
// QPointer skips the read if the dialog was deleted or hidden before then.
bool RecordingPrintOutput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(watched)) {
            if (onPreview)
                onPreview(*dialog);
            // Read once the dialog runs its own event loop.
            QPointer<QPrintPreviewDialog> d(dialog);
            QTimer::singleShot(0, this, [this, d] {
                if (d && d->isVisible())
                    readPreview(d);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

// With readPreviews off, the dialog is closed at once, and nothing is kept or counted. Escape is
// tried first, with reject as the fallback.
void RecordingPrintOutput::readPreview(QPrintPreviewDialog* dialog) {
    if (!readPreviews) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        if (dialog->isVisible())
            dialog->reject();
        return;
    }
    // Jobs sent before this preview are taken first, so docs_ keeps the order in which the user
    // got the reports.
    takeJobs();
    QPrinter* printer = dialog->printer();
    ShownReport r;
    r.printer = printer->printerName();
    // The dialog's own print: its printer made to write a PDF file, the rest
    // of a report still being laid out laid out first.
    const QString path = dir_.filePath(QStringLiteral("kep%1.pdf").arg(++previewCount_));
    // The printer's name was taken before this switch to PDF. Each preview writes its own numbered
    // file (kep1.pdf, kep2.pdf, …), so a later one never overwrites an earlier one.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    auto* widget = dialog->findChild<QPrintPreviewWidget*>();
    EXPECT_NE(widget, nullptr) << "a preview window without its preview";
    if (widget != nullptr)
        widget->print();
    // The laying-out suffix is cut off, so a preview read before its layout finished gets the same
    // title as one read after.
    QString title = dialog->windowTitle();
    if (title.endsWith(kStillLayingOut))
        title.chop(kStillLayingOut.size());
    const ShownReport read = fromPdf(path);
    r.pdf = read.pdf;
    r.pages = read.pages;
    r.pageSize = read.pageSize;
    r.title = title;
    docs_.push_back(r);
    // Closed as a user would, with Escape.
    QTest::keyClick(dialog, Qt::Key_Escape);
    if (dialog->isVisible())
        dialog->reject();
}

// An empty page list means pdftotext failed or the PDF has no text. The failure is added to the
// test, but the report is still returned, with an empty size if pdfinfo failed too.
ShownReport RecordingPrintOutput::fromPdf(const QString& path) const {
    ShownReport r;
    r.pdf = path;
    r.pages = pdfPages(path);
    EXPECT_FALSE(r.pages.isEmpty())
        << "pdftotext missing or PDF unreadable: " << path.toStdString();
    r.pageSize = firstPageSize(path);
    return r;
}

// Waits only when the scheduler has received more jobs than were taken. The jobs are sorted by id
// and duplicates are dropped. jobsTaken_ indexes that sorted list, so with 2 taken and 3 received
// only jobs[2] is added; this holds while new jobs get higher ids.
void RecordingPrintOutput::takeJobs() {
    const int received = cups_->jobsReceived();
    if (received <= static_cast<int>(jobsTaken_))
        return;
    EXPECT_TRUE(cups_->waitForJobs(received)) << cups_->log().toStdString();
    std::vector<CupsServer::Job> jobs = cups_->jobs();
    std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    jobs.erase(std::unique(jobs.begin(), jobs.end(),
                           [](const auto& a, const auto& b) { return a.id == b.id; }),
               jobs.end());
    for (size_t i = jobsTaken_; i < jobs.size(); ++i) {
        ShownReport r = fromPdf(jobs[i].file);
        r.paper = true;
        r.title = jobs[i].title;
        r.printer = jobs[i].queue;
        r.copies = jobs[i].copies;
        docs_.push_back(r);
    }
    jobsTaken_ = jobs.size();
}

// Every accessor below goes through this method, so each one sees the jobs sent up to the call.
const std::vector<ShownReport>& RecordingPrintOutput::docs() {
    takeJobs();
    return docs_;
}

std::vector<ShownReport> RecordingPrintOutput::previews() {
    std::vector<ShownReport> out;
    for (const ShownReport& r : docs())
        if (!r.paper)
            out.push_back(r);
    return out;
}

std::vector<ShownReport> RecordingPrintOutput::prints() {
    std::vector<ShownReport> out;
    for (const ShownReport& r : docs())
        if (r.paper)
            out.push_back(r);
    return out;
}

QStringList RecordingPrintOutput::printers() {
    QStringList out;
    for (const ShownReport& r : docs())
        out << r.printer;
    return out;
}

// An index past the end gives an empty string. The pages are joined here with newlines, not with
// the form feeds of ShownReport::text.
QString RecordingPrintOutput::text(size_t i) {
    const std::vector<ShownReport>& all = docs();
    return i < all.size() ? all[i].pages.join(QLatin1Char('\n')) : QString();
}

// Reads the last report's PDF again with pdfToText instead of joining its stored pages.
QString RecordingPrintOutput::lastPdfText() {
    const std::vector<ShownReport>& all = docs();
    return all.empty() ? QString() : pdfToText(all.back().pdf);
}

// Jobs are taken before the clear, so the ones already sent count in jobsTaken_ and do not come
// back after it.
void RecordingPrintOutput::clear() {
    takeJobs();
    docs_.clear();
}

RepChoice::RepChoice(int choice) : RepChoice([choice](Tfrm_NyomValaszt&) { return choice; }) {}

// The zero-interval timer fires on every pass of the event loop, including the loop of a dialog
// shown with exec. It does nothing until the active modal widget is a visible print-type dialog.
RepChoice::RepChoice(Answer answer) : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [answer] {
        auto* d = qobject_cast<Tfrm_NyomValaszt*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible())
            return;
        // A negative choice presses "Mégsem". Otherwise the radio button at that index is clicked,
        // in findChildren order, and then "OK". An index out of range adds a failure, but "OK" is
        // still pressed.
        const int choice = answer(*d);
        QString button = QStringLiteral("Mégsem");
        if (choice >= 0) {
            const QList<QRadioButton*> items = d->findChildren<QRadioButton*>();
            EXPECT_LT(choice, items.size()) << "no such print type";
            // On the round mark: a click beside the caption misses the button.
            if (choice < items.size())
                QTest::mouseClick(items[choice], Qt::LeftButton, {},
                                  QPoint(6, items[choice]->height() / 2));
            button = QStringLiteral("OK");
        }
        // Only the first button whose caption matches is clicked.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        // A dialog the clicks left open is closed, so a test never hangs.
        if (d->isVisible())
            d->reject();
    });
    timer_->start();
}

RepChoice::~RepChoice() = default;
