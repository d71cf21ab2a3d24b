#pragma once
// Driving the settings windows as a user does: the page of a field is
// clicked on its tab before the field is touched, text is typed key by key
// (accented letters too), buttons are clicked.

#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"
#include "tests/support/TestSettings.h"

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
#include <optional>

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

// A database with the settings windows' surroundings: a folder of their own
// for the settings file and the program's files, the settings record of a
// program without logins, the services and the message sink.
class SettingsDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        settings.emplace(dir);
        QDir().mkpath(DataDir);
        beallNoLogin(Beall);
        Beall.PdfDelay = 200;
        Beall.AktivFul = 2;
        Beall.BizonylatSzures = 1;
    }
    void TearDown() override {
        settings.reset();
        DbTest::TearDown();
    }
    QTemporaryDir dir;
    std::optional<TestSettings> settings;
    MainwinFakeServices services;
    TestMsgSink sink;
};

} // namespace settingsseged
