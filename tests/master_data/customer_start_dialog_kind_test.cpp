// The start dialog of a new customer keeps the kind, tax number and country
// the user accepted with OK, whatever reaches the closed dialog afterwards.

#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using AcceptedCustomerStart = SettingsDbTest;

} // namespace

// A domestic taxpayer typed and Enter pressed: the dialog is closed with
// OK. A window activation that comes late (the window system's, after the
// dialog was hidden) gives a field of it the focus again: the country field
// here, which would pick the foreign kind while the dialog is up. The
// accepted answer stays.
TEST_F(AcceptedCustomerStart, TheKindStaysWhenTheClosedDialogGetsTheFocus) {
    TestMsgSink sink;
    Tfrm_UjUgyfel d;
    d.show();
    d.activateWindow();
    QTRY_VERIFY(d.isActiveWindow());
    auto* field = d.findChild<QLineEdit*>("adoszam");
    auto* country = d.findChild<QLineEdit*>("orszag");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(country, nullptr);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->home(false);
    QTest::keyClicks(field, QStringLiteral("12345676241"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(" | ").toStdString();
    ASSERT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    QFocusEvent late(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(country, &late);
    EXPECT_EQ(d.tipus(), UgyfelTipusBelfoldi);
    EXPECT_EQ(d.adoszam(), QStringLiteral("12345676-2-41"));
    EXPECT_EQ(d.orszag(), QStringLiteral("HU"));
}
