// The test's own settings file and program folder, and the fresh settings record.
#include "tests/support/TestSettings.h"

#include "foundation/app/MainShared.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"

TestSettings::TestSettings(const QTemporaryDir& dir) : oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    segedInitFor(dir.filePath(QStringLiteral("prog")));
    Beall = TBeall{};
    StartFailed = false;
}

TestSettings::~TestSettings() {
    Beall = TBeall{};
    StartFailed = false;
    LastAction.clear();
    // The program's own folders again, as its start sets them.
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    segedInit();
}
