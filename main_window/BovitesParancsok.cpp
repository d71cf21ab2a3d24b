// The main window's commands of the quick invoice, the invoice templates, the
// recurring items, the warranty serial numbers, the mail windows and the
// letter to a customer.
#include "documents/BizValaszto.h"
#include "documents/Gari.h"
#include "documents/InpSzamSzoveg.h"
#include "documents/Kozos.h"
#include "documents/Minta.h"
#include "documents/Mozgas.h"
#include "documents/Rendszeres.h"
#include "documents/SorImport.h"
#include "documents/data/DocumentStore.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/MapiMail.h"
#include "main_window/Main.h"
#include "reports/QuickSend.h"

#include <QLineEdit>

void Tfrm_Main::wireBreadthCommands() {
    // Quick invoice: the lines first, then the customer; header and lines
    // are stored together in one transaction.
    own_.insert(QStringLiteral("aMindHozza"), [this] {
        const QList<docdata::DocumentLine> sorok = mindHozzaSorok();
        if (sorok.isEmpty())
            return;
        QString nev;
        const int ugyfel = valasztUgyfel(-1, nev);
        if (ugyfel <= 0)
            return;
        docdata::NewDocument fej;
        fej.kind = DocKind::Invoice;
        fej.customer = ugyfel;
        fej.user = Beall.Felhasznalo;
        fej.site = Beall.Telephely;
        const int key = docdata::DocumentStore().create(fej, sorok);
        lists_->setRelocateOnSwitch(false);
        lists_->searchBox(ViewSzla)->clear();
        lists_->selectView(ViewSzla);
        lists_->relocate(ViewSzla, key);
        szlaSzerkeszt(QStringLiteral("S"), key, -1, false);
        lists_->relocate(ViewSzla, key);
    });
    own_.insert(QStringLiteral("aRendszeres"), [this] {
        rendszeresAblak();
        if (lists_->currentView() == ViewSzla)
            lists_->relocate(ViewSzla, lists_->currentKey(ViewSzla));
    });
    // Serial numbers of the current document, and the search that finds the
    // document of a serial number.
    own_.insert(QStringLiteral("aGari"), [this] {
        const int key = lists_->currentDocKey();
        if (key <= 0)
            return;
        szlaGyszamSzerkeszt(key);
        lists_->relocate(lists_->currentView(), key);
    });
    own_.insert(QStringLiteral("aGariKeres"), [this] {
        const int key = gyszamKeres();
        if (key <= 0)
            return;
        lists_->setRelocateOnSwitch(false);
        lists_->searchBox(ViewSzla)->clear();
        lists_->selectView(ViewSzla);
        lists_->relocate(ViewSzla, key);
    });
    // Template upkeep, and a new invoice from a chosen template.
    own_.insert(QStringLiteral("aSzamlaMinta"), [] { mintaValaszt(false); });
    own_.insert(QStringLiteral("aSzlaMinta"), [this] {
        const int v = lists_->currentView();
        if (v != ViewCikk && v != ViewVevo && v != ViewSzla && v != ViewBejovo && v != ViewProforma)
            return;
        lists_->setRelocateOnSwitch(false);
        int ugyfel = -1;
        if (v == ViewVevo) {
            ugyfel = lists_->currentKey(ViewVevo).toInt();
        } else {
            QString nev;
            ugyfel = valasztUgyfel(-1, nev);
        }
        if (ugyfel <= 0)
            return;
        const int minta = mintaValaszt(true);
        if (minta <= 0)
            return;
        lists_->selectView(ViewSzla);
        bool fa = false;
        if (!afaTartalomValaszt(fa, ugyfel))
            return;
        const Result<int> made = szlaMintabol(minta, ugyfel, fa);
        if (!made.ok()) {
            msgError(made.error());
            return;
        }
        const int key = made.value();
        const int edited = szlaSzerkeszt(QStringLiteral("S"), key, ugyfel, fa);
        lists_->searchBox(ViewSzla)->clear();
        lists_->relocate(ViewSzla, edited > 0 ? edited : key);
    });
    // The QuickSend mail jobs, and the log of the mails sent about the
    // current document.
    own_.insert(QStringLiteral("aQuickSend"), [] { quickSendKuld(); });
    // A letter to the current customer of the customer list, in the desktop's
    // mail program.
    own_.insert(QStringLiteral("aLevelUgyfel"), [this] {
        if (lists_->currentView() != ViewVevo)
            return;
        const int ugyfel = lists_->currentKey(ViewVevo).toInt();
        if (ugyfel <= 0)
            return;
        const QString emil = ugyfelEmil(ugyfel).trimmed();
        if (emil.isEmpty()) {
            msgError(QStringLiteral("Nincs E-mail cím megadva"), this);
            return;
        }
        const int rc = mapiMailSend(QStringLiteral("Pennar üzenet"), QString(), QString(),
                                    QString(), QString(), QString(), emil);
        if (rc != MailOk)
            msgError(QStringLiteral("Hiba a levélküldés közben.\r\n") + mapiMailHiba(rc), this);
    });
    own_.insert(QStringLiteral("aKuldesek"), [this] {
        const int key = lists_->currentDocKey();
        if (key > 0)
            kuldesNaplo(key, true);
    });
}
