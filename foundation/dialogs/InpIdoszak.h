#pragma once
// The period dialogs: a from/to pair of dates with quick buttons for the
// usual periods, and the variant that also asks which date of the documents
// the period is measured by.

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

enum class QuickPeriod { Today, ThisWeek, ThisMonth, LastMonth, ThisYear, LastYear };

struct DatePeriod {
    QDate from;
    QDate to;
    bool operator==(const DatePeriod&) const = default;
};

// The bounds a quick button sets, counted from the given day. Weeks are
// ISO 8601 weeks, Monday to Sunday.
DatePeriod quickPeriodRange(QuickPeriod which, const QDate& today);

class Tfrm_Idoszak : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Idoszak(QWidget* parent = nullptr);

    void setPeriod(const QDate& from, const QDate& to);
    QDate from() const;
    QDate to() const;
    // Sets both pickers as the quick button does (today given for tests).
    void applyQuick(QuickPeriod which, const QDate& today = QDate::currentDate());

protected:
    Tfrm_Idoszak(bool withBasis, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    QRadioButton* byIssue_ = nullptr;
    QRadioButton* byFulfilment_ = nullptr;

private:
    void build(bool withBasis);
    QDateEdit* fromEdit_ = nullptr;
    QDateEdit* toEdit_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class Tfrm_IdoszakTelj : public Tfrm_Idoszak {
    Q_OBJECT
public:
    explicit Tfrm_IdoszakTelj(QWidget* parent = nullptr);
    // true: "Kiadás dátuma", false: "Teljesítés dátuma".
    bool byIssueDate() const;
};

// true on OK; From and To then hold the chosen bounds. An empty caption
// keeps "Időszak megadása". Cancel leaves both unchanged.
bool inpPeriod(QDate& from, QDate& to, const QString& caption = QString());
// As inpPeriod, and ByIssueDate tells whether the period is measured by the
// issue date (true) or the fulfilment date (false).
bool inpPeriodTelj(QDate& from, QDate& to, bool& byIssueDate, const QString& caption = QString());
