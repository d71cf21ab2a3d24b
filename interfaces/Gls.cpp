// The courier export window: the last seven days' documents, their marks, and the GLS file
// written from the courier view and opened with the desktop's program for it.
#include "interfaces/Gls.h"

#include "documents/data/SzlaJelolStore.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/dialogs/FormCommand.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/Seged.h"
#include "interfaces/FajlValaszt.h"
#include "interfaces/Konyveles.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frm_GLS");

} // namespace

// The szla column is needed for the join but is listed as excluded, so it is not written. The file
// gets a header and no row numbers. Since no progress callback is passed, no count query is built.
Result<qint64> glsFajl(const QString& path) {
    // The documents this workstation marked.
    return konyvelesFajl(QStringLiteral("SELECT g.* FROM vw_gls g JOIN szla_jelol j ON (j.szla = "
                                        "g.szla AND j.gep = ?) ORDER BY g.szla"),
                         {docdata::munkaallomasNev()}, path, QLatin1Char(';'),
                         {QStringLiteral("szla")}, false, true);
}

Tfrm_GLS::Tfrm_GLS(QWidget* parent) : QDialog(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("GLS export készítés"));
    // The select, the seven-day window on the issue date and the ordering are passed as separate
    // parts. szla is given as the key column.
    list_ = new TListDataset(kFormName,
                             {QStringLiteral("SELECT *"),
                              QStringLiteral("WHERE (dat_kiadva > ADDDATE(CURDATE(),-7))"),
                              QStringLiteral("ORDER BY szla;")},
                             QStringLiteral("szla"), QString(), this);
    // The list shows this workstation's marks beside the documents.
    list_->setFrom(SqlBuilder()
                       .add(QStringLiteral("(SELECT v.*, IF(j.szla IS NULL, 'N', 'I') AS jelolve "
                                           "FROM vw_szlas v LEFT JOIN szla_jelol j ON "
                                           "(j.szla = v.szla AND j.gep = ?)) t"),
                            docdata::munkaallomasNev())
                       .cond());
    list_->setColumns(
        {
            {QStringLiteral("szlastr"), QStringLiteral("Számlaszám"), 0.15},
            {QStringLiteral("dat_kiadva"), QStringLiteral("Dátum"), 0.15},
            {QStringLiteral("fiztip_nev"), QStringLiteral("Fizetési mód"), 0.20},
            {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.35},
            {QStringLiteral("brutto"), QStringLiteral("Bruttó"), 0.15, 0, TColKind::Money},
            {QStringLiteral("jelolve"), QStringLiteral("Jelölve"), 0, 48, true},
        },
        92);
    list_->setFormats(Beall.Formatft, QString());
    list_->setMarkedColumn(0);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->addActions(addFormCommands(
        this, kFormName,
        {
            {"aJelol", "Jelöl", QKeySequence(Qt::Key_Return), [this] { Jelol(); }},
            {"aMentes", "File mentése", QKeySequence(Qt::Key_F2), [this] { Mentes(); }},
            {"aBezar", "Mégsem", QKeySequence(Qt::Key_Escape), [this] { reject(); }},
        }));
    layout->addWidget(bar);
    grid = listGrid(list_, this);
    // Double-clicking first makes the clicked row current and records LastAction as the aJelol
    // command. It then toggles exactly as the Return key does.
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        list_->setCurrent(i.row());
        LastAction = kFormName + QStringLiteral(".aJelol");
        Jelol();
    });
    layout->addWidget(grid, 1);
    resize(800, 500);
    applyFontSize(this);
    showFromFirstRow(list_, grid);
}

void Tfrm_GLS::Jelol() {
    // The row is read before refresh() so that the next row can be chosen relative to it after the
    // list is re-read.
    const int row = list_->current();
    const int key = list_->currentKey().toInt();
    // A key of zero or less means there is no current document, so nothing is toggled.
    if (key <= 0)
        return;
    docdata::SzlaJelolStore(docdata::munkaallomasNev()).toggle(key);
    // The list is re-read so that the jelolve column shows the mark just turned over.
    list_->refresh();
    // Moves down one row, clamped to the last row. With 10 rows and row 9 current, next = min(10,
    // 9) = 9, so the cursor stays put. An empty list gives -1, and then nothing is selected.
    const int next = std::min(row + 1, list_->rowCount() - 1);
    if (next >= 0) {
        list_->setCurrent(next);
        grid->setCurrentIndex(list_->index(next, 0));
    }
}

// No title and no proposed name are given. "csv" is appended to a name typed without an extension.
void Tfrm_GLS::Mentes() {
    const QString path = fajlMentesNev(this, QString(), QString(), QStringLiteral("csv"),
                                       {QStringLiteral("Szöveges állományok (*.txt *.csv *.tsv)"),
                                        QStringLiteral("Minden file (*)")});
    if (path.isEmpty())
        return;
    // glsFajl reports write failures through Result, while database errors arrive as exceptions.
    // Both end in a message box, and the window stays open for another try.
    try {
        const Result<qint64> written = glsFajl(path);
        if (!written.ok()) {
            msgError(written.error(), this);
            return;
        }
    } catch (const std::exception& e) {
        msgError(QString::fromUtf8(e.what()), this);
        return;
    }
    // Only after a successful write is the file opened with the desktop's program for its type,
    // and the window closed with accept().
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    accept();
}

void glsAblak(QWidget* parent) {
    // All of this workstation's marks are cleared before the window opens, so each session starts
    // with nothing marked.
    docdata::SzlaJelolStore(docdata::munkaallomasNev()).clearAll();
    Tfrm_GLS frm(parent);
    frm.exec();
}
