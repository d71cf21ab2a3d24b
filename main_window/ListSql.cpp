// The SQL of the main window's nine lists.
#include "main_window/ListSql.h"

#include "documents/data/DocumentLists.h"
#include "documents/data/KindProperties.h"
#include "foundation/codes/DocKind.h"
#include "foundation/text/Seged.h"

#include <QDateTime>
#include <QLocale>
#include <array>

namespace {

// Each entry's first field repeats its index in the array, and viewDefOf reads the array by view
// index, so the rows must stay in MainView order. The last field is the fixed kind condition that
// docKindWhere falls back on; it is empty for every view but the delivery notes.
const std::array<TViewDef, ViewCount> kViews = {{
    {ViewCikk, "Termékek", "aCikktorzs", "Cikktörzs", "Alt+1", ""},
    {ViewVevo, "Vevők", "aVevok", "Vevők", "Alt+2", ""},
    // The invoice list's kinds come from the kind table (docKindWhere).
    {ViewSzla, "Számlák", "aMozgas", "Számlák", "Alt+3", ""},
    {ViewBejovo, "Bejövő", "aBejovok", "Bejövő", "Alt+4", ""},
    {ViewProforma, "Proformák", "aProformak", "Proformák", "Alt+5", ""},
    {ViewArajanlat, "Árajánlatok", "aArajanlat", "Árajánlatok", "Alt+7", ""},
    {ViewSzallev, "Szállítók", "aSzallitok", "Szállítólevelek", "Alt+6", "(szla.szallev > 0)"},
    {ViewCmr, "CMR", "aCmr", "CMR", "Alt+8", ""},
    {ViewSzB, "Sz.B", "aSzB", "Számviteli bizonylatok", "Alt+9", ""},
}};

// A date as the filters compare it; a date not known yet as the earliest
// day of the calendar.
QDate day(const QDate& d) {
    // An invalid date still yields a bound value, so a comparison such as "dat_kiadva >= ?" stays
    // valid SQL instead of binding a null.
    return d.isValid() ? d : QDate(1899, 12, 30);
}

SqlCond kindIs(DocKind kind) {
    return SqlBuilder().add(QStringLiteral("(szla.szlatip = ?)"), toSql(kind)).cond();
}

// One of the kinds; no row when there is none.
SqlCond kindIn(const QList<DocKind>& kinds) {
    return sqlKindIn(QStringLiteral("szla.szlatip"), kinds);
}

// The kind condition of a document view.
SqlCond docKindWhere(int view, const TSzlaWhereCtx& c) {
    switch (view) {
    case ViewSzla:
        // The invoice list's kinds are supplied by the caller in the context. The other document
        // views each bind one fixed kind.
        return kindIn(c.invoiceKinds);
    case ViewBejovo:
        return kindIs(DocKind::Received);
    case ViewProforma:
        return kindIs(DocKind::Proforma);
    case ViewArajanlat:
        return kindIs(DocKind::Offer);
    case ViewSzB:
        return kindIs(DocKind::Voucher);
    default:
        // This case covers the delivery notes, CMR and the master lists. It takes the table's text
        // as is, with no bound values, so the SQL for non-document views is the empty string.
        return {QString::fromUtf8(viewDefOf(view).kindWhere), {}};
    }
}

// The filter chosen in a document view; false for the views without one.
bool chosenFilter(int view, const TSzlaWhereCtx& c, DocFilter* f) {
    switch (view) {
    case ViewSzla:
        *f = c.invoiceFilter;
        return true;
    case ViewBejovo:
        *f = c.receivedFilter;
        return true;
    case ViewProforma:
        *f = c.proformaFilter;
        return true;
    case ViewArajanlat:
        *f = c.offerFilter;
        return true;
    default:
        return false;
    }
}

SqlCond fixed(const char* text) {
    return {QString::fromLatin1(text), {}};
}

// The view's chosen filter decides the condition. Views without a chosen filter get only their
// kind condition, and the delivery notes always get "every document with a positive key".
// szlaWhere appends the kind condition after this one in every case.
SqlCond filterCond(int view, int site, const TSzlaWhereCtx& c) {
    const SqlCond base = docKindWhere(view, c);
    if (view == ViewSzallev)
        return fixed("(szla.szla > 0)");
    DocFilter f;
    if (!chosenFilter(view, c, &f))
        return base;
    switch (f) {
    case DocFilter::MaiNap:
        // Today means the server's date held in the context, not the workstation's clock.
        return SqlBuilder().add(QStringLiteral("(szla.dat_kiadva = ?)"), day(c.serverDate)).cond();
    case DocFilter::UtolsoHonap:
    // Both month filters mean "issued since a month before the server date".
    case DocFilter::BUtolsoHonap:
        return SqlBuilder()
            .add(QStringLiteral("(szla.dat_kiadva >= ?)"), day(monthBack(c.serverDate)))
            .cond();
    case DocFilter::Osszes:
    case DocFilter::BOsszes:
    case DocFilter::POsszes:
    case DocFilter::AOsszes:
        // The "all" filters only exclude non-positive keys; the kind and site limits come from
        // szlaWhere.
        return fixed("(szla.szla > 0)");
    case DocFilter::NemTeljElo:
        // The opening parenthesis is passed to the builder first so that the kind test and the
        // completion test close as one group.
        return SqlBuilder(QStringLiteral("("))
            .add(kindIs(DocKind::Advance))
            .add(QStringLiteral(" AND (szla.teljesult = 'N'))"))
            .cond();
    case DocFilter::Idoszak:
        return SqlBuilder()
            .add(QStringLiteral("(szla.dat_kiadva BETWEEN ?"), day(c.periodFrom))
            .add(QStringLiteral(" AND ?)"), day(c.periodTo))
            .cond();
    case DocFilter::Konyveletlen:
        return fixed("(szla.konyvelve = 'N')");
    case DocFilter::IdoszakTelep:
        return SqlBuilder()
            .add(QStringLiteral("((szla.dat_kiadva BETWEEN ?"), day(c.periodFrom))
            .add(QStringLiteral(" AND ?)"), day(c.periodTo))
            .add(QStringLiteral(" AND (szla.telephely = ?))"), site > 0 ? site : c.periodSite)
            .cond();
    case DocFilter::Kifizetetlen:
        return fixed("((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND (szla.storno = 'N'))");
    case DocFilter::Lejart:
        return fixed("((szla.konyvelve = 'I') AND (szla.fizetve = 'N') AND "
                     "(szla.storno = 'N') AND (szla.dat_fizhat < CURDATE()))");
    case DocFilter::PNemTelj:
        return fixed("(szla.teljesult = 'N')");
    case DocFilter::ANemTelj:
        return fixed("(szla.teljesult = 'N') AND (storno = 'N')");
    }
    // This is reached only by a DocFilter value that no case handles.
    return base;
}

} // namespace

const TViewDef& viewDefOf(int view) {
    // Out-of-range views are clamped. For example, view -1 reads the item list's entry and view 12
    // reads the vouchers' entry.
    return kViews[size_t(qBound(0, view, ViewCount - 1))];
}

bool isDocView(int view) {
    // The document views are 2, 3 through 6, and 8. CMR (7) and the two master lists are not
    // document views.
    return view == ViewSzla || (view >= ViewBejovo && view <= ViewSzallev) || view == ViewSzB;
}

QDate monthBack(const QDate& d) {
    // An invalid date is passed on unchanged; day() later turns it into the fixed early date.
    if (!d.isValid())
        return d;
    // QDate::addMonths clamps the day to the target month's last day.
    return d.addMonths(-1);
}

bool szlaWhereNarrowsIssueDate(int view, const TSzlaWhereCtx& ctx) {
    // Without the look-back right, szlaWhere always adds the month bound, so the issue date is
    // narrowed whatever the filter.
    if (!ctx.lookBack)
        return true;
    DocFilter f;
    // The delivery notes and vouchers have no chosen filter, so with the look-back right nothing
    // narrows their dates.
    if (!chosenFilter(view, ctx, &f))
        return false;
    return f == DocFilter::MaiNap || f == DocFilter::UtolsoHonap || f == DocFilter::BUtolsoHonap ||
           f == DocFilter::Idoszak || f == DocFilter::IdoszakTelep;
}

SqlCond szlaWhere(int view, int site, const TSzlaWhereCtx& ctx) {
    SqlBuilder b;
    // The pieces are built in this order: view filter, kind letter, user's site, month bound, then
    // the kind condition. Each piece after the first starts with " AND ", so the first must not be
    // empty.
    b.add(filterCond(view, site, ctx));
    // An empty kind filter means every kind of the invoice list.
    if (view == ViewSzla && !ctx.kindFilter.isEmpty())
        b.add(QStringLiteral(" AND (szla.szlatip = ?)"), ctx.kindFilter);
    if (!ctx.globalView)
        b.add(QStringLiteral(" AND (telephely = ?)"), ctx.userSite);
    // The look-back right limits every filter and search, not only "Összes".
    if (!ctx.lookBack)
        b.add(QStringLiteral(" AND (szla.dat_kiadva >= ?)"), day(monthBack(ctx.serverDate)));
    return b.add(QStringLiteral(" AND ")).add(docKindWhere(view, ctx)).cond();
}

QStringList cikkSqlLines() {
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_cikkszam"),
            QStringLiteral("WHERE (torolve='N')"), QStringLiteral("ORDER BY 1;")};
}

QStringList vevoSqlLines() {
    return {QStringLiteral("SELECT * FROM vw_vevo"), QStringLiteral("WHERE ugyfel>0"),
            QStringLiteral("ORDER BY ugyfel_nev;")};
}

QStringList szlaSqlLines() {
    return docdata::documentListLines();
}

QStringList cmrSqlLines() {
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_cmr"),
            QStringLiteral("WHERE cmr > 0"), QStringLiteral("ORDER BY cmr DESC;")};
}

QStringList betekintoSqlLines() {
    return {QStringLiteral("SELECT * FROM vw_betekinto"), QStringLiteral("WHERE szla > 0"),
            QStringLiteral("ORDER BY 1;")};
}

// Views with no set of search pieces (CMR, or an unknown index) get an empty string.
QString searchPiecesList(int view) {
    if (view == ViewCikk)
        return QStringLiteral("C");
    if (view == ViewVevo)
        return QStringLiteral("U");
    return isDocView(view) ? QStringLiteral("S") : QString();
}

// The words in the columns, after the check that every piece of every word
// is known: a word no row holds is answered without reading the table.
static SqlCond wordsCond(int view, const QString& cols, const QString& text) {
    const SqlCond like = listWordsCondition(searchPiecesList(view), cols, text);
    // An empty LIKE condition is returned alone, so the pieces check is never added without a word
    // test.
    if (like.isEmpty())
        return like;
    return SqlBuilder::allOf(
        {searchPiecesCondition(searchPiecesList(view), searchWords(text)), like});
}

bool masterSearchCondition(int view, const QString& text, bool wholeListSetting, bool showAllTicked,
                           bool filterMode, QString* where, SqlCond* search) {
    const bool items = view == ViewCikk;
    const QString base = items ? kItemBaseWhere : kCustomerBaseWhere;
    const QString cols = items ? kItemSearchCols : kCustomerSearchCols;
    *search = SqlCond();
    if (!wholeListSetting) {
        // Below three characters the list shows every row (not none, as the
        // item picker does).
        if (!showAllTicked && text.size() < 3) {
            *where = base + QStringLiteral(" AND (1 = 1)");
            return true;
        }
        *where = base;
        *search = wordsCond(view, cols, text);
        return true;
    }
    // When the whole list is already shown, search mode needs no new query.
    if (!filterMode)
        return false;
    *where = base;
    *search = wordsCond(view, cols, text);
    return true;
}

SqlCond documentSearchCondition(int view, const QString& text, bool keyBound) {
    // An empty text gives an empty condition, so the list is not narrowed.
    if (text.isEmpty())
        return SqlCond();
    const QString list = searchPiecesList(view);
    // The whole text is checked as one piece, unlike wordsCond, which splits it into words. The
    // key bound is left out when keyBound is false.
    const SqlCond words = SqlBuilder::allOf(
        {searchPiecesCondition(list, {text}),
         wordInColumnsCondition(list, {QStringLiteral("ugyfel_nev"), QStringLiteral("szlastr")},
                                text),
         keyBound ? docdata::numberStartBound(list, text) : SqlCond()});
    // Only these four views also match the text as an issue date. The received invoices, vouchers
    // and others search by words alone.
    const bool withDate =
        view == ViewSzla || view == ViewProforma || view == ViewArajanlat || view == ViewSzallev;
    // A text that is no date matches no row through the date.
    const QDate day = withDate ? textToDate(text) : QDate();
    if (!day.isValid())
        return words;
    // A text that reads as a date matches either by words or by that exact issue date.
    return SqlBuilder::anyOf(
        {words, SqlBuilder().add(QStringLiteral("dat_kiadva = ?"), day).cond()});
}

SqlCond cmrSearchCondition(const QString& text) {
    return likeWordsCondition(kCmrSearchCols, text);
}

QString orderColumns(int view, const QString& column) {
    // The master lists sort by the clicked column alone.
    if (view == ViewCikk || view == ViewVevo)
        return column;
    const QString key = view == ViewCmr ? QStringLiteral("cmr") : QStringLiteral("szla");
    // For example, clicking "szla" gives "szla DESC", and clicking "ugyfel_nev" gives
    // "ugyfel_nev,szla", with the key breaking ties.
    if (column == key)
        return key + QStringLiteral(" DESC");
    return column + QLatin1Char(',') + key;
}

QString keyColumnOf(int view) {
    switch (view) {
    case ViewCikk:
        return QStringLiteral("cikkszam");
    case ViewVevo:
        return QStringLiteral("ugyfel");
    case ViewCmr:
        return QStringLiteral("cmr");
    default:
        // Every document view, and any other index, uses the invoice key.
        return QStringLiteral("szla");
    }
}
