// Entering lines on the program's own account: a quantity or price that is no
// number is refused in its quick-lines cell with a message, the line name
// and remark of the quantity dialog stop at their columns' lengths while
// typing, and both modes of the recurring-invoice run can be chosen and do
// what they say.
#include "documents/InpSzamSzoveg.h"
#include "documents/Rendszeres.h"
#include "documents/SorImport.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/settings/Beall.h"
#include "master_data/TorzsLista.h"
#include "master_data/TorzsSzlaTip.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest/QTest>

namespace {

// A fresh database prepared by the administrator, then used through the
// program's account as an install makes it.
class MonthLineEntry : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (HasFailure())
            return;
        saved_ = Beall;
        Beall.Felhasznalo = QStringLiteral("teszt");
        Beall.Alapnetto = false;
        Beall.Formatft = QStringLiteral("### ### ##0.00");
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
            "adoszam, maganszemely, fiztip) VALUES (1, 'Alfa Kft', 'HU', '1011', 'Budapest', "
            "'Fő utca 1', '12345678-2-41', 'N', 2), (2, 'Béta Bt', 'HU', '6000', 'Kecskemét', "
            "'Kossuth tér 2', '23456787-2-03', 'N', 2)"));
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, afa, brutto) "
            "VALUES ('A1', 'Alma', 1, 27, 1000, 270, 1270), ('B2', 'Bodza', 3, 5, 100, 5, 105), "
            "('C3', 'Könyv', 5, 0, 2000, 0, 2000)"));
        account_ = testdb::programAccount(params, QStringLiteral("mh_"));
        ASSERT_FALSE(HasFailure());
        closeMainConnection();
        openMainConnection(account_);
    }
    void TearDown() override {
        Beall = saved_;
        DbTest::TearDown();
        if (!account_.user.isEmpty())
            testdb::dropAccount(account_);
    }

    static int rowOf(QStandardItemModel* m, const QString& item) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->item(r, 0)->text() == item)
                return r;
        return -1;
    }

    ConnParams account_;
    TBeall saved_;
};

} // namespace

// "3x" typed as a quantity (or "1270x" as a gross price) is refused in its
// cell: the message names the column, the item and the text, the cell is
// edited again, "Kész" keeps the window open while the cell is wrong, and
// the line comes once the text is a number.
TEST_F(MonthLineEntry, QuickLinesRefuseATextThatIsNoNumberInItsCell) {
    const struct Case {
        const char* item;
        int column; // 3 gross price, 5 quantity
        const char* typed;
        const char* message;
        const char* fixed;
        // The line given once the cell is right (quantity, net unit price).
        const char* quantity;
        const char* price;
    } cases[] = {
        {"A1", 5, "3x", "Hibás szám: Mennyiség (A1): 3x", "3", "3", "1000"},
        // The gross price of 1270x at 27 % typed right as 635 gives 500 net.
        {"A1", 3, "1270x", "Hibás szám: Bruttó egys.ár (A1): 1270x", "635", "1", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestMsgSink sink;
        Tfrm_MindHozza d;
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QStandardItemModel* m = d.model();
        const int row = rowOf(m, QString::fromLatin1(c.item));
        ASSERT_GE(row, 0);
        if (c.column == 3) {
            // The price case gives the line its quantity first.
            const QModelIndex qty = m->index(row, 5);
            d.grid()->setCurrentIndex(qty);
            QTest::keyClick(d.grid(), Qt::Key_F2);
            auto* e = qobject_cast<QLineEdit*>(d.grid()->indexWidget(qty));
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e, QStringLiteral("1"));
            QTest::keyClick(e, Qt::Key_Tab);
        }
        const QModelIndex cell = m->index(row, c.column);
        d.grid()->setCurrentIndex(cell);
        QTest::keyClick(d.grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(d.grid()->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        // Leaving the cell takes the text and refuses it.
        QTest::keyClick(editor, Qt::Key_Tab);
        // (QtTest's own QTRY macros would end the test without telling gtest.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.shown.isEmpty(); }, 5000));
        EXPECT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.grid()->indexWidget(cell) != nullptr; }, 5000));
        EXPECT_EQ(d.grid()->currentIndex(), cell);

        // "Kész" does not close the window over it.
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Kesz")), Qt::LeftButton);
        EXPECT_EQ(d.result(), 0);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(sink.shown.size(), 2);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));

        auto* again = qobject_cast<QLineEdit*>(d.grid()->indexWidget(cell));
        ASSERT_NE(again, nullptr);
        again->selectAll();
        QTest::keyClicks(again, QString::fromLatin1(c.fixed));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Kesz")), Qt::LeftButton);
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        QTest::qWait(0);
        EXPECT_EQ(sink.shown.size(), 2) << sink.lastText().toStdString();
        const QList<docdata::DocumentLine> lines = d.sorok();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].item, QString::fromLatin1(c.item));
        EXPECT_EQ(lines[0].quantity, *Decimal::parse(QString::fromLatin1(c.quantity)));
        EXPECT_EQ(lines[0].unitPrice, *Decimal::parse(QString::fromLatin1(c.price)));
        EXPECT_EQ(lines[0].vatCode, 1);
    }
}

// The line name stops at the 50 characters of its column and the remark at
// the 255 of its own while the user types; what the dialog gives is what
// was shown.
TEST_F(MonthLineEntry, QuantityDialogStopsTheNameAndRemarkAtTheirColumns) {
    const QString longName =
        QStringLiteral("Ultrahangos ipari tisztítókészülék rozsdamentes 30 literes kád");
    ASSERT_GT(longName.size(), 50);
    const QString name50 = QStringLiteral("Ultrahangos ipari tisztítókészülék rozsdamentes 30");
    ASSERT_EQ(name50.size(), 50);
    const QString remark = QString(300, QLatin1Char('r'));

    Tfrm_InpSzamSzoveg w;
    w.setup(QStringLiteral("Mennyiség"), QStringLiteral("Add meg a mennyiséget!"), Decimal(1),
            QStringLiteral("Alma"), QString(), QStringLiteral("Termék neve"),
            QStringLiteral("Megjegyzés"));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* name = w.findChild<QLineEdit*>(QStringLiteral("name"));
    auto* rem = w.findChild<QLineEdit*>(QStringLiteral("remark"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(rem, nullptr);
    name->setFocus();
    name->selectAll();
    editorteszt::typeOnFocus(name, longName);
    EXPECT_EQ(name->text(), name50);
    rem->setFocus();
    QTest::keyClicks(rem, remark);
    EXPECT_EQ(rem->text().size(), 255);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    ASSERT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.name(), name50);
    EXPECT_EQ(w.remark(), QString(255, QLatin1Char('r')));
}

// "Generál": both modes are offered as two choices; the first makes one
// invoice per customer, the second one invoice per due row.
TEST_F(MonthLineEntry, RecurringRunOffersBothModesAndEachDoesWhatItSays) {
    // Customer 1: three rows due in 202611 (2 x 1000 net of A1, 4 x 100 of B2,
    // 1 x 2000 of the exempt C3); customer 2: one (1 x 1000 of A1).
    sqlExec(QStringLiteral(
        "INSERT INTO rendszeres (rendszeres, sor, ugyfel, cikkszam, netto, db, kovetkezo, "
        "intervallum, kesz, reszlet) VALUES (1, 1, 1, 'A1', 1000, 2, '202611', 1, 'N', 0), "
        "(2, 2, 1, 'B2', 100, 4, '202611', 1, 'N', 0), (3, 3, 1, 'C3', 2000, 1, '202611', 1, "
        "'N', 0), (4, 1, 2, 'A1', 1000, 1, '202611', 1, 'N', 0)"));
    const struct Case {
        int mode;
        // Per invoice, in key order: customer, lines, net, VAT, gross.
        const char* invoices;
    } cases[] = {
        // 2000 + 400 + 2000 = 4400 net; VAT 540 + 20 + 0 = 560.
        {0, "1:3:4400.00/560.00/4960.00,2:1:1000.00/270.00/1270.00"},
        {1, "1:1:2000.00/540.00/2540.00,1:1:400.00/20.00/420.00,1:1:2000.00/0.00/2000.00,"
            "2:1:1000.00/270.00/1270.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        testdb::runSqlScript(params.database,
                             "DELETE FROM szla_sor1; DELETE FROM szla; UPDATE rendszeres SET "
                             "kovetkezo = '202611', legutobb = '', reszletmost = 0, kesz = 'N';");
        TestMsgSink sink;
        sink.defaultAnswer = IdYes;
        // The period typed over the one proposed.
        onModal<Tfrm_InpStr>([](Tfrm_InpStr* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Időszak"));
            d->field()->selectAll();
            QTest::keyClicks(d->field(), QStringLiteral("202611"));
            QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        QStringList offered;
        onModal<Tfrm_Radio>([&](Tfrm_Radio* r) {
            const QList<QRadioButton*> buttons = r->findChildren<QRadioButton*>();
            for (QRadioButton* b : buttons)
                offered << b->text();
            // On the round mark at the button's left.
            if (c.mode < buttons.size())
                QTest::mouseClick(buttons[c.mode], Qt::LeftButton, {},
                                  QPoint(6, buttons[c.mode]->height() / 2));
            QTest::mouseClick(r->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        onModal<Tfrm_TorzsSzlaTip>([](Tfrm_TorzsSzlaTip* f) {
            f->panel()->locateKey(QStringLiteral("S"));
            f->aElfogadExecute();
        });
        Tfrm_Rendszeres w;
        w.action(QStringLiteral("aGeneral"))->trigger();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Ügyfelenként egy számla több tétellel"),
                                        QStringLiteral("Minden sor külön számla")}));
        EXPECT_EQ(
            sqlStr(QStringLiteral(
                       "SELECT GROUP_CONCAT(CONCAT(s.ugyfel, ':', (SELECT COUNT(*) FROM szla_sor1 "
                       "l WHERE l.szla = s.szla), ':', s.netto, '/', s.afa, '/', s.brutto) ORDER "
                       "BY s.szla) FROM szla s WHERE s.szlatip = 'S'"),
                   QString()),
            QString::fromUtf8(c.invoices));
        // Every header is the sum of its lines, and gross = net + VAT.
        EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla s JOIN vw_szlaosszeg1 o ON "
                                        "(o.szla = s.szla) WHERE s.netto <> o.netto OR s.brutto "
                                        "<> o.brutto OR s.brutto <> s.netto + s.afa"),
                         -1),
                  0);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(kovetkezo ORDER BY rendszeres) FROM "
                                        "rendszeres"),
                         QString()),
                  QStringLiteral("202612,202612,202612,202612"));
    }
}
