#pragma once
// The print-type dialog of the benchmarks' reports answered at once: while
// it lives, every dialog that opens takes the choice and closes with OK.

#include "reports/NyomValaszt.h"

#include <QApplication>
#include <QTimer>
#include <functional>

class PrintTypeAnswer {
public:
    explicit PrintTypeAnswer(std::function<int()> choice) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [choice] {
            auto* d = qobject_cast<Tfrm_NyomValaszt*>(QApplication::activeModalWidget());
            if (d == nullptr || !d->isVisible())
                return;
            d->setChoice(choice());
            d->accept();
        });
        timer_.start();
    }
    PrintTypeAnswer(const PrintTypeAnswer&) = delete;
    PrintTypeAnswer& operator=(const PrintTypeAnswer&) = delete;

private:
    QTimer timer_;
};
