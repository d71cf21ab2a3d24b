// The date input dialog.
#include "foundation/dialogs/InpDatum.h"

#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/InpCommon.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

Tfrm_Datumbe::Tfrm_Datumbe(bool withTime, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Datumbe"));
    setWindowTitle(QStringLiteral("Dátum megadása"));
    auto* layout = new QVBoxLayout(this);
    dateEdit_ = new TDatumMezo(this);
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    dateEdit_->setMinimumDate(QDate(1900, 1, 1));
    timeEdit_ = new QTimeEdit(this);
    timeEdit_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    timeEdit_->setVisible(withTime);
    layout->addWidget(dateEdit_);
    layout->addWidget(timeEdit_);
    auto* box = new QDialogButtonBox(this);
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    installDialogKeys(this, ok_, false);
}

void Tfrm_Datumbe::setDate(const QDate& d) {
    dateEdit_->setDate(d.isValid() ? d : QDate::currentDate());
}
void Tfrm_Datumbe::setTime(const QTime& t) {
    timeEdit_->setTime(t.isValid() ? t : QTime(0, 0));
}
QDate Tfrm_Datumbe::date() const {
    return dateEdit_->date();
}
QTime Tfrm_Datumbe::time() const {
    return timeEdit_->time();
}
bool Tfrm_Datumbe::timeShown() const {
    return !timeEdit_->isHidden();
}

void Tfrm_Datumbe::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

void Tfrm_Datumbe::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

bool inpDate(QDate& date, const QString& caption) {
    Tfrm_Datumbe f(false);
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.setDate(date);
    if (f.exec() != QDialog::Accepted)
        return false;
    date = f.date();
    return true;
}

bool inpDateTime(QDate& date, QTime& time, const QString& caption) {
    Tfrm_Datumbe f(true);
    if (!caption.isEmpty())
        f.setWindowTitle(caption);
    f.setDate(date);
    f.setTime(time);
    if (f.exec() != QDialog::Accepted)
        return false;
    date = f.date();
    time = f.time();
    return true;
}
