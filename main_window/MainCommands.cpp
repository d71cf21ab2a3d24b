// The document commands of the main window: each reads the current row's key
// before any question, calls the documents' entry routine, then re-queries
// the list and moves to the key it returned.
#include "documents/BizParancs.h"
#include "documents/Cmr.h"
#include "documents/Mozgas.h"
#include "documents/SzlaModosit.h"
#include "documents/data/CmrStore.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/dialogs/InpRadio.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/ActionIds.h"
#include "main_window/ListaExport.h"
#include "main_window/Main.h"
#include "main_window/data/MainData.h"
#include "master_data/CikkSzerkeszt.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "reports/Listak.h"
#include "reports/SzlaLayouts.h"
#include "reports/SzlaNyomtat.h"
#include "reports/rptCmr.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>

namespace {

const QString kNotHere = QStringLiteral("Ez a parancs ebben a listában nem érhető el.");

// Why a document was not printed, when the print output has not told it
// already.
void printFailureShow(const Result<void>& printed, QWidget* owner) {
    if (!printed.ok() && !printed.error().isEmpty())
        msgError(printed.error(), owner);
}

} // namespace

void Tfrm_Main::newDocument(const QString& kind, int target, bool clearBefore, int ugyfel) {
    lists_->setRelocateOnSwitch(false);
    if (clearBefore)
        lists_->searchBox(target)->clear();
    lists_->selectView(target);
    const int key = ujBizonylat(kind, ugyfel, this);
    if (!clearBefore)
        lists_->searchBox(target)->clear();
    lists_->relocate(ViewSzla, key);
}

void Tfrm_Main::wireDocumentCommands() {
    // A new document of each kind, made in the list that shows that kind.
    struct NewDoc {
        const char* id;
        DocKind kind;
        int target;
        bool clearBefore;
    };
    const NewDoc kinds[] = {{Act::aSzallito, DocKind::Invoice, ViewSzla, false},
                            {Act::aProforma, DocKind::Proforma, ViewProforma, true},
                            {Act::aArajanlatUj, DocKind::Offer, ViewArajanlat, true},
                            {Act::aSzallitoUj, DocKind::DeliveryNote, ViewSzallev, true},
                            {Act::aBejovo, DocKind::Received, ViewBejovo, true},
                            {Act::aSzBUj, DocKind::Voucher, ViewSzB, true}};
    for (const NewDoc& n : kinds)
        own_.insert(QString::fromLatin1(n.id),
                    [this, n] { newDocumentOfKind(n.kind, n.target, n.clearBefore); });
    own_.insert(QString::fromLatin1(Act::aNyomtatKep), [this] { printCurrentDocument(false); });
    own_.insert(QString::fromLatin1(Act::aNyomtat), [this] { printCurrentDocument(true); });
    const std::pair<const char*, void (Tfrm_Main::*)()> commands[] = {
        {Act::aEbbolEladok, &Tfrm_Main::sellCurrentItem},
        {Act::aUjEloleg, &Tfrm_Main::newAdvanceInvoice},
        {Act::aJovair, &Tfrm_Main::newModifyingInvoice},
        {Act::aUjMasolat, &Tfrm_Main::copyCurrentInvoice},
        {Act::aUj, &Tfrm_Main::newInCurrentList},
        {Act::aVevoAdatlap, &Tfrm_Main::editCustomerOfCurrent},
        {Act::aSzerkeszt, &Tfrm_Main::editCurrent},
        {Act::aKonyvel, &Tfrm_Main::bookCurrent},
        {Act::aKonyvelOsszes, &Tfrm_Main::bookAllShown},
        {Act::aTorol, &Tfrm_Main::deleteCurrent},
        {Act::aKuldes, &Tfrm_Main::sendCurrentCopy},
        {Act::aNyomtatOsszes, &Tfrm_Main::printAllUnprinted},
        {Act::aCsopNyomtat, &Tfrm_Main::printNamedInvoices},
        {Act::aMasol, &Tfrm_Main::copyLinesToClipboard},
    };
    for (const auto& [id, run] : commands)
        own_.insert(QString::fromLatin1(id), [this, run] { (this->*run)(); });
}

// The customer list's row, or the picker everywhere else.
void Tfrm_Main::newDocumentOfKind(DocKind kind, int target, bool clearBefore) {
    int ugyfel = -1;
    if (lists_->currentView() == ViewVevo) {
        ugyfel = lists_->currentKey(ViewVevo).toInt();
        if (ugyfel <= 0)
            return;
    }
    newDocument(toSql(kind), target, clearBefore, ugyfel);
}

// "Eladok...": the current item of the item list sold on a new invoice; the
// invoice list then stands on it, the item list is shown again.
void Tfrm_Main::sellCurrentItem() {
    if (lists_->currentView() != ViewCikk)
        return;
    const QString item = lists_->currentKey(ViewCikk).toString();
    if (item.isEmpty())
        return;
    lists_->setRelocateOnSwitch(false);
    const int key = ebbolEladok(item, this);
    if (key <= 0)
        return;
    lists_->searchBox(ViewSzla)->clear();
    lists_->selectView(ViewSzla);
    lists_->relocate(ViewSzla, key);
    lists_->selectView(ViewCikk);
}

void Tfrm_Main::newAdvanceInvoice() {
    const int v = lists_->currentView();
    if (v != ViewCikk && v != ViewVevo && v != ViewSzla)
        return;
    const int ugyfel = v == ViewVevo ? lists_->currentKey(ViewVevo).toInt() : -1;
    if (v == ViewVevo && ugyfel <= 0)
        return;
    newDocument(toSql(DocKind::Advance), ViewSzla, false, ugyfel);
}

// The modifying invoice: of the current invoice, or (the choice's second
// answer) of an invoice without a history at the online service.
void Tfrm_Main::newModifyingInvoice() {
    lists_->setRelocateOnSwitch(false);
    if (lists_->currentView() != ViewSzla) {
        msgError(QStringLiteral("Nincs eredeti számla kiválasztva."), this);
        return;
    }
    const int key = lists_->currentKey(ViewSzla).toInt();
    const int choice = modositoSzlaValaszt(this);
    if (choice == -1)
        return;
    if (choice == 0 && key <= 0) {
        msgError(QStringLiteral("Nincs eredeti számla kiválasztva."), this);
        return;
    }
    lists_->relocate(ViewSzla, szlaJovairas(choice == 0 ? key : -1, this));
}

void Tfrm_Main::copyCurrentInvoice() {
    if (lists_->currentView() != ViewSzla)
        return;
    const int key = lists_->currentKey(ViewSzla).toInt();
    if (key <= 0)
        return;
    const int made = szlaUjMasolat(key, this);
    lists_->searchBox(ViewSzla)->clear();
    lists_->relocate(ViewSzla, made);
}

// "Új": a new row of the list shown (an item, a customer, or a document of
// the list's kind).
void Tfrm_Main::newInCurrentList() {
    const int v = lists_->currentView();
    if (v == ViewCikk) {
        QString saved;
        cikkSzerkeszt(QString(), saved);
        lists_->searchBox(ViewCikk)->clear();
        lists_->relocate(ViewCikk, saved.isEmpty() ? QVariant() : QVariant(saved));
        return;
    }
    if (v == ViewVevo) {
        const int key = ugyfelSzerkeszt(-1);
        lists_->searchBox(ViewVevo)->clear();
        lists_->relocate(ViewVevo, key);
        return;
    }
    // A document list: the new-document command of the list's kind.
    const std::pair<int, const char*> newOfList[] = {{ViewBejovo, Act::aBejovo},
                                                     {ViewProforma, Act::aProforma},
                                                     {ViewArajanlat, Act::aArajanlatUj},
                                                     {ViewSzallev, Act::aSzallitoUj},
                                                     {ViewSzB, Act::aSzBUj}};
    for (const auto& [view, id] : newOfList)
        if (view == v)
            execute(QString::fromLatin1(id));
}

void Tfrm_Main::editCustomerOfCurrent() {
    const int v = lists_->currentView();
    TListDataset* d = v == ViewCmr ? lists_->dataset(ViewCmr) : lists_->dataset(ViewSzla);
    if (!isDocView(v) && v != ViewCmr)
        return;
    const int ugyfel = d->isOpen() ? d->value(QStringLiteral("ugyfel")).toInt() : 0;
    if (ugyfel > 0)
        ugyfelSzerkeszt(ugyfel);
    lists_->relocate(v, d->currentKey());
}

// The editor of the current row: item, customer, CMR note or document.
void Tfrm_Main::editCurrent() {
    const int v = lists_->currentView();
    if (v == ViewCikk) {
        QString saved;
        if (cikkSzerkeszt(lists_->currentKey(ViewCikk).toString(), saved))
            lists_->relocate(ViewCikk, saved);
        return;
    }
    if (v == ViewVevo) {
        const int cur = lists_->currentKey(ViewVevo).toInt();
        lists_->relocate(ViewVevo, ugyfelSzerkeszt(cur > 0 ? cur : -1));
        return;
    }
    if (v == ViewCmr) {
        const int key = lists_->currentKey(ViewCmr).toInt();
        if (key > 0)
            lists_->relocate(ViewCmr, CmrSzerkesztKerekNelkul(key));
        return;
    }
    if (!isDocView(v)) {
        msgInfo(kNotHere, this);
        return;
    }
    const int key = lists_->currentKey(v).toInt();
    if (key <= 0)
        return;
    const QString kind = lists_->dataset(ViewSzla)->value(QStringLiteral("szlatip")).toString();
    // A data-only modifying document has its own window.
    if (v == ViewSzla && isKind(kind, DocKind::DataModifying)) {
        const int made = szlaModositSzerkeszt(-1, key, this);
        lists_->relocate(ViewSzla, made > 0 ? made : key);
        return;
    }
    const bool fa = isYes(lists_->dataset(ViewSzla)->value(QStringLiteral("fa")));
    const int ugyfel = lists_->dataset(ViewSzla)->value(QStringLiteral("ugyfel")).toInt();
    lists_->relocate(ViewSzla, szlaSzerkeszt(kind, key, ugyfel, fa));
}

void Tfrm_Main::bookCurrent() {
    const int v = lists_->currentView();
    if (v == ViewCmr) {
        const int key = lists_->currentKey(ViewCmr).toInt();
        if (key <= 0)
            return;
        // The note's own row decides, not the list's copy of it.
        if (!docdata::CmrStore().book(key)) {
            msgError(QStringLiteral("Már könyvelve lett."), this);
            return;
        }
        lists_->relocate(ViewCmr, key);
        return;
    }
    if (v != ViewSzla && v != ViewSzallev && v != ViewSzB)
        return;
    const int key = lists_->currentKey(v).toInt();
    if (key <= 0)
        return;
    QAction* book = action(QString::fromLatin1(Act::aKonyvel));
    book->setEnabled(false);
    try {
        bizKonyvel(key, v, this);
    } catch (...) {
        book->setEnabled(true);
        throw;
    }
    book->setEnabled(true);
    lists_->relocate(ViewSzla, key);
}

void Tfrm_Main::bookAllShown() {
    if (!isDocView(lists_->currentView()) || !lists_->dataset(ViewSzla)->isOpen())
        return;
    if (!msgYesNo(QStringLiteral("Valóban könyveled az összes számlát?"),
                  QStringLiteral("Megerősítés"), this))
        return;
    // The drafts of the list as it stands now: a refresh during the walk
    // cannot make it skip or repeat a document.
    // The search box's words are part of the list: only the documents
    // shown are booked.
    bizKonyvelOsszes(docdata::DocumentStore().draftsIn(lists_->dataset(ViewSzla)->condition()),
                     this);
    lists_->dataset(ViewSzla)->open();
}

// Preview and print of the current document through its layout; the item,
// customer, delivery-note and CMR lists have their own prints.
void Tfrm_Main::printCurrentDocument(bool print) {
    const int v = lists_->currentView();
    // The item and customer lists print themselves.
    if (v == ViewCikk) {
        cikkListaNyomtat();
        return;
    }
    if (v == ViewVevo) {
        printFailureShow(ugyfelListaNyomtat(true, print, msgAskerOver(this)), this);
        return;
    }
    if (v == ViewCmr) {
        if (const int cmr = lists_->currentKey(ViewCmr).toInt(); cmr > 0)
            printFailureShow(cmrNyomtat(cmr, print, msgAskerOver(this)), this);
        return;
    }
    if (!isDocView(v)) {
        msgInfo(kNotHere, this);
        return;
    }
    const int key = lists_->currentKey(v).toInt();
    if (key <= 0)
        return;
    // The delivery-note list prints delivery notes.
    if (v == ViewSzallev)
        printFailureShow(szallevNyomtat(key, print, msgAskerOver(this)), this);
    else
        printFailureShow(szlaNyomtat(key, print, false, msgAskerOver(this)), this);
    lists_->relocate(ViewSzla, key);
}

void Tfrm_Main::sendCurrentCopy() {
    const int key = lists_->currentDocKey();
    if (key <= 0)
        return;
    const int v = lists_->currentView();
    const QString konyvelve =
        lists_->dataset(ViewSzla)->value(QStringLiteral("konyvelve")).toString();
    const QString storno = lists_->dataset(ViewSzla)->value(QStringLiteral("storno")).toString();
    if (const Result<void> made =
            pdfMasolatKeszit(key, v, konyvelve, storno, 0, msgAskerOver(this));
        !made.ok()) {
        if (!made.error().isEmpty())
            msgError(made.error());
        msgError(pdfMasolatHiba());
        return;
    }
    const Result<PdfKuldes> sent = pdfMasolatKuld(key);
    if (!sent.ok()) {
        msgError(sent.error());
        return;
    }
    if (!sent.value().uzenet.isEmpty())
        msgInfo(sent.value().uzenet);
    if (sent.value().elkuldve)
        lists_->relocate(ViewSzla, key);
}

// Every booked invoice of the list not printed yet, on paper: those paid by
// ordinary means, those paid by postal cheque, or all.
void Tfrm_Main::printAllUnprinted() {
    if (!isDocView(lists_->currentView()))
        return;
    if (!msgYesNo(QStringLiteral("Valóban nyomtatod az összes könyvelt, és még nem "
                                 "nyomtatott számlát?"),
                  QStringLiteral("Megerősítés"), this))
        return;
    const int choice = inpRadio(0,
                                QStringLiteral("Csak normál papíros számlák,Csak csekkes számlák,"
                                               "Összes számla"),
                                QStringLiteral("Nyomtatás"), 1);
    if (choice < 0)
        return;
    TListDataset* list = lists_->dataset(ViewSzla);
    // The rows of the list as it stands now, of the kind and state asked.
    const QList<int> unprinted = docdata::DocumentStore().unprintedInvoicesIn(
        list->condition(), choice < 2 ? std::optional<bool>(choice == 1) : std::nullopt);
    QSet<int> due(unprinted.cbegin(), unprinted.cend());
    // Printed in the order the list shows them, from its first row.
    QSqlQuery rows(mainDb());
    const QString sql = listaExportSql(*list);
    if (!rows.exec(sql))
        throw SqlError::fromQt(rows.lastError(), sql);
    QList<int> keys;
    while (rows.next()) {
        const int key = rows.value(list->keyCol()).toInt();
        if (due.remove(key))
            keys << key;
    }
    for (const int key : keys)
        printFailureShow(szlaNyomtat(key, true, false, msgAskerOver(this)), this);
    // Back on the first row; the list is not read again.
    if (list->rowCount() > 0)
        list->setCurrent(0);
}

// The invoices named by their numbers (or their keys), one a line, to paper
// or to PDF copies.
void Tfrm_Main::printNamedInvoices() {
    QString kind;
    const int data =
        inpRadioText(0,
                     QStringLiteral("Számla számok felsorolása (csak számok év nélkül);Gépi "
                                    "kódok felsorolása"),
                     QStringLiteral("Adatok"), kind, 1);
    if (data < 0)
        return;
    const int output =
        inpRadio(0, QStringLiteral("Nyomtatás;Elektronikus másolat"), QStringLiteral("Kimenet"), 1);
    if (output < 0)
        return;
    QStringList lines;
    if (!getMemoLines(QStringLiteral("Számla tartomány nyomtatás"), lines, kind, true, true))
        return;
    listTrim(lines);
    // The first field of each line; only whole numbers reach the server.
    QList<qlonglong> numbers;
    for (const QString& line : lines) {
        bool ok = false;
        const qlonglong n = extractField(QStringLiteral(";\t"), line, 1).trimmed().toLongLong(&ok);
        if (ok)
            numbers << n;
    }
    if (numbers.isEmpty()) {
        msgError(QStringLiteral("A listában nincs számlaszám."), this);
        return;
    }
    for (const docdata::DocumentRef& d : docdata::DocumentStore().ofNumbers(numbers, data != 0)) {
        StatusPanel[1]->setText(d.numberText);
        printFailureShow(szlaNyomtat(d.key, true, output == 1, msgAskerOver(this)), this);
    }
}

void Tfrm_Main::copyLinesToClipboard() {
    if (!isDocView(lists_->currentView()))
        return;
    const int key = lists_->currentKey(lists_->currentView()).toInt();
    if (key <= 0)
        return;
    const Result<QString> text =
        szlaSorokSzoveg(key, iniReadStr(QStringLiteral("frm_Main"), QStringLiteral("Hatarolo"),
                                        QStringLiteral(";")));
    if (!text.ok()) {
        msgError(text.error(), this);
        return;
    }
    QGuiApplication::clipboard()->setText(text.value());
}

void Tfrm_Main::deleteCurrent() {
    const int v = lists_->currentView();
    const QVariant key = lists_->currentKey(v);
    if (v == ViewCikk ? key.toString().isEmpty() : key.toInt() <= 0)
        return;
    // A document is cancelled, not deleted: the question names it, so the
    // user sees which one the command will act on.
    QString question = QStringLiteral("Valóban töröljem a sort?");
    if (isDocView(v) || v == ViewCmr) {
        const QString number =
            lists_->dataset(v)
                ->value(v == ViewCmr ? QStringLiteral("sorszamstr") : QStringLiteral("szlastr"))
                .toString()
                .trimmed();
        question =
            number.isEmpty()
                ? QStringLiteral("Valóban sztornózod a(z) %1 azonosítójú bizonylatot?")
                      .arg(key.toInt())
                : QStringLiteral("Valóban sztornózod a(z) %1 számú bizonylatot?").arg(number);
    }
    if (!msgYesNo(question, QStringLiteral("Megerősítés"), this))
        return;
    const QString k = key.toString();
    switch (v) {
    case ViewCikk:
        maindata::cikkTorol(k);
        lists_->dataset(ViewCikk)->open();
        return;
    case ViewVevo:
        maindata::ugyfelTorol(key.toInt());
        lists_->dataset(ViewVevo)->open();
        return;
    case ViewCmr:
        if (!docdata::CmrStore().cancel(key.toInt())) {
            msgError(QStringLiteral("A bizonylat már sztornózva lett!"), this);
            return;
        }
        lists_->relocate(ViewCmr, key);
        return;
    case ViewSzla: {
        const int made = szlaSztornoz(key.toInt(), this);
        lists_->relocate(ViewSzla, made > 0 ? QVariant(made) : key);
        return;
    }
    default:
        bizSztornoz(key.toInt(), v == ViewSzallev, this);
        lists_->relocate(ViewSzla, key);
    }
}
