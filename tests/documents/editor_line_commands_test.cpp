// The document editor's line commands reached as the user reaches them:
// "Excelbe..." (Ctrl+E) writes the lines through the delimited-text export
// window, the line grid's pop-up menu, and the "Kimenet" and "Kedvezmény"
// drop-downs of the line tool bar, each item running its command.
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "exports/Hatarolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace editorteszt;

namespace {

Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A forint draft of customer 1 with two lines: 2 x A1 at 1 234.5 (27 %) and
// 3 x KUL05 at 10 (5 %).
class EditorLineCommands : public EditorDbTest {
protected:
    void SetUp() override {
        EditorDbTest::SetUp();
        if (HasFailure())
            return;
        sqlExec(QStringLiteral(
            "INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto, osszarmegad, "
            "kategoria) VALUES ('KUL05', 'Öt', 3, 5, 10, 'N', 'KONYV'), ('KEDV', 'Kedvezmény', 1, "
            "27, 0, 'N', '')"));
        Beall.Kedvcikk = QStringLiteral("KEDV");
        szla_ = szlaLetrehoz(QStringLiteral("S"), 1, false);
        ASSERT_GT(szla_, 0);
        szlaSorHozza(szla_, 1, QStringLiteral("A1"), QStringLiteral("Alma"), QStringLiteral("N"), 2,
                     dec("1234.5"), 0, QString());
        szlaSorHozza(szla_, 3, QStringLiteral("KUL05"), QStringLiteral("Öt"), QStringLiteral("N"),
                     3, dec("10"), 0, QString());
    }
    // The line numbers' items in line order.
    QString itemsInOrder() const {
        return queryCell("SELECT GROUP_CONCAT(cikkszam ORDER BY sor SEPARATOR ',') FROM szla_sor1 "
                         "WHERE szla = ?",
                         {szla_});
    }
    // Runs the editor on the draft; Steps drive it while it is open, then
    // Esc closes it.
    void inEditor(const std::function<void(Tfrm_Mozgas&)>& steps) {
        ModalLepesek l;
        l.add("frm_Mozgas", [&steps](QDialog& d) { steps(static_cast<Tfrm_Mozgas&>(d)); });
        l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
        l.start();
        EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla_, 1, false), szla_);
        EXPECT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    }
    int szla_ = 0;
    QTemporaryDir dir_;
    TestMsgSink sink_;
};

// The captions and shortcuts of a menu's items.
QStringList itemsOf(const QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions())
        out << a->text() + QLatin1Char('|') + a->shortcut().toString();
    return out;
}

} // namespace

// Ctrl+E: the export window over the line query; the file's rows as worked
// out by hand (unit gross = price x (1 + rate / 100), net = quantity x
// price, VAT = net x rate / 100, gross = net + VAT).
TEST_F(EditorLineCommands, CtrlEExportsTheLines) {
    const QString path = dir_.filePath("sorok.csv");
    bool opened = false;
    ModalLepesek l;
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_E, Qt::ControlModifier); });
    l.add("frm_Hatarolt", [&](QDialog& d) {
        opened = true;
        d.findChild<QLineEdit*>("edFile")->setText(path);
        QTest::mouseClick(d.findChild<QPushButton*>("bExport"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("bBezar"), Qt::LeftButton);
    });
    l.add("frm_Mozgas", [](QDialog&) { pressKeyOnFocus(Qt::Key_Escape); });
    l.start();
    EXPECT_EQ(szlaSzerkeszt(QStringLiteral("S"), szla_, 1, false), szla_);
    ASSERT_TRUE(l.hibak.isEmpty()) << l.hibak.join("; ").toStdString();
    ASSERT_TRUE(opened);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> rows = f.readAll().split('\n');
    ASSERT_EQ(rows.size(), 4); // header, two lines, the empty rest after the last CR LF
    EXPECT_TRUE(rows[3].isEmpty());
    QList<QByteArray> header = rows[0].chopped(1).split(';');
    if (!header.isEmpty() && header.last().isEmpty())
        header.removeLast();
    struct Row {
        const char* cikkszam;
        const char* kategoria;
        const char* db;
        const char* egysar;
        const char* brutegysar;
        const char* netto;
        const char* afa;
        const char* brutto;
    };
    const Row expected[] = {
        // 1 234.5 x 1.27 = 1 567.815; 2 x 1 234.5 = 2 469; x 0.27 = 666.63.
        {"A1", "", "2", "1234.5", "1567.815", "2469", "666.63", "3135.63"},
        // 10 x 1.05 = 10.5; 3 x 10 = 30; x 0.05 = 1.5.
        {"KUL05", "KONYV", "3", "10", "10.5", "30", "1.5", "31.5"},
    };
    auto column = [&header](const char* name) { return int(header.indexOf(QByteArray(name))); };
    for (const char* name : {"szla", "sor", "cikkszam", "kategoria", "db", "egysar", "brutegysar",
                             "ossz_netto", "ossz_afa", "ossz_brutto"})
        ASSERT_GE(column(name), 0) << name << " in " << rows[0].toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].cikkszam);
        const QList<QByteArray> cells = rows[i + 1].chopped(1).split(';');
        ASSERT_GE(cells.size(), header.size()) << rows[i + 1].toStdString();
        auto number = [&](const char* name) {
            return Decimal::parse(QString::fromLatin1(cells[column(name)]))
                .value_or(Decimal(-1))
                .toShortString();
        };
        EXPECT_EQ(number("szla"), QString::number(szla_));
        EXPECT_EQ(number("sor"), QString::number(i + 1));
        EXPECT_EQ(cells[column("cikkszam")], expected[i].cikkszam);
        EXPECT_EQ(cells[column("kategoria")], expected[i].kategoria);
        EXPECT_EQ(number("db"), expected[i].db);
        EXPECT_EQ(number("egysar"), expected[i].egysar);
        EXPECT_EQ(number("brutegysar"), expected[i].brutegysar);
        EXPECT_EQ(number("ossz_netto"), expected[i].netto);
        EXPECT_EQ(number("ossz_afa"), expected[i].afa);
        EXPECT_EQ(number("ossz_brutto"), expected[i].brutto);
    }
}

// The grid's pop-up menu: a right click on a line opens it with its items,
// captions and keys; its "Fel" moves the second line up and its
// "Vágólapra" puts the lines on the clipboard.
TEST_F(EditorLineCommands, TheGridsPopUpMenu) {
    QStringList items;
    QString afterUp, clipboard;
    bool shown = false;
    inEditor([&](Tfrm_Mozgas& w) {
        QTableView* grid = w.grid();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
        QContextMenuEvent right(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &right);
        QMenu* menu = w.findChild<QMenu*>("pmSorok");
        ASSERT_NE(menu, nullptr);
        shown = QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        items = itemsOf(menu);
        menu->hide();
        for (QAction* a : menu->actions())
            if (a->text() == "Fel")
                a->trigger();
        afterUp = itemsInOrder();
        QApplication::clipboard()->clear();
        for (QAction* a : menu->actions())
            if (a->text() == "Vágólapra")
                a->trigger();
        clipboard = QApplication::clipboard()->text();
        // The headless platform gives no window the focus back after a
        // pop-up closes; a window manager gives it to the editor.
        w.activateWindow();
        grid->setFocus();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(items,
              (QStringList{"Új sor|Ins", "Töröl|Ctrl+Del", "Megjegyzés|F4", "Szállítási díj|",
                           "Kedvezmény %|", "Kedvezmény összeg|", "Fel|Ctrl+Up", "Le|Ctrl+Down",
                           "Excelbe...|Ctrl+E", "Vágólapra|F3"}));
    EXPECT_EQ(afterUp, "KUL05,A1");
    const QStringList lines = clipboard.split('\n');
    ASSERT_EQ(lines.size(), 2) << clipboard.toStdString();
    EXPECT_TRUE(lines[0].startsWith("KUL05|3.00000|10.00000|3|")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("A1|2.00000|1234.50000|1|")) << lines[1].toStdString();
}

// The line tool bar's drop-downs: "Kimenet" holds "Excelbe..." and
// "Vágólapra", "Kedvezmény" the two discounts; its "Kedvezmény %" adds a
// line of -1 at 10 % of the net total: (2 469 + 30) x 10 / 100 = 249.9.
TEST_F(EditorLineCommands, TheKimenetAndKedvezmenyDropDowns) {
    QStringList output, discount;
    inEditor([&](Tfrm_Mozgas& w) {
        auto* kimenet = w.findChild<QToolButton*>("tbKimenet");
        auto* kedvezmeny = w.findChild<QToolButton*>("tbKedvezmeny");
        ASSERT_NE(kimenet, nullptr);
        ASSERT_NE(kedvezmeny, nullptr);
        EXPECT_EQ(kimenet->text(), "Kimenet");
        EXPECT_EQ(kedvezmeny->text(), "Kedvezmény");
        ASSERT_NE(kimenet->menu(), nullptr);
        ASSERT_NE(kedvezmeny->menu(), nullptr);
        output = itemsOf(kimenet->menu());
        discount = itemsOf(kedvezmeny->menu());
        // The percentage dialog is answered once it is the window in front
        // and holds the focus (the editor itself is a modal window too, and
        // its fields must not get the keys).
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            QWidget* d = QApplication::activeModalWidget();
            QWidget* f = QApplication::focusWidget();
            if (d == nullptr || !d->isVisible() || d->objectName() != "frm_Inp" || f == nullptr ||
                f->window() != d)
                return;
            answer.stop();
            typeOnFocus(QStringLiteral("10"));
            pressKeyOnFocus(Qt::Key_Return);
        });
        answer.start();
        kedvezmeny->menu()->actions().at(0)->trigger();
        EXPECT_FALSE(answer.isActive()) << "the percentage was never asked";
    });
    EXPECT_EQ(output, (QStringList{"Excelbe...|Ctrl+E", "Vágólapra|F3"}));
    EXPECT_EQ(discount, (QStringList{"Kedvezmény %|", "Kedvezmény összeg|"}));
    EXPECT_EQ(queryCell("SELECT CONCAT(cikkszam, '|', db, '|', egysar) FROM szla_sor1 WHERE szla = "
                        "? AND sor = 3",
                        {szla_}),
              "KEDV|-1.000|249.900000");
}
