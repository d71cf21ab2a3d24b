#pragma once
// The helper library every window uses: the process-wide folders and values
// set at start, the message boxes, null-safe conversions of field values,
// lenient reading of typed numbers and dates, and small text helpers.
// Settings-file values, window placement, code pages, file names and
// downloads are in SegedUtil.h (included here).

#include "foundation/codes/YesNo.h"
#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "foundation/text/ProcessValues.h"

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

class QWidget;

// ---- Process-wide values, set by segedInit --------------------------------
// ProgDir, DataDir, IniPath, SelColor and WorkArea (foundation/text/ProcessValues.h).

// Sets the five values above from the executable's folder and the screen.
// Call once, after the application object exists.
void segedInit();
// The same for a given program folder (tests, tools).
void segedInitFor(const QString& programDir);

// Folder of the running executable (letter case kept), no trailing separator.
QString getProgDir();
// Well-known folders by their Windows folder number: 5 documents,
// 16 desktop, 26 and 35 the application-data folder ($XDG_CONFIG_HOME),
// 28 local application data ($XDG_DATA_HOME). Empty for any other number.
QString specialFolderPath(int folderId);
// The application-data folder shared by the program's users on this machine:
// $XDG_CONFIG_HOME (normally ~/.config).
QString commonAppDataDir();
// The user's documents folder; default folder of exports.
QString myDocumentsDir();

// The shortest general form (15 significant digits); "." as the decimal mark
// when sep is ".", else ",".
QString floatToStrSep(const QString& sep, double x);

// ---- Message boxes (showMsgBox) ---------------------------------------------

// Caption "Hiba", OK, error icon.
void msgError(const QString& msg, QWidget* owner = nullptr);
// Caption "Figyelmeztetés", OK, warning icon.
void msgWarning(const QString& msg, QWidget* owner = nullptr);
// Caption "Üzenet", OK, information icon.
void msgInfo(const QString& msg, QWidget* owner = nullptr);
// Yes/No question with the caller's caption, default Yes; true for Yes.
bool msgYesNo(const QString& msg, const QString& caption, QWidget* owner = nullptr,
              MsgIcon icon = MsgIcon::Question);
// Yes/No/Cancel question, default Yes: IdYes (6), IdNo (7) or IdCancel (2,
// also when the box is closed).
int msgYesNoCancel(const QString& msg, const QString& caption, QWidget* owner = nullptr);

// ---- Null-safe conversions of field values ---------------------------------

QString varStrDef(const QVariant& v, const QString& def);
// Def for NULL, else V as an integer; a value that is no integer is a
// failure with the input-problem text the user is shown.
Result<int> varIntDef(const QVariant& v, int def);

inline QString boolToIN(bool b) {
    return yesNoSql(b);
}

// ---- Typed numbers and dates ------------------------------------------------

QString keepNumChars(const QString& s);
QString cleanNumber(const QString& s);
QString onlyDigits(const QString& s);
QString onlyDigitsUpper(const QString& s);
int textToInt(const QString& s);
qint64 textToInt64(const QString& s);
// "yyyy.mm.dd", "yyyy-mm-dd", "yyyymmdd", "mm/dd/yyyy"; an invalid QDate
// (the "no date") when not a valid date.
QDate textToDate(const QString& s);

// ---- Texts, fields and lists ------------------------------------------------

QString extractField(const QString& delims, const QString& s, int n);
QString removeSpaces(const QString& s);
QString keepChars(const QString& chars, const QString& s);
QString padLeft(const QString& s, int width, QChar fill);
QString joinLines(const QString& text, const QString& sep);
QString multiReplace(const QString& s, const QString& froms, const QString& tos);
QString capitalizeWords(const QString& s);
void listTrim(QStringList& list);

// ---- Dates ------------------------------------------------------------------

QDate monthFirstDay(const QDate& d);
QDate monthLastDay(const QDate& d);
// "yyyy.mm.dd - yyyy.mm.dd".
QString periodText(const QDate& from, const QDate& to);

#include "foundation/text/SegedUtil.h"
