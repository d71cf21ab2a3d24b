#pragma once
// The printing system's answers: its printers, its default printer and each
// printer's state, asked in a thread of their own with a short limit. A
// scheduler that takes the connection and never answers keeps the CUPS
// library waiting a minute for every request; only that thread waits, and
// the window keeps painting and running its timers.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// How long a command waits for the printing system's answer before it takes
// the system for one that does not answer.
constexpr int kPrinterAnswerMs = 3000;

// One printer's state as the scheduler keeps it.
struct PrinterStatus {
    bool accepting = true; // takes new jobs
    bool stopped = false;  // the queue is stopped: jobs wait, nothing prints
    QStringList reasons;   // the scheduler's reason keywords ("media-empty-error")
    QString message;       // the note of the queue's state (an administrator's reason)
};

struct InstalledPrinters {
    // False when the printing system did not answer within the wait (a
    // scheduler that takes the connection and never replies); no printers then.
    bool answered = false;
    // False when the scheduler could not be reached at all (not running, no
    // socket): it answered at once, with no printers.
    bool serviceRunning = true;
    QStringList names;           // in the system's order
    QString defaultName;         // the system's default printer, empty for none
    QList<PrinterStatus> states; // one for each name, in the same order
    // The state of the printer Name (a taking, running printer when unknown).
    PrinterStatus status(const QString& name) const;
};

// The installed printers, asked off the calling thread; waits at most WaitMs
// for the answer (a question still out from an earlier call counts its time
// from when it was asked, and is not asked again). On a thread with an event
// loop the loop runs meanwhile, user input held back until the answer.
InstalledPrinters installedPrintersWithin(int waitMs = kPrinterAnswerMs);

// The same without waiting: Then runs on Context's thread (while Context
// lives) with the answer, or with an unanswered one once WaitMs passed.
void askInstalledPrinters(QObject* context, std::function<void(const InstalledPrinters&)> then,
                          int waitMs = kPrinterAnswerMs);

// Whether the printing system answers the questions about the printer Name
// that Qt's printing asks on the calling thread when it sets the printer up
// (the printer's own attributes and its PPD: for a driverless printer the
// scheduler asks the device itself), asked off the calling thread like the
// list; false when no answer came within WaitMs.
bool printerDeviceAnswers(const QString& name, int waitMs = kPrinterAnswerMs);

// "A(z) „Name” nyomtató nem válaszol …" — a printer whose set-up was not
// answered within the wait.
QString printerSilentText(const QString& name);

// The printer's state in the user's words when it cannot print now, as
// sentences ("nem fogad nyomtatást.", "le van állítva, nem nyomtat.", the
// reasons in Hungarian, an administrator's note quoted); empty when it
// takes jobs and runs.
QString printerStateText(const PrinterStatus& status);
// The scheduler's own reason keywords in Hungarian (warnings and errors the
// user can act on); empty for a keyword with no meaning for the user.
QString printerReasonText(const QString& keyword);
// "A nyomtatási szolgáltatás nem válaszol …" — a system that did not answer
// within the wait.
QString printServiceSilentText();
// "A nyomtatási szolgáltatás nem fut ezen a gépen." — a scheduler that could
// not be reached.
QString printServiceDownText();
