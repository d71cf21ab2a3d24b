#pragma once
// The login window and the forced change of a password before the login
// completes.

#include <QDialog>
#include <QString>

class QLineEdit;

// The forced change of a password set by an administrator or left at the
// default, before the login completes.
class Tfrm_JelszoCsere : public QDialog {
    Q_OBJECT
public:
    Tfrm_JelszoCsere(const QString& name, const QString& current, QWidget* parent = nullptr);
    // "OK": checks and changes; closes with OK on success.
    bool ok();
    QString uj() const { return uj_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString name_;
    QString current_;
    QString uj_;
    QLineEdit* edUj_;
    QLineEdit* edUj2_;
};

// Shows Tfrm_JelszoCsere; true and the new password in Uj when changed.
bool kotelezoJelszoCsere(const QString& name, const QString& current, QString& uj,
                         QWidget* owner = nullptr);

class Tfrm_Login : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Login(QWidget* parent = nullptr);

    // "OK": checks, logs the attempt, closes with OK on success.
    bool ok();
    // "Új jelszó" with the two new texts already typed.
    bool ujJelszo(const QString& new1, const QString& new2);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void askNewPassword();

    QLineEdit* edFelhasznalo_;
    QLineEdit* edJelszo_;
};

// Shows the login window; true when the user logged in.
bool loginAblak();

// Runs the main window's site picker in pick mode (without one, a plain
// choice of the active sites); -1 when cancelled.
int telephelyValasztas(QWidget* owner = nullptr);
