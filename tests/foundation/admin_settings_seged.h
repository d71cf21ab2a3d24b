#pragma once
// Driving the settings windows as a user does: the page of a field is
// clicked on its tab before the field is touched, text is typed key by key
// (accented letters too), buttons are clicked.

#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace settingsseged {

// Clicks the tab that holds W and scrolls its page to it.
inline void showPageOf(QWidget* w) {
    QWidget* p = w;
    while (p != nullptr && qobject_cast<QTabWidget*>(p) == nullptr)
        p = p->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(p);
    if (tabs == nullptr)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w))
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(i).center());
    // The page lays itself out once shown.
    QApplication::processEvents();
    for (QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(a)) {
            scroll->ensureWidgetVisible(w);
            break;
        }
    QApplication::processEvents();
}

// Types Text into W key by key; characters without a key of their own
// (accented letters) arrive as the text of a key event, as an input method
// delivers them.
inline void typeIntoWidget(QWidget* w, const QString& text) {
    for (const QChar c : text) {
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

// Replaces the text of the named line edit (or editable drop-down) by typing.
inline void typeIntoField(QWidget* form, const QString& name, const QString& text) {
    QWidget* w = form->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    showPageOf(w);
    QLineEdit* e = qobject_cast<QLineEdit*>(w);
    if (e == nullptr)
        if (auto* c = qobject_cast<QComboBox*>(w))
            e = c->lineEdit();
    ASSERT_NE(e, nullptr) << name.toStdString();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeIntoWidget(e, text);
}

// Clicks the named button; a check box must change its state by it.
inline void clickButton(QWidget* form, const QString& name) {
    auto* b = form->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    showPageOf(b);
    const bool wasChecked = b->isChecked();
    // A check box or radio button answers on its box and caption, not on
    // the empty width a form row gives it: it is clicked near its box.
    const bool box =
        qobject_cast<QCheckBox*>(b) != nullptr || qobject_cast<QRadioButton*>(b) != nullptr;
    QTest::mouseClick(b, Qt::LeftButton, {}, box ? QPoint(6, b->height() / 2) : b->rect().center());
    if (qobject_cast<QCheckBox*>(b) != nullptr) {
        EXPECT_NE(b->isChecked(), wasChecked) << name.toStdString();
    }
    if (qobject_cast<QRadioButton*>(b) != nullptr) {
        EXPECT_TRUE(b->isChecked()) << name.toStdString();
    }
}

// Whether the window's focus is on the named field (or inside it).
inline bool hasFocusOn(QWidget* form, const QString& name) {
    QWidget* w = form->findChild<QWidget*>(name);
    QWidget* f = form->focusWidget();
    return w != nullptr && f != nullptr && (f == w || w->isAncestorOf(f));
}

// A database with the settings windows' surroundings: a folder of their own
// for the settings file and the program's files, the settings record of a
// program without logins, the services and the message sink.
class SettingsDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        SegedInitFor(dir.filePath("prog"));
        QDir().mkpath(DataDir);
        Beall = TBeall{};
        BeallNoLogin(Beall);
        Beall.PdfDelay = 200;
        Beall.AktivFul = 2;
        Beall.BizonylatSzures = 1;
    }
    void TearDown() override {
        Beall = TBeall{};
        SegedDone();
        qputenv("XDG_CONFIG_HOME", oldConfig);
        DbTest::TearDown();
    }
    QTemporaryDir dir;
    QByteArray oldConfig;
    MainwinFakeServices services;
    TestMsgSink sink;
};

} // namespace settingsseged
