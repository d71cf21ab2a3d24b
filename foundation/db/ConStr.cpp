// Connection profiles: reading, writing and building connection strings.
#include "foundation/db/ConStr.h"

#include "foundation/db/Jelszotar.h"
#include "foundation/db/ServerCertificate.h"
#include "foundation/db/ServerList.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// Each profile lives in this section under keys ConStr1 to ConStr followed by kConStrMax.
const QString kSection = QStringLiteral("Adatbazis");
// The test connection is registered under this name, and withTestConnection removes it after each
// test, so the next test can use the name again.
const QString kTestConnection = QStringLiteral("pennar_teszt");
// A stored value starting with this mark is in the new form, with its password kept outside the
// file; any other non-empty value is read as the old scrambled form.
const QChar kNewForm = QLatin1Char('!');

// The old scrambling's constants: a prefix of filler letters, each character
// raised by a small amount and followed by one filler letter.
constexpr int kPrefix = 5;
constexpr int kShift = 3;

QString key(int n) {
    return QStringLiteral("ConStr%1").arg(n);
}

// Passwords are keyed by host, port, user and database only, so profiles that differ just in name
// or certificate share one stored password.
JelszoKulcs passwordKey(const TConStr& p) {
    return JelszoKulcs{p.kiszolgalo, textToInt(p.port), p.felhasznalo, p.adatbazis};
}

bool sameAccount(const JelszoKulcs& a, const JelszoKulcs& b) {
    return a.host == b.host && a.port == b.port && a.user == b.user && a.database == b.database;
}

} // namespace

// Fields are read by position, in the order conStrText writes them, with ';' between them.
TConStr conStrParse(const QString& profile) {
    const QString sep = QStringLiteral(";");
    TConStr p;
    p.adatbazis = extractField(sep, profile, 1);
    p.kiszolgalo = extractField(sep, profile, 2);
    p.port = extractField(sep, profile, 3);
    p.felhasznalo = extractField(sep, profile, 4);
    p.jelszo = extractField(sep, profile, 5);
    p.nev = extractField(sep, profile, 6);
    p.tanusitvany = extractField(sep, profile, 7);
    return p;
}

QString conStrText(const TConStr& p) {
    QStringList fields{p.adatbazis, p.kiszolgalo, p.port, p.felhasznalo, p.jelszo, p.nev};
    // The certificate field is added only when set, so a profile without one has six fields and no
    // trailing separator.
    if (!p.tanusitvany.isEmpty())
        fields << p.tanusitvany;
    return fields.join(QLatin1Char(';'));
}

ConnParams profileParams(const QString& profile) {
    const TConStr p = conStrParse(profile);
    ConnParams c;
    c.database = p.adatbazis;
    c.host = p.kiszolgalo;
    c.port = textToInt(p.port);
    c.user = p.felhasznalo;
    c.password = p.jelszo;
    // The server's kept certificate goes with the profile: its TCP servers
    // are then reached over TLS and only with that certificate.
    if (!p.tanusitvany.isEmpty()) {
        const QString pem = pinnedCertificatePem(p.tanusitvany);
        // Servers reached through a local socket are skipped; the certificate is pinned for each
        // host and port only.
        for (const ServerAddress& server : serverList(c))
            if (server.socket.isEmpty())
                pinCertificate(server.host, server.port, pem);
    }
    return c;
}

QString conStrDecode(const QString& s) {
    QString out;
    // Skips the kPrefix filler characters, then takes every second character lowered by kShift; in
    // a 9-character value the characters at positions 5 and 7 are kept.
    for (qsizetype i = kPrefix; i < s.size(); i += 2)
        out += QChar(char16_t(s.at(i).unicode() - kShift));
    return out;
}

bool conStrIsLegacy(const QString& value) {
    // The empty value is neither form; conStrFromIni checks for it before calling this.
    return !value.isEmpty() && value.at(0) != kNewForm;
}

QString conStrToIni(const QString& profile, bool* passwordKept) {
    TConStr p = conStrParse(profile);
    // The password goes to the password store and is cleared from the profile, so the file holds
    // the marked profile without it; passwordKept reports whether the store took it.
    const bool kept = jelszoMent(passwordKey(p), p.jelszo);
    if (passwordKept)
        *passwordKept = kept;
    p.jelszo.clear();
    return kNewForm + conStrText(p);
}

QString conStrFromIni(const QString& value) {
    if (value.isEmpty())
        return QString();
    if (conStrIsLegacy(value))
        return conStrDecode(value);
    // mid(1) drops the mark. The password comes back only when the store has one for the same
    // host, port, user and database.
    TConStr p = conStrParse(value.mid(1));
    p.jelszo = jelszoKeres(passwordKey(p));
    return conStrText(p);
}

QList<ConStrEntry> conStrReadAll(const IniFile& ini) {
    QList<ConStrEntry> out;
    // Every slot is read on its own, so gaps are allowed and each entry keeps its slot number.
    for (int n = 1; n <= kConStrMax; ++n) {
        const QString profile = conStrFromIni(ini.readString(kSection, key(n), QString()));
        if (!profile.isEmpty())
            out.append({n, profile});
    }
    return out;
}

QList<ConStrEntry> choosableProfiles(const IniFile& ini) {
    QList<ConStrEntry> out;
    for (const ConStrEntry& e : conStrReadAll(ini))
        if (!conStrParse(e.profile).nev.isEmpty())
            out.append(e);
    return out;
}

QString conStrListText(const QList<ConStrEntry>& entries) {
    QStringList lines;
    for (const ConStrEntry& e : entries)
        lines << QStringLiteral("%1; %2").arg(e.n).arg(conStrParse(e.profile).nev);
    return lines.join(QLatin1Char('\n'));
}

int conStrAddNew(IniFile& ini, const QString& profile, bool* passwordKept) {
    for (int n = 1; n <= kConStrMax; ++n) {
        // The first slot with no key is taken. When all kConStrMax slots are in use, 0 is returned
        // and passwordKept is set to false.
        if (ini.valueExists(kSection, key(n)))
            continue;
        ini.writeString(kSection, key(n), conStrToIni(profile, passwordKept));
        return n;
    }
    if (passwordKept)
        *passwordKept = false;
    return 0;
}

bool conStrRewriteAll(IniFile& ini, const QStringList& profiles) {
    // The old profiles' account keys are collected before the keys are deleted, because they
    // cannot be read afterwards.
    QList<JelszoKulcs> before;
    for (const ConStrEntry& e : conStrReadAll(ini))
        before << passwordKey(conStrParse(e.profile));
    QList<JelszoKulcs> after;
    for (int n = 1; n <= kConStrMax; ++n)
        ini.deleteKey(kSection, key(n));
    bool allKept = true;
    for (int i = 0; i < profiles.size() && i < kConStrMax; ++i) {
        bool kept = true;
        ini.writeString(kSection, key(i + 1), conStrToIni(profiles.at(i), &kept));
        allKept = allKept && kept;
        after << passwordKey(conStrParse(profiles.at(i)));
    }
    // A stored password is removed only when no new profile uses the same account, so a profile
    // that was only renamed keeps its password.
    for (const JelszoKulcs& k : before) {
        const bool used = std::any_of(after.begin(), after.end(),
                                      [&k](const JelszoKulcs& a) { return sameAccount(a, k); });
        if (!used)
            jelszoTorol(k);
    }
    return allKept;
}

int conStrMigrate(IniFile& ini) {
    int count = 0;
    for (int n = 1; n <= kConStrMax; ++n) {
        const QString value = ini.readString(kSection, key(n), QString());
        // New-form and empty values are skipped, so running the migration again converts nothing a
        // second time; the count covers only slots rewritten now.
        if (!conStrIsLegacy(value))
            continue;
        bool kept = false;
        const QString stored = conStrToIni(conStrDecode(value), &kept);
        // Without a place for the password the old value stays: the profile
        // must keep working.
        if (!kept)
            continue;
        ini.writeString(kSection, key(n), stored);
        ++count;
    }
    return count;
}

namespace {

// Runs Body on a connection of its own, then closes and forgets it; its
// value, or the driver's message.
template <typename T, typename Body>
Result<T> withTestConnection(const QString& profile, Body body) {
    Result<T> result = Failure();
    {
        // The block around this try ends db before removeDatabase below; Qt warns when a
        // connection is removed while a handle to it still exists.
        try {
            QSqlDatabase db = openNamedConnection(kTestConnection, profileParams(profile));
            result = body(db);
            db.close();
        } catch (const SqlError& e) {
            // Only SqlError is caught, and its message becomes the failure text.
            result = Failure(e.message());
        }
    }
    QSqlDatabase::removeDatabase(kTestConnection);
    return result;
}

} // namespace

Result<void> conStrTest(const QString& profile) {
    return withTestConnection<void>(profile, [](QSqlDatabase&) { return Result<void>(); });
}

Result<QString> conStrTestVersion(const QString& profile) {
    // A failed query or an empty verzio table gives an empty version text, not a failure; only a
    // failed open is a failure.
    return withTestConnection<QString>(profile, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        QString version;
        if (q.exec(QStringLiteral("SELECT MAX(verzio) FROM verzio")) && q.next())
            version = q.value(0).toString();
        return Result<QString>(version);
    });
}

Result<void> conStrOpenMain(const QString& profile) {
    try {
        // The old main connection is closed first, so after a failed open no main connection is
        // left open.
        closeMainConnection();
        openMainConnection(profileParams(profile));
        return {};
    } catch (const SqlError& e) {
        return Failure(QStringLiteral("Adatbázis megnyitás sikertelen: ") + e.message());
    }
}
