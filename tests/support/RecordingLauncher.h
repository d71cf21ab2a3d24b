#pragma once
// Helpers of the first-hour tests: a command wherever a menu holds it, the
// launcher that keeps what would be opened, and a PDF read back as text.

#include "foundation/app/MainShared.h"
#include "tests/support/PdfText.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <vector>

namespace actionpdf {

// The action named Name among Actions or the menus they open.
QAction* findAction(const QList<QAction*>& actions, const QString& name);

// Keeps what exeIndit would open instead of opening it.
class RecordingLauncher : public ExeLauncher {
public:
    RecordingLauncher() { setExeLauncher(this); }
    ~RecordingLauncher() override { setExeLauncher(nullptr); }
    void run(const ExePlan& plan) override { plans.push_back(plan); }
    std::vector<ExePlan> plans;
};

// The text of a PDF: the one reader of tests/support.
using ::pdfToText;

} // namespace actionpdf
