#pragma once
// XML written as plain text: values escaped by replacement, answers laid out
// for reading.

#include <QDate>
#include <QString>

// An answer made readable: one CR LF-ended line per element closed (a ">"
// after a "/" or "?"), text after the last such ">" dropped, "><" broken
// into two lines; UTF-8 that arrived read as Windows-1250 is repaired.
QString xmlFormat(const QString& Xml);

// "&" first, then "<", ">", "'" and the double quote as entities.
QString xmlEscape(const QString& S);
// xmlEscape, trimmed of blanks and control characters at both ends; the
// text itself stays as it stands ("Kft." gives "Kft.").
QString xmlValue(const QString& S);
