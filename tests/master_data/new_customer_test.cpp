// New customers as the user makes them: a domestic taxpayer already stored,
// deleted or not, comes back instead of a second customer with the same tax
// number; a new customer's document-store password is the settings' default,
// the one the password reset gives.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class FidelityCustomers : public SettingsDbTest {
protected:
    static int addCustomer(const QString& nev, const QString& adoszam, const QString& torolve) {
        sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev, adoszam, torolve, fiztip, "
                               "szla_orsz, vat, afas) VALUES (?, ?, ?, 1, 'HU', 'HUF', 'I')"),
                {nev, adoszam, torolve});
        return sqlInt(QStringLiteral("SELECT MAX(ugyfel) FROM ugyfel"), 0);
    }
    MainwinFakeServices services;
};

} // namespace

// The start dialog of a new customer: the tax number typed, Enter. A tax
// number whose first eight digits belong to a stored customer, deleted or
// not, gives "Már létező ügyfél: " and that customer's name, and his key
// comes back without the editor opening.
TEST_F(FidelityCustomers, ATaxpayerStoredDeletedOrNotComesBack) {
    const int deleted = addCustomer(QStringLiteral("Törölt Kft"), QStringLiteral("10773381-2-44"),
                                    QStringLiteral("I"));
    const int live =
        addCustomer(QStringLiteral("Élő Bt"), QStringLiteral("12345676-2-41"), QStringLiteral("N"));
    const struct {
        const char* typed;
        int key;
        const char* message;
    } cases[] = {
        {"10773381241", deleted, "Már létező ügyfél: Törölt Kft"},
        {"12345676241", live, "Már létező ügyfél: Élő Bt"},
    };
    const int customers = sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel"), -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TestMsgSink sink;
        // What the dialog held when Enter was pressed, for a failed case.
        QString held;
        onModal<Tfrm_UjUgyfel>([&c, &sink, &held](Tfrm_UjUgyfel* d) {
            // The headless platform activates no window by itself: the
            // field's focus (which picks the domestic kind) needs it.
            d->activateWindow();
            QTRY_VERIFY(d->isActiveWindow());
            QLineEdit* field = d->findChild<QLineEdit*>("adoszam");
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            field->home(false);
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            held = QStringLiteral("kind %1, tax number \"%2\", country \"%3\", focus %4")
                       .arg(d->tipus())
                       .arg(d->adoszam(), d->orszag(),
                            QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QStringLiteral("none"));
            QTest::keyClick(field, Qt::Key_Return);
            // A refused start dialog would stay open: it fails the case.
            if (d->isVisible()) {
                ADD_FAILURE() << "still open: " << field->text().toStdString() << " "
                              << sink.lastText().toStdString();
                d->reject();
            }
        });
        // An editor that opens all the same is noted and closed.
        bool editorOpened = false;
        QTimer editorWatch;
        editorWatch.setInterval(5);
        QObject::connect(&editorWatch, &QTimer::timeout, [&editorOpened] {
            if (auto* e = qobject_cast<Tfrm_TorzsUgyfel*>(QApplication::activeModalWidget())) {
                editorOpened = true;
                e->reject();
            }
        });
        editorWatch.start();
        EXPECT_EQ(ugyfelSzerkeszt(-1, QString()), c.key) << held.toStdString();
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message));
        EXPECT_FALSE(editorOpened);
    }
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel"), -1), customers);
}

// A new customer's document-store password is the settings' default, the
// one "Jelszó alaphelyzetbe" gives: the row of a customer saved from the
// editor holds the same digest as the row of a customer whose password was
// reset, never the password itself, and no message shows it. The digest of
// "Tavasz-2026" (lower-case hexadecimal MD5), worked out beforehand:
// 067968e8cd5d6f611ca903bd490d9091.
TEST_F(FidelityCustomers, ANewCustomerStartsOnTheResetPassword) {
    const QString digest = QStringLiteral("067968e8cd5d6f611ca903bd490d9091");
    testdb::adminExec(QStringLiteral("UPDATE beallit SET webjelszo_alap = 'Tavasz-2026'"));
    const int reset = addCustomer(QStringLiteral("Régi Kft"), QStringLiteral("12345676-2-41"),
                                  QStringLiteral("N"));
    TestMsgSink sink;
    int fresh = -1;
    {
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusMagan, QString(), QString()));
        auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("ugyfel_nev"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Új Ügyfél"));
        for (const auto& [field, text] :
             {std::pair{"szla_irsz", "1134"}, std::pair{"szla_varos", "Budapest"}}) {
            auto* e = dlg.findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(e, nullptr) << field;
            e->setText(QString::fromUtf8(text));
        }
        ASSERT_TRUE(dlg.ok()) << sink.lastText().toStdString();
        fresh = dlg.savedKey();
    }
    for (const MsgRequest& m : sink.shown)
        EXPECT_FALSE(m.text.contains(QStringLiteral("Tavasz-2026"))) << m.text.toStdString();
    {
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(reset));
        QPushButton* button = nullptr;
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Jelszó alaphelyzetbe"))
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        dlg.reject();
    }
    const QString stored = QStringLiteral("SELECT webpwd FROM ugyfel WHERE ugyfel = ?");
    EXPECT_EQ(sqlStr(stored, {fresh}, QString()), digest);
    EXPECT_EQ(sqlStr(stored, {reset}, QString()), digest);
}
