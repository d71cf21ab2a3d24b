// The invoice print dispatcher: which layout prints a document, and the print in it.
#include "reports/SzlaForma.h"

#include "foundation/codes/DocKind.h"
#include "foundation/settings/Beall.h"
#include "reports/SzlaLayouts.h"
#include "reports/data/PrintStore.h"
#include "reports/rptBejovo.h"
#include "reports/rptSzla.h"

// The first check that holds wins. Modifying and received documents keep their kind letter
// whatever else is set. A cheque-paid document gets "csekk" except in a PDF, Szlaforma 2 has no
// PDF form, and any value outside 1..7 gives "0". So a cheque-paid PDF with Szlaforma 2 gives "0",
// and Szlaforma 5 without a cheque gives "5".
QString szlaLayoutValaszt(const QString& kind, bool csekkes, bool pdf, int szlaforma) {
    // The two kinds with prints of their own name their layouts by their letters.
    if (isKind(kind, DocKind::DataModifying) || isKind(kind, DocKind::Received))
        return kind;
    if (!pdf && csekkes)
        return QStringLiteral("csekk");
    if (szlaforma == 2 && pdf)
        return QStringLiteral("0");
    if (szlaforma >= 1 && szlaforma <= 7)
        return QString::number(szlaforma);
    return QStringLiteral("0");
}

namespace {

// The default layout always recomputes totals. A run counts as the first print only when the
// document has no earlier print and the output is not a PDF.
Result<void> defaultLayoutPrint(int id, const QString& storno, bool printDirectly, bool pdf,
                                int lang, const MsgAsker& kerdez) {
    SzlaLayoutFrame frame;
    frame.freshTotals = true;
    return szlaLayoutFuttat(
        id, storno, printDirectly, pdf, lang, frame,
        [](const SzlaLayoutRun& run) {
            SzlaPrintOptions o;
            o.lang = run.lang;
            o.storno = run.storno;
            o.copies = run.copies;
            o.firstPrint = run.printed == 0 && !run.pdf;
            return buildSzlaReport(run.id, o);
        },
        kerdez);
}

} // namespace

// Each read stops the print with its own error text. The cancellation and the customer's language
// are read only after the two kinds that have prints of their own have been handed off.
Result<void> szlaFormaNyomtat(int id, bool printDirectly, bool pdf, const MsgAsker& kerdez) {
    const printdata::PrintStore store;
    const Result<QString> read = store.kind(id);
    if (!read.ok())
        return Failure(read.error());
    const QString& kind = read.value();
    const Result<int> payment = store.paymentType(id);
    if (!payment.ok())
        return Failure(payment.error());
    const bool csekkes = store.chequePayment(payment.value());
    const QString layout = szlaLayoutValaszt(kind, csekkes, pdf, Beall.Szlaforma);
    if (layout == toSql(DocKind::DataModifying))
        return szlaModositNyomtat(id, printDirectly, pdf, kerdez);
    if (layout == toSql(DocKind::Received))
        return bejovoNyomtat(id, printDirectly, pdf, kerdez);
    const Result<QString> storno = store.cancelled(id);
    if (!storno.ok())
        return Failure(storno.error());
    const Result<int> lang = store.customerLanguage(id);
    if (!lang.ok())
        return Failure(lang.error());
    if (szlaLayoutVan(layout))
        return szlaLayoutNyomtat(layout, id, storno.value(), printDirectly, pdf, lang.value(),
                                 kerdez);
    return defaultLayoutPrint(id, storno.value(), printDirectly, pdf, lang.value(), kerdez);
}
