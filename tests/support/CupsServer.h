#pragma once
// A private CUPS scheduler for tests that print to paper: cupsd started from
// Debian's cups package with its own configuration folder, spool and log in
// a temporary folder, listening only on a socket there (no system service,
// no network port). CUPS_SERVER points this process's printing (QPrinter,
// QPrinterInfo, lp) at it. The queues keep every job's document as it was
// sent, and the page log tells each job's copies, paper and title, so a
// test checks what reached the queue.
//
//   CupsServer cups;
//   if (!cups.ok()) GTEST_SKIP() << cups.error();
//   cups.addQueue("Irodai");             // a queue that accepts any job
//   ... print to "Irodai" ...
//   ASSERT_TRUE(cups.waitForJobs(1));
//   cups.jobs()[0].media, .title, .copies, .file (the PDF the queue got)

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QProcess;

class CupsServer {
public:
    CupsServer();
    ~CupsServer(); // stops the scheduler it started, and only that
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString socket() const;

    // A queue NAME that takes every job as it is (no driver, device
    // /dev/null, the job's document kept in the spool). False on error.
    bool addQueue(const QString& name);

    struct Job {
        int id = 0;
        QString queue;
        int copies = 0; // copies asked of the printer (0: none asked)
        QString media;  // "-" when the job named none
        QString title;
        QString file; // the document the queue received
    };
    // Makes queue NAME the scheduler's default printer. False on error.
    bool setDefault(const QString& name);

    // Jobs the scheduler has finished, in order.
    std::vector<Job> jobs() const;
    // Jobs whose document the scheduler has received, finished or not.
    int jobsReceived() const;
    // Waits (bounded) until at least N jobs have finished.
    bool waitForJobs(int n, int timeoutMs = 20000) const;
    // The scheduler's log (the options each job arrived with), for messages.
    QString log() const;

    // Holds the scheduler still (SIGSTOP): the system still takes every
    // connection to its socket, and nothing answers (a hung scheduler).
    // Resume lets it run on; the destructor does too.
    void pause();
    void resume();

private:
    bool run(const QString& program, const QStringList& args, QString* out = nullptr);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString error_;
    QByteArray savedServer_;
    bool hadServer_ = false;
    bool paused_ = false;
};
