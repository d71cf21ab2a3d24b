// The date input dialog.
#include "foundation/dialogs/InpDatum.h"

#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/InpCommon.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the date picker, which cannot go below 1900 and opens a calendar, above OK and Mégsem.
// Both buttons act through the button box's accepted and rejected signals.
Tfrm_Datumbe::Tfrm_Datumbe(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Datumbe"));
    setWindowTitle(QStringLiteral("Dátum megadása"));
    auto* layout = new QVBoxLayout(this);
    dateEdit_ = new TDatumMezo(this);
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    dateEdit_->setMinimumDate(QDate(1900, 1, 1));
    layout->addWidget(dateEdit_);
    auto* box = new QDialogButtonBox(this);
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Enter is not turned into a focus move, because the dialog has a single field. Enter
    // therefore reaches the default OK, and Ctrl+Enter clicks OK too.
    installDialogKeys(this, ok_, false);
}

void Tfrm_Datumbe::setDate(const QDate& d) {
    // An invalid date, such as a default QDate, opens the picker on today instead.
    dateEdit_->setDate(d.isValid() ? d : QDate::currentDate());
}
QDate Tfrm_Datumbe::date() const {
    return dateEdit_->date();
}

void Tfrm_Datumbe::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

void Tfrm_Datumbe::done(int r) {
    // Stored while the dialog is still visible; a hidden one is skipped by dialogPosSave.
    dialogPosSave(this);
    QDialog::done(r);
}

bool inpDate(QDate& date, const QString& caption) {
    Tfrm_Datumbe f;
    // The title is replaced only when a caption is given.
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.setDate(date);
    if (f.exec() != QDialog::Accepted)
        return false;
    date = f.date();
    return true;
}
