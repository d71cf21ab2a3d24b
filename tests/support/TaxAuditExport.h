#pragma once
// The tax-audit window's "XML export" command as the user gives it: the code
// page chosen by its button, the file name typed into the save dialog.

#include "interfaces/NavEllenor.h"
#include "tests/support/ModalWindows.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

inline void exportTaxAuditXml(Tfrm_NavEllenor& window, const QString& codePage,
                              const QString& path) {
    onModal<QDialog>([&](QDialog* radio) {
        for (auto* b : radio->findChildren<QRadioButton*>())
            if (b->text() == codePage)
                b->setChecked(true);
        onModal<QFileDialog>([&](QFileDialog* fd) {
            fd->selectFile(path);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        for (auto* b : radio->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    QAction* xml = window.findChild<QAction*>(QStringLiteral("aXML"));
    ASSERT_NE(xml, nullptr);
    xml->trigger();
}
