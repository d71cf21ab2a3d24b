// Launchers of the main window's menus: every code table, the system windows, the salesmen
// list, the data load, the help and the web interface open through their menu command.
#include "main_window/Inditok.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/dialogs/InpIdoszak.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/i18n/QtForditas.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/transfer/CsvTransfer.h"
#include "main_window/ActionIds.h"
#include "main_window/Verzio.h"
#include "reports/CsomagolasNyomtat.h"
#include "reports/Kontir.h"

#include "admin/Adatbazis.h"
#include "admin/Felhasznalo.h"
#include "admin/Forditas.h"
#include "admin/SqlLekerdezes.h"
#include "interfaces/As400.h"
#include "interfaces/BankBetolt.h"
#include "interfaces/DymoUgyf.h"
#include "interfaces/Gls.h"
#include "interfaces/Konyveles.h"
#include "interfaces/NavEllenor.h"
#include "interfaces/OptiBetoltes.h"
#include "interfaces/Ptgszlah.h"
#include "interfaces/Rlb60.h"
#include "interfaces/TorzsFrissit.h"
#include "interfaces/Unas.h"
#include "main_window/Actions.h"
#include "main_window/ListController.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "main_window/Sugo.h"
#include "master_data/Afakulcs.h"
#include "master_data/CikkSulyAblak.h"
#include "master_data/CikkszamJavit.h"
#include "master_data/ToroltCikk.h"
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsBank.h"
#include "master_data/TorzsCsomanyag.h"
#include "master_data/TorzsCsvExp.h"
#include "master_data/TorzsEPR.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsFuvaros.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsMunkaszam.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzlaTip.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsUzletkoto.h"
#include "master_data/TorzsVat.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/TorzsZaradek.h"
#include "master_data/Torzsadat.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A code table changed by upkeep may be shown in the list (units, groups):
// the list is read again, staying on its row.
void refreshShownList() {
    // With no main window yet there is no list to read again.
    if (frm_Main != nullptr)
        frm_Main->lists().Frissit();
}

// The item the item list shows as current; empty when another list is shown.
QString currentItem() {
    // Only the item list has a current item, so every other view gives an empty text.
    if (frm_Main == nullptr || frm_Main->lists().currentView() != ViewCikk)
        return QString();
    return varStrDef(frm_Main->lists().currentKey(ViewCikk), QString());
}

// The customer of the current row: the customer list's, or the document's
// in a document list; 0 elsewhere.
int currentCustomer() {
    if (frm_Main == nullptr)
        return 0;
    TListController& l = frm_Main->lists();
    const int v = l.currentView();
    if (v == ViewVevo)
        return l.currentKey(ViewVevo).toInt();
    // A document view takes the customer from the "ugyfel" field of its current dataset row; a
    // view without a dataset falls through to 0.
    if (isDocView(v) && l.dataset(v) != nullptr)
        return l.dataset(v)->value(QStringLiteral("ugyfel")).toInt();
    return 0;
}

void openHelp() {
    sugoOldal(QStringLiteral("prgdocs/index.php?prg=5"), frm_Main);
}

// A new e-mail to the maker's support; only a plain address is used.
void mailSupport() {
    static const QRegularExpression plain(QStringLiteral("^[^@\\s?&/:]+@[^@\\s?&/:]+$"));
    const QString address = webSetting("Support");
    // An empty or missing setting fails the match as well, and the message names where the address
    // is set.
    if (!plain.match(address).hasMatch()) {
        msgError(QStringLiteral("Nincs beállítva a támogatás e-mail címe, ezért a levél nem "
                                "küldhető. A cím %1 adható meg.")
                     .arg(iniPlace("Support")),
                 frm_Main);
        return;
    }
    QUrl url(QStringLiteral("mailto:") + address);
    // The subject goes in as the URL's query, and FullyEncoded below percent-encodes it before the
    // link is started.
    url.setQuery(QStringLiteral("subject=Pennar program"));
    exeIndit(url.toString(QUrl::FullyEncoded), true, QString());
}

// The web interface is there only for a database on the maker's hosted
// server; its id is the owner row's.
void openWebInterface(bool copyId) {
    const QString server = webSetting("DbHost");
    // The database connection must point at the configured host, compared without regard to case;
    // an empty setting always refuses.
    if (server.isEmpty() || mainDb().hostName().compare(server, Qt::CaseInsensitive) != 0) {
        msgError(QStringLiteral("Ismeretlen szerver, csatlakozás nem lehetséges."), frm_Main);
        return;
    }
    // The id is the owner row's "sha" value, trimmed; no row or an empty value stops with the
    // support contacts.
    const QString id = sqlStr(QStringLiteral("SELECT sha FROM tulajdonos;"), QString()).trimmed();
    if (id.isEmpty()) {
        msgError(
            QStringLiteral("A webes felület azonosítója hiányzik. Hívja ügyfélszolgálatunkat (") +
                webSetting("Phone") + QStringLiteral("), vagy írjon a(z) ") +
                webSetting("Support") + QStringLiteral(" címre!"),
            frm_Main);
        return;
    }
    // aOnline2 only copies the id to the clipboard and opens nothing.
    if (copyId) {
        QGuiApplication::clipboard()->setText(id);
        return;
    }
    // The id is percent-encoded before it goes into the query of the page address.
    const QString url =
        makerPageUrl(webSetting("WebHost"), QStringLiteral("index.php?id=") +
                                                QString::fromLatin1(QUrl::toPercentEncoding(id)));
    // An empty address or a link that fails to open gives the same message, naming where the web
    // host is set.
    if (url.isEmpty() || !openWebLink(url))
        msgError(QStringLiteral("Nincs beállítva a webes felület címe, ezért az nem nyitható meg. "
                                "A cím %1 adható meg.")
                     .arg(iniPlace("WebHost")),
                 frm_Main);
}

// A text file to read, chosen in the main window's open dialog; empty when
// cancelled.
QString chooseTextFile() {
    QFileDialog dlg(frm_Main);
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setDirectory(fajlDialogusMappa());
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters({QStringLiteral("Szöveges állományok (*.txt *.csv *.tsv)"),
                        QStringLiteral("Minden file (*)")});
    // Cancelling or ending with no selected file gives an empty path, which every caller treats as
    // stop.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Updates or inserts the rows of a table from a delimited file, matched by
// a key column; the import checks both names against the catalogue.
void dataLoad() {
    QString table, key;
    // Cancelling either prompt ends the load before any file is asked for.
    if (!inpString(QStringLiteral("Tábla neve"), QStringLiteral("Add meg a tábla nevét:"), table))
        return;
    if (!inpString(QStringLiteral("Kulcs neve"), QStringLiteral("Add meg a kulcs mező nevét:"),
                   key))
        return;
    if (const QString file = chooseTextFile(); !file.isEmpty()) {
        // A failed import says why; the table is as it was.
        const Result<void> imported = csvImportKey(file, key.trimmed(), table.trimmed());
        if (!imported.ok()) {
            msgError(imported.error(), frm_Main);
            return;
        }
    }
    msgInfo(QStringLiteral("Kész."), frm_Main);
}

// The AS400 receiver: the file chosen, loaded whole or not at all.
void as400Receiver() {
    const QString file = chooseTextFile();
    if (file.isEmpty())
        return;
    // On success the result holds the number of records loaded, which the message shows.
    const Result<int> n = as400Fogad(file);
    if (!n.ok())
        msgError(n.error(), frm_Main);
    else
        msgInfo(QStringLiteral("Az AS400 állomány betöltve: %1 rekord.").arg(n.value()), frm_Main);
}

// The tax-audit export of a period: from one month back to today, by the
// server's date.
void navByDate() {
    const QDate server = serverDate();
    // Without a valid server date the local date is used.
    QDate to = server.isValid() ? server : QDate::currentDate();
    // The default period runs from monthBack of the end date up to that date, and the user may
    // change both ends.
    QDate from = monthBack(to);
    if (!inpPeriod(from, to))
        return;
    // In date mode the two number bounds are passed as -1 and the flag is true.
    navEllenorAblak(-1, -1, true, from, to, frm_Main);
}

// The tax-audit export of a range of running invoice numbers.
void navByNumber() {
    // The prompts start from the first and last numbers already used.
    const docdata::KeyRange used = docdata::DocumentStore().numbersUsed();
    int first = used.first;
    int last = used.last;
    if (!inpInt(QStringLiteral("Első számla"),
                QStringLiteral("Add meg az első számla számát betűjel nélkül!"), first))
        return;
    if (!inpInt(QStringLiteral("Utolsó számla"),
                QStringLiteral("Add meg az utolsó számla számát betűjel nélkül!"), last))
        return;
    const QDate server = serverDate();
    const QDate today = server.isValid() ? server : QDate::currentDate();
    // In number mode the flag is false and both dates are today's.
    navEllenorAblak(first, last, false, today, today, frm_Main);
}

} // namespace

const QList<TInditoSor>& inditoTabla() {
    // The table is built once, on the first call, and each row pairs an action id with the
    // function that opens its window.
    static const QList<TInditoSor> table = {
        {ActionId::aMe,
         [] {
             QString unit;
             // The code-table pickers are opened for upkeep with an empty preset and false; the
             // value they fill in is dropped.
             meValaszt(QString(), false, unit);
         }},
        {ActionId::aTorzsVtsz,
         [] {
             QString code;
             vtszValaszt(QString(), false, code);
         }},
        {ActionId::aValuta, [] { devizaValasztKod(QString(), false, false); }},
        {ActionId::aTorzsBank,
         [] {
             TBank bank;
             bankValaszt(false, bank);
         }},
        {ActionId::aOrszag, [] { orszagValaszt(QString(), false); }},
        {ActionId::aAfakod, [] { afakodValasztKod(-1, false); }},
        {ActionId::aFuvaros, [] { fuvarosValasztId(-1, true); }},
        {ActionId::aCsoportok,
         [] {
             // Groups and the other generic code tables share one picker, told apart by table name
             // and caption.
             torzsadatValasztId(0, false, QStringLiteral("csoport"), QStringLiteral("Csoport"));
         }},
        {ActionId::aLevelSzoveg, [] { levelSzovegValasztId(-1, false); }},
        {ActionId::aSzarmazas,
         [] {
             QString key;
             torzsadatStrValasztKod(QString(), false, QStringLiteral("szarmazas"),
                                    QStringLiteral("Származás"), QString(), false, key);
         }},
        {ActionId::aKategoria,
         [] {
             QString key;
             torzsadatStrValasztKod(QString(), false, QStringLiteral("kategoria"),
                                    QStringLiteral("Termék kategória"), QString(), false, key);
         }},
        {ActionId::aFiztip, [] { fiztipValasztId(-1, false, false); }},
        {ActionId::aSzlaTip,
         [] {
             QString kind;
             szlaTipValaszt(QString(), false, kind);
         }},
        {ActionId::aZaradekok,
         [] {
             QString clause;
             zaradekValaszt(QString(), false, clause);
         }},
        {ActionId::aTelephely, [] { telephelyValasztId(-1, false); }},
        {ActionId::aAdoszamok, [] { adoszamValasztKod(QString(), false); }},
        {ActionId::aUzletkoto, [] { uzletkotoValasztId(-1, false); }},
        {ActionId::aFelhasznalo, [] { felhasznaloLista(frm_Main); }},
        {ActionId::aAdatbazis,
         [] {
             QString chosen;
             adatbazisLista(true, false, chosen, frm_Main);
         }},
        {ActionId::aNyelv, [] { forditasSzerkeszt(frm_Main); }},
        {ActionId::aSQL, [] { sqlLekerdezes(frm_Main); }},
        {ActionId::aToroltCikk, [] { toroltCikkAblak(frm_Main); }},
        {ActionId::aAfakulcs, [] { afakulcsAblak(frm_Main); }},
        {ActionId::aCikkJavit, [] { cikkszamJavitAblak(frm_Main); }},
        {ActionId::aAdatbetolt, dataLoad},
        {ActionId::aNav1, navByDate},
        {ActionId::aNav2, navByNumber},
        {ActionId::aKulcs, [] { kulcsAblak(frm_Main); }},
        {ActionId::aNovitax, [] { novitaxAblak(frm_Main); }},
        {ActionId::aRLB60, [] { rlb60Ablak(frm_Main); }},
        {ActionId::aDymoUgyf, [] { dymoUgyfAblak(currentCustomer(), frm_Main); }},
        {ActionId::aGLS, [] { glsAblak(frm_Main); }},
        {ActionId::aPtgSzlaH, [] { ptgSzlahAblak(frm_Main); }},
        {ActionId::aAS400, as400Receiver},
        {ActionId::aCikktorzsFrissit, [] { cikktorzsFrissitAblak(frm_Main); }},
        {ActionId::aUgyfelFrissit, [] { ugyfelFrissitAblak(frm_Main); }},
        {ActionId::aOpti, [] { optiBetoltesAblak(frm_Main); }},
        {ActionId::aUnas, [] { unasAblak(frm_Main); }},
        {ActionId::aOTP, [] { bankBetoltAblak(frm_Main); }},
        {ActionId::aSugo, openHelp},
        {ActionId::aFontos, [] { openDocumentation(frm_Main); }},
        {ActionId::aLevel, mailSupport},
        {ActionId::aHonlap, [] { openMakerPage(QString(), frm_Main); }},
        {ActionId::aOnline1, [] { openWebInterface(false); }},
        {ActionId::aOnline2, [] { openWebInterface(true); }},
        {ActionId::aCsomAnyag, [] { csomanyagValasztId(-1, false, frm_Main); }},
        {ActionId::aCsomanyagCikk, [] { cikkCsomAblak(currentItem(), frm_Main); }},
        {ActionId::aEPR,
         [] {
             QString code;
             eprDijkatValaszt(QString(), false, code, frm_Main);
         }},
        {ActionId::aEPRCikkhez, [] { cikkEprAblak(currentItem(), frm_Main); }},
        {ActionId::aEPRKimutatas, [] { cikkCsomNyomAblak(frm_Main); }},
        {ActionId::aCsv, [] { csvExpLista(frm_Main); }},
        {ActionId::aMunkaszam,
         [] {
             QString job;
             munkaszamValaszt(QString(), false, -1, job, frm_Main);
         }},
        {ActionId::aKontir,
         [] {
             QString job;
             // The costing window opens only when a job number was chosen in the picker.
             if (!munkaszamValaszt(QString(), true, -1, job, frm_Main).isEmpty())
                 munkaszamBekerules(job, frm_Main);
         }},
    };
    return table;
}

void inditokRegisztral() {
    for (const TInditoSor& sor : inditoTabla()) {
        // Each wrapper keeps its own copy of the opener, so the registered handler does not refer
        // back into the table.
        const TCommandFn open = sor.open;
        registerMainCommand(sor.action, [open] {
            open();
            // After every launcher the shown list is read again, since upkeep may have changed
            // rows it displays.
            refreshShownList();
        });
    }
}
