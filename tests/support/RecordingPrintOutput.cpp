// The kept reports of the tests read back as text.
#include "tests/support/RecordingPrintOutput.h"

#include "reports/engine/ReportPainter.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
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

RepChoice::RepChoice(int choice) : RepChoice([choice](Tfrm_NyomValaszt&) { return choice; }) {}

RepChoice::RepChoice(Answer answer) : timer_(std::make_unique<QTimer>()) {
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [answer] {
        auto* d = qobject_cast<Tfrm_NyomValaszt*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible())
            return;
        const int choice = answer(*d);
        QString button = QStringLiteral("Mégsem");
        if (choice >= 0) {
            const QList<QRadioButton*> items = d->findChildren<QRadioButton*>();
            EXPECT_LT(choice, items.size()) << "no such print type";
            // On the round mark: a click beside the caption misses the button.
            if (choice < items.size())
                QTest::mouseClick(items[choice], Qt::LeftButton, {},
                                  QPoint(6, items[choice]->height() / 2));
            button = QStringLiteral("OK");
        }
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        // A dialog the clicks left open is closed, so a test never hangs.
        if (d->isVisible())
            d->reject();
    });
    timer_->start();
}

RepChoice::~RepChoice() = default;
