#pragma once
// The search pieces of stored texts, as the server's search-piece triggers
// record them (sp_kereso_harmas), for the bulk loads that record them
// themselves. Made like the pieces of a searched word (searchPieces).

#include <QSet>
#include <QString>
#include <QtGlobal>

// A piece as one number: its three lower-cased code points of 21 bits each.
using TextPiece = quint64;

// Every three-character piece of Text into Pieces, and those that start
// past its first character into Inner too.
void addTextPieces(const QString& text, QSet<TextPiece>& pieces, QSet<TextPiece>& inner);
// The text of a piece.
QString textPieceText(TextPiece piece);
