// The generic pick list over the payment types: a query of at most one row
// answers at once without a window, and in the window the typed words
// narrow the rows and Enter or a double click returns the chosen key.
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/SqlValasztas.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QString kColumns = QStringLiteral("fiztip_nev,Fizetési mód,100");

QStringList fiztipSql(const QString& where) {
    return {QStringLiteral("SELECT * FROM fiztip"), QStringLiteral("WHERE ") + where,
            QStringLiteral("ORDER BY fiztip_nev;")};
}

// Runs Fn on the pick list once it is open (polled every 20 ms for up to 30 s,
// as a loaded machine may be slow to show it); a window that
// never opens fails the test, and one left open is cancelled.
void whenOpen(const std::function<void(Tfrm_SqlValaszt*)>& fn) {
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, fn] {
        auto* w = qobject_cast<Tfrm_SqlValaszt*>(QApplication::activeModalWidget());
        if (w == nullptr && ++*ticks < 1500)
            return;
        timer->stop();
        timer->deleteLater();
        if (w == nullptr) {
            ADD_FAILURE() << "the pick list did not open";
            return;
        }
        fn(w);
        if (w->isVisible())
            w->reject();
    });
    timer->start(20);
}

// Notes every dialog shown while it lives (the moment it is shown, not when
// some later timer looks), and closes a modal one so that the test goes on.
class NoWindowGuard : public QObject {
public:
    NoWindowGuard() {
        qApp->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        timer_.start(10);
    }
    ~NoWindowGuard() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(receiver))
            opened = true;
        return false;
    }
    bool opened = false;

private:
    QTimer timer_;
};

class PickList : public DbTest {
protected:
    TestMsgSink sink;
};

TEST_F(PickList, AtMostOneRowAnswersWithoutAWindow) {
    struct Case {
        const char* what;
        QString where;
        int expected;
    };
    const Case cases[] = {
        {"the one row's key", "(fiztip = 3)", 3},
        {"no row gives 0", "(fiztip = 999)", 0},
    };
    for (const Case& c : cases) {
        NoWindowGuard guard;
        EXPECT_EQ(SqlValasztasLista(fiztipSql(c.where), kColumns, "fiztip", "fiztip_nev",
                                    "Fizetési mód", "(1=1)"),
                  c.expected)
            << c.what;
        EXPECT_FALSE(guard.opened) << c.what;
    }
    // The same through the text form of the query.
    EXPECT_EQ(SqlValasztas("SELECT * FROM fiztip\r\nWHERE fiztip = 2\r\nORDER BY 1;", kColumns,
                           "fiztip", "fiztip_nev", "Fizetési mód", "(1=1)"),
              2);
}

TEST_F(PickList, TypedWordsNarrowTheRowsAndEnterReturnsTheChosenKey) {
    bool checked = false;
    whenOpen([&](Tfrm_SqlValaszt* w) {
        EXPECT_EQ(w->windowTitle(), "Fizetési mód (Szállító: 12)");
        EXPECT_EQ(w->titleText(), "Fizetési mód (Szállító: 12)  ");
        EXPECT_EQ(w->rowCount(), 4);
        EXPECT_EQ(w->statusText(), "4: 1");
        auto* grid = w->findChild<QTableView*>("grdValaszt");
        int shown = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            shown += grid->isColumnHidden(c) ? 0 : 1;
        EXPECT_EQ(shown, 1);
        auto* search = w->findChild<QLineEdit*>("edKeres");
        search->setFocus();
        QTest::keyClicks(search, "K");
        // "Készpénz" and "Bankkártya" hold a "k"; the first that begins with it
        // is current. "kk" leaves "Bankkártya".
        EXPECT_EQ(w->rowCount(), 2);
        EXPECT_EQ(w->currentKey(), 1);
        QTest::keyClicks(search, "k");
        EXPECT_EQ(w->rowCount(), 1);
        EXPECT_EQ(w->currentKey(), 3);
        QTest::keyClick(search, Qt::Key_Down);
        EXPECT_EQ(w->focusWidget(), grid);
        checked = true;
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(SqlValasztasLista(fiztipSql("(1=1)"), kColumns, "fiztip", "fiztip_nev",
                                "Fizetési mód (Szállító: 12)", "(1=1)"),
              3);
    EXPECT_TRUE(checked);
}

TEST_F(PickList, TypingInTheGridStartsANewSearchAndEscapeCancels) {
    whenOpen([&](Tfrm_SqlValaszt* w) {
        auto* grid = w->findChild<QTableView*>("grdValaszt");
        auto* search = w->findChild<QLineEdit*>("edKeres");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_U, Qt::ShiftModifier, 'U');
        EXPECT_EQ(search->text(), "u");
        EXPECT_EQ(w->focusWidget(), search);
        // "Átutalás" and "Utánvét": the single search field puts the one
        // beginning with the text first.
        EXPECT_EQ(w->rowCount(), 2);
        EXPECT_EQ(w->currentKey(), 4);
        QTest::keyClick(search, Qt::Key_Escape);
    });
    EXPECT_EQ(SqlValasztasLista(fiztipSql("(1=1)"), kColumns, "fiztip", "fiztip_nev",
                                "Fizetési mód", "(1=1)"),
              -1);

    // An accented capital typed in the grid starts the search in lower case;
    // Enter returns the row then current.
    int shownKey = -1;
    whenOpen([&](Tfrm_SqlValaszt* w) {
        auto* grid = w->findChild<QTableView*>("grdValaszt");
        auto* search = w->findChild<QLineEdit*>("edKeres");
        grid->setFocus();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::ShiftModifier, QStringLiteral("Á"));
        QApplication::sendEvent(grid, &press);
        EXPECT_EQ(search->text(), "á");
        EXPECT_EQ(w->focusWidget(), search);
        EXPECT_GE(w->rowCount(), 1);
        shownKey = w->currentKey();
        QTest::keyClick(search, Qt::Key_Return);
    });
    EXPECT_EQ(SqlValasztasLista(fiztipSql("(1=1)"), kColumns, "fiztip", "fiztip_nev",
                                "Fizetési mód", "(1=1)"),
              shownKey);
    EXPECT_GT(shownKey, 0);

    whenOpen([&](Tfrm_SqlValaszt* w) {
        auto* grid = w->findChild<QTableView*>("grdValaszt");
        int shownColumn = 0;
        while (grid->isColumnHidden(shownColumn))
            ++shownColumn;
        const QModelIndex cell = grid->model()->index(2, shownColumn);
        grid->scrollTo(cell);
        // A double click comes after the press of its first click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    });
    // Rows in name order: Átutalás, Bankkártya, Készpénz, Utánvét.
    EXPECT_EQ(SqlValasztasLista(fiztipSql("(1=1)"), kColumns, "fiztip", "fiztip_nev",
                                "Fizetési mód", "(1=1)"),
              1);
}

TEST(PickListColumns, EntriesWithoutTextOrWidthAreLeftOut) {
    const QList<SqlValasztOszlop> cols =
        SqlValasztOszlopok("a,Első,30;;b,Második,0;c,Harmadik,-5;d,Negyedik,70;,Üres,10");
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[0].field, "a");
    EXPECT_EQ(cols[0].title, "Első");
    EXPECT_EQ(cols[0].percent, 30);
    EXPECT_EQ(cols[1].field, "d");
    EXPECT_EQ(cols[1].percent, 70);
    QString many;
    for (int i = 0; i < 25; ++i)
        many += QStringLiteral("f%1,T,4;").arg(i);
    EXPECT_EQ(SqlValasztOszlopok(many).size(), 20);
}

} // namespace
