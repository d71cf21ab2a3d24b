#pragma once
// Fixture of the code-table tests: a fresh database, a recording message
// sink and a settings record with the write and administrator rights.

#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class CodeTableTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        saved_ = Beall;
        Beall = TBeall();
        Beall.Iras = true;
        Beall.Rendszergazda = true;
        Beall.Alapfiztip = 1;
        Beall.Globalnezet = true;
        Beall.Telephely = 1;
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
    }
    static int countRows(const QString& sql, const QVariantList& values = {}) {
        return sqlInt(sql, values, -1);
    }
    TestMsgSink sink;

private:
    TBeall saved_;
};
