#pragma once
// The issuer data window: the one row of `tulajdonos` (name, address,
// contact data, tax numbers, bank account) on its first page, and the
// technical user of the online invoice service on the second. The tax
// numbers and the bank account are checked by their check digits before
// anything is saved; the keys are shown masked until asked for; the
// technical user's password is never shown and never stored, only its
// digest.

#include "foundation/settings/TulajdonosTar.h"

#include <QDialog>
#include <QHash>

class QFormLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

class Tfrm_Reg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Reg(QWidget* parent = nullptr);

    // Fills the fields from the row and the credentials. Throws SqlError.
    void betolt();
    // The OK button's work: checks, then saves the row and the credentials
    // in one transaction. False, with a message and nothing saved, when a
    // value is refused or the save fails.
    bool mentes();

private:
    QLineEdit* edit(QFormLayout* f, const char* column, const QString& caption);
    QLineEdit* secret(QFormLayout* f, const QString& name, const QString& caption,
                      const QString& toggleName);
    void refuse(QWidget* w, const QString& message);

    QTabWidget* tabs_;
    QLabel* valligCaption_;
    QLineEdit* vallig_;
    QList<QLineEdit*> fields_;
    QHash<QLineEdit*, QString> captions_;
    tulajdonos::Adatok adatok_;
};

// Shows the issuer data window modally.
void tulajdonosSzerkeszt(QWidget* parent = nullptr);
