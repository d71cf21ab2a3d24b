#pragma once
// What a user gets from the program's prints, seen from outside: every
// preview window the program opens is read and closed as a user would, and
// every job for paper is taken by a private CUPS scheduler's queues. Each
// is kept as the PDF of its pages (read back as text), with its title,
// printer, copies and paper. The print-type dialog is answered with a set
// choice.

#include "reports/NyomValaszt.h"
#include "tests/support/CupsServer.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QPrintPreviewDialog;

// One report as the user got it: a preview window or a job in a print queue.
struct ShownReport {
    bool paper = false; // a job in a queue; false: a preview window
    QString title;      // the preview window's title, or the job's name
    QString printer;    // the preview's printer, or the queue of the job
    int copies = 1;     // copies the job asked of the printer (a preview: 1)
    QSizeF pageSize;    // mm, of the first page
    QString pdf;        // the PDF of every page (a preview's: as its print)
    QStringList pages;  // each page's text, as pdftotext reads it (layout kept)

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Every page's text, pages parted by form feeds.
    QString text() const { return pages.join(QLatin1Char('\f')); }
};

class RecordingPrintOutput : public QObject {
public:
    // Starts the scheduler with a default queue and the queues named.
    explicit RecordingPrintOutput(const QStringList& queues = {});
    ~RecordingPrintOutput() override;
    RecordingPrintOutput(const RecordingPrintOutput&) = delete;
    RecordingPrintOutput& operator=(const RecordingPrintOutput&) = delete;

    // Every report, in the order the user got them; the jobs sent to the
    // scheduler so far are waited for first.
    const std::vector<ShownReport>& docs();
    std::vector<ShownReport> previews();
    std::vector<ShownReport> prints();
    QStringList printers(); // the printer of each report
    // The text of every page of report I.
    QString text(size_t i);
    // The last report as pdftotext reads its PDF (layout kept).
    QString lastPdfText();
    // Forgets the reports kept so far.
    void clear();

    // Called with each preview window as it shows, before it is read.
    std::function<void(QPrintPreviewDialog&)> onPreview;
    // False: each preview is closed as it opens, unread and not kept (a user
    // who closes it on its first page).
    bool readPreviews = true;
    // The queue every job goes to whose printer is not installed.
    static constexpr char kDefaultQueue[] = "Alapertelmezett";

    CupsServer& cups() { return *cups_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readPreview(QPrintPreviewDialog* dialog);
    void takeJobs();
    ShownReport fromPdf(const QString& path) const;

    std::unique_ptr<CupsServer> cups_;
    QTemporaryDir dir_;
    std::vector<ShownReport> docs_;
    size_t jobsTaken_ = 0;
    int previewCount_ = 0;
};

// While it lives, every print-type dialog that opens is answered as a user
// would: the item Choice is clicked (0 preview), then "OK"; -1 presses
// "Mégsem". With a function, the function sees the dialog first (it may
// read or type the printer's name) and returns the item.
class RepChoice {
public:
    using Answer = std::function<int(Tfrm_NyomValaszt& dialog)>;
    explicit RepChoice(int choice);
    explicit RepChoice(Answer answer);
    ~RepChoice();
    RepChoice(const RepChoice&) = delete;
    RepChoice& operator=(const RepChoice&) = delete;

private:
    std::unique_ptr<QTimer> timer_;
};
