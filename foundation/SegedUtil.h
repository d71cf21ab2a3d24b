#pragma once
// Single values of the settings file and the per-window placement sections
// that make every window reopen where the user left it.

#include <QRect>
#include <QString>
#include <stdexcept>

// Raised when the settings file cannot be written.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& path);
};

// One value of the settings file at IniPath; the default when missing.
QString IniReadStr(const QString& section, const QString& ident, const QString& def);
// Writes one value; throws IniWriteError when the file cannot be written.
void IniWriteStr(const QString& section, const QString& ident, const QString& value);

// "Left" and "Top" of the window's section (10 each when missing), as saved.
void FormPosLoad(const QString& section, int& left, int& top);
// Writes "Left" and "Top"; a failed write is ignored.
void FormPosSave(const QString& section, int left, int top);
// The four values (Width and Height default to the values passed in), fitted
// into WorkArea.
void FormBoundsLoad(const QString& section, int& left, int& top, int& width, int& height);
// Writes the four values; throws IniWriteError when the file cannot be written.
void FormBoundsSave(const QString& section, int left, int top, int width, int height);
// The fitting rule of FormBoundsLoad: a window past the right or bottom edge
// of the work area is moved (and, when larger, shrunk) into it; a negative
// Left or Top is kept.
void FitBoundsToWorkArea(const QRect& workArea, int& left, int& top, int& width, int& height);
