// The kept reports of the tests read back as text.
#include "tests/support/RecordingPrintOutput.h"

#include "reports/engine/ReportPainter.h"
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

QString RecordingPrintOutput::text(size_t i) const {
    QStringList all;
    for (int p = 0; i < docs.size() && p < docs[i].pageCount(); ++p)
        all << docs[i].texts(p);
    return all.join('\n');
}

QString RecordingPrintOutput::lastPdfText() {
    if (docs.empty())
        return QString();
    const QString path = dir.filePath(QStringLiteral("riport.pdf"));
    EXPECT_EQ(rpt::writePdf(docs.back(), path), QString());
    return pdfToText(path);
}
