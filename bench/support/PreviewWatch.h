#pragma once
// The report previews of the benchmarks, watched from outside as a user
// would see them: while it lives, every preview window the program opens is
// closed again, keeping the pages it showed. By default the window closes
// on the pages it opened with (the rest of the layout is dropped, as when
// the user closes it there); with allPages it first waits until the
// preview has every page laid out; with pdfFile set it first prints itself
// to that PDF file (the whole document, as for the printer).

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

class PreviewWatch : public QObject {
public:
    PreviewWatch() { qApp->installEventFilter(this); }
    ~PreviewWatch() override { qApp->removeEventFilter(this); }
    PreviewWatch(const PreviewWatch&) = delete;
    PreviewWatch& operator=(const PreviewWatch&) = delete;

    bool allPages = false;
    QString pdfFile;
    int pages = 0; // the pages the last preview showed when it closed
    int shown = 0; // previews seen

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* d = qobject_cast<QPrintPreviewDialog*>(watched)) {
                ++shown;
                // The pages the window opens with.
                if (auto* w = d->findChild<QPrintPreviewWidget*>())
                    pages = w->pageCount();
                QPointer<QPrintPreviewDialog> dialog(d);
                QTimer::singleShot(0, this, [this, dialog] { close(dialog); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void close(const QPointer<QPrintPreviewDialog>& dialog) {
        if (!dialog || !dialog->isVisible())
            return;
        auto* w = dialog->findChild<QPrintPreviewWidget*>();
        if (allPages && dialog->windowTitle().endsWith(QStringLiteral(" (oldalak készülnek…)"))) {
            // Still laying out between the window's events: look again.
            QTimer::singleShot(0, this, [this, dialog] { close(dialog); });
            return;
        }
        if (!pdfFile.isEmpty() && w != nullptr) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdfFile);
            w->print();
        }
        if (allPages && w != nullptr)
            pages = w->pageCount();
        dialog->reject();
    }
};
