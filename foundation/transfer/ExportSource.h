#pragma once
// Forward-only row sources for the exports: a model already in memory, or a
// SELECT streamed row by row from the server on a connection of its own.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QAbstractItemModel;

enum class TExportKind { Plain, Number, Memo, Blob };

struct TExportField {
    QString name;  // the field's name
    QString label; // what the header shows
    TExportKind kind = TExportKind::Plain;
};

class TExportSource {
public:
    virtual ~TExportSource() = default;
    virtual const QList<TExportField>& fields() const = 0;
    // Rows to come; -1 when not known in advance.
    virtual qint64 rowCountHint() const { return -1; }
    // Moves to the next row (the first call: to the first); false at the end.
    // A server error is thrown as SqlError.
    virtual bool next() = 0;
    // Text of a field of the current row as the list shows it; a null
    // QString for NULL. Numbers keep the server's exact text.
    virtual QString text(int field) const = 0;
    // The same text as the UTF-8 bytes the source holds (empty for NULL),
    // valid until the next row, where text() would only decode them; nothing
    // where text() gives more than the bytes (then text() is read).
    virtual std::optional<QByteArrayView> utf8(int field) const {
        Q_UNUSED(field);
        return std::nullopt;
    }
};

// The rows of a model (display texts, header texts as names and labels).
std::unique_ptr<TExportSource> modelExportSource(const QAbstractItemModel* model);

// Streams Sql on a separate connection opened with the main connection's
// parameters, so memory stays flat however many rows the statement yields.
// The field list is read by preparing the statement (a procedure's call:
// with its first row); rows are read from the first next(). CountSql, when given, tells how many
// rows to expect (for the progress bar). Throws SqlError when the connection or a statement fails.
std::unique_ptr<TExportSource> sqlExportSource(const QString& sql,
                                               const QString& countSql = QString());
