// The builder of dynamic SQL with bound values, and the search conditions
// of the lists built on it.
#include "foundation/db/SqlBuilder.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SearchTrigrams.h"
#include "foundation/money/Decimal.h"
#include "foundation/text/Seged.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <stdexcept>

// Each add appends to the one SqlCond this builder holds, so the order of calls is the order of
// the "?" marks and of their values; text with marks must come with its values.
SqlBuilder& SqlBuilder::add(const QString& text) {
    c_.text += text;
    return *this;
}

SqlBuilder& SqlBuilder::add(const QString& text, const QVariant& value) {
    c_.text += text;
    c_.values << value;
    return *this;
}

// The piece's values follow the values already held, just as its text follows the text, so every
// mark keeps its value.
SqlBuilder& SqlBuilder::add(const SqlCond& piece) {
    c_.text += piece.text;
    c_.values << piece.values;
    return *this;
}

// Pieces with empty text are skipped, and each kept piece is wrapped in parentheses so that an OR
// inside it cannot bind with a surrounding AND. For example, with " AND ", {"a = ?", "", "b = ? OR
// c = ?"} gives "(a = ?) AND (b = ? OR c = ?)" with the three values in order; when all pieces are
// empty, the result is empty.
static SqlCond joinPieces(const QList<SqlCond>& pieces, const QString& op) {
    SqlBuilder b;
    bool first = true;
    for (const SqlCond& p : pieces) {
        if (p.isEmpty())
            continue;
        // The operator goes only between kept pieces, never before the first one.
        if (!first)
            b.add(op);
        b.add(QStringLiteral("(")).add(p).add(QStringLiteral(")"));
        first = false;
    }
    return b.cond();
}

SqlCond SqlBuilder::allOf(const QList<SqlCond>& pieces) {
    return joinPieces(pieces, QStringLiteral(" AND "));
}

SqlCond SqlBuilder::anyOf(const QList<SqlCond>& pieces) {
    return joinPieces(pieces, QStringLiteral(" OR "));
}

QVariant toBindableValue(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    // The driver sends a null QString as NULL.
    if (v.typeId() == QMetaType::QString && !v.isNull() && v.toString().isNull())
        return QString(QLatin1String(""));
    // A date variant that holds an invalid QDate is not a null variant, so it is replaced by a
    // variant of the date type without a value, which goes as NULL.
    if (v.typeId() == QMetaType::QDate && !v.isNull() && !v.toDate().isValid())
        return QVariant(QMetaType::fromType<QDate>());
    return v;
}

void prepareBound(QSqlQuery& q, const QString& text, const QString& context) {
    if (!q.prepare(text))
        throw SqlError::fromQt(q.lastError(), context);
}

// Values are bound by position, 0 to n-1, after any earlier prepareBound on the same query; a
// failed exec throws with the context.
void execPrepared(QSqlQuery& q, const QVariantList& values, const QString& context) {
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), toBindableValue(values[i]));
    if (!q.exec())
        throw SqlError::fromQt(q.lastError(), context);
}

void execBound(QSqlQuery& q, const QString& text, const QVariantList& values,
               const QString& context) {
    // Without values the text goes unprepared, so any "?" in it reaches the server as written.
    if (values.isEmpty()) {
        if (!q.exec(text))
            throw SqlError::fromQt(q.lastError(), context);
        return;
    }
    prepareBound(q, text, context);
    execPrepared(q, values, context);
}

// Unlike the positional overload, this one always prepares, even with no values; a failed prepare
// or exec leads to the same throw built from lastError.
void execBound(QSqlQuery& q, const QString& text, const NamedValues& values,
               const QString& context) {
    bool ok = q.prepare(text);
    if (ok) {
        for (const auto& [name, value] : values)
            q.bindValue(QLatin1Char(':') + name, toBindableValue(value));
        ok = q.exec();
    }
    if (!ok)
        throw SqlError::fromQt(q.lastError(), context);
}

// The statement text itself becomes the error context.
void execBound(QSqlQuery& q, const QString& text, const QVariantList& values) {
    execBound(q, text, values, text);
}

// A value as the driver writes it as a literal of a statement.
static QString literal(const QVariant& v) {
    // Null and invalid values become the word NULL; anything else is quoted and escaped by
    // mainDb's driver, whichever connection will run the text.
    const QVariant b = toBindableValue(v);
    if (b.isNull() || !b.isValid())
        return QStringLiteral("NULL");
    QSqlField field(QString(), b.metaType());
    field.setValue(b);
    return mainDb().driver()->formatValue(field);
}

QString sqlWithLiterals(const SqlCond& c) {
    QString out;
    qsizetype next = 0;
    QChar quote;
    // The scan tracks the quote character that is open; a "?" inside quotes stays a question mark.
    // For example, "a = ? AND b = 'x?'" with {5} gives "a = 5 AND b = 'x?'".
    for (qsizetype i = 0; i < c.text.size(); ++i) {
        const QChar ch = c.text[i];
        if (!quote.isNull()) {
            out += ch;
            // Inside quotes a backslash copies the next character too, so an escaped quote does
            // not close the literal.
            if (ch == QLatin1Char('\\') && i + 1 < c.text.size())
                out += c.text[++i];
            else if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            out += ch;
        } else if (ch == QLatin1Char('?') && next < c.values.size()) {
            out += literal(c.values[next++]);
        } else {
            out += ch;
        }
    }
    return out;
}

// ---- statements that answer rows ----

namespace {

QString rowValueName(qsizetype i) {
    // Names depend only on the index (@pennar_kv0, @pennar_kv1, ...), so each statement reuses the
    // same variables and clearRowValues can rebuild them from a count alone.
    return QStringLiteral("@pennar_kv%1").arg(i);
}

// The "?" marks of Sql outside quoted literals replaced by the session
// variables in order; a count of marks other than Count is a programming
// error and throws before anything is sent.
QString marksToVariables(const QString& sql, qsizetype count) {
    QString out;
    int next = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!quote.isNull()) {
            out += ch;
            if (ch == QLatin1Char('\\') && i + 1 < sql.size())
                out += sql[++i];
            else if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += rowValueName(next++);
        } else {
            out += ch;
        }
    }
    // The count is checked after the whole text is scanned, but before execRows sends anything.
    if (next != count)
        throw std::invalid_argument("the statement's marks and values differ in number: " +
                                    sql.toStdString());
    return out;
}

} // namespace

QString sqlFirstWord(const QString& sql) {
    int i = 0;
    const int n = int(sql.size());
    for (;;) {
        while (i < n && sql.at(i).isSpace())
            ++i;
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (sql.mid(i, 2) == QLatin1String("--") || sql.mid(i, 1) == QLatin1String("#")) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end + 1;
        } else {
            break;
        }
    }
    int j = i;
    // Only letters count, so "select*" gives "SELECT".
    while (j < n && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

qsizetype execRows(QSqlDatabase db, QSqlQuery& q, const QString& text, const QVariantList& values,
                   const QString& context) {
    static const QStringList writes = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                       QStringLiteral("DELETE"), QStringLiteral("REPLACE")};
    // Writes and statements without values return 0, so a later clearRowValues with that count
    // does nothing.
    if (values.isEmpty() || writes.contains(sqlFirstWord(text))) {
        execBound(q, text, values, context);
        return 0;
    }
    // For example, "SELECT * FROM t WHERE a = ? AND b = ?" with two values becomes "... a =
    // @pennar_kv0 AND b = @pennar_kv1" after one prepared "SET @pennar_kv0 = ?, @pennar_kv1 = ?",
    // and 2 is returned.
    const QString named = marksToVariables(text, values.size());
    QStringList sets;
    for (qsizetype i = 0; i < values.size(); ++i)
        sets << rowValueName(i) + QStringLiteral(" = ?");
    // The SET runs on a query of Db, the same session where Q reads the variables.
    QSqlQuery set(db);
    execBound(set, QStringLiteral("SET ") + sets.join(QStringLiteral(", ")), values, context);
    try {
        execBound(q, named, QVariantList{}, context);
    } catch (...) {
        // On failure the caller gets no count, so Q's state is dropped here and the variables are
        // set back to NULL before the error is rethrown.
        q.clear();
        clearRowValues(db, values.size());
        throw;
    }
    return values.size();
}

void clearRowValues(QSqlDatabase db, qsizetype count) {
    if (count <= 0)
        return;
    QStringList nulls;
    for (qsizetype i = 0; i < count; ++i)
        nulls << rowValueName(i) + QStringLiteral(" = NULL");
    // One unprepared SET sets every variable to NULL; its result is not checked, so this never
    // throws.
    QSqlQuery(db).exec(QStringLiteral("SET ") + nulls.join(QStringLiteral(", ")));
}

void SqlBuilder::exec(QSqlQuery& q) const {
    execBound(q, c_.text, c_.values);
}

QStringList searchWords(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    QStringList words;
    // A text of blanks, commas or semicolons alone gives no words.
    if (t.trimmed().isEmpty())
        return words;
    for (int i = 1; i <= 6; ++i) {
        const QString word = extractField(QStringLiteral(" "), t, i);
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

// Only the backslash is escaped: "a\b" becomes "%a\\b%", while "%" and "_" stay wildcards.
QString likeContains(const QString& word) {
    QString w = word;
    w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + w + QLatin1Char('%');
}

QString likeStarts(const QString& word) {
    QString w = word;
    w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return w + QLatin1Char('%');
}

QString leadPiece(const QString& word) {
    // At most one piece is taken, and only from the first three characters, so a wildcard among
    // them or a shorter word gives an empty result.
    const QStringList first = searchPieces(word.left(3), 1);
    return first.isEmpty() ? QString() : first.first();
}

// "col LIKE ?" with Pattern, one for each column.
static QList<SqlCond> likeEach(const QStringList& cols, const QString& pattern) {
    // Each column gets its own mark, so the pattern is bound once per column.
    QList<SqlCond> each;
    for (const QString& col : cols)
        each << SqlBuilder().add(col + QStringLiteral(" LIKE ?"), pattern).cond();
    return each;
}

SqlCond likeAnyCondition(const QStringList& cols, const QString& pattern) {
    return SqlBuilder::anyOf(likeEach(cols, pattern));
}

SqlCond wordInColumnsCondition(const QString& list, const QStringList& cols, const QString& word) {
    const SqlCond inside = likeAnyCondition(cols, likeContains(word));
    const QString lead = leadPiece(word);
    // With no lead piece or no list, the word is searched anywhere in each column.
    if (lead.isEmpty() || list.isEmpty())
        return inside;
    // The word past a text's start means its first piece stands there too;
    // when no text holds that piece inside, the ranges of the prefix answer.
    QList<SqlCond> any = likeEach(cols, likeStarts(word));
    // For "alma" over columns a and b, this gives (a LIKE ?) OR (b LIKE ?) OR ((EXISTS ...
    // kereso_belso ...) AND ((a LIKE ?) OR (b LIKE ?))), with values 'alma%', 'alma%', List,
    // 'alm', '%alma%', '%alma%'.
    any << SqlBuilder::allOf(
        {SqlBuilder()
             .add(QStringLiteral("EXISTS (SELECT 1 FROM kereso_belso WHERE lista = ?"), list)
             .add(QStringLiteral(" AND harmas = ?)"), lead)
             .cond(),
         inside});
    return SqlBuilder::anyOf(any);
}

static QStringList searchColumns(const QString& fields) {
    QStringList cols;
    // The first empty field ends the columns, unlike searchWords, which skips empty fields and
    // reads on.
    for (int i = 1; i <= 15; ++i) {
        const QString col = extractField(QStringLiteral(";"), fields, i);
        if (col.isEmpty())
            break;
        cols << col;
    }
    return cols;
}

SqlCond listWordsCondition(const QString& list, const QString& fields, const QString& text) {
    const QStringList cols = searchColumns(fields);
    QList<SqlCond> words;
    for (const QString& word : searchWords(text))
        words << wordInColumnsCondition(list, cols, word);
    // Without columns, each word's condition is empty and is dropped, so the result is empty.
    return SqlBuilder::allOf(words);
}

SqlCond likeWordsCondition(const QString& fields, const QString& text) {
    const QStringList cols = searchColumns(fields);
    QList<SqlCond> words;
    for (const QString& word : searchWords(text))
        words << likeAnyCondition(cols, likeContains(word));
    return SqlBuilder::allOf(words);
}

// By code points, as the server counts characters; each lower-cased on its
// own, so that no piece changes length.
static QList<uint> lowerCodePoints(const QString& text) {
    // toUcs4 counts a surrogate pair as one character, and lowering each code point alone maps one
    // code point to exactly one.
    QList<uint> cps = text.toUcs4();
    for (uint& c : cps)
        c = QChar::toLower(char32_t(c));
    return cps;
}

static QString pieceAt(const QList<uint>& cps, qsizetype i) {
    // The caller guarantees that three code points exist from I.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + i), 3);
}

QStringList searchPieces(const QString& word, int maxPieces) {
    const QList<uint> cps = lowerCodePoints(word);
    QStringList pieces;
    // A three-character window slides one step at a time; windows holding "%" or "_" are skipped
    // and repeats dropped. "banana" gives ban, ana, nan, because the second "ana" is a repeat.
    for (qsizetype i = 0; i + 3 <= cps.size() && pieces.size() < maxPieces; ++i) {
        bool wild = false;
        for (qsizetype j = i; j < i + 3; ++j)
            wild = wild || cps[j] == '%' || cps[j] == '_';
        if (wild)
            continue;
        const QString piece = pieceAt(cps, i);
        if (!pieces.contains(piece))
            pieces << piece;
    }
    return pieces;
}

void addTextTrigrams(const QString& text, QSet<TextTrigram>& pieces, QSet<TextTrigram>& inner) {
    const QList<uint> cps = lowerCodePoints(text);
    for (qsizetype i = 0; i + 3 <= cps.size(); ++i) {
        // Each code point fits in 21 bits, so three of them pack into 63 bits.
        const TextTrigram piece =
            (TextTrigram(cps[i]) << 42) | (TextTrigram(cps[i + 1]) << 21) | TextTrigram(cps[i + 2]);
        pieces.insert(piece);
        // Every window goes into Pieces; only windows past position 0 also go into Inner. "alma"
        // gives alm in Pieces only, and lma in both.
        if (i > 0)
            inner.insert(piece);
    }
}

QString trigramText(TextTrigram piece) {
    // This unpacks the three 21-bit fields in the order addTextTrigrams packed them.
    const char32_t cps[3] = {char32_t(piece >> 42), char32_t((piece >> 21) & 0x1FFFFF),
                             char32_t(piece & 0x1FFFFF)};
    return QString::fromUcs4(cps, 3);
}

SqlCond searchPiecesCondition(const QString& list, const QStringList& words) {
    QList<SqlCond> all;
    // Each piece of each word needs its own EXISTS, and pieces shared by two words are not merged;
    // with no pieces, allOf gives an empty condition.
    for (const QString& word : words)
        for (const QString& piece : searchPieces(word))
            all << SqlBuilder()
                       .add(QStringLiteral("EXISTS (SELECT 1 FROM kereso_harmas WHERE lista = ?"),
                            list)
                       .add(QStringLiteral(" AND harmas = ?)"), piece)
                       .cond();
    return SqlBuilder::allOf(all);
}
