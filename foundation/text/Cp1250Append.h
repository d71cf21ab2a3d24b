#pragma once
// Windows-1250 appended to a byte buffer: the exports' chunks, written
// without a text or a converter per field.

#include <QStringView>
#include <string>
#include <string_view>

// Appends S, or the text of the UTF-8 bytes Utf8, to Out in Windows-1250,
// byte for byte as encodeCp1250 writes it.
void appendCp1250(std::string& out, QStringView s);
void appendUtf8AsCp1250(std::string& out, std::string_view utf8);
