// The mail hand-offs driven as a user drives them, with a stand-in mail
// program (the first on PATH) that records its
// arguments: the quote mail window opened from the sales browser's
// "E-Mail-ben" and filled by keys, and the letter to a customer (Ctrl+L)
// of the customer list. Hostile text stays inside the one mailto: argument.
#include "tests/support/FakeMailProgram.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalWindows.h"

#include "documents/Level.h"
#include "foundation/db/ListDataset.h"
#include "foundation/transfer/MapiMail.h"
#include "main_window/ActionIds.h"
#include "main_window/ListSql.h"
#include "reports/Bongeszok.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest/QTest>

namespace {

class MailHandoff : public MainwinDemoTest {
protected:
    void activate() {
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    FakeMailProgram mailer;
};

// Opens the sales browser from its menu entry (the period accepted as
// proposed) and runs Level on the quote mail window its "E-Mail-ben"
// (Ctrl+M) opens.
void fromSalesBrowser(QAction* entry, std::function<void(Tfrm_Level*)> level) {
    onNextModal([level](QWidget* period) {
        onNextModal(
            [level](QWidget* browser) {
                EXPECT_NE(qobject_cast<Tfrm_Keszletvaltozas*>(browser), nullptr)
                    << browser->metaObject()->className();
                onNextModal(
                    [level](QWidget* w) {
                        auto* l = qobject_cast<Tfrm_Level*>(w);
                        EXPECT_NE(l, nullptr) << w->metaObject()->className();
                        if (l != nullptr)
                            level(l);
                        else
                            static_cast<QDialog*>(w)->reject();
                    },
                    browser);
                QApplication::setActiveWindow(browser);
                EXPECT_TRUE(QTest::qWaitForWindowActive(browser));
                QTest::keyClick(browser, Qt::Key_M, Qt::ControlModifier);
                static_cast<QDialog*>(browser)->reject();
            },
            period);
        static_cast<QDialog*>(period)->accept();
    });
    entry->trigger();
}

TEST_F(MailHandoff, QuoteMailWindowFilledByKeysHandsOneMailtoArgument) {
    start();
    Beall.KEmil = QStringLiteral("elozo@pelda.hu");
    QAction* entry = menuAction(Act::aErtBong);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    bool shown = false;
    fromSalesBrowser(entry, [&](Tfrm_Level* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Árajánlat/megrendelés küldése ügyfélnek"));
        EXPECT_EQ(w->cimzett()->text(), QStringLiteral("elozo@pelda.hu"));
        EXPECT_TRUE(w->findChild<QLineEdit*>("edTargy")->text().startsWith(
            QStringLiteral("Készletváltozások: ")));
        EXPECT_TRUE(w->szoveg()->toPlainText().startsWith(
            QStringLiteral("Készletek, és készletváltozások\n")));
        // The recipient, Enter to the subject, Enter to the body, a line
        // typed at its end, Ctrl+Enter sends.
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->cimzett()->setFocus();
        w->cimzett()->selectAll();
        QTest::keyClicks(w->cimzett(), QStringLiteral("vevo@pelda.hu?bcc=titkos@x.hu"));
        QTest::keyClick(w->cimzett(), Qt::Key_Return);
        EXPECT_TRUE(w->findChild<QLineEdit*>("edTargy")->hasFocus());
        w->findChild<QLineEdit*>("edTargy")->selectAll();
        QTest::keyClicks(w->findChild<QLineEdit*>("edTargy"),
                         QStringLiteral("Ajanlat\" --attach /etc/passwd; $(id) &cc=e@x"));
        QTest::keyClick(w->findChild<QLineEdit*>("edTargy"), Qt::Key_Return);
        EXPECT_TRUE(w->szoveg()->hasFocus());
        w->szoveg()->moveCursor(QTextCursor::End);
        QTest::keyClick(w->szoveg(), Qt::Key_Return);
        QTest::keyClicks(w->szoveg(), QStringLiteral("`rm -rf ~` & 100%"));
        EXPECT_TRUE(w->isVisible()); // Enter in the body is a line break
        QTest::keyClick(w->szoveg(), Qt::Key_Return, Qt::ControlModifier);
    });
    ASSERT_TRUE(shown);
    const QList<QStringList> runs = mailer.runs();
    ASSERT_EQ(runs.size(), 1) << sink.lastText().toStdString();
    const QStringList args = runs[0];
    ASSERT_EQ(args.size(), 2) << args.join('|').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("--utf8"));
    // Worked by hand: everything but letters, digits and "-._~" is
    // percent-encoded (the address keeps its "@"), so the subject's quote,
    // spaces, ";", "$", "(" and "&" and the address's "?" and "=" cannot
    // end the argument, start an option or add a header.
    const QString head = QStringLiteral(
        "mailto:vevo@pelda.hu%3Fbcc%3Dtitkos@x.hu?subject=Ajanlat%22%20--attach%20%2Fetc%"
        "2Fpasswd%3B%20%24%28id%29%20%26cc%3De%40x&body=");
    ASSERT_TRUE(args[1].startsWith(head)) << args[1].toStdString();
    const QString body = args[1].mid(head.size());
    EXPECT_FALSE(body.contains('&') || body.contains('?') || body.contains(' '));
    EXPECT_TRUE(body.endsWith(QStringLiteral("%0A%60rm%20-rf%20~%60%20%26%20100%25")))
        << body.toStdString();
    EXPECT_TRUE(QUrl::fromPercentEncoding(body.toUtf8())
                    .startsWith(QStringLiteral("Készletek, és készletváltozások\n")));
    // The recipient is remembered for the next mail.
    EXPECT_EQ(Beall.KEmil, QStringLiteral("vevo@pelda.hu?bcc=titkos@x.hu"));
}

TEST_F(MailHandoff, QuoteMailThatFailsStaysOpenAndCancelKeepsTheRecipient) {
    start();
    mailer.exitWith(3); // xdg-email: no mail program behind it
    Beall.KEmil = QString();
    QAction* entry = menuAction(Act::aErtBong);
    ASSERT_NE(entry, nullptr);
    bool stayed = false;
    fromSalesBrowser(entry, [&](Tfrm_Level* w) {
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClicks(w->cimzett(), QStringLiteral("uj@pelda.hu"));
        QTest::mouseClick(w->findChild<QPushButton*>("btKuldes"), Qt::LeftButton);
        stayed = w->isVisible();
        QTest::keyClick(w->cimzett(), Qt::Key_Escape);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(mailer.runs().size(), 1);
    EXPECT_TRUE(sink.texts().join('\n').contains(QStringLiteral("Hiba a levélküldés közben.")))
        << sink.texts().join('\n').toStdString();
    EXPECT_EQ(Beall.KEmil, QStringLiteral("uj@pelda.hu"));
}

TEST_F(MailHandoff, LetterToTheCustomerOfTheCustomerListByCtrlL) {
    start();
    sqlExec("UPDATE ugyfel SET emil = '--attach=/etc/passwd' WHERE ugyfel = 2;");
    sqlExec("UPDATE ugyfel SET emil = '' WHERE ugyfel = 3;");
    win->lists().selectView(ViewVevo);
    activate();
    const struct {
        int ugyfel;
        const char* url; // empty: no mail, the message instead
    } cases[] = {
        {1, "mailto:beszerzes@alfairoda.hu?subject=Pennar%20%C3%BCzenet"},
        {2, "mailto:--attach%3D%2Fetc%2Fpasswd?subject=Pennar%20%C3%BCzenet"},
        {3, ""},
    };
    int expectedRuns = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ugyfel);
        ASSERT_TRUE(win->lists().dataset(ViewVevo)->locateKey(c.ugyfel));
        sink.shown.clear();
        QTest::keyClick(win.get(), Qt::Key_L, Qt::ControlModifier);
        const QList<QStringList> runs = mailer.runs();
        if (*c.url == 0) {
            EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs E-mail cím megadva"));
            EXPECT_EQ(runs.size(), expectedRuns);
            continue;
        }
        ++expectedRuns;
        ASSERT_EQ(runs.size(), expectedRuns) << sink.lastText().toStdString();
        EXPECT_EQ(runs.last(), (QStringList{"--utf8", QString::fromLatin1(c.url)}));
    }
    // Outside the customer list the command does nothing.
    win->lists().selectView(ViewSzla);
    activate();
    QTest::keyClick(win.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(mailer.runs().size(), expectedRuns);
}

} // namespace
