// The report commands of the main window: the period (and its date basis) asked first,
// then the summary window, print or browser of the reports subsystem.
#include "main_window/KimutatasInditok.h"

#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/text/Seged.h"
#include "main_window/Actions.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "master_data/TorzsFiztip.h"
#include "reports/Bongeszok.h"
#include "reports/Grafikonok.h"
#include "reports/Kimutatasok.h"
#include "reports/Listak.h"
#include "reports/QuickSend.h"
#include "reports/SzlaAfaOssz.h"
#include "reports/SzlaCsoportos.h"
#include "reports/SzlaLayouts.h"
#include "reports/rptDokuNyomtat.h"

#include <QDate>
#include <QDateEdit>
#include <QTabBar>

namespace {

// A print run from the main window's menus: its questions asked over the
// main window, and why it failed shown there.
void printOverMain(const std::function<Result<void>(const MsgAsker&)>& print) {
    // The asker puts the print's questions over frm_Main; a failure carrying an empty message
    // shows nothing, only one with text is reported.
    const Result<void> printed = print(msgAskerOver(frm_Main));
    if (!printed.ok() && !printed.error().isEmpty())
        msgError(printed.error(), frm_Main);
}

// From one month back to today, by the workstation's clock or the server's.
bool askPeriod(QDate& from, QDate& to, bool byServerDate) {
    // An invalid server date falls back to the workstation's date.
    to = byServerDate ? serverDate() : QDate::currentDate();
    if (!to.isValid())
        to = QDate::currentDate();
    // The start is one month before the end; inpPeriod lets both be edited and returns false on
    // cancel, which the callers treat as giving up.
    from = monthBack(to);
    return inpPeriod(from, to);
}

// Always starts from the workstation's date with byIssue set; inpPeriodTelj may change byIssue,
// and the callers pass that choice on to the report.
bool askPeriodBasis(QDate& from, QDate& to, bool& byIssue) {
    to = QDate::currentDate();
    from = monthBack(to);
    byIssue = true;
    return inpPeriodTelj(from, to, byIssue);
}

// kind is one of the letters set up in the loop at the end of kimutatasInditokRegisztral, passed
// on unchanged.
void invoiceSummary(const QString& kind) {
    QDate from, to;
    bool byIssue = true;
    if (askPeriodBasis(from, to, byIssue))
        szlaOsszesitoNyomtat(kind, byIssue, from, to);
}

// The VAT type of the one-type summaries: 1 to 5, -1 when cancelled.
int askVatType() {
    const int i =
        inpRadioList(0,
                     {QStringLiteral("Belföldi"), QStringLiteral("EU"), QStringLiteral("EU kívül"),
                      QStringLiteral("FA"), QStringLiteral("Teljes mentes")},
                     QStringLiteral("Áfa típus választás"), 1);
    // inpRadioList gives a zero-based index or a negative one on cancel; example: "EU" at index 1
    // becomes type 2.
    return i < 0 ? -1 : i + 1;
}

// The two flags make the four aSzlaAfaTipus commands; the period is asked first, and type stays -1
// for the summaries of every type.
void vatTypeSummary(bool oneType, bool forints) {
    QDate from, to;
    bool byIssue = true;
    if (!askPeriodBasis(from, to, byIssue))
        return;
    int type = -1;
    // The type is asked only when oneType is set; a cancel there ends the command after the period
    // was already chosen.
    if (oneType && (type = askVatType()) < 0)
        return;
    if (forints)
        afatipusFtNyomtat(type, byIssue, from, to);
    else
        afatipusNyomtat(type, byIssue, from, to);
}

// Unlike the VAT summaries, the payment type is asked before the period; a negative id from the
// chooser cancels the command.
void paymentSummary(bool oneType) {
    int type = -1;
    if (oneType && (type = fiztipValasztId(-1, true, false)) < 0)
        return;
    QDate from, to;
    bool byIssue = true;
    if (askPeriodBasis(from, to, byIssue))
        fizmodNyomtat(type, byIssue, from, to);
}

// Shows a document in the main window's invoice list.
void showDocument(int szla) {
    if (frm_Main == nullptr || szla <= 0)
        return;
    // The invoice list is switched to first so its dataset is open; relocate then refreshes it and
    // moves to the document.
    frm_Main->lists().selectView(ViewSzla);
    frm_Main->lists().relocate(ViewSzla, szla);
}

} // namespace

void kimutatasInditokRegisztral() {
    // The item list is brought to the front and its current code passed on; a positive result of
    // cikkTortenet names a document, which the invoice list then shows.
    registerMainCommand(ActionId::aCikkKarton, [] {
        if (frm_Main == nullptr)
            return;
        TListController& l = frm_Main->lists();
        l.selectView(ViewCikk);
        const QVariant code = l.currentKey(ViewCikk);
        const int szla = cikkTortenet(code.isValid() ? code.toString() : QString());
        if (szla > 0)
            showDocument(szla);
    });
    registerMainCommand(ActionId::aVevoTortenet, [] {
        if (frm_Main == nullptr)
            return;
        TListController& l = frm_Main->lists();
        // The customer is the current customer row, or the customer of the current invoice row;
        // any other view leaves 0 and the list is shown without moving.
        const int v = l.currentView();
        int customer = 0;
        if (v == ViewVevo)
            customer = l.currentKey(ViewVevo).toInt();
        else if (v == ViewSzla && l.dataset(ViewSzla) != nullptr)
            customer = l.dataset(ViewSzla)->value(QStringLiteral("ugyfel")).toInt();
        // The customer list comes to the front on the customer whose history
        // is shown, not on the row it last had.
        l.setRelocateOnSwitch(false);
        l.selectView(ViewVevo);
        if (customer > 0)
            l.relocate(ViewVevo, customer);
        // The period is asked after the switch, so a cancel leaves the customer list in front.
        QDate from, to;
        bool byIssue = true;
        if (!askPeriodBasis(from, to, byIssue))
            return;
        // showDocument is handed over so the history window can bring one of its documents up in
        // the invoice list.
        ugyfelTortenetAblak(customer, byIssue, from, to, showDocument);
    });
    registerMainCommand(ActionId::aChMegoszlas, [] {
        QDate from, to;
        if (askPeriod(from, to, false))
            megoszlasGrafikon(from, to);
    });
    registerMainCommand(ActionId::aChArbev1, [] {
        QDate from, to;
        if (askPeriod(from, to, false))
            arbevetelGrafikon(true, from, to);
    });
    registerMainCommand(ActionId::aChArbev2, [] {
        QDate from, to;
        if (askPeriod(from, to, false))
            arbevetelGrafikon(false, from, to);
    });
    registerMainCommand(ActionId::aErtBong, [] {
        // Unlike the charts, the sales browser starts with today at both ends.
        QDate from = QDate::currentDate(), to = from;
        if (inpPeriod(from, to))
            ertekesitesBongeszo(from, to);
    });
    registerMainCommand(ActionId::aSzlaAfaTipus1, [] { vatTypeSummary(false, false); });
    registerMainCommand(ActionId::aSzlaAfaTipus2, [] { vatTypeSummary(true, false); });
    registerMainCommand(ActionId::aSzlaAfaTipus3, [] { vatTypeSummary(false, true); });
    registerMainCommand(ActionId::aSzlaAfaTipus4, [] { vatTypeSummary(true, true); });
    registerMainCommand(ActionId::aSzlaFizmod, [] { paymentSummary(false); });
    registerMainCommand(ActionId::aSzlaFizmod2, [] { paymentSummary(true); });
    registerMainCommand(ActionId::aCsopNyom, [] {
        QDate from, to;
        bool byIssue = true;
        if (askPeriodBasis(from, to, byIssue))
            szlaCsoportosNyomtat(byIssue, from, to);
    });
    // These two run without a period question.
    registerMainCommand(ActionId::aCikkNyom, [] { cikkListaNyomtat(); });
    registerMainCommand(ActionId::aVevoLista, [] {
        printOverMain([](const MsgAsker& k) { return ugyfelListaNyomtat(true, false, k); });
    });
    registerMainCommand(ActionId::aNyomArlista, [] { arlistaAblak(); });
    // The summary panel's period, the current item and customer of the
    // shown view.
    registerMainCommand(ActionId::aOsszNyom, [] {
        if (frm_Main == nullptr)
            return;
        TListController& l = frm_Main->lists();
        const int v = l.currentView();
        // Only the shown view's own key is passed; the other one goes as an empty string or 0.
        const QString item = v == ViewCikk ? l.currentKey(ViewCikk).toString() : QString();
        const int customer = v == ViewVevo ? l.currentKey(ViewVevo).toInt() : 0;
        const QTabBar* tabs = l.tabs();
        // With no tab bar the caption is empty; the '&' of an accelerator is stripped before it
        // reaches the print.
        QString caption = tabs != nullptr ? tabs->tabText(tabs->currentIndex()) : QString();
        caption.remove(QLatin1Char('&'));
        // The period is the summary panel's two pickers, not a dialog.
        cikkMozgasNyomtat(item, customer, v, l.summaryFrom()->date(), l.summaryTo()->date(),
                          caption);
    });
    // Prints of the current document row, or of the current customer.
    auto currentDocument = [] {
        if (frm_Main == nullptr)
            return 0;
        TListController& l = frm_Main->lists();
        const int v = l.currentView();
        // The item and customer lists have no document key; in every other view the current key is
        // taken as the document id.
        return v == ViewCikk || v == ViewVevo ? 0 : l.currentKey(v).toInt();
    };
    registerMainCommand(ActionId::aSzallevNyom, [currentDocument] {
        if (const int szla = currentDocument(); szla > 0) {
            printOverMain([szla](const MsgAsker& k) { return szallevNyomtat(szla, false, k); });
            // The shown list is refreshed after the delivery-note print; frm_Main is set here, as
            // currentDocument gives a positive key only then.
            frm_Main->lists().Frissit();
        }
    });
    registerMainCommand(ActionId::aSzlaMell, [currentDocument] {
        // The attachment print takes no asker, and every failure is shown, even one whose message
        // is empty.
        if (const int szla = currentDocument(); szla > 0)
            if (const Result<void> printed = szlaMellekletNyomtat(szla); !printed.ok())
                msgError(printed.error(), frm_Main);
    });
    // The envelope of the customer row, or of the document row's customer
    // (then it holds the invoice).
    auto envelopeCustomer = [currentDocument](bool& invoice) {
        // invoice is reset first, so every early return leaves it false.
        invoice = false;
        if (frm_Main == nullptr)
            return 0;
        TListController& l = frm_Main->lists();
        if (l.currentView() == ViewVevo)
            return l.currentKey(ViewVevo).toInt();
        const int szla = currentDocument();
        if (szla <= 0)
            return 0;
        invoice = true;
        // The document is read only to get its customer; a read error is shown and the envelope
        // skipped, and a read with no document gives 0.
        const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
        if (!d.ok()) {
            msgError(d.error(), frm_Main);
            return 0;
        }
        return d.value() ? d.value()->customer : 0;
    };
    registerMainCommand(ActionId::aBoritekNyom, [envelopeCustomer] {
        bool invoice = false;
        if (const int ugyfel = envelopeCustomer(invoice); ugyfel > 0)
            printOverMain([ugyfel, invoice](const MsgAsker& k) {
                return boritekNyomtat(ugyfel, false, invoice, k);
            });
    });
    registerMainCommand(ActionId::aAjanlott, [envelopeCustomer] {
        bool invoice = false;
        if (const int ugyfel = envelopeCustomer(invoice); ugyfel > 0)
            printOverMain(
                [ugyfel](const MsgAsker& k) { return ajanlottNyomtat(ugyfel, false, k); });
    });
    // The envelopes of the invoices of a number range among the rows the
    // invoice list shows, in number order, in one job.
    registerMainCommand(ActionId::aBoritekOsszes, [] {
        // Only from the invoice list, as its condition is used below.
        if (frm_Main == nullptr || frm_Main->lists().currentView() != ViewSzla)
            return;
        // Both ends of the range start at 1 in the dialog.
        int tol = 1, ig = 1;
        if (!szamlaszamTartomany(QStringLiteral("Add meg az első számlaszámot"), 1,
                                 QStringLiteral("Add meg az utolsó számlaszámot"), 1, tol, ig))
            return;
        TListController& l = frm_Main->lists();
        // The list's current condition limits the documents to the rows it shows, so an invoice
        // filtered out of the list gets no envelope.
        const QList<int> ugyfelek = docdata::DocumentStore().customersOfInvoicesIn(
            l.dataset(ViewSzla)->condition(), tol, ig);
        if (ugyfelek.isEmpty()) {
            msgInfo(QStringLiteral("A lista egyetlen számlájának száma sem esik a megadott "
                                   "tartományba."));
            return;
        }
        // The list is captured by reference; printOverMain calls the lambda before the handler
        // returns.
        printOverMain(
            [&ugyfelek](const MsgAsker& k) { return boritekokNyomtat(ugyfelek, true, true, k); });
    });
    registerMainCommand(ActionId::aNyomFA, [] {
        QDate from, to;
        bool byIssue = true;
        if (askPeriodBasis(from, to, byIssue))
            faSzlaNyomtat(byIssue, from, to);
    });
    registerMainCommand(ActionId::aAfa, [] {
        QDate from, to;
        // The VAT summary counts the month back from the server's date.
        if (askPeriod(from, to, true))
            szlaAfaOsszesit(from, to);
    });
    // Each command is paired with a kind letter passed unchanged to szlaOsszesitoNyomtat.
    const QList<std::pair<ActionId, const char*>> kinds = {
        {ActionId::aSzla1, "S"},   {ActionId::aJov, "J"},         {ActionId::aSzla2, "A"},
        {ActionId::aProform, "P"}, {ActionId::aErvenytelen, "W"}, {ActionId::aOsszes, "X"}};
    for (const auto& k : kinds) {
        // The letter is made once per entry and captured by value, so each handler keeps its own.
        const QString kind = QString::fromLatin1(k.second);
        registerMainCommand(k.first, [kind] { invoiceSummary(kind); });
    }
}
