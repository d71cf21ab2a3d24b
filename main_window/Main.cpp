#include "Main.h"

#include "AdatbazisNyit.h"
#include "AppErr.h"
#include "Beall.h"
#include "BeallitBetolt.h"
#include "ConStr.h"
#include "Felhasznalo.h"
#include "IniFile.h"
#include "KozosDB.h"
#include "LangLoadMy.h"
#include "Login.h"
#include "MainShared.h"
#include "Seged.h"

#include <QCloseEvent>
#include <exception>

Tfrm_Main* frm_Main = nullptr;

TPennarApp::TPennarApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool TPennarApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        MainOnException(e);
    } catch (...) {
        MainOnUnknownException();
    }
    return false;
}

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

ConnParams StartConnParams(const QStringList& args, const QProcessEnvironment& env) {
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

QString StartConStr(const ConnParams& p) {
    return QStringList{p.database, p.host, QString::number(p.port), p.user, p.password, p.database}
        .join(QLatin1Char(';'));
}

bool StartOpenConnection(const ConnParams& p) {
    if (p.database.trimmed().isEmpty()) {
        MsgError(QStringLiteral("Adatbázis megnyitás sikertelen: nincs megadva az adatbázis neve "
                                "(--db-name= vagy PENNAR_DB_NAME)."));
        return false;
    }
    try {
        OpenMainConnection(p);
        return true;
    } catch (const SqlError& e) {
        MsgError(QStringLiteral("Adatbázis megnyitás sikertelen: ") + e.message());
        return false;
    }
}

bool StartCheckVersion(bool* updateRequested) {
    *updateRequested = false;
    const QString version = SqlStr(QStringLiteral("SELECT MAX(verzio) FROM verzio;"), QString());
    const QString program = QString::fromLatin1(kProgramVersion);
    if (version == program)
        return true;
    MsgError(QStringLiteral("Eltérő verziók, hiba lehetséges, frissítse programját, "
                            "adatbázisát\r\nadatbázis : ") +
             version + QStringLiteral("\r\nprogram: ") + program);
    *updateRequested = MsgYesNo(QStringLiteral("El kívánja indítani a program frissítő csomagot?"),
                                QStringLiteral("Kérdés"), nullptr, MsgIcon::Question);
    return false;
}

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Pennar"));
    resize(1024, 700);
}

bool Tfrm_Main::FormCreate(const QStringList& args, const QProcessEnvironment& env) {
    FormShown = false;
    WheelOff = false;
    StartFailed = false;
    UpdateRequested = false;
    try {
        IniBeolvas();
        const ConnParams params = StartConnParams(args, env);
        // A database named on the command line or in the environment (the run
        // script) wins over the profiles of the settings file.
        if (params.database.isEmpty()) {
            if (!openChosenProfile()) {
                StartFailed = true;
                return false;
            }
        } else {
            if (!StartOpenConnection(params)) {
                StartFailed = true;
                return false;
            }
            Beall.ConStr = StartConStr(params);
            Beall.ConStrIndex = 1;
            Beall.AdatbazisNev = params.database;
        }
        if (!StartCheckVersion(&UpdateRequested)) {
            StartFailed = true;
            return false;
        }
        BeallitBetolt();
        if (StartFailed)
            return false;
        // A file to import on the command line does not skip the login: it
        // would give anyone who can start the program every right.
        if (!Beall.Belepjelszo) {
            LoginNelkul(Beall);
        } else {
            Beall.Telephely = -1;
            if (!LoginAblak()) {
                StartFailed = true;
                return false;
            }
        }
        if (!TelephelyBelepeskor(Beall)) {
            StartFailed = true;
            return false;
        }
        NyelvTablaBetolt(TblNyelv());
        KozteruletListaFeltolt();
        StartDate = ServerDate();
    } catch (const std::exception& e) {
        StartFailed = true;
        MainOnException(e);
    }
    return !StartFailed;
}

void Tfrm_Main::FrissitoCsomag() {
    QString link;
    try {
        link = LetoltesLink(SqlStr(QStringLiteral("SELECT letolteslink FROM beallit;"), QString()));
    } catch (const std::exception& e) {
        MainOnException(e);
        return;
    }
    ExeIndit(link, true, QStringList());
}

bool Tfrm_Main::openChosenProfile() {
    QString profile;
    int index = 0;
    // A cancelled choice ends the program without a message.
    if (!ConStrValaszt(profile, index))
        return false;
    Beall.ConStr = profile;
    Beall.ConStrIndex = index > 0 ? index : 1;
    Beall.AdatbazisNev = ConStrParse(profile).nev;
    return ConStrOpenMain(profile);
}

void Tfrm_Main::IniBeolvas() {
    const IniFile ini(IniPath);
    iniCatalog_.beolvas(ini, Beall, SzurMod);
}

void Tfrm_Main::IniKiir() {
    IniFile ini(IniPath);
    iniCatalog_.kiir(ini, Beall, SzurMod, normalGeometry());
    if (!ini.save())
        throw IniWriteError(IniPath);
}

void Tfrm_Main::closeEvent(QCloseEvent* event) {
    if (!StartFailed) {
        try {
            IniKiir();
        } catch (const std::exception& e) {
            MainOnException(e);
        }
    }
    QMainWindow::closeEvent(event);
}
