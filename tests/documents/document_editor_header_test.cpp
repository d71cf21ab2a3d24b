// The editor's header on its record: typed text (quotes, SQL, backslashes,
// the fields' own template marks) stored exactly, NULLs and undecided flags
// and values that do not fit a mask left as they were, the record read back
// the same; a change another workstation saved meanwhile is kept and the
// user told.

#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>

using namespace editorteszt;

namespace {

class EditorHeader : public EditorDbTest {
protected:
    // Clears a field and types into it key by key as a user would; a line
    // break is the Enter key.
    static void typeInto(QWidget* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(field))
            p->clear();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            typeIntoField(field, lines.at(i));
        }
    }
};

} // namespace

TEST_F(EditorHeader, TypedTextNullsAndUndecidedFlagsRoundTrip) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    // An older row: NULL texts and date, flags that are neither "I" nor
    // "N", a foreign account that the bank mask cannot hold.
    sqlExec("UPDATE szla SET megjegyzes = NULL, mozgaz = NULL, hmegj = NULL, dat_eloleg = NULL, "
            "vanfizetendo = '', maganszemely = '', kedvezmeny = 12.5, bankszamla = 'DE89 3704 0044 "
            "0532 0130 00' WHERE szla = ?",
            {szla});
    const QString rendeles = QStringLiteral("x'); DROP TABLE szla;--");
    const QString szerzodes = QStringLiteral("\\\"ő\" %s <vat>");
    {
        Tfrm_Mozgas w(QStringLiteral("S"), szla);
        EXPECT_TRUE(w.betolt().ok());
        EXPECT_EQ(w.findChild<QLineEdit*>("bankszamla")->text(), "DE89 3704 0044 0532 0130 00");
        EXPECT_EQ(w.findChild<QLineEdit*>("kedvezmeny")->text(), "12,5");
        typeInto(w.findChild<QLineEdit*>("rendelesszam"), rendeles);
        typeInto(w.findChild<QLineEdit*>("szerzodesszam"), szerzodes);
        typeInto(w.findChild<QLineEdit*>("szla_varos"), QStringLiteral("Győr"));
        ASSERT_TRUE(w.FejMent()) << sink.lastText().toStdString();
    }
    EXPECT_EQ(queryCell("SELECT rendelesszam FROM szla WHERE szla = ?", {szla}), rendeles);
    EXPECT_EQ(queryCell("SELECT szerzodesszam FROM szla WHERE szla = ?", {szla}), szerzodes);
    EXPECT_EQ(queryCell("SELECT CONCAT_WS('|', szla_varos, bankszamla, kedvezmeny, vanfizetendo, "
                        "maganszemely, megjegyzes IS NULL, mozgaz IS NULL, hmegj IS NULL, "
                        "dat_eloleg IS NULL) FROM szla WHERE szla = ?",
                        {szla}),
              "Győr|DE89 3704 0044 0532 0130 00|12.50||N|1|1|1|1");
    EXPECT_EQ(queryCell("SELECT COUNT(*) FROM szla"), "1");

    // The record reads the row back as it was stored, and the window shows it.
    const std::optional<docdata::Document> d =
        headerreads::readHeader(docdata::DocumentStore(), szla);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->orderNumber, rendeles);
    EXPECT_EQ(d->contractNumber, szerzodes);
    EXPECT_FALSE(d->remark.has_value());
    EXPECT_FALSE(d->internalRemark.has_value());
    EXPECT_FALSE(d->advanceDate.isValid());
    EXPECT_FALSE(d->showPayable.has_value());
    EXPECT_EQ(d->privatePerson, std::optional<bool>(false));
    EXPECT_EQ(d->discount, *Decimal::parse("12.5"));
    Tfrm_Mozgas again(QStringLiteral("S"), szla);
    EXPECT_TRUE(again.betolt().ok());
    EXPECT_EQ(again.findChild<QLineEdit*>("rendelesszam")->text(), rendeles);
    EXPECT_EQ(again.findChild<QLineEdit*>("szerzodesszam")->text(), szerzodes);
    // A remark typed with quotes, a line break and a backslash is stored as
    // typed; the untouched reference stays NULL.
    typeInto(again.findChild<QPlainTextEdit*>("megjegyzes"), QStringLiteral("'a'\n\"b\"\\"));
    ASSERT_TRUE(again.FejMent());
    EXPECT_EQ(queryCell("SELECT megjegyzes FROM szla WHERE szla = ?", {szla}), "'a'\n\"b\"\\");
    EXPECT_EQ(queryCell("SELECT mozgaz IS NULL FROM szla WHERE szla = ?", {szla}), "1");
}

TEST_F(EditorHeader, AnotherWorkstationsChangeInBetweenIsKept) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(szla, 0);
    Tfrm_Mozgas w(QStringLiteral("S"), szla);
    EXPECT_TRUE(w.betolt().ok());
    typeInto(w.findChild<QPlainTextEdit*>("megjegyzes"), QStringLiteral("enyém"));
    // Another workstation saves the header meanwhile.
    docdata::DocumentStore other;
    std::optional<docdata::Document> d = headerreads::readHeader(other, szla);
    ASSERT_TRUE(d);
    d->remark = QStringLiteral("másé");
    ASSERT_TRUE(other.saveHeader(*d).ok());
    EXPECT_FALSE(w.FejMent());
    EXPECT_EQ(sink.lastText(),
              "A bizonylatot időközben más módosította, a módosítás nem került mentésre.");
    EXPECT_EQ(queryCell("SELECT megjegyzes FROM szla WHERE szla = ?", {szla}), "másé");
    // The typed text stays in the window.
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("megjegyzes")->toPlainText(), "enyém");
}
