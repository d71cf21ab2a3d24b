/*
 * Reads and writes the settings file at IniPath and keeps saved window bounds inside the work
 * area. Each call opens the file afresh through IniFile, so nothing is kept between calls. Writers
 * that check save() throw IniWriteError with the path, and ExecPlaced catches it.
 */
#include "Seged.h"

#include "IniFile.h"

IniWriteError::IniWriteError(const QString& path)
    : std::runtime_error(
          QStringLiteral("A beállítások nem írhatók a fájlba: %1").arg(path).toStdString()) {}

// ---- Settings file and window placement --------------------------------------

QString IniReadStr(const QString& section, const QString& ident, const QString& def) {
    // A missing section or key gives def.
    return IniFile(IniPath).readString(section, ident, def);
}

void IniWriteStr(const QString& section, const QString& ident, const QString& value) {
    IniFile ini(IniPath);
    ini.writeString(section, ident, value);
    if (!ini.save())
        throw IniWriteError(IniPath);
}

void FormPosLoad(const QString& section, int& left, int& top) {
    IniFile ini(IniPath);
    left = ini.readInteger(section, QStringLiteral("Left"), 10);
    top = ini.readInteger(section, QStringLiteral("Top"), 10);
}

void FormPosSave(const QString& section, int left, int top) {
    IniFile ini(IniPath);
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.save();
}

// A left or top beyond the work area's far edge resets to 0. A window that overhangs is moved back
// so its far edge sits on the work area's edge. When it is at least as wide as that edge's
// coordinate, it goes to 0 and shrinks to that width. Example: right 1920, left 1500, width 600
// gives left 1320; width 2000 gives left 0 and width 1920. Height follows the same rule.
void FitBoundsToWorkArea(const QRect& workArea, int& left, int& top, int& width, int& height) {
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (left > right)
        left = 0;
    if (top > bottom)
        top = 0;
    if (left + width > right) {
        if (width < right) {
            left = right - width;
        } else {
            left = 0;
            width = right;
        }
    }
    if (top + height > bottom) {
        if (height < bottom) {
            top = bottom - height;
        } else {
            top = 0;
            height = bottom;
        }
    }
}

void FormBoundsLoad(const QString& section, int& left, int& top, int& width, int& height) {
    IniFile ini(IniPath);
    left = ini.readInteger(section, QStringLiteral("Left"), 10);
    top = ini.readInteger(section, QStringLiteral("Top"), 10);
    // The width and height passed in serve as defaults when the file has none; left and top
    // default to 10.
    width = ini.readInteger(section, QStringLiteral("Width"), width);
    height = ini.readInteger(section, QStringLiteral("Height"), height);
    FitBoundsToWorkArea(WorkArea, left, top, width, height);
}

void FormBoundsSave(const QString& section, int left, int top, int width, int height) {
    IniFile ini(IniPath);
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.writeInteger(section, QStringLiteral("Width"), width);
    ini.writeInteger(section, QStringLiteral("Height"), height);
    // Only a failed save throws, after all four values were set.
    if (!ini.save())
        throw IniWriteError(IniPath);
}
