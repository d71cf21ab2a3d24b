#pragma once
// The main window of the demo database started on the program's restricted
// account, as an install runs it, in the program's language, for a fresh
// desktop user: a home folder of its own whose documents folder
// ("Dokumentumok") does not exist yet, and no printing scheduler (a socket
// no scheduler listens on) unless a test starts its own.

#include "tests/support/MainWindowFixture.h"

#include "foundation/i18n/QtForditas.h"
#include "foundation/money/Amounts.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

class ProgramAccountWindow : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        if (HasFailure())
            return;
        account_ = testdb::programAccount(params, QStringLiteral("fh2_"));
        ASSERT_FALSE(HasFailure());
        oldHome_ = qgetenv("HOME");
        home_ = dir.filePath("home");
        ASSERT_TRUE(QDir().mkpath(home_));
        qputenv("HOME", home_.toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
        QFile dirs(dir.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumentumok\"\n");
        dirs.close();
        documents_ = home_ + "/Dokumentumok";
        hadCups_ = qEnvironmentVariableIsSet("CUPS_SERVER");
        oldCups_ = qgetenv("CUPS_SERVER");
        setCupsServer(dir.filePath("nincs-nyomtatasi-szolgaltatas.sock").toLocal8Bit());
        // The program's language, as its start sets it.
        programNyelvBeallit();
    }
    void TearDown() override {
        MainwinDemoTest::TearDown();
        setShownDecimalMark(QLatin1Char('.'));
        if (hadCups_)
            setCupsServer(oldCups_);
        else
            setCupsServer({});
        if (!account_.user.isEmpty())
            testdb::dropAccount(account_);
        if (!oldHome_.isNull())
            qputenv("HOME", oldHome_);
    }
    // The window on the program's account: the fixture's data is made on the
    // administrator's connection before it starts.
    Tfrm_Main& startOnProgramAccount() {
        params.user = account_.user;
        params.password = account_.password;
        return start();
    }
    // Points this process's printing at Socket (empty: what the system says).
    static void setCupsServer(const QByteArray& socket) {
        if (socket.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", socket);
        using SetServer = void (*)(const char*);
        void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (lib == nullptr)
            return;
        if (auto set = reinterpret_cast<SetServer>(dlsym(lib, "cupsSetServer")))
            set(socket.isEmpty() ? nullptr : socket.constData());
    }

    // The PDF files in the user's documents folder, by name.
    QStringList pdfsInDocuments() const {
        return QDir(documents_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    ConnParams account_;
    QString home_, documents_;
    QByteArray oldHome_, oldCups_;
    bool hadCups_ = false;
};
