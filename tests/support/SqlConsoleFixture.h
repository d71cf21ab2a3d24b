#pragma once
// The SQL console open and shown on the administrator's profile, its
// messages answered, for the console's tests.

#include "admin/SqlLekerdezes.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QTest>

#include <memory>

// The first value of SQL's first row on the main connection; "<nincs>" when
// there is none.
inline QString firstValue(const QString& sql) {
    return sqlStr(sql, QStringLiteral("<nincs>"));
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
    }
    void TearDown() override {
        frm.reset();
        Beall = TBeall{};
        DbTest::TearDown();
    }
    TestMsgSink sink;
    std::unique_ptr<Tfrm_SQL> frm;
};
