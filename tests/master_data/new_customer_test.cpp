// New customers as the user makes them: a domestic taxpayer already stored,
// deleted or not, comes back instead of a second customer with the same tax
// number; a new customer's document-store password is a random one of his
// own, never the default password everybody knows.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QLineEdit>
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

// A new customer's document-store password digest is a random password's:
// 32 hexadecimal digits, not the digest of the default password nor of the
// reset password of the settings, and another for every new customer.
TEST_F(FidelityCustomers, NewCustomersGetARandomStorePassword) {
    sqlExec(QStringLiteral("UPDATE beallit SET webjelszo_alap = 'kulpera'"));
    masterdata::Ugyfel first, second;
    ASSERT_TRUE(ugyfelAlapBeallit(first, 1, QString(), QString()));
    ASSERT_TRUE(ugyfelAlapBeallit(second, 2, QString(), QString()));
    const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    EXPECT_TRUE(hex.match(first.webpwd).hasMatch()) << first.webpwd.toStdString();
    EXPECT_TRUE(hex.match(second.webpwd).hasMatch()) << second.webpwd.toStdString();
    EXPECT_NE(first.webpwd, second.webpwd);
    const QString kulpera = sqlStr(QStringLiteral("SELECT MD5('kulpera')"), QString());
    EXPECT_NE(first.webpwd, kulpera);
    EXPECT_NE(second.webpwd, kulpera);
    EXPECT_NE(first.webpwd, sqlStr(QStringLiteral("SELECT MD5('')"), QString()));
}
