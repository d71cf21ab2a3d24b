// The item form shows the figures a document shows, and text fields take no
// more than their column holds: the editors' fields, the document line's
// name and remark dialogs, each opened the way the user opens them.
#include "tests/support/MainWindowFixture.h"

#include "documents/BizValaszto.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "main_window/ListController.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class ItemFormFigures : public MainwinDemoTest {
protected:
    // The item on row Row of the item list opened by a double click; Act
    // runs on its editor, which is then closed unless Act closed it.
    void openItem(Tfrm_Main& w, int row, const std::function<void(QDialog*)>& act) {
        w.lists().selectView(ViewCikk);
        QTableView* g = w.lists().grid(ViewCikk);
        ASSERT_GT(g->model()->rowCount(), row);
        bool opened = false;
        onNextModal([&](QWidget* dlg) {
            opened = true;
            act(static_cast<QDialog*>(dlg));
            if (dlg->isVisible())
                static_cast<QDialog*>(dlg)->reject();
        });
        doubleClickRow(g, row);
        EXPECT_TRUE(opened);
    }
};

// A net price of 1 234,5 at 5 % carries 62 of VAT (whole forints, as on a
// document of one unit); the form shows what it saves: the typed price with
// its decimals, that VAT, and gross = net + VAT.
TEST_F(ItemFormFigures, ItemFormShowsTheDocumentsFigures) {
    Tfrm_Main& w = start();
    ASSERT_TRUE(Beall.Alapnetto);
    w.lists().selectView(ViewCikk);
    const QString code = w.lists().dataset(ViewCikk)->value(1, "cikkszam").toString();
    ASSERT_FALSE(code.isEmpty());
    sqlExec("UPDATE cikkszam SET afakulcs = 5 WHERE cikkszam = ?", {code});
    struct Case {
        const char* typed;
        const char *net, *vat, *gross; // as shown (the grouping blanks aside)
        const char* stored;            // net, VAT and gross as stored
    } cases[] = {
        {"1234,5", "1234.50", "62", "1296.50", "1234.500000|62.000000|1296.500000"},
        {"1234,4", "1234.40", "62", "1296.40", "1234.400000|62.000000|1296.400000"},
        {"99,5", "99.50", "5", "104.50", "99.500000|5.000000|104.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openItem(w, 1, [&](QDialog* d) {
            auto* netto = d->findChild<QLineEdit*>("netto");
            auto* afa = d->findChild<QLineEdit*>("afa");
            auto* brutto = d->findChild<QLineEdit*>("brutto");
            ASSERT_TRUE(netto && afa && brutto);
            QApplication::setActiveWindow(d);
            netto->setFocus();
            netto->selectAll();
            QTest::keyClicks(netto, QString::fromLatin1(c.typed));
            QTest::keyClick(netto, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(netto->text().remove(' '), QString::fromLatin1(c.net));
            EXPECT_EQ(afa->text().remove(' '), QString::fromLatin1(c.vat));
            EXPECT_EQ(brutto->text().remove(' '), QString::fromLatin1(c.gross));
            auto* ok = d->findChild<QPushButton*>("btnOk");
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        EXPECT_EQ(sqlStr("SELECT CONCAT(netto, '|', afa, '|', brutto) FROM cikkszam WHERE "
                         "cikkszam = ?",
                         {code}, ""),
                  QString::fromLatin1(c.stored));
    }
}

// Text fields stop at their column's length, read from the server: the
// item's name (VARCHAR(50)) and its remark memo (VARCHAR(500)), which refuses
// the character past it aloud and keeps what it had.
TEST_F(ItemFormFigures, ItemTextFieldsTakeTheirColumnsLength) {
    Tfrm_Main& w = start();
    openItem(w, 1, [&](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("cikkszam_nev");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->maxLength(), 50);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QString(60, QLatin1Char('n')));
        EXPECT_EQ(name->text().size(), 50);

        auto* memo = d->findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        memo->setPlainText(QString(498, QLatin1Char('a')));
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        sink.shown.clear();
        QTest::keyClicks(memo, "bc");
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
        QTest::keyClicks(memo, "d");
        EXPECT_EQ(memo->toPlainText(), QString(498, QLatin1Char('a')) + "bc");
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_TRUE(sink.lastText().startsWith("A mezőbe legfeljebb 500 karakter fér"))
            << sink.lastText().toStdString();
    });
}

// The document line's name and remark are typed into dialogs limited to the
// line table's columns (F2 on the line opens the name's).
TEST_F(ItemFormFigures, DocumentLineNameStopsAtItsColumn) {
    const int k = szlaLetrehoz("S", 1, false);
    ASSERT_GT(k, 0);
    szlaSorHozza(k, 0, sqlStr("SELECT MIN(cikkszam) FROM cikkszam", ""), "Tétel", QString(),
                 Decimal(1), Decimal(100), 0, QString());
    Tfrm_Main& w = start();
    w.lists().selectView(ViewSzla);
    w.lists().setDocFilter(ViewSzla, DocFilter::Osszes);
    ASSERT_TRUE(w.lists().dataset(ViewSzla)->locateKey(k));
    int limit = 0;
    QString kept;
    bool opened = false;
    onNextModal([&](QWidget* editor) {
        opened = qobject_cast<Tfrm_Mozgas*>(editor) != nullptr;
        onNextModal(
            [&](QWidget* dlg) {
                if (auto* e = dlg->findChild<QLineEdit*>()) {
                    limit = e->maxLength();
                    e->clear();
                    QTest::keyClicks(e, QString(330, QLatin1Char('x')));
                    kept = e->text();
                }
                static_cast<QDialog*>(dlg)->reject();
            },
            editor);
        auto* a = editor->findChild<QAction*>("aNev");
        EXPECT_NE(a, nullptr);
        if (a != nullptr)
            a->trigger();
        static_cast<QDialog*>(editor)->reject();
    });
    doubleClickRow(w.lists().grid(ViewSzla), w.lists().dataset(ViewSzla)->current());
    EXPECT_TRUE(opened);
    EXPECT_EQ(limit, 50);
    EXPECT_EQ(kept.size(), 50);
}

// One money column shows one format: a forint row and a foreign-currency row
// of a DECIMAL(18,2) column both show two decimals under "### ### ##0".
TEST(ListFormats, AMoneyColumnShowsItsTypesDecimalsOnEveryRow) {
    struct Row {
        const char* format;
        int scale;
        const char* value;
        const char* shown;
    } rows[] = {
        {"### ### ##0", 2, "76073.00", "76 073.00"},  {"### ### ##0", 2, "5067.30", "5 067.30"},
        {"### ### ##0", 0, "76073", "76 073"},        {"### ### ##0", 6, "1234.5", "1 234.50"},
        {"### ### ##0", 6, "12.345678", "12.345678"}, // no stored digit is hidden
        {"### ### ##0.00", 2, "-0.05", "-0.05"},      {"### ### ##0.00", 0, "15", "15.00"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(listNumberText(QString::fromLatin1(r.value),
                                 listColumnFormat(QString::fromLatin1(r.format), r.scale, 2), 2),
                  QString::fromLatin1(r.shown))
            << r.value;
}
