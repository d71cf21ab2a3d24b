#pragma once
// A one-line input dialog with an edit mask, and the reading of the program's
// edit masks ("mask;save literals;blank character", as the settings table
// stores them for tax and bank account numbers) for Qt's line edits.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// An edit mask of the program split into its parts and written for QLineEdit.
struct EditMask {
    QString qtMask;           // for QLineEdit::setInputMask; empty for no mask
    bool saveLiterals = true; // false: the value holds only what was typed
    QChar blank = QLatin1Char('_');

    static EditMask parse(const QString& mask);
    // The value of an edit that uses this mask.
    QString valueOf(const QLineEdit* edit) const;
};

class TInputQueryMaskDialog : public QDialog {
    Q_OBJECT
public:
    TInputQueryMaskDialog(const QString& caption, const QString& prompt, const QString& editMask,
                          const QString& value, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QLabel* promptLabel() const { return prompt_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The edited value as the caller receives it on OK.
    QString value() const;

private:
    EditMask mask_;
    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Shows the dialog; on OK returns true with the edited text in VALUE,
// otherwise false and VALUE unchanged.
bool inputQueryMask(const QString& caption, const QString& prompt, const QString& editMask,
                    QString& value);
