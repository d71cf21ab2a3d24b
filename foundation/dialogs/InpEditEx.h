#pragma once
// TEditEx: a one-line edit with a text alignment, and TNumEdit, the variant
// of the number fields that takes only digits, "," and "-" from the keyboard.

#include <QLineEdit>

class TEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditEx(QWidget* parent = nullptr);
    // The horizontal part of A, centred vertically; left after construction.
    void setAlignmentEx(Qt::Alignment a);
};

class TNumEdit : public TEditEx {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);
    // Punctuation a field takes besides the digits ("," and "-" by default);
    // a quantity field also takes ".".
    void setExtraChars(const QString& chars) { extra_ = chars; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString extra_ = QStringLiteral(",-");
};
