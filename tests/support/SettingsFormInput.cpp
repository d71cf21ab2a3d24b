// Typing and clicking into the settings windows as a user does.
#include "tests/support/SettingsFormInput.h"

namespace settingsseged {

void showPageOf(QWidget* w) {
    QWidget* p = w;
    // Walks up to the nearest QTabWidget ancestor; without one the function returns at once and
    // does not scroll either.
    while (p != nullptr && qobject_cast<QTabWidget*>(p) == nullptr)
        p = p->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(p);
    if (tabs == nullptr)
        return;
    // Clicks the centre of the tab whose page holds w on the tab bar, as a user would, instead of
    // setting the current index.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(i).center());
    // The page lays itself out once shown.
    QApplication::processEvents();
    // Only the nearest scroll area around w is scrolled, and only after the page has been laid
    // out.
    for (QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(a)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    QApplication::processEvents();
}

void typeIntoWidget(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // Only printable ASCII goes through keyClick; control characters and non-ASCII ones are
        // sent as Key_unknown press and release events carrying the character as text.
        if (c.unicode() < 128 && c.unicode() >= 32) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void typeIntoField(QWidget* form, const QString& name, const QString& text) {
    QWidget* w = form->findChild<QWidget*>(name);
    // ASSERT_NE in a void function returns from this function only when the widget is missing; the
    // calling test goes on.
    ASSERT_NE(w, nullptr) << name.toStdString();
    showPageOf(w);
    QLineEdit* e = qobject_cast<QLineEdit*>(w);
    // An editable drop-down is typed into through its line edit; a non-editable one has none, so
    // the next assertion fails.
    if (e == nullptr)
        if (auto* c = qobject_cast<QComboBox*>(w))
            e = c->lineEdit();
    ASSERT_NE(e, nullptr) << name.toStdString();
    e->setFocus();
    // Selecting everything and pressing Delete clears the old text by a keystroke, so the widget's
    // own key handling sees the change, before the new text is typed.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeIntoWidget(e, text);
}

void clickButton(QWidget* form, const QString& name) {
    auto* b = form->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    showPageOf(b);
    const bool wasChecked = b->isChecked();
    // A check box or radio button answers on its box and caption, not on
    // the empty width a form row gives it: it is clicked near its box.
    const bool box =
        qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr;
    // Check boxes and radio buttons are clicked 6 px from their left edge, halfway down; other
    // buttons are clicked in their centre.
    QTest::mouseClick(b, Qt::LeftButton, {}, box ? QPoint(6, b->height() / 2) : b->rect().center());
    if (qobject_cast<QCheckBox*>(b) != nullptr) {
        // A check box must toggle; a radio button only needs to be checked afterwards, since
        // clicking a checked one leaves it checked.
        EXPECT_NE(b->isChecked(), wasChecked) << name.toStdString();
    }
    if (qobject_cast<QRadioButton*>(b) != nullptr) {
        EXPECT_TRUE(b->isChecked()) << name.toStdString();
    }
}

bool hasFocusOn(QWidget* form, const QString& name) {
    QWidget* w = form->findChild<QWidget*>(name);
    QWidget* f = form->focusWidget();
    // True when focus is on the named widget or on a child of it; false when either the widget or
    // the focus is missing.
    return w != nullptr && f != nullptr && (f == w || w->isAncestorOf(f));
}

} // namespace settingsseged
