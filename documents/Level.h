#pragma once
// The quote mail window: a prepared e-mail (recipient, subject, body) that
// the user edits and hands to the desktop's mail program; the recipient is
// remembered for the next time.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrm_Level : public QDialog {
    Q_OBJECT
public:
    Tfrm_Level(const QString& recipient, const QString& subject, const QString& body,
               QWidget* parent = nullptr);
    QLineEdit* cimzett() const { return recipient_; }
    QPlainTextEdit* szoveg() const { return body_; }
    // "Küldés": the mail to the mail program; the window closes with OK
    // when the program took it, and stays open with the reason otherwise.
    void kuldes();

private:
    QLineEdit* recipient_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
    QPushButton* send_;
};

// Shows the window filled with the three texts. Afterwards Beall.KEmil holds
// the recipient field as it was when the window closed, sent or not.
void levelKuld(const QString& recipient, const QString& subject, const QString& body);
