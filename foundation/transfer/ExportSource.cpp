// Row sources of the exports: a model in memory, or a SELECT read row by row
// from the server (mysql_use_result) so that large lists never sit in memory.
#include "foundation/transfer/ExportSource.h"

#include "foundation/db/Connection.h"

#include <QAbstractItemModel>
#include <QSqlDatabase>
#include <mysql.h>

namespace {

// Two TExportSource implementations sit behind factory functions: one reads a QAbstractItemModel
// in place, the other streams a SELECT over its own libmysqlclient connection. SqlSource opens
// that connection in its constructor and learns field names and kinds by preparing the statement.
// It sends the query only on the first next() and reads rows unbuffered with mysql_use_result.
// text and utf8 answer for the current row only, whose buffers the next fetch replaces.
// ModelSource guesses Number and Blob kinds from the first row's edit value.
class ModelSource : public TExportSource {
public:
    explicit ModelSource(const QAbstractItemModel* m) : model_(m) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString name = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            TExportField f{name, name, TExportKind::Plain};
            const QVariant probe =
                m->rowCount() > 0 ? m->data(m->index(0, c), Qt::EditRole) : QVariant();
            // An empty model gives a null probe, so every column stays Plain.
            const int t = probe.typeId();
            if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
                t == QMetaType::UInt || t == QMetaType::ULongLong)
                f.kind = TExportKind::Number;
            else if (t == QMetaType::QByteArray)
                f.kind = TExportKind::Blob;
            fields_ << f;
        }
    }
    const QList<TExportField>& fields() const override { return fields_; }
    qint64 rowCountHint() const override { return model_->rowCount(); }
    // row_ starts at -1, so the first call moves to row 0; an empty model returns false at once.
    bool next() override { return ++row_ < model_->rowCount(); }
    QString text(int field) const override {
        const QVariant v = model_->data(model_->index(row_, field), Qt::DisplayRole);
        return v.isNull() ? QString() : v.toString();
    }

private:
    const QAbstractItemModel* model_;
    QList<TExportField> fields_;
    int row_ = -1;
};

// The client's message followed by its error number in parentheses.
QString nativeError(MYSQL* h) {
    return QString::fromUtf8(mysql_error(h)) + QStringLiteral(" (%1)").arg(mysql_errno(h));
}

// Replaces the dashes only when positions 4 and 7 hold them in a text of at least ten characters.
// Any shorter or differently shaped text is returned unchanged.
QString dotted(QString raw) {
    if (raw.size() >= 10 && raw[4] == QLatin1Char('-') && raw[7] == QLatin1Char('-')) {
        raw[4] = QLatin1Char('.');
        raw[7] = QLatin1Char('.');
    }
    return raw;
}

// TIME and YEAR are not included, so they keep the server's text and go through utf8().
bool isDate(enum_field_types t) {
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME ||
           t == MYSQL_TYPE_TIMESTAMP;
}

// Numeric server types map to Number. Blob-typed fields, which MySQL also reports for TEXT
// columns, are split by character set. Strings, dates and all other types are Plain.
TExportKind kindOf(const MYSQL_FIELD& f) {
    switch (f.type) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return TExportKind::Number;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        // Character set 63 is "binary": pictures and other raw bytes.
        return f.charsetnr == 63 ? TExportKind::Blob : TExportKind::Memo;
    default:
        return TExportKind::Plain;
    }
}

class SqlSource : public TExportSource {
public:
    // Spaces, newlines and ";" are stripped from the end in any order; a trailing TAB or "\r"
    // stops the loop.
    explicit SqlSource(const QString& sql) : sql_(sql.toUtf8()) {
        // Trailing ";" would make the prepared form fail.
        while (sql_.endsWith(';') || sql_.endsWith(' ') || sql_.endsWith('\n'))
            sql_.chop(1);
        // connect must come first because readFields prepares on h_. Both call release before
        // throwing, since the destructor does not run for a constructor that throws.
        connect();
        readFields();
    }
    ~SqlSource() override { release(); }

    const QList<TExportField>& fields() const override { return fields_; }
    qint64 rowCountHint() const override { return hint_; }
    // Runs the count buffered with mysql_store_result before any stream is open, because an unread
    // unbuffered result would block other queries on this handle. Only the first column of the
    // first row is read, and a NULL leaves the hint at -1.
    void count(const QString& countSql) {
        const QByteArray q = countSql.toUtf8();
        if (mysql_real_query(h_, q.constData(), q.size()) != 0)
            throw SqlError(nativeError(h_), int(mysql_errno(h_)));
        MYSQL_RES* r = mysql_store_result(h_);
        if (r == nullptr)
            throw SqlError(nativeError(h_), int(mysql_errno(h_)));
        if (MYSQL_ROW row = mysql_fetch_row(r); row != nullptr && row[0] != nullptr)
            hint_ = QByteArray(row[0]).toLongLong();
        mysql_free_result(r);
    }

    bool next() override {
        // The query is sent on the first call. Once the stream has ended, atEnd_ keeps later calls
        // returning false instead of running it again.
        if (res_ == nullptr) {
            if (atEnd_)
                return false;
            if (mysql_real_query(h_, sql_.constData(), sql_.size()) != 0)
                throw SqlError(nativeError(h_), int(mysql_errno(h_)));
            res_ = mysql_use_result(h_);
            if (res_ == nullptr)
                throw SqlError(nativeError(h_), int(mysql_errno(h_)));
            // types_ is rebuilt from the live result, while fields_ from the prepare step is kept
            // whenever it has entries.
            types_.clear();
            const MYSQL_FIELD* fs = mysql_fetch_fields(res_);
            // A procedure's call tells its fields only with its rows.
            const bool named = !fields_.isEmpty();
            for (unsigned i = 0; i < mysql_num_fields(res_); ++i) {
                types_ << fs[i].type;
                if (!named) {
                    const QString n = QString::fromUtf8(fs[i].name, fs[i].name_length);
                    fields_ << TExportField{n, n, kindOf(fs[i])};
                }
            }
        }
        // With mysql_use_result a null row means either the end or an error, so mysql_errno
        // decides. The message is read before the result is freed.
        row_ = mysql_fetch_row(res_);
        if (row_ == nullptr) {
            const unsigned err = mysql_errno(h_);
            const QString msg = nativeError(h_);
            mysql_free_result(res_);
            res_ = nullptr;
            atEnd_ = true;
            if (err != 0)
                throw SqlError(msg, int(err));
            return false;
        }
        // The byte lengths are needed because a value may contain zero bytes and is not read up to
        // a terminator.
        lengths_ = mysql_fetch_lengths(res_);
        return true;
    }

    // NULL or out-of-range fields give an empty view. Dates give nothing, so the caller reads
    // text(), which rewrites them. Other fields hand out the row buffer directly.
    std::optional<QByteArrayView> utf8(int field) const override {
        if (row_ == nullptr || field < 0 || field >= types_.size() || row_[field] == nullptr)
            return QByteArrayView();
        if (isDate(types_[field]))
            return std::nullopt;
        return QByteArrayView(row_[field], qsizetype(lengths_[field]));
    }

    QString text(int field) const override {
        if (row_ == nullptr || field < 0 || field >= types_.size() || row_[field] == nullptr)
            return QString();
        const QString raw = QString::fromUtf8(row_[field], qsizetype(lengths_[field]));
        // Dates as the lists show them: "yyyy-MM-dd[ HH:mm:ss]" becomes
        // "yyyy.MM.dd[ HH:mm:ss]" (text only; no time zone is involved).
        return isDate(types_[field]) ? dotted(raw) : raw;
    }

private:
    // Copies the main QSqlDatabase's host, user, password, database and port, and takes a UNIX
    // socket only from its connect options.
    void connect() {
        const QSqlDatabase db = mainDb();
        if (!db.isValid() || !db.isOpen())
            throw SqlError(QStringLiteral("Nincs adatbázis kapcsolat"), 0);
        h_ = mysql_init(nullptr);
        if (h_ == nullptr)
            throw SqlError(QStringLiteral("Nincs elég memória"), 0);
        QByteArray socket;
        for (const QString& opt : db.connectOptions().split(QLatin1Char(';'))) {
            const QString o = opt.trimmed();
            if (o.startsWith(QLatin1String("UNIX_SOCKET="), Qt::CaseInsensitive))
                socket = o.mid(12).toUtf8();
        }
        // The connect attempt gives up after 30 seconds.
        const unsigned timeout = 30;
        mysql_optionsv(h_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        mysql_optionsv(h_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const QByteArray host = db.hostName().toUtf8(), user = db.userName().toUtf8(),
                         pwd = db.password().toUtf8(), name = db.databaseName().toUtf8();
        // A port of 0 and a null socket let the client library use its defaults.
        if (mysql_real_connect(h_, host.constData(), user.constData(), pwd.constData(),
                               name.constData(), unsigned(db.port() > 0 ? db.port() : 0),
                               socket.isEmpty() ? nullptr : socket.constData(), 0) == nullptr) {
            // The error is built before release, which closes h_ and would lose the message.
            const SqlError e(nativeError(h_), int(mysql_errno(h_)));
            release();
            throw e;
        }
        // A stream read beside others waits while they are read, and while
        // the server prepares the first row of the next one opened (the
        // lines of a long period take minutes to sort): the server's minute
        // for a client that takes no rows would cut it, so it waits an hour.
        for (const QByteArray& set :
             {setNamesStatement().toUtf8(), QByteArray("SET SESSION net_write_timeout = 3600")}) {
            // Either session statement failing closes the connection and throws.
            if (mysql_real_query(h_, set.constData(), set.size()) != 0) {
                const SqlError e(nativeError(h_), int(mysql_errno(h_)));
                release();
                throw e;
            }
        }
    }

    // Prepares the statement only to read its result metadata; nothing is executed. A statement
    // that reports no result metadata leaves fields_ empty for next() to fill.
    void readFields() {
        MYSQL_STMT* st = mysql_stmt_init(h_);
        if (mysql_stmt_prepare(st, sql_.constData(), sql_.size()) != 0) {
            const SqlError e(QString::fromUtf8(mysql_stmt_error(st)) +
                                 QStringLiteral(" (%1)").arg(mysql_stmt_errno(st)),
                             int(mysql_stmt_errno(st)));
            mysql_stmt_close(st);
            release();
            throw e;
        }
        MYSQL_RES* meta = mysql_stmt_result_metadata(st);
        if (meta != nullptr) {
            const MYSQL_FIELD* fs = mysql_fetch_fields(meta);
            for (unsigned i = 0; i < mysql_num_fields(meta); ++i) {
                const QString n = QString::fromUtf8(fs[i].name, fs[i].name_length);
                fields_ << TExportField{n, n, kindOf(fs[i])};
            }
            mysql_free_result(meta);
        }
        mysql_stmt_close(st);
    }

    void release() {
        if (res_ != nullptr) {
            // Rows left unread would all be fetched by mysql_free_result;
            // closing the connection first drops them at the server.
            res_->handle = nullptr;
            mysql_free_result(res_);
            res_ = nullptr;
        }
        if (h_ != nullptr) {
            mysql_close(h_);
            h_ = nullptr;
        }
    }

    QByteArray sql_;
    MYSQL* h_ = nullptr;
    MYSQL_RES* res_ = nullptr;
    MYSQL_ROW row_ = nullptr;
    unsigned long* lengths_ = nullptr;
    QList<enum_field_types> types_;
    QList<TExportField> fields_;
    // Stays -1, the interface's unknown, until count() reads a value.
    qint64 hint_ = -1;
    bool atEnd_ = false;
};

} // namespace

std::unique_ptr<TExportSource> modelExportSource(const QAbstractItemModel* model) {
    return std::make_unique<ModelSource>(model);
}

// count runs after construction, so if it throws, s and its connection are destroyed as the
// exception leaves.
std::unique_ptr<TExportSource> sqlExportSource(const QString& sql, const QString& countSql) {
    auto s = std::make_unique<SqlSource>(sql);
    if (!countSql.isEmpty())
        s->count(countSql);
    return s;
}
