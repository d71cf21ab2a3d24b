#pragma once
// The SQL console open and shown on the administrator's profile, its
// messages answered, for the console's tests.

#include "admin/SqlLekerdezes.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "sql_editor/SqlEditor.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QTest>

#include <memory>

// The first value of SQL's first row on the main connection; "<nincs>" when
// there is none.
inline QString firstValue(const QString& sql) {
    return sqlStr(sql, QStringLiteral("<nincs>"));
}

// The SQL editor of a console, found by its widget's name: the widget is the
// editor itself. Null when the console has none.
inline sqleditor::SqlEditor* consoleEditor(QWidget* console) {
    return dynamic_cast<sqleditor::SqlEditor*>(
        console->findChild<QWidget*>(QStringLiteral("edSQL")));
}

class SqlConsoleTest : public DbTest {
protected:
    // The console runs the administrator's own scripts (tables, procedures):
    // on an administrator's profile.
    bool onProgramAccount() const override { return false; }
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        Beall = TBeall{};
        Beall.Rendszergazda = true;
        frm = std::make_unique<Tfrm_SQL>();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        ASSERT_NE(edSQL(), nullptr);
    }
    void TearDown() override {
        frm.reset();
        Beall = TBeall{};
        DbTest::TearDown();
    }
    sqleditor::SqlEditor* edSQL() const { return consoleEditor(frm.get()); }
    TestMsgSink sink;
    std::unique_ptr<Tfrm_SQL> frm;
};
