// The optician order window: the registered order files, registering and loading them.
#include "interfaces/OptiBetoltes.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/ListDataset.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "interfaces/AblakParancs.h"
#include "interfaces/OptiRendeles.h"
#include "master_data/TorzsSzlaTip.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frm_OptiBetoltes");
constexpr int kReserved = 108;

// Index 0 lists the waiting files ('N'), 1 the loaded ones ('I') and 2 every row with a file name.
// Szures puts one of these in as part 2 of the list query, so their order must match the menu
// captions built below. The window opens on filter 0.
const char* const kFilters[] = {"WHERE (betoltve = 'N')", "WHERE (betoltve = 'I')",
                                "WHERE (opti <> '')"};

} // namespace

Tfrm_OptiBetoltes::Tfrm_OptiBetoltes(QWidget* parent) : TListaAblak(parent) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("OptiBetöltés"));
    // The query is given in four parts so that Szures can swap the WHERE part (index 2) alone; the
    // rows are keyed and ordered by the file name opti.
    list_ = new TListDataset(kFormName,
                             {QStringLiteral("SELECT *"), QStringLiteral("FROM opti"),
                              QString::fromLatin1(kFilters[0]), QStringLiteral("ORDER BY opti;")},
                             QStringLiteral("opti"), QString(), this);
    list_->setColumns({{QStringLiteral("opti"), QStringLiteral("Fájl"), 0.3},
                       {QStringLiteral("szlaszam"), QStringLiteral("Számlaszám"), 0.2},
                       {QStringLiteral("ugyfel_nev"), QStringLiteral("Ügyfél"), 0.3},
                       {QStringLiteral("rogzitve"), QStringLiteral("Beérkezett"), 0.2},
                       {QStringLiteral("betoltve"), QStringLiteral("Betöltve?"), 0, 64}},
                      kReserved);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // Each command is registered under the form name on the toolbar; the action made is returned
    // so a caller can keep it.
    auto add = [&](const char* name, const char* caption, const QKeySequence& key,
                   std::function<void()> fn) {
        return ablakParancs(this, bar, kFormName, name, caption, key, std::move(fn));
    };
    add("aBeolvas", "Beolvasás", QKeySequence(Qt::Key_F5), [this] { Beolvasas(); });
    add("aGeneral", "Generál", QKeySequence(Qt::Key_F9), [this] { General(); });
    // The only action kept, because it is enabled only while General runs; it just sets stop_,
    // which the progress callback reads after processing events.
    aMegszakit_ = add("aMegszakit", "Megszakítás", QKeySequence(), [this] { stop_ = true; });
    aMegszakit_->setEnabled(false);
    auto* filter = new QToolButton(this);
    filter->setObjectName(QStringLiteral("bSzures"));
    filter->setText(QStringLiteral("Szűrés"));
    filter->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(filter);
    const char* captions[] = {"Betöltésre vár", "Betöltött", "Összes"};
    // The menu index i matches the index into kFilters and is captured by value for Szures.
    for (int i = 0; i < 3; ++i) {
        QAction* f = menu->addAction(QString::fromUtf8(captions[i]));
        f->setObjectName(QStringLiteral("aSzures%1").arg(i));
        connect(f, &QAction::triggered, this, [this, i] { Szures(i); });
    }
    filter->setMenu(menu);
    bar->addWidget(filter);
    add("aBezar", "Bezár", QKeySequence(Qt::Key_Escape), [this] { reject(); });
    layout->addWidget(bar);
    makeLabelledSearchBox(layout, QStringLiteral("Opti betöltések"));
    makeGrid(QStringLiteral("Grid"));
    fitColumnsOnResize();
    bindList(list_);
    sortField_ = QStringLiteral("opti");
    layout->addWidget(grid_, 1);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    layout->addWidget(progress);
    layout->addWidget(makeStatusBar());
    resize(760, 480);
    // Once the list is open, the first row is made current so the grid has a selection to show.
    list_->open();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
}

void Tfrm_OptiBetoltes::reread() {
    refreshKeepingRow();
}

// Blank text clears the search condition; otherwise the list keeps the names containing the
// trimmed text, is re-read, and then moves to the typed text.
void Tfrm_OptiBetoltes::search(const QString& text) {
    list_->setSearch(text.trimmed().isEmpty() ? SqlCond()
                                              : likeAnyCondition({QStringLiteral("opti")},
                                                                 likeContains(text.trimmed())));
    reread();
    locateTyped(text);
}

void Tfrm_OptiBetoltes::sortBy(const QString& field) {
    orderBy(field);
    reread();
}

void Tfrm_OptiBetoltes::Szures(int which) {
    // The clamp keeps the index in 0..2, e.g. Szures(5) gives the "opti <> ''" filter.
    list_->sql()[2] = QString::fromLatin1(kFilters[std::clamp(which, 0, 2)]);
    reread();
}

void Tfrm_OptiBetoltes::Beolvasas() {
    // The cursor is restored before any message box; the count of new names is not shown, the list
    // is only re-read.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<int> added = optiBeolvasas();
    QApplication::restoreOverrideCursor();
    if (!added.ok()) {
        msgError(added.error(), this);
        return;
    }
    reread();
}

void Tfrm_OptiBetoltes::General(std::optional<DocKind> kind) {
    // The progress callback processes events, so Generál could be triggered again while a run is
    // going; this guard ignores that.
    if (running_)
        return;
    // With no kind given, the user picks a document type letter; an empty letter means cancel, and
    // a letter with no document kind is reported.
    if (!kind) {
        QString letter;
        szlaTipValaszt(QString(), true, letter);
        if (letter.isEmpty())
            return;
        kind = parseDocKind(letter);
        if (!kind) {
            msgError(QStringLiteral("Ismeretlen bizonylattípus: ") + letter, this);
            return;
        }
    }
    running_ = true;
    stop_ = false;
    aMegszakit_->setEnabled(true);
    OptiEredmeny e;
    try {
        // The list's current condition is passed so that only waiting files the list shows are
        // loaded.
        e = optiGeneral(
            *kind,
            [this](int done, int total) {
                // max(1, total) keeps the bar from a 0..0 range: with no files the maximum is 1
                // and the value 0.
                progress->setMaximum(std::max(1, total));
                progress->setValue(done);
                QApplication::processEvents();
                // Returning false ("Megszakítás" or closing set stop_) makes optiGeneral stop
                // before the next file.
                return !stop_;
            },
            list_->condition());
    } catch (const std::exception& ex) {
        // When optiGeneral throws, e keeps its defaults, so the counts read 0 and the message
        // becomes the only line listed.
        e.hibak << QString::fromUtf8(ex.what());
    }
    // Cleared after the try so that closing works normally again.
    running_ = false;
    aMegszakit_->setEnabled(false);
    progress->setValue(0);
    // Re-reading drops the newly loaded rows from the waiting filter.
    list_->refresh();
    if (list_->rowCount() > 0)
        grid_->setCurrentIndex(list_->index(0, 0));
    updateStatus();
    QString text = QStringLiteral("Betöltött rendelések: %1\nKihagyott rendelések: %2")
                       .arg(e.betoltve)
                       .arg(e.kihagyva);
    if (e.megszakitva)
        text += QStringLiteral("\nA betöltés megszakítva.");
    // Any file left waiting turns the summary into an error message that lists those files.
    if (!e.hibak.isEmpty()) {
        text +=
            QStringLiteral("\n\nBetöltésre vár továbbra is:\n") + e.hibak.join(QLatin1Char('\n'));
        msgError(text, this);
    } else {
        msgInfo(text, this);
    }
}

void Tfrm_OptiBetoltes::reject() {
    // Closing during a run only asks it to stop; the window stays open until General returns.
    if (running_) {
        stop_ = true;
        return;
    }
    QDialog::reject();
}

void optiBetoltesAblak(QWidget* parent) {
    Tfrm_OptiBetoltes frm(parent);
    frm.exec();
}
