// The payment window of a document, the part payment and the debt repayment over open invoices.
#include "documents/Kifizet.h"

#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/DatumMezo.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpCommon.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/money/Amounts.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Formats an amount with the configured Beall.Formatft format; used for the three read-only fields
// and for the amounts named in warnings.
QString money(const Decimal& d) {
    return shownNumberWidened(Beall.Formatft, d);
}

// The three amount fields are display-only: the window never takes an amount typed into them.
QLineEdit* readOnlyField(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// Reads the payment state once and caches gross_ (toPay(), not the gross shown) and open_, so
// pay() and withdraw() act on the amounts read here. A missing document returns early with loaded_
// false and blank fields, so loaded() must be checked before exec().
Tfrm_Kifizet::Tfrm_Kifizet(int szla, QWidget* parent) : QDialog(parent), szla_(szla) {
    setObjectName(QStringLiteral("frm_Kifizet"));
    setWindowTitle(QStringLiteral("Kifizetés"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    date_ = new TDatumMezo(this);
    date_->setObjectName(QStringLiteral("dtFizetve"));
    reference_ = new QLineEdit(this);
    reference_->setObjectName(QStringLiteral("edFizbiz"));
    reference_->setMaxLength(50);
    paid_ = new QCheckBox(QStringLiteral("Fizetve"), this);
    paid_->setObjectName(QStringLiteral("cbFizetve"));
    // The box only mirrors the stored paid flag; paying or withdrawing goes through the buttons.
    paid_->setEnabled(false);
    grossField_ = readOnlyField(this, QStringLiteral("edBrutto"));
    paidField_ = readOnlyField(this, QStringLiteral("edPenzfizetve"));
    openField_ = readOnlyField(this, QStringLiteral("edHatralek"));
    form->addRow(QStringLiteral("Dátum"), date_);
    form->addRow(QStringLiteral("Bizonylat"), reference_);
    form->addRow(QString(), paid_);
    form->addRow(QStringLiteral("Teljes összeg"), grossField_);
    form->addRow(QStringLiteral("Eddig fizetve"), paidField_);
    form->addRow(QStringLiteral("Hátralék"), openField_);
    layout->addLayout(form);
    auto* box = new QDialogButtonBox(this);
    // Neither OK nor the withdraw button closes anything by itself: the dialog closes only when
    // pay() or withdraw() calls accept(), or through Mégsem.
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok_->setObjectName(QStringLiteral("btOK"));
    withdraw_ =
        box->addButton(QStringLiteral("Kifizetést visszavon"), QDialogButtonBox::ActionRole);
    withdraw_->setObjectName(QStringLiteral("btVisszavon"));
    auto* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btMegsem"));
    layout->addWidget(box);
    connect(ok_, &QPushButton::clicked, this, &Tfrm_Kifizet::pay);
    connect(withdraw_, &QPushButton::clicked, this, &Tfrm_Kifizet::withdraw);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const std::optional<docdata::PaymentState> s = docdata::DocumentStore().paymentState(szla);
    loaded_ = s.has_value();
    if (!loaded_)
        return;
    gross_ = s->toPay();
    open_ = s->open();
    grossField_->setText(money(s->gross));
    paidField_->setText(money(s->paid));
    openField_->setText(money(open_));
    paid_->setChecked(s->paidFlag);
    if (s->paidFlag) {
        // A paid document: its payment can only be taken back.
        ok_->hide();
        date_->setDate(s->paidOn);
        date_->setEnabled(false);
        reference_->setText(s->reference);
        reference_->setReadOnly(true);
    } else {
        // An unpaid document offers only OK, with the server's date as the default payment date.
        withdraw_->hide();
        date_->setDate(serverDate());
    }
    installDialogKeys(this, s->paidFlag ? withdraw_ : ok_);
}

void Tfrm_Kifizet::pay() {
    LastAction = objectName() + QStringLiteral(".aOK");
    // The whole balance as it was shown; an overpaid document pays nothing.
    const Decimal amount = open_.isNegative() ? Decimal() : open_;
    docdata::DocumentStore().pay(szla_, amount, date_->date(), reference_->text().trimmed(),
                                 Beall.Felhasznalo);
    accept();
}

void Tfrm_Kifizet::withdraw() {
    LastAction = objectName() + QStringLiteral(".aVisszavon");
    // Minus the gross takes back the whole payment; the routine never takes
    // back more than was paid.
    const Decimal gross = gross_.isNegative() ? gross_ : -gross_;
    // A zero gross is replaced by the negative Decimal::fromUnits(-1, 2); the withdrawal is dated
    // by the server with a fixed reference.
    docdata::DocumentStore().pay(szla_, gross.isZero() ? Decimal::fromUnits(-1, 2) : gross,
                                 serverDate(), QStringLiteral("Kifizetés törlés"),
                                 Beall.Felhasznalo);
    accept();
}

// The font size and saved position are applied before the base class shows the window.
void Tfrm_Kifizet::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

// accept() and reject() both end here, so the position is saved however the window closes.
void Tfrm_Kifizet::done(int r) {
    dialogPosSave(this);
    QDialog::done(r);
}

// The state is read here to warn about a cancelled document before the window opens; the warning
// does not stop it. True only when pay() or withdraw() accepted the dialog.
bool szlaKifizet(int szla, QWidget* owner) {
    const std::optional<docdata::PaymentState> s = docdata::DocumentStore().paymentState(szla);
    if (!s)
        return false;
    if (s->cancelled)
        msgWarning(QStringLiteral("Sztornó bizonylat kifizetés általában nem helyes"), owner);
    Tfrm_Kifizet f(szla, owner);
    // The document can vanish between this read and the constructor's; then no window is shown.
    if (!f.loaded())
        return false;
    return f.exec() == QDialog::Accepted;
}

// A balance of zero or less is refused before anything is asked; the balance is the amount
// offered.
bool szlaReszKifizet(int szla, QWidget* owner) {
    const std::optional<docdata::PaymentState> s = docdata::DocumentStore().paymentState(szla);
    if (!s)
        return false;
    const Decimal open = s->open();
    if (open <= Decimal()) {
        msgError(QStringLiteral("Számla már fizetve lett."), owner);
        return false;
    }
    Decimal amount = open;
    if (!inpMoney(QStringLiteral("Részben kifizetés"), QStringLiteral("Add meg az összeget!"),
                  amount))
        return false;
    // Nought and negative amounts are recorded as entered: a negative
    // amount is a refund, which takes back at most what was paid.
    if (amount > open) {
        // Example: with a balance of 100.00, an entry of 100.01 is refused here; 100.00, 0 or
        // -20.00 goes on.
        msgError(QStringLiteral("Túl nagy összeg."), owner);
        return false;
    }
    if (s->cancelled)
        msgWarning(QStringLiteral("Sztornó bizonylat kifizetés általában nem helyes"), owner);
    // r.recorded is what the routine booked and r.rest what it could not apply. Example: 30.00
    // paid and -50.00 entered gives recorded -30.00, so the warning names 30.00.
    const docdata::PaymentResult r =
        docdata::DocumentStore().pay(szla, amount, serverDate(), QString(), Beall.Felhasznalo);
    // A refund takes back no more than was paid: what it took back is told.
    if (amount.isNegative() && r.recorded != amount)
        msgWarning(QStringLiteral("A számlára %1 volt befizetve: ennyi került visszavételre.")
                       .arg(money(-r.recorded)),
                   owner);
    // Another workstation paid part of it meanwhile: what was not due is told.
    if (r.rest > Decimal())
        msgWarning(QStringLiteral("A számlán közben kevesebb maradt fizetendő: az összegből %1 "
                                  "nem került rá.")
                       .arg(money(r.rest)),
                   owner);
    // True once the payment routine ran, whether or not a warning was shown.
    return true;
}

// The voucher number is asked first, then the amount; cancelling either prompt returns false with
// nothing booked.
bool tartozasTorlesztes(int ugyfel, const QString& currency, QWidget* owner) {
    docdata::DocumentStore store;
    QString voucher;
    if (!inpString(QStringLiteral("Befizetés bizonylatszám"),
                   QStringLiteral("Add meg a bizonylat számát"), voucher, true, 10, 0))
        return false;
    Decimal amount = store.openDebt(ugyfel, currency);
    if (!inpMoney(QStringLiteral("Kifizetés"),
                  QStringLiteral("Add meg az összeget (%1)").arg(currency), amount))
        return false;
    // Unlike a part payment, a repayment has no refund: zero and negative amounts are refused.
    if (amount <= Decimal()) {
        msgError(QStringLiteral("Az összegnek nullánál nagyobbnak kell lennie."), owner);
        return false;
    }
    const docdata::RepaymentResult r = store.repayDebt(ugyfel, currency, amount, serverDate(),
                                                       voucher.trimmed(), Beall.Felhasznalo);
    // Example: open debt 80.00 and amount 100.00; if the invoices take 80.00, r.rest is 20.00 and
    // is named with the currency.
    if (r.rest > Decimal())
        msgWarning(QStringLiteral("Kifizetés kész. A befizetésből %1 %2 nem került számlára: az "
                                  "ügyfélnek nincs több nyitott számlája.")
                       .arg(money(r.rest), currency),
                   owner);
    else
        msgInfo(QStringLiteral("Kifizetés kész."), owner);
    return true;
}
