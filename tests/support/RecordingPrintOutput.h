#pragma once
// The output of the packaging and job reports in the tests: every laid-out
// report is kept, and the print-type choice answers "preview".

#include "reports/NyomKozos.h"
#include "reports/NyomValaszt.h"

#include <QStringList>
#include <vector>

class RecordingOutput : public PrintOutput {
public:
    RecordingOutput() {
        setPrintOutput(this);
        SetNyomValasztAblak([](QString&, bool) { return 0; });
    }
    ~RecordingOutput() override {
        setPrintOutput(nullptr);
        SetNyomValasztAblak(nullptr);
    }
    void preview(const rpt::Document& doc, const QString&) override { docs.push_back(doc); }
    bool print(const rpt::Document& doc, const QString&) override {
        docs.push_back(doc);
        return true;
    }
    // The texts of every page of report I.
    QString text(size_t i) const {
        QStringList all;
        for (int p = 0; i < docs.size() && p < docs[i].pageCount(); ++p)
            all << docs[i].texts(p);
        return all.join('\n');
    }
    std::vector<rpt::Document> docs;
};
