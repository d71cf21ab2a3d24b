// Columns a new office can read: every column of the main lists, the
// customer and item pickers, the code tables' lists and the windows of the
// administration, the VAT summary,
// the bank import and the document editor is at least as wide as its
// heading, and a cell its column cuts (a 50-character name) shows whole on
// hover; the rates and discounts of the lists and the amounts of the item
// editor are written with the decimal comma, the editor showing what it
// stores.
#include "tests/support/ProgramAccountWindow.h"

#include "admin/Adatbazis.h"
#include "admin/Felhasznalo.h"
#include "admin/Munkaallomas.h"
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "foundation/db/ListDataset.h"
#include "interfaces/BankBetolt.h"
#include "main_window/ListController.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/CikkValaszt.h"
#include "master_data/UgyfelValaszt.h"
#include "reports/SzlaAfaOssz.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// A name as long as the customer's name field of a real office holds.
const char kLongName[] = "Dél-alföldi Mezőgazdasági Termelő és Szolgáltató Kft";

class ColumnHeadings : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        ASSERT_EQ(QString::fromUtf8(kLongName).size(), 52);
        sqlExec(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev, adoszam, szla_irsz, szla_varos, "
                               "kedvezmeny, torolve) VALUES (?, '12345676-2-06', '6720', "
                               "'Szeged', 12.5, 'N')"),
                {QString::fromUtf8(kLongName)});
    }

    // Every shown column of every grid of Window against its heading's
    // text in the header's font.
    static void expectHeadingsFit(QWidget& window, const QString& what) {
        const QList<QTableView*> grids = window.findChildren<QTableView*>();
        int checked = 0;
        for (QTableView* g : grids) {
            if (!g->isVisible() || g->model() == nullptr)
                continue;
            QHeaderView* h = g->horizontalHeader();
            const QFontMetrics fm(h->font());
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                const QString heading =
                    g->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (g->isColumnHidden(c) || heading.isEmpty() ||
                    h->sectionResizeMode(c) == QHeaderView::Stretch)
                    continue;
                ++checked;
                EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(heading))
                    << what.toStdString() << " › " << g->objectName().toStdString() << " › "
                    << heading.toStdString();
            }
        }
        EXPECT_GT(checked, 0) << what.toStdString() << ": no column shown";
    }

    // What hovering over the cell shows: its text when the column cuts it.
    static QString hoverText(QTableView* g, const QModelIndex& i) {
        // The hover text of an earlier cell gone first.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        g->scrollTo(i);
        const QPoint at = g->visualRect(i).center();
        QHelpEvent e(QEvent::ToolTip, at, g->viewport()->mapToGlobal(at));
        QApplication::sendEvent(g->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    static QString cell(QTableView* g, int row, const QString& field) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal, kFieldNameRole).toString() == field)
                return g->model()->index(row, c).data(Qt::DisplayRole).toString();
        return "<no column " + field + ">";
    }
};

} // namespace

TEST_F(ColumnHeadings, EveryListPickerAndGridColumnIsAsWideAsItsHeading) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    // The main lists, each as it opens.
    for (int view = 0; view < ViewCount; ++view) {
        SCOPED_TRACE(view);
        w.lists().setDocFilter(view, DocFilter::Osszes);
        w.lists().selectView(view);
        QTableView* g = w.lists().grid(view);
        if (g == nullptr || !g->isVisible())
            continue;
        QApplication::processEvents();
        expectHeadingsFit(w, QStringLiteral("list %1").arg(view));
    }

    const int invoice = sqlInt(QStringLiteral("SELECT MIN(szla) FROM szla WHERE szlatip = 'S'"), 0);
    ASSERT_GT(invoice, 0);
    // The windows, each opened as its command opens it.
    struct Window {
        const char* what;
        std::function<std::unique_ptr<QWidget>()> open;
        // The window's list is the server's to refuse to a user who is no
        // administrator, as the fixture's user is: it says so once.
        bool refusedToClerk = false;
    };
    const Window windows[] = {
        {"Ügyfél választása",
         [] {
             auto p = std::make_unique<Tfrm_UgyfelValaszt>(true);
             p->open(-1);
             return std::unique_ptr<QWidget>(std::move(p));
         }},
        {"Cikk választása",
         [] {
             auto p = std::make_unique<Tfrm_CikkValaszt>(0, QStringLiteral("HUF"));
             p->open(QString());
             return std::unique_ptr<QWidget>(std::move(p));
         }},
        {"Áfa összesítés",
         [] {
             auto s = std::make_unique<Tfrm_SzlaAfaOssz>(QDate(2000, 1, 1), QDate(2099, 12, 31));
             s->refresh();
             return std::unique_ptr<QWidget>(std::move(s));
         }},
        {"Felhasználók", [] { return std::unique_ptr<QWidget>(new Tfrm_Felhasznalo()); }},
        {"Munkaállomás fiókok",
         [] {
             return std::unique_ptr<QWidget>(
                 new Tfrm_Munkaallomas([](const QString&, const QString&) { return false; }));
         },
         true},
        {"Tárhelyek", [] { return std::unique_ptr<QWidget>(new Tfrm_Adatbazis(true, true)); }},
        {"Bankkivonat betöltés",
         [] {
             auto b = std::make_unique<Tfrm_BankBetolt>();
             b->Frissit();
             return std::unique_ptr<QWidget>(std::move(b));
         }},
        {"Számla szerkesztése",
         [invoice] {
             auto m = std::make_unique<Tfrm_Mozgas>(QStringLiteral("S"), invoice);
             EXPECT_TRUE(m->betolt().ok());
             return std::unique_ptr<QWidget>(std::move(m));
         }},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.what);
        const qsizetype said = sink.shown.size();
        std::unique_ptr<QWidget> shown = win.open();
        ASSERT_NE(shown, nullptr);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
        QApplication::processEvents();
        expectHeadingsFit(*shown, QString::fromUtf8(win.what));
        shown->close();
        EXPECT_EQ(sink.shown.size() - said, win.refusedToClerk ? 1 : 0)
            << sink.texts().join(" | ").toStdString();
    }
}

// The code tables' lists, each opened by its menu command.
TEST_F(ColumnHeadings, EveryCodeTableListIsAsWideAsItsHeadings) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    const char* const commands[] = {
        "aMe",      "aTorzsVtsz", "aValuta",      "aTorzsBank", "aOrszag",    "aAfakod",
        "aFuvaros", "aCsoportok", "aLevelSzoveg", "aUzletkoto", "aSzarmazas", "aKategoria",
        "aFiztip",  "aSzlaTip",   "aZaradekok",   "aTelephely", "aAdoszamok",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        QAction* a = menuAction(QString::fromLatin1(command));
        ASSERT_NE(a, nullptr) << "no menu holds the command";
        bool opened = false;
        onNextModal([&opened, command](QWidget* dlg) {
            opened = true;
            QApplication::processEvents();
            expectHeadingsFit(*dlg, QString::fromLatin1(command));
            if (auto* d = qobject_cast<QDialog*>(dlg))
                d->reject();
            else
                dlg->close();
        });
        a->trigger();
        EXPECT_TRUE(opened);
    }
}

TEST_F(ColumnHeadings, ACutNameShowsWholeOnHoverAndRatesCarryTheComma) {
    Tfrm_Main& w = startOnProgramAccount();
    frm_Main = &w;
    Tfrm_UgyfelValaszt picker(true);
    picker.resize(800, 500);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.open(-1);
    QApplication::processEvents();
    QTableView* g = picker.grid();
    auto* list = qobject_cast<TListDataset*>(g->model());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->locateEqual(QStringLiteral("ugyfel_nev"), QString::fromUtf8(kLongName)));
    const int row = list->current();
    const int nameColumn = list->columnOf(QStringLiteral("ugyfel_nev"));
    const QModelIndex name = list->index(row, nameColumn);
    // The user narrows the name column (never below its heading): the long
    // name is cut, and hovering shows it whole.
    g->setColumnWidth(nameColumn, 160);
    EXPECT_GE(g->columnWidth(nameColumn), QFontMetrics(g->horizontalHeader()->font())
                                              .horizontalAdvance(QStringLiteral("Ügyfél neve")));
    ASSERT_GT(g->sizeHintForIndex(name).width(), g->columnWidth(nameColumn));
    EXPECT_EQ(hoverText(g, name), QString::fromUtf8(kLongName));
    // A cell the column holds whole has no hover text of its own.
    const QModelIndex code = list->index(row, list->columnOf(QStringLiteral("ugyfelkod")));
    EXPECT_LE(g->sizeHintForIndex(code).width(), g->columnWidth(code.column()));
    EXPECT_EQ(hoverText(g, code), QString());
    // The discount as stored, DECIMAL(5,2), with the decimal comma.
    EXPECT_EQ(cell(g, row, QStringLiteral("kedvezmeny")), QStringLiteral("12,50"));
    ASSERT_TRUE(list->locateKey(1));
    EXPECT_EQ(cell(g, list->current(), QStringLiteral("kedvezmeny")), QStringLiteral("5,00"));
    picker.close();

    // The items list's VAT rates: 27 %, 18 % and 5 % as stored, DECIMAL(5,2).
    w.lists().selectView(ViewCikk);
    TListDataset* items = w.lists().dataset(ViewCikk);
    struct Rate {
        const char* item;
        const char* shown;
    };
    for (const Rate& r : {Rate{"A4-80", "27,00"}, Rate{"KIFLI", "18,00"}, Rate{"TEJ-1L", "5,00"}}) {
        SCOPED_TRACE(r.item);
        ASSERT_TRUE(items->locateKey(QString::fromLatin1(r.item)));
        EXPECT_EQ(cell(w.lists().grid(ViewCikk), items->current(), QStringLiteral("afakulcs")),
                  QString::fromUtf8(r.shown));
    }
}

// The item editor shows the amounts it stores: 1 234,5 typed as the net
// price of a 27 % item is 1 234,50 net, 333 VAT (whole forints) and
// 1 567,50 gross (net + VAT), on screen and in the table.
TEST_F(ColumnHeadings, TheItemEditorShowsTheAmountsItStores) {
    startOnProgramAccount();
    Beall.Alapnetto = true;
    Tfrm_CikkSzerkeszt dlg;
    ASSERT_TRUE(dlg.load(QStringLiteral("A4-80")));
    QLineEdit* net = dlg.edit(QStringLiteral("netto"));
    ASSERT_NE(net, nullptr);
    net->setFocus();
    net->selectAll();
    QTest::keyClicks(net, QStringLiteral("1 234,5"));
    dlg.nettoBol(); // leaving the field
    struct Shown {
        const char* field;
        const char* text;
    };
    for (const Shown& s :
         {Shown{"netto", "1 234,50"}, Shown{"afa", "333"}, Shown{"brutto", "1 567,50"}}) {
        QLineEdit* e = dlg.edit(QString::fromLatin1(s.field));
        ASSERT_NE(e, nullptr) << s.field;
        EXPECT_EQ(e->text(), QString::fromUtf8(s.text)) << s.field;
    }
    sink.answers = {IdYes};
    ASSERT_TRUE(dlg.ok()) << sink.texts().join(" | ").toStdString();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(netto, '/', afa, '/', brutto, '/', "
                                    "brutto = netto + afa) FROM cikkszam WHERE cikkszam = 'A4-80'"),
                     QString()),
              QStringLiteral("1234.500000/333.000000/1567.500000/1"));
    // Opened again, it shows what it stored.
    Tfrm_CikkSzerkeszt again;
    ASSERT_TRUE(again.load(QStringLiteral("A4-80")));
    EXPECT_EQ(again.edit(QStringLiteral("netto"))->text(), QStringLiteral("1 234,50"));
    EXPECT_EQ(again.edit(QStringLiteral("brutto"))->text(), QStringLiteral("1 567,50"));
}
