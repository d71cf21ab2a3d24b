// The main window: start-up and shutdown, timers and notices.
#include "main_window/Main.h"

#include "admin/AdatbazisNyit.h"
#include "admin/Felhasznalo.h"
#include "admin/LoginAblak.h"
#include "foundation/app/AppErr.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/DocKind.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/ConStr.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/dialogs/AblakHely.h"
#include "foundation/dialogs/EgysorosMezo.h"
#include "foundation/i18n/LangLoadMy.h"
#include "foundation/money/Decimal.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/TulajdonosTar.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "foundation/users/Login.h"
#include "interfaces/Pirel.h"
#include "interfaces/UgyfelAdoszamLekerdez.h"
#include "main_window/Actions.h"
#include "main_window/Sugo.h"
#include "main_window/Verzio.h"
#include "main_window/data/MainData.h"
#include "master_data/CikkValaszt.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsVat.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <exception>
#include <functional>

Tfrm_Main* frm_Main = nullptr;

namespace {

// Server errors that mean the connection is gone.
bool connectionLost(int number) {
    return number == 2006 || number == 2013 || number == 2055;
}

} // namespace

TPennarApp::TPennarApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPennarApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        mainOnException(e);
    } catch (...) {
        mainOnUnknownException();
    }
    return false;
}

// ---- start-up helpers ----

namespace {

QString option(const QStringList& args, const QString& name) {
    const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
    for (const QString& a : args)
        if (a.startsWith(prefix))
            return a.mid(prefix.size());
    return QString();
}

QString setting(const QStringList& args, const QProcessEnvironment& env, const QString& opt,
                const QString& var) {
    const QString fromArgs = option(args, opt);
    return fromArgs.isEmpty() ? env.value(var) : fromArgs;
}

} // namespace

ConnParams startupConnParams(const QStringList& args, const QProcessEnvironment& env) {
    ConnParams p;
    p.database = setting(args, env, QStringLiteral("db-name"), QStringLiteral("PENNAR_DB_NAME"));
    const QString host =
        setting(args, env, QStringLiteral("db-host"), QStringLiteral("PENNAR_DB_HOST"));
    if (!host.isEmpty())
        p.host = host;
    bool ok = false;
    const int port =
        setting(args, env, QStringLiteral("db-port"), QStringLiteral("PENNAR_DB_PORT")).toInt(&ok);
    if (ok && port > 0)
        p.port = port;
    p.user = setting(args, env, QStringLiteral("db-user"), QStringLiteral("PENNAR_DB_USER"));
    p.password = env.value(QStringLiteral("PENNAR_DB_PASSWORD"));
    return p;
}

ConnParams workstationAccount(const ConnParams& given, const QList<ConStrEntry>& profiles) {
    for (const ConStrEntry& e : profiles) {
        const ConnParams p = profileParams(e.profile);
        const bool sameServer = p.host == given.host &&
                                (given.host.startsWith(QLatin1Char('/')) || p.port == given.port);
        if (p.database == given.database && sameServer && !p.user.isEmpty() &&
            p.user != given.user && !p.password.isEmpty()) {
            ConnParams own = given;
            own.user = p.user;
            own.password = p.password;
            return own;
        }
    }
    return given;
}

QString startConStr(const ConnParams& p) {
    return QStringList{p.database, p.host, QString::number(p.port), p.user, p.password, p.database}
        .join(QLatin1Char(';'));
}

bool startOpenConnection(const ConnParams& p) {
    if (p.database.trimmed().isEmpty()) {
        msgError(QStringLiteral("Adatbázis megnyitás sikertelen: nincs megadva az adatbázis neve "
                                "(--db-name= vagy PENNAR_DB_NAME)."));
        return false;
    }
    try {
        openMainConnection(p);
        return true;
    } catch (const SqlError& e) {
        msgError(QStringLiteral("Adatbázis megnyitás sikertelen: ") + e.message());
        return false;
    }
}

bool startCheckVersion(bool* updateRequested) {
    *updateRequested = false;
    const QString version = sqlStr(QStringLiteral("SELECT MAX(verzio) FROM verzio;"), QString());
    const QString program = QString::fromLatin1(kProgramVersion);
    if (version == program)
        return true;
    msgError(QStringLiteral("Eltérő verziók, hiba lehetséges, frissítse programját, "
                            "adatbázisát\r\nadatbázis : ") +
             version + QStringLiteral("\r\nprogram: ") + program);
    *updateRequested = msgYesNo(QStringLiteral("El kívánja indítani a program frissítő csomagot?"),
                                QStringLiteral("Kérdés"), nullptr, MsgIcon::Question);
    return false;
}

Result<int> ajanlatLejarat(const QDate& cutoff) {
    const Result<QList<int>> keys = maindata::lejartAjanlatok(cutoff);
    if (!keys)
        return Failure(keys.error());
    int done = 0;
    for (const int key : keys.value())
        if (maindata::ajanlatLezar(key))
            ++done;
    return done;
}

bool commandLineFileMode(const QStringList& args) {
    // args[0] is the program; options of the connection are not parameters.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--")))
            continue;
        return extractField(QStringLiteral("="), args[i], 1).trimmed() == QLatin1String("file");
    }
    return false;
}

int fontSizeUp(int size) {
    return size > 9 ? 10 : size + 1;
}
int fontSizeDown(int size) {
    return size < 9 ? 8 : size - 1;
}

int pollInterval(int pending, int current) {
    if (pending <= 0)
        return current;
    return pending == 1 ? 60000 : 5000;
}

int nextPollAfterSilence(int current) {
    constexpr int kFirst = 60000;
    constexpr int kLongest = 30 * 60000;
    return std::min(kLongest, std::max(kFirst, current * 2));
}

QString clockSql() {
    return QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y.%m.%d %H:%i');");
}

int startTabView(int aktivFul) {
    static const int map[] = {ViewCikk,     ViewVevo,      ViewSzla,
                              ViewProforma, ViewArajanlat, ViewSzallev};
    return aktivFul >= 0 && aktivFul <= 5 ? map[aktivFul] : ViewCikk;
}

QStringList tabCaptions(bool vancmr, bool vanszb) {
    QStringList tabs;
    for (int v = ViewCikk; v <= ViewSzallev; ++v)
        tabs << QString::fromUtf8(viewDefOf(v).tabCaption);
    if (vancmr || vanszb)
        tabs << QStringLiteral("CMR");
    if (vanszb)
        tabs << QStringLiteral("Sz.B");
    return tabs;
}

QString dataRepairKey() {
    return QString::fromLatin1(kProgramVersion) + QLatin1Char('/') +
           sqlStr(QStringLiteral("SELECT COALESCE(MAX(lepes), '') FROM schema_lepes;"), QString());
}

bool dataRepairsOnce() {
    // The repairs read whole tables; the rows they mend were written by
    // older versions, so once per version and schema step is enough.
    return maindata::startRepairsOnce(dataRepairKey());
}

// ---- the window ----

namespace {

// One turn of the mouse wheel is one arrow key (Down for a turn towards the
// user): a list moves its current row, not only its view. A turn over a list
// moves that list's row, wherever the focus is.
class TWheelKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Wheel || WheelOff)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int key = wheel->angleDelta().y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
        QWidget* target = QApplication::focusWidget();
        for (auto* w = qobject_cast<QWidget*>(receiver); w != nullptr; w = w->parentWidget())
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                target = view;
                break;
            }
        if (target == nullptr)
            return false;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        return true;
    }
};

// Calls Then once, at the first expose of the window it watches, and goes.
class FirstExpose : public QObject {
public:
    FirstExpose(QWindow* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then)) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == window_ && event->type() == QEvent::Expose && window_->isExposed() &&
            then_) {
            const std::function<void()> then = std::move(then_);
            then_ = nullptr;
            window_->removeEventFilter(this);
            deleteLater();
            then();
        }
        return false;
    }

private:
    QWindow* window_;
    std::function<void()> then_;
};

} // namespace

// What the lower subsystems may ask of the window.
class Tfrm_Main::Services : public MainWindowServices {
public:
    explicit Services(Tfrm_Main* w) : w_(w) {}
    bool documentListOpen() const override { return w_->lists().dataset(ViewSzla)->isOpen(); }
    void refreshDocumentList() override { w_->lists().dataset(ViewSzla)->refresh(); }
    void startListRefresh(int ms) override { w_->TimerSec->start(ms); }
    void enableStatusPoll(bool on) override {
        w_->statusPollOn_ = on;
        if (on)
            w_->PirelTimer->start();
        else
            w_->PirelTimer->stop();
    }
    bool sendsWaitingReports() const override { return w_->sendsWaitingReports(); }
    bool hasSitePicker() const override { return true; }
    int pickSite(int current, bool pick) override { return telephelyValasztId(current, pick); }
    int pickPaymentType(int current, bool pick) override {
        return fiztipValasztId(current, pick, false);
    }
    int pickPaymentTypeName(int current, QString& name) override {
        return fiztipValasztNev(current, true, false, name);
    }
    QString pickCurrency(const QString& current) override {
        return devizaValasztKod(current, true, false);
    }
    int pickVatCode(int current, QString& name, QString& rate) override {
        QString exempt;
        Decimal r;
        const int code = afakodValaszt(current, true, exempt, name, r);
        rate = r.toString(2);
        return code;
    }
    QString pickItem(QString& name) override {
        QString chosen;
        cikkValasztNev(QString(), name, 1, Beall.Alapvat, chosen);
        return chosen;
    }
    void openHelp(const QString& page) override { sugoOldal(page, frm_Main); }
    bool hasTaxpayerQuery() const override { return true; }
    Result<UgyfelAdozo> queryTaxpayer(const QString& adoszam) override {
        return ugyfelAdoszamLekerdez(adoszam);
    }
    int stepDocumentList(int delta) override {
        TListDataset* list = w_->lists().dataset(ViewSzla);
        if (!list->isOpen())
            return 0;
        const int row = std::clamp(list->current() + delta, 0, std::max(0, list->rowCount() - 1));
        w_->lists().grid(ViewSzla)->setCurrentIndex(list->index(row, 0));
        list->setCurrent(row);
        return list->currentKey().toInt();
    }

private:
    Tfrm_Main* w_;
};

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
    qApp->installEventFilter(new TWheelKeys(this));
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Pennar"));
    resize(1024, 700);
    buildUi();
    buildActions();
    buildMenus();
    wireOwnHandlers();
    services_ = std::make_unique<Services>(this);
    setMainWindowServices(services_.get());
}

Tfrm_Main::~Tfrm_Main() {
    if (&windowServices() == services_.get())
        setMainWindowServices(nullptr);
    if (frm_Main == this)
        frm_Main = nullptr;
}

bool Tfrm_Main::FormCreate(const QStringList& args, const QProcessEnvironment& env) {
    // Every dialog opened from here on fits the screen and keeps its size;
    // a one-line field keeps one line when text is pasted into it.
    ablakHelyFigyeles();
    egysorosMezokFigyeles();
    FormShown = false;
    WheelOff = false;
    StartFailed = false;
    UpdateRequested = false;
    try {
        if (!startSteps(args, env))
            StartFailed = true;
    } catch (const std::exception& e) {
        StartFailed = true;
        mainOnException(e);
    }
    return !StartFailed;
}

bool Tfrm_Main::startSteps(const QStringList& args, const QProcessEnvironment& env) {
    IniBeolvas();
    lists_->setStartFilter(Beall.BizonylatSzures == 0 ? DocFilter::MaiNap : DocFilter::UtolsoHonap);
    lists_->setStartSearchModes(SzurMod.cikk, SzurMod.vevo, SzurMod.szla);
    const ConnParams params = startupConnParams(args, env);
    // A database named on the command line or in the environment (the run
    // script) wins over the profiles of the settings file.
    if (params.database.isEmpty()) {
        if (!openChosenProfile())
            return false;
    } else {
        // The run script hands over the shared program account; a workstation
        // account made for this workstation since is used instead, the shared
        // one only when that cannot connect (removed on the server).
        ConnParams use = workstationAccount(params, conStrReadAll(IniFile(IniPath)));
        bool opened = false;
        if (use.user != params.user) {
            try {
                openMainConnection(use);
                opened = true;
            } catch (const SqlError&) {
                use = params;
            }
        }
        if (!opened && !startOpenConnection(use))
            return false;
        Beall.ConStr = startConStr(use);
        Beall.ConStrIndex = 1;
        Beall.AdatbazisNev = params.database;
    }
    if (!startCheckVersion(&UpdateRequested))
        return false;
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(QStringLiteral("Pennar: ") + Beall.AdatbazisNev);
    beallitBetolt();
    if (StartFailed)
        return false;
    if (const Result<void> linked = kapcsoltProgramEll(Beall); !linked.ok())
        msgError(linked.error());
    applySettingsVisibility();
    askDefaultPaymentType();
    if (Beall.Arajanlatlejar > 0)
        if (const Result<int> lezart = ajanlatLejarat(serverDate().addDays(-Beall.Arajanlatlejar));
            !lezart) {
            msgError(lezart.error());
            return false;
        }
    FileMode = commandLineFileMode(args);
    if (FileMode)
        for (int i = 1; i < args.size(); ++i)
            if (!args[i].startsWith(QLatin1String("--"))) {
                ImportFile = extractField(QStringLiteral("="), args[i], 2).trimmed();
                break;
            }
    // A file to import on the command line does not skip the login: it
    // would give anyone who can start the program every right.
    if (!Beall.Belepjelszo) {
        loginNelkul(Beall);
    } else {
        Beall.Telephely = -1;
        if (!loginAblak())
            return false;
    }
    if (QAction* a = action(QStringLiteral("aSzur2"))) {
        a->setEnabled(Beall.Visszanezhet);
        a->setVisible(Beall.Visszanezhet);
    }
    if (!telephelyBelepeskor(Beall, [] { return telephelyValasztas(); }))
        return false;
    lists_->setUserContext(Beall.Globalnezet, Beall.Visszanezhet, Beall.Telephely);
    TulajdonosBetolt();
    // Tabs and first view.
    lists_->setRelocateOnSwitch(false);
    lists_->setTabs(tabCaptions(Beall.Vancmr, Beall.Vanszb));
    // The server's date is read once: the lists, the rows' colours and the
    // summary's period start from the same day.
    StartDate = serverDate();
    lists_->setServerDate(StartDate);
    // Sorted before it opens: the item list is read once.
    lists_->sortBy(ViewCikk, QStringLiteral("cikkszam"));
    lists_->NezetValt(ViewCikk);
    BetumeretBeallit();
    nyelvTablaBetolt(tblNyelv());
    kozteruletListaFeltolt();
    if (registeredCommand(ActionId::PirelCurlEllenoriz))
        registeredCommand(ActionId::PirelCurlEllenoriz)();
    if (FileMode)
        Timer4->start();
    return true;
}

void Tfrm_Main::askDefaultPaymentType() {
    if (maindata::fiztipLetezik(Beall.Alapfiztip))
        return;
    msgWarning(QStringLiteral("Alap fizetési mód nincs beállítva. Állítsd be!"), this);
    const int picked = windowServices().pickPaymentType(-1, true);
    // A cancelled picker leaves the setting as it was: a new document of a
    // customer without a payment type of his own takes the default, and a
    // stored -1 would give every such document a payment type that does
    // not exist (no name, no due days, no payment method to report).
    if (picked <= 0)
        return;
    maindata::alapFiztipMent(picked);
    Beall.Alapfiztip = picked;
}

void Tfrm_Main::TulajdonosBetolt() {
    QSqlQuery q(mainDb());
    if (!q.exec(QStringLiteral("SELECT * FROM vw_tulajdonos")))
        throw SqlError::fromQt(q.lastError(), QStringLiteral("SELECT * FROM vw_tulajdonos"));
    if (!q.next()) {
        AblakCim(QString());
        return;
    }
    const QSqlRecord r = q.record();
    Beall.Bankszamlaszam = r.value(QStringLiteral("bankszamlaszam")).toString();
    pirelTitkokBetolt(Beall);
    Beall.Adoszam8 = r.value(QStringLiteral("adoszam")).toString().left(8);
    Beall.OrszagHU = r.value(QStringLiteral("orszag")).toString() == QLatin1String("HU");
    AblakCim(r.value(QStringLiteral("tulajdonos")).toString());
}

void Tfrm_Main::AblakCim(const QString& ownerName) {
    setWindowTitle(QStringLiteral("Pennar: [") + ownerName + QStringLiteral("] - [") +
                   Beall.AdatbazisNev + QLatin1Char(']'));
    QApplication::setApplicationDisplayName(QString());
    Beall.Tulajdonos = ownerName;
}

void Tfrm_Main::FrissitoCsomag() {
    QString link;
    try {
        link = letoltesLink(sqlStr(
            QStringLiteral("SELECT letolteslink FROM beallit WHERE beallit = 1;"), QString()));
    } catch (const std::exception& e) {
        mainOnException(e);
        return;
    }
    if (!link.isEmpty())
        openWebLink(link);
}

bool Tfrm_Main::openChosenProfile() {
    QString profile;
    int index = 0;
    // A cancelled choice ends the program without a message.
    if (!conStrValaszt(profile, index))
        return false;
    Beall.ConStr = profile;
    Beall.ConStrIndex = index > 0 ? index : 1;
    Beall.AdatbazisNev = conStrParse(profile).nev;
    const Result<void> opened = conStrOpenMain(profile);
    if (!opened.ok())
        msgError(opened.error());
    return opened.ok();
}

void Tfrm_Main::IniBeolvas() {
    const IniFile ini(IniPath);
    iniCatalog_.beolvas(ini, Beall, SzurMod);
    PlacementSaved = ini.valueExists(QStringLiteral("Screen"), QStringLiteral("Width")) &&
                     ini.valueExists(QStringLiteral("Screen"), QStringLiteral("Height"));
}

QRect defaultPlacement(const QRect& workArea) {
    // Most of the work area, centred: the menu bar and the lists' columns
    // are readable on the first start, and the window can still be moved.
    const int w = workArea.width() * 9 / 10;
    const int h = workArea.height() * 9 / 10;
    return QRect(workArea.x() + (workArea.width() - w) / 2,
                 workArea.y() + (workArea.height() - h) / 2, w, h);
}

Result<void> Tfrm_Main::IniKiir() {
    SzurMod.cikk = lists_->filterMode(ViewCikk);
    SzurMod.vevo = lists_->filterMode(ViewVevo);
    SzurMod.szla = lists_->filterMode(ViewSzla);
    IniFile ini(IniPath);
    iniCatalog_.kiir(ini, Beall, SzurMod, normalGeometry());
    if (!ini.save())
        return Failure(iniWriteErrorText(IniPath));
    return {};
}

void Tfrm_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// The first paint of the window hands the start-up repairs to the event
// loop: they run once that paint is on the screen, not before it (a timer
// set when the window is shown fires before its first expose). The expose
// is seen before the window handles it; the window paints and flushes in
// that handling, and the queued repairs run after it.
void Tfrm_Main::repairsAfterFirstPaint() {
    QWindow* window = windowHandle();
    const auto run = [this] {
        // A window closed as soon as it was painted (the program ended at
        // once) has closed its connection: the repairs wait for the next
        // start, which runs them as they were never run.
        if (closed_)
            return;
        try {
            dataRepairsOnce();
        } catch (const std::exception& e) {
            mainOnException(e);
        }
    };
    if (window == nullptr) {
        QTimer::singleShot(0, this, run);
        return;
    }
    auto* watch = new FirstExpose(window, [this, run] { QTimer::singleShot(0, this, run); });
    window->installEventFilter(watch);
}

void Tfrm_Main::FormShow() {
    if (StartFailed)
        return;
    if (Beall.Teljeskep) {
        if (const QScreen* s = screen())
            setGeometry(s->availableGeometry());
    } else if (!PlacementSaved) {
        if (const QScreen* s = screen())
            setGeometry(defaultPlacement(s->availableGeometry()));
    } else if (Beall.ScreenWidth > 0 && Beall.ScreenHeight > 0) {
        setGeometry(Beall.ScreenLeft, Beall.ScreenTop, Beall.ScreenWidth, Beall.ScreenHeight);
    }
    Timer2->start();
    clockTick();
    const QDate today = StartDate;
    const bool periodFree = Beall.Nyomtathat || Beall.Rendszergazda;
    lists_->setSummaryPeriod(periodFree ? monthFirstDay(today) : today,
                             periodFree ? monthLastDay(today) : today, periodFree);
    // The start has read the item list: it stays as it is unless the
    // settings start on another tab.
    const int startView = startTabView(Beall.AktivFul);
    if (startView != lists_->currentView() || !lists_->dataset(startView)->isOpen())
        lists_->selectView(startView);
    else
        lists_->OszlopSzelesseg();
    if (Beall.Autochat) {
        if (Beall.Belepjelszo)
            exeIndit(QDir(getProgDir()).filePath(QStringLiteral("PennarChat")), true,
                     QStringList{QStringLiteral("con=") + QString::number(Beall.ConStrIndex),
                                 QStringLiteral("felh=") + Beall.Felhasznalo});
        else
            msgError(QStringLiteral("Chat program csak felhasználó belépéssel indítható."), this);
    }
    UzenetMutat();
    TimerVerzio->start();
    TimerHirek->start();
    for (const char* n : {"aMunkaszam", "aKontir"})
        if (QAction* a = action(QString::fromLatin1(n)))
            a->setVisible(Beall.Vanmunkaszam);
    FormShown = true;
    // The data repairs run once the window and its first list are painted,
    // so that the start does not wait for them.
    repairsAfterFirstPaint();
    if (!FileMode) {
        auto* logo = new Tfrm_Logo(QDate::currentDate());
        logo->start();
    }
}

bool Tfrm_Main::FormCloseQuery() {
    if (StartFailed)
        return true;
    bool may = true;
    // A count that cannot be read is told and does not keep the program open.
    const Result<int> drafts =
        Beall.Vankilepkerdezszla ? maindata::frissKonyveletlenSzamlak() : Result<int>(0);
    if (!drafts)
        msgError(drafts.error(), this);
    else if (drafts.value() > 0)
        may = msgYesNo(QStringLiteral("Van még könyveletlen számla. Mégis kilépsz?\r\nA kiadott "
                                      "bizonylatot mindig aznap kell lezárni."),
                       QStringLiteral("Megerősítés"), this);
    int unreported = 0;
    if (!Beall.Pirelserver)
        unreported = maindata::feltoltetlenSzamlak();
    if (unreported > 0 &&
        !msgYesNo(QStringLiteral("FONTOS: Van még fel nem töltött számla a rendszerben, melyet fel "
                                 "KELLETT volna tölteni. Biztosan kilépsz?"),
                  QStringLiteral("Megerősítés"), this, MsgIcon::Question)) {
        lists_->selectView(ViewSzla);
        return false;
    }
    return may;
}

void Tfrm_Main::FormClose() {
    if (StartFailed)
        return;
    for (QTimer* t : {Timer2, PirelTimer, TimerSec, TimerVerzio, TimerHirek, Timer4})
        t->stop();
    closed_ = true;
    lists_->closeAll();
    try {
        closeMainConnection();
    } catch (const std::exception&) {
        // The settings file is written all the same.
    }
    const Result<void> written = IniKiir();
    if (!written.ok())
        appErrHandle(LastAction + QLatin1Char('-') + written.error());
}

void Tfrm_Main::closeEvent(QCloseEvent* event) {
    if (!StartFailed) {
        bool may = true;
        try {
            may = FormCloseQuery();
        } catch (const std::exception& e) {
            mainOnException(e);
        }
        if (!may) {
            event->ignore();
            return;
        }
        FormClose();
    }
    QMainWindow::closeEvent(event);
}

// ---- timers ----

void Tfrm_Main::clockTick() {
    try {
        StatusPanel[1]->setText(sqlStr(clockSql(), StatusPanel[1]->text()));
        munkamenetJelez();
    } catch (const SqlError& e) {
        if (connectionLost(e.number()) && reconnect())
            return;
        mainOnException(e);
    }
}

bool Tfrm_Main::reconnect() {
    try {
        const ConnParams p = Beall.ConStr.isEmpty() ? ConnParams{} : profileParams(Beall.ConStr);
        openMainConnection(p);
        sqlExec(setNamesStatement());
        // A login that the server no longer takes over (the connection was
        // gone past the grace, or the server restarted) has ended: every
        // right check refuses from now on, so the user is told to log in
        // again.
        if (munkamenetVan() && !munkamenetFolytat())
            msgError(QStringLiteral("A kapcsolat újranyitása után a belépés nem folytatható: "
                                    "lépjen ki a programból, és lépjen be újra."),
                     this);
        StatusPanel[1]->setText(sqlStr(clockSql(), QString()));
        refreshSzlaUnlessBusy();
        return true;
    } catch (const std::exception& e) {
        mainOnException(e);
        return false;
    }
}

void Tfrm_Main::refreshSzlaUnlessBusy() {
    if (commandRunning()) {
        pendingRefresh_ = true;
        return;
    }
    if (TListDataset* d = lists_->dataset(ViewSzla); d->isOpen())
        d->refresh();
}

bool Tfrm_Main::sendsWaitingReports() const {
    return Beall.KellPirelFigyelo && !Beall.Pirelserver && statusPollOn_;
}

void Tfrm_Main::PirelTick() {
    if (StartFailed)
        return;
    if (!Beall.Pirelserver && !serviceAsked_) {
        // With "Pirel Figyelő indítása" the window itself sends the booked
        // invoices whose report is still waiting (a failed upload, a lost
        // answer); each goes out through the claim on the server, so two
        // workstations never both send it.
        const bool kuld = Beall.KellPirelFigyelo;
        const int n =
            sqlInt(kuld ? QStringLiteral("SELECT (SELECT COUNT(*) FROM vw_pirelstatusz) + "
                                         "(SELECT COUNT(*) FROM vw_pirelkuldendo)")
                        : QStringLiteral("SELECT COUNT(*) FROM vw_pirelstatusz"),
                   0);
        if (n > 0) {
            PirelTimer->stop();
            // Without the technical user's credentials nothing reaches the
            // network: the steps say so to the log at once.
            if (!pirelHitelesitesMegvan(pirelBeallitasAkt())) {
                pirelSteps(n, kuld);
            } else {
                // The service is asked first whether it answers at all, off
                // the window's thread; the steps run once it did.
                serviceAsked_ = true;
                pirelElerhetoseg(this, [this, n, kuld](bool answered) {
                    serviceAsked_ = false;
                    if (answered)
                        pirelSteps(n, kuld);
                    else
                        pirelNotReached();
                });
            }
        }
    }
    refreshSzlaUnlessBusy();
}

void Tfrm_Main::pirelSteps(int pending, bool kuld) {
    if (StartFailed)
        return;
    if (serviceDown_ != nullptr)
        serviceDown_->hide();
    PirelTimer->setInterval(pollInterval(pending, PirelTimer->interval()));
    QList<ActionId> steps;
    if (kuld)
        steps << ActionId::PirelKuldendoKuld;
    steps << ActionId::PirelStatuszLekerdez;
    for (const ActionId id : steps) {
        try {
            if (const TCommandFn step = registeredCommand(id))
                step();
        } catch (const std::exception&) {
            // Tried again at the next tick.
        }
    }
    PirelTimer->start();
}

void Tfrm_Main::pirelNotReached() {
    if (StartFailed)
        return;
    // Each tick the service does not answer doubles the wait, up to half an
    // hour; the status bar says it once, until the service answers again.
    PirelTimer->setInterval(nextPollAfterSilence(PirelTimer->interval()));
    if (serviceDown_ == nullptr) {
        serviceDown_ = new QLabel(this);
        serviceDown_->setObjectName(QStringLiteral("lblSzolgaltatasNemErheto"));
        statusBar()->addPermanentWidget(serviceDown_);
    }
    if (serviceDown_->isHidden() || serviceDown_->text().isEmpty()) {
        serviceDown_->setText(pirelNemErhetoElUzenet());
        serviceDown_->show();
    }
    PirelTimer->start();
}

void Tfrm_Main::onImportTimer() {
    Timer4->stop();
    lists_->selectView(ViewSzla);
    const TCommandFn import = registeredCommand(ActionId::SzlaImportFile);
    if (!import) {
        msgError(QStringLiteral("Az állomány betöltése ebben a változatban nem érhető el: ") +
                     ImportFile,
                 this);
        return;
    }
    const int before = maindata::legujabbSzamla();
    import();
    TListDataset* szla = lists_->dataset(ViewSzla);
    szla->refresh();
    // Only an invoice the import created is opened: after a failed import
    // the newest invoice is somebody else's.
    const int key = maindata::legujabbSzamla();
    if (key <= before || !szla->locateKey(key))
        return;
    // The list's own edit command, with its right test, opens it.
    execute(QStringLiteral("aSzerkeszt"));
}

// ---- notices ----

void Tfrm_Main::UzenetMutat() {
    const std::optional<maindata::Uzenet> u = maindata::elsoOlvasatlanUzenet();
    if (!u)
        return;
    const bool once = u->csakEgyszer;
    const QColor fill = once ? QColor(255, 128, 128) : QColor(0, 128, 192);
    pUzenet->setStyleSheet(
        QStringLiteral("QFrame#pUzenet { background: %1; border: 3px solid white; }")
            .arg(fill.name()));
    pUzenet->setProperty("fill", fill);
    BtnUzenet2->setVisible(!once);
    LblUzenet->setText(u->szoveg);
    NoticeLink = u->link;
    LblUzLink->setText(NoticeLink);
    LblUzLink->setVisible(!NoticeLink.isEmpty());
    NoticeId = u->id;
    NoticeOnce = once;
    pUzenet->setVisible(true);
    placeNotice();
}

void Tfrm_Main::UzenetGomb(bool forGood) {
    pUzenet->setVisible(false);
    // A notice meant to be shown once has only "Rendben": that reads it for
    // good, or it would come back at every start.
    maindata::uzenetNyugtaz(NoticeId, forGood || NoticeOnce);
}

void Tfrm_Main::BetumeretBeallit() {
    QFont f = font();
    if (Beall.FontSize > 0)
        f.setPointSize(Beall.FontSize);
    setFont(f);
}
