// The number input dialogs: money, whole number and quantity.
#include "foundation/dialogs/Inp.h"

#include "foundation/dialogs/InpCommon.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the prompt above the number field above the button row. OK gets ActionRole, so the button
// box never accepts on its own: the dialog closes with OK only through okClick, which can refuse
// the value.
Tfrm_Inp::Tfrm_Inp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Inp"));
    auto* layout = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    prompt_->setWordWrap(true);
    edit_ = new TNumEdit(this);
    edit_->setAlignmentEx(Qt::AlignRight);
    // Digits grouped as the preset shows them ("1 234,5") may be typed too.
    edit_->setExtraChars(QStringLiteral(", -"));
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    auto* box = new QDialogButtonBox(this);
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // No dialog keys are installed here, so Enter in the field reaches this default button and
    // runs okClick.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &Tfrm_Inp::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
}

// Call before exec. The preset is selected and focused, so the first keystroke replaces it instead
// of appending to it.
void Tfrm_Inp::setup(const QString& caption, const QString& prompt, const QString& presetText,
                     bool integerOnly) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    edit_->setText(presetText);
    // Kept for okClick, which refuses fractions when it is set.
    integerOnly_ = integerOnly;
    edit_->selectAll();
    edit_->setFocus();
}

Decimal Tfrm_Inp::value() const {
    // Spaces are removed before parsing, so a grouped preset such as "1 234,5" reads back as the
    // number it shows. Unreadable text yields a default Decimal.
    return Decimal::parse(removeSpaces(edit_->text())).value_or(Decimal());
}

int Tfrm_Inp::intValue() const {
    return textToInt(removeSpaces(edit_->text()));
}

// The money check comes first, so in money mode unreadable text gets its own message rather than
// being read as the default value. Then, in whole-number mode, a value that rounding to zero
// places changes is refused: "2,5" differs from its rounded form, while "3" does not.
void Tfrm_Inp::okClick() {
    if (money_ && !Decimal::parse(removeSpaces(edit_->text())).has_value()) {
        msgError(QStringLiteral("Az összeg nem szám: %1").arg(edit_->text().trimmed()), this);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    const Decimal v = value();
    if (integerOnly_ && v.rounded(0) != v) {
        msgError(QStringLiteral("Ehhez a mértékegységhez csak egész szám adható."), this);
        edit_->setFocus();
        return;
    }
    accept();
}

void Tfrm_Inp::showEvent(QShowEvent* e) {
    // The font size and the saved position are applied before the base show, so the dialog appears
    // already in its place.
    applyFontSize(this);
    dialogPosLoad(this);
    QDialog::showEvent(e);
}

void Tfrm_Inp::done(int r) {
    // Saved before QDialog::done hides the dialog, because dialogPosSave skips windows that are
    // not visible.
    dialogPosSave(this);
    QDialog::done(r);
}

bool inpFloat(const QString& caption, const QString& prompt, Decimal& value) {
    Tfrm_Inp f;
    // The preset is formatted with the money format. The dialog has no parent and lives only for
    // this call.
    f.setup(caption, prompt, shownNumberWidened(Beall.Formatft, value), false);
    if (f.exec() != QDialog::Accepted)
        return false;
    value = f.value();
    return true;
}

bool inpMoney(const QString& caption, const QString& prompt, Decimal& value) {
    Tfrm_Inp f;
    // Must be set before exec, because okClick reads it.
    f.setMoney(true);
    f.setup(caption, prompt, shownNumberWidened(Beall.Formatft, value), false);
    if (f.exec() != QDialog::Accepted)
        return false;
    value = f.value();
    return true;
}

bool inpInt(const QString& caption, const QString& prompt, int& value) {
    Tfrm_Inp f;
    // Whole-number mode, with a plain-number preset. The result is read through intValue, not
    // value.
    f.setup(caption, prompt, QString::number(value), true);
    if (f.exec() != QDialog::Accepted)
        return false;
    value = f.intValue();
    return true;
}

bool inpQty(const QString& caption, const QString& prompt, Decimal& value, bool integerOnly) {
    Tfrm_Inp f;
    // Whole-number quantities show a grouped format without decimals. Others use the quantity
    // format from the settings.
    const QString format = integerOnly ? QStringLiteral("### ### ##0") : Beall.Formatdb;
    f.setup(caption, prompt, shownNumberWidened(format, value), integerOnly);
    if (f.exec() != QDialog::Accepted)
        return false;
    value = f.value();
    return true;
}
