// Enter, Ctrl+Enter and the focus colour of the input dialogs, and their placement.
#include "foundation/dialogs/InpCommon.h"

#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

QColor focusColor() {
    return QColor(166, 202, 240);
}

QString focusStyleSheet() {
    return QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
                          "QDateEdit:focus { background-color: %1; }")
        .arg(focusColor().name());
}

// Read-only fields only show a value: walking with Enter passes them by.
static bool readOnlyField(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->isReadOnly();
    return false;
}

void focusNextField(QWidget* from, bool skipPushButtons) {
    QWidget* start = from->focusProxy() ? from->focusProxy() : from;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(from->window()) || w->window() != from->window() || w->focusProxy() ||
            readOnlyField(w))
            continue;
        if (skipPushButtons && qobject_cast<QPushButton*>(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        // A masked field is overwritten from its start, like any other field.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty())
            e->selectAll();
        return;
    }
}

DialogKeys::DialogKeys(QDialog* dialog, QAbstractButton* ok, bool enterMovesFocus)
    : QObject(dialog), dialog_(dialog), ok_(ok), enterMovesFocus_(enterMovesFocus) {}

static bool isMultiLine(QObject* o) {
    return qobject_cast<QPlainTextEdit*>(o) != nullptr || qobject_cast<QTextEdit*>(o) != nullptr;
}

static bool isPaintedField(QObject* o) {
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o) ||
           qobject_cast<QAbstractSpinBox*>(o) || isMultiLine(o);
}

void DialogKeys::watchChildren() {
    dialog_->installEventFilter(this);
    const auto widgets = dialog_->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        w->installEventFilter(this);
}

static void paintFocus(QWidget* w, bool focused) {
    QPalette pal = w->palette();
    const QColor base = focused ? focusColor() : QApplication::palette(w).color(QPalette::Base);
    pal.setColor(QPalette::Base, base);
    w->setPalette(pal);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        isPaintedField(watched)) {
        paintFocus(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & Qt::ControlModifier) {
        if (ok_ && ok_->isEnabled()) {
            ok_->setFocus();
            ok_->click();
        } else if (!ok_) {
            dialog_->accept();
        }
        return true;
    }
    if (!enterMovesFocus_ || isMultiLine(watched))
        return false;
    // A key that a field let pass climbs to its containers: only the field
    // with the focus walks on, the rest is the dialog's (its default button).
    if (watched != QApplication::focusWidget())
        return false;
    // Buttons keep Enter as a press; fields pass the focus on.
    if (qobject_cast<QAbstractButton*>(watched) != nullptr)
        return false;
    if (watched == dialog_)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view()->isVisible())
        return false;
    focusNextField(static_cast<QWidget*>(watched));
    return true;
}

DialogKeys* installDialogKeys(QDialog* dialog, QAbstractButton* ok, bool enterMovesFocus) {
    auto* keys = new DialogKeys(dialog, ok, enterMovesFocus);
    keys->watchChildren();
    return keys;
}

void dialogPosLoad(QWidget* w, bool withSize) {
    if (w->objectName().isEmpty())
        return;
    // Without a known work area (tools, tests) the fitting would squeeze the
    // window to nothing: keep its designed bounds then.
    if (withSize && WorkArea.isEmpty())
        return;
    if (withSize)
        formBoundsRestore(w);
    else
        formPosRestore(w);
}

void dialogPosSave(QWidget* w, bool withSize) {
    if (w->objectName().isEmpty() || !w->isVisible())
        return;
    // The window closes all the same; its place is simply not remembered
    // when the settings file cannot be written.
    if (withSize)
        (void)formBoundsStore(w);
    else
        formPosStore(w);
}

void saveCancelLayout(QDialog* dialog, QWidget* body, const std::function<bool()>& save) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btOK"));
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), dialog);
    cancel->setObjectName(QStringLiteral("btMegsem"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, save] {
        if (save())
            dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(dialog);
    main->addWidget(body);
    main->addLayout(buttons);
    installDialogKeys(dialog, ok);
}
