#pragma once
// The number input dialogs (money, whole number, quantity). TEditEx, the
// one-line edit with a text alignment that they and the settings form use.

#include "foundation/dialogs/InpEditEx.h"

#include <QDialog>

class Decimal;

class QLabel;
class QPushButton;

class Tfrm_Inp : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Inp(QWidget* parent = nullptr);
    // presetText is the value as the field first shows it.
    void setup(const QString& caption, const QString& prompt, const QString& presetText,
               bool integerOnly);
    QLineEdit* field() const { return edit_; }
    // The field as an exact number: spaces removed, "," or "." as decimal
    // mark, 0 when unreadable.
    Decimal value() const;
    // The field as a whole number (0 when it is not one).
    int intValue() const;
    // The OK button: refuses a fraction when only whole numbers are allowed,
    // and in money mode any text that is not an exact number.
    void okClick();
    // Money mode: the field must hold an exact decimal (spaces allowed,
    // "," or "." as the mark); OK keeps the dialog open otherwise.
    void setMoney(bool money) { money_ = money; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLabel* prompt_;
    TNumEdit* edit_;
    QPushButton* ok_;
    bool integerOnly_ = false;
    bool money_ = false;
};

// Each returns true on OK with the number in Value; cancel leaves Value as it
// was. The preset shows every decimal the value has, and the typed number is
// kept exactly.
bool inpFloat(const QString& caption, const QString& prompt, Decimal& value);
bool inpInt(const QString& caption, const QString& prompt, int& value);
// An amount of money, exact: OK is refused with a message while the field is
// not a number; true on OK with the amount in Value.
bool inpMoney(const QString& caption, const QString& prompt, Decimal& value);
bool inpQty(const QString& caption, const QString& prompt, Decimal& value, bool integerOnly);
