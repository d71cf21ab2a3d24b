// The backups of a database: the program's own SQL dump of what its account may read, zipped on
// request, and a full dump made by the dump program.
#include "admin/data/Backup.h"

#include "foundation/db/ConStr.h"
#include "foundation/db/Connection.h"
#include "foundation/db/ServerList.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/load/ZipApi.h"
#include "foundation/text/Seged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// A backup holds every customer and document: while one is written, new
// files are readable by the user only whatever the umask, and an older
// file it replaces is made so first (its mode would be kept).
class PrivateFiles {
public:
    explicit PrivateFiles(const QString& target) : old_(::umask(077)) {
        if (QFileInfo::exists(target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ~PrivateFiles() { ::umask(old_); }
    PrivateFiles(const PrivateFiles&) = delete;
    PrivateFiles& operator=(const PrivateFiles&) = delete;

private:
    mode_t old_;
};

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kBatch = 100;

// A text as the driver writes it as a literal, its line breaks, NUL and
// Ctrl+Z written as backslash escapes, so every statement of the dump stays
// on one line.
QString textLiteral(const QSqlDriver* driver, const QString& text) {
    QSqlField f(QString(), QMetaType::fromType<QString>());
    f.setValue(text);
    QString out;
    const QString literal = driver->formatValue(f);
    out.reserve(literal.size() + 8);
    for (QChar c : literal) {
        switch (c.unicode()) {
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case 0:
            out += QStringLiteral("\\0");
            break;
        case 0x1A:
            out += QStringLiteral("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString dumpValue(const QSqlDriver* driver, const QSqlField& field, const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (field.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().isValid()
                   ? QLatin1Char('\'') + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) +
                         QLatin1Char('\'')
                   : QStringLiteral("'0000-00-00'");
    case QMetaType::QDateTime:
        return v.toDateTime().isValid()
                   ? QLatin1Char('\'') +
                         v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         QLatin1Char('\'')
                   : QStringLiteral("'0000-00-00 00:00:00'");
    case QMetaType::QTime:
        return textLiteral(driver, v.toString());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // Binary values are written as hexadecimal literals: they restore
        // byte for byte whatever the client's character set.
        return b.isEmpty() ? QStringLiteral("''")
                           : QStringLiteral("0x") + QString::fromLatin1(b.toHex());
    }
    case QMetaType::QString:
    case QMetaType::QChar:
        return textLiteral(driver, v.toString());
    default:
        return v.toString().replace(QLatin1Char(','), QLatin1Char('.'));
    }
}

// How a table's rows are written: every column, or only the columns the
// account may read.
struct TableRows {
    QString table;
    // Empty: every column ("SELECT *"), the rows put in with INSERT IGNORE
    // after the table was emptied. Otherwise only these columns: the rows
    // whose key the backup does not hold are deleted, the others put in or,
    // where their key is there, these columns of them updated, so a restore
    // keeps what the backup could not read (a password of the online
    // service, say).
    QStringList columns;
    // The primary key's columns (only for a table read in part).
    QStringList key;
};

QString quotedName(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}

// Calls Emit with every line of the table's INSERT statements.
void tableDumpLines(QSqlDatabase db, const TableRows& what,
                    const std::function<void(const QString&)>& emitLine) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList selected;
    for (const QString& c : what.columns)
        selected << quotedName(c);
    const QString list = selected.isEmpty() ? QStringLiteral("*") : selected.join(QLatin1Char(','));
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2").arg(list, quotedName(what.table))))
        throw SqlError::fromQt(q.lastError());
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i)
        cols << rec.fieldName(i).toLower();
    const bool partial = !what.columns.isEmpty();
    const QString head =
        (partial ? QStringLiteral("INSERT INTO ") : QStringLiteral("INSERT IGNORE INTO ")) +
        what.table + QStringLiteral(" (") + cols.join(QLatin1Char(',')) +
        QStringLiteral(") VALUES");
    QString tail = QStringLiteral(";");
    if (partial) {
        QStringList updates;
        for (const QString& c : cols)
            updates << c + QStringLiteral("=VALUES(") + c + QLatin1Char(')');
        tail = QStringLiteral(" ON DUPLICATE KEY UPDATE ") + updates.join(QLatin1Char(',')) +
               QLatin1Char(';');
    }
    // A table read in part is written once its keys are known: first the
    // rows the backup does not hold go, then the rows come.
    QStringList buffered;
    QStringList keys;
    QList<int> keyAt;
    for (const QString& k : what.key)
        keyAt << int(cols.indexOf(k.toLower()));
    const std::function<void(const QString&)> out =
        partial ? std::function<void(const QString&)>([&](const QString& l) { buffered << l; })
                : emitLine;
    QString pending; // the last row line, written once its ending is known
    int n = 0;
    while (q.next()) {
        ++n;
        if (n == 1) {
            out(head);
        } else if (n % kBatch == 0) {
            out(pending + tail);
            pending.clear();
            out(head);
        } else {
            out(pending + QLatin1Char(','));
            pending.clear();
        }
        QStringList vals;
        for (int i = 0; i < rec.count(); ++i)
            vals << dumpValue(q.driver(), rec.field(i), q.value(i));
        pending = QLatin1Char('(') + vals.join(QLatin1Char(',')) + QLatin1Char(')');
        if (partial) {
            QStringList k;
            for (int i : keyAt)
                k << vals.at(i);
            keys << QLatin1Char('(') + k.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    }
    if (n > 0)
        out(pending + tail);
    if (!partial)
        return;
    QString del = QStringLiteral("DELETE FROM ") + what.table;
    if (!keys.isEmpty())
        del += QStringLiteral(" WHERE (") + what.key.join(QLatin1Char(',')) +
               QStringLiteral(") NOT IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    emitLine(del + QLatin1Char(';'));
    for (const QString& l : buffered)
        emitLine(l);
}

QStringList baseTables(QSqlDatabase db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")))
        throw SqlError::fromQt(q.lastError());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The refusal of a read for want of a right (table or column).
bool denied(int number) {
    return number == 1142 || number == 1143;
}

// Whether the account may read every column of the table.
bool readsAll(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedName(table))))
        return true;
    const SqlError e = SqlError::fromQt(q.lastError());
    if (!denied(e.number()))
        throw e;
    return false;
}

// The columns of the table the account may read, in their order (the
// server lists no column the account holds no right on).
QStringList readableColumns(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    execBound(q,
              QStringLiteral("SELECT COLUMN_NAME, PRIVILEGES FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY "
                             "ORDINAL_POSITION"),
              {table}, QString());
    QStringList out;
    while (q.next())
        if (q.value(1).toString().split(QLatin1Char(',')).contains(QLatin1String("select")))
            out << q.value(0).toString();
    return out;
}

// The columns of the table's primary key, in their order.
QStringList primaryKey(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SHOW KEYS FROM %1 WHERE Key_name = 'PRIMARY'").arg(quotedName(table))))
        throw SqlError::fromQt(q.lastError());
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("Column_name")).toString();
    return out;
}

// The tables whose rows the program reaches only through the server's
// routines (users, the login log, the sessions, the salt secret): an
// account that holds no right on them does not even see them.
const QStringList kRoutineTables = {QStringLiteral("felhasznalo"), QStringLiteral("naplo"),
                                    QStringLiteral("munkamenet"), QStringLiteral("jelszo_titok")};

} // namespace

namespace {

// What the account may read decides what goes in (Plan); the rest is named
// (the returned list).
QStringList planBackup(QSqlDatabase db, QList<TableRows>* planOut) {
    const QStringList tables = baseTables(db);
    QList<TableRows> plan;
    QStringList leftOut;
    for (const QString& t : tables) {
        if (readsAll(db, t)) {
            plan << TableRows{t, {}, {}};
            continue;
        }
        const QStringList cols = readableColumns(db, t);
        const QStringList key = cols.isEmpty() ? QStringList() : primaryKey(db, t);
        // Without its whole key among the readable columns a row could not
        // be matched on restore: the table is left out.
        const bool keyRead =
            !key.isEmpty() && std::all_of(key.begin(), key.end(),
                                          [&cols](const QString& k) { return cols.contains(k); });
        if (!keyRead) {
            leftOut << t;
        } else {
            plan << TableRows{t, cols, key};
            leftOut << QStringLiteral("%1 (a titkos oszlopai)").arg(t);
        }
    }
    for (const QString& t : kRoutineTables) {
        if (tables.contains(t))
            continue;
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(quotedName(t))) &&
            denied(SqlError::fromQt(probe.lastError()).number()))
            leftOut << t;
    }
    if (planOut)
        *planOut = plan;
    return leftOut;
}

} // namespace

QStringList backupLeavesOut(QSqlDatabase db) {
    return planBackup(db, nullptr);
}

QString backupLeavesOutQuestion(const QStringList& leftOut) {
    return QStringLiteral(
               "Ez a mentés az adatbázis-fiókkal készül, amely nem olvashat mindent, ezért "
               "kimarad belőle: %1. A felhasználók, a belépési napló, a munkamenetek és a titkos "
               "oszlopok (az online számlázó kulcsai, az FTP jelszavak) nélkül egy ebből "
               "visszatöltött adatbázisba senki sem tud belépni, és számla sem küldhető be. "
               "A teljes mentéseket a privát adatbázis-kiszolgáló készíti naponta és minden "
               "leállításkor: a kiszolgáló gépén, a gazdája %2 mappájában (visszatöltés: "
               "scripts/private-db restore FÁJL). Saját kiszolgálón teljes mentést a rendszergazda "
               "adatbázis-fiókjával a „Teljes biztonsági mentés készítés” ad.\n\n"
               "Elkészítsem a mentést így, a kimaradó részek nélkül?")
        .arg(leftOut.join(QStringLiteral(", ")), QStringLiteral("~/.local/share/pennar/db/mentes"));
}

Result<QStringList> backupDump(QSqlDatabase db, QProgressBar* progress, const QString& fileName) {
    const PrivateFiles privateFiles(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("A file nem hozható létre: %1").arg(fileName));
    QList<TableRows> plan;
    const QStringList leftOut = planBackup(db, &plan);
    if (progress) {
        progress->setMaximum(int(plan.size()));
        progress->setValue(0);
    }
    auto write = [&file](const QString& line) { file.write((line + kCrLf).toUtf8()); };
    if (!leftOut.isEmpty())
        write(QStringLiteral("-- Kimaradt (a fiók nem olvashatja): ") +
              leftOut.join(QStringLiteral(", ")));
    // The dump is UTF-8, restores in any order of the tables, and keeps a
    // stored 0 in an AUTO_INCREMENT key (the server would number it anew).
    write(QStringLiteral("SET NAMES utf8mb4;"));
    write(QStringLiteral("SET FOREIGN_KEY_CHECKS=0;"));
    write(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');"));
    // The document headers go in last and are emptied first: the triggers
    // of the lines refuse a line of a booked document, so the lines must
    // find no header when they come back.
    const auto headers = std::find_if(plan.begin(), plan.end(), [](const TableRows& t) {
        return t.table == QLatin1String("szla") && t.columns.isEmpty();
    });
    if (headers != plan.end()) {
        const TableRows moved = *headers;
        plan.erase(headers);
        plan << moved;
        write(QStringLiteral("TRUNCATE szla;"));
    }
    for (int i = 0; i < plan.size(); ++i) {
        if (progress)
            progress->setValue(i);
        QCoreApplication::processEvents();
        const TableRows& t = plan.at(i);
        if (t.columns.isEmpty() && t.table != QLatin1String("szla"))
            write(QStringLiteral("TRUNCATE ") + t.table + QLatin1Char(';'));
        bool any = false;
        tableDumpLines(db, t, [&](const QString& l) {
            write(l);
            any = true;
        });
        if (!any)
            write(QString());
    }
    write(QStringLiteral("SET FOREIGN_KEY_CHECKS=1;"));
    if (progress)
        progress->setValue(0);
    if (!file.commit())
        return Failure(QStringLiteral("A file nem írható: %1").arg(fileName));
    return leftOut;
}

QString backupLeftOutText(const QStringList& leftOut) {
    return QStringLiteral("A mentés elkészült, de az adatbázis-fiók nem olvashat mindent, ezért "
                          "kimaradt belőle: %1. Ezeket a visszatöltés nem írja felül; teljes "
                          "mentést a rendszergazda adatbázis-fiókjával készíthet.")
        .arg(leftOut.join(QStringLiteral(", ")));
}

Result<void> zipOneFile(const QString& zipName, const QString& file) {
    const Result<const ZipApi*> loaded = zipApi();
    if (!loaded.ok())
        return Failure(loaded.error());
    const ZipApi* lib = loaded.value();
    const PrivateFiles privateFiles(zipName);
    int err = 0;
    zip_t* z =
        lib->zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z == nullptr) {
        zip_error_t ze;
        lib->zip_error_init_with_code(&ze, err);
        const QString msg = QString::fromLocal8Bit(lib->zip_error_strerror(&ze));
        lib->zip_error_fini(&ze);
        return Failure(msg);
    }
    auto fail = [&](const QString& msg) -> Result<void> {
        lib->zip_discard(z);
        return Failure(msg);
    };
    zip_source_t* src = lib->zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
    if (src == nullptr)
        return fail(QString::fromLocal8Bit(lib->zip_strerror(z)));
    const QByteArray member = QFileInfo(file).fileName().toUtf8();
    const zip_int64_t idx =
        lib->zip_file_add(z, member.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
        lib->zip_source_free(src);
        return fail(QString::fromLocal8Bit(lib->zip_strerror(z)));
    }
    if (lib->zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_DEFLATE, 9) != 0)
        return fail(QString::fromLocal8Bit(lib->zip_strerror(z)));
    if (lib->zip_close(z) != 0)
        return fail(QString::fromLocal8Bit(lib->zip_strerror(z)));
    return {};
}

QString dumpProgram(const QString& stored) {
    if (!stored.trimmed().isEmpty())
        return stored.trimmed();
    for (const char* name : {"mariadb-dump", "mysqldump"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return QStringLiteral("mariadb-dump");
}

QStringList fullBackupArgs(const QString& profile, const QString& resultFile) {
    const TConStr p = conStrParse(profile);
    // One consistent snapshot of the InnoDB tables instead of locking them
    // table by table: the dump holds no workstation's work while it runs
    // (and the program's role may not lock tables at all).
    QStringList args{QStringLiteral("-c"),          QStringLiteral("-C"),
                     QStringLiteral("--force"),     QStringLiteral("--single-transaction"),
                     QStringLiteral("--databases"), p.adatbazis};
    // A cluster's nodes hold the same: the first server of the profile
    // gives the copy.
    const ServerAddress server = serverList(profileParams(profile)).first();
    if (!server.socket.isEmpty()) {
        args << QStringLiteral("--socket=") + server.socket;
    } else {
        args << QStringLiteral("--port=") + QString::number(server.port)
             << QStringLiteral("--host=") + server.host;
    }
    args << QStringLiteral("--user=") + p.felhasznalo
         << QStringLiteral("--result-file=") + resultFile;
    return args;
}

namespace {

// An option-file value in double quotes, with the escapes the client reads.
QString optionValue(const QString& s) {
    QString out = s;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

Result<void> runDump(const QString& program, const QString& profile, const QString& sqlFile) {
    // QTemporaryFile is created with mode 0600: only the user can read the
    // password, and it is removed when this function returns.
    QTemporaryFile options(QDir::temp().filePath(QStringLiteral("pennar-dump-XXXXXX.cnf")));
    if (!options.open()) {
        return Failure(QStringLiteral("Az ideiglenes file nem hozható létre."));
    }
    const TConStr p = conStrParse(profile);
    options.write(("[client]\npassword=" + optionValue(p.jelszo) + "\n").toUtf8());
    options.flush();

    QProcess proc;
    QStringList args{QStringLiteral("--defaults-extra-file=") + options.fileName()};
    args += fullBackupArgs(profile, sqlFile);
    QFile::remove(sqlFile);
    // The dump program inherits the mode of the files it makes.
    const PrivateFiles privateFiles(sqlFile);
    QEventLoop loop;
    QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&proc, &QProcess::errorOccurred, &loop,
                     [&loop, &proc](QProcess::ProcessError e) {
                         if (e == QProcess::FailedToStart || proc.state() == QProcess::NotRunning)
                             loop.quit();
                     });
    proc.start(program, args);
    if (proc.state() != QProcess::NotRunning || proc.error() != QProcess::FailedToStart)
        loop.exec();
    if (proc.error() == QProcess::FailedToStart) {
        return Failure(QStringLiteral("A mentő program nem indítható: ") + program);
    }
    const QString stderrText = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
    // An account that may not read every table, view and trigger (the
    // program's own) makes no full dump: a half-made file is no backup.
    static const QRegularExpression noRight(QStringLiteral("\\b(1142|1143|1227|1356)\\b"));
    if (proc.exitCode() != 0 && noRight.match(stderrText).hasMatch()) {
        QFile::remove(sqlFile);
        return Failure(QStringLiteral("A teljes mentéshez olyan adatbázis-fiók kell, amely minden "
                                      "táblát, nézetet és eseményindítót olvashat (a "
                                      "rendszergazdáé); ez a fiók nem ilyen. A program fiókjával "
                                      "a „Biztonsági mentés készítés” menti el azt, amit a fiók "
                                      "olvashat.\n") +
                       stderrText.section(QLatin1Char('\n'), 0, 0));
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        QString errMsg =
            QStringLiteral("A mentő program hibával állt le (%1).").arg(proc.exitCode());
        if (!stderrText.isEmpty())
            errMsg += QLatin1Char('\n') + stderrText;
        return Failure(errMsg);
    }
    if (QFileInfo(sqlFile).size() <= 0) {
        return Failure(QStringLiteral("A mentés üres."));
    }
    return {};
}

} // namespace

bool isZipName(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

QString sqlNameOf(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".sql"));
}

Result<void> fullBackup(const QString& program, const QString& profile, const QString& fileName) {
    const QString sqlFile = isZipName(fileName) ? sqlNameOf(fileName) : fileName;
    if (const Result<void> dumped = runDump(program, profile, sqlFile); !dumped.ok())
        return dumped;
    if (!isZipName(fileName))
        return {};
    const Result<void> zipped = zipOneFile(fileName, sqlFile);
    if (!zipped.ok())
        return Failure(QStringLiteral("Hiba az archiválás közben\n") + zipped.error());
    QFile::remove(sqlFile);
    return {};
}
