// The edit dialog of one connection profile: its fields, the password shown on request and the
// server certificate kept by its fingerprint.
#include "admin/AdatbazisSzerkeszt.h"

#include "foundation/db/ServerCertificate.h"
#include "foundation/db/ServerList.h"
#include "foundation/text/Seged.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Enter is kept from pressing a button here: both buttons have autoDefault off, and keyPressEvent
// turns Return into a move to the next field. OK is connected to QDialog::accept through a pointer
// to a virtual member, so it runs the override below and its fingerprint check, not the plain
// close.
Tfrm_Adatbazis_Szerkeszt::Tfrm_Adatbazis_Szerkeszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Adatbazis_Szerkeszt"));
    setWindowTitle(QStringLiteral("Tárhely"));
    edNev_ = new QLineEdit(this);
    edKiszolgalo_ = new QLineEdit(this);
    edFelhasznalo_ = new QLineEdit(this);
    edJelszo_ = new QLineEdit(this);
    edJelszo_->setEchoMode(QLineEdit::Password);
    edAdatbazis_ = new QLineEdit(this);
    edPort_ = new QLineEdit(this);
    edUjjlenyomat_ = new QLineEdit(this);
    edUjjlenyomat_->setObjectName(QStringLiteral("edUjjlenyomat"));
    auto* btShow = new QToolButton(this);
    btShow->setText(QStringLiteral("*"));
    // With no focus of its own the button stays out of the Tab order; jelszoMutat then puts the
    // focus back on the password field.
    btShow->setFocusPolicy(Qt::NoFocus);
    connect(btShow, &QToolButton::clicked, this, [this] { jelszoMutat(); });
    auto* pwRow = new QHBoxLayout;
    pwRow->addWidget(edJelszo_);
    pwRow->addWidget(btShow);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Megjelenített név"), edNev_);
    form->addRow(QStringLiteral("Kiszolgáló"), edKiszolgalo_);
    form->addRow(QStringLiteral("Felhasználó"), edFelhasznalo_);
    form->addRow(QStringLiteral("Jelszó"), pwRow);
    form->addRow(QStringLiteral("Adatbázis / tárhely"), edAdatbazis_);
    form->addRow(QStringLiteral("Port"), edPort_);
    form->addRow(QStringLiteral("Tanúsítvány ujjlenyomata (SHA-256)"), edUjjlenyomat_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void Tfrm_Adatbazis_Szerkeszt::setProfil(const TConStr& p) {
    edNev_->setText(p.nev);
    edKiszolgalo_->setText(p.kiszolgalo);
    edFelhasznalo_->setText(p.felhasznalo);
    edJelszo_->setText(p.jelszo);
    edAdatbazis_->setText(p.adatbazis);
    edPort_->setText(p.port);
    // The certificate is kept whole while the field shows only its fingerprint; profil() hands it
    // on unchanged unless accept clears or replaces it.
    tanusitvany_ = p.tanusitvany;
    edUjjlenyomat_->setText(pinnedFingerprint(p.tanusitvany));
}

TConStr Tfrm_Adatbazis_Szerkeszt::profil() const {
    TConStr p;
    p.nev = edNev_->text();
    p.kiszolgalo = edKiszolgalo_->text();
    p.felhasznalo = edFelhasznalo_->text();
    p.jelszo = edJelszo_->text();
    p.adatbazis = edAdatbazis_->text();
    // The port is stored as the decimal text of the number textToInt reads from the field, not as
    // the text typed.
    p.port = QString::number(textToInt(edPort_->text()));
    p.tanusitvany = tanusitvany_;
    return p;
}

void Tfrm_Adatbazis_Szerkeszt::accept() {
    // There are three outcomes. An empty field drops the kept certificate. A typed fingerprint
    // equal to the kept certificate's fingerprint keeps it without contacting the server. Any
    // other value fetches the server's certificate.
    const QString typed = edUjjlenyomat_->text().trimmed();
    if (typed.isEmpty()) {
        tanusitvany_.clear();
    } else if (fingerprintTyped(typed) != pinnedFingerprint(tanusitvany_)) {
        // The server address comes from the fields as typed now, not from the profile the dialog
        // opened with; the old certificate is left out of it.
        TConStr p = profil();
        p.tanusitvany.clear();
        const ServerAddress server = serverList(profileParams(conStrText(p))).first();
        // Only a host and port can be pinned. A profile that connects through a socket gets a
        // failure whose text asks for the field to be left empty.
        const Result<QString> pinned =
            server.socket.isEmpty()
                ? pinServerCertificate(server.host, server.port, typed)
                : Result<QString>(Failure(QStringLiteral(
                      "socketen át a kapcsolat helyi, nem titkosított; az ujjlenyomat hálózati "
                      "kiszolgálóhoz kell. Hagyja üresen.")));
        // On failure the dialog stays open with every field as typed, and tanusitvany_ keeps its
        // earlier value.
        if (!pinned.ok()) {
            msgError(QStringLiteral("Hiba: ") + pinned.error(), this);
            return;
        }
        tanusitvany_ = pinned.value();
    }
    QDialog::accept();
}

void Tfrm_Adatbazis_Szerkeszt::jelszoMutat() {
    // Each click switches between hidden and plain text; the other state always follows from the
    // current one.
    edJelszo_->setEchoMode(edJelszo_->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                        : QLineEdit::Password);
    edJelszo_->setFocus();
}

void Tfrm_Adatbazis_Szerkeszt::keyPressEvent(QKeyEvent* e) {
    // Both Return keys only move the focus onward; with Ctrl held down they also run the checked
    // accept. Every other key, Escape included, goes to QDialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        if (e->modifiers() & Qt::ControlModifier)
            accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
