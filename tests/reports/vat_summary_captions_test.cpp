// The VAT summary's print read back from its PDF: every caption of the page
// prints whole (none shortened with "…"), the long names of the VAT codes
// over as many lines as they need, in each order the window prints in.
#include "tests/support/ReportsFixture.h"

#include "reports/SzlaAfaOssz.h"

#include <QRegularExpression>

namespace {

class VatSummaryCaptions : public ReportsTest {};

// The words of a text, as pdftotext parts them.
QStringList wordsOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

TEST_F(VatSummaryCaptions, EveryCaptionPrintsWhole) {
    repDocuments();
    Tfrm_SzlaAfaOssz win(today, today);
    win.refresh();
    QStringList vatTitles;
    for (const TAfaOszlop& c : win.vatColumns())
        vatTitles << c.title;
    // The codes of the documents, the exempt one with its long name.
    ASSERT_EQ(vatTitles, QStringList({"Nettó: 27%", "Bruttó: 27%", "Nettó: 5%", "Bruttó: 5%",
                                      "Nettó: Alanyi adómentes (AAM)"}));
    struct Case {
        const char* sort;
        QStringList captions; // besides the columns' own
    };
    const Case cases[] = {
        {"szla", {"Áfa összesítés", "Mindösszesen"}},
        {"ugyfel_nev", {"Áfa összesítés", "Összesen", "Mindösszesen"}},
        {"vat", {"Áfa összesítés", "Összesen"}},
    };
    RecordingPrintOutput out;
    RepChoice preview(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        win.sortBy(QString::fromLatin1(c.sort));
        win.print();
        const QString text = out.lastPdfText();
        ASSERT_FALSE(text.isEmpty()) << "pdftotext missing or PDF unreadable";
        EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
        const QStringList words = wordsOf(text);
        QStringList captions =
            QStringList{"Számlaszám", "Kiadva", "Teljesítés", "Vat"} + vatTitles + c.captions;
        for (const QString& caption : captions)
            for (const QString& word : wordsOf(caption))
                EXPECT_TRUE(words.contains(word))
                    << caption.toStdString() << ": " << word.toStdString() << "\n"
                    << text.toStdString();
    }
}
