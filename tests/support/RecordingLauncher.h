#pragma once
// Helpers of the first-hour tests: a command wherever a menu holds it, the
// stand-in desktop that keeps what the program opens or starts, and a PDF
// read back as text.

#include "foundation/app/MainShared.h"
#include "tests/support/PdfText.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace actionpdf {

// The action named Name among Actions or the menus they open.
QAction* findAction(const QList<QAction*>& actions, const QString& name);

// While it lives, an "xdg-open" first on PATH writes down what it is asked
// to open instead of opening it, and an "xdg-mime" names a program for every
// kind of file. Programs made with recordingProgram write their runs into the
// same log. The program finds them as it finds the real ones; the runs are
// detached, so a test waits for them with a bounded QTRY_ loop.
class RecordingLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher();
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    // The runs so far, oldest first: an xdg-open run as an OpenUrl plan, the
    // run of a recording program as a StartProgram plan (its folder is the
    // one it ran in).
    std::vector<ExePlan> plans() const;
    // Forgets the runs so far.
    void clear();
    // Writes an executable at Path that records its runs and exits with 0.
    void recordingProgram(const QString& path) const;

private:
    QString log() const;
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

// The text of a PDF: the one reader of tests/support.
using ::pdfToText;

} // namespace actionpdf
