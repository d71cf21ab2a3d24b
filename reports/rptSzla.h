#pragma once
// The default A4 invoice layout (TqrSzla), with the run-routine steps that
// every invoice layout shares: copies and the print count, the draft
// switch, the printer of a document kind, the report title and the PDF file.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "foundation/text/Tipusok.h"
#include "reports/SzlaOsszeg.h"
#include "reports/engine/DataSource.h"
#include "reports/engine/Report.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// ---- shared steps of the invoice layouts ------------------------------------------

// Times printed on paper (NULL as 0).
Result<int> szlaNyomtatva(int id);
// 1 when the document was printed before or for a PDF, else Beall.Alappld
// (at least 1).
Result<int> szlaPeldany(int id, bool pdf);
// Raises the print count by Copies in one statement.
void szlaNyomtatvaNovel(int id, int copies = 1);
// The printer setting of a print: PDF, proforma kinds ("A", "N", "P") or
// invoices; a failure naming a kind without its row in the kinds table.
Result<QString> szlaNyomtatoNev(const QString& kind, bool pdf);
// Full path of the PDF copy in the PDF folder, or why there is none (the
// folder is not set, or the document has no number).
Result<QString> szlaPdfUtvonal(int id);

// The run of an invoice layout: what the shared steps decided.
struct SzlaLayoutRun {
    int id = 0;
    bool printDirectly = false;
    bool pdf = false;
    int lang = 0;
    bool storno = false;
    bool draft = false; // lines still in szla_sor1
    QString kind;
    int printed = 0; // paper prints before this one
    int copies = 1;  // 1, or Beall.Alappld for a first paper print
    QString printer; // the printer setting of the kind
    QString pdfFile; // the PDF copy's path (PDF prints)
};
// How a layout differs in the shared steps.
struct SzlaLayoutFrame {
    bool freshTotals = false;    // sp_szlaosszar before a draft's first print
    bool separateCopies = false; // one job per copy (roll printers)
    bool chequePrinter = false;  // always the invoice printer
    // Every copy counted as a print, a PDF too, each laid out with the count
    // before it (the three-language layout's logo is on the first copy only).
    bool countEveryCopy = false;
};
// A layout that cannot read its document answers why.
using SzlaLayoutBuildFn = std::function<Result<std::unique_ptr<rpt::Report>>(const SzlaLayoutRun&)>;
// Runs a layout through the shared steps: draft state, print count and
// copies, fresh totals, PDF path, printer, output, and the print count
// raised after each paper job. Questions on the way are asked through
// Kerdez. The failure says why not everything was printed: the PDF copy's
// path, the output's reason, or an empty text when the asked window has
// told the user.
Result<void> szlaLayoutFuttat(int id, const QString& storno, bool printDirectly, bool pdf, int lang,
                              const SzlaLayoutFrame& frame, const SzlaLayoutBuildFn& build,
                              const MsgAsker& kerdez);

// ---- the default layout --------------------------------------------------------

struct SzlaPrintOptions {
    int lang = 0;            // customer language (0 Hungarian)
    bool storno = false;     // cancelled mark
    int copies = 1;          // copies of the job
    bool firstPrint = false; // the first copy is the original
    // The received-invoice print: the header on every page, no copy mark,
    // no arrears.
    bool bejovo = false;
};

// Everything the default layout prints of a document.
struct SzlaPrintData {
    std::shared_ptr<rpt::Table> rows; // one per line, header columns repeated
    std::vector<SzlaAfaSor> afa;      // VAT breakdown, every code of the document
    Decimal szlaBrutto;
    Decimal afaft; // the document's VAT in forints
    TSzla ctx;
    QString engedelyszam;                 // the issuer's licence number
    std::shared_ptr<rpt::Table> hatralek; // the two arrears rows, or null
    QStringList zaradek;                  // statements its VAT cases require
};

// The statements that print under the totals: Zaradek in its order, less
// those the totals already carry (the reverse-charge or EU text printed in
// place of the forint VAT caption, Printed), each once.
QStringList szlaZaradekSorok(const QStringList& zaradek, const QString& printed);
Result<SzlaPrintData> readSzlaPrintData(int id, bool bejovo);

// Builds the default layout (reads nothing from the database unless the
// language is not Hungarian); the caller lays it out and sends it.
std::unique_ptr<rpt::Report> buildSzlaReport(const SzlaPrintData& data,
                                             const SzlaPrintOptions& options);
// The same over the document's data read now.
Result<std::unique_ptr<rpt::Report>> buildSzlaReport(int id, const SzlaPrintOptions& options);
