// Session counters and key-by-key typing for the tests that count what a keystroke costs.
#include "tests/support/SessionCounters.h"

#include "foundation/db/ListDataset.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Reads the named status counters of this connection's own session; a name the server does not
// report is simply absent from the map. The read is itself a SELECT on the same session, so every
// call raises COM_SELECT and the handler and row counters it touches, which countersOf has to take
// out again.
std::map<QString, qint64> sessionCounters(QSqlDatabase db) {
    QSqlQuery q(db);
    // A failed query is reported as a test failure, but the function still returns, with whatever
    // rows it got, possibly none.
    EXPECT_TRUE(
        q.exec("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
               "WHERE VARIABLE_NAME IN ('COM_SELECT', 'HANDLER_READ_FIRST', "
               "'HANDLER_READ_KEY', 'HANDLER_READ_LAST', 'HANDLER_READ_NEXT', "
               "'HANDLER_READ_PREV', 'HANDLER_READ_RND', 'HANDLER_READ_RND_NEXT', 'ROWS_SENT')"));
    std::map<QString, qint64> out;
    while (q.next())
        out[q.value(0).toString()] = q.value(1).toLongLong();
    return out;
}

std::map<QString, qint64> countersOf(QSqlDatabase db, const std::function<void()>& work) {
    // Two reads in a row before the work: their difference is what one read of the counters costs
    // on its own.
    const auto a = sessionCounters(db);
    const auto b = sessionCounters(db);
    work();
    const auto c = sessionCounters(db);
    std::map<QString, qint64> out;
    for (const auto& [k, v] : c)
        out[k] = (v - b.at(k)) - (b.at(k) - a.at(k));
    return out;
}

// Sums every handler read except index key lookups; COM_SELECT and ROWS_SENT are left out because
// they count statements and sent rows, not reads.
qint64 rowsRead(const std::map<QString, qint64>& counters) {
    qint64 n = 0;
    for (const auto& [k, v] : counters)
        if (k != "COM_SELECT" && k != "HANDLER_READ_KEY" && k != "ROWS_SENT")
            n += v;
    return n;
}

qint64 rowsSent(const std::map<QString, qint64>& counters) {
    const auto it = counters.find(QStringLiteral("ROWS_SENT"));
    return it == counters.end() ? -1 : it->second;
}

void typeIntoField(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Characters below 128, control characters included, go through keyClick as a plain char;
        // any other character is sent as a press and release of Key_unknown carrying it as text.
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

std::set<QString> listKeys(TListDataset* list) {
    // Fetches every page first, so rowCount covers the whole list and not just the loaded part.
    while (list->canFetchMore({}))
        list->fetchMore({});
    std::set<QString> keys;
    for (int r = 0; r < list->rowCount(); ++r)
        keys.insert(list->value(r, list->keyCol()).toString());
    return keys;
}

int listRowOf(TListDataset* list, const QVariant& key) {
    while (list->canFetchMore({}))
        list->fetchMore({});
    // Keys are compared as strings, so 5 and "5" match; the first matching row wins.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->value(r, list->keyCol()).toString() == key.toString())
            return r;
    return -1;
}

QStringList statementsOf(TListDataset* list, const std::function<void()>& work) {
    QStringList sent;
    const std::function<void(const QString&)> outer = list->onSql;
    // The previous onSql handler is called from inside, so anything already listening still sees
    // every statement. The lambda captures locals by reference, so it must be replaced before this
    // function returns.
    list->onSql = [&sent, &outer](const QString& sql) {
        sent << sql;
        if (outer)
            outer(sql);
    };
    work();
    // Puts back the previous handler, so the list no longer writes into the local list.
    list->onSql = outer;
    return sent;
}

int pageReadsOf(TListDataset* list, const std::function<void()>& work) {
    // A statement counts as a page read when it has ORDER BY and ends in LIMIT n, with an optional
    // OFFSET, where n > 1. For example, "... ORDER BY nev LIMIT 50 OFFSET 100" counts, but a "...
    // LIMIT 1" single-row lookup does not. Being static, the pattern is compiled once.
    static const QRegularExpression page(
        QStringLiteral("\\bORDER BY\\b.*\\bLIMIT (\\d+)( OFFSET \\d+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    int n = 0;
    for (const QString& sql : statementsOf(list, work)) {
        const QRegularExpressionMatch m = page.match(sql);
        if (m.hasMatch() && m.captured(1).toInt() > 1)
            ++n;
    }
    return n;
}

int statementsForRow(TListDataset* list, int row) {
    // Asks only for the key of the row and counts the statements that request sends; the value
    // itself is discarded.
    return int(statementsOf(list, [&] { list->value(row, list->keyCol()); }).size());
}

void checkKeystrokes(QLineEdit* box, TListDataset* list, QSqlDatabase db,
                     const std::vector<KeystrokeCase>& cases) {
    for (const KeystrokeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromUtf8(c.before));
        // Waits up to 20 s for the exact count of the text set just before, so the statements it
        // causes finish before the counted typing starts.
        QTRY_VERIFY_WITH_TIMEOUT(list->countExact(), 20000);
        const auto counters =
            countersOf(db, [&] { typeIntoField(box, QString::fromUtf8(c.typed)); });
        // However many keys the typed text has, the whole run must cost exactly one SELECT.
        EXPECT_EQ(counters.at("COM_SELECT"), 1);
        EXPECT_LE(rowsRead(counters), c.maxRows);
        EXPECT_EQ(list->rowCount(), c.shown);
    }
}
