#pragma once
// The print output of the tests: every laid-out report sent to the preview
// or a printer is kept (and can be read back as the text of its PDF), and
// the print-type dialog answered with a set choice.

#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class RecordingPrintOutput : public PrintOutput {
public:
    RecordingPrintOutput() { setPrintOutput(this); }
    ~RecordingPrintOutput() override { setPrintOutput(nullptr); }
    RecordingPrintOutput(const RecordingPrintOutput&) = delete;
    RecordingPrintOutput& operator=(const RecordingPrintOutput&) = delete;
    void preview(const rpt::Document& doc, const QString& printer) override {
        docs.push_back(doc);
        previews.push_back(doc);
        printers << printer;
    }
    bool print(const rpt::Document& doc, const QString& printer) override {
        docs.push_back(doc);
        prints.push_back(doc);
        printers << printer;
        return true;
    }
    // The texts of every page of report I.
    QString text(size_t i) const;
    // The last report as pdftotext reads its PDF (layout kept).
    QString lastPdfText();
    std::vector<rpt::Document> docs;     // every report, in the order sent
    std::vector<rpt::Document> previews; // those sent to the preview
    std::vector<rpt::Document> prints;   // those sent to a printer
    QStringList printers;                // the printer named with each report
    QTemporaryDir dir;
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
