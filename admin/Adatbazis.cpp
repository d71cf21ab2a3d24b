// The connection list "Tárhelyek", its edit dialog and the backups of a database.
#include "admin/Adatbazis.h"
#include "foundation/i18n/QtForditas.h"

#include "admin/Munkaallomas.h"
#include "foundation/app/MainShared.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/db/ServerList.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlText.h"
#include "foundation/load/ZipApi.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/FormFont.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QShortcut>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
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
const QString kListConnection = QStringLiteral("pennar_lista");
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

QStringList backupDump(QSqlDatabase db, QProgressBar* progress, const QString& fileName) {
    const PrivateFiles privateFiles(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("A file nem hozható létre: %1").arg(fileName).toStdString());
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
        throw std::runtime_error(
            QStringLiteral("A file nem írható: %1").arg(fileName).toStdString());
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

bool isZip(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

QString sqlNameOf(const QString& fileName) {
    const QFileInfo fi(fileName);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".sql"));
}

} // namespace

Result<void> fullBackup(const QString& program, const QString& profile, const QString& fileName) {
    const QString sqlFile = isZip(fileName) ? sqlNameOf(fileName) : fileName;
    if (const Result<void> dumped = runDump(program, profile, sqlFile); !dumped.ok())
        return dumped;
    if (!isZip(fileName))
        return {};
    const Result<void> zipped = zipOneFile(fileName, sqlFile);
    if (!zipped.ok())
        return Failure(QStringLiteral("Hiba az archiválás közben\n") + zipped.error());
    QFile::remove(sqlFile);
    return {};
}

// ---- edit dialog ----

Tfrm_Adatbazis_Szerkeszt::Tfrm_Adatbazis_Szerkeszt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Adatbazis_Szerkeszt"));
    setWindowTitle(QStringLiteral("Tárhely"));
    edNev_ = new QLineEdit(this);
    edKiszolgalo_ = new QLineEdit(this);
    edFelhasznalo_ = new QLineEdit(this);
    edJelszo_ = new QLineEdit(this);
    edJelszo_->setEchoMode(QLineEdit::Password);
    edAdatbazis_ = new QLineEdit(this);
    edPort_ = new QLineEdit(this);
    edUjjlenyomat_ = new QLineEdit(this);
    edUjjlenyomat_->setObjectName(QStringLiteral("edUjjlenyomat"));
    auto* btShow = new QToolButton(this);
    btShow->setText(QStringLiteral("*"));
    btShow->setFocusPolicy(Qt::NoFocus);
    connect(btShow, &QToolButton::clicked, this, [this] { jelszoMutat(); });
    auto* pwRow = new QHBoxLayout;
    pwRow->addWidget(edJelszo_);
    pwRow->addWidget(btShow);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Megjelenített név"), edNev_);
    form->addRow(QStringLiteral("Kiszolgáló"), edKiszolgalo_);
    form->addRow(QStringLiteral("Felhasználó"), edFelhasznalo_);
    form->addRow(QStringLiteral("Jelszó"), pwRow);
    form->addRow(QStringLiteral("Adatbázis / tárhely"), edAdatbazis_);
    form->addRow(QStringLiteral("Port"), edPort_);
    form->addRow(QStringLiteral("Tanúsítvány ujjlenyomata (SHA-256)"), edUjjlenyomat_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void Tfrm_Adatbazis_Szerkeszt::setProfil(const TConStr& p) {
    edNev_->setText(p.nev);
    edKiszolgalo_->setText(p.kiszolgalo);
    edFelhasznalo_->setText(p.felhasznalo);
    edJelszo_->setText(p.jelszo);
    edAdatbazis_->setText(p.adatbazis);
    edPort_->setText(p.port);
    tanusitvany_ = p.tanusitvany;
    edUjjlenyomat_->setText(pinnedFingerprint(p.tanusitvany));
}

TConStr Tfrm_Adatbazis_Szerkeszt::profil() const {
    TConStr p;
    p.nev = edNev_->text();
    p.kiszolgalo = edKiszolgalo_->text();
    p.felhasznalo = edFelhasznalo_->text();
    p.jelszo = edJelszo_->text();
    p.adatbazis = edAdatbazis_->text();
    p.port = QString::number(textToInt(edPort_->text()));
    p.tanusitvany = tanusitvany_;
    return p;
}

void Tfrm_Adatbazis_Szerkeszt::accept() {
    const QString typed = edUjjlenyomat_->text().trimmed();
    if (typed.isEmpty()) {
        tanusitvany_.clear();
    } else if (fingerprintTyped(typed) != pinnedFingerprint(tanusitvany_)) {
        TConStr p = profil();
        p.tanusitvany.clear();
        const ServerAddress server = serverList(profileParams(conStrText(p))).first();
        const Result<QString> pinned =
            server.socket.isEmpty()
                ? pinServerCertificate(server.host, server.port, typed)
                : Result<QString>(Failure(QStringLiteral(
                      "socketen át a kapcsolat helyi, nem titkosított; az ujjlenyomat hálózati "
                      "kiszolgálóhoz kell. Hagyja üresen.")));
        if (!pinned.ok()) {
            msgError(QStringLiteral("Hiba: ") + pinned.error(), this);
            return;
        }
        tanusitvany_ = pinned.value();
    }
    QDialog::accept();
}

void Tfrm_Adatbazis_Szerkeszt::jelszoMutat() {
    edJelszo_->setEchoMode(edJelszo_->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                        : QLineEdit::Password);
    edJelszo_->setFocus();
}

void Tfrm_Adatbazis_Szerkeszt::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        if (e->modifiers() & Qt::ControlModifier)
            accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- list ----

Tfrm_Adatbazis::Tfrm_Adatbazis(bool mayEdit, bool mayChoose, QWidget* parent)
    : QDialog(parent), mayEdit_(mayEdit) {
    setObjectName(QStringLiteral("frm_Adatbazis"));
    setWindowTitle(QStringLiteral("Tárhelyek"));
    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName(QStringLiteral("grdTarhelyek"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Megjelenített név"),
                                      QStringLiteral("Adatbázis / tárhely"),
                                      QStringLiteral("Kiszolgáló"), QStringLiteral("Port"),
                                      QStringLiteral("Felhasználó"), QStringLiteral("Verzió")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortBy(c); });
    if (mayEdit)
        connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { szerkeszt(); });

    auto* bar = new QHBoxLayout;
    auto logged = [this](const char* action, std::function<void()> body) {
        return [this, action, body] {
            LastAction = objectName() + QLatin1Char('.') + QString::fromLatin1(action);
            body();
        };
    };
    auto add = [&](const QString& caption, const QKeySequence& key, std::function<void()> run,
                   bool visible = true) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setVisible(visible);
        b->setEnabled(visible);
        connect(b, &QPushButton::clicked, this, run);
        if (visible) {
            auto* sc = new QShortcut(key, this);
            connect(sc, &QShortcut::activated, this, run);
            // Ctrl+Enter is either Enter key: the keypad's too.
            if (key == QKeySequence(Qt::CTRL | Qt::Key_Return)) {
                auto* pad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
                connect(pad, &QShortcut::activated, this, run);
            }
        }
        bar->addWidget(b);
        return b;
    };
    add(QStringLiteral("Új"), QKeySequence(Qt::Key_Insert), logged("aUj", [this] { uj(); }));
    add(QStringLiteral("Szerkeszt"), QKeySequence(Qt::Key_F2),
        logged("aSzerkeszt", [this] { szerkeszt(); }), mayEdit);
    add(QStringLiteral("Töröl"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
        logged("aTorol", [this] { torol(); }), mayEdit);
    add(QStringLiteral("Teszt"), QKeySequence(Qt::CTRL | Qt::Key_T),
        logged("aTeszt", [this] { teszt(); }));
    auto* save = new QToolButton(this);
    save->setText(QStringLiteral("Mentés"));
    save->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(save);
    QAction* a1 = menu->addAction(QStringLiteral("Biztonsági mentés készítés"), this,
                                  logged("aMentes", [this] { askMentes(); }));
    a1->setShortcut(QKeySequence(Qt::Key_F3));
    QAction* a2 = menu->addAction(
        QStringLiteral("Teljes biztonsági mentés készítés"), this,
        logged("aTeljesMentes", [this] { panel_->setVisible(!panel_->isVisible()); }));
    a2->setShortcut(QKeySequence(Qt::Key_F6));
    addAction(a1);
    addAction(a2);
    save->setMenu(menu);
    bar->addWidget(save);
    add(QStringLiteral("Munkaállomás fiókok"), QKeySequence(Qt::CTRL | Qt::Key_M),
        logged("aMunkaallomas", [this] { munkaallomasok(); }), mayEdit);
    add(QStringLiteral("Választ"), QKeySequence(Qt::CTRL | Qt::Key_Return),
        logged("aValaszt", [this] { valaszt(); }), mayChoose);
    add(QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape),
        logged("aBezar", [this] { reject(); }));
    bar->addStretch();

    panel_ = new QWidget(this);
    auto* pl = new QVBoxLayout(panel_);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Biztonsági mentés készítés"), panel_));
    auto* close = new QToolButton(panel_);
    close->setText(QStringLiteral("x"));
    connect(close, &QToolButton::clicked, panel_, &QWidget::hide);
    title->addStretch();
    title->addWidget(close);
    pl->addLayout(title);
    pl->addWidget(new QLabel(QStringLiteral("MySQLDump program helye"), panel_));
    auto* pathRow = new QHBoxLayout;
    edDump_ = new QLineEdit(panel_);
    edDump_->setObjectName(QStringLiteral("edDump"));
    auto* browse = new QToolButton(panel_);
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(
            this, QStringLiteral("Adatbázis visszaállítás"), fajlDialogusFajl(edDump_->text()),
            QStringLiteral("mariadb-dump, mysqldump (mariadb-dump mysqldump)"));
        if (!f.isEmpty())
            edDump_->setText(f);
    });
    pathRow->addWidget(edDump_);
    pathRow->addWidget(browse);
    pl->addLayout(pathRow);
    auto* run = new QPushButton(QStringLiteral("Teljes mentés futtatása"), panel_);
    run->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this] { askTeljesMentes(); });
    pl->addWidget(run);
    panel_->hide();

    progress_ = new QProgressBar(this);
    progress_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_);
    layout->addWidget(panel_);
    layout->addWidget(progress_);
    resize(700, 420);
}

QString Tfrm_Adatbazis::rowText(const TConStr& p) {
    QString out;
    for (const QString& f : {p.adatbazis, p.kiszolgalo, QString::number(textToInt(p.port)),
                             p.felhasznalo, p.jelszo, p.nev})
        out += f + QLatin1Char(';');
    if (!p.tanusitvany.isEmpty())
        out += p.tanusitvany + QLatin1Char(';');
    return out;
}

void Tfrm_Adatbazis::load(const IniFile& ini) {
    rows_.clear();
    for (const ConStrEntry& e : conStrReadAll(ini)) {
        TConStr p = conStrParse(e.profile);
        p.port = QString::number(textToInt(p.port));
        rows_.append({p, QString()});
    }
    edDump_->setText(
        ini.readString(QStringLiteral("frm_Adatbazis"), QStringLiteral("MysqlDump"), QString()));
    sortColumn_ = 0;
    refresh();
    setCurrent(0);
}

void Tfrm_Adatbazis::save(IniFile& ini) const {
    ini.writeString(QStringLiteral("frm_Adatbazis"), QStringLiteral("MysqlDump"), edDump_->text());
    QStringList texts;
    for (const Row& r : rows_)
        texts << rowText(r.p);
    if (!conStrRewriteAll(ini, texts))
        msgWarning(QStringLiteral("A jelszavakat nem sikerült biztonságosan tárolni."));
}

int Tfrm_Adatbazis::current() const {
    const int r = grid_->currentRow();
    return r >= 0 && r < rows_.size() ? r : -1;
}

void Tfrm_Adatbazis::setCurrent(int row) {
    if (row >= 0 && row < rows_.size())
        grid_->setCurrentCell(row, 0);
}

static QString sortKey(const Tfrm_Adatbazis::Row& r, int column) {
    switch (column) {
    case 1:
        return r.p.adatbazis;
    case 2:
        return r.p.kiszolgalo;
    case 3:
        return QStringLiteral("%1").arg(textToInt(r.p.port), 10, 10, QLatin1Char('0'));
    case 4:
        return r.p.felhasznalo;
    case 5:
        return r.verzio;
    default:
        return r.p.nev;
    }
}

void Tfrm_Adatbazis::sortBy(int column) {
    sortColumn_ = column;
    refresh();
}

void Tfrm_Adatbazis::refresh() {
    const int cur = current();
    const Row* keep = cur >= 0 ? &rows_[cur] : nullptr;
    const TConStr keepP = keep ? keep->p : TConStr();
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) {
        return QString::localeAwareCompare(sortKey(a, sortColumn_), sortKey(b, sortColumn_)) < 0;
    });
    grid_->setRowCount(int(rows_.size()));
    int newCur = -1;
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_.at(i);
        const QStringList cells{r.p.nev,  r.p.adatbazis,   r.p.kiszolgalo,
                                r.p.port, r.p.felhasznalo, r.verzio};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == 0)
                item->setBackground(SelColor);
            grid_->setItem(i, c, item);
        }
        if (keep && rowText(r.p) == rowText(keepP))
            newCur = i;
    }
    if (newCur >= 0)
        setCurrent(newCur);
}

bool Tfrm_Adatbazis::ujSor(const TConStr& p) {
    if (rows_.size() >= kConStrMax) {
        msgError(QStringLiteral("Legfeljebb %1 tárhely tárolható.").arg(kConStrMax), this);
        return false;
    }
    rows_.append({p, QString()});
    refresh();
    for (int i = 0; i < rows_.size(); ++i)
        if (rowText(rows_.at(i).p) == rowText(p))
            setCurrent(i);
    return true;
}

bool Tfrm_Adatbazis::modosit(const TConStr& p) {
    const int cur = current();
    if (cur < 0)
        return false;
    rows_[cur].p = p;
    refresh();
    return true;
}

bool Tfrm_Adatbazis::torol() {
    const int cur = current();
    if (cur < 0)
        return false;
    if (!msgYesNo(QStringLiteral("Valóban töröljem az adatbázist a listából?"),
                  QStringLiteral("Megerősítés"), this))
        return false;
    rows_.removeAt(cur);
    refresh();
    setCurrent(std::min(cur, int(rows_.size()) - 1));
    return true;
}

bool Tfrm_Adatbazis::teszt() {
    const int cur = current();
    if (cur < 0)
        return false;
    const Result<QString> tested = conStrTestVersion(rowText(rows_.at(cur).p));
    if (!tested.ok()) {
        msgError(QStringLiteral("Hiba: ") + tested.error(), this);
        return false;
    }
    const QString version = tested.value();
    if (!version.isEmpty()) {
        rows_[cur].verzio = version;
        refresh();
    }
    msgInfo(QStringLiteral("Kapcsolat vizsgálata sikeres"), this);
    return true;
}

bool Tfrm_Adatbazis::mentes(const QString& fileName) {
    const int cur = current();
    if (cur < 0)
        return false;
    const QString profile = rowText(rows_.at(cur).p);
    const QString sqlFile = isZip(fileName) ? sqlNameOf(fileName) : fileName;
    bool ok = false;
    QStringList leftOut;
    setEnabled(false); // the dump lets the message loop run between tables
    {
        try {
            QSqlDatabase db = openNamedConnection(kListConnection, profileParams(profile));
            try {
                // Before anything is written the user hears what the account
                // cannot save and where the whole backups are.
                const QStringList willMiss = backupLeavesOut(db);
                if (willMiss.isEmpty() ||
                    msgYesNo(backupLeavesOutQuestion(willMiss),
                             QStringLiteral("Biztonsági mentés készítés"), this)) {
                    leftOut = backupDump(db, progress_, sqlFile);
                    ok = true;
                }
            } catch (const SqlError& e) {
                msgError(QStringLiteral("Hiba: ") + e.message(), this);
            } catch (const std::runtime_error& e) {
                msgError(QStringLiteral("Hiba: ") + QString::fromUtf8(e.what()), this);
            }
            db.close();
        } catch (const SqlError& e) {
            msgError(QStringLiteral("Hiba: ") + e.message(), this);
        }
    }
    QSqlDatabase::removeDatabase(kListConnection);
    setEnabled(true);
    if (!ok)
        return false;
    if (isZip(fileName)) {
        const Result<void> zipped = zipOneFile(fileName, sqlFile);
        if (!zipped.ok()) {
            msgError(QStringLiteral("Hiba az archiválás közben\n") + zipped.error(), this);
            return false;
        }
        QFile::remove(sqlFile);
    }
    if (!leftOut.isEmpty())
        msgInfo(backupLeftOutText(leftOut), this);
    return true;
}

bool Tfrm_Adatbazis::teljesMentes(const QString& fileName) {
    const int cur = current();
    if (cur < 0)
        return false;
    // The message loop runs while the dump program works: the list must not
    // take other commands meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<void> saved =
        fullBackup(dumpProgram(edDump_->text()), rowText(rows_.at(cur).p), fileName);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!saved.ok())
        msgError(QStringLiteral("Hiba: ") + saved.error(), this);
    return saved.ok();
}

void Tfrm_Adatbazis::valaszt() {
    const int cur = current();
    if (cur < 0)
        return;
    chosen_ = rowText(rows_.at(cur).p);
    accept();
}

void Tfrm_Adatbazis::munkaallomasok() {
    Tfrm_Munkaallomas dlg(
        [this](const QString& fiok, const QString& password) { return sajatFiok(fiok, password); },
        this);
    execPlaced(&dlg, true);
}

bool Tfrm_Adatbazis::sajatFiok(const QString& fiok, const QString& password) {
    const TConStr use = conStrParse(Beall.ConStr);
    const QList<Row> before = rows_;
    int row = -1;
    for (int i = 0; i < rows_.size() && row < 0; ++i) {
        const TConStr& p = rows_.at(i).p;
        if (p.adatbazis == use.adatbazis && p.kiszolgalo == use.kiszolgalo &&
            textToInt(p.port) == textToInt(use.port) && p.felhasznalo == use.felhasznalo)
            row = i;
    }
    TConStr p = row >= 0 ? rows_.at(row).p : use;
    p.felhasznalo = fiok;
    p.jelszo = password;
    if (row >= 0) {
        rows_[row].p = p;
    } else {
        p.port = QString::number(textToInt(p.port));
        if (p.nev.isEmpty())
            p.nev = p.adatbazis;
        rows_.append({p, QString()});
    }
    auto write = [this] {
        IniFile ini(IniPath);
        QStringList texts;
        for (const Row& r : rows_)
            texts << rowText(r.p);
        const bool kept = conStrRewriteAll(ini, texts);
        return ini.save() && kept;
    };
    if (!write()) {
        rows_ = before;
        write();
        refresh();
        msgError(QStringLiteral("A fiók jelszavát nem sikerült biztonságosan tárolni ezen a "
                                "munkaállomáson, ezért a fiók nem készült el."),
                 this);
        return false;
    }
    refresh();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).p.felhasznalo == fiok)
            setCurrent(i);
    return true;
}

void Tfrm_Adatbazis::uj() {
    Tfrm_Adatbazis_Szerkeszt dlg(this);
    TConStr p;
    p.port = QStringLiteral("3306");
    dlg.setProfil(p);
    if (execPlaced(&dlg, false) == QDialog::Accepted)
        ujSor(dlg.profil());
}

void Tfrm_Adatbazis::szerkeszt() {
    const int cur = current();
    if (!mayEdit_ || cur < 0)
        return;
    Tfrm_Adatbazis_Szerkeszt dlg(this);
    dlg.setProfil(rows_.at(cur).p);
    if (execPlaced(&dlg, false) == QDialog::Accepted)
        modosit(dlg.profil());
}

static QString presetName(const TConStr& p) {
    return p.adatbazis + QLatin1Char('-') +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
}

// The backup file the user names (an .sql or .zip ending added by the chosen
// filter when none was typed); empty when cancelled.
static QString askBackupName(QWidget* owner, const QString& caption, const TConStr& p) {
    QString filter = QStringLiteral("SQL file (*.sql)");
    const QString f = QFileDialog::getSaveFileName(
        owner, caption, fajlDialogusFajl(presetName(p) + QStringLiteral(".sql")),
        QStringLiteral("SQL file (*.sql);;Tömörített SQL file (*.zip)"), &filter);
    if (f.isEmpty() || !QFileInfo(f).suffix().isEmpty())
        return f;
    return f + (filter.contains(QLatin1String("zip")) ? QStringLiteral(".zip")
                                                      : QStringLiteral(".sql"));
}

void Tfrm_Adatbazis::askMentes() {
    const int cur = current();
    if (cur < 0)
        return;
    const QString name =
        askBackupName(this, QStringLiteral("Biztonsági mentés készítés"), rows_.at(cur).p);
    if (!name.isEmpty())
        mentes(name);
}

void Tfrm_Adatbazis::askTeljesMentes() {
    const int cur = current();
    if (cur < 0)
        return;
    const QString name =
        askBackupName(this, QStringLiteral("Teljes biztonsági mentés készítés"), rows_.at(cur).p);
    if (!name.isEmpty())
        teljesMentes(name);
}

void adatbazisLista(bool mayEdit, bool mayChoose, QString& chosen, QWidget* owner) {
    chosen.clear();
    if (!Beall.Rendszergazda) {
        msgError(QStringLiteral("Nincs jogosultság a művelethez."), owner);
        return;
    }
    Tfrm_Adatbazis dlg(mayEdit, mayChoose, owner);
    {
        IniFile ini(IniPath);
        dlg.load(ini);
    }
    execPlaced(&dlg, true);
    IniFile ini(IniPath);
    dlg.save(ini);
    if (!ini.save())
        msgError(QStringLiteral("A beállítások nem menthetők: ") + IniPath, owner);
    chosen = dlg.chosen();
}
