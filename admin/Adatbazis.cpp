// The connection list "Tárhelyek": the profiles, their test, the backups of a profile's database
// and the workstation accounts.
#include "admin/Adatbazis.h"
#include "admin/AdatbazisSzerkeszt.h"
#include "admin/data/Backup.h"
#include "foundation/i18n/QtForditas.h"

#include "admin/Munkaallomas.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The named connection that mentes opens for a partial backup. It is removed after every dump, so
// the next backup can open it again under the same name.
const QString kListConnection = QStringLiteral("pennar_lista");

} // namespace

// mayEdit hides and disables "Szerkeszt", "Töröl" and "Munkaállomás fiókok" and turns off
// double-click editing. mayChoose does the same for "Választ". The "Mentés" menu, the full-backup
// panel and the progress bar are always built. The panel starts hidden.
Tfrm_Adatbazis::Tfrm_Adatbazis(bool mayEdit, bool mayChoose, QWidget* parent)
    : QDialog(parent), mayEdit_(mayEdit) {
    setObjectName(QStringLiteral("frm_Adatbazis"));
    setWindowTitle(QStringLiteral("Tárhelyek"));
    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName(QStringLiteral("grdTarhelyek"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Megjelenített név"),
                                      QStringLiteral("Adatbázis / tárhely"),
                                      QStringLiteral("Kiszolgáló"), QStringLiteral("Port"),
                                      QStringLiteral("Felhasználó"), QStringLiteral("Verzió")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    // A header click always sorts ascending by that column. There is no direction toggle, so
    // clicking the same header twice gives the same order.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortBy(c); });
    // szerkeszt checks mayEdit_ again, so this double-click connection is one of two guards.
    if (mayEdit)
        connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { szerkeszt(); });

    auto* bar = new QHBoxLayout;
    // Wraps a command so LastAction records which one ran before its body executes, for example
    // "frm_Adatbazis.aUj". objectName is read at click time, after it was set at the start of the
    // constructor.
    auto logged = [this](const char* action, std::function<void()> body) {
        return [this, action, body] {
            LastAction = objectName() + QLatin1Char('.') + QString::fromLatin1(action);
            body();
        };
    };
    // Captures bar and this by reference. That is only valid because add is called while the
    // constructor runs. A button made with visible false is also disabled and gets no shortcut, so
    // its key sequence does nothing.
    auto add = [&](const QString& caption, const QKeySequence& key, std::function<void()> run,
                   bool visible = true) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setVisible(visible);
        b->setEnabled(visible);
        connect(b, &QPushButton::clicked, this, run);
        if (visible) {
            auto* sc = new QShortcut(key, this);
            connect(sc, &QShortcut::activated, this, run);
            // Ctrl+Enter is either Enter key: the keypad's too.
            if (key == QKeySequence(Qt::CTRL | Qt::Key_Return)) {
                auto* pad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
                connect(pad, &QShortcut::activated, this, run);
            }
        }
        bar->addWidget(b);
        return b;
    };
    add(QStringLiteral("Új"), QKeySequence(Qt::Key_Insert), logged("aUj", [this] { uj(); }));
    add(QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2),
        logged("aSzerkeszt", [this] { szerkeszt(); }), mayEdit);
    add(QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        logged("aTorol", [this] { torol(); }), mayEdit);
    add(QStringLiteral("Teszt"), QKeySequence(Qt::CTRL | Qt::Key_T),
        logged("aTeszt", [this] { teszt(); }));
    // A pop-up tool button rather than a plain button, because it carries a menu with the two
    // backup kinds.
    auto* save = new QToolButton(this);
    save->setText(QStringLiteral("Mentés"));
    save->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(save);
    QAction* a1 = menu->addAction(QStringLiteral("Biztonsági mentés készítés"), this,
                                  logged("aMentes", [this] { askMentes(); }));
    a1->setShortcut(QKeySequence(Qt::Key_F3));
    QAction* a2 = menu->addAction(
        QStringLiteral("Teljes biztonsági mentés készítés"), this,
        logged("aTeljesMentes", [this] { panel_->setVisible(!panel_->isVisible()); }));
    a2->setShortcut(QKeySequence(Qt::Key_F6));
    // The actions are also added to the dialog itself so that F3 and F6 trigger them from the
    // list, not only while the menu is open.
    addAction(a1);
    addAction(a2);
    save->setMenu(menu);
    bar->addWidget(save);
    add(QStringLiteral("Munkaállomás fiókok"), QKeySequence(Qt::CTRL | Qt::Key_M),
        logged("aMunkaallomas", [this] { munkaallomasok(); }), mayEdit);
    add(QStringLiteral("Választ"), QKeySequence(Qt::CTRL | Qt::Key_Return),
        logged("aValaszt", [this] { valaszt(); }), mayChoose);
    add(QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
        logged("aBezar", [this] { reject(); }));
    bar->addStretch();

    panel_ = new QWidget(this);
    auto* pl = new QVBoxLayout(panel_);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Biztonsági mentés készítés"), panel_));
    auto* close = new QToolButton(panel_);
    close->setText(QStringLiteral("x"));
    connect(close, &QToolButton::clicked, panel_, &QWidget::hide);
    title->addStretch();
    title->addWidget(close);
    pl->addLayout(title);
    pl->addWidget(new QLabel(QStringLiteral("MySQLDump program helye"), panel_));
    auto* pathRow = new QHBoxLayout;
    edDump_ = new QLineEdit(panel_);
    edDump_->setObjectName(QStringLiteral("edDump"));
    auto* browse = new QToolButton(panel_);
    browse->setText(QStringLiteral("..."));
    // Offers a file to use as the dump program, starting from the path already typed. A cancelled
    // dialog leaves the path unchanged.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(
            this, QStringLiteral("Adatbázis visszaállítás"), fajlDialogusFajl(edDump_->text()),
            QStringLiteral("mariadb-dump, mysqldump (mariadb-dump mysqldump)"));
        if (!f.isEmpty())
            edDump_->setText(f);
    });
    pathRow->addWidget(edDump_);
    pathRow->addWidget(browse);
    pl->addLayout(pathRow);
    auto* run = new QPushButton(QStringLiteral("Teljes mentés futtatása"), panel_);
    run->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this] { askTeljesMentes(); });
    pl->addWidget(run);
    panel_->hide();

    // Handed to backupDump in mentes as the dump's progress display.
    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_);
    layout->addWidget(panel_);
    layout->addWidget(progress_);
    resize(700, 420);
}

// Field order: database, host, port, user, password, display name, each followed by ";". The
// certificate is appended only when present. Version is not part of it. The port goes through
// textToInt and QString::number, so it is written in number form. This text is a row's identity in
// refresh and ujSor, and it is what save writes and what the tests and backups receive. Two rows
// differing only in password therefore give different texts.
QString Tfrm_Adatbazis::rowText(const TConStr& p) {
    QString out;
    for (const QString& f : {p.adatbazis, p.kiszolgalo, QString::number(textToInt(p.port)),
                             p.felhasznalo, p.jelszo, p.nev})
        out += f + QLatin1Char(';');
    if (!p.tanusitvany.isEmpty())
        out += p.tanusitvany + QLatin1Char(';');
    return out;
}

// Replaces every row, so versions start empty. Ports are normalised as in rowText so the grid and
// sorting see the same form. Sorting resets to the display name and the first row is selected,
// which does nothing for an empty list.
void Tfrm_Adatbazis::load(const IniFile& ini) {
    rows_.clear();
    for (const ConStrEntry& e : conStrReadAll(ini)) {
        TConStr p = conStrParse(e.profile);
        p.port = QString::number(textToInt(p.port));
        rows_.append({p, QString()});
    }
    edDump_->setText(
        ini.readString(QStringLiteral("frm_Adatbazis"), QStringLiteral("MysqlDump"), QString()));
    sortColumn_ = 0;
    refresh();
    setCurrent(0);
}

// Rows are written in the list's current sorted order. A failed secure password store only warns;
// the rest is still put into ini, and the caller must save the file.
void Tfrm_Adatbazis::save(IniFile& ini) const {
    ini.writeString(QStringLiteral("frm_Adatbazis"), QStringLiteral("MysqlDump"), edDump_->text());
    QStringList texts;
    for (const Row& r : rows_)
        texts << rowText(r.p);
    if (!conStrRewriteAll(ini, texts))
        msgWarning(QStringLiteral("A jelszavakat nem sikerült biztonságosan tárolni."));
}

// -1 when no row is selected or the grid's row falls outside rows_.
int Tfrm_Adatbazis::current() const {
    const int r = grid_->currentRow();
    return r >= 0 && r < rows_.size() ? r : -1;
}

void Tfrm_Adatbazis::setCurrent(int row) {
    if (row >= 0 && row < rows_.size())
        grid_->setCurrentCell(row, 0);
}

// The port is zero-padded to ten digits so that text comparison gives numeric order. For example,
// 80 becomes "0000000080" and sorts before "0000003306", whereas "80" would sort after "3306". Any
// column other than 1–5 falls back to the display name.
static QString sortKey(const Tfrm_Adatbazis::Row& r, int column) {
    switch (column) {
    case 1:
        return r.p.adatbazis;
    case 2:
        return r.p.kiszolgalo;
    case 3:
        return QStringLiteral("%1").arg(textToInt(r.p.port), 10, 10, QLatin1Char('0'));
    case 4:
        return r.p.felhasznalo;
    case 5:
        return r.verzio;
    default:
        return r.p.nev;
    }
}

void Tfrm_Adatbazis::sortBy(int column) {
    sortColumn_ = column;
    refresh();
}

// The selected profile is copied before sorting, because the sort moves rows and keep would then
// point at another one. After sorting, keep only tells whether there was a selection, and the row
// whose text equals the copy is selected again. With duplicate texts the last match wins.
void Tfrm_Adatbazis::refresh() {
    const int cur = current();
    const Row* keep = cur >= 0 ? &rows_[cur] : nullptr;
    const TConStr keepP = keep ? keep->p : TConStr();
    // stable_sort keeps the previous order among equal keys. Sorting by host after sorting by name
    // therefore leaves rows with the same host in name order.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
        return QString::localeAwareCompare(sortKey(a, sortColumn_), sortKey(b, sortColumn_)) < 0;
    });
    // Shrinks the grid after a deletion. Every cell is then replaced with a fresh item.
    grid_->setRowCount(int(rows_.size()));
    int newCur = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_.at(i);
        const QStringList cells{r.p.nev,  r.p.adatbazis,   r.p.kiszolgalo,
                                r.p.port, r.p.felhasznalo, r.verzio};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == 0)
                item->setBackground(SelColor);
            grid_->setItem(i, c, item);
        }
        if (keep && rowText(r.p) == rowText(keepP))
            newCur = i;
    }
    if (newCur >= 0)
        setCurrent(newCur);
}

// Refused with a message at kConStrMax rows. The new row is sorted into place and then selected by
// its text. If an identical profile already exists, the last of the equal rows becomes current.
bool Tfrm_Adatbazis::ujSor(const TConStr& p) {
    if (rows_.size() >= kConStrMax) {
        msgError(QStringLiteral("Legfeljebb %1 tárhely tárolható.").arg(kConStrMax), this);
        return false;
    }
    rows_.append({p, QString()});
    refresh();
    for (int i = 0; i < rows_.size(); ++i)
        if (rowText(rows_.at(i).p) == rowText(p))
            setCurrent(i);
    return true;
}

// Only the profile is replaced. The version found by an earlier test stays in the row even if the
// host or port changed.
bool Tfrm_Adatbazis::modosit(const TConStr& p) {
    const int cur = current();
    if (cur < 0)
        return false;
    rows_[cur].p = p;
    refresh();
    return true;
}

// After removal the same position is selected, or the new last row when the last was deleted. For
// example, with three rows, deleting index 2 selects min(2, 1) = 1. With an empty list the value
// is -1 and setCurrent ignores it.
bool Tfrm_Adatbazis::torol() {
    const int cur = current();
    if (cur < 0)
        return false;
    if (!msgYesNo(QStringLiteral("Valóban töröljem az adatbázist a listából?"),
                  QStringLiteral("Megerősítés"), this))
        return false;
    rows_.removeAt(cur);
    refresh();
    setCurrent(std::min(cur, int(rows_.size()) - 1));
    return true;
}

// An empty version string still counts as success but leaves the shown version untouched. The
// version lives only in memory; rowText and save do not include it.
bool Tfrm_Adatbazis::teszt() {
    const int cur = current();
    if (cur < 0)
        return false;
    const Result<QString> tested = conStrTestVersion(rowText(rows_.at(cur).p));
    if (!tested.ok()) {
        msgError(QStringLiteral("Hiba: ") + tested.error(), this);
        return false;
    }
    const QString version = tested.value();
    if (!version.isEmpty()) {
        rows_[cur].verzio = version;
        refresh();
    }
    msgInfo(QStringLiteral("Kapcsolat vizsgálata sikeres"), this);
    return true;
}

bool Tfrm_Adatbazis::mentes(const QString& fileName) {
    const int cur = current();
    if (cur < 0)
        return false;
    const QString profile = rowText(rows_.at(cur).p);
    const QString sqlFile = isZipName(fileName) ? sqlNameOf(fileName) : fileName;
    bool ok = false;
    QStringList leftOut;
    setEnabled(false); // the dump lets the message loop run between tables
    {
        try {
            // The outer try covers opening the connection. The inner try covers work on an opened
            // connection, so db.close still runs after a dump error.
            QSqlDatabase db = openNamedConnection(kListConnection, profileParams(profile));
            try {
                // Before anything is written the user hears what the account
                // cannot save and where the whole backups are.
                const QStringList willMiss = backupLeavesOut(db);
                // With nothing left out, the dump starts without asking. leftOut holds the tables
                // the dump itself reports skipping; they are shown after success.
                if (willMiss.isEmpty() ||
                    msgYesNo(backupLeavesOutQuestion(willMiss),
                             QStringLiteral("Biztonsági mentés készítés"), this)) {
                    const Result<QStringList> dumped = backupDump(db, progress_, sqlFile);
                    if (dumped.ok()) {
                        leftOut = dumped.value();
                        ok = true;
                    } else {
                        msgError(QStringLiteral("Hiba: ") + dumped.error(), this);
                    }
                }
            } catch (const SqlError& e) {
                msgError(QStringLiteral("Hiba: ") + e.message(), this);
            }
            db.close();
        } catch (const SqlError& e) {
            msgError(QStringLiteral("Hiba: ") + e.message(), this);
        }
    }
    // This runs after the block has ended, so no QSqlDatabase handle to the connection is alive
    // when Qt removes it. It runs on every path, including errors, so the name is free for the
    // next backup.
    QSqlDatabase::removeDatabase(kListConnection);
    setEnabled(true);
    if (!ok)
        return false;
    if (isZipName(fileName)) {
        const Result<void> zipped = zipOneFile(fileName, sqlFile);
        if (!zipped.ok()) {
            msgError(QStringLiteral("Hiba az archiválás közben\n") + zipped.error(), this);
            return false;
        }
        // Reached only after a successful archive. A failed archive keeps the .sql file on disk.
        QFile::remove(sqlFile);
    }
    if (!leftOut.isEmpty())
        msgInfo(backupLeftOutText(leftOut), this);
    return true;
}

// Runs the external dump program from the panel's path, through dumpProgram, on the selected row's
// profile text. The cursor and the enabled state are restored before any error is shown.
bool Tfrm_Adatbazis::teljesMentes(const QString& fileName) {
    const int cur = current();
    if (cur < 0)
        return false;
    // The message loop runs while the dump program works: the list must not
    // take other commands meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<void> saved =
        fullBackup(dumpProgram(edDump_->text()), rowText(rows_.at(cur).p), fileName);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!saved.ok())
        msgError(QStringLiteral("Hiba: ") + saved.error(), this);
    return saved.ok();
}

// The profile text is kept for chosen(), which adatbazisLista reads after the dialog closes.
void Tfrm_Adatbazis::valaszt() {
    const int cur = current();
    if (cur < 0)
        return;
    chosen_ = rowText(rows_.at(cur).p);
    accept();
}

// The workstation dialog gets sajatFiok as its callback for storing a new account.
void Tfrm_Adatbazis::munkaallomasok() {
    Tfrm_Munkaallomas dlg(
        [this](const QString& fiok, const QString& password) { return sajatFiok(fiok, password); },
        this);
    execPlaced(&dlg, true);
}

// The profile in use is matched on database, host, numeric port and user only; display name and
// password are ignored, and the first match is taken. before keeps the whole list so a failed
// write can be undone.
bool Tfrm_Adatbazis::sajatFiok(const QString& fiok, const QString& password) {
    const TConStr use = conStrParse(Beall.ConStr);
    const QList<Row> before = rows_;
    int row = -1;
    for (int i = 0; i < rows_.size() && row < 0; ++i) {
        const TConStr& p = rows_.at(i).p;
        if (p.adatbazis == use.adatbazis && p.kiszolgalo == use.kiszolgalo &&
            textToInt(p.port) == textToInt(use.port) && p.felhasznalo == use.felhasznalo)
            row = i;
    }
    // Without a matching row, the profile in use becomes a new row. Its port is normalised and its
    // display name is the database name when it had none.
    TConStr p = row >= 0 ? rows_.at(row).p : use;
    p.felhasznalo = fiok;
    p.jelszo = password;
    if (row >= 0) {
        rows_[row].p = p;
    } else {
        p.port = QString::number(textToInt(p.port));
        if (p.nev.isEmpty())
            p.nev = p.adatbazis;
        rows_.append({p, QString()});
    }
    // Writes through its own IniFile at IniPath and saves at once, independent of the save on
    // closing. conStrRewriteAll runs first so the file is saved even when password storage failed;
    // both must succeed.
    auto write = [this] {
        IniFile ini(IniPath);
        QStringList texts;
        for (const Row& r : rows_)
            texts << rowText(r.p);
        const bool kept = conStrRewriteAll(ini, texts);
        return ini.save() && kept;
    };
    // The old list is written back so the file matches the restored rows. The result of this
    // second write is not checked.
    if (!write()) {
        rows_ = before;
        write();
        refresh();
        msgError(QStringLiteral("A fiók jelszavát nem sikerült biztonságosan tárolni ezen a "
                                "munkaállomáson, ezért a fiók nem készült el."),
                 this);
        return false;
    }
    // After success, the row whose user is the new account is selected; with several such rows,
    // the last one.
    refresh();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).p.felhasznalo == fiok)
            setCurrent(i);
    return true;
}

// A new profile starts with port 3306 and every other field at its default. Cancelling adds
// nothing.
void Tfrm_Adatbazis::uj() {
    Tfrm_Adatbazis_Szerkeszt dlg(this);
    TConStr p;
    p.port = QStringLiteral("3306");
    dlg.setProfil(p);
    if (execPlaced(&dlg, false) == QDialog::Accepted)
        ujSor(dlg.profil());
}

void Tfrm_Adatbazis::szerkeszt() {
    const int cur = current();
    if (!mayEdit_ || cur < 0)
        return;
    Tfrm_Adatbazis_Szerkeszt dlg(this);
    dlg.setProfil(rows_.at(cur).p);
    if (execPlaced(&dlg, false) == QDialog::Accepted)
        modosit(dlg.profil());
}

// The database name, a hyphen and the local date and time down to seconds, each part separated by
// hyphens.
static QString presetName(const TConStr& p) {
    return p.adatbazis + QLatin1Char('-') +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

// The backup file the user names (an .sql or .zip ending added by the chosen
// filter when none was typed); empty when cancelled.
static QString askBackupName(QWidget* owner, const QString& caption, const TConStr& p) {
    // The SQL filter is preselected. getSaveFileName overwrites filter with the one the user
    // picked.
    QString filter = QStringLiteral("SQL file (*.sql)");
    const QString f = QFileDialog::getSaveFileName(
        owner, caption, fajlDialogusFajl(presetName(p) + QStringLiteral(".sql")),
        QStringLiteral("SQL file (*.sql);;Tömörített SQL file (*.zip)"), &filter);
    // A name with any suffix is kept as typed: "mentes.bak" stays as it is, while "mentes" with
    // the zip filter becomes "mentes.zip".
    if (f.isEmpty() || !QFileInfo(f).suffix().isEmpty())
        return f;
    return f + (filter.contains(QLatin1String("zip")) ? QStringLiteral(".zip")
                                                      : QStringLiteral(".sql"));
}

// Nothing happens without a selected row or when the file dialog is cancelled.
void Tfrm_Adatbazis::askMentes() {
    const int cur = current();
    if (cur < 0)
        return;
    const QString name =
        askBackupName(this, QStringLiteral("Biztonsági mentés készítés"), rows_.at(cur).p);
    if (!name.isEmpty())
        mentes(name);
}

// Same flow as askMentes, but the chosen name goes to the external full backup.
void Tfrm_Adatbazis::askTeljesMentes() {
    const int cur = current();
    if (cur < 0)
        return;
    const QString name =
        askBackupName(this, QStringLiteral("Teljes biztonsági mentés készítés"), rows_.at(cur).p);
    if (!name.isEmpty())
        teljesMentes(name);
}

// chosen is cleared first, so a refusal or a close without "Választ" leaves it empty. The settings
// file is read into a scoped IniFile that is released before the dialog runs. After closing, a
// fresh IniFile is read, so entries sajatFiok wrote meanwhile are the base that save rewrites.
// Saving happens on every close, including "Bezár".
void adatbazisLista(bool mayEdit, bool mayChoose, QString& chosen, QWidget* owner) {
    chosen.clear();
    if (!Beall.Rendszergazda) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), owner);
        return;
    }
    Tfrm_Adatbazis dlg(mayEdit, mayChoose, owner);
    {
        IniFile ini(IniPath);
        dlg.load(ini);
    }
    execPlaced(&dlg, true);
    IniFile ini(IniPath);
    dlg.save(ini);
    if (!ini.save())
        msgError(QStringLiteral("A beállítások nem menthetők: ") + IniPath, owner);
    chosen = dlg.chosen();
}
