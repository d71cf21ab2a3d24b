#pragma once
// The file name the program proposes for a print or an export, made of its
// title as the user reads it.

#include <QString>

// Title and Suffix (".pdf", ".htm"): the title with its accents kept; only
// the letters the file systems refuse become "_", and an empty title gives
// "nyomtatas".
QString titleFileName(const QString& title, const QString& suffix);
