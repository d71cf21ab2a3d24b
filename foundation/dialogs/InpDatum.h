#pragma once
// The date dialog: one date, and for inpDateTime a time of day as well.

#include <QDate>
#include <QDialog>
#include <QTime>

class QDateEdit;
class QPushButton;
class QTimeEdit;

class Tfrm_Datumbe : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Datumbe(bool withTime, QWidget* parent = nullptr);
    void setDate(const QDate& d);
    void setTime(const QTime& t);
    QDate date() const;
    QTime time() const;
    bool timeShown() const;
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QDateEdit* dateEdit_;
    QTimeEdit* timeEdit_;
    QPushButton* ok_;
};

// true on OK, Date then holds the chosen date. An empty caption keeps
// "Dátum megadása". Cancel leaves Date unchanged.
bool inpDate(QDate& date, const QString& caption = QString());
// true on OK: Date holds the chosen date and Time the chosen time of day.
bool inpDateTime(QDate& date, QTime& time, const QString& caption = QString());
