// The helper library every window uses.
#include "foundation/text/Seged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {

// Drops every trailing slash or backslash but keeps at least one character: "/" stays "/",
// "/opt/app//" becomes "/opt/app".
QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

QRect screenWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a fixed 1024 by 768 area at the origin is used.
    if (screen == nullptr)
        return QRect(0, 0, 1024, 768);
    return screen->availableGeometry();
}

} // namespace

QString getProgDir() {
    QString exe = QCoreApplication::applicationFilePath();
    // An empty executable path falls back to the current working directory.
    if (exe.isEmpty())
        return withoutTrailingSeparator(QDir::currentPath());
    return withoutTrailingSeparator(QFileInfo(exe).absolutePath());
}

QString specialFolderPath(int folderId) {
    QStandardPaths::StandardLocation loc;
    // Folder numbers 26 and 35 share one location; any other unlisted number returns empty before
    // any lookup.
    switch (folderId) {
    case 5:
        loc = QStandardPaths::DocumentsLocation;
        break;
    case 16:
        loc = QStandardPaths::DesktopLocation;
        break;
    case 26:
    case 35:
        loc = QStandardPaths::GenericConfigLocation;
        break;
    case 28:
        loc = QStandardPaths::GenericDataLocation;
        break;
    default:
        return QString();
    }
    return withoutTrailingSeparator(QStandardPaths::writableLocation(loc));
}

QString commonAppDataDir() {
    return specialFolderPath(35);
}

QString myDocumentsDir() {
    return specialFolderPath(5);
}

void segedInitFor(const QString& programDir) {
    ProgDir = withoutTrailingSeparator(programDir);
    // A Pennar.ini beside the executable makes the program folder the data folder; otherwise the
    // data folder is Pennar under the config location, normally ~/.config/Pennar.
    if (QFileInfo::exists(QDir(ProgDir).filePath(QStringLiteral("Pennar.ini"))))
        DataDir = ProgDir;
    else
        DataDir = QDir(commonAppDataDir()).filePath(QStringLiteral("Pennar"));
    IniPath = QDir(DataDir).filePath(QStringLiteral("Pennar.ini"));
    // SelColor and WorkArea are set again on every call, so a second call restores them to their
    // start values.
    SelColor = QColor(0xFF, 0xFF, 0xB9);
    WorkArea = screenWorkArea();
}

void segedInit() {
    segedInitFor(getProgDir());
}

// ---- Message boxes ----------------------------------------------------------

static int showBox(const QString& caption, const QString& msg, MsgIcon icon, MsgButtons buttons,
                   int defaultButton, QWidget* owner) {
    // Every shortcut below packs its arguments into a request and goes through showMsgBox.
    MsgRequest r;
    r.caption = caption;
    r.text = msg;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.owner = owner;
    return showMsgBox(r);
}

void msgError(const QString& msg, QWidget* owner) {
    // The result is ignored: an Ok box can only return IdOk or IdCancel.
    showBox(QStringLiteral("Hiba"), msg, MsgIcon::Error, MsgButtons::Ok, IdOk, owner);
}

void msgWarning(const QString& msg, QWidget* owner) {
    showBox(QStringLiteral("Figyelmeztetés"), msg, MsgIcon::Warning, MsgButtons::Ok, IdOk, owner);
}

void msgInfo(const QString& msg, QWidget* owner) {
    showBox(QStringLiteral("Üzenet"), msg, MsgIcon::Information, MsgButtons::Ok, IdOk, owner);
}

bool msgYesNo(const QString& msg, const QString& caption, QWidget* owner, MsgIcon icon) {
    // Any answer other than Yes, a closed box included, counts as No.
    return showBox(caption, msg, icon, MsgButtons::YesNo, IdYes, owner) == IdYes;
}

int msgYesNoCancel(const QString& msg, const QString& caption, QWidget* owner) {
    int answer = showBox(caption, msg, MsgIcon::Question, MsgButtons::YesNoCancel, IdYes, owner);
    // Anything but IdYes or IdNo, a closed box included, becomes IdCancel.
    if (answer != IdYes && answer != IdNo)
        return IdCancel;
    return answer;
}
