// The login window and the forced password change it may ask for.
#include "admin/LoginAblak.h"

#include "foundation/app/MainWindowServices.h"
#include "foundation/db/Connection.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

// ---- forced password change ----

Tfrm_JelszoCsere::Tfrm_JelszoCsere(const QString& name, const QString& current, QWidget* parent)
    : QDialog(parent), name_(name), current_(current) {
    setObjectName(QStringLiteral("frm_JelszoCsere"));
    setWindowTitle(QStringLiteral("Jelszó csere"));
    auto* info = new QLabel(QStringLiteral("A jelszavát a rendszergazda adta meg, vagy az "
                                           "alapértelmezett jelszó: belépés előtt meg kell "
                                           "változtatni."),
                            this);
    info->setWordWrap(true);
    edUj_ = new QLineEdit(this);
    edUj_->setObjectName(QStringLiteral("edUj"));
    edUj_->setEchoMode(QLineEdit::Password);
    edUj2_ = new QLineEdit(this);
    edUj2_->setObjectName(QStringLiteral("edUj2"));
    edUj2_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Új jelszó"), edUj_);
    form->addRow(QStringLiteral("Új jelszó újra"), edUj2_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    QPushButton* btCancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // Neither button is auto-default, so a focused button does not take Enter and keyPressEvent
    // decides what Enter does.
    btOk->setAutoDefault(false);
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A focus request made before the dialog is shown takes effect when the dialog appears.
    edUj_->setFocus();
}

namespace {

// Changes the password, showing the refusal or that it was done.
bool jelszoCsereMutat(const QString& name, const QString& current, const QString& new1,
                      const QString& new2, QWidget* owner) {
    // Both new texts go to jelszoCsere, which decides whether they are accepted. Its error text is
    // shown as it stands.
    const Result<void> r = jelszoCsere(name, current, new1, new2);
    if (!r.ok()) {
        msgError(r.error(), owner);
        return false;
    }
    msgInfo(jelszoCsereKesz(), owner);
    return true;
}

// A login attempt; a refusal is shown, and counts as no login.
Result<LoginEredmeny> loginMutat(const QString& name, const QString& password, QWidget* owner) {
    // The Result is returned unchanged, so the caller still sees the outcome after the message is
    // shown.
    const Result<LoginEredmeny> r = loginBelep(name, password);
    if (!r.ok())
        msgError(r.error(), owner);
    return r;
}

} // namespace

bool Tfrm_JelszoCsere::ok() {
    // On refusal the dialog stays open with the entered texts, so the user can correct them.
    if (!jelszoCsereMutat(name_, current_, edUj_->text(), edUj2_->text(), this))
        return false;
    // uj_ is set only after a successful change, so uj() stays empty when the dialog is cancelled.
    uj_ = edUj_->text();
    accept();
    return true;
}

void Tfrm_JelszoCsere::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the second field submits. Anywhere else it moves on, e.g. from the first
        // new-password field to the second.
        if (focusWidget() == edUj2_)
            ok();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool kotelezoJelszoCsere(const QString& name, const QString& current, QString& uj, QWidget* owner) {
    Tfrm_JelszoCsere dlg(name, current, owner);
    // Only an accepted dialog fills uj. Cancelling leaves uj untouched and returns false.
    if (execPlaced(&dlg, false) != QDialog::Accepted)
        return false;
    uj = dlg.uj();
    return true;
}

// ---- the window ----

Tfrm_Login::Tfrm_Login(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("Belépés azonosítás"));
    edFelhasznalo_ = new QLineEdit(this);
    edFelhasznalo_->setObjectName(QStringLiteral("edFelhasznalo"));
    edJelszo_ = new QLineEdit(this);
    edJelszo_->setObjectName(QStringLiteral("edJelszo"));
    edJelszo_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Felhasználó"), edFelhasznalo_);
    form->addRow(QStringLiteral("Jelszó"), edJelszo_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* btCancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    QPushButton* btNew =
        buttons->addButton(QStringLiteral("Új jelszó"), QDialogButtonBox::ActionRole);
    // As in Tfrm_JelszoCsere, no button is auto-default, so Enter is left to keyPressEvent.
    btOk->setAutoDefault(false);
    btCancel->setAutoDefault(false);
    btNew->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btNew, &QPushButton::clicked, this, [this] { askNewPassword(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool Tfrm_Login::ok() {
    // The server logs every attempt, successful or not.
    const QString name = edFelhasznalo_->text();
    Result<LoginEredmeny> r = loginMutat(name, edJelszo_->text(), this);
    // A JelszoCsere answer means the typed password was accepted but must be replaced before the
    // login completes. The typed password is passed in as the current one.
    if (r.ok() && r.value() == LoginEredmeny::JelszoCsere) {
        QString uj;
        if (!kotelezoJelszoCsere(name, edJelszo_->text(), uj, this))
            return false;
        // The field now holds the new password, so a later retry or the new-password button uses
        // it.
        edJelszo_->setText(uj);
        // This is a second attempt with the new password, and its result replaces the first.
        r = loginMutat(name, uj, this);
    }
    // The typed name is stored before the result is checked, so it is set after a refused attempt
    // too.
    Beall.Felhasznalo = name;
    // Only Sikeres closes the window. A refusal, or a second JelszoCsere answer, keeps it open.
    if (!r.ok() || r.value() != LoginEredmeny::Sikeres)
        return false;
    accept();
    return true;
}

bool Tfrm_Login::ujJelszo(const QString& new1, const QString& new2) {
    const QString name = edFelhasznalo_->text();
    // A login first proves the current password. Any result that is not a refusal, JelszoCsere
    // included, lets the change go ahead.
    if (!loginMutat(name, edJelszo_->text(), this).ok())
        return false;
    return jelszoCsereMutat(name, edJelszo_->text(), new1, new2, this);
}

void Tfrm_Login::askNewPassword() {
    // The same check as in ujJelszo runs before anything is asked, so a wrong current password
    // stops before the two input dialogs appear.
    if (!loginMutat(edFelhasznalo_->text(), edJelszo_->text(), this).ok())
        return;
    bool ok1 = false;
    bool ok2 = false;
    const QString new1 = QInputDialog::getText(this, QStringLiteral("Jelszó megadása"),
                                               QStringLiteral("Add meg az új jelszót"),
                                               QLineEdit::Password, QString(), &ok1);
    // Cancelling either input dialog stops without a change.
    if (!ok1)
        return;
    const QString new2 = QInputDialog::getText(this, QStringLiteral("Megerősítés"),
                                               QStringLiteral("Add újra az új jelszót"),
                                               QLineEdit::Password, QString(), &ok2);
    if (!ok2)
        return;
    jelszoCsereMutat(edFelhasznalo_->text(), edJelszo_->text(), new1, new2, this);
}

void Tfrm_Login::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the password field logs in. In the user field it moves to the password field.
        if (focusWidget() == edJelszo_)
            ok();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool loginAblak() {
    Tfrm_Login dlg;
    // Accepted only comes from ok(), after a Sikeres result.
    return execPlaced(&dlg, false) == QDialog::Accepted;
}

namespace {

// A fallback until the site picker is registered: a plain choice of the
// active sites.
int simpleSitePick(QWidget* owner) {
    QSqlQuery q(mainDb());
    // Only sites with torolve = 'N' are offered, ordered by name. A failing query throws SqlError.
    if (!q.exec(QStringLiteral("SELECT telephely, telephely_nev FROM telephely "
                               "WHERE torolve = 'N' ORDER BY telephely_nev;")))
        throw SqlError::fromQt(q.lastError());
    QStringList names;
    QList<int> keys;
    while (q.next()) {
        // keys and names are filled in step, so names[i] belongs to keys[i].
        keys << q.value(0).toInt();
        names << q.value(1).toString();
    }
    // When there is no active site, -1 is returned without showing a dialog.
    if (names.isEmpty())
        return -1;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(owner, QStringLiteral("Telephely"),
                                                 QStringLiteral("Telephely"), names, 0, false, &ok);
    // The key is found through the position of the chosen name, so with two sites of the same name
    // the first one's key is returned. Cancel gives -1, and value() also gives -1 for an index
    // that is not found.
    return ok ? keys.value(int(names.indexOf(chosen)), -1) : -1;
}

} // namespace

int telephelyValasztas(QWidget* owner) {
    // Which picker runs depends on whether the main window has registered one.
    return windowServices().hasSitePicker() ? windowServices().pickSite(-1, true)
                                            : simpleSitePick(owner);
}
