#pragma once
// A date field that never changes a typed date silently: a day that does
// not exist (2026.02.30, month 13) is refused with a message and the field
// goes back to the date it held before the typing began.

#include <QDate>
#include <QDateEdit>

class TDatumMezo : public QDateEdit {
    Q_OBJECT
public:
    explicit TDatumMezo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The digits typed into the current section so far, the section, and
    // the date before they were typed.
    QString digits_;
    Section section_ = NoSection;
    QDate before_;
};
