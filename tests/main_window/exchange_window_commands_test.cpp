// The exchange windows opened as a user opens them, through their main-window menu commands:
// the tax-audit export window writing its XML, the import folder dialog loading a file, and
// the current document saved as an interchange file.

#include "foundation/db/ListDataset.h"
#include "interfaces/NavEllenor.h"
#include "interfaces/SzlaImport.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/MainWindowFixture.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QRadioButton>

namespace {

// Returns the first button of the given standard kind in any of the widget's button boxes, or null
// when none has one.
QPushButton* dialogButton(QWidget* w, QDialogButtonBox::StandardButton which) {
    for (auto* box : w->findChildren<QDialogButtonBox*>())
        if (QPushButton* b = box->button(which))
            return b;
    return nullptr;
}

// Matched by its visible text, so only a button labelled exactly "OK" is found, wherever it sits
// in the widget.
QPushButton* okButton(QWidget* w) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("OK"))
            return b;
    return nullptr;
}

// Accepts a file dialog with File chosen, through its own button.
void chooseFile(QWidget* w, const QString& file, QDialogButtonBox::StandardButton button) {
    // An ASSERT in a void helper returns only from the helper, so the calling handler goes on
    // afterwards.
    auto* fd = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(fd, nullptr);
    fd->selectFile(file);
    QPushButton* b = dialogButton(fd, button);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The main window is the program's one window, which the commands reach.
class ExportsMenuTest : public MainwinDemoTest {
protected:
    // The tests point the global frm_Main at the fixture's window; clearing it first keeps that
    // pointer from outliving the test.
    void TearDown() override {
        frm_Main = nullptr;
        MainwinDemoTest::TearDown();
    }
};

} // namespace

TEST_F(ExportsMenuTest, TaxAuditWindowWritesItsXmlThroughTheMenu) {
    start();
    QAction* nav1 = menuAction(QStringLiteral("aNav1"));
    ASSERT_NE(nav1, nullptr);
    ASSERT_TRUE(nav1->isEnabled());
    const QString path = dir.filePath("audit.xml");
    int listed = -1;
    QString title;
    // Each handler registers the one for the next dialog before taking the action that opens it.
    // The order is the period dialog, the audit window, the encoding choice and then the save
    // dialog.
    onNextModal([&](QWidget* period) {
        const auto dates = period->findChildren<QDateEdit*>();
        ASSERT_GE(dates.size(), 2);
        // A period wide enough to take in the demo's invoices; the window must list 6 of them.
        dates[0]->setDate(QDate(2020, 1, 1));
        dates[1]->setDate(QDate(2030, 12, 31));
        onNextModal([&](QWidget* w) {
            auto* frm = qobject_cast<Tfrm_NavEllenor*>(w);
            ASSERT_NE(frm, nullptr);
            title = frm->windowTitle();
            listed = frm->list()->rowCount();
            onNextModal([&](QWidget* radio) {
                QRadioButton* utf8 = nullptr;
                for (auto* b : radio->findChildren<QRadioButton*>())
                    if (b->text() == QLatin1String("UTF-8"))
                        utf8 = b;
                ASSERT_NE(utf8, nullptr);
                utf8->setChecked(true);
                onNextModal([&](QWidget* save) { chooseFile(save, path, QDialogButtonBox::Save); });
                QPushButton* ok = okButton(radio);
                ASSERT_NE(ok, nullptr);
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            // aXML opens the encoding choice. Once the export is done, the window is rejected so
            // that nav1->trigger() can return.
            frm->findChild<QAction*>(QStringLiteral("aXML"))->trigger();
            frm->reject();
        });
        ASSERT_NE(okButton(period), nullptr);
        QTest::mouseClick(okButton(period), Qt::LeftButton);
    });
    nav1->trigger();
    EXPECT_EQ(title, QStringLiteral("Nav ellenőrzés"));
    EXPECT_EQ(listed, 6);
    EXPECT_TRUE(
        sink.texts().contains(QStringLiteral("Az XML állomány elkészült (6 számla): ") + path))
        << sink.texts().join('\n').toStdString();
    // An empty string means the written file raised no schema errors.
    EXPECT_EQ(exports::xsdValidationErrors(path), QString());
    EXPECT_TRUE(
        exports::readFileBytes(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(ExportsMenuTest, CurrentDocumentSavedAndLoadedThroughTheMenus) {
    start();
    frm_Main = win.get();
    // Shows every document, so the list has a first row to select and save.
    win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    win->lists().selectView(ViewSzla);
    QTableView* grid = win->lists().grid(ViewSzla);
    ASSERT_NE(grid, nullptr);
    clickRow(grid, 0);
    const int key = win->lists().currentKey(ViewSzla).toInt();
    ASSERT_GT(key, 0);
    const QString folder = dir.filePath("import");
    ASSERT_TRUE(QDir().mkpath(folder));
    QString proposed;
    onNextModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        // Reads the file name the dialog proposes before the path is overwritten; it must start
        // with "sz-" and hold no slash.
        proposed = fd->selectedFiles().value(0);
        chooseFile(w, folder + "/doc.szla", QDialogButtonBox::Save);
    });
    // The command of the invoice list's pop-up menu.
    QAction* save = win->findChild<QAction*>(QStringLiteral("aMentSzla"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith("sz-")) << proposed.toStdString();
    EXPECT_FALSE(QFileInfo(proposed).fileName().contains('/'));
    // A saved interchange file begins with its "szlatip=" line.
    ASSERT_TRUE(exports::readFileBytes(folder + "/doc.szla").startsWith("szlatip="))
        << sink.texts().join('\n').toStdString();

    // Points the import at the folder the file was just saved into.
    Beall.SzlaImpMappa = folder;
    const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0);
    QString opened;
    onNextModal([&](QWidget* w) {
        opened = w->objectName();
        // bBetolt loads the folder's files; the dialog is rejected afterwards so that trigger()
        // returns.
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("bBetolt")), Qt::LeftButton);
        qobject_cast<QDialog*>(w)->reject();
    });
    // Earlier messages are cleared so that lastText() gives the import's own report.
    sink.shown.clear();
    QAction* import = menuAction(QStringLiteral("aImport"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    EXPECT_EQ(opened, QStringLiteral("frm_SzlaImport"));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Betöltve: 1 bizonylat."));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), before + 1);
    // A loaded file is moved from the folder into its Ready subfolder.
    EXPECT_TRUE(QFile::exists(folder + "/Ready/doc.szla"));
    EXPECT_FALSE(QFile::exists(folder + "/doc.szla"));
}
