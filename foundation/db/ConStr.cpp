// Connection profiles: reading, writing and building connection strings.
#include "foundation/db/ConStr.h"

#include "foundation/db/Jelszotar.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString kSection = QStringLiteral("Adatbazis");
const QString kTestConnection = QStringLiteral("pennar_teszt");
const QChar kNewForm = QLatin1Char('!');

// The old scrambling's constants: a prefix of filler letters, each character
// raised by a small amount and followed by one filler letter.
constexpr int kPrefix = 5;
constexpr int kShift = 3;
constexpr char16_t kFillFirst = u'a';
constexpr char16_t kFillLast = u'z';

QString key(int n) {
    return QStringLiteral("ConStr%1").arg(n);
}

JelszoKulcs passwordKey(const TConStr& p) {
    return JelszoKulcs{p.kiszolgalo, TextToInt(p.port), p.felhasznalo, p.adatbazis};
}

bool sameAccount(const JelszoKulcs& a, const JelszoKulcs& b) {
    return a.host == b.host && a.port == b.port && a.user == b.user && a.database == b.database;
}

} // namespace

TConStr ConStrParse(const QString& profile) {
    const QString sep = QStringLiteral(";");
    TConStr p;
    p.adatbazis = ExtractField(sep, profile, 1);
    p.kiszolgalo = ExtractField(sep, profile, 2);
    p.port = ExtractField(sep, profile, 3);
    p.felhasznalo = ExtractField(sep, profile, 4);
    p.jelszo = ExtractField(sep, profile, 5);
    p.nev = ExtractField(sep, profile, 6);
    return p;
}

QString ConStrText(const TConStr& p) {
    return QStringList{p.adatbazis, p.kiszolgalo, p.port, p.felhasznalo, p.jelszo, p.nev}.join(
        QLatin1Char(';'));
}

ConnParams ConStrParams(const QString& profile) {
    const TConStr p = ConStrParse(profile);
    ConnParams c;
    c.database = p.adatbazis;
    c.host = p.kiszolgalo;
    c.port = TextToInt(p.port);
    c.user = p.felhasznalo;
    c.password = p.jelszo;
    return c;
}

QString ConStrEncode(const QString& s) {
    QRandomGenerator* rnd = QRandomGenerator::global();
    auto filler = [rnd]() { return QChar(char16_t(rnd->bounded(int(kFillFirst), kFillLast + 1))); };
    QString out;
    out.reserve(kPrefix + 2 * s.size());
    for (int i = 0; i < kPrefix; ++i)
        out += filler();
    for (QChar c : s) {
        out += QChar(char16_t(c.unicode() + kShift));
        out += filler();
    }
    return out;
}

QString ConStrDecode(const QString& s) {
    QString out;
    for (qsizetype i = kPrefix; i < s.size(); i += 2)
        out += QChar(char16_t(s.at(i).unicode() - kShift));
    return out;
}

bool ConStrIsLegacy(const QString& value) {
    return !value.isEmpty() && value.at(0) != kNewForm;
}

QString ConStrToIni(const QString& profile, bool* passwordKept) {
    TConStr p = ConStrParse(profile);
    const bool kept = JelszoMent(passwordKey(p), p.jelszo);
    if (passwordKept)
        *passwordKept = kept;
    p.jelszo.clear();
    return kNewForm + ConStrText(p);
}

QString ConStrFromIni(const QString& value) {
    if (value.isEmpty())
        return QString();
    if (ConStrIsLegacy(value))
        return ConStrDecode(value);
    TConStr p = ConStrParse(value.mid(1));
    p.jelszo = JelszoKeres(passwordKey(p));
    return ConStrText(p);
}

QList<ConStrEntry> ConStrReadAll(const IniFile& ini) {
    QList<ConStrEntry> out;
    for (int n = 1; n <= kConStrMax; ++n) {
        const QString profile = ConStrFromIni(ini.readString(kSection, key(n), QString()));
        if (!profile.isEmpty())
            out.append({n, profile});
    }
    return out;
}

QList<ConStrEntry> ConStrChoosable(const IniFile& ini) {
    QList<ConStrEntry> out;
    for (const ConStrEntry& e : ConStrReadAll(ini))
        if (!ConStrParse(e.profile).nev.isEmpty())
            out.append(e);
    return out;
}

QString ConStrListText(const QList<ConStrEntry>& entries) {
    QStringList lines;
    for (const ConStrEntry& e : entries)
        lines << QStringLiteral("%1; %2").arg(e.n).arg(ConStrParse(e.profile).nev);
    return lines.join(QLatin1Char('\n'));
}

int ConStrAddNew(IniFile& ini, const QString& profile, bool* passwordKept) {
    for (int n = 1; n <= kConStrMax; ++n) {
        if (ini.valueExists(kSection, key(n)))
            continue;
        ini.writeString(kSection, key(n), ConStrToIni(profile, passwordKept));
        return n;
    }
    if (passwordKept)
        *passwordKept = false;
    return 0;
}

bool ConStrRewriteAll(IniFile& ini, const QStringList& profiles) {
    QList<JelszoKulcs> before;
    for (const ConStrEntry& e : ConStrReadAll(ini))
        before << passwordKey(ConStrParse(e.profile));
    QList<JelszoKulcs> after;
    for (int n = 1; n <= kConStrMax; ++n)
        ini.deleteKey(kSection, key(n));
    bool allKept = true;
    for (int i = 0; i < profiles.size() && i < kConStrMax; ++i) {
        bool kept = true;
        ini.writeString(kSection, key(i + 1), ConStrToIni(profiles.at(i), &kept));
        allKept = allKept && kept;
        after << passwordKey(ConStrParse(profiles.at(i)));
    }
    for (const JelszoKulcs& k : before) {
        const bool used = std::any_of(after.begin(), after.end(),
                                      [&k](const JelszoKulcs& a) { return sameAccount(a, k); });
        if (!used)
            JelszoTorol(k);
    }
    return allKept;
}

int ConStrMigrate(IniFile& ini) {
    int count = 0;
    for (int n = 1; n <= kConStrMax; ++n) {
        const QString value = ini.readString(kSection, key(n), QString());
        if (!ConStrIsLegacy(value))
            continue;
        bool kept = false;
        const QString stored = ConStrToIni(ConStrDecode(value), &kept);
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

// Runs Body on a connection of its own, then closes and forgets it.
template <typename Body>
bool withTestConnection(const QString& profile, QString& errMsg, Body body) {
    errMsg.clear();
    bool ok = false;
    {
        try {
            QSqlDatabase db = OpenNamedConnection(kTestConnection, ConStrParams(profile));
            ok = body(db);
            db.close();
        } catch (const SqlError& e) {
            errMsg = e.message();
        }
    }
    QSqlDatabase::removeDatabase(kTestConnection);
    return ok;
}

} // namespace

bool ConStrTest(const QString& profile, QString& errMsg) {
    return withTestConnection(profile, errMsg, [](QSqlDatabase&) { return true; });
}

bool ConStrTestVersion(const QString& profile, QString& version, QString& errMsg) {
    return withTestConnection(profile, errMsg, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT MAX(verzio) FROM verzio")) && q.next())
            version = q.value(0).toString();
        return true;
    });
}

bool ConStrOpenMain(const QString& profile) {
    try {
        CloseMainConnection();
        OpenMainConnection(ConStrParams(profile));
        return true;
    } catch (const SqlError& e) {
        MsgError(QStringLiteral("Adatbázis megnyitás sikertelen: ") + e.message());
        return false;
    }
}
