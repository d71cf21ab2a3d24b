// Hostile text typed into the customer windows: the picker's search box and
// the editor's postcode field find exactly what was typed, as text, and
// leave every table as it was.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/UgyfelValaszt.h"
#include "master_data/data/Irsz.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using masterdata::Ugyfel;
using masterdata::UgyfelStore;

namespace {

class HostileForms : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        if (HasFailure())
            return;
        Beall.Ugyfeltorzslatszik = true;
    }
    static int add(const QString& nev) {
        Ugyfel u;
        u.ugyfel_nev = nev;
        u.szla_orsz = QStringLiteral("HU");
        u.vat = QStringLiteral("HUF");
        u.fiztip = 1;
        UgyfelStore().insert(u);
        return u.ugyfel;
    }
    static int customers() { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel;"), -1); }
};

// The keys the picker lists, in its order.
QList<int> listed(Tfrm_UgyfelValaszt& frm) {
    QList<int> keys;
    for (int r = 0; r < frm.model()->rowCount(); ++r)
        keys << frm.model()->value(r, QStringLiteral("ugyfel")).toInt();
    return keys;
}

} // namespace

TEST_F(HostileForms, PickerSearchFindsTypedTextLiterally) {
    TestMsgSink sink;
    const int obrien = add(QStringLiteral("O'Brien \"Kft\""));
    const int slash = add(QStringLiteral("Per\\jel Bt"));
    const int drop = add(QStringLiteral("x'; DROP TABLE ugyfel; -- Zrt"));
    const int arviz = add(QStringLiteral("Árvíztűrő Kft"));
    const int pct = add(QStringLiteral("Száz% Kft"));
    const int before = customers();

    Tfrm_UgyfelValaszt frm(true);
    frm.open(-1);
    auto* box = frm.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    ASSERT_NE(box, nullptr);

    struct Case {
        const char* typed;
        QList<int> expected;
    };
    // Worked out by hand over the five names above (the list is ordered by
    // name; the Hungarian collation ignores letter case and takes á and í
    // for a and i, while ö, ő, ü and ű are letters of their own).
    const std::vector<Case> cases = {
        {"O'Brien", {obrien}},     {"\"Kft\"", {obrien}}, {"r\\j", {slash}},
        {"'; DROP TABLE", {drop}}, {"-- Zrt", {drop}},    {"arvizt", {arviz}},
        {"kft o'b", {obrien}},     {"' OR '1'='1", {}},   {"x'); DELETE FROM ugyfel; --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->clear();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        QTRY_COMPARE_WITH_TIMEOUT(listed(frm), c.expected, 5000);
    }
    // "%" typed stays the wildcard it always was in the search box.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("z%"));
    QTRY_VERIFY_WITH_TIMEOUT(listed(frm).contains(pct), 5000);
    EXPECT_EQ(customers(), before);
}

TEST_F(HostileForms, PostcodeFieldFillsTheTownOnlyForTheTypedCode) {
    TestMsgSink sink;
    masterdata::IrszStore().insert({QStringLiteral("7'; --"), QStringLiteral("Tűz'falva")});
    const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM irsz;"), -1);

    struct Case {
        const char* typed;
        const char* town; // the billing town after leaving the field
    };
    const std::vector<Case> cases = {
        {"7'; --", "Tűz'falva"},
        {"' OR '1'='1", ""},
        {"7' OR 1=1 -- ", ""},
        {"7\\'; --", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusMagan, QString(), QString()));
        auto* irsz = dlg.findChild<QLineEdit*>(QStringLiteral("szla_irsz"));
        auto* varos = dlg.findChild<QLineEdit*>(QStringLiteral("szla_varos"));
        ASSERT_NE(irsz, nullptr);
        ASSERT_NE(varos, nullptr);
        varos->clear();
        irsz->clear();
        QTest::keyClicks(irsz, QString::fromUtf8(c.typed));
        // Leaving the field is what looks the town up.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(irsz, &out);
        EXPECT_EQ(varos->text(), QString::fromUtf8(c.town));
    }
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM irsz;"), -1), before);
}

TEST_F(HostileForms, SimilarNameWarningTakesTheTypedWordAsText) {
    TestMsgSink sink;
    add(QStringLiteral("O'Brien \"Kft\""));
    struct Case {
        const char* name;
        bool asked; // a similar name was offered before saving
    };
    const std::vector<Case> cases = {
        {"O'Brien Bt", true},  // same first word
        {"O'Br%n Bt", false},  // "%" typed in a name is a character, not a wildcard
        {"O'Brie_ Bt", false}, // so is "_"
        {"'; DROP Bt", false}, // no customer starts so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusMagan, QString(), QString()));
        auto* nev = dlg.findChild<QLineEdit*>(QStringLiteral("ugyfel_nev"));
        ASSERT_NE(nev, nullptr);
        nev->clear();
        QTest::keyClicks(nev, QString::fromUtf8(c.name));
        for (const char* field : {"szla_irsz", "szla_varos"}) {
            auto* e = dlg.findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(e, nullptr);
            e->clear();
        }
        QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("szla_irsz")),
                         QStringLiteral("1134"));
        QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("szla_varos")),
                         QStringLiteral("Budapest"));
        sink.shown.clear();
        sink.answers = {IdNo};
        const bool saved = dlg.ok();
        const bool asked = sink.lastText().startsWith(QStringLiteral("Hasonló név már létezik"));
        EXPECT_EQ(asked, c.asked) << sink.lastText().toStdString();
        EXPECT_EQ(saved, !c.asked) << sink.lastText().toStdString();
        if (saved) {
            EXPECT_EQ(sqlStr(QStringLiteral("SELECT ugyfel_nev FROM ugyfel WHERE ugyfel = ?;"),
                             {dlg.savedKey()}, QString()),
                      QString::fromUtf8(c.name));
        }
    }
}
