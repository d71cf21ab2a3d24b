// Captions of printed documents in the customer's language.
#include "foundation/i18n/LangLoadMy.h"

#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlText.h"
#include "foundation/i18n/NyelvStore.h"
#include "foundation/text/Seged.h"

#include <QSqlError>
#include <QSqlQuery>

// Rows are keyed by the trimmed, case-folded text, so a second row whose text differs only in
// blanks or letter case replaces the first one in the hash.
void TNyelvTabla::add(const QString& source, const std::array<QString, 5>& languages) {
    rows_.insert(key(source), languages);
}

QString TNyelvTabla::key(const QString& text) {
    return text.trimmed().toCaseFolded();
}

bool TNyelvTabla::find(const QString& text, int lang, QString& translation) const {
    // A language outside 1..5 answers false without a lookup; for a valid language, language 3
    // reads element 2 of the array, which holds column nyelv3.
    if (lang < 1 || lang > 5)
        return false;
    const auto it = rows_.constFind(key(text));
    if (it == rows_.constEnd())
        return false;
    translation = it->at(size_t(lang - 1));
    return true;
}

// A function-local static, so the table is built on the first call and shared by every later
// caller.
TNyelvTabla& tblNyelv() {
    static TNyelvTabla table;
    return table;
}

void nyelvTablaBetolt(TNyelvTabla& table) {
    // Clearing first makes a reload drop rows deleted since the last load; a failing query throws
    // after the clear and leaves the table empty.
    table.clear();
    QSqlQuery q(mainDb());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT nyelv, nyelv1, nyelv2, nyelv3, nyelv4, nyelv5 FROM nyelv;")))
        throw SqlError::fromQt(q.lastError());
    while (q.next()) {
        std::array<QString, 5> langs;
        for (int i = 0; i < 5; ++i)
            langs[size_t(i)] = q.value(i + 1).toString();
        table.add(q.value(0).toString(), langs);
    }
}

void langAddText(const QString& text) {
    // The lookup trims, so the registered text is trimmed too: a caption with
    // a leading blank would otherwise never find its translation.
    const QString source = text.trimmed();
    if (source.isEmpty())
        return;
    NyelvStore().addSource(source);
}

void langTranslateTo(const TNyelvTabla& table, const QString& text, int lang, QString& result) {
    if (lang <= 0) {
        result = text;
        return;
    }
    QString translation;
    // A row whose translation is blank counts as missing: the text is returned as it is and
    // registered again, which is a database write even though INSERT IGNORE adds no second row.
    if (table.find(text, lang, translation) && !translation.trimmed().isEmpty()) {
        result = translation;
        return;
    }
    langAddText(text);
    result = text;
}
