// The program launcher: which paths open, which programs start.
#include "foundation/app/MainShared.h"
#include "foundation/text/Seged.h"
#include "tests/support/RecordingLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using actionpdf::RecordingLauncher;

// Writes a two-line shell script at name inside dir, making missing parent folders first, and
// returns the full path; the document gets the same text, so the cases differ only by folder and
// execute bit.
QString makeFile(const QTemporaryDir& dir, const QString& name, bool executable) {
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    // Only the owner's execute bit is added to the new file's permissions.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// prog becomes the program's own folder through the global ProgDir; other stands for any other
// place on disk.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prog.isValid());
        ASSERT_TRUE(other.isValid());
        // ProgDir is global, so its earlier value is kept here and put back in TearDown.
        savedProgDir = ProgDir;
        ProgDir = prog.path();
    }
    void TearDown() override { ProgDir = savedProgDir; }
    QTemporaryDir prog;
    QTemporaryDir other;
    QString savedProgDir;
};

} // namespace

// Only plans are computed here and nothing is launched: each case names the Kind that exeInditPlan
// must pick, from blank text and addresses through local documents to executables inside and
// outside the program's folder.
TEST_F(LauncherTest, AddressesAndDocumentsOpenProgramsOnlyFromTrustedPlaces) {
    const QString doc = makeFile(other, "szamla.pdf", false);
    const QString sibling = makeFile(prog, "PirelFigyelo", true);
    const QString foreign = makeFile(other, "valami", true);
    struct Case {
        QString path;
        ExePlan::Kind kind;
    } cases[] = {
        {"", ExePlan::Nothing},
        {"   ", ExePlan::Nothing},
        {"https://www.example.org/prgdocs/index.php?prg=5", ExePlan::OpenUrl},
        {"http://example.org/a", ExePlan::OpenUrl},
        {"mailto:info@example.org?subject=Pennar%20program", ExePlan::OpenUrl},
        {"https://", ExePlan::Refused},
        {"javascript:alert(1)", ExePlan::Refused},
        {"ftp://example.org/x", ExePlan::Refused},
        {"smb://server/share/x.exe", ExePlan::Refused},
        {"C:\\Program Files\\x.exe", ExePlan::Refused},
        {doc, ExePlan::OpenUrl},
        {QUrl::fromLocalFile(doc).toString(), ExePlan::OpenUrl},
        {other.path(), ExePlan::OpenUrl},
        {sibling, ExePlan::StartProgram},
        // A program named by data (a notice link, a settings column) is not run.
        {foreign, ExePlan::Refused},
        {QUrl::fromLocalFile(foreign).toString(), ExePlan::Refused},
        {"/bin/sh", ExePlan::Refused},
        {"sh", ExePlan::Refused},
        {other.filePath("nincs.pdf"), ExePlan::Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exeInditPlan(c.path, {}).kind, c.kind) << c.path.toStdString();

    // A local document's plan carries the file URL of its path.
    const ExePlan docPlan = exeInditPlan(doc, {});
    EXPECT_EQ(docPlan.url, QUrl::fromLocalFile(doc));
}

// Quotes group words and are then dropped: felh="Kis Pál" becomes one argument, and ';', 'rm',
// '-rf' and '/' reach the one program as plain arguments, not as a further command.
TEST_F(LauncherTest, ProgramsBesideTheProgramStartWithAnArgumentListInTheirFolder) {
    const QString sibling = makeFile(prog, "mentes", true);
    RecordingLauncher launcher;
    launcher.recordingProgram(sibling);
    EXPECT_EQ(exeInditPlan(sibling, {}).workDir, prog.path() + "/");
    exeIndit(sibling, false, "con=1 felh=\"Kis Pál\" ; rm -rf /");
    // QTRY_COMPARE processes events until a plan is recorded or it times out, because the launch
    // may land after exeIndit returns.
    QTRY_COMPARE(launcher.plans().size(), 1u);
    const ExePlan p = launcher.plans()[0];
    EXPECT_EQ(p.kind, ExePlan::StartProgram);
    EXPECT_EQ(p.program, sibling);
    EXPECT_EQ(p.args, QStringList({"con=1", "felh=Kis Pál", ";", "rm", "-rf", "/"}));
    // The recorded working folder is expected without the trailing slash that the plan above gave.
    EXPECT_EQ(p.workDir, prog.path());
}

TEST_F(LauncherTest, EmptyOrRefusedPathsLaunchNothing) {
    RecordingLauncher launcher;
    const QString foreign = makeFile(other, "x", true);
    launcher.recordingProgram(foreign);
    exeIndit("", true, QString());
    exeIndit("javascript:alert(1)", true, QString());
    exeIndit(foreign, true, QString());
    // The address is opened after the refused paths: once it is there, a run
    // of theirs would be there too.
    exeIndit("https://example.org/", true, QString());
    QTRY_VERIFY(!launcher.plans().empty());
    // One plan only, the address's: the empty, javascript and foreign paths added nothing.
    ASSERT_EQ(launcher.plans().size(), 1u);
    EXPECT_EQ(launcher.plans()[0].kind, ExePlan::OpenUrl);
    EXPECT_EQ(launcher.plans()[0].url, QUrl("https://example.org/"));
}
