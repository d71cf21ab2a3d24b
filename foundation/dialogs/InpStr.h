#pragma once
// The text input dialog.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrm_InpStr : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_InpStr(QWidget* parent = nullptr);
    // maxLen -1: no limit. Without caseSensitive every typed letter is upper-cased.
    void setup(const QString& caption, const QString& prompt, const QString& text,
               bool caseSensitive, int maxLen, int minLen);
    QString text() const;
    QLineEdit* field() const { return edit_; }
    // The OK button: refuses a text shorter than the minimum.
    void okClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* ok_;
    bool caseSensitive_ = true;
    int minLen_ = 0;
};

// true on OK, Text then holds the entry; cancel leaves Text unchanged.
bool inpString(const QString& caption, const QString& prompt, QString& text,
               bool caseSensitive = true, int maxLen = -1, int minLen = 0);
