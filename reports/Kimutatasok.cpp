// Period summaries of the invoices, each a list report over its server procedure.
#include "reports/Kimutatasok.h"

#include "reports/ListaRiport.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/Report.h"

using namespace rpt;
using printdata::readTableBound;

namespace {

using O = TRiportOszlop;
using F = TRiportFormat;

// Each public function describes one list report in a TRiportLeiras (title, name, captions, column
// places on one or two lines per row, groups and totals) and hands it to runListaRiport with a
// server procedure call and its bound values. Most also pass a lambda that reads the same data a
// page at a time through printdata::pagedRows. Its key list repeats the report's group fields in
// order, followed by the document keys. The revenue report instead reads its rows first and passes
// that table. kiad turns the date choice into the letter the procedures take as their last value.
QString kiad(bool byIssueDate) {
    return byIssueDate ? QStringLiteral("I") : QStringLiteral("N");
}

// The forint line of a foreign-currency document prints under its own line.
bool notHuf(const Context& ctx) {
    // An empty currency counts as forint, like HUF, so only other currencies return true.
    const QString v = ctx.value(QStringLiteral("vat")).toString();
    return !v.isEmpty() && v != QLatin1String("HUF");
}

// The period caption and, when the summary is of one site, its name.
QStringList captions(const QString& period, int telephely) {
    QStringList c{period};
    // A site of -1 adds no site caption; any other site adds its name from telephelyNev.
    if (telephely != -1)
        c << telephelyNev(telephely);
    return c;
}

// The amounts of the invoice list and the payment-method summary: the
// document's currency on the first line, the rate and forints on the second.
QList<O> amountColumns(double x, double w) {
    // Each line-1 forint field shares the x of its line-0 counterpart and has no caption. With x =
    // 90 and w = 32, the three columns start at 90, 123 and 156, 1 unit apart, and the last ends
    // at 188.
    return {O{QStringLiteral("netto"), QStringLiteral("Nettó dev/ft"), x, w, F::Money, 0, true},
            O{QStringLiteral("afa"), QStringLiteral("Áfa dev/ft"), x + w + 1, w, F::Money, 0, true},
            O{QStringLiteral("brutto"), QStringLiteral("Bruttó dev/ft"), x + 2 * (w + 1), w,
              F::Money, 0, true},
            O{QStringLiteral("nettoft"), QString(), x, w, F::Money, 1},
            O{QStringLiteral("afaft"), QString(), x + w + 1, w, F::Money, 1},
            O{QStringLiteral("bruttoft"), QString(), x + 2 * (w + 1), w, F::Money, 1}};
}

void afatipus(int vatType, bool byIssueDate, const QDate& from, const QDate& to, bool ft) {
    const int telephely = riportTelephely();
    // ft picks the procedure, the title, the report name and the text of the inner group's total.
    const QString call = ft ? QStringLiteral("CALL sp_rpt_afatipus2(?, ?, ?, ?, ?);")
                            : QStringLiteral("CALL sp_rpt_afatipus(?, ?, ?, ?, ?);");
    const QVariantList values{from, to, vatType, telephely, kiad(byIssueDate)};
    TRiportLeiras d;
    d.title = ft ? QStringLiteral("Kiadott számlák Forintban")
                 : QStringLiteral("Kiadott számlák devizában");
    d.name = ft ? QStringLiteral("qrSzlaAfatipus2") : QStringLiteral("qrSzlaAfatipus");
    d.captions = captions(kimutatasIdoszak(byIssueDate, from, to), telephely);
    d.columns = {O{QStringLiteral("szlastr"), QStringLiteral("Bizszám"), 0, 32},
                 O{QStringLiteral("teljesules"), QStringLiteral("Teljesülés"), 33, 17, F::Date},
                 O{QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 51, 45},
                 O{QStringLiteral("adoszam"), QStringLiteral("Adószám"), 97, 22},
                 O{QStringLiteral("vatszorzo"), QStringLiteral("Árf."), 120, 12, F::Rate},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 133, 18, F::Money, 0, true},
                 O{QStringLiteral("afa"), QStringLiteral("Áfa"), 152, 18, F::Money, 0, true},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 171, 19, F::Money, 0, true}};
    // The groups are listed currency first and VAT type second, in the same order as the paged
    // reader's keys. The VAT-type header text comes from the row's afatipus_nev.
    d.groups = {
        TRiportCsoport{QStringLiteral("grpVat"),
                       QStringLiteral("vat"),
                       {},
                       QString(),
                       QStringLiteral("Deviza összesen")},
        TRiportCsoport{
            QStringLiteral("grpAfatipus"), QStringLiteral("afatipus"),
            [](const Context& c) { return c.value(QStringLiteral("afatipus_nev")).toString(); },
            QString(),
            ft ? QStringLiteral("Áfatípus összesen") : QStringLiteral("áfatípus összesen")}};
    // The preview's first page needs only the first rows: they are read a
    // page at a time in the report's order.
    QVariantList paged = values;
    paged << (ft ? QStringLiteral("I") : QStringLiteral("N"));
    runListaRiport(d, call, values, [paged] {
        return printdata::pagedRows(
            QStringLiteral("CALL sp_rpt_afatipus_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"), paged,
            {QStringLiteral("vat"), QStringLiteral("afatipus"), QStringLiteral("szlastr"),
             QStringLiteral("szla")});
    });
}

} // namespace

QString kimutatasIdoszak(bool byIssueDate, const QDate& from, const QDate& to) {
    // Prefixes the period from riportIdoszak with the caption for the date that filters the
    // documents.
    return (byIssueDate ? QStringLiteral("Kiadás dátuma: ")
                        : QStringLiteral("Teljesítés dátuma: ")) +
           riportIdoszak(from, to);
}

void szlaOsszesitoNyomtat(const QString& kind, bool byIssueDate, const QDate& from,
                          const QDate& to) {
    const int telephely = riportTelephely();
    TRiportLeiras d;
    d.title = QStringLiteral("Kiadott számlák időszakra");
    d.jobTitle = QStringLiteral("qrSzamlaOssz");
    d.name = QStringLiteral("qrSzamlaOssz");
    d.captions = captions((byIssueDate ? QStringLiteral("Kiadás időszak: ")
                                       : QStringLiteral("Teljesítés időszak: ")) +
                              riportIdoszak(from, to),
                          telephely);
    d.columns = {O{QStringLiteral("szlastr"), QStringLiteral("Számla / vevő"), 0, 40},
                 O{QStringLiteral("vat"), QStringLiteral("Dev."), 41, 10},
                 O{QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 52, 18, F::Date},
                 O{QStringLiteral("dat_fizhat"), QStringLiteral("Fiz.hat"), 71, 18, F::Date},
                 O{QStringLiteral("ugyfel_nev"), QString(), 0, 51, F::Text, 1},
                 O{QString(), QStringLiteral("árfolyam"), 52, 18, F::Text, 1, false, false, true},
                 O{QStringLiteral("vatszorzo"), QString(), 71, 18, F::Rate, 1}};
    d.columns << amountColumns(90, 32);
    // The customer's name always prints; the rate and forints only for a
    // foreign currency.
    for (O& c : d.columns)
        if (c.line == 1 && c.field != QLatin1String("ugyfel_nev"))
            c.conditional = true;
    // Rows are grouped by document kind, whose header text comes from szlatip_nev, and then by
    // currency, and only the currency group carries a total text. The paged keys list szlatip and
    // vat in the same order.
    d.groups = {TRiportCsoport{QStringLiteral("grpTip"), QStringLiteral("szlatip"),
                               [](const Context& c) {
                                   return c.value(QStringLiteral("szlatip_nev")).toString();
                               },
                               QString(), QString()},
                TRiportCsoport{QStringLiteral("grpVat"),
                               QStringLiteral("vat"),
                               {},
                               QString(),
                               QStringLiteral("Összesen")}};
    // The conditional line-1 columns print only for rows whose currency is neither empty nor HUF.
    d.conditionalWhen = notHuf;
    // The preview's first page needs only the first rows: they are read a
    // page at a time in the report's order.
    const QVariantList values{from, to, kind, telephely, kiad(byIssueDate)};
    // The full read and the paged read bind the same five values.
    runListaRiport(d, QStringLiteral("CALL sp_szamlaossz(?, ?, ?, ?, ?);"), values, [values] {
        return printdata::pagedRows(
            QStringLiteral("CALL sp_szamlaossz_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"), values,
            {QStringLiteral("szlatip"), QStringLiteral("vat"), QStringLiteral("szlastr"),
             QStringLiteral("szla")});
    });
}

void afatipusNyomtat(int vatType, bool byIssueDate, const QDate& from, const QDate& to) {
    afatipus(vatType, byIssueDate, from, to, false);
}

void afatipusFtNyomtat(int vatType, bool byIssueDate, const QDate& from, const QDate& to) {
    afatipus(vatType, byIssueDate, from, to, true);
}

void fizmodNyomtat(int paymentType, bool byIssueDate, const QDate& from, const QDate& to) {
    const int telephely = riportTelephely();
    TRiportLeiras d;
    d.title = QStringLiteral("Számlák fiz.módonként");
    d.name = QStringLiteral("qrSzamlaFizmod");
    d.captions = captions(kimutatasIdoszak(byIssueDate, from, to), telephely);
    d.columns = {O{QStringLiteral("szlastr"), QStringLiteral("Számla"), 0, 30},
                 O{QStringLiteral("ugyfel_nev"), QStringLiteral("Vevő"), 31, 40},
                 O{QStringLiteral("vat"), QStringLiteral("Vat"), 72, 8},
                 O{QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 81, 16, F::Date},
                 O{QStringLiteral("dat_fizhat"), QStringLiteral("Fiz.hat"), 98, 16, F::Date},
                 O{QString(), QStringLiteral("árfolyam"), 81, 16, F::Text, 1, false, false, true},
                 O{QStringLiteral("vatszorzo"), QString(), 98, 16, F::Rate, 1}};
    d.columns << amountColumns(115, 24);
    // After the six amount columns are appended, size−6 to size−4 are the line-0 netto, afa and
    // brutto columns. netto keeps the same caption and afa's caption is lower-cased.
    d.columns[d.columns.size() - 6].caption = QStringLiteral("Nettó dev/ft");
    d.columns[d.columns.size() - 5].caption = QStringLiteral("áfa dev/ft");
    // A payment method's documents may be of several currencies: its total
    // adds their forint amounts, each converted at its document's rate.
    d.columns[d.columns.size() - 6].sumColumn = QStringLiteral("nettoft");
    d.columns[d.columns.size() - 5].sumColumn = QStringLiteral("afaft");
    d.columns[d.columns.size() - 4].sumColumn = QStringLiteral("bruttoft");
    d.groups = {TRiportCsoport{QStringLiteral("grpFiztip"),
                               QStringLiteral("fiztip_nev"),
                               {},
                               QString(),
                               QStringLiteral("Összesen")}};
    // The second line, with the rate and the forint amounts, prints only for rows whose currency
    // is neither empty nor HUF.
    d.secondLineWhen = notHuf;
    // One payment method is chosen by the server. The preview's first page
    // needs only the first rows: they are read a page at a time in the
    // report's order.
    const QVariantList paged{from, to, paymentType, telephely, kiad(byIssueDate)};
    const auto pages = [paged] {
        return printdata::pagedRows(
            QStringLiteral("CALL sp_szamlafiztip_lap(?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"), paged,
            {QStringLiteral("fiztip_nev"), QStringLiteral("fiztip"), QStringLiteral("szlastr"),
             QStringLiteral("szla")});
    };
    // -1 reads every payment type through the four-value procedure; any other key goes to the _egy
    // procedure, which takes the type as its third value.
    if (paymentType == -1)
        runListaRiport(d, QStringLiteral("CALL sp_szamlafiztip(?, ?, ?, ?);"),
                       {from, to, telephely, kiad(byIssueDate)}, pages);
    else
        runListaRiport(d, QStringLiteral("CALL sp_szamlafiztip_egy(?, ?, ?, ?, ?);"),
                       {from, to, paymentType, telephely, kiad(byIssueDate)}, pages);
}

void faSzlaNyomtat(bool byIssueDate, const QDate& from, const QDate& to) {
    const int telephely = riportTelephely();
    TRiportLeiras d;
    d.title = QStringLiteral("FA számlák");
    d.name = QStringLiteral("qrSzamlaFa");
    d.captions = captions(kimutatasIdoszak(byIssueDate, from, to), telephely);
    d.columns = {O{QStringLiteral("szlastr"), QStringLiteral("Számla"), 0, 35},
                 O{QStringLiteral("ugyfel_nev"), QStringLiteral("Vevő"), 36, 55},
                 O{QStringLiteral("adoszam"), QStringLiteral("Adószám"), 92, 25},
                 O{QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 118, 18, F::Date},
                 O{QStringLiteral("dat_fizhat"), QStringLiteral("Fiz.hat"), 137, 18, F::Date},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 156, 34, F::Money, 0, true}};
    // Reverse-charge invoices are often in euros: the total adds the forint
    // amounts, each converted at its document's rate.
    d.columns.last().sumColumn = QStringLiteral("bruttoft");
    d.summaryText = QStringLiteral("Összesen");
    runListaRiport(d, QStringLiteral("CALL sp_szamlafa(?, ?, ?, ?);"),
                   {from, to, telephely, kiad(byIssueDate)});
}

void arbevetelNyomtat(const QString& from, const QString& to) {
    // CONNECTION_ID() limits the work table to rows of this database session, so this must run on
    // the connection that filled it. The period bounds compare as text, and fixed-width period
    // texts keep text order equal to time order.
    auto rows =
        readTableBound(QStringLiteral("SELECT idoszak, SUM(netto) AS netto, SUM(brutto) AS brutto "
                                      "FROM tmp_nyereseg WHERE kapcsolat = CONNECTION_ID() "
                                      "AND idoszak BETWEEN ? AND ? GROUP BY idoszak ORDER BY 1;"),
                       {from, to});
    TRiportLeiras d;
    d.title = QStringLiteral("Árbevétel alakulása Forintban");
    d.name = QStringLiteral("qrArbevetel");
    d.captions = {from + QStringLiteral(" - ") + to};
    d.columns = {O{QStringLiteral("idoszak"), QStringLiteral("Időszak"), 0, 40},
                 O{QStringLiteral("netto"), QStringLiteral("Nettó"), 50, 40, F::Fixed, 0, true},
                 O{QStringLiteral("brutto"), QStringLiteral("Bruttó"), 100, 40, F::Fixed, 0, true}};
    // Both a sum line and an average line print under the columns; sumFormat gives the totals a
    // pattern without decimals.
    d.summaryText = QStringLiteral("összesen");
    d.averageText = QStringLiteral("átlagosan");
    d.sumFormat = QStringLiteral("### ### ##0");
    runListaRiport(d, rows);
}
