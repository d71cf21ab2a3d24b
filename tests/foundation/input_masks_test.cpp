// Input masks of the helper library.
#include "foundation/dialogs/InputQueryMask.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(EditMaskTest, ProgramMasksReadForQt) {
    struct Case {
        const char* mask;
        const char* qt;
        bool save;
    } cases[] = {
        {"00000000-0-00;0;_", "99999999-9-99;_", false},
        {"00000000-0-00;1;_", "99999999-9-99;_", true},
        {"99999999\\-99999999;0; ", "00000000-00000000; ", false},
        {">LL-000;1;*", ">AA-999;*", true},
        {"HU00 Aa;0;_", "\\HU99 Nn;_", false},
        {"<>cC\\X;1", "!xX\\X;_", true},
    };
    for (const Case& c : cases) {
        const EditMask m = EditMask::parse(QString::fromUtf8(c.mask));
        EXPECT_EQ(m.qtMask, QString::fromUtf8(c.qt)) << c.mask;
        EXPECT_EQ(m.saveLiterals, c.save) << c.mask;
    }
    EXPECT_TRUE(EditMask::parse(QString()).qtMask.isEmpty());
}

TEST(InputQueryMaskTest, ValueWithOrWithoutLiterals) {
    TInputQueryMaskDialog noLiterals(QStringLiteral("Adószám"), QStringLiteral("Adószám:"),
                                     QStringLiteral("00000000-0-00;0;_"),
                                     QStringLiteral("12345678242"));
    EXPECT_EQ(noLiterals.edit()->displayText(), QStringLiteral("12345678-2-42"));
    EXPECT_EQ(noLiterals.value(), QStringLiteral("12345678242"));

    TInputQueryMaskDialog withLiterals(QStringLiteral("Adószám"), QStringLiteral("Adószám:"),
                                       QStringLiteral("00000000-0-00;1;_"),
                                       QStringLiteral("12345678242"));
    EXPECT_EQ(withLiterals.value(), QStringLiteral("12345678-2-42"));

    TInputQueryMaskDialog plain(QStringLiteral("Név"), QStringLiteral("Név:"), QString(),
                                QStringLiteral("Kiss"));
    plain.edit()->setText(QStringLiteral("Nagy Éva"));
    EXPECT_EQ(plain.value(), QStringLiteral("Nagy Éva"));
}

TEST(InputQueryMaskTest, Layout) {
    TInputQueryMaskDialog dlg(
        QStringLiteral("Cím"),
        QStringLiteral("Egy hosszabb kérdés, amely több sorba is tördelődhet a párbeszédablakban."),
        QString(), QStringLiteral("érték"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Cím"));
    EXPECT_EQ(dlg.edit()->maxLength(), 255);
    EXPECT_EQ(dlg.edit()->selectedText(), QStringLiteral("érték"));
    EXPECT_TRUE(dlg.okButton()->isDefault());
    EXPECT_EQ(dlg.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.cancelButton()->text(), QStringLiteral("Mégsem"));
    EXPECT_TRUE(dlg.promptLabel()->wordWrap());
    // Prompt above the edit, buttons side by side below it, all inside.
    EXPECT_GT(dlg.edit()->y(), dlg.promptLabel()->y() + dlg.promptLabel()->height() - 1);
    EXPECT_GT(dlg.okButton()->y(), dlg.edit()->y() + dlg.edit()->height());
    EXPECT_EQ(dlg.okButton()->y(), dlg.cancelButton()->y());
    EXPECT_LT(dlg.okButton()->x() + dlg.okButton()->width(), dlg.cancelButton()->x());
    EXPECT_LE(dlg.cancelButton()->x() + dlg.cancelButton()->width(), dlg.width());
    EXPECT_EQ(dlg.height(), dlg.okButton()->y() + dlg.okButton()->height() + 13);
    EXPECT_EQ(dlg.edit()->x(), dlg.promptLabel()->x());
}

TEST(InputQueryMaskTest, OkGivesTheValueCancelKeepsIt) {
    QString value = QStringLiteral("régi");
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TInputQueryMaskDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->edit()->setText(QStringLiteral("új"));
        dlg->okButton()->click();
    });
    EXPECT_TRUE(inputQueryMask(QStringLiteral("C"), QStringLiteral("P"), QString(), value));
    EXPECT_EQ(value, QStringLiteral("új"));

    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TInputQueryMaskDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->edit()->setText(QStringLiteral("eldobva"));
        dlg->cancelButton()->click();
    });
    EXPECT_FALSE(inputQueryMask(QStringLiteral("C"), QStringLiteral("P"), QString(), value));
    EXPECT_EQ(value, QStringLiteral("új"));
}
