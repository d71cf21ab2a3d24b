// The main window's frame: the tab bar and lists from the list controller,
// the notice panel, the status bar, the timers, and the command table's
// menus, tool bars and handlers.
#include "admin/BeallitForm.h"
#include "admin/TulajdonosForm.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "main_window/ActionIds.h"
#include "main_window/ActionLayout.h"
#include "main_window/Actions.h"
#include "main_window/ListController.h"
#include "main_window/ListaExport.h"
#include "main_window/Main.h"
#include "main_window/Sugo.h"
#include "main_window/Verzio.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <stdexcept>
#include <string_view>

namespace {

// The hints of the commands whose caption alone does not say what they open:
// their tool tip and status-bar text.
const std::map<std::string_view, const char*> kActionHints = {
    {"aCikkKarton", "Termék történet"},
    {"aVevoTortenet", "Vevőtörténet"},
    {"aFontos", "Fontos információk"},
    {"aTorzsBank", "Bankok"},
};

} // namespace

// ---- building ----

void Tfrm_Main::buildUi() {
    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    // The controller gets a lookup into this window's commands by name rather than the commands
    // themselves, so it reaches them through action() whenever it needs one.
    lists_ = new TListController(central, [this](const QString& n) { return action(n); });
    lay->addWidget(lists_->tabs());
    // Stretch factor 1 gives all extra height to the list area, while the tab bar keeps its own
    // height.
    lay->addWidget(lists_->listArea(), 1);
    // panel is used as an index into StatusPanel, whose four labels are made further down in this
    // method.
    connect(lists_, &TListController::statusText, this,
            [this](int panel, const QString& text) { StatusPanel[panel]->setText(text); });
    // An edit asked for from a list runs the same "aSzerkeszt" command as the menu, so it passes
    // execute's rights check and its deferred refresh.
    connect(lists_, &TListController::editRequested, this,
            [this] { execute(QStringLiteral("aSzerkeszt")); });
    // The notice frame has central as parent but is never added to lay, so it floats over the
    // lists at the place placeNotice gives it, and stays hidden until shown.
    pUzenet = new QFrame(central);
    pUzenet->setObjectName(QStringLiteral("pUzenet"));
    pUzenet->setFixedSize(393, 257);
    auto* ul = new QVBoxLayout(pUzenet);
    LblUzenet = new QLabel(pUzenet);
    LblUzenet->setObjectName(QStringLiteral("LblUzenet"));
    LblUzenet->setWordWrap(true);
    LblUzenet->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // The label's width is the frame's 393 pixels less 48, so wrapped text stays inside the
    // frame's margins.
    LblUzenet->setFixedWidth(393 - 48);
    ul->addWidget(LblUzenet, 1);
    LblUzLink = new QLabel(pUzenet);
    LblUzLink->setObjectName(QStringLiteral("LblUzLink"));
    // The link label reacts to clicks only through this window's eventFilter, installed just
    // below, which opens NoticeLink.
    LblUzLink->setTextFormat(Qt::PlainText);
    LblUzLink->setStyleSheet(QStringLiteral("color: white; text-decoration: underline;"));
    LblUzLink->setCursor(Qt::PointingHandCursor);
    LblUzLink->installEventFilter(this);
    ul->addWidget(LblUzLink);
    BtnUzenet1 = new QPushButton(QStringLiteral("Rendben"), pUzenet);
    BtnUzenet2 = new QPushButton(QStringLiteral("Rendben\ntöbbet ne figyelmeztessen"), pUzenet);
    BtnUzenet1->setObjectName(QStringLiteral("BtnUzenet1"));
    BtnUzenet2->setObjectName(QStringLiteral("BtnUzenet2"));
    ul->addWidget(BtnUzenet1);
    ul->addWidget(BtnUzenet2);
    // Both buttons call UzenetGomb, and the flag is all that tells the second from the first.
    connect(BtnUzenet1, &QPushButton::clicked, this, [this] { UzenetGomb(false); });
    connect(BtnUzenet2, &QPushButton::clicked, this, [this] { UzenetGomb(true); });
    pUzenet->hide();
    setCentralWidget(central);

    // Minimum widths of 77, 225, 333 and 50 pixels for panels 0 to 3. Panel 1 also shows the
    // number of each invoice that printNamedInvoices prints.
    static const int widths[4] = {77, 225, 333, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->setMinimumWidth(widths[i]);
        if (i == 0 || i == 2)
            StatusPanel[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(StatusPanel[i]);
    }
    // The progress bar is a permanent widget, so it sits at the right end of the status bar, and
    // it starts hidden.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    statusBar()->addPermanentWidget(ProgressBar1);

    // Timer2 (every 10 s) and PirelTimer (every 2 min) repeat. Neither timer is started in this
    // method.
    Timer2 = new QTimer(this);
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &Tfrm_Main::clockTick);
    PirelTimer = new QTimer(this);
    PirelTimer->setObjectName(QStringLiteral("PirelTimer"));
    PirelTimer->setInterval(120000);
    connect(PirelTimer, &QTimer::timeout, this, &Tfrm_Main::PirelTick);
    // TimerSec, TimerVerzio, TimerHirek and Timer4 are single-shot. Each fires once per start,
    // after 1, 2, 10 and 1 seconds.
    TimerSec = new QTimer(this);
    TimerSec->setSingleShot(true);
    TimerSec->setInterval(1000);
    connect(TimerSec, &QTimer::timeout, this, &Tfrm_Main::refreshSzlaUnlessBusy);
    TimerVerzio = new QTimer(this);
    TimerVerzio->setSingleShot(true);
    TimerVerzio->setInterval(2000);
    connect(TimerVerzio, &QTimer::timeout, this, [] { verzioKovet(); });
    TimerHirek = new QTimer(this);
    TimerHirek->setSingleShot(true);
    TimerHirek->setInterval(10000);
    connect(TimerHirek, &QTimer::timeout, this, [] { hirfolyamMutat(); });
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setSingleShot(true);
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, &Tfrm_Main::onImportTimer);
}

// Each row of the action table becomes one QAction, named after the row and owned by the window.
// addAction puts it on the window, so its shortcut works even when no menu holds it. Triggering it
// always goes through execute with the same name.
void Tfrm_Main::buildActions() {
    for (const TActionDef& def : actionTable()) {
        auto* a = new QAction(QString::fromUtf8(def.caption), this);
        a->setObjectName(QString::fromLatin1(def.name));
        // An empty shortcut text leaves the action with no keys and the default shortcut context.
        if (def.shortcut[0] != '\0') {
            // "Enter" names both keys: the keypad's and the main one (Return).
            // Each is given once: Qt reads the text "Enter" as Return, and a
            // key held twice by one command is an ambiguous key that does
            // nothing.
            const QString text = QString::fromLatin1(def.shortcut);
            QList<QKeySequence> keys{QKeySequence(text)};
            if (text.endsWith(QLatin1String("Enter"))) {
                // The modifiers of the parsed sequence are kept on both keys. For example,
                // "Ctrl+Enter" becomes Ctrl+Return plus Ctrl with the keypad Enter.
                const Qt::KeyboardModifiers mods = keys.first()[0].keyboardModifiers();
                keys = {QKeySequence(QKeyCombination(mods, Qt::Key_Return)),
                        QKeySequence(QKeyCombination(mods, Qt::Key_Enter))};
            }
            a->setShortcuts(keys);
            // The main window's keys work while it is the active window:
            // a window opened over it (the exchange log viewer, the store's
            // browser) keeps the same keys (F5, Ctrl+Del, Ctrl+E, Esc) for
            // its own commands.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // Only the four names in kActionHints get a tip here. Commands with no handler get their
        // tip in wireOwnHandlers instead.
        if (const auto hint = kActionHints.find(def.name); hint != kActionHints.end()) {
            a->setToolTip(QString::fromUtf8(hint->second));
            a->setStatusTip(QString::fromUtf8(hint->second));
        }
        const QString name = QString::fromLatin1(def.name);
        connect(a, &QAction::triggered, this, [this, name] { execute(name); });
        actions_.insert(name, a);
        addAction(a);
    }
    // Each group makes its commands checkable and mutually exclusive, then checks its first name,
    // so every group starts with exactly one command on.
    const auto group = [this](const QStringList& names) {
        auto* g = new QActionGroup(this);
        g->setExclusive(true);
        for (const QString& n : names) {
            actions_[n]->setCheckable(true);
            g->addAction(actions_[n]);
        }
        actions_[names.first()]->setChecked(true);
        groups_ << g;
    };
    // Of these nine list commands, aCikktorzs starts checked. The aSzur groups below start on
    // aSzur1, aSzurMind, aSzurB0, aSzurP0 and aSzurA0.
    group({"aCikktorzs", "aVevok", "aMozgas", "aBejovok", "aProformak", "aArajanlat", "aSzallitok",
           "aCmr", "aSzB"});
    group(
        {"aSzur1", "aSzur0", "aSzur2", "aSzur3", "aSzur4", "aSzur5", "aSzur6", "aSzur7", "aSzur8"});
    group({"aSzurMind", "aSzurS", "aSzurE", "aSzurJ", "aSzurW", "aSzurX"});
    group({"aSzurB0", "aSzurB1"});
    group({"aSzurP0", "aSzurP1"});
    group({"aSzurA0", "aSzurA1"});
    // Each view gets the pair aSzurMod<n>2 and aSzurMod<n>1, where n comes from
    // searchModeActionNumber. For example, n = 3 gives aSzurMod32, checked at start, and
    // aSzurMod31.
    for (int v = 0; v < ViewCount; ++v) {
        const int n = searchModeActionNumber(v);
        group({QStringLiteral("aSzurMod%1%2").arg(n).arg(2),
               QStringLiteral("aSzurMod%1%2").arg(n).arg(1)});
    }
}

// A layout that names a command missing from actions_ throws std::logic_error with that name,
// instead of putting a null action into a menu or bar.
QAction* Tfrm_Main::layoutAction(const char* name) const {
    QAction* a = actions_.value(QString::fromLatin1(name));
    if (a == nullptr)
        throw std::logic_error(std::string("A menü ismeretlen parancsot nevez meg: ") + name);
    return a;
}

// A Menu item becomes a submenu captioned with its name and filled from its own items by the same
// call, to any depth.
void Tfrm_Main::fillMenu(QMenu* menu, const std::vector<TLayoutItem>& items) const {
    for (const TLayoutItem& i : items) {
        switch (i.kind) {
        case TLayoutItem::Kind::Separator:
            menu->addSeparator();
            break;
        case TLayoutItem::Kind::Action:
            menu->addAction(layoutAction(i.name));
            break;
        case TLayoutItem::Kind::Menu:
            fillMenu(menu->addMenu(QString::fromUtf8(i.name)), i.items);
            break;
        }
    }
}

void Tfrm_Main::fillToolBar(QToolBar* bar, const std::vector<TLayoutItem>& items) const {
    for (const TLayoutItem& i : items) {
        switch (i.kind) {
        case TLayoutItem::Kind::Separator:
            bar->addSeparator();
            break;
        case TLayoutItem::Kind::Action:
            bar->addAction(layoutAction(i.name));
            break;
        // InstantPopup opens the menu on any click of the button, since the button has no action
        // of its own. The menu is parented to the button and is deleted with it.
        case TLayoutItem::Kind::Menu: {
            // A drop-down button: its caption opens the menu of its commands.
            auto* button = new QToolButton(bar);
            button->setText(QString::fromUtf8(i.name));
            button->setPopupMode(QToolButton::InstantPopup);
            auto* m = new QMenu(button);
            fillMenu(m, i.items);
            button->setMenu(m);
            bar->addWidget(button);
            break;
        }
        }
    }
}

void Tfrm_Main::buildMenus() {
    // Every unknown name is checked before any menu is built. A bad layout therefore stops with
    // one error that lists all of them, rather than with layoutAction's error about the first one
    // reached.
    const QStringList unknown = unknownLayoutNames();
    if (!unknown.isEmpty())
        throw std::logic_error("A menü ismeretlen parancsokat nevez meg: " +
                               unknown.join(QStringLiteral(", ")).toStdString());
    for (const TBarDef& def : mainMenuLayout()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(def.caption));
        m->setObjectName(QString::fromLatin1(def.objectName));
        fillMenu(m, def.items);
    }
    // Each bar after the first starts a new row. The first is recognised by its objectName
    // matching the front entry's.
    for (const TBarDef& def : globalToolBarLayout()) {
        if (def.objectName != globalToolBarLayout().front().objectName)
            addToolBarBreak();
        QToolBar* tb = addToolBar(QString::fromUtf8(def.caption));
        tb->setObjectName(QString::fromLatin1(def.objectName));
        fillToolBar(tb, def.items);
        // An Ignored horizontal policy lets a narrow window squeeze the bar instead of widening
        // the window, as fitListPanel does for the list bars.
        tb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Both names go through layoutAction, so a missing one throws here as well.
    lists_->setSummaryActions(layoutAction(Act::aUjIdoszak), layoutAction(Act::aOsszNyom));
    // A list gets its bars and pop-up menu when its panel is made, on its
    // first show.
    connect(lists_, &TListController::panelBuilt, this, &Tfrm_Main::fitListPanel);
}

// A list's commands above it, its search-mode pair beside the search box,
// and its pop-up menu.
void Tfrm_Main::fitListPanel(int v) {
    // This relies on the panel's layout being a QVBoxLayout whose first item is a horizontal
    // layout, the row that the mode bar is added to. The casts give null for any other shape.
    QWidget* panel = lists_->panel(v);
    QTableView* grid = lists_->grid(v);
    auto* panelLayout = qobject_cast<QVBoxLayout*>(panel->layout());
    auto* top = qobject_cast<QHBoxLayout*>(panelLayout->itemAt(0)->layout());
    const TBarDef& def = viewToolBarLayout(v);
    auto* viewBar = new QToolBar(QString::fromUtf8(def.caption), panel);
    viewBar->setObjectName(QString::fromLatin1(def.objectName));
    fillToolBar(viewBar, def.items);
    // A narrow window shows the bar's overflow button instead of growing.
    viewBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // top was taken before this insert, so it still points at the row that was first and now sits
    // under the view bar.
    panelLayout->insertWidget(0, viewBar);
    auto* modeBar = new QToolBar(panel);
    // The object names count from 1: view 0 gets ToolBarKeres1.
    modeBar->setObjectName(QStringLiteral("ToolBarKeres%1").arg(v + 1));
    fillToolBar(modeBar, viewSearchModeLayout(v));
    top->addWidget(modeBar);
    auto* popup = new QMenu(grid);
    fillMenu(popup, popupLayoutOfView(v));
    // With CustomContextMenu the grid emits customContextMenuRequested with a point in its
    // viewport's coordinates, which is why the point is mapped from viewport() below.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [grid, popup](QPoint p) {
        // The menu's commands act on the row under the pointer.
        const QModelIndex at = grid->indexAt(p);
        // A click on empty space leaves the current selection as it was.
        if (at.isValid())
            grid->selectRow(at.row());
        popup->popup(grid->viewport()->mapToGlobal(p));
    });
}

void Tfrm_Main::wireOwnHandlers() {
    wireDocumentCommands();
    wireBreadthCommands();
    wirePaymentCommands();
    wireRecordCommands();
    lists_->registerCommands(own_);
    own_.insert("aBezar", [this] { close(); });
    // Both font commands store the new size in Beall.FontSize before BetumeretBeallit applies it.
    own_.insert("aBetuNovel", [this] {
        Beall.FontSize = fontSizeUp(Beall.FontSize);
        BetumeretBeallit();
    });
    own_.insert("aBetuCsokkent", [this] {
        Beall.FontSize = fontSizeDown(Beall.FontSize);
        BetumeretBeallit();
    });
    own_.insert("aNevjegy", [this] { Tfrm_Nevjegy(this).exec(); });
    own_.insert("aExcelbe", [this] { listaExport(lists(), this); });
    own_.insert("aHtml", [this] { listaHtmlExport(lists()); });
    // The settings are read again after the settings window, whatever the
    // way it was closed.
    own_.insert("aBeallit", [this] {
        beallitSzerkeszt(this);
        BeallitasUtan();
    });
    own_.insert("aReg", [this] { tulajdonosSzerkeszt(this); });
    // A command without a handler is one this version leaves out: it stays
    // disabled and tells why.
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        // A command counts as handled if own_ or the controller's registry has it. This loop must
        // run after every own_ entry above is in; a handler added later would leave its action
        // disabled.
        const bool handled = own_.contains(it.key()) || registeredCommandOf(it.key());
        it.value()->setEnabled(handled);
        if (!handled) {
            const QString why = kimaradasOka(it.key());
            it.value()->setToolTip(why);
            it.value()->setStatusTip(why);
        }
    }
}

// These are the table's names that have no handler and no reason from kimaradasOka, so they are
// left disabled with an empty tip.
QStringList Tfrm_Main::unhandledCommands() const {
    QStringList out;
    for (const TActionDef& def : actionTable()) {
        const QString name = QString::fromLatin1(def.name);
        if (!own_.contains(name) && !registeredCommandOf(name) && kimaradasOka(name).isEmpty())
            out << name;
    }
    return out;
}

bool Tfrm_Main::execute(const QString& name) {
    // LastAction is set before any check, so even an unknown or refused command is recorded.
    LastAction = lastActionText(name);
    const TActionDef* def = findActionDef(name);
    if (def == nullptr)
        return false;
    const int view = lists_->currentView();
    // Rights are checked against the list being shown, so the same command can be allowed in one
    // list and refused in another.
    if (!rightGranted(Beall, def->right, view)) {
        msgError(kNoRightText, this);
        return false;
    }
    // A handler in own_ takes precedence over one registered by the list controller.
    std::function<void()> handler = own_.value(name);
    if (!handler)
        handler = registeredCommandOf(name);
    if (!handler)
        return false;
    // commandDepth_ counts nested execute calls, since a handler may call execute itself, and it
    // is lowered on the exception path too. Only the outermost call runs a pending refresh. For
    // example, newInCurrentList calling execute("aProforma") reaches depth 2; the inner return
    // leaves depth 1 with no refresh, and the outer return reaches 0 and refreshes once.
    ++commandDepth_;
    try {
        handler();
    } catch (...) {
        --commandDepth_;
        throw;
    }
    --commandDepth_;
    if (commandDepth_ == 0 && pendingRefresh_) {
        pendingRefresh_ = false;
        refreshSzlaUnlessBusy();
    }
    return true;
}

// Visibility and captions come from Beall and are applied again each time BeallitasUtan runs.
void Tfrm_Main::applyCommandSettings() {
    for (const char* n : {"aVestora", "aVestoraOsszes", "aDokuNez", "aKuldesek"})
        action(n)->setVisible(Beall.Vanvestora);
    action("aMunkaszam")->setVisible(Beall.Vanmunkaszam);
    // aGari takes Garjegystr2 as its caption, while aGariKeres takes Garjegystr plus a fixed
    // suffix.
    action("aGari")->setText(Beall.Garjegystr2);
    action("aGariKeres")->setText(Beall.Garjegystr + QStringLiteral(" keresés"));
    for (const char* n : {"aGari", "aGariKeres"})
        action(n)->setVisible(Beall.Vangari);
    for (const char* n : {"aCmr", "aCmrCsinal"})
        action(n)->setVisible(Beall.Vancmr);
}

void Tfrm_Main::applySettingsVisibility() {
    applyCommandSettings();
    action(Act::aOnline1)->setText(onlineCaption(false, webSetting("WebHost")));
    action(Act::aOnline2)->setText(onlineCaption(true, webSetting("WebHost")));
    lists_->applySettings();
}

// The settings are reloaded before anything reads Beall. A failed kapcsoltProgramEll is only
// reported and does not stop the steps after it.
void Tfrm_Main::BeallitasUtan() {
    beallitBetolt();
    if (const Result<void> linked = kapcsoltProgramEll(Beall); !linked.ok())
        msgError(linked.error());
    applyCommandSettings();
    lists_->applyColumns(ViewSzla);
    // ajanlatLejarat gets the server date less Arajanlatlejar days; for example, 30 gives the date
    // 30 days back. If it fails, the error is shown and Frissit is skipped, so the lists are not
    // re-read. A value of 0 or less skips the call.
    if (Beall.Arajanlatlejar > 0)
        if (const Result<int> lezart = ajanlatLejarat(serverDate().addDays(-Beall.Arajanlatlejar));
            !lezart) {
            msgError(lezart.error(), this);
            return;
        }
    lists_->Frissit();
}

void Tfrm_Main::placeNotice() {
    // The notice lies over the lists at the bottom of the window.
    const QWidget* c = centralWidget();
    // Centred across the central widget, with its bottom edge on the widget's bottom. For example,
    // a width of 1000 gives x = (1000 − 393) / 2 = 303, with integer division.
    pUzenet->move((c->width() - pUzenet->width()) / 2, c->height() - pUzenet->height());
    // raise keeps the notice above the list widgets, which are its siblings in the central widget.
    pUzenet->raise();
}

void Tfrm_Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeNotice();
    // Column widths are left alone once start-up has failed.
    if (!StartFailed)
        lists_->OszlopSzelesseg();
}

bool Tfrm_Main::eventFilter(QObject* obj, QEvent* event) {
    // Only a mouse release on the link label is consumed. Returning true keeps the label from
    // handling it; every other event goes on to QMainWindow.
    if (obj == LblUzLink && event->type() == QEvent::MouseButtonRelease) {
        openWebLink(NoticeLink);
        return true;
    }
    return QMainWindow::eventFilter(obj, event);
}
