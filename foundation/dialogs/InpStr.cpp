// The one-line text input dialog.
#include "foundation/dialogs/InpStr.h"

#include "foundation/dialogs/InpCommon.h"
#include "foundation/text/Seged.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_InpStr::Tfrm_InpStr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_InpStr"));
    auto* layout = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    prompt_->setWordWrap(true);
    edit_ = new QLineEdit(this);
    layout->addWidget(prompt_);
    layout->addWidget(edit_);
    layout->addStretch();
    auto* box = new QDialogButtonBox(this);
    // The action role and its own handler, rather than accept, let okClick keep the dialog open
    // when the text is too short.
    ok_ = box->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok_->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &Tfrm_InpStr::okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(box);
    // textEdited comes only from typing, so neither the initial text from setup nor the setText
    // below is upper-cased or re-enters here; the cursor is put back because setText moves it to
    // the end.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (caseSensitive_ || t == t.toUpper())
            return;
        const int pos = edit_->cursorPosition();
        edit_->setText(t.toUpper());
        edit_->setCursorPosition(pos);
    });
    setFixedHeight(297);
    resize(420, 297);
}

void Tfrm_InpStr::setup(const QString& caption, const QString& prompt, const QString& text,
                        bool caseSensitive, int maxLen, int minLen) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    caseSensitive_ = caseSensitive;
    minLen_ = minLen;
    // -1 leaves the edit's own limit; any other negative value becomes 0.
    if (maxLen != -1)
        edit_->setMaxLength(qMax(0, maxLen));
    edit_->setText(text);
}

QString Tfrm_InpStr::text() const {
    return edit_->text();
}

void Tfrm_InpStr::okClick() {
    // Length counts QString units; a text too short keeps the dialog open with focus back in the
    // field.
    if (edit_->text().size() < minLen_) {
        msgError(QStringLiteral("Túl rövid. Legalább %1 karakter kell.").arg(minLen_), this);
        edit_->setFocus();
        return;
    }
    accept();
}

void Tfrm_InpStr::showEvent(QShowEvent* e) {
    applyFontSize(this);
    dialogPosLoad(this, true);
    // Set again after the font size and saved position are applied, so the dialog keeps its
    // 297-pixel height.
    setFixedHeight(297);
    QDialog::showEvent(e);
}

void Tfrm_InpStr::done(int r) {
    dialogPosSave(this, true);
    QDialog::done(r);
}

bool inpString(const QString& caption, const QString& prompt, QString& text, bool caseSensitive,
               int maxLen, int minLen) {
    Tfrm_InpStr f;
    f.setup(caption, prompt, text, caseSensitive, maxLen, minLen);
    if (f.exec() != QDialog::Accepted)
        return false;
    text = f.text();
    return true;
}
