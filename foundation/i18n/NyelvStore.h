#pragma once
// The store of table nyelv, the captions of printed documents with their
// translations: every value bound, every write one unit of the transaction
// guard. It alone writes nyelv.

#include <QList>
#include <QString>
#include <array>

// A row of nyelv as a translations file gives it: the Hungarian text and
// its five languages.
struct NyelvSor {
    QString nyelv;
    std::array<QString, 5> forditas;
};

class NyelvStore {
public:
    // Registers a source text; a known one adds no row.
    void addSource(const QString& source) const;
    // The translation of row Ny in language Lang (1..5).
    void setTranslation(int ny, int lang, const QString& text) const;
    // Adds the rows in one unit (a text already there is left as it is); a
    // failure leaves the table as it was.
    void import(const QList<NyelvSor>& rows) const;
};
