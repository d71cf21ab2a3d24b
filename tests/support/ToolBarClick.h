#pragma once
// A click on a command of a window's tool bar, as the user does it.

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace bulkseged {

// A click on a window's tool bar command, as the user does it.
inline void clickAction(QWidget* frm, const char* action) {
    auto* a = frm->findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(a, nullptr) << action;
    for (QToolBar* bar : frm->findChildren<QToolBar*>()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button for " << action;
}

} // namespace bulkseged
