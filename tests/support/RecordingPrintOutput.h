#pragma once
// The print output of the tests: every laid-out report sent to the preview
// or a printer is kept (and can be read back as the text of its PDF), and
// the print-type choice answered with a set choice.

#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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

// The print-type choice answered with Choice (0 preview) while it lives.
class RepChoice {
public:
    explicit RepChoice(int choice) {
        setNyomValasztAblak([choice](QString&, bool) { return choice; });
    }
    ~RepChoice() { setNyomValasztAblak(nullptr); }
    RepChoice(const RepChoice&) = delete;
    RepChoice& operator=(const RepChoice&) = delete;
};
