// The item and customer editors' shared fields, buttons, keys and messages.
#include "master_data/RekordSzerkeszt.h"

#include "foundation/app/AppErr.h"
#include "foundation/text/Seged.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

// The field name is both the object name and the binding key; the event filter lets the editor
// colour the line through markFocus. A maxLength of 0 or less keeps QLineEdit's default limit.
QLineEdit* RekordSzerkeszt::addLine(const QString& field, int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(field);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->installEventFilter(this);
    kotes_.add(field, e, FieldBinding::Kind::Text);
    return e;
}

// Unlike lines, flags get no event filter.
QCheckBox* RekordSzerkeszt::addFlag(const QString& field, const QString& caption) {
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(field);
    kotes_.add(field, c, FieldBinding::Kind::Flag);
    return c;
}

void RekordSzerkeszt::addButtons(QBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(this);
    auto* okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    // Neither button is auto-default, so Enter reaches keyPressEvent instead of pressing a button.
    okButton->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Whether ok closes the dialog is left to ok itself; its result is not used here.
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void RekordSzerkeszt::markFocus(QWidget* w, QEvent* e, bool readOnlyToo) {
    if (!w)
        return;
    if (e->type() == QEvent::FocusIn) {
        auto* le = qobject_cast<QLineEdit*>(w);
        // Read-only lines are coloured only with readOnlyToo; other widget types always are.
        if (readOnlyToo || !le || !le->isReadOnly())
            w->setStyleSheet(QStringLiteral("background: rgb(166,202,240);"));
    } else if (e->type() == QEvent::FocusOut) {
        // Losing focus clears the whole style sheet, not just the colour.
        w->setStyleSheet(QString());
    }
}

void RekordSzerkeszt::saveFailed(const std::exception& e,
                                 const std::function<QString(const QString& keyName)>& caption) {
    // A duplicate-key text wins; otherwise the generic text is followed by the exception's own
    // message.
    const QString dup = duplicateKeyText(e, caption);
    msgError(dup.isEmpty() ? QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") +
                                 QString::fromUtf8(e.what())
                           : dup,
             this);
}

void RekordSzerkeszt::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter is checked first because plain Enter only moves to the next field.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        ok();
        return;
    }
    if (enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
