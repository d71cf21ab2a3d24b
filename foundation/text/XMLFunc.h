#pragma once
// XML read and written as plain text: element values are found by their
// opening and closing tags, values escaped by replacement. No attributes, no
// nesting of the same tag, and the first occurrence wins.

#include <QDate>
#include <QString>

// The text between the first "<Tag>" and the first "</Tag>" of Xml, as it
// stands (still escaped).
// Default when the opening tag is missing, the closing tag is missing or
// stands before it, or the value is empty. A tag written with attributes is
// not found.
QString xmlTagValue(const QString& Tag, const QString& Xml, const QString& Default = QString());

// An answer made readable: one CR LF-ended line per element closed (a ">"
// after a "/" or "?"), text after the last such ">" dropped, "><" broken
// into two lines; UTF-8 that arrived read as Windows-1250 is repaired.
QString xmlFormat(const QString& Xml);

// "&" first, then "<", ">", "'" and the double quote as entities.
QString xmlEscape(const QString& S);
// xmlEscape, trimmed of blanks and control characters at both ends; the
// text itself stays as it stands ("Kft." gives "Kft.").
QString xmlValue(const QString& S);
