// Registers the higher libraries' functions the lower ones call, once at start.
#include "main_window/Szolgaltatasok.h"

#include "admin/BeallitForm.h"
#include "admin/Felhasznalo.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/PirelEredmenyAblak.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelLetolt.h"
#include "interfaces/PirelParancs.h"
#include "interfaces/ProgramDocumentOutput.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "interfaces/Vestora.h"
#include "main_window/Actions.h"
#include "main_window/Inditok.h"
#include "main_window/KimutatasInditok.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsVat.h"
#include "reports/MunkaszamNyomtat.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// The key of the current row of a view, or 0 when that view is not shown.
int currentKeyIn(int view) {
    if (frm_Main == nullptr || frm_Main->lists().currentView() != view)
        return 0;
    return frm_Main->lists().CurrentKey(view).toInt();
}

void registerOnlineCommands() {
    RegisterMainCommand(ActionId::PirelCurlEllenoriz, [] { PirelCurlEllenoriz(); });
    RegisterMainCommand(ActionId::PirelStatuszLekerdez, PirelStatuszEgy);
    RegisterMainCommand(ActionId::aPirel, [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            PirelFeltoltParancs(szla, frm_Main);
    });
    RegisterMainCommand(ActionId::aPirelStatusz, [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            PirelStatuszParancs(szla, frm_Main);
    });
    RegisterMainCommand(ActionId::aDokuNez, [] { DokuNezAblak(frm_Main); });
    RegisterMainCommand(ActionId::aVestora, [] {
        const int szla = currentKeyIn(ViewSzla);
        if (szla <= 0)
            return;
        const int ugyfel =
            SqlInt(QStringLiteral("SELECT ugyfel FROM szla WHERE szla = ?"), {szla}, 0);
        if (const int level = LevelSzovegValasztId(-1, true); level > 0)
            SzlaVestoraKuld(ugyfel, szla, level, true, frm_Main);
    });
    RegisterMainCommand(ActionId::aPirelEredmeny, [] {
        if (const int szla = currentKeyIn(ViewSzla); szla > 0)
            PirelEredmenyAblak(szla, frm_Main);
    });
    RegisterMainCommand(ActionId::aPirelBejovo, [] {
        QProgressBar* bar = frm_Main->progressBar();
        PirelBejovoParancs(
            frm_Main,
            [bar](int pos, int max) {
                bar->setVisible(max > 0);
                bar->setMaximum(max);
                bar->setValue(pos);
            },
            [] { frm_Main->lists().Frissit(); });
        bar->hide();
    });
    RegisterMainCommand(ActionId::aSajatSzamla, [] {
        if (const int szla = PirelSajatSzamlaParancs(frm_Main); szla > 0) {
            frm_Main->lists().Frissit();
            frm_Main->lists().relocate(ViewSzla, szla);
        }
    });
    RegisterMainCommand(ActionId::aAdoszam, [] {
        const int ugyfel = currentKeyIn(ViewVevo);
        if (ugyfel > 0 && PirelAdoszamParancs(ugyfel, frm_Main))
            frm_Main->lists().Frissit();
    });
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
    const QString path = FajlMentesNev(
        frm_Main, QString(), QStringLiteral("sz-") + number + QStringLiteral(".szla"),
        QStringLiteral("szla"),
        {QStringLiteral("Számla állományok (*.szla)"), QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    QString err;
    if (!SzlaExportFajl(szla, path, err))
        MsgError(err, frm_Main);
}

void registerExchangeCommands() {
    RegisterMainCommand(ActionId::aImport, [] {
        SzlaImportAblak(frm_Main);
        frm_Main->lists().Frissit();
    });
    RegisterMainCommand(ActionId::aMentSzla, saveInterchangeFile);
    RegisterMainCommand(ActionId::SzlaImportFile,
                        [] { SzlaImportFile(frm_Main->importFile(), frm_Main); });
}

} // namespace

void SzolgaltatasokRegisztral() {
    installProgramDocumentOutput();
    registerOnlineCommands();
    registerExchangeCommands();
    MunkaszamNyomtatok() = TMunkaszamNyomtatok{MunkaszamListaNyomtat, MunkaszamKoltsegNyomtat};
    InditokRegisztral();
    KimutatasInditokRegisztral();
}
