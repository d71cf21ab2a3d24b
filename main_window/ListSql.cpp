// The SQL of the main window's nine lists.
#include "main_window/ListSql.h"

#include "foundation/codes/DocKind.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"

#include <QDateTime>
#include <QLocale>
#include <array>

namespace {

const std::array<TViewDef, ViewCount> kViews = {{
    {ViewCikk, "Termékek", "aCikktorzs", "Cikktörzs", "Alt+1", ""},
    {ViewVevo, "Vevők", "aVevok", "Vevők", "Alt+2", ""},
    // The invoice list's kinds come from the kind table (DocKindWhere).
    {ViewSzla, "Számlák", "aMozgas", "Számlák", "Alt+3", ""},
    {ViewBejovo, "Bejövő", "aBejovok", "Bejövő", "Alt+4", "(szla.szlatip = 'B')"},
    {ViewProforma, "Proformák", "aProformak", "Proformák", "Alt+5", "(szla.szlatip = 'P')"},
    {ViewArajanlat, "Árajánlatok", "aArajanlat", "Árajánlatok", "Alt+7", "(szla.szlatip = 'A')"},
    {ViewSzallev, "Szállítók", "aSzallitok", "Szállítólevelek", "Alt+6", "(szla.szallev > 0)"},
    {ViewCmr, "CMR", "aCmr", "CMR", "Alt+8", ""},
    {ViewSzB, "Sz.B", "aSzB", "Számviteli bizonylatok", "Alt+9", "(szla.szlatip = 'D')"},
}};

QString d2s(const QDate& d) {
    return DateToSql(false, d);
}

// The kind condition of a document view.
QString DocKindWhere(int view, const TSzlaWhereCtx& c) {
    if (view == ViewSzla)
        return "(szla.szlatip IN (" + c.invoiceKinds + "))";
    return QString::fromUtf8(ViewDef(view).kindWhere);
}

QString filterCond(int view, int site, const TSzlaWhereCtx& c) {
    const QString base = DocKindWhere(view, c);
    DocFilter f;
    switch (view) {
    case ViewSzla:
        f = c.invoiceFilter;
        break;
    case ViewBejovo:
        f = c.receivedFilter;
        break;
    case ViewProforma:
        f = c.proformaFilter;
        break;
    case ViewArajanlat:
        f = c.offerFilter;
        break;
    case ViewSzallev:
        return QStringLiteral("(szla.szla > 0)");
    default:
        return base;
    }
    switch (f) {
    case DocFilter::MaiNap:
        return "(szla.dat_kiadva=" + d2s(c.serverDate) + ")";
    case DocFilter::UtolsoHonap:
    case DocFilter::BUtolsoHonap:
        return "(szla.dat_kiadva>=" + d2s(MonthBack(c.serverDate)) + ")";
    case DocFilter::Osszes:
    case DocFilter::BOsszes:
    case DocFilter::POsszes:
    case DocFilter::AOsszes:
        return QStringLiteral("(szla.szla > 0)");
    case DocFilter::NemTeljElo:
        return "((szla.szlatip = '" + toSql(DocKind::Advance) + "') AND (szla.teljesult = 'N'))";
    case DocFilter::Idoszak:
        return "(szla.dat_kiadva BETWEEN " + d2s(c.periodFrom) + " AND " + d2s(c.periodTo) + ")";
    case DocFilter::Konyveletlen:
        return QStringLiteral("(szla.konyvelve = 'N')");
    case DocFilter::IdoszakTelep:
        return "((szla.dat_kiadva BETWEEN " + d2s(c.periodFrom) + " AND " + d2s(c.periodTo) +
               ") AND (szla.telephely = " + QString::number(site > 0 ? site : c.periodSite) + "))";
    case DocFilter::Kifizetetlen:
        return QStringLiteral(
            "((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND (szla.storno = 'N'))");
    case DocFilter::Lejart:
        return QStringLiteral("((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND "
                              "(szla.storno = 'N') AND (szla.dat_fizhat < CURDATE()))");
    case DocFilter::PNemTelj:
        return QStringLiteral("(szla.teljesult = 'N')");
    case DocFilter::ANemTelj:
        return QStringLiteral("(szla.teljesult = 'N') AND (storno = 'N')");
    }
    return base;
}

bool isPlainIdent(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
            return false;
    return true;
}

} // namespace

const TViewDef& ViewDef(int view) {
    return kViews[size_t(qBound(0, view, ViewCount - 1))];
}

bool IsDocView(int view) {
    return view == ViewSzla || (view >= ViewBejovo && view <= ViewSzallev) || view == ViewSzB;
}

QDate MonthBack(const QDate& d) {
    if (!d.isValid())
        return d;
    // QDate::addMonths clamps the day to the target month's last day.
    return d.addMonths(-1);
}

QString SzlaWhere(int view, int site, const TSzlaWhereCtx& ctx) {
    const QString docBase = DocKindWhere(view, ctx);
    QString c = filterCond(view, site, ctx);
    if (view == ViewSzla && !ctx.kindFilter.isEmpty())
        c += " AND (szla.szlatip = " + SqlQuote(ctx.kindFilter) + ")";
    if (!ctx.globalView)
        c += " AND (telephely = " + QString::number(ctx.userSite) + ")";
    // The look-back right limits every filter and search, not only "Összes".
    if (!ctx.lookBack)
        c += " AND (szla.dat_kiadva >= " + DateToSql(false, MonthBack(ctx.serverDate)) + ")";
    return c + " AND " + docBase;
}

QStringList CikkSqlLines() {
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_cikkszam"),
            QStringLiteral("WHERE (torolve='N')"), QStringLiteral("ORDER BY 1;")};
}

QStringList VevoSqlLines() {
    return {QStringLiteral("SELECT * FROM vw_vevo"), QStringLiteral("WHERE ugyfel>0"),
            QStringLiteral("ORDER BY ugyfel_nev;")};
}

QStringList SzlaSqlLines() {
    return {QStringLiteral("SELECT"),
            QStringLiteral(" szla.*,"),
            QStringLiteral(" fiztip.pirel pirelfiztip,"),
            QStringLiteral(
                " IF((szlatip = 'W') OR (storno = 'I'), 0, brutto - penzfizetve) AS hatralek"),
            QStringLiteral("FROM szla"),
            QStringLiteral(" LEFT JOIN fiztip ON (szla.fiztip = fiztip.fiztip)"),
            QStringLiteral("WHERE szlatip IN ('S', 'W', 'J', 'E', 'X', 'K')"),
            QStringLiteral("ORDER BY szla DESC;")};
}

QStringList CmrSqlLines() {
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_cmr"),
            QStringLiteral("WHERE cmr > 0"), QStringLiteral("ORDER BY cmr DESC;")};
}

QStringList BetekintoSqlLines() {
    return {QStringLiteral("SELECT * FROM vw_betekinto"), QStringLiteral("WHERE szla > 0"),
            QStringLiteral("ORDER BY 1;")};
}

bool MasterSearchWhere(const QString& baseWhere, const QString& cols, const QString& text,
                       bool wholeListSetting, bool showAllTicked, bool filterMode, QString* where) {
    const QString words = SqlLikeWords(cols, text, true);
    if (!wholeListSetting) {
        QString cond;
        if (showAllTicked)
            cond = words;
        else if (text.size() < 3)
            cond = QStringLiteral(" AND (1 = 1)");
        else
            cond = words;
        *where = baseWhere + cond;
        return true;
    }
    if (!filterMode)
        return false;
    *where = baseWhere + words;
    return true;
}

QString DocSearchWhere(int view, const QString& szlaWhere, const QString& text) {
    if (text.isEmpty())
        return szlaWhere;
    // LIKE takes a backslash as its escape character: a typed one is
    // doubled so that it matches itself, as in the other lists' searches.
    const QString like = SqlQuote(QLatin1Char('%') +
                                  QString(text).replace(QLatin1Char('\\'), QStringLiteral("\\\\")) +
                                  QLatin1Char('%'));
    QString cond =
        szlaWhere + " AND ((ugyfel_nev LIKE " + like + ") OR (szlastr LIKE " + like + ")";
    const bool withDate =
        view == ViewSzla || view == ViewProforma || view == ViewArajanlat || view == ViewSzallev;
    if (withDate)
        cond += " OR (dat_kiadva=" + d2s(TextToDate(text)) + ")";
    return cond + ")";
}

QString CmrSearchWhere(const QString& text) {
    return kCmrBaseWhere + SqlLikeWords(kCmrSearchCols, text, true);
}

QString OrderCols(int view, const QString& column) {
    if (view == ViewCikk || view == ViewVevo)
        return column;
    const QString key = view == ViewCmr ? QStringLiteral("cmr") : QStringLiteral("szla");
    if (column == key)
        return key + QStringLiteral(" DESC");
    return column + QLatin1Char(',') + key;
}

QString KeyColumn(int view) {
    switch (view) {
    case ViewCikk:
        return QStringLiteral("cikkszam");
    case ViewVevo:
        return QStringLiteral("ugyfel");
    case ViewCmr:
        return QStringLiteral("cmr");
    default:
        return QStringLiteral("szla");
    }
}

TKeyOrder ParseOrder(const QString& orderCols, const QString& keyCol) {
    TKeyOrder o;
    o.keyCol = keyCol;
    QString first = orderCols.section(QLatin1Char(','), 0, 0).trimmed();
    if (first.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)) {
        o.descending = true;
        first.chop(5);
        first = first.trimmed();
    } else if (first.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive)) {
        first.chop(4);
        first = first.trimmed();
    }
    // "ORDER BY 1" names the first column, which is the key of every list.
    const QString bare = first.section(QLatin1Char('.'), -1);
    if (first.isEmpty() || first == QLatin1String("1") ||
        bare == keyCol.section(QLatin1Char('.'), -1))
        return o;
    o.sortCol = first;
    o.descending = false;
    return o;
}

QString SqlValue(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same number: an amount
        // read from a DECIMAL column is written as it was read (0.1, not
        // 0.10000000000000001), so a keyset page boundary compares equal.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return SqlQuote(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return SqlQuote(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return SqlQuote(v.toString());
    }
}

QString KeysetCond(const TKeyOrder& o, const QVariant& sortValue, const QVariant& key,
                   bool before) {
    const QString k = o.keyCol;
    const QString kv = SqlValue(key);
    if (o.sortCol.isEmpty()) {
        const bool less = before != o.descending;
        return "(" + k + (less ? " < " : " > ") + kv + ")";
    }
    const QString s = o.sortCol;
    if (sortValue.isNull() || !sortValue.isValid()) {
        // NULLs come first in ascending order.
        if (before)
            return "((" + s + " IS NULL) AND (" + k + " < " + kv + "))";
        return "(((" + s + " IS NULL) AND (" + k + " > " + kv + ")) OR (" + s + " IS NOT NULL))";
    }
    const QString sv = SqlValue(sortValue);
    if (before)
        return "((" + s + " < " + sv + ") OR ((" + s + " = " + sv + ") AND (" + k + " < " + kv +
               ")) OR (" + s + " IS NULL))";
    return "((" + s + " > " + sv + ") OR ((" + s + " = " + sv + ") AND (" + k + " > " + kv + ")))";
}

QString KeysetOrder(const TKeyOrder& o, bool reversed) {
    if (o.sortCol.isEmpty()) {
        const bool desc = o.descending != reversed;
        return o.keyCol + (desc ? QStringLiteral(" DESC") : QString());
    }
    const QString dir = reversed ? QStringLiteral(" DESC") : QString();
    return o.sortCol + dir + QLatin1Char(',') + o.keyCol + dir;
}

QString QualifyColumn(const QString& table, const QString& col) {
    if (table.isEmpty() || !isPlainIdent(col))
        return col;
    return table + QLatin1Char('.') + col;
}
