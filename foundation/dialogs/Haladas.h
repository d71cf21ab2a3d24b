#pragma once
// The progress bar and "Leállítás" button of a long export run from a window:
// shown while the work runs, moved by step(); the button, or Esc in the
// window, asks the work to stop, and the window cannot be closed meanwhile.

#include <QElapsedTimer>
#include <QWidget>

class QProgressBar;
class QPushButton;

class THaladas : public QWidget {
    Q_OBJECT
public:
    explicit THaladas(QWidget* parent);

    // Shows the bar at zero and clears an earlier stop.
    void start();
    // Moves the bar to Done of Total (Total unknown when not positive) and
    // lets the window's events run; false once the user asked to stop.
    bool step(qint64 done, qint64 total);
    // Hides the bar and the button.
    void finish();

    QProgressBar* progress = nullptr;
    QPushButton* bStop = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_ = nullptr;
    QElapsedTimer paint_;
    bool running_ = false;
    bool stop_ = false;
};

// What the user is told when the export was stopped.
QString haladasLealltSzoveg();
