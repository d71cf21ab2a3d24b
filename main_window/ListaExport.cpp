// The main window's "Excelbe" command: the current list, all of its rows,
// through the export window.
#include "main_window/ListaExport.h"

#include "exports/Hatarolt.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/ExportSource.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "reports/GridHtml.h"

#include <QDir>
#include <QHash>

namespace {

bool startsWithWord(const QString& line, const char* word) {
    // Leading spaces are ignored and case does not matter, so "  where" counts as a WHERE line.
    return line.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

QString withoutSemicolon(QString s) {
    s = s.trimmed();
    // Every trailing semicolon is removed. For example, "ORDER BY 1;;" becomes "ORDER BY 1".
    while (s.endsWith(QLatin1Char(';')))
        s.chop(1);
    return s.trimmed();
}

} // namespace

// The list's SQL lines with its whole condition (the filter's and the search
// box's values written in) in the WHERE line.
static QStringList linesWithSearch(const TListDataset& list) {
    QStringList lines = list.sql();
    const SqlCond from = list.fromLine();
    // Only a FROM line with bound values is rewritten, and only the first line that equals its
    // text exactly.
    if (!from.values.isEmpty())
        for (QString& l : lines)
            if (l == from.text) {
                l = sqlWithLiterals(from);
                break;
            }
    const SqlCond cond = list.condition();
    // Without a search or bound values, the dataset's own WHERE line is already complete.
    if (list.search().isEmpty() && cond.values.isEmpty())
        return lines;
    for (QString& l : lines)
        if (startsWithWord(l, "WHERE"))
            l = QStringLiteral("WHERE ") + sqlWithLiterals(cond);
    return lines;
}

QString listaExportSql(const TListDataset& list) {
    // The lines are joined into one statement without its final semicolon.
    return withoutSemicolon(linesWithSearch(list).join(QLatin1Char(' ')));
}

QString listaExportCountSql(const TListDataset& list) {
    QStringList head;
    const QStringList lines = linesWithSearch(list);
    // From the FROM line on when it stands alone: the select list may hold a
    // subquery with a FROM of its own.
    bool fromLine = false;
    for (const QString& l : lines) {
        if (startsWithWord(l, "WHERE") || startsWithWord(l, "ORDER"))
            break;
        if (startsWithWord(l, "FROM") && !fromLine) {
            fromLine = true;
            // Lines before the first FROM line are dropped, so a subquery in the select list
            // cannot be counted.
            head.clear();
        }
        head << l;
    }
    // The leading space lets " FROM " match at position 0 when the head starts with the FROM line.
    // For example, the CMR lines give " FROM vw_cmr", then "SELECT COUNT(*) FROM vw_cmr WHERE cmr
    // > 0".
    const QString h = (fromLine ? QStringLiteral(" ") : QString()) + head.join(QLatin1Char(' '));
    const qsizetype from = h.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    // With no FROM found, the count statement is empty.
    if (from < 0)
        return QString();
    QString where;
    // The WHERE line comes from the rewritten lines, so the count covers the same rows as the
    // export. The ORDER BY line is not copied.
    for (const QString& l : lines)
        if (startsWithWord(l, "WHERE")) {
            where = withoutSemicolon(l);
            break;
        }
    return QStringLiteral("SELECT COUNT(*) ") + h.mid(from + 1) +
           (where.isEmpty() ? QString() : QLatin1Char(' ') + where);
}

void listaExport(const TListController& lists, QWidget* owner) {
    const int v = lists.currentView();
    // The accounting voucher list has no export.
    if (v == ViewSzB)
        return;
    const TListDataset* d = lists.dataset(v);
    if (d == nullptr || !d->isOpen())
        return;
    // The file goes to the user's documents folder, named by view. Every document view shares
    // "szla.csv".
    const QString name = v == ViewCikk   ? QStringLiteral("cikkszam.csv")
                         : v == ViewVevo ? QStringLiteral("vevo.csv")
                         : v == ViewCmr  ? QStringLiteral("cmr.csv")
                                         : QStringLiteral("szla.csv");
    hataroltExportSql(listaExportSql(*d), listaExportCountSql(*d),
                      QDir(myDocumentsDir()).filePath(name), false, owner);
}

void listaHtmlExport(TListController& lists) {
    const int v = lists.currentView();
    // The lists that have an HTML page, with its title; the others have none.
    static const QHash<int, QString> titles = {{ViewCikk, QStringLiteral("Cikktörzs")},
                                               {ViewVevo, QStringLiteral("Ügyfelek")},
                                               {ViewSzla, QStringLiteral("Kiadott számlák")},
                                               {ViewBejovo, QStringLiteral("Beérkezett számlák")},
                                               {ViewProforma, QStringLiteral("Kiadott proformák")}};
    // Only the five views listed above have an HTML page; the others do nothing.
    if (!titles.contains(v))
        return;
    const TListDataset* d = lists.dataset(v);
    QTableView* grid = lists.grid(v);
    if (d == nullptr || !d->isOpen() || grid == nullptr)
        return;
    const QString sql = listaExportSql(*d), count = listaExportCountSql(*d);
    const QString title = titles.value(v);
    // The lambda holds copies of both statements, so the row source is built from them without the
    // dataset.
    gridHtmlExport(grid, title, [sql, count] { return sqlExportSource(sql, count); });
}
