// The connection passwords in the desktop's secret store or in a private file.
#include "foundation/db/Jelszotar.h"

#include "foundation/load/SecretApi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <sys/stat.h>

namespace {

// Every store, lookup and clear passes the same four attributes (host, port, user and database),
// so an entry is found again only when all four match. The attribute list ends with a null name,
// and the static schema is built once and handed out by address.
const SecretSchema* secretSchema() {
    static const SecretSchema schema = {"hu.pennar.Adatbazis",
                                        SECRET_SCHEMA_NONE,
                                        {{"host", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"port", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"database", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Once the secret service has failed in this run, the file is used, so a
// missing service costs one D-Bus round trip, not one per profile.
bool secretServiceUsable = true;

// libsecret when a secret service can answer, else nullptr. Without a
// session bus libsecret would try to launch one; a library that cannot be
// loaded counts as a missing service, and the file is used.
const SecretApi* secretService() {
    // An empty DBUS_SESSION_BUS_ADDRESS returns before libsecret is loaded and leaves
    // secretServiceUsable set, so a later call checks the variable again.
    if (!secretServiceUsable || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return nullptr;
    const SecretApi* api = secretApi().valueOr(nullptr);
    // The flag is only ever cleared, here or on a GError, and never set back. The rest of the run
    // then uses the file.
    if (api == nullptr)
        secretServiceUsable = false;
    return api;
}

// Holds the UTF-8 bytes of the key, with the port as decimal text (3306 gives "3306"), so the
// const char* handed to the varargs calls stay valid for the whole call.
struct Attrs {
    QByteArray host, port, user, database;
    explicit Attrs(const JelszoKulcs& k)
        : host(k.host.toUtf8()), port(QByteArray::number(k.port)), user(k.user.toUtf8()),
          database(k.database.toUtf8()) {}
};

bool secretStore(const JelszoKulcs& key, const QString& password) {
    const SecretApi* secret = secretService();
    if (secret == nullptr)
        return false;
    Attrs a(key);
    // For example, user "root" on host "db1" with database "konyv" gives the label "Pennar:
    // root@db1/konyv".
    const QByteArray label =
        QStringLiteral("Pennar: %1@%2/%3").arg(key.user, key.host, key.database).toUtf8();
    GError* error = nullptr;
    const gboolean ok = secret->secret_password_store_sync(
        secretSchema(), SECRET_COLLECTION_DEFAULT, label.constData(), password.toUtf8().constData(),
        nullptr, &error, "host", a.host.constData(), "port", a.port.constData(), "user",
        a.user.constData(), "database", a.database.constData(), nullptr);
    // A GError makes the service unusable for this run, and false sends jelszoMent to the file.
    if (error != nullptr) {
        secret->g_error_free(error);
        secretServiceUsable = false;
        return false;
    }
    // A false result without a GError also sends the password to the file, but keeps the service
    // in use for later keys.
    return ok;
}

bool secretLookup(const JelszoKulcs& key, QString& password) {
    const SecretApi* secret = secretService();
    if (secret == nullptr)
        return false;
    Attrs a(key);
    GError* error = nullptr;
    gchar* found = secret->secret_password_lookup_sync(
        secretSchema(), nullptr, &error, "host", a.host.constData(), "port", a.port.constData(),
        "user", a.user.constData(), "database", a.database.constData(), nullptr);
    if (error != nullptr) {
        secret->g_error_free(error);
        secretServiceUsable = false;
        return false;
    }
    // No error and no string means the service has no entry for this key, so jelszoKeres goes on
    // to the file.
    if (found == nullptr)
        return false;
    password = QString::fromUtf8(found);
    // The string from libsecret is freed with its own call, once it has been copied into password.
    secret->secret_password_free(found);
    return true;
}

void secretClear(const JelszoKulcs& key) {
    const SecretApi* secret = secretService();
    if (secret == nullptr)
        return;
    Attrs a(key);
    GError* error = nullptr;
    secret->secret_password_clear_sync(secretSchema(), nullptr, &error, "host", a.host.constData(),
                                       "port", a.port.constData(), "user", a.user.constData(),
                                       "database", a.database.constData(), nullptr);
    // A failed clear only switches later calls to the file. jelszoTorol still removes a file copy
    // afterwards.
    if (error != nullptr) {
        secret->g_error_free(error);
        secretServiceUsable = false;
    }
}

// The private file: one line per account, every field Base64 so that tabs and
// line breaks inside a password cannot break the format.
QByteArray enc(const QString& s) {
    return s.toUtf8().toBase64();
}
QString dec(const QByteArray& b) {
    return QString::fromUtf8(QByteArray::fromBase64(b));
}

// Example: host "db1" and port 3306 start the key with "ZGIx\t3306\t". The text fields are Base64
// and the port is plain digits.
QByteArray lineKey(const JelszoKulcs& k) {
    return enc(k.host) + '\t' + QByteArray::number(k.port) + '\t' + enc(k.user) + '\t' +
           enc(k.database);
}

// A file that cannot be opened, such as one not written yet, reads as no lines. Trimming also
// drops a trailing carriage return.
QList<QByteArray> readFileLines() {
    QFile f(jelszoFajl());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

bool writeFileLines(const QList<QByteArray>& lines) {
    const QString path = jelszoFajl();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    // The temporary file gets its restrictive mode before any byte is written.
    const mode_t old = ::umask(077);
    QSaveFile f(path);
    const bool opened = f.open(QIODevice::WriteOnly);
    ::umask(old);
    if (!opened)
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QByteArray& line : lines)
        f.write(line + '\n');
    // The new file replaces the old one only on a successful commit; otherwise the old file stays
    // as it was.
    return f.commit();
}

bool fileStore(const JelszoKulcs& key, const QString& password) {
    // The trailing tab makes a line match only on the whole database field, not on a field that
    // merely begins the same way.
    const QByteArray prefix = lineKey(key) + '\t';
    QList<QByteArray> lines = readFileLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const QByteArray& l) { return l.startsWith(prefix); }),
                lines.end());
    // With an empty password the account's line is removed and none is added. This is how the file
    // side deletes an entry.
    if (!password.isEmpty())
        lines << prefix + enc(password);
    return writeFileLines(lines);
}

bool fileLookup(const JelszoKulcs& key, QString& password) {
    const QByteArray prefix = lineKey(key) + '\t';
    for (const QByteArray& l : readFileLines()) {
        if (l.startsWith(prefix)) {
            // The first matching line wins, and the rest of the line after the prefix is the
            // Base64 password.
            password = dec(l.mid(prefix.size()));
            return true;
        }
    }
    return false;
}

} // namespace

QString jelszoFajl() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // On Linux this is usually ~/.config/Pennar/jelszavak.
    return QDir(base).filePath(QStringLiteral("Pennar/jelszavak"));
}

bool jelszoMent(const JelszoKulcs& key, const QString& password) {
    // An empty password deletes the account from both stores and counts as kept.
    if (password.isEmpty()) {
        jelszoTorol(key);
        return true;
    }
    if (secretStore(key, password)) {
        // A copy left in the file by an earlier run without the service goes.
        QString old;
        if (fileLookup(key, old))
            fileStore(key, QString());
        return true;
    }
    return fileStore(key, password);
}

QString jelszoKeres(const JelszoKulcs& key) {
    QString password;
    // The service is asked first. A service failure or a missing entry falls through to the file,
    // and an empty string comes back when neither store has the password.
    if (secretLookup(key, password))
        return password;
    if (fileLookup(key, password))
        return password;
    return QString();
}

void jelszoTorol(const JelszoKulcs& key) {
    secretClear(key);
    QString old;
    // The file is rewritten only when it holds a line for the key, so clearing an unknown key
    // never creates the file.
    if (fileLookup(key, old))
        fileStore(key, QString());
}
