// Reading and loading OTP bank statement files.
#include "interfaces/BankKivonat.h"

#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// The bank's transaction codes that go with the separator after them.
bool endsWithCode(const QString& value) {
    // The match ignores case, so a field ending in "lane" continues into the next field as well.
    for (const char* code : {"LANE", "LAFO", "LAJU"})
        if (value.endsWith(QLatin1String(code), Qt::CaseInsensitive))
            return true;
    return false;
}

// quoted is set only when the field's first character is a quote. A field like x"y" is not quoted.
struct Mezo {
    QString value;
    bool quoted = false;
};

// A separator inside quotes stays part of the field, and the quotes themselves are dropped. For
// example, "a;b";c gives the quoted field a;b and the plain field c.
QList<Mezo> splitQuoted(const QString& line) {
    QList<Mezo> out;
    Mezo cur;
    bool inQuotes = false;
    bool started = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    // A doubled quote inside: removed like every other quote.
                    ++i;
                    continue;
                }
                inQuotes = false;
                continue;
            }
            cur.value += c;
            continue;
        }
        if (c == QLatin1Char(';')) {
            out << cur;
            cur = Mezo();
            started = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (!started)
                cur.quoted = true;
            inQuotes = true;
            started = true;
            continue;
        }
        cur.value += c;
        started = true;
    }
    // The field after the last separator is always added, so n separators give n + 1 fields; an
    // empty line gives one empty field.
    out << cur;
    return out;
}

QString hibasSzoveg(const QString& s) {
    return QStringLiteral("„") + s + QStringLiteral("”");
}

} // namespace

QStringList bankSorMezok(const QString& line) {
    QList<Mezo> fields = splitQuoted(line);
    QStringList out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString v = fields[i].value;
        // A code closing a quoted field takes the separator with it: the
        // field runs on into the next one.
        while (fields[i].quoted && i + 1 < fields.size() && endsWithCode(v)) {
            v.chop(4);
            ++i;
            v += fields[i].value;
        }
        v.remove(QLatin1Char('"'));
        // A single replace pass turns three spaces into two and four into two, so longer runs of
        // spaces are not fully collapsed.
        v.replace(QStringLiteral("  "), QStringLiteral(" "));
        out << v;
    }
    return out;
}

BankKivonat bankKivonatOlvas(const QByteArray& bytes, const QString& fileName) {
    BankKivonat k;
    const QString text = utf8ToAnsiHungarian(decodeCp1250(bytes));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QHash<QString, int> seen;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = bankSorMezok(line);
        // Only lines whose second field is "J" are read. Debit lines and the header are skipped
        // silently rather than refused.
        if (f.size() < 2 || f[1].trimmed() != QLatin1String("J"))
            continue;
        // Line numbers count from 1 over every line of the file, blank lines included, so they
        // match what an editor shows.
        const int sor = int(n) + 1;
        auto refuse = [&](const QString& why) { k.hibak << BankKivonatHiba{sor, why}; };
        if (f.size() < 9) {
            refuse(QStringLiteral("kevés mező (%1), legalább 9 kell").arg(f.size()));
            continue;
        }
        QString amountText = f[2].trimmed();
        amountText.remove(QLatin1Char(' '));
        amountText.remove(QChar(0x00A0));
        const std::optional<Decimal> amount = Decimal::parse(amountText);
        // More than two decimals is refused rather than rounded. For example, 1 234.567 becomes
        // 1234.567 after the spaces are removed, and rounding it to 1234.57 changes it, so the
        // line is refused.
        if (!amount || amount->rounded(2) != *amount) {
            refuse(QStringLiteral("hibás összeg: ") + hibasSzoveg(f[2]));
            continue;
        }
        if (*amount <= Decimal()) {
            refuse(QStringLiteral("a jóváírás összege nem pozitív: ") + hibasSzoveg(f[2]));
            continue;
        }
        // The currency code (empty: forint).
        const QString currency =
            f[3].trimmed().isEmpty() ? QStringLiteral("HUF") : f[3].trimmed().toUpper();
        static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
        if (!code.match(currency).hasMatch()) {
            refuse(QStringLiteral("hibás devizanem: ") + hibasSzoveg(f[3]));
            continue;
        }
        const QDate date = textToDate(f[4].trimmed());
        if (!date.isValid()) {
            refuse(QStringLiteral("hibás értéknap: ") + hibasSzoveg(f[4]));
            continue;
        }
        interfacesdata::BankKivonatSor s;
        s.sor = sor;
        // Equal lines of one file are told apart by their order, so two
        // equal payments on one day both load, and a file loaded again
        // repeats every fingerprint.
        const QString trimmed = line.trimmed();
        // The counter runs over the whole file, so the second copy of a line hashes with "#2" and
        // the first with "#1".
        const int nth = ++seen[trimmed];
        s.lenyomat = QString::fromLatin1(
            QCryptographicHash::hash((trimmed + QLatin1Char('#') + QString::number(nth)).toUtf8(),
                                     QCryptographicHash::Sha256)
                .toHex());
        interfacesdata::BankTetel& t = s.tetel;
        t.erteknap = date;
        t.osszeg = amount->rounded(2);
        t.deviza = currency;
        t.bankszamla = cleanNumber(f[7]).left(50);
        t.ugyfel_nev = f[8].trimmed().left(100);
        const QString remark = f.size() > 9 ? f[9].trimmed() : QString();
        t.eredetimegjegyzes = remark.left(255);
        // The stored remark keeps only the digits of the original remark. The full text goes to
        // eredetimegjegyzes.
        t.megjegyzes = onlyDigits(remark).left(255);
        t.filenev = fileName.left(255);
        k.sorok << s;
    }
    return k;
}

interfacesdata::BankBetoltes bankKivonatBetolt(const QString& path, QString& message, bool& error) {
    error = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = true;
        message = QStringLiteral("A file nem nyitható meg: ") + path;
        // An unreadable file returns an empty result with the error flag set, and nothing reaches
        // the store.
        return {};
    }
    const BankKivonat k = bankKivonatOlvas(file.readAll(), QFileInfo(path).fileName());
    // The store is given only the accepted lines. Refused lines are reported in the message but
    // never loaded.
    const interfacesdata::BankBetoltes r = interfacesdata::BankTablaStore().load(k.sorok);
    message = QStringLiteral("Betöltött jóváírások: %1").arg(r.betoltve);
    if (r.korabban > 0)
        message +=
            QStringLiteral("\nKorábban már betöltött, most kihagyott sorok: %1").arg(r.korabban);
    if (!k.hibak.isEmpty()) {
        // The error flag is set even when other lines loaded, so the caller shows the counts as an
        // error.
        error = true;
        message += QStringLiteral("\n\nNem betöltött hibás sorok (a javított file újra "
                                  "betölthető, a jó sorok nem kerülnek be kétszer):");
        for (const BankKivonatHiba& h : k.hibak)
            message += QStringLiteral("\n%1. sor: %2").arg(h.sor).arg(h.ok);
    }
    return r;
}
