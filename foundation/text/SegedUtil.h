#pragma once
// The remaining helpers of the helper library: single values of the settings
// file, the per-window placement sections that make every window reopen where
// the user left it, the highlight of a grid's sorted column, code pages and
// code texts, file names, files and downloads.

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

// Why the settings file at Path could not be written, as the user reads it.
QString iniWriteErrorText(const QString& path);

// One value of the settings file at IniPath; the default when missing.
QString iniReadStr(const QString& section, const QString& ident, const QString& def);
// Writes one value; a failure when the file cannot be written.
Result<void> iniWriteStr(const QString& section, const QString& ident, const QString& value);

// "Left" and "Top" of the window's section (10 each when missing), as saved.
void formPosLoad(const QString& section, int& left, int& top);
// Writes "Left" and "Top"; a failed write is ignored.
void formPosSave(const QString& section, int left, int top);
// The four values (Width and Height default to the values passed in), fitted
// into WorkArea.
void formBoundsLoad(const QString& section, int& left, int& top, int& width, int& height);
// Writes the four values; a failure when the file cannot be written.
Result<void> formBoundsSave(const QString& section, int left, int top, int width, int height);
// The fitting rule of formBoundsLoad: a window past the right or bottom edge
// of the work area is moved (and, when larger, shrunk) into it; a negative
// Left or Top is kept.
void fitBoundsToWorkArea(const QRect& workArea, int& left, int& top, int& width, int& height);

// The same for a form: its section is its objectName() (the class name
// without the leading "T" when the object has no name). Restore from the
// show handler, store from the close handler. Position only for dialogs of
// fixed size, bounds for resizable forms.
void formPosRestore(QWidget* form);
void formPosStore(QWidget* form);
void formBoundsRestore(QWidget* form);
Result<void> formBoundsStore(QWidget* form);
// The settings-file section of a form.
QString formSection(const QWidget* form);

// ---- Grid marking -------------------------------------------------------------

class QAbstractItemView;
class QWidget;
class QTableView;

// Header role through which a model names the field behind a column; models
// over a QSqlQueryModel (also behind proxies) need not provide it.
inline constexpr int kFieldNameRole = Qt::UserRole + 100;

// Every column of the grid gets the window colour, then COLUMN gets SelColor.
void gridMarkColumn(QTableView* grid, int column);
// Each column whose field name equals FIELDNAME (exact letter case) gets
// SelColor, every other column the window colour.
void gridMarkField(QTableView* grid, const QString& fieldName);
// The field name behind a column: kFieldNameRole of the header, else the
// column name of the underlying QSqlQueryModel; empty when unknown.
QString gridFieldName(const QAbstractItemView* grid, int column);
// The background colour of COLUMN as the marking functions set it.
QColor gridColumnColor(const QAbstractItemView* grid, int column);

// Paints the marked columns' background. gridMarkColumn/gridMarkField install
// it when the grid still has Qt's default delegate; a grid with a delegate of
// its own calls gridColumnColor from it.
class GridMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// ---- Code pages and code texts ---------------------------------------------------

// Conversions between the program's texts and the code pages of outside
// files. Characters a code page lacks become "?".
QByteArray encodeCp1250(const QString& s);
QString decodeCp1250(const QByteArray& bytes);

// Windows-1250 bytes in which UTF-8 sequences of Hungarian letters arrived
// (web answers, downloaded files) repaired into Windows-1250 letters; the
// byte rules the program has always applied.
QByteArray utf8ToAnsiHungarian(const QByteArray& cp1250);
// The same repair for a text that was decoded as Windows-1250: real UTF-8
// sequences become their letters (õ and û as ő and ű, a combining acute
// joined to its a, e or i); other characters stay as they are.
QString utf8ToAnsiHungarian(const QString& s);

// Code text: upper case, quotes to spaces, Hungarian letters folded (Ö to
// the digit 0), any other non-ASCII character to "#".
QString upperAscii(const QString& s);
// Accents dropped from the Hungarian letters, then only 0-9, A-Z, a-z kept.
QString asciiAlnum(const QString& s);

// ---- File names, files and web ----------------------------------------------------

QString validFileName(const QString& s);
// Why a file operation failed, in Hungarian, with the file's name ("A fájl
// nem írható: /x/y.csv (a mappa nem létezik, vagy nincs hozzá jogosultság).").
class QFileDevice;
QString fajlHiba(const QFileDevice& file, const QString& path);
QString webFileName(const QString& s);
QString mimeType(const QString& ext);
// Downloads URL (http, https, ftp, ftps) into FILENAME: through a temporary
// file in the same folder, renamed when complete, so a reader never sees a
// partial file. TLS certificates are verified; an HTTP error status is a
// failure. True on success.
bool downloadFile(const QString& url, const QString& fileName);
// The same, or the reason of a failure. With DELETEAFTER the file is
// removed after a successful download.
Result<void> downloadFileWait(const QString& url, const QString& fileName, bool deleteAfter);
