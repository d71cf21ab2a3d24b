// The user guide on a desktop account with no PDF viewer: "Dokumentáció"
// and F1 write it and say where the PDF is instead of saying nothing.
#include "tests/support/ProgramAccountWindow.h"

#include "foundation/app/MainShared.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFileInfo>

namespace {

class GuideWithoutViewer : public ProgramAccountWindow {
protected:
    void SetUp() override {
        ProgramAccountWindow::SetUp();
        if (HasFailure())
            return;
        // The desktop's program lists: empty folders of the test's own.
        for (const char* name :
             {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"})
            saved_.emplace_back(name, qgetenv(name));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("share/applications")));
        qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath("nincs").toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.filePath("nincs").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        ProgramAccountWindow::TearDown();
    }
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

} // namespace

TEST_F(GuideWithoutViewer, TheMessageSaysWhereTheGuideWasWritten) {
    ASSERT_FALSE(desktopHasHandler("application/pdf"));
    startOnProgramAccount();
    for (const char* action : {"aFontos", "aSugo"}) {
        SCOPED_TRACE(action);
        sink.shown.clear();
        QAction* a = menuAction(action);
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_EQ(sink.shown.size(), 1) << sink.texts().join(" | ").toStdString();
        const QString prefix = "A felhasználói útmutató elkészült, de ezen a gépen nincs "
                               "PDF-megjelenítő, amely megnyitná. A PDF itt van: ";
        ASSERT_TRUE(sink.lastText().startsWith(prefix)) << sink.lastText().toStdString();
        const QString pdf = sink.lastText().mid(prefix.size());
        EXPECT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).isAbsolute());
        EXPECT_TRUE(pdfToText(pdf).contains("Pennar – felhasználói útmutató"));
    }
}

// The check the message rests on: a desktop that names a program for PDF
// files has a viewer; one that names none has not.
TEST_F(GuideWithoutViewer, AViewerIsOneTheDesktopNamesForPdfFiles) {
    EXPECT_FALSE(desktopHasHandler("application/pdf"));
    QFile desktop(dir.filePath("share/applications/pennar-teszt-pdf.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Teszt PDF\nExec=true %f\n"
                  "MimeType=application/pdf;\n");
    desktop.close();
    QFile list(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/mimeapps.list");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(list).absolutePath()));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\napplication/pdf=pennar-teszt-pdf.desktop\n");
    list.close();
    EXPECT_TRUE(desktopHasHandler("application/pdf"));
    EXPECT_FALSE(desktopHasHandler("application/x-pennar-nincs-ilyen"));
}
