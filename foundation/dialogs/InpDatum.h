#pragma once
// The date dialog: one date.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

class Tfrm_Datumbe : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Datumbe(QWidget* parent = nullptr);
    void setDate(const QDate& d);
    QDate date() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QDateEdit* dateEdit_;
    QPushButton* ok_;
};

// true on OK, Date then holds the chosen date. An empty caption keeps
// "Dátum megadása". Cancel leaves Date unchanged.
bool inpDate(QDate& date, const QString& caption = QString());
