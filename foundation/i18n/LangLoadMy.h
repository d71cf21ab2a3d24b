#pragma once
// Captions of printed documents in the customer's language (table nyelv:
// the Hungarian text and up to five languages). The program's own windows
// are Hungarian only.

#include <QHash>
#include <QString>
#include <array>

// The translation pairs read at start-up (the main window's tblNyelv): every
// source text with its five languages.
class TNyelvTabla {
public:
    void clear() { rows_.clear(); }
    void add(const QString& source, const std::array<QString, 5>& languages);
    // The stored translation of Text in language 1..5 (Text trimmed, letter
    // case ignored); false when there is no row.
    bool find(const QString& text, int lang, QString& translation) const;

private:
    static QString key(const QString& text);
    QHash<QString, std::array<QString, 5>> rows_;
};

// The program's one translation table.
TNyelvTabla& tblNyelv();
// Fills Table with every row of nyelv (all five languages).
void nyelvTablaBetolt(TNyelvTabla& table);

// Result := the caption in language Lang; the text itself for Lang 0 or
// below (no database access) and when there is no translation yet, in
// which case the text is registered for the translation editor.
void langTranslateTo(const TNyelvTabla& table, const QString& text, int lang, QString& result);
// Registers a source text (INSERT IGNORE: a known text adds no row).
void langAddText(const QString& text);
