// Registers the higher libraries' functions the lower ones call, once at start.
#include "main_window/Szolgaltatasok.h"

#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/BeallitForm.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Felhasznalo.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/PirelFeltolt.h"
#include "interfaces/PirelParancs.h"
#include "interfaces/ProgramDocumentOutput.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "main_window/Actions.h"
#include "main_window/Inditok.h"
#include "main_window/KimutatasInditok.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsVat.h"
#include "reports/MunkaszamNyomtat.h"

#include <QFileDialog>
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

// The master-data pickers of the settings window.
void registerSettingsPickers() {
    BeallitValasztok() = TBeallitValasztok{
        [](int current, QString& name) { return FiztipValasztNev(current, true, false, name); },
        [](const QString& current) { return DevizaValasztKod(current, true, false); },
        [](int current, QString& name, QString& rate) {
            QString exempt;
            Decimal r;
            const int code = AfakodValaszt(current, true, exempt, name, r);
            rate = r.ToString(2);
            return code;
        },
        [](QString& name) {
            QString chosen;
            CikkValasztNev(QString(), name, 1, Beall.Alapvat, chosen);
            return chosen;
        }};
}

} // namespace

void SzolgaltatasokRegisztral() {
    installProgramDocumentOutput();
    SetTelephelyValaszto(TelephelyValasztId);
    // The customer forms' taxpayer query.
    PirelBejegyez();
    registerOnlineCommands();
    registerExchangeCommands();
    registerSettingsPickers();
    MunkaszamNyomtatok() = TMunkaszamNyomtatok{MunkaszamListaNyomtat, MunkaszamKoltsegNyomtat};
    InditokRegisztral();
    KimutatasInditokRegisztral();
}
