// Registers the higher libraries' functions the lower ones call, once at start.
#include "main_window/Szolgaltatasok.h"

#include "admin/BeallitForm.h"
#include "admin/Felhasznalo.h"
#include "documents/BizValaszto.h"
#include "documents/Konyvel.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/PirelEredmenyAblak.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelLetolt.h"
#include "interfaces/PirelParancs.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "interfaces/Vestora.h"
#include "interfaces/VestoraNapi.h"
#include "main_window/Actions.h"
#include "main_window/Inditok.h"
#include "main_window/KimutatasInditok.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "main_window/ProgramDocumentOutput.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsVat.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/data/Ugyfel.h"
#include "reports/MunkaszamNyomtat.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// The program's output with the one call that needs the main window: the
// CMR note of the document the editor was closed on with its CMR command.
class MainDocumentOutput : public ProgramDocumentOutput {
public:
    void SzlaCmrKeszit(int szla) override {
        if (frm_Main != nullptr)
            frm_Main->SzlaCmrKeszit(szla);
    }
};

void installMainDocumentOutput() {
    static MainDocumentOutput output;
    setDocumentOutput(&output);
}

// The key of the current row of a view, or 0 when that view is not shown.
int currentKeyIn(int view) {
    if (frm_Main == nullptr || frm_Main->lists().currentView() != view)
        return 0;
    return frm_Main->lists().currentKey(view).toInt();
}

// "Vestora küldés: összes": the new way sends every document of the
// invoice list with one letter text; the old way opens the daily send for
// a day asked (the last issue day first).
void vestoraOsszes() {
    if (!Beall.Ujvestora) {
        const QDate last = docdata::DocumentStore().lastIssued();
        QDate day = last.isValid() ? last : serverDate();
        if (inpDate(day, QStringLiteral("Számlák dátuma")))
            vestoraNapiKuldes(day, frm_Main);
        return;
    }
    if (frm_Main == nullptr || frm_Main->lists().currentView() != ViewSzla ||
        !frm_Main->lists().dataset(ViewSzla)->isOpen())
        return;
    const int level = levelSzovegValasztId(-1, true);
    if (level <= 0)
        return;
    // The documents of the list as it stands now, of the store's customers.
    QList<VestoraNapiSor> sorok;
    for (const docdata::DocumentRef& d :
         docdata::DocumentStore().storeUploadsIn(frm_Main->lists().dataset(ViewSzla)->condition()))
        sorok << VestoraNapiSor{d.key, d.customer, d.numberText, d.kindName};
    QProgressBar* bar = frm_Main->progressBar();
    VestoraFuttatas f;
    f.mod = VestoraMod::Web;
    f.levelSzoveg = level;
    f.haladas = [bar](int pos, int max) {
        bar->setVisible(max > 0);
        bar->setMaximum(std::max(1, max));
        bar->setValue(pos);
    };
    const VestoraEredmeny r = vestoraKuldes(sorok, f);
    bar->hide();
    if (r.hibak.isEmpty())
        msgInfo(QStringLiteral("Feltöltés kész."), frm_Main);
    else
        msgError(QStringLiteral("Feltöltés kész. Ezek nem kerültek a Vestorába, a következő "
                                "küldés újra próbálja:\r\n") +
                     r.hibak.join(QStringLiteral("\r\n")),
                 frm_Main);
}

// A question of an online command, asked over the main window.
bool kerdezFoablak(const BizKerdes& k) {
    return msgYesNo(k.szoveg, k.cim, frm_Main);
}

// "NAV Online feltöltés" on the selected document: its messages in order,
// then the booking of a draft the user agreed to book.
void pirelFeltolt() {
    const int szla = currentKeyIn(ViewSzla);
    if (szla <= 0)
        return;
    const PirelFeltoltVege vege = pirelFeltoltParancs(szla, kerdezFoablak);
    for (const BizUzenet& u : vege.uzenetek)
        bizUzenetMutat(u, frm_Main);
    if (vege.konyvelni)
        szlaKonyvel(szla, true, frm_Main);
}

// "Státusz lekérés" on the selected document.
void pirelStatusz() {
    const int szla = currentKeyIn(ViewSzla);
    if (szla <= 0)
        return;
    if (const Result<void> asked = pirelStatuszParancs(szla);
        !asked.ok() && !asked.error().isEmpty())
        msgError(asked.error(), frm_Main);
}

// "Betöltés": the received invoices' download, its progress on the main
// window's bar and its lists shown again after every window.
void pirelBejovo() {
    QProgressBar* bar = frm_Main->progressBar();
    const Result<void> done = pirelBejovoParancs(
        [bar](int pos, int max) {
            bar->setVisible(max > 0);
            bar->setMaximum(max);
            bar->setValue(pos);
        },
        [] { frm_Main->lists().Frissit(); }, kerdezFoablak);
    bar->hide();
    if (!done.ok())
        msgError(done.error(), frm_Main);
}

// "Saját számla letöltés": the number asked, the invoice downloaded and
// shown in the invoice list.
void pirelSajatSzamla() {
    QString number;
    if (!bekerSzoveg(QStringLiteral("Számlaszám"),
                     QStringLiteral("Add meg a számlaszámot pontosan!"), number, true, -1))
        return;
    number = number.trimmed();
    if (number.isEmpty())
        return;
    const Result<int> szla = pirelSajatSzamlaLetolt(number);
    if (!szla.ok()) {
        msgError(szla.error(), frm_Main);
        return;
    }
    if (szla.value() > 0) {
        frm_Main->lists().Frissit();
        frm_Main->lists().relocate(ViewSzla, szla.value());
    }
}

// "Adószám" on the selected customer: confirmed, or why not; the list is
// shown again when the billing address changed.
void pirelAdoszam() {
    const int ugyfel = currentKeyIn(ViewVevo);
    if (ugyfel <= 0)
        return;
    const Result<bool> checked = pirelAdoszamParancs(ugyfel);
    if (!checked.ok()) {
        adoszamHibaMutat(checked.error(), frm_Main);
        return;
    }
    msgInfo(pirelAdoszamRendben(), frm_Main);
    if (checked.value())
        frm_Main->lists().Frissit();
}

void registerOnlineCommands() {
    registerMainCommand(ActionId::PirelCurlEllenoriz, [] {
        if (const Result<void> checked = pirelCurlEllenoriz(); !checked.ok())
            msgError(checked.error());
    });
    registerMainCommand(ActionId::PirelStatuszLekerdez, pirelStatuszEgy);
    registerMainCommand(ActionId::PirelKuldendoKuld, [] { pirelKuldendoEgy(); });
    registerMainCommand(ActionId::aPirel, pirelFeltolt);
    registerMainCommand(ActionId::aPirelStatusz, pirelStatusz);
    registerMainCommand(ActionId::aDokuNez, [] { dokuNezAblak(frm_Main); });
    registerMainCommand(ActionId::aVestora, [] {
        const int szla = currentKeyIn(ViewSzla);
        if (szla <= 0)
            return;
        const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
        if (!d.ok()) {
            msgError(d.error(), frm_Main);
            return;
        }
        const int ugyfel = d.value() ? d.value()->customer : 0;
        if (const int level = levelSzovegValasztId(-1, true); level > 0)
            szlaVestoraKuld(ugyfel, szla, level, true, frm_Main);
    });
    registerMainCommand(ActionId::aVestoraOsszes, vestoraOsszes);
    registerMainCommand(ActionId::aMaganszemely, [] {
        if (const int ugyfel = currentKeyIn(ViewVevo); ugyfel > 0) {
            masterdata::UgyfelStore().togglePrivatePerson(ugyfel);
            frm_Main->lists().Frissit();
        }
    });
    registerMainCommand(ActionId::aPirelEredmeny, [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            pirelEredmenyAblak(szla, frm_Main);
    });
    registerMainCommand(ActionId::aPirelBejovo, pirelBejovo);
    registerMainCommand(ActionId::aSajatSzamla, pirelSajatSzamla);
    registerMainCommand(ActionId::aAdoszam, pirelAdoszam);
}

// "Mentés .szla állományba": the current document's interchange file, under
// the name "sz-" + its number (characters a file name cannot hold become
// "-", so the name stays in the chosen folder).
void saveInterchangeFile() {
    const int szla = currentKeyIn(ViewSzla);
    if (szla <= 0)
        return;
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString number =
        frm_Main->lists().dataset(ViewSzla)->value(QStringLiteral("szlastr")).toString();
    number.replace(unsafe, QStringLiteral("-"));
    if (number.isEmpty() || number.startsWith(QLatin1Char('.')))
        number = QString::number(szla);
    const QString path = fajlMentesNev(
        frm_Main, QString(), QStringLiteral("sz-") + number + QStringLiteral(".szla"),
        QStringLiteral("szla"),
        {QStringLiteral("Szla állományok (*.szla)"), QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    const Result<void> written = szlaExportFajl(szla, path);
    if (!written.ok()) {
        msgError(written.error(), frm_Main);
        return;
    }
    msgInfo(QStringLiteral("File mentés kész: ") + path, frm_Main);
}

void registerExchangeCommands() {
    registerMainCommand(ActionId::aImport, [] {
        szlaImportAblak(frm_Main);
        frm_Main->lists().Frissit();
    });
    registerMainCommand(ActionId::aMentSzla, saveInterchangeFile);
    registerMainCommand(ActionId::SzlaImportFile,
                        [] { szlaImportFile(frm_Main->importFile(), frm_Main); });
}

} // namespace

void szolgaltatasokRegisztral() {
    startCommandRegistration();
    installMainDocumentOutput();
    registerOnlineCommands();
    registerExchangeCommands();
    munkaszamNyomtatok() = TMunkaszamNyomtatok{munkaszamListaNyomtat, munkaszamKoltsegNyomtat};
    inditokRegisztral();
    kimutatasInditokRegisztral();
}
