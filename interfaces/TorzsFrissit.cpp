// The item and customer update windows: text loaded from a file, a web address or the clipboard,
// columns ticked, the import run with progress and a stop, its result shown.
#include "interfaces/TorzsFrissit.h"
#include "foundation/i18n/QtForditas.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/AblakParancs.h"
#include "interfaces/FajlValaszt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The target decides the layout: the item window gets the clipboard command and three method
// buttons, the customer window gets the only-new box and the field-list tab; Import reads only the
// one that matches cel_.
Tfrm_TorzsFrissit::Tfrm_TorzsFrissit(TorzsCel cel, QWidget* parent) : QDialog(parent), cel_(cel) {
    const bool items = cel == TorzsCel::Cikk;
    setObjectName(formName());
    setWindowTitle(items ? QStringLiteral("Cikktörzs frissítés")
                         : QStringLiteral("Ügyféltörzs frissítés"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(bar);
    // Each command is registered through ablakParancs under formName(), so the item and the
    // customer window name their actions apart.
    command(bar, "aMegnyit", "File megnyitás", QKeySequence(Qt::CTRL | Qt::Key_O),
            &Tfrm_TorzsFrissit::megnyit);
    command(bar, "aMentes", "File mentése", QKeySequence(Qt::CTRL | Qt::Key_S),
            &Tfrm_TorzsFrissit::mentes);
    // The download action is kept so that eleresValtozott can show it only in HTTP mode.
    aLetolt_ =
        command(bar, "aLetolt", "File letöltése", QKeySequence(), &Tfrm_TorzsFrissit::letolt);
    if (items)
        command(bar, "aVagolap", "Vágólapról", QKeySequence(Qt::CTRL | Qt::Key_V),
                &Tfrm_TorzsFrissit::Vagolaprol);
    command(bar, "aImport", "Import indítása", QKeySequence(), &Tfrm_TorzsFrissit::importal);
    // Stop stays disabled until Import starts a run and enables it.
    aMegszakit_ =
        command(bar, "aMegszakit", "Megszakítás", QKeySequence(), &Tfrm_TorzsFrissit::Megszakit);
    aMegszakit_->setEnabled(false);
    // Esc goes through the overridden reject, so while an import runs it requests a stop instead
    // of closing.
    command(bar, "aBezar", "Bezár", QKeySequence(Qt::Key_Escape),
            static_cast<void (Tfrm_TorzsFrissit::*)()>(&Tfrm_TorzsFrissit::reject));

    auto* form = new QFormLayout;
    eleres = new QComboBox(this);
    eleres->setObjectName(QStringLiteral("cbEleres"));
    // Index 0 is local access and index 1 is HTTP; eleresValtozott tests for index 1.
    eleres->addItems({QStringLiteral("Lokális hálózat, sajátgép"), QStringLiteral("HTTP")});
    form->addRow(QStringLiteral("Elérés"), eleres);
    eLocFile = new QLineEdit(this);
    eLocFile->setObjectName(QStringLiteral("eLocFile"));
    form->addRow(QStringLiteral("Lokális file"), eLocFile);
    eHttp = new QLineEdit(this);
    eHttp->setObjectName(QStringLiteral("eHttp"));
    form->addRow(QStringLiteral("Webcím"), eHttp);
    auto* targetRow = new QHBoxLayout;
    eLocal = new QLineEdit(this);
    eLocal->setObjectName(QStringLiteral("eLocal"));
    auto* targetButton = new QToolButton(this);
    targetButton->setObjectName(QStringLiteral("bMentes"));
    targetButton->setText(QStringLiteral("…"));
    connect(targetButton, &QToolButton::clicked, this, [this] {
        LastAction = formName() + QStringLiteral(".aMentes");
        mentes();
    });
    targetRow->addWidget(eLocal, 1);
    targetRow->addWidget(targetButton);
    form->addRow(QStringLiteral("Letöltés helye"), targetRow);
    // When ticked, a loaded file is converted, and so is clipboard text in the item window; the
    // customer window always converts files, ticked or not.
    cbUtf8 = new QCheckBox(QStringLiteral("UTF8"), this);
    cbUtf8->setObjectName(QStringLiteral("cbUtf8"));
    form->addRow(QString(), cbUtf8);
    if (items) {
        auto* box = new QGroupBox(QStringLiteral("Módszer"), this);
        auto* boxLayout = new QVBoxLayout(box);
        // The button order is the method order Import reads: 0 load and modify (the default), 1
        // only new rows, 2 only change existing ones.
        const char* captions[] = {"Betöltés, és módosítás", "Csak új sorok hozzáadása",
                                  "Csak a meglévőek módosítása"};
        for (int i = 0; i < 3; ++i) {
            modszer[i] = new QRadioButton(QString::fromUtf8(captions[i]), box);
            modszer[i]->setObjectName(QStringLiteral("rbModszer%1").arg(i));
            boxLayout->addWidget(modszer[i]);
        }
        modszer[0]->setChecked(true);
        form->addRow(box);
    } else {
        cbCsakUj = new QCheckBox(QStringLiteral("Csak új sorok hozzáadása"), this);
        cbCsakUj->setObjectName(QStringLiteral("cbCsakUj"));
        form->addRow(QString(), cbCsakUj);
    }
    layout->addLayout(form);

    auto* split = new QSplitter(this);
    tabs = new QTabWidget(split);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    szoveg = new QPlainTextEdit(tabs);
    szoveg->setObjectName(QStringLiteral("Memo1"));
    szoveg->setReadOnly(true);
    szoveg->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs->addTab(szoveg, QStringLiteral("Betöltendő file"));
    if (!items) {
        mezok = new QTableWidget(tabs);
        mezok->setObjectName(QStringLiteral("gMezok"));
        mezok->setEditTriggers(QAbstractItemView::NoEditTriggers);
        mezok->setColumnCount(4);
        mezok->setHorizontalHeaderLabels({QStringLiteral("Mezőnév"), QStringLiteral("Típus"),
                                          QStringLiteral("Lehet üres"),
                                          QStringLiteral("Alapérték")});
        // MySQL lists Field, Type, Null, Key, Default and Extra; column 3 takes value 4, so the
        // fourth shown column is Default and Key is skipped.
        const auto rows = sqlRows(QStringLiteral("SHOW FIELDS FROM ugyfel"));
        mezok->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                mezok->setItem(r, c,
                               new QTableWidgetItem(rows.at(r).value(c == 3 ? 4 : c).toString()));
        tabs->addTab(mezok, QStringLiteral("Használható mezők"));
    }
    // Each column of the loaded header appears here as a checkable item; the splitter gives the
    // text three parts of the width to the list's one.
    oszlopok = new QListWidget(split);
    oszlopok->setObjectName(QStringLiteral("CheckListBox1"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    layout->addWidget(progress);

    // The call right after connecting makes the first state match index 0, with the download
    // action hidden.
    connect(eleres, &QComboBox::currentIndexChanged, this, [this] { eleresValtozott(); });
    eleresValtozott();
    resize(800, 560);
    formPosRestore(this);
    applyFontSize(this);
}

QString Tfrm_TorzsFrissit::formName() const {
    return cel_ == TorzsCel::Cikk ? QStringLiteral("frm_CikktorzsFrissit")
                                  : QStringLiteral("frm_UgyfelFrissit");
}

QAction* Tfrm_TorzsFrissit::command(QToolBar* bar, const char* name, const char* caption,
                                    const QKeySequence& key, void (Tfrm_TorzsFrissit::*slot)()) {
    return ablakParancs(this, bar, formName(), name, caption, key,
                        [this, slot] { (this->*slot)(); });
}

// It also honours running_, so after an import it hides or disables the download action again in
// local mode.
void Tfrm_TorzsFrissit::eleresValtozott() {
    const bool http = eleres->currentIndex() == 1;
    aLetolt_->setVisible(http);
    aLetolt_->setEnabled(http && !running_);
}

// The three path getters return the fields trimmed; the close code of the item window stores these
// values as settings.
QString Tfrm_TorzsFrissit::localFile() const {
    return eLocFile->text().trimmed();
}
QString Tfrm_TorzsFrissit::httpAddress() const {
    return eHttp->text().trimmed();
}
QString Tfrm_TorzsFrissit::downloadTarget() const {
    return eLocal->text().trimmed();
}
// This only fills the fields; nothing is loaded or downloaded.
void Tfrm_TorzsFrissit::setPaths(const QString& local, const QString& http, const QString& target) {
    eLocFile->setText(local);
    eHttp->setText(http);
    eLocal->setText(target);
}

// A cancel keeps the current file and text; a chosen file replaces both and rebuilds the column
// list.
void Tfrm_TorzsFrissit::megnyit() {
    QFileDialog dlg(this, cel_ == TorzsCel::Cikk ? QStringLiteral("Cikktörzs import")
                                                 : QStringLiteral("Ügyféltörzs import"));
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setDirectory(fajlDialogusMappa());
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters({cel_ == TorzsCel::Cikk
                            ? QStringLiteral("Szöveges állományok (*.csv *.tsv *.txt)")
                            : QStringLiteral("Betölthető file-ok (*.csv *.tsv *.txt)"),
                        QStringLiteral("Minden file (*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    eLocFile->setText(dlg.selectedFiles().constFirst());
    oszlopok->clear();
    FileBetolt();
}

// Only the download target is chosen here and nothing is written; a cancel keeps the earlier path.
void Tfrm_TorzsFrissit::mentes() {
    const QString path = fajlMentesNev(this, QString(), downloadTarget(), QStringLiteral("csv"),
                                       {QStringLiteral("CSV file-ok (*.csv)")});
    if (!path.isEmpty())
        eLocal->setText(path);
}

void Tfrm_TorzsFrissit::letolt() {
    Letoltes();
}

// On an empty path or a file that cannot be opened, the shown text and columns stay as they were
// and false is returned; otherwise the whole file is read at once.
bool Tfrm_TorzsFrissit::FileBetolt() {
    const QString path = localFile();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        msgError(path.isEmpty() ? QStringLiteral("Nincs megadva a betöltendő file.")
                                : fajlHiba(f, path),
                 this);
        return false;
    }
    // The customer window has always repaired every file it loads.
    SzovegMutat(torzsSzoveg(f.readAll(), cbUtf8->isChecked() || cel_ == TorzsCel::Ugyfel));
    return true;
}

bool Tfrm_TorzsFrissit::Letoltes() {
    const QString url = httpAddress();
    const QUrl parsed(url);
    if (!parsed.isValid() ||
        (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        msgError(QStringLiteral("Adj meg egy http:// vagy https:// kezdetű webcímet."), this);
        return false;
    }
    const QString target = downloadTarget();
    if (target.isEmpty()) {
        msgError(QStringLiteral("Add meg, hova kerüljön a letöltött file (Letöltés helye)."), this);
        return false;
    }
    // The download blocks, so a wait cursor is shown until it returns, and it is restored before
    // any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<void> downloaded = downloadFileWait(url, target, false);
    QApplication::restoreOverrideCursor();
    // A failed download loads nothing: an earlier file at the target stays
    // where it is and is not taken for the new one.
    if (!downloaded.ok()) {
        msgError(downloaded.error(), this);
        return false;
    }
    // After a download the local file field points at it, so the load below and the settings saved
    // on close refer to the new file.
    eLocFile->setText(target);
    oszlopok->clear();
    if (!FileBetolt())
        return false;
    msgInfo(QStringLiteral("File letöltés kész."), this);
    return true;
}

// The local file field is cleared so the window, and the setting saved on close, no longer names a
// file that is not shown.
void Tfrm_TorzsFrissit::Vagolaprol() {
    eLocFile->clear();
    const QString text = QApplication::clipboard()->text();
    SzovegMutat(cbUtf8->isChecked() ? utf8ToAnsiHungarian(text) : text);
}

// Only the first line is parsed for column names, so a header of three columns gives three list
// items; the bare name is kept in UserRole, because the shown text is in brackets.
void Tfrm_TorzsFrissit::SzovegMutat(const QString& text) {
    szoveg->setPlainText(text);
    oszlopok->clear();
    const TorzsCsv csv = torzsCsvFeldolgoz(text.section(QLatin1Char('\n'), 0, 0));
    const QStringList loadable = torzsBetolthetoOszlopok(cel_);
    for (const TorzsOszlop& o : csv.oszlopok) {
        auto* item = new QListWidgetItem(QLatin1Char('[') + o.nev + QLatin1Char(']'), oszlopok);
        item->setData(Qt::UserRole, o.nev);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A column no import writes (a stock column, one the table lacks)
        // is listed but left unticked.
        item->setCheckState(loadable.contains(o.nev) ? Qt::Checked : Qt::Unchecked);
    }
    tabs->setCurrentWidget(szoveg);
}

// A second call during a run returns an empty result, since processEvents in the progress callback
// can let another command through.
TorzsEredmeny Tfrm_TorzsFrissit::Import() {
    TorzsEredmeny e;
    if (running_)
        return e;
    const QStringList loadable = torzsBetolthetoOszlopok(cel_);
    QStringList ticked;
    for (int i = 0; i < oszlopok->count(); ++i) {
        QListWidgetItem* item = oszlopok->item(i);
        // A column the import cannot write is unticked here even if it was ticked by hand, so it
        // is never passed on.
        if (!loadable.contains(item->data(Qt::UserRole).toString()))
            item->setCheckState(Qt::Unchecked);
        if (item->checkState() == Qt::Checked)
            ticked << item->data(Qt::UserRole).toString();
    }
    // The whole shown text is parsed again, header and rows, so a run always uses what the window
    // shows.
    const TorzsCsv csv = torzsCsvFeldolgoz(szoveg->toPlainText());
    TorzsModszer m = TorzsModszer::BetoltModosit;
    if (cel_ == TorzsCel::Cikk) {
        if (modszer[1]->isChecked())
            m = TorzsModszer::CsakUj;
        else if (modszer[2]->isChecked())
            m = TorzsModszer::CsakModosit;
    } else if (cbCsakUj->isChecked()) {
        m = TorzsModszer::CsakUj;
    }
    // Every action but Stop is disabled for the run; stop_ starts false so an earlier stop does
    // not cut a new run short.
    running_ = true;
    stop_ = false;
    aMegszakit_->setEnabled(true);
    for (QAction* a : actions())
        if (a != aMegszakit_)
            a->setEnabled(false);
    // The maximum is kept at least 1 so a file without rows does not show a busy indicator.
    progress->setMaximum(std::max(1, static_cast<int>(csv.sorok.size())));
    progress->setValue(0);
    try {
        // The callback returns false once stop_ is set, which asks torzsImport to stop; reject
        // sets stop_ while processEvents runs here.
        e = torzsImport(cel_, csv, ticked, m, [this](int done, int total) {
            progress->setMaximum(std::max(1, total));
            progress->setValue(done);
            QApplication::processEvents();
            return !stop_;
        });
    } catch (const std::exception& ex) {
        e.hiba = QString::fromUtf8(ex.what());
    }
    // The actions are re-enabled in this order: all of them, then Stop is disabled, then the
    // download action is set again for the access mode.
    running_ = false;
    for (QAction* a : actions())
        a->setEnabled(true);
    aMegszakit_->setEnabled(false);
    eleresValtozott();
    progress->setValue(0);
    return e;
}

// An error is shown as a message; otherwise the result lines are shown in the memo dialog.
void Tfrm_TorzsFrissit::importal() {
    const TorzsEredmeny e = Import();
    if (!e.hiba.isEmpty()) {
        msgError(e.hiba, this);
        return;
    }
    QStringList lines = torzsEredmenySzoveg(cel_, e);
    getMemoLines(QStringLiteral("Eredmény"), lines);
}

void Tfrm_TorzsFrissit::reject() {
    // Closing while the import runs stops it first; the window closes after.
    if (running_) {
        stop_ = true;
        return;
    }
    // The form position is stored only on a real close, not when the call just requested a stop.
    formPosStore(this);
    QDialog::reject();
}

// The item window starts from the saved paths, loads the local file when it exists, and after any
// close stores the three paths back.
void cikktorzsFrissitAblak(QWidget* parent) {
    Tfrm_TorzsFrissit frm(TorzsCel::Cikk, parent);
    frm.setPaths(Beall.CF_locfile, Beall.CF_http, Beall.CF_local);
    if (!Beall.CF_locfile.isEmpty() && QFileInfo::exists(Beall.CF_locfile))
        frm.FileBetolt();
    frm.exec();
    Beall.CF_locfile = frm.localFile();
    Beall.CF_http = frm.httpAddress();
    Beall.CF_local = frm.downloadTarget();
}

// The customer window keeps no paths and starts with nothing loaded.
void ugyfelFrissitAblak(QWidget* parent) {
    Tfrm_TorzsFrissit frm(TorzsCel::Ugyfel, parent);
    frm.exec();
}
