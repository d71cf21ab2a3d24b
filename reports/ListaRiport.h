#pragma once
// The list reports built from a description: columns placed on one or two
// detail lines, nested groups with their headers and sums, a summary of the
// sums, over the standard page furniture of the list reports. The period
// summaries, the master-data lists and the prints of the browsers are such
// descriptions.

#include "reports/engine/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// How a column's values print.
enum class TRiportFormat { Text, Money, Quantity, Date, Rate, Fixed };

struct TRiportOszlop {
    QString field;
    QString caption;
    double x = 0;     // mm from the left of the body
    double width = 0; // mm
    TRiportFormat format = TRiportFormat::Text;
    int line = 0;     // 0: first detail line, 1: second, 2: third
    bool sum = false; // summed in the group footers and the summary
    bool bold = false;
    // A fixed text of the detail line (the caption), with no column caption.
    bool labelOnly = false;
    // Prints only where the description's conditionalWhen holds.
    bool conditional = false;
    // The column whose values the sums under this one add (empty: its own),
    // e.g. the forint amounts under a column of document-currency amounts.
    QString sumColumn{};
    // The column of each row's currency, for an amount in the row's own
    // currency: it prints with that currency's decimals (forints in the
    // settings' money format, any other with two). Empty: the money format.
    QString currencyColumn{};
};

struct TRiportCsoport {
    QString name;
    QString column; // the rows change group where this value changes
    // The header's text; empty: the column's value.
    std::function<QString(const rpt::Context&)> header{};
    // Printed at the right of the header, when set.
    QString headerRightColumn;
    QString footerText; // "Összesen"; empty: the group has no footer
    // The group's value when it is not a column (empty: the column's).
    std::function<QVariant(const rpt::Context&)> key{};
};

struct TRiportLeiras {
    QString title;        // the heading and the print job's title
    QString jobTitle;     // a print job's title other than the heading, in the footer too
    QString name;         // the report's own name ("qrSzamlaOssz"), in the page footer
    QStringList captions; // lines under the heading (period, filters)
    bool landscape = false;
    int pageColumns = 1;    // the data flows down this many columns of the page
    bool printDate = false; // the print date under the captions
    QList<TRiportOszlop> columns;
    QList<TRiportCsoport> groups; // outermost first
    QString summaryText;          // "Mindösszesen"; empty: no summary band
    QString averageText;          // a second summary line with the averages
    // Whether the second detail line prints for a row (empty: always when
    // there is one).
    std::function<bool(const rpt::Context&)> secondLineWhen;
    // Whether the columns marked conditional print for a row.
    std::function<bool(const rpt::Context&)> conditionalWhen;
    // Whether a row's first line prints bold.
    std::function<bool(const rpt::Context&)> boldWhen;
    // The money format of the sums; empty: the settings' money format.
    QString sumFormat;
    // Captions wider than their column break into lines, the caption rows
    // as high as the longest needs; otherwise they are shortened to it.
    bool wholeCaptions = false;
};

// The value of a column as the report prints it.
QString riportText(TRiportFormat format, const QVariant& v);
// An amount in Currency as the report prints it: forints in the money
// format, another currency with two decimals.
QString riportPenz(const QVariant& v, const QString& currency);

// Lays the description over Rows (the report keeps them).
std::unique_ptr<rpt::Report> listaRiport(const TRiportLeiras& desc,
                                         std::shared_ptr<const rpt::DataSource> rows);

// The rows of a procedure's call, its values written into the statement as
// quoted literals (the rows of a call are read by a plain statement).
std::shared_ptr<rpt::Table> readCall(const QString& sql, const QVariantList& values);

// The print-type choice and the output of a described list report.
void runListaRiport(const TRiportLeiras& desc, const std::shared_ptr<rpt::Table>& rows);
// The same over the rows of Sql (a statement or a procedure's call) with
// Values, read once the choice is made: streamed to the preview or the
// printer as the pages are laid out, read whole for the export.
// Rows, when given, reads them for the preview and the printer instead
// (e.g. a page at a time).
void runListaRiport(const TRiportLeiras& desc, const QString& sql, const QVariantList& values,
                    const std::function<std::shared_ptr<const rpt::DataSource>()>& rows = {});

// "yyyy.mm.dd - yyyy.mm.dd".
QString riportIdoszak(const QDate& from, const QDate& to);

// The site of a period summary: with the right to see every site, the
// site picker (-1, all sites, when none is picked); otherwise the user's
// own site.
int riportTelephely();
// The name of a site; empty for -1.
QString telephelyNev(int telephely);
