// The document store's daily send: the run over the day's documents and its window.
#include "interfaces/VestoraNapi.h"

#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "documents/data/DocumentLists.h"
#include "documents/data/DocumentStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/money/Amounts.h"
#include "foundation/money/Decimal.h"
#include "foundation/result/Result.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "interfaces/PirelHttp.h"
#include "interfaces/Vestora.h"
#include "interfaces/data/Dokumentum.h"
#include "interfaces/data/VestoraKuldes.h"
#include "master_data/TorzsLevelSzoveg.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <random>

namespace {

// The window's object name. It also names its list and its command set.
const QString kFormName = QStringLiteral("Tfrm_Vestora");

// A workstation that is gone leaves its claim; another one takes it over
// after this long without a word from it (at once when its connection to
// the same server is closed).
constexpr int kFoglalasLejarat = 600;

// Draws the ids value of each notification address uniformly from 0 to 2147483646, from a
// per-thread generator seeded once.
quint32 randomIds() {
    static thread_local std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<quint32>(0, 2147483646u)(gen);
}

// Records, with the row of its stored file, that the document reached the
// store and logs it; a failure (the unit it runs in undone) when the claim
// is no longer this run's: another workstation took the document over while
// this one was storing it. Taken tells the two failures apart.
Result<void> rogzit(int szla, const QString& jel, int dokumentum, bool& taken) {
    // taken is reset first, so the caller never sees a value from an earlier call.
    taken = false;
    // kesz refuses when the claim no longer carries this run's mark jel. The empty Failure then
    // undoes the transaction, including the stored-file row written in it.
    if (!vestoradata::KuldesStore().kesz(szla, jel, dokumentum)) {
        taken = true;
        return Failure();
    }
    // The log is written in the same unit, so if it fails, the mark and the row are undone too.
    return vestoraKuldesNaploz(szla);
}

// How the send of one document ended that did not fail.
enum class Kuldes {
    Kesz,   // it reached the store
    Atvett, // another workstation took it over meanwhile
};

// One document by FTP: its PDF copy (printed first when asked and missing)
// stored with its row; or the reason it was not.
Result<Kuldes> ftpKuld(const VestoraNapiSor& s, const VestoraFuttatas& f, const QString& jel) {
    // A document whose PDF name cannot be made fails before anything is printed.
    const Result<QString> named = szlaPdfNev(s.szla);
    if (!named.ok())
        return Failure(named.error());
    const QString& path = named.value();
    // Only the Ftp mode with printing asked for prints, and only when no copy exists yet.
    if (f.mod == VestoraMod::Ftp && f.nyomtat && !QFileInfo(path).isFile())
        documentOutput().szlaNyomtat(s.szla, true, true);
    // The Ftp mode waits pdfVarMs for the printer. The other mode checks once, since it sends only
    // copies made already.
    if (!vestoraFajlMegvan(path, f.mod == VestoraMod::Ftp ? f.pdfVarMs : 0))
        return Failure(QStringLiteral("nincs PDF másolata (%1).").arg(QFileInfo(path).fileName()));
    VestoraFajl fajl;
    fajl.ugyfel = s.ugyfel;
    fajl.szla = s.szla;
    fajl.ezszamla = true;
    fajl.leiras = s.leiras;
    fajl.path = path;
    bool taken = false;
    // The upload sends no notification (level false), does not wait because the file is already
    // there, and reports no progress. rogzit runs in the row's transaction with the new key.
    const Result<int> stored = vestoraFeltolt(
        fajl, false, 0, {}, [&](int key) { return rogzit(s.szla, jel, key, taken); });
    // taken is tested before the result, because a takeover also fails the upload. It counts as
    // skipped, not as an error.
    if (taken)
        return Kuldes::Atvett;
    if (!stored.ok())
        return Failure(stored.error());
    // Stored: the local copy is not needed any more.
    QFile::remove(path);
    return Kuldes::Kesz;
}

// One document through the store's web script with the run's letter text.
Result<Kuldes> webKuld(const VestoraNapiSor& s, const VestoraFuttatas& f, const QString& jel) {
    // The web script is called before anything is recorded. On failure, the claim is left for the
    // caller to mark with hiba.
    const Result<void> sent = vestoraWebKuld(s.szla, f.levelSzoveg);
    if (!sent.ok())
        return Failure(sent.error());
    bool taken = false;
    const Result<void> logged = db::runTransactionResult(
        QStringLiteral("a küldés naplózása"), [&] { return rogzit(s.szla, jel, 0, taken); });
    if (taken)
        return Kuldes::Atvett;
    if (!logged.ok())
        return Failure(logged.error());
    return Kuldes::Kesz;
}

} // namespace

QList<VestoraNapiSor> vestoraNapiSorok(const QDate& day) {
    QList<VestoraNapiSor> out;
    // Each of the day's documents becomes a send row: key, customer, number text, and kind name as
    // the description.
    for (const docdata::DocumentRef& d : docdata::DocumentStore().storeUploadsOn(day))
        out << VestoraNapiSor{d.key, d.customer, d.numberText, d.kindName};
    return out;
}

VestoraEredmeny vestoraKuldes(const QList<VestoraNapiSor>& sorok, const VestoraFuttatas& f) {
    VestoraEredmeny out;
    // A fresh mark for each run. Claims, completions and errors are all tied to it, so this run's
    // claims can be told from another workstation's.
    const QString jel = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int max = int(sorok.size());
    int pos = 0;
    for (const VestoraNapiSor& s : sorok) {
        // The stop request is checked only before each document, so a document under way is
        // finished first.
        if (f.leall && f.leall()) {
            out.leallitva = true;
            break;
        }
        // Progress counts from 1 to max, including documents that are later skipped.
        if (f.haladas)
            f.haladas(++pos, max);
        // Messages name the document by its number text, or by its key when the text is empty.
        const QString name = s.szlastr.isEmpty() ? QString::number(s.szla) : s.szlastr;
        // Only the PDF copies are made: nothing is sent, nothing claimed.
        if (f.mod == VestoraMod::Ftp && !f.ftp) {
            // These documents count neither as sent nor as skipped; only a failure to name the
            // path is reported.
            const Result<QString> path = szlaPdfNev(s.szla);
            if (!path.ok())
                out.hibak << name + QStringLiteral(": ") + path.error();
            else if (f.nyomtat && !QFileInfo(path.value()).isFile())
                documentOutput().szlaNyomtat(s.szla, true, true);
            continue;
        }
        // Only the copies made already are sent: a document without one waits.
        if (f.mod == VestoraMod::Meglevo) {
            const Result<QString> path = szlaPdfNev(s.szla);
            if (!path.ok()) {
                out.hibak << name + QStringLiteral(": ") + path.error();
                continue;
            }
            // A missing copy counts as skipped and takes no claim, so a later run can send it once
            // the copy exists.
            if (!QFileInfo(path.value()).isFile()) {
                ++out.kihagyva;
                continue;
            }
        }
        // A refused claim counts as skipped. The expiry lets a claim left by a workstation that is
        // gone be taken over later.
        if (!vestoradata::KuldesStore().foglal(s.szla, jel, kFoglalasLejarat)) {
            ++out.kihagyva;
            continue;
        }
        QString err;
        try {
            const Result<Kuldes> sent =
                f.mod == VestoraMod::Web ? webKuld(s, f, jel) : ftpKuld(s, f, jel);
            if (sent.ok()) {
                // A takeover during the send counts as skipped, like a refused claim.
                if (sent.value() == Kuldes::Atvett)
                    ++out.kihagyva;
                else
                    ++out.kuldve;
                continue;
            }
            err = sent.error();
        } catch (const SqlError& e) {
            // SQL errors from recording become the document's error text instead of ending the
            // run.
            err = e.message();
        }
        // A failure that carries no text still gets a line of its own.
        if (err.isEmpty())
            err = QStringLiteral("ismeretlen hiba.");
        out.hibak << name + QStringLiteral(": ") + err;
        try {
            // The error is stored against this run's claim, and the loop moves on to the next
            // document.
            vestoradata::KuldesStore().hiba(s.szla, jel, err);
        } catch (const SqlError&) {
            // The claim runs out by itself; the document is sent next time.
        }
    }
    // The pair (0, 0) hides the window's progress bar.
    if (f.haladas)
        f.haladas(0, 0);
    return out;
}

VestoraEredmeny vestoraLevelek(const std::function<void(int, int)>& haladas) {
    VestoraEredmeny out;
    vestoradata::DokumentumStore store;
    // The last key is read before the due list. markProcessedUpTo therefore covers only documents
    // that existed when the run began.
    const int last = store.lastKey();
    const QString base = vestoradata::beallitasOlvas().betoltphp;
    const QList<int> keys = store.lettersDue();
    int pos = 0;
    for (int key : keys) {
        if (haladas)
            haladas(++pos, int(keys.size()));
        // A letter that cannot be claimed counts as skipped.
        if (!store.claimLetter(key)) {
            ++out.kihagyva;
            continue;
        }
        const QString url = vestoraErtesitoUrl(base, key, randomIds());
        // With no address, no request is made. An empty answer stands in its place so the check
        // below treats it as a failure.
        const PirelHttpValasz r = url.isEmpty() ? PirelHttpValasz{} : pirelGet(url, 10000, 30000);
        // A bad address, a transport failure or a status of 400 or more marks the letter as
        // failed. The key is padded to seven digits, so 42 gives '0000042'.
        if (url.isEmpty() || !r.complete || r.status >= 400) {
            store.letterFailed(key);
            out.hibak << QStringLiteral("%1: %2").arg(
                QString::number(key).rightJustified(7, QLatin1Char('0')),
                url.isEmpty() ? QStringLiteral("a Vestora címe nincs jól beállítva.")
                              : QStringLiteral("a Vestora nem válaszol."));
            continue;
        }
        ++out.kuldve;
    }
    // This runs after the loop whatever each letter's outcome; failures were recorded one by one
    // above.
    store.markProcessedUpTo(last);
    if (haladas)
        haladas(0, 0);
    return out;
}

// ---- the window ----

Tfrm_Vestora::Tfrm_Vestora(const QDate& day, QWidget* parent) : QDialog(parent), day_(day) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Vestora"));
    list_ = new TListDataset(kFormName, docdata::storeUploadLines(), QStringLiteral("szla"),
                             QStringLiteral("szla"), this);
    // Only documents issued on the chosen day are listed, with the date passed as a bound value.
    list_->setSearch(SqlCond{QStringLiteral("(szla.dat_kiadva = ?)"), {day}});
    list_->setColumns(
        {{QStringLiteral("szla"), QStringLiteral("Gépi kód"), 0.15},
         {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.15},
         {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.40},
         {QStringLiteral("netto"), QStringLiteral("Nettó"), 0.15, 0, TColKind::Money},
         {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.15, 0, TColKind::Money}},
        44);
    // Money columns use the configured money format.
    list_->setFormats(Beall.Formatft, QString());
    list_->setMarkedColumn(0);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    // While a run goes on the commands wait; Esc stops the run.
    bar->addActions(addFormCommands(
        this, kFormName,
        {
            {"a1", "PDF generálás", QKeySequence(),
             unlessBusy(running_, [this] { PdfGeneralas(); })},
            {"a3", "Levelek küldése", QKeySequence(), unlessBusy(running_, [this] { Levelek(); })},
            {"aFtpFeltolt", "FTP feltöltés", QKeySequence(),
             unlessBusy(running_, [this] { FtpFeltoltes(); })},
            {"aFrissit", "Frissít", QKeySequence(Qt::Key_F5),
             unlessBusy(running_, [this] { Frissit(); })},
            {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape),
             [this] {
                 // Esc during a run asks the run to stop instead of closing the window.
                 if (running_)
                     Leallit();
                 else
                     accept();
             }},
        }));
    // The old way's steps are not reachable in the new one.
    const bool regi = !Beall.Ujvestora;
    // The old way's steps are both hidden and disabled, so they cannot be triggered at all.
    action(QStringLiteral("a1"))->setVisible(regi);
    action(QStringLiteral("a1"))->setEnabled(regi);
    action(QStringLiteral("aFtpFeltolt"))->setVisible(regi);
    action(QStringLiteral("aFtpFeltolt"))->setEnabled(regi);
    layout->addWidget(bar);

    auto* row = new QHBoxLayout;
    nyomtat_ = new QCheckBox(QStringLiteral("Számlák nyomtatása"), this);
    nyomtat_->setObjectName(QStringLiteral("CbNyomtat"));
    // Both boxes start checked. PdfGeneralas reads them only when it starts a run.
    nyomtat_->setChecked(true);
    ftp_ = new QCheckBox(QStringLiteral("FTP"), this);
    ftp_->setObjectName(QStringLiteral("CbFtp"));
    ftp_->setChecked(true);
    nyomtat_->setVisible(regi);
    ftp_->setVisible(regi);
    row->addWidget(nyomtat_);
    row->addWidget(ftp_);
    row->addStretch(1);
    stop_ = new QPushButton(QStringLiteral("Leállítás"), this);
    stop_->setObjectName(QStringLiteral("BtnLeallit"));
    // The stop button is enabled only while Futtat runs.
    stop_->setEnabled(false);
    connect(stop_, &QPushButton::clicked, this, &Tfrm_Vestora::Leallit);
    row->addWidget(stop_);
    layout->addLayout(row);

    grid_ = listGrid(list_, this);
    layout->addWidget(grid_, 1);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    // Haladas shows the bar while a run reports a positive maximum.
    bar_->hide();
    layout->addWidget(bar_);
    auto* status = new QStatusBar(this);
    count_ = new QLabel(status);
    tarhely_ = new QLabel(status);
    tarhely_->setObjectName(QStringLiteral("VestoraTarhely"));
    status->addWidget(count_);
    status->addWidget(tarhely_);
    layout->addWidget(status);
    connect(list_, &TListDataset::currentChanged, this,
            [this](int r) { count_->setText(recCountText(list_->rowCount(), r + 1)); });
    resize(800, 500);
    applyFontSize(this);
    // Opens the list and fills the status line at once.
    Frissit();
}

QAction* Tfrm_Vestora::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void Tfrm_Vestora::Frissit() {
    // The first call opens the dataset; later calls refresh it.
    if (list_->isOpen())
        list_->refresh();
    else
        list_->open();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(std::max(0, list_->current()), 0));
    // The position counts from 1; an empty list shows 0.
    count_->setText(
        recCountText(list_->rowCount(), list_->rowCount() > 0 ? list_->current() + 1 : 0));
    // The total size of the stored files, in the grouped number format.
    tarhely_->setText(
        QStringLiteral("Teljes tárhely felhasználás: ") +
        formatFloatDelphi(QStringLiteral("### ### ##0"),
                          Decimal::fromUnits(vestoradata::DokumentumStore().totalSize(), 0)));
}

void Tfrm_Vestora::reject() {
    // Closing during a run stops it after the document being sent.
    if (running_) {
        Leallit();
        return;
    }
    QDialog::reject();
}

void Tfrm_Vestora::Haladas(int pos, int max) {
    // A maximum of 0, as sent at the end of a run, hides the bar.
    bar_->setVisible(max > 0);
    // At least 1, since a bar with both bounds at 0 shows a busy indicator instead of a value.
    bar_->setMaximum(std::max(1, max));
    bar_->setValue(pos);
    // Lets the window repaint and lets the stop button be clicked during the run.
    QCoreApplication::processEvents();
}

// Runs one pass over the day's documents. running_ holds the other commands off until the pass
// ends, even when it throws.
void Tfrm_Vestora::Futtat(VestoraFuttatas f) {
    running_ = true;
    stopAsked_ = false;
    stop_->setEnabled(true);
    // The window's own progress and stop callbacks replace whatever the caller set.
    f.haladas = [this](int pos, int max) { Haladas(pos, max); };
    f.leall = [this] {
        // Events are handled first, so a click on the stop button is seen before stopAsked_ is
        // read.
        QCoreApplication::processEvents();
        return stopAsked_;
    };
    VestoraEredmeny r;
    try {
        const QList<VestoraNapiSor> sorok = vestoraNapiSorok(day_);
        // In web mode the title shows how many documents the day has.
        if (f.mod == VestoraMod::Web)
            setWindowTitle(QString::number(sorok.size()));
        r = vestoraKuldes(sorok, f);
    } catch (...) {
        running_ = false;
        stop_->setEnabled(false);
        bar_->hide();
        throw;
    }
    running_ = false;
    stop_->setEnabled(false);
    bar_->hide();
    // The list is refreshed before the summary is shown, so it reflects the run.
    Frissit();
    Kesz(r);
}

void Tfrm_Vestora::Kesz(const VestoraEredmeny& r) {
    // When errors exist, they are listed under the counts and shown as an error message instead of
    // an information message.
    QString text =
        r.leallitva ? QStringLiteral("A küldés leállítva.") : QStringLiteral("Küldések kész.");
    text += QStringLiteral("\r\nElküldve: %1, korábban vagy másik gépen küldve: %2.")
                .arg(r.kuldve)
                .arg(r.kihagyva);
    if (r.hibak.isEmpty()) {
        msgInfo(text, this);
        return;
    }
    msgError(text +
                 QStringLiteral("\r\nEzek nem kerültek a Vestorába, a következő küldés újra "
                                "próbálja:\r\n") +
                 r.hibak.join(QStringLiteral("\r\n")),
             this);
}

void Tfrm_Vestora::PdfGeneralas() {
    VestoraFuttatas f;
    // In Ftp mode with FTP unchecked, only PDFs are made. Otherwise they are also uploaded,
    // printed first if the box asks.
    f.mod = VestoraMod::Ftp;
    f.nyomtat = nyomtat_->isChecked();
    f.ftp = ftp_->isChecked();
    Futtat(f);
}

void Tfrm_Vestora::FtpFeltoltes() {
    VestoraFuttatas f;
    // Sends only PDF copies that already exist, with no printing and no waiting.
    f.mod = VestoraMod::Meglevo;
    Futtat(f);
}

void Tfrm_Vestora::Levelek() {
    if (Beall.Ujvestora) {
        // The new way needs a letter text; choosing none ends here.
        const int level = levelSzovegValasztId(-1, true);
        if (level <= 0)
            return;
        VestoraFuttatas f;
        f.mod = VestoraMod::Web;
        f.levelSzoveg = level;
        Futtat(f);
        return;
    }
    // The old way runs the letters directly. vestoraLevelek takes no stop callback, so the run
    // goes through every due letter.
    running_ = true;
    VestoraEredmeny r;
    try {
        r = vestoraLevelek([this](int pos, int max) { Haladas(pos, max); });
    } catch (...) {
        running_ = false;
        bar_->hide();
        throw;
    }
    running_ = false;
    bar_->hide();
    // The title shows how many letters were handled in all.
    setWindowTitle(QString::number(r.kuldve + r.kihagyva + int(r.hibak.size())));
    Kesz(r);
}

void vestoraNapiKuldes(const QDate& day, QWidget* parent) {
    // Modal: the call returns once the window is closed.
    Tfrm_Vestora w(day, parent);
    w.exec();
}
