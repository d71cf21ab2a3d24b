// The document store client: upload of one file, its notification, the browser and deletion.
#include "interfaces/Vestora.h"

#include "documents/DocumentOutput.h"
#include "documents/Kozos.h"
#include "exports/Hatarolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/transfer/FtpFeltolt.h"
#include "interfaces/PirelHttp.h"
#include "interfaces/data/VestoraKuldes.h"
#include "reports/SzlaNyomtat.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QTime>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <random>

namespace {

// Object names of the two dialogs. They also name the browser's list and command set, and Feltolt
// builds its LastAction text from them.
const QString kFeltoltName = QStringLiteral("Tfrm_DokuFeltolt");
const QString kNezName = QStringLiteral("Tfrm_DokuNez");

// Draws the ids value of a notification address uniformly from 0 to 2147483646. Each thread seeds
// its own generator once from std::random_device.
quint32 randomIds() {
    static thread_local std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<quint32>(0, 2147483646u)(gen);
}

// Builds the FTP target from the stored settings. withFolder adds the store's folder mappa. Both
// the upload and the delete pass true, so a file is deleted from the folder it was sent to.
TFtpCel cel(const vestoradata::Beallitas& b, bool withFolder) {
    return TFtpCel{b.host, b.user, b.password, withFolder ? b.mappa : QString()};
}

} // namespace

// Checks for the file about every 50 ms and handles pending events between checks, so the window
// stays responsive. A waitMs of 0 gives a single check, because the deadline has then already
// expired.
bool vestoraFajlMegvan(const QString& path, int waitMs) {
    QDeadlineTimer deadline(waitMs);
    while (!QFileInfo(path).isFile()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

// The store's FTP address stays out of the messages.
QString vestoraRejtett(const QString& message, const vestoradata::Beallitas& b) {
    QString msg = message;
    // Every occurrence of the host and of the password is replaced. A setting that is empty is
    // left alone.
    if (!b.host.isEmpty())
        msg.replace(b.host, QStringLiteral("a Vestora kiszolgálója"));
    if (!b.password.isEmpty())
        msg.replace(b.password, QStringLiteral("***"));
    return msg;
}

QString vestoraErtesitoUrl(const QString& betoltphp, int dokumentum, quint32 ids) {
    // Worked example: a base ending in 'betoltes.php?x=1', key 42 and ids 7 gives
    // '...csakemil.php?dokumentum=42&ids=7'. The rename runs before the cut, so a 'betoltes'
    // inside the old query goes away with it.
    QString base = betoltphp.trimmed();
    base.replace(QStringLiteral("betoltes"), QStringLiteral("csakemil"), Qt::CaseInsensitive);
    if (const qsizetype q = base.indexOf(QLatin1Char('?')); q >= 0)
        base.truncate(q);
    // StrictMode rejects a malformed base instead of correcting it, so such a base ends in the
    // empty result. The returned text is the trimmed base itself, not the parsed form.
    const QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return base + QStringLiteral("?dokumentum=") + QString::number(dokumentum) +
           QStringLiteral("&ids=") + QString::number(ids);
}

Result<int> vestoraFeltolt(const VestoraFajl& f, bool level, int waitMs,
                           const std::function<void(int)>& progressStep,
                           const std::function<Result<void>(int)>& sameUnit) {
    // step hides whether a progress callback was given. Its numbers 1 to 6 match the upload
    // dialog's bar range of 0 to 6.
    auto step = [&](int n) {
        if (progressStep)
            progressStep(n);
    };
    // A missing file fails here, before any setting is read or anything is sent.
    if (!vestoraFajlMegvan(f.path, waitMs))
        return Failure(QStringLiteral("File nem létezik: \r\n") + f.path);
    const QFileInfo info(f.path);
    step(1);
    const vestoradata::Beallitas b = vestoradata::beallitasOlvas();
    step(2);
    // An empty host stops the upload before the FTP client is called.
    if (b.host.isEmpty())
        return Failure(QStringLiteral("A Vestora FTP kiszolgálója nincs beállítva."));
    step(3);
    // The row is written only after the whole file arrived: no row ever
    // names a file the store does not have.
    const Result<void> sent = ftpFeltolt(cel(b, true), f.path);
    // Messages from the FTP client may contain the host or the password, so they pass through
    // vestoraRejtett. No row is written in this case.
    if (!sent.ok())
        return Failure(vestoraRejtett(sent.error(), b));
    step(4);
    vestoradata::Dokumentum d;
    d.ugyfel = f.ugyfel;
    d.leiras = f.leiras;
    d.eredetifilenev = info.fileName();
    // The stored name is the local file name. vestoraTorol later deletes that same name on the
    // server.
    d.ujfilenev = info.fileName();
    d.teljesfilenev = info.absoluteFilePath();
    // The MIME type is guessed from the extension only; the file's content is not read.
    d.tipus = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    d.filemeret = info.size();
    d.szla = f.szla;
    d.mozgas = f.mozgas;
    d.ezszamla = f.ezszamla;
    d.ezmozgas = f.ezmozgas;
    // key is filled inside the transaction, so both sameUnit and the returned value get the new
    // row's key.
    int key = 0;
    const Result<void> recorded =
        db::runTransactionResult(QStringLiteral("a dokumentum rögzítése"), [&]() -> Result<void> {
            // An SqlError from the insert is not caught here. Feltolt turns it into a message.
            key = vestoradata::DokumentumStore().insert(d);
            // A failure from sameUnit is returned from the transaction body, so the inserted row
            // goes with whatever sameUnit wrote. The daily send relies on this when another
            // workstation took the document over.
            if (sameUnit)
                return sameUnit(key);
            return {};
        });
    if (!recorded.ok())
        return Failure(recorded.error());
    step(5);
    if (level) {
        // The store's answer page is not examined; a failed call is not an
        // error of the upload.
        const QString url = vestoraErtesitoUrl(b.betoltphp, key, randomIds());
        // An empty address skips the call silently. This happens when betoltphp gives no http or
        // https address.
        if (!url.isEmpty())
            pirelGet(url, 10000, 30000);
    }
    step(6);
    // On the dialog path this key becomes dokumentum_.
    return key;
}

Result<void> vestoraTorol(const vestoradata::Beallitas& b, const vestoradata::Dokumentum& d) {
    // In the folder the upload put it in.
    const Result<void> removed = ftpTorol(cel(b, true), d.ujfilenev);
    if (!removed.ok())
        return Failure(vestoraRejtett(removed.error(), b));
    vestoradata::DokumentumStore().remove(d.dokumentum);
    return {};
}

// ---- the upload dialog ----

Tfrm_DokuFeltolt::Tfrm_DokuFeltolt(const VestoraFajl& f, bool level, QWidget* parent)
    : QDialog(parent), fajl_(f) {
    // The object name is what the browser's kNezName counterpart and LastAction text build on for
    // this dialog.
    setObjectName(kFeltoltName);
    setWindowTitle(QStringLiteral("Vestora feltöltés"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QFileInfo(f.path).fileName(), this);
    name->setObjectName(QStringLiteral("LblFile"));
    layout->addWidget(name);
    level_ = new QCheckBox(QStringLiteral("E-mail küldés is"), this);
    level_->setObjectName(QStringLiteral("cbLevel"));
    // The box starts as the caller asked. Feltolt reads it only when OK is pressed, so the user
    // can change it first.
    level_->setChecked(level);
    layout->addWidget(level_);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    // Six steps, one for each progressStep call in vestoraFeltolt.
    bar_->setRange(0, 6);
    bar_->setValue(0);
    layout->addWidget(bar_);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnMegsem"));
    // OK runs the upload instead of closing the dialog. Feltolt accepts only on success, so after
    // a failure the dialog stays open for another try.
    connect(ok, &QPushButton::clicked, this, &Tfrm_DokuFeltolt::Feltolt);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    applyFontSize(this);
}

void Tfrm_DokuFeltolt::Feltolt() {
    // Records which command ran last, before anything that can fail.
    LastAction = kFeltoltName + QStringLiteral(".BtnOK");
    Result<int> key = Failure();
    try {
        // Waits up to 3000 ms for the file and moves the bar at each step.
        key =
            vestoraFeltolt(fajl_, level_->isChecked(), 3000, [this](int n) { bar_->setValue(n); });
    } catch (const SqlError& e) {
        key = Failure(e.message());
    }
    if (!key.ok()) {
        // The bar is reset so that a retry starts from zero.
        bar_->setValue(0);
        msgError(key.error(), this);
        return;
    }
    // The key is kept for dokumentum() before the dialog closes as Accepted.
    dokumentum_ = key.value();
    accept();
}

int dokuFeltoltes(const VestoraFajl& f, bool level, QWidget* parent) {
    Tfrm_DokuFeltolt w(f, level, parent);
    // Any close other than a successful upload returns 0. szlaVestoraKuld treats 0 as nothing
    // stored.
    return w.exec() == QDialog::Accepted ? w.dokumentum() : 0;
}

Result<void> vestoraWebKuld(int szla, int levelSzoveg) {
    // The PDF copy is saved before the address is checked, so it exists even when the settings
    // stop the send.
    documentOutput().SzlaPdfMent(szla);
    const QUrl base(vestoradata::beallitasOlvas().betoltphp, QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Failure(QStringLiteral("a Vestora címe nincs jól beállítva."));
    // For szla 15 and letter text 3 at 14:05:09 the query reads
    // '?szla=15&levelszoveg=3&timestamp=140509'. Requests made in different seconds therefore have
    // different addresses.
    const QString url = base.toString() + QStringLiteral("?szla=") + QString::number(szla) +
                        QStringLiteral("&levelszoveg=") + QString::number(levelSzoveg) +
                        QStringLiteral("&timestamp=") +
                        QTime::currentTime().toString(QStringLiteral("hhmmss"));
    const PirelHttpValasz r = pirelGet(url, 10000, 30000);
    // Only a complete answer with a status under 400 counts as sent; the page itself is not read.
    if (!r.complete || r.status >= 400) {
        // The transport's text may name the store's address.
        return Failure(r.status >= 400 ? QStringLiteral("HTTP %1").arg(r.status)
                                       : QStringLiteral("a Vestora nem válaszol."));
    }
    return {};
}

Result<void> vestoraKuldesNaploz(int szla) {
    // Reading the customer's e-mail address can fail. Returning that failure makes the surrounding
    // transaction undo what was written in it.
    const Result<QString> email = szlaUgyfelEmil(szla);
    if (!email.ok())
        return Failure(email.error());
    // The entry is logged under Beall.Felhasznalo, to the address just read.
    vestoradata::kuldesNaploz(szla, true, Beall.Felhasznalo, email.value());
    return {};
}

namespace {

// Records in one unit that the document reached the store and logs it; the
// unit is undone, and why is shown, when the document cannot be read.
void kuldesRogzit(int szla, int dokumentum, QWidget* owner) {
    // Both send paths call this once the document has reached the store. dokumentum is 0 on the
    // web path, where no stored-file row exists.
    const Result<void> logged =
        db::runTransactionResult(QStringLiteral("a küldés naplózása"), [&]() -> Result<void> {
            // No run mark is passed here, unlike the daily send's rogzit, which passes its own.
            vestoradata::KuldesStore().kesz(szla, QString(), dokumentum);
            return vestoraKuldesNaploz(szla);
        });
    // A failure is only shown. The document has already reached the store, so nothing is retried.
    if (!logged.ok())
        msgError(logged.error(), owner);
}

} // namespace

void szlaVestoraKuld(int ugyfel, int szla, int levelSzoveg, bool level, QWidget* owner) {
    // Customers whose kellvestora does not read as yes are skipped without a message. A missing
    // customer row gives the empty default value.
    if (!isYes(sqlStr(QStringLiteral("SELECT kellvestora FROM ugyfel WHERE ugyfel = ?"), {ugyfel},
                      QString())))
        return;
    // Beall.Ujvestora picks the path: the store's web script, or a printed PDF uploaded over FTP.
    if (Beall.Ujvestora) {
        const Result<void> sent = vestoraWebKuld(szla, levelSzoveg);
        if (!sent.ok()) {
            msgError(QStringLiteral("Hiba a küldéskor: ") + sent.error(), owner);
            return;
        }
        // The web path has no stored-file row, so 0 is recorded as the document.
        kuldesRogzit(szla, 0, owner);
        return;
    }
    // The PDF printer may still be writing the file, so its path is waited for below, up to 5000
    // ms.
    documentOutput().szlaNyomtat(szla, true, true);
    const Result<QString> named = szlaPdfNev(szla);
    if (!named.ok()) {
        msgError(named.error(), owner);
        return;
    }
    const QString& path = named.value();
    if (!vestoraFajlMegvan(path, 5000)) {
        msgError(QStringLiteral("Valószínűleg nincs jól beállítva a PDF nyomtató."), owner);
        return;
    }
    VestoraFajl f;
    f.ugyfel = ugyfel;
    f.szla = szla;
    f.ezszamla = true;
    f.leiras = QStringLiteral("Számla");
    f.path = path;
    // Only an accepted upload dialog gives a positive key; cancelling records nothing.
    if (const int dokumentum = dokuFeltoltes(f, level, owner); dokumentum > 0)
        kuldesRogzit(szla, dokumentum, owner);
}

// ---- the browser ----

Tfrm_DokuNez::Tfrm_DokuNez(QWidget* parent) : QDialog(parent) {
    setObjectName(kNezName);
    setWindowTitle(QStringLiteral("Dokumentumok"));
    // The list is keyed by dokumentum and shows only rows with a positive key. Torol relies on
    // this when it ignores keys of 0 or below.
    list_ = new TListDataset(kNezName,
                             {QStringLiteral("SELECT *"), QStringLiteral("FROM vw_dokumentum"),
                              QStringLiteral("WHERE (dokumentum > 0)"),
                              QStringLiteral("ORDER BY dokumentumstr;")},
                             QStringLiteral("dokumentum"), QString(), this);
    list_->setColumns({{QStringLiteral("dokumentumstr"), QStringLiteral("Sorszám"), 0.10},
                       {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.18},
                       {QStringLiteral("leiras"), QStringLiteral("Leírás"), 0.18},
                       {QStringLiteral("eredetifilenev"), QStringLiteral("File neve"), 0.18},
                       {QStringLiteral("datum"), QStringLiteral("Feltöltve"), 0.18},
                       {QStringLiteral("olvasva_datum"), QStringLiteral("Olvasva dátum"), 0.18},
                       {QStringLiteral("olvasva"), QStringLiteral("Olvasva"), 0, 64, true}},
                      108);
    list_->setMarkedColumn(0);
    // A document the customer has opened: green text on light green.
    list_->roleHook = [](const TListDataset& l, int row, int column, int role) -> QVariant {
        // Column 0 keeps its own look. Every other cell of a row whose olvasva reads as yes is
        // coloured. Other rows and other roles get the default.
        if (column == 0 || !isYes(l.value(row, QStringLiteral("olvasva")).toString()))
            return {};
        if (role == Qt::ForegroundRole)
            return QColor(0, 128, 0);
        if (role == Qt::BackgroundRole)
            return QColor(193, 255, 224);
        return {};
    };

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    grid_ = listGrid(list_, this);
    const QList<QAction*> actions = addFormCommands(
        this, kNezName,
        {
            {"aFrissit", "Frissít", QKeySequence(Qt::Key_F5), [this] { list_->refresh(); }},
            {"aTorol", "Töröl", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Torol(); }},
            {"aExcelbe", "Excelbe", QKeySequence(Qt::CTRL | Qt::Key_E),
             [this] { hataroltExport(list_, QString(), false, this); }},
            {"aCsoportos", "Csoportos törlés (Adott dátumnál régebbiek)", QKeySequence(),
             [this] { CsoportosTorol(true); }},
            {"aCsopTorol2", "Csoportos törlés 1 nap (újak törlése)", QKeySequence(),
             [this] { CsoportosTorol(false); }},
            {"aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); }},
        });
    // The group deletions sit in the grid's pop-up menu.
    for (QAction* a : actions) {
        // The returned actions are sorted by object name. The aCsop prefix shared by the two group
        // deletions decides that they go to the grid and not to the toolbar.
        if (a->objectName().startsWith(QLatin1String("aCsop")))
            grid_->addAction(a);
        else
            bar->addAction(a);
    }
    // With ActionsContextMenu, the grid's own actions, the two group deletions, become its
    // right-click menu.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(bar);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("EdKeres"));
    // Both the search box and the grid pass their key presses through eventFilter.
    search_->installEventFilter(this);
    // Every change of the text reruns the search at once.
    connect(search_, &QLineEdit::textChanged, this, &Tfrm_DokuNez::Keres);
    layout->addWidget(search_);
    grid_->installEventFilter(this);
    layout->addWidget(grid_, 1);
    auto* status = new QStatusBar(this);
    auto* count = new QLabel(status);
    status->addWidget(count);
    layout->addWidget(status);
    connect(list_, &TListDataset::currentChanged, this,
            [this, count](int row) { count->setText(recCountText(list_->rowCount(), row + 1)); });
    resize(900, 550);
    applyFontSize(this);
    showFromFirstRow(list_, grid_);
}

QAction* Tfrm_DokuNez::action(const QString& name) const {
    // Finds an action by object name among this dialog's children. Returns nullptr when none has
    // that name.
    return findChild<QAction*>(name);
}

void Tfrm_DokuNez::Keres(const QString& text) {
    // Each column contains the text; the value travels bound.
    SqlCond cond;
    // Surrounding spaces are ignored. An empty text leaves cond empty, so no search condition is
    // passed.
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        QString pattern = t;
        // The backslash is escaped first, so the backslashes added before % and _ are not doubled.
        // For example, '10%_a' becomes '%10\%\_a%', and a match may fall anywhere in a column.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
        cond.text = QStringLiteral("((dokumentumstr LIKE ?) OR (ugyfel_nev LIKE ?) OR (leiras LIKE "
                                   "?) OR (eredetifilenev LIKE ?))");
        // One value for each placeholder: the same pattern four times.
        cond.values = {pattern, pattern, pattern, pattern};
    }
    // The dataset is closed while the condition changes, then reopened with it.
    list_->close();
    list_->setSearch(cond);
    list_->open();
    if (!t.isEmpty())
        list_->locatePrefix(QStringLiteral("dokumentumstr"), t);
    // current() can be -1, hence the max with 0 before a grid row is selected.
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(std::max(0, list_->current()), 0));
}

void Tfrm_DokuNez::Torol() {
    // With no current row, or a key of 0 or below, nothing happens.
    const int key = list_->currentKey().toInt();
    if (key <= 0)
        return;
    if (!msgYesNo(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    // The row is read again before deleting. A row that is gone by now ends here without a
    // message.
    const std::optional<vestoradata::Dokumentum> d = vestoradata::DokumentumStore().read(key);
    if (!d)
        return;
    const Result<void> removed = vestoraTorol(vestoradata::beallitasOlvas(), *d);
    if (!removed.ok())
        msgError(QStringLiteral("A dokumentum nem törölhető, a sora megmarad:\r\n") +
                     removed.error(),
                 this);
    // The list is refreshed after success and failure alike, so it shows which rows remain.
    list_->refresh();
}

void Tfrm_DokuNez::CsoportosTorol(bool older) {
    // The date dialog starts at the server's date, not the workstation's.
    QDate day = serverDate();
    // Both the date and the confirmation are needed. Cancelling either deletes nothing, though the
    // list is still refreshed.
    if (inpDate(day) && msgYesNo(QStringLiteral("Valóban véglegesen törlöd a dokumentumokat?"),
                                 QStringLiteral("Megerősítés"), this)) {
        // Settings are read once for the whole group.
        const vestoradata::Beallitas b = vestoradata::beallitasOlvas();
        QStringList kept;
        for (const vestoradata::Dokumentum& d : vestoradata::DokumentumStore().byDay(day, older)) {
            const Result<void> removed = vestoraTorol(b, d);
            // A failed delete does not stop the loop. Each failure is collected with its stored
            // file name and shown together at the end.
            if (!removed.ok())
                kept << d.ujfilenev + QStringLiteral(": ") + removed.error();
        }
        if (!kept.isEmpty())
            msgError(QStringLiteral("Ezek a dokumentumok nem törölhetők, a soruk megmarad:\r\n") +
                         kept.join(QStringLiteral("\r\n")),
                     this);
    }
    list_->refresh();
}

bool Tfrm_DokuNez::eventFilter(QObject* o, QEvent* e) {
    // Only key presses are handled here; all other events go to the base class.
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // In the search box, the paging and arrow keys move focus to the grid and are delivered there.
    // The user can page through the results without the mouse.
    if (o == search_) {
        switch (k->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            grid_->setFocus();
            QCoreApplication::sendEvent(grid_, e);
            return true;
        default:
            break;
        }
    } else if (o == grid_ && k->modifiers() == Qt::NoModifier && !k->text().isEmpty() &&
               k->text().at(0).isLetterOrNumber()) {
        // In the grid, an unmodified letter or digit starts a new search. The box's text is
        // replaced, not extended, and the change triggers Keres. Shifted letters carry a modifier
        // and stay with the grid.
        search_->setFocus();
        search_->setText(k->text().toLower());
        // The cursor goes after the typed character, so further typing continues in the box.
        search_->setCursorPosition(int(search_->text().size()));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void dokuNezAblak(QWidget* parent) {
    // Modal: the call returns when the browser is closed.
    Tfrm_DokuNez w(parent);
    w.exec();
}
