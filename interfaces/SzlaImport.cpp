// The invoice import folder: the folder run over interchange files and tax-audit XML files,
// the move of each read file into "Ready", the dialog and the command-line file.
#include "interfaces/SzlaImport.h"

#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/Connection.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "interfaces/NavImport.h"
#include "interfaces/SzlaFajl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Moves a read file into Folder/Ready under its own name (replacing one of
// that name there); false when it could not be moved.
bool moveToReady(const QString& file, const QString& folder) {
    // QDir::mkpath also succeeds when Ready already exists, so only a failure to create it stops
    // the move and leaves the file in place.
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("Ready")))
        return false;
    const QString target = dir.filePath(QStringLiteral("Ready/") + QFileInfo(file).fileName());
    // If the file already lies in Folder/Ready (folder /imp, file /imp/Ready/a.xml), it counts as
    // moved; without this check the remove below would delete the file itself.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return true;
    // QFile::rename does not overwrite, so a file of the same name in Ready is removed first; if
    // that removal fails, the read file stays where it is.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::rename(file, target);
}

// Only the extension decides the reader: "A.SZLA" is an interchange file, while any other name,
// not only "*.xml", goes to the XML reader.
bool isInterchange(const QString& path) {
    return path.endsWith(QLatin1String(".szla"), Qt::CaseInsensitive);
}

// Reads one file; a file that was read (also one refused as loaded before)
// goes to Ready, one that could not be read or saved stays.
void readOne(const QString& path, const QString& folder, bool onlyNormal, TImportFutas& run) {
    // A reader that throws adds one message, prefixed with the file name, and keeps no documents;
    // the file is not moved.
    TSzlaBetoltes r;
    try {
        r = isInterchange(path) ? szlaFajlBetolt(path) : szlaXmlFajlBetolt(path, onlyNormal);
    } catch (const std::exception& e) {
        run.messages << QFileInfo(path).fileName() + QStringLiteral(": ") +
                            QString::fromUtf8(e.what());
        return;
    }
    // Documents are collected before the failure check, so drafts a failed read still reports
    // reach the caller.
    run.documents << r.documents;
    // A failure whose messages include the loaded-before text counts as read: its messages go out
    // unprefixed and the file still goes to Ready, so the next run does not offer it again.
    const bool loadedBefore =
        r.failed && r.messages.contains(QStringLiteral("Ez a file már be lett töltve."));
    // Any other failure prefixes each message with the file name and leaves the file in the folder
    // to be read again.
    if (r.failed && !loadedBefore) {
        for (const QString& m : r.messages)
            run.messages << QFileInfo(path).fileName() + QStringLiteral(": ") + m;
        return;
    }
    run.messages << r.messages;
    // A failed move only adds a message; the documents made from the file stay counted.
    if (!moveToReady(path, folder))
        run.messages << QStringLiteral("Hiba a file átnevezés közben.");
}

// All messages go into one error box, one per line; nothing is shown when there are none.
void showMessages(const QStringList& messages, QWidget* parent) {
    if (!messages.isEmpty())
        msgError(messages.join(QLatin1Char('\n')), parent);
}

} // namespace

TImportFutas szlaImportMappa(const QString& folder, bool onlyNormal,
                             const std::function<void(int, int)>& progress) {
    TImportFutas run;
    QDir dir(folder);
    // This check comes before exists() because QDir of an empty string is the current directory,
    // which exists and would otherwise be read.
    if (folder.trimmed().isEmpty()) {
        run.messages << QStringLiteral("Nincs megadva az import mappa.");
        return run;
    }
    if (!dir.exists()) {
        run.messages << QStringLiteral("Az import mappa nem létezik: ") + folder;
        return run;
    }
    // The result is ignored here; moveToReady tries again for each file and reports a failure
    // there.
    dir.mkpath(QStringLiteral("Ready"));
    QStringList files;
    // Each mask is listed on its own and sorted by name without case, so for example b.szla is
    // read before a.xml; QDir::Files lists no directories, and the listing does not recurse, so
    // Ready and its files are never read again.
    for (const char* mask : {"*.szla", "*.xml"}) {
        QDir d(folder);
        d.setNameFilters({QString::fromLatin1(mask)});
        // A dangling link is listed too, so that it is reported.
        d.setFilter(QDir::Files | QDir::System);
        d.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QString& name : d.entryList())
            files << d.filePath(name);
    }
    // With no files the loop is skipped, but progress still gets its final call, (0, 0).
    if (files.isEmpty())
        run.messages << QStringLiteral("Az import mappában nincs számla file (*.szla, *.xml): ") +
                            QDir::toNativeSeparators(dir.absolutePath());
    // Progress is called before each file with the count already done; for three files that is
    // (0,3), (1,3), (2,3), then (3,3) after the loop.
    for (int i = 0; i < files.size(); ++i) {
        if (progress)
            progress(i, int(files.size()));
        readOne(files[i], folder, onlyNormal, run);
    }
    if (progress)
        progress(int(files.size()), int(files.size()));
    return run;
}

// A missing path or a directory is refused with a message and an empty list; nothing is read.
QList<int> szlaImportFile(const QString& path, QWidget* parent) {
    TImportFutas run;
    if (!QFileInfo(path).isFile()) {
        msgError(QStringLiteral("Nem létező import állomány: ") + path, parent);
        return {};
    }
    // With no folder setting the file moves into a Ready next to itself; the read takes every
    // invoice kind (onlyNormal false).
    const QString folder = Beall.SzlaImpMappa.trimmed().isEmpty() ? QFileInfo(path).absolutePath()
                                                                  : Beall.SzlaImpMappa;
    readOne(path, folder, false, run);
    // Messages are shown even when documents were made, and the documents are returned either way.
    showMessages(run.messages, parent);
    return run.documents;
}

Tfrm_SzlaImport::Tfrm_SzlaImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_SzlaImport"));
    setWindowTitle(QStringLiteral("Számla import betöltés"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Import mappa"), this), 0, 0);
    edMappa = new QLineEdit(Beall.SzlaImpMappa, this);
    edMappa->setObjectName(QStringLiteral("edMappa"));
    g->addWidget(edMappa, 0, 1);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("bTallozas"));
    connect(browse, &QPushButton::clicked, this, &Tfrm_SzlaImport::Tallozas);
    g->addWidget(browse, 0, 2);
    cbNormal = new QCheckBox(QStringLiteral("Csak normál számlák"), this);
    cbNormal->setObjectName(QStringLiteral("cbNormal"));
    g->addWidget(cbNormal, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* load = buttons->addButton(QStringLiteral("Betölt"), QDialogButtonBox::ActionRole);
    load->setObjectName(QStringLiteral("bBetolt"));
    auto* close = buttons->addButton(QStringLiteral("Bezár"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("bBezar"));
    // LastAction is set before Betolt runs, so it already names this action while the run is
    // going.
    connect(load, &QPushButton::clicked, this, [this] {
        LastAction = QStringLiteral("frm_SzlaImport.Betolt");
        Betolt();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    g->addWidget(buttons, 2, 0, 1, 3);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    g->addWidget(progress, 3, 0, 1, 3);
    applyFontSize(this);
}

// The picker starts in the typed folder; a cancel or an empty selection leaves both the setting
// and the field as they were.
void Tfrm_SzlaImport::Tallozas() {
    QFileDialog dlg(this, QStringLiteral("Számla interface file-ok"), edMappa->text());
    dlg.setObjectName(QStringLiteral("FolderDialog1"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // The chosen folder goes into the setting at once, before any run.
    Beall.SzlaImpMappa = dlg.selectedFiles().constFirst();
    edMappa->setText(Beall.SzlaImpMappa);
}

void Tfrm_SzlaImport::Betolt() {
    // The folder as typed is the one read, and the one kept.
    Beall.SzlaImpMappa = edMappa->text().trimmed();
    edMappa->setText(Beall.SzlaImpMappa);
    // total is raised to at least 1 because a QProgressBar whose maximum is 0 shows a busy
    // indicator; processEvents lets the bar repaint between files.
    const TImportFutas run =
        szlaImportMappa(Beall.SzlaImpMappa, cbNormal->isChecked(), [this](int done, int total) {
            progress->setMaximum(std::max(total, 1));
            progress->setValue(done);
            QApplication::processEvents();
        });
    // The bar is reset after the run, whatever it did.
    progress->setValue(0);
    // The first line is always the count, for example "Betöltve: 2 bizonylat."; any message at
    // all, even a loaded-before one, turns the summary into an error box.
    if (run.messages.isEmpty())
        msgInfo(QStringLiteral("Betöltve: %1 bizonylat.").arg(run.documents.size()), this);
    else
        showMessages(
            QStringList{QStringLiteral("Betöltve: %1 bizonylat.").arg(run.documents.size())} +
                run.messages,
            this);
    // The document list is refreshed only when documents were made and that list is open.
    if (!run.documents.isEmpty() && windowServices().documentListOpen())
        windowServices().refreshDocumentList();
}

// Every close path ends here, and each one stores the field text untrimmed as the folder setting.
void Tfrm_SzlaImport::done(int r) {
    Beall.SzlaImpMappa = edMappa->text();
    QDialog::done(r);
}

// The dialog is modal; this returns only after it closes.
void szlaImportAblak(QWidget* parent) {
    Tfrm_SzlaImport frm(parent);
    frm.exec();
}
