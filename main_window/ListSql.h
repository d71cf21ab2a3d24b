#pragma once
// The SQL of the main window's nine lists: the views, the datasets' SQL lines,
// the WHERE builder of the document views, the search-box conditions, the
// title-click ORDER BY lines, and the keyset page statements that the grids
// fetch as the user scrolls. Values (dates, kinds, sites, search words) go
// beside the text as bound values.

#include "foundation/codes/DocKind.h"
#include "foundation/db/Keyset.h"
#include "foundation/db/SqlBuilder.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// View index = tab index.
enum MainView {
    ViewCikk = 0,
    ViewVevo = 1,
    ViewSzla = 2,
    ViewBejovo = 3,
    ViewProforma = 4,
    ViewArajanlat = 5,
    ViewSzallev = 6,
    ViewCmr = 7,
    ViewSzB = 8,
    ViewCount = 9
};

struct TViewDef {
    int view;
    const char* tabCaption;
    const char* action; // view command
    const char* actionCaption;
    const char* shortcut;
    const char* kindWhere; // DocBaseWhere of the document views
};
const TViewDef& viewDefOf(int view);
bool isDocView(int view);

// The filter choices of the document views (one exclusive group per view).
enum class DocFilter {
    MaiNap,       // aSzur0
    UtolsoHonap,  // aSzur1
    Osszes,       // aSzur2
    NemTeljElo,   // aSzur3
    Idoszak,      // aSzur4
    Konyveletlen, // aSzur5
    IdoszakTelep, // aSzur6: period of one site
    Kifizetetlen, // aSzur7
    Lejart,       // aSzur8
    BUtolsoHonap, // aSzurB0
    BOsszes,      // aSzurB1
    PNemTelj,     // aSzurP0
    POsszes,      // aSzurP1
    ANemTelj,     // aSzurA0
    AOsszes,      // aSzurA1
};

// Everything the WHERE builder reads.
struct TSzlaWhereCtx {
    DocFilter invoiceFilter = DocFilter::UtolsoHonap;
    DocFilter receivedFilter = DocFilter::BUtolsoHonap;
    DocFilter proformaFilter = DocFilter::PNemTelj;
    DocFilter offerFilter = DocFilter::ANemTelj;
    QString kindFilter;          // "" or one kind letter
    QList<DocKind> invoiceKinds; // the invoice list's kinds
    QDate periodFrom, periodTo;  // LastPeriodFrom/To
    int periodSite = 0;          // site of the period-and-site filter
    QDate serverDate;
    bool globalView = true; // Beall.Globalnezet
    bool lookBack = true;   // Beall.Visszanezhet: without it no filter reaches past a month
    int userSite = 1;       // Beall.Telephely
};

// serverDate less one calendar month, the day clamped to the month's end.
QDate monthBack(const QDate& d);

// Whether the filter of a document view reads the documents of some days
// only (by their issue date).
bool szlaWhereNarrowsIssueDate(int view, const TSzlaWhereCtx& ctx);

// The WHERE condition (without "WHERE") of a document view, its values bound.
SqlCond szlaWhere(int view, int site, const TSzlaWhereCtx& ctx);

// Base SQL lines of the datasets.
QStringList cikkSqlLines();
QStringList vevoSqlLines();
QStringList szlaSqlLines();
QStringList cmrSqlLines();
QStringList betekintoSqlLines();

inline const QString kItemBaseWhere = QStringLiteral("(torolve='N')");
inline const QString kCustomerBaseWhere = QStringLiteral("(ugyfel>0)");
inline const QString kCmrBaseWhere = QStringLiteral("(cmr>0)");

inline const QString kItemSearchCols =
    QStringLiteral("cikkszam;cikkszam_nev;cikkszam_nev2;termekszam");
inline const QString kCustomerSearchCols =
    QStringLiteral("ugyfel_nev;ugyfelkod;csoport_nev;emil;adoszam;mobtel;irszvaroscim;fiztip_nev");
// The note's number is searched as the list's text of it (vw_cmr.sorszamstr,
// in the connection's collation like the other columns: a converted copy in
// another collation cannot be compared with the bound search text).
inline const QString kCmrSearchCols =
    QStringLiteral("sorszamstr;jarmu_251;rendszam_251;atvevo_2;aruatvethely_4;fuvaros1_16");

// The table of search pieces keeps one set per list: "C" items, "U"
// customers, "S" documents; the CMR notes have none (empty).
QString searchPiecesList(int view);

// Search box of the item or customer list, given the list-whole setting, the
// "Összes látszik" box and the search mode: the WHERE condition and the
// search condition with its bound values. Returns false (nothing to
// re-query) in search mode while the whole list is shown.
bool masterSearchCondition(int view, const QString& text, bool wholeListSetting, bool showAllTicked,
                           bool filterMode, QString* where, SqlCond* search);
// Search box of a document view in filter mode: customer name or document
// number containing the text, or, for the views that search dates, issued on
// the day the text reads as. Empty for an empty text. KeyBound: the
// condition also bounds the documents' keys by the heads of the numbers that
// the text can start (see szla_szamfej), which lets the list read newest
// first start at the newest document the text can find; a filter that
// reads the documents of some days starts the server near them already, and
// the bound would only draw it to walk the keys instead.
SqlCond documentSearchCondition(int view, const QString& text, bool keyBound = true);
// Search box of the CMR list in filter mode (the WHERE line is kCmrBaseWhere).
SqlCond cmrSearchCondition(const QString& text);

// Title-click ORDER BY column list (without "ORDER BY" and ";").
QString orderColumns(int view, const QString& column);

// The key column of a view's dataset.
QString keyColumnOf(int view);
