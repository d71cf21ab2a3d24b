#pragma once
// Driving the settings windows as a user does: the page of a field is
// clicked on its tab before the field is touched, text is typed key by key
// (accented letters too), buttons are clicked.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace settingsseged {

// Clicks the tab that holds W and scrolls its page to it.
void showPageOf(QWidget* w);

// Types Text into W key by key; characters without a key of their own
// (accented letters) arrive as the text of a key event, as an input method
// delivers them.
void typeIntoWidget(QWidget* w, const QString& text);

// Replaces the text of the named line edit (or editable drop-down) by typing.
void typeIntoField(QWidget* form, const QString& name, const QString& text);

// Clicks the named button; a check box must change its state by it.
void clickButton(QWidget* form, const QString& name);

// Whether the window's focus is on the named field (or inside it).
bool hasFocusOn(QWidget* form, const QString& name);

} // namespace settingsseged
