// The last handler of failures no routine caught: log line, advice or report.
#include "foundation/app/AppErr.h"

#include "foundation/app/MainShared.h"
#include "foundation/db/Connection.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/PrivateFile.h"
#include "foundation/text/Seged.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

namespace {

// One advice rule: it matches when the message contains any of its texts, with letter case
// counting, and its advice is UTF-8 text decoded only when the rule is chosen.
struct Rule {
    QStringList any; // matches when Msg contains one of these
    const char* advice;
};

// Order matters: the first matching rule gives the advice.
const QList<Rule>& rules() {
    // Built on the first call and shared by every later one. A message holding both "not a valid
    // floating point value for" and "not a valid" gets the third rule's advice, because that rule
    // comes first.
    static const QList<Rule> list = {
        {{QStringLiteral("Printer index out of range"),
          QStringLiteral("Printer selected is not valid"),
          QStringLiteral("There is no default printer currently selected")},
         "Érvénytelen nyomtató, válasszon ki érvényes nyomtatót, és indítsa újra a programot."},
        {{QStringLiteral("A component named qr")},
         "Nyomtatási probléma: indítsa újra a programot."},
        {{QStringLiteral("not a valid floating point value for"),
          QStringLiteral("Invalid input value")},
         "Érvénytelen érték megadás, ESC, majd add meg az újat."},
        {{QStringLiteral("not a valid")},
         "Adat beviteli probléma: érvénytelen dátum, vagy idő formátum, nyomja meg az ESC "
         "gombot, vagy javítsa."},
        {{QStringLiteral("Access violation at address")},
         "Szoftver probléma: lehet, hogy újra kell indítani a programot."},
        // The server on this machine's socket is not running (it comes
        // before the lost connection, which a retry on a dead socket follows).
        {{QStringLiteral("(2002)")},
         "A gépen futó adatbázis-szerver nem érhető el: leállt, vagy nem indult el. Indítsa újra "
         "a programot (a saját adatbázissal a scripts/run parancs a szervert is elindítja)."},
        {{QStringLiteral("(2003)"), QStringLiteral("(2005)"), QStringLiteral("(2006)"),
          QStringLiteral("(2013)")},
         "Internet kapcsolat megszakadt. Ellenőrizze, majd a program újraindítása szükséges."},
        {{QStringLiteral("(1213)")},
         "Adatbázis ütközés (1213 - Deadlock found...): más munkaállomás ugyanekkor ugyanezeket "
         "az adatokat módosította, ezért a művelet nem sikerült, és semmi nem került mentésre. "
         "Próbálja újra!"},
        {{QStringLiteral("(1040)")},
         "Adatbázis elérés probléma (1040 - Túl sok felhasználói kapcsolat), a program "
         "újraindítása szükséges."},
        {{QStringLiteral("(1062)")},
         "Ez az adat már létezik: egy egyedi mezőben megadott érték már szerepel egy másik "
         "sorban. Adjon meg másik értéket!"},
        {{QStringLiteral("(1205)")},
         "Adatbázis ütközés (1205 - Lock wait timeout exceeded): más munkaállomás hosszan "
         "zárolta ugyanezeket az adatokat, ezért a művelet nem sikerült, és semmi nem került "
         "mentésre. Próbálja újra!"},
    };
    return list;
}

// True when any part occurs in msg; an empty list never matches.
bool containsAny(const QString& msg, const QStringList& parts) {
    for (const QString& p : parts)
        if (msg.contains(p, Qt::CaseSensitive))
            return true;
    return false;
}

// The executable's file name with its extension, sent as part of the report's appnev value.
QString exeFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

// Only a SqlError numbered 1062 gives text; any other exception gives an empty string. Example:
// "Duplicate entry 'AB12' for key 'cikk.cikkszam'" gives value AB12 and key cikkszam, and a
// caption returning nothing makes the text name "azonosító".
QString duplicateKeyText(const std::exception& e,
                         const std::function<QString(const QString& keyName)>& caption) {
    const auto* sql = dynamic_cast<const SqlError*>(&e);
    if (sql == nullptr || sql->number() != 1062)
        return QString();
    // "Duplicate entry 'X' for key 'K'" (newer servers name the table too:
    // 'table.K').
    static const QRegularExpression re(QStringLiteral("Duplicate entry '(.*)' for key '([^']*)'"));
    // The greedy first group runs to the last "' for key '", so quotes inside the value stay in
    // it. With no match, value and key are empty, and caption is still called with an empty key.
    const QRegularExpressionMatch m = re.match(sql->message());
    const QString value = m.hasMatch() ? m.captured(1) : QString();
    // Only the part after the last dot is kept, so a table-qualified key and a bare one give the
    // same name.
    const QString key = m.hasMatch() ? m.captured(2).section(QLatin1Char('.'), -1) : QString();
    QString field = caption ? caption(key) : QString();
    if (field.isEmpty())
        field = QStringLiteral("azonosító");
    QString text = QStringLiteral("A(z) „%1” mezőben megadott érték").arg(field);
    if (!value.isEmpty())
        text += QStringLiteral(" (%1)").arg(value);
    return text + QStringLiteral(" már létezik, adjon meg másikat!");
}

// The logged-only texts are tested before the active window, so they stay silent even while the
// preview is active.
AppErrDecision appErrDecide(const QString& msg, const QString& activeForm) {
    AppErrDecision d;
    if (containsAny(msg,
                    {QStringLiteral("List index out of bounds"), QStringLiteral("Cannot focus"),
                     QStringLiteral("Cannot open clipboard")})) {
        d.kind = AppErrDecision::LogOnly;
        return d;
    }
    // Any failure while a window of this object name is active gets the printer advice, whatever
    // the message says.
    if (activeForm == QLatin1String("QRStandardPreview")) {
        d.kind = AppErrDecision::Advice;
        d.advice = QStringLiteral(
            "Nyomtatási probléma, vagy érvénytelen nyomtató: Rendszer menü / Beállítások alatt "
            "válasszon ki érvényes nyomtatót, és indítsa újra a programot.");
        return d;
    }
    // The transaction guard gave up after its tries: its own text names the
    // work and says that nothing was saved.
    const qsizetype guard = msg.indexOf(QStringLiteral("Nem sikerült: "));
    if (guard >= 0 &&
        (msg.contains(QStringLiteral("(1213)")) || msg.contains(QStringLiteral("(1205)")) ||
         msg.contains(QStringLiteral("(1180)")))) {
        d.kind = AppErrDecision::Advice;
        d.advice = msg.mid(guard);
        return d;
    }
    for (const Rule& r : rules()) {
        if (containsAny(msg, r.any)) {
            d.kind = AppErrDecision::Advice;
            d.advice = QString::fromUtf8(r.advice);
            return d;
        }
    }
    // No rule matched, so the user is asked to report. A (1267) only adds advice shown before the
    // question and never stops the report.
    d.kind = AppErrDecision::Report;
    if (msg.contains(QStringLiteral("(1267)")))
        d.advice = QStringLiteral(
            "Helytelen adatbázis kódlap beállítás (1267). Jelezze rendszergazdájának.");
    return d;
}

QString appErrQuestion(const QString& msg) {
    return QStringLiteral("Kérem, az alábbi hibaüzenetet az OK gombra kattintva küldje el "
                          "nekünk:\r\n") +
           msg + QStringLiteral("\r\nNyomja meg az OK gombot!");
}

// Each value is percent-encoded by hand, so an '&', '=' or '#' in the message cannot split a
// parameter. StrictMode keeps setQuery from re-reading the query, and the encoded bytes are ASCII,
// so fromLatin1 loses nothing.
QUrl appErrReportUrl(const QString& host, const QString& exeName, const QString& form,
                     const QString& database, const QString& client, const QString& msg) {
    if (host.isEmpty())
        return QUrl();
    const QList<QPair<const char*, QString>> items = {
        {"app", QStringLiteral("26")},
        {"appnev", QStringLiteral("Pennar-") + exeName},
        {"ver", QString::fromLatin1(kProgramVersion)},
        {"form", form},
        {"database", database},
        {"client", client},
        {"err", msg},
    };
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += key;
        query += '=';
        query += QUrl::toPercentEncoding(value);
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/apperr.php"));
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    // A host that QUrl rejects also gives an invalid URL, which appErrHandle treats as nothing to
    // send.
    return url.isValid() ? url : QUrl();
}

// The log line is written before any dialog, so the failure is recorded even when a dialog or the
// report launch throws into the catch-all.
void appErrHandle(const QString& msg) {
    try {
        appErrLogWrite(msg);
        const QString form = activeFormName();
        const AppErrDecision d = appErrDecide(msg, form);
        if (d.kind == AppErrDecision::LogOnly)
            return;
        if (d.kind == AppErrDecision::Advice) {
            msgError(d.advice);
            return;
        }
        // The optional code-page advice comes before the question; declining the question sends
        // nothing.
        if (!d.advice.isEmpty())
            msgError(d.advice);
        if (!msgYesNo(appErrQuestion(msg), QStringLiteral("Hiba"), nullptr, MsgIcon::Error))
            return;
        // The database value is one ';'-separated field of Beall.ConStr, and the client is
        // Beall.Tulajdonos.
        const QUrl url = appErrReportUrl(makerHost(), exeFileName(), form,
                                         extractField(QStringLiteral(";"), Beall.ConStr, 1),
                                         Beall.Tulajdonos, msg);
        if (url.isValid())
            exeIndit(url.toString(QUrl::FullyEncoded), true, QStringList());
    } catch (...) {
        // Nothing may escape the last handler.
    }
}

void mainOnException(const std::exception& e) {
    // Example: LastAction "A" and what() "B" give "A-B"; what() is read as UTF-8.
    appErrHandle(LastAction + QLatin1Char('-') + QString::fromUtf8(e.what()));
}

void mainOnUnknownException() {
    appErrHandle(LastAction + QStringLiteral("-Ismeretlen hiba"));
}
