#pragma once
// What a piece of work cost the server, from the connection's own session
// counters, and typing into a widget key by key: the tools of the tests
// that count the statements and rows behind a keystroke.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QLineEdit;
class QWidget;
class TListDataset;

// The counters of a connection's own session: statements, rows read and rows sent.
std::map<QString, qint64> sessionCounters(QSqlDatabase db);
// What happened on Db while Work ran, less what reading the counters costs.
std::map<QString, qint64> countersOf(QSqlDatabase db, const std::function<void()>& work);
// The rows the counters say were read (index lookups and statements aside).
qint64 rowsRead(const std::map<QString, qint64>& counters);
// The rows the server sent back to the client (-1: the counter is missing).
qint64 rowsSent(const std::map<QString, qint64>& counters);
// Types Text key by key, accented letters too.
void typeIntoField(QWidget* w, const QString& text);
// Every key of the list, walking its pages to the end.
std::set<QString> listKeys(TListDataset* list);
// The row of List that shows Key, reading its pages in turn; -1 when the list lacks it.
int listRowOf(TListDataset* list, const QVariant& key);
// The statements List sends to the server while Work runs.
QStringList statementsOf(TListDataset* list, const std::function<void()>& work);
// Of those, the page reads: statements in the list's order that ask for more than one row.
int pageReadsOf(TListDataset* list, const std::function<void()>& work);
// The statements List sends to give the key of Row: none while it holds the row's page.
int statementsForRow(TListDataset* list, int row);

// A text typed into a list's search box after another one, and what the
// keystrokes may cost: one statement, at most maxRows rows read by the
// list's connection, shown rows on the list afterwards.
struct KeystrokeCase {
    const char* before;
    const char* typed;
    qint64 maxRows;
    int shown;
};
// The invoice list's arrears column asks the kind table which kinds cancel:
// a page of invoices may read that small table once beside its own rows.
inline constexpr qint64 kKindTableRows = 12;

// Runs the cases in turn on the search box of List: sets Before, waits for
// the list's exact count, types Typed key by key and checks its cost on Db.
void checkKeystrokes(QLineEdit* box, TListDataset* list, QSqlDatabase db,
                     const std::vector<KeystrokeCase>& cases);
