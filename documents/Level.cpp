// The quote mail window ("Árajánlat/megrendelés küldése ügyfélnek").
#include "documents/Level.h"

#include "foundation/dialogs/InpCommon.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/MapiMail.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The three texts are only starting values. kuldes reads the fields again, so whatever the user
// has typed into them by then is what gets sent.
Tfrm_Level::Tfrm_Level(const QString& recipient, const QString& subject, const QString& body,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_Level"));
    setWindowTitle(QStringLiteral("Árajánlat/megrendelés küldése ügyfélnek"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    recipient_ = new QLineEdit(recipient, this);
    recipient_->setObjectName(QStringLiteral("edCimzett"));
    subject_ = new QLineEdit(subject, this);
    subject_->setObjectName(QStringLiteral("edTargy"));
    form->addRow(QStringLiteral("Címzett"), recipient_);
    form->addRow(QStringLiteral("Tárgy"), subject_);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("Levél szövege"), this));
    body_ = new QPlainTextEdit(this);
    body_->setObjectName(QStringLiteral("mmSzoveg"));
    // The body is often a table of fixed-width columns.
    body_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With wrapping off, the fixed-width columns stay aligned. A line longer than the window
    // scrolls sideways instead of breaking onto the next line.
    body_->setLineWrapMode(QPlainTextEdit::NoWrap);
    body_->setPlainText(body);
    lay->addWidget(body_, 1);
    auto* buttons = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Küldés"), this);
    send_->setObjectName(QStringLiteral("btKuldes"));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btMegsem"));
    buttons->addStretch();
    buttons->addWidget(send_);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(send_, &QPushButton::clicked, this, [this] { kuldes(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks from field to field (a line break in the body), Esc
    // cancels; the field with the focus is painted.
    installDialogKeys(this, send_);
    resize(640, 480);
}

void Tfrm_Level::kuldes() {
    // Only MailOk counts as success. For any other code, mapiMailHiba turns it into the text added
    // to the message, and the window stays open so the recipient or text can be changed and sent
    // again.
    const int rc = mapiMailSend(subject_->text(), body_->toPlainText(), QString(), QString(),
                                QString(), QString(), recipient_->text());
    if (rc != MailOk) {
        msgError(QStringLiteral("Hiba a levélküldés közben.\r\n") + mapiMailHiba(rc), this);
        return;
    }
    accept();
}

void levelKuld(const QString& recipient, const QString& subject, const QString& body) {
    // The window opens over whichever window is active. The object lives on the stack, so its
    // fields can still be read after execPlaced returns.
    Tfrm_Level w(recipient, subject, body, QApplication::activeWindow());
    execPlaced(&w, true);
    // This is read once the window has closed, whether it was sent or cancelled, so a cancelled
    // mail still replaces the remembered recipient.
    Beall.KEmil = w.cimzett()->text();
}
