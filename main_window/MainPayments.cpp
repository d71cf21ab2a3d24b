// The main window's payment and fulfilment commands: paying the current invoice, a part of it, a
// customer's debt over several invoices, the customer's payment behaviour, fulfilling the current
// document into the next one or several of a customer into one invoice, the data-only modifying
// document of the current invoice, the cash receipt voucher, the account statements, and the
// customer data of the current customer or document to the clipboard.
#include "documents/Kifizet.h"
#include "documents/Mozgas.h"
#include "documents/OsszevontSzamla.h"
#include "documents/SzlaModosit.h"
#include "documents/Teljesul.h"
#include "documents/data/DocumentLists.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/CsvTransfer.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "master_data/UgyfelValaszt.h"
#include "reports/FizHajl.h"
#include "reports/Folyoszamla.h"
#include "reports/PenztarBiz.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The key of the invoice list's current row while the invoice list is shown
// and open; 0 otherwise.
int currentInvoice(TListController& lists) {
    if (lists.currentView() != ViewSzla || !lists.dataset(ViewSzla)->isOpen())
        return 0;
    return std::max(0, lists.currentKey(ViewSzla).toInt());
}

} // namespace

void Tfrm_Main::wirePaymentCommands() {
    own_.insert(QStringLiteral("aKifizet"), [this] {
        const int v = lists_->currentView();
        if (!isDocView(v))
            return;
        const int key = lists_->currentKey(v).toInt();
        if (v == ViewSzla && key > 0)
            szlaKifizet(key, this);
        lists_->relocate(v, key > 0 ? QVariant(key) : QVariant());
    });
    own_.insert(QStringLiteral("aKifizet3"), [this] {
        if (lists_->currentView() != ViewSzla)
            return;
        const int key = lists_->currentKey(ViewSzla).toInt();
        if (key <= 0)
            return;
        if (szlaReszKifizet(key, this))
            lists_->relocate(ViewSzla, key);
    });
    own_.insert(QStringLiteral("aKifizet2"), [this] {
        if (lists_->currentView() != ViewSzla)
            return;
        TListDataset* d = lists_->dataset(ViewSzla);
        const int key = lists_->currentKey(ViewSzla).toInt();
        const int current = d->isOpen() ? d->value(QStringLiteral("ugyfel")).toInt() : -1;
        const QString currency = d->isOpen() ? d->value(QStringLiteral("vat")).toString() : "HUF";
        QString name;
        const int ugyfel = ugyfelValasztNev(current > 0 ? current : -1, true, name);
        if (ugyfel <= 0)
            return;
        if (tartozasTorlesztes(ugyfel, currency.isEmpty() ? QStringLiteral("HUF") : currency, this))
            lists_->relocate(ViewSzla, key > 0 ? QVariant(key) : QVariant());
    });
    own_.insert(QStringLiteral("aFizHajl"), [this] {
        if (lists_->currentView() != ViewVevo)
            lists_->selectView(ViewVevo);
        const int ugyfel = lists_->currentKey(ViewVevo).toInt();
        if (ugyfel <= 0)
            return;
        QDate to = QDate::currentDate(), from = to.addMonths(-1);
        if (inpPeriod(from, to))
            fizHajlAblak(ugyfel, from, to);
    });
    own_.insert(QStringLiteral("aTeljesult"), [this] {
        const int v = lists_->currentView();
        if (v != ViewSzla && v != ViewProforma && v != ViewArajanlat && v != ViewSzallev)
            return;
        TListDataset* d = lists_->dataset(ViewSzla);
        TTeljesulForras row;
        row.szla = lists_->currentKey(v).toInt();
        if (row.szla <= 0 || !d->isOpen())
            return;
        row.szlatip = d->value(QStringLiteral("szlatip")).toString();
        row.konyvelve = isYes(d->value(QStringLiteral("konyvelve")));
        row.teljesult = isYes(d->value(QStringLiteral("teljesult")));
        row.ugyfel = d->value(QStringLiteral("ugyfel")).toInt();
        const TTeljesules made = bizTeljesul(row, v, this);
        if (made.szla <= 0) {
            lists_->relocate(v, row.szla);
            return;
        }
        const int target = isKind(made.szlatip, DocKind::Proforma) ? ViewProforma : ViewSzla;
        lists_->setRelocateOnSwitch(false);
        lists_->selectView(target);
        lists_->relocate(target, made.szla);
        const int edited = szlaSzerkeszt(made.szlatip, made.szla, row.ugyfel, made.fa);
        lists_->relocate(target, edited > 0 ? edited : made.szla);
    });
    // Combined fulfilment: the customer's marked proformas, offers or delivery
    // notes become one invoice, opened in the editor.
    own_.insert(QStringLiteral("aTeljesult2"), [this] {
        const int v = lists_->currentView();
        if (v != ViewProforma && v != ViewArajanlat && v != ViewSzallev)
            return;
        TListDataset* d = lists_->dataset(ViewSzla);
        const int current = d->isOpen() && lists_->currentKey(v).toInt() > 0
                                ? d->value(QStringLiteral("ugyfel")).toInt()
                                : -1;
        QString name;
        const int ugyfel = ugyfelValasztNev(current > 0 ? current : -1, true, name);
        if (ugyfel <= 0)
            return;
        const int key = osszevontSzlaKeszit(v, ugyfel, name);
        if (key <= 0)
            return;
        lists_->setRelocateOnSwitch(false);
        lists_->selectView(ViewSzla);
        lists_->relocate(ViewSzla, key);
        const int edited = szlaSzerkeszt(toSql(DocKind::Invoice), key, ugyfel, false);
        lists_->relocate(ViewSzla, edited > 0 ? edited : key);
    });
    // The cash receipt voucher of the current invoice, once it is paid.
    own_.insert(QStringLiteral("aPenztarBiz"), [this] {
        const int key = currentInvoice(*lists_);
        if (key <= 0)
            return;
        if (!isYes(lists_->dataset(ViewSzla)->value(QStringLiteral("fizetve")))) {
            msgError(QStringLiteral("Bizonylat még nincs kifizetve"), this);
            return;
        }
        if (const Result<void> printed = penztarbizNyomtat(key, true, msgAskerOver(this));
            !printed.ok() && !printed.error().isEmpty())
            msgError(printed.error(), this);
        lists_->relocate(ViewSzla, key);
    });
    // The account statement of every customer, and of one (the picked one
    // in the item list, the current one in the customer list, the current
    // document's in the invoice list).
    own_.insert(QStringLiteral("aFolyoszamla"), [this] {
        folyoszamlaNyomtat(-1);
        const int v = lists_->currentView();
        if (isDocView(v))
            lists_->relocate(v, lists_->currentKey(v));
    });
    own_.insert(QStringLiteral("aVevoFolyo"), [this] {
        const int v = lists_->currentView();
        int ugyfel = -1;
        if (v == ViewCikk) {
            QString name;
            ugyfel = ugyfelValasztNev(-1, true, name);
        } else if (v == ViewVevo) {
            ugyfel = lists_->currentKey(ViewVevo).toInt();
        } else if (currentInvoice(*lists_) > 0) {
            ugyfel = lists_->dataset(ViewSzla)->value(QStringLiteral("ugyfel")).toInt();
        }
        if (ugyfel <= 0)
            return;
        folyoszamlaNyomtat(ugyfel);
        if (v == ViewSzla)
            lists_->relocate(ViewSzla, lists_->currentKey(ViewSzla));
    });
    own_.insert(QStringLiteral("aSzlaModosit"), [this] {
        const int key = currentInvoice(*lists_);
        if (key <= 0)
            return;
        const QString kind =
            lists_->dataset(ViewSzla)->value(QStringLiteral("szlatip")).toString().left(1);
        int made = 0;
        if (isKindIn(kind, {DocKind::Advance, DocKind::EditableInvoice, DocKind::Invoice})) {
            if (!msgYesNo(QStringLiteral("A jelenlegi számlából kívánsz előállítani \"Számlával "
                                         "egy tekintet alá eső okirat\"-ot?"),
                          QStringLiteral("Megerősítés"), this))
                return;
            made = szlaModositSzerkeszt(key, -1, this);
        } else if (isKind(kind, DocKind::DataModifying)) {
            made = szlaModositSzerkeszt(-1, key, this);
        } else {
            msgError(QStringLiteral("Módosítani csak az eredeti számlát lehet."), this);
            return;
        }
        lists_->relocate(ViewSzla, made > 0 ? made : key);
    });
    // The 23 values of the customer (in the invoice list: the buyer's data as
    // the document holds them), each followed by ";".
    own_.insert(QStringLiteral("aVevoMasol"), [this] {
        const int v = lists_->currentView();
        const int key = lists_->currentKey(v).toInt();
        if (key <= 0 || (v != ViewVevo && v != ViewSzla))
            return;
        const QString sql =
            v == ViewVevo
                ? QStringLiteral(
                      "SELECT ugyfel_nev, ugyfel.ugyfelkod, vat, afas, fiztip, ugyfel.telefon, "
                      "ugyfel.fax, ugyfel.mobil, ugyfel.emil, ugyfel.kapcsolat, szla_orsz, "
                      "szla_irsz, szla_varos, szla_kerulet, szla_cim, szla_kozterulet, "
                      "szla_hazszam, szla_epulet, szla_lepcsohaz, szla_szint, szla_ajto, adoszam, "
                      "kozadoszam FROM ugyfel WHERE ugyfel = ?")
                : docdata::buyerCopyQuery();
        TCsvLines lines;
        // UTF-8 keeps every letter of the names for the clipboard.
        sqlToCsvLines(sql, lines, false, QLatin1Char(';'), true, {key});
        if (!lines.isEmpty())
            QGuiApplication::clipboard()->setText(QString::fromUtf8(lines.first()));
    });
}
