#pragma once
// A date field that never changes a typed date silently: a day that does
// not exist (2026.02.30, month 13) is refused with a message and the field
// goes back to the date it held when the user began typing into it (all of
// it: no typed month kept with the old day).

#include <QDate>
#include <QDateEdit>

class TDatumMezo : public QDateEdit {
    Q_OBJECT
public:
    explicit TDatumMezo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void typedKey(QKeyEvent* event);

    // The digits typed into the current section so far and the section;
    // the date the field held when the typing began (Editing_: since the
    // field took the focus).
    QString digits_;
    Section section_ = NoSection;
    QDate before_;
    bool editing_ = false;
    bool inKey_ = false;
};
