#pragma once
// The three-character search keys of stored texts, as the server's search
// triggers record them (sp_kereso_harmas), for the bulk loads that record
// them themselves. Made like the keys of a searched word.

#include <QSet>
#include <QString>
#include <QtGlobal>

// A key as one number: its three lower-cased code points of 21 bits each.
using TextTrigram = quint64;

// Every three-character key of the text into `keys`, and those that
// start past its first character into `inner` too.
void addTextTrigrams(const QString& text, QSet<TextTrigram>& keys, QSet<TextTrigram>& inner);
// The text of a key.
QString trigramText(TextTrigram key);
