#include "Pirel.h"

#include "Connection.h"
#include "Digest.h"
#include "PirelHttp.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

std::function<void()>& ListaFrissites() {
    static std::function<void()> f;
    return f;
}

std::function<void(int)>& TimerSec() {
    static std::function<void(int)> f;
    return f;
}

QSqlQuery Exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(MainDb());
    if (!q.prepare(sql))
        throw SqlError::fromQt(q.lastError(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw SqlError::fromQt(q.lastError(), sql);
    return q;
}

bool Flag(const QVariant& v) {
    const QString s = v.toString().trimmed();
    return s.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ||
           s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void StoreUpload(int szla, const PirelValasz& v) {
    Exec(QStringLiteral("UPDATE szla SET nav1 = ?, trid = ? WHERE szla = ?"),
         {v.funcCode, v.value(QStringLiteral("transactionId")).trimmed(), szla});
}

void StoreStatus(int szla, const PirelValasz& v) {
    const QString status = PirelStatuszKod(v);
    if (status.isEmpty())
        return; // nothing processed to report: keep the earlier status
    Exec(QStringLiteral("UPDATE szla SET nav2 = ? WHERE szla = ?"), {status, szla});
    if (status == QLatin1String("DONE"))
        Exec(QStringLiteral("UPDATE ugyfel, szla SET ugyfel.adoszamellenorizve = CURDATE() "
                            "WHERE (szla.ugyfel = ugyfel.ugyfel) AND (szla.szla = ?)"),
             {szla});
}

} // namespace

QString PirelNincsValaszUzenet(int szla) {
    return QStringLiteral("Hiba: NAV Online szerver nem válaszol (%1)").arg(szla);
}

QString PirelHibasValaszUzenet(int szla) {
    return QStringLiteral("Hiba: NAV Online szerver nem értelmezhető választ adott (%1)").arg(szla);
}

QString PirelTitokNelkul(const QString& text, const PirelBeallitas& b,
                         const QStringList& moreSecrets) {
    static const QRegularExpression secretElements(
        QStringLiteral("(<(?:[A-Za-z0-9_.-]+:)?(passwordHash|exchangeToken|encodedExchangeToken)"
                       "(?:\\s[^>]*)?>)[^<]*(</(?:[A-Za-z0-9_.-]+:)?\\2\\s*>)"));
    QString out = text;
    out.replace(secretElements, QStringLiteral("\\1***\\3"));
    QStringList secrets = moreSecrets;
    secrets << b.password << b.signKey << b.exchangeKey;
    if (!b.password.isEmpty())
        secrets << Sha2Hex(b.password);
    for (const QString& s : secrets) {
        // A very short value would blank out ordinary words; it is no
        // credential worth the name anyway.
        if (s.size() >= 4)
            out.replace(s, QStringLiteral("***"));
    }
    return out;
}

void PirelNaploz(int szla, int tipus, const QString& text, const PirelBeallitas& b) {
    Exec(QStringLiteral("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, ?, ?)"),
         {szla, tipus, PirelTitokNelkul(text, b)});
}

bool PirelKuld(const PirelBeallitas& b, int tipus, int szla, const QString& service,
               const QByteArray& request, QString& reply, PirelEredmeny* eredmeny) {
    PirelEredmeny local;
    PirelEredmeny& e = eredmeny ? *eredmeny : local;
    e = PirelEredmeny();
    const int timeout =
        service == QLatin1String(PirelService::ManageInvoice) ? b.uploadTimeoutMs : b.timeoutMs;
    const PirelHttpValasz http =
        PirelPost(PirelUrl(b, service), request, b.connectTimeoutMs, timeout);
    e.httpStatus = http.status;
    e.timedOut = http.timedOut;
    e.transportError = http.error;
    if (!http.complete) {
        reply = PirelNincsValaszUzenet(szla);
        return false;
    }
    e.answered = true;

    PirelNaploz(szla, tipus, QString::fromUtf8(request), b);
    PirelNaploz(szla, tipus, PirelValaszSzoveg(http.body), b);

    e.valasz = PirelValaszElemez(http.body);
    const PirelValasz& v = e.valasz;
    bool ok = false;
    if (!v.valid || v.funcCode.isEmpty()) {
        reply = PirelHibasValaszUzenet(szla);
    } else {
        reply = v.value(QStringLiteral("encodedExchangeToken")).trimmed();
        ok = v.ok();
        if (tipus == PirelFeltoltes)
            StoreUpload(szla, v);
        if (tipus == PirelStatusz && ok && szla > 0)
            StoreStatus(szla, v);
    }
    if (ListaFrissites())
        ListaFrissites()();
    return ok;
}

PirelBeallitas PirelBeallitasDb() {
    PirelBeallitas b;
    QSqlQuery t = Exec(QStringLiteral("SELECT pirel_login, pirel_pwd, pirel_xmlsign, "
                                      "pirel_exchange, adoszam FROM tulajdonos LIMIT 1"),
                       {});
    if (t.next()) {
        b.login = t.value(0).toString().trimmed();
        b.password = t.value(1).toString();
        b.signKey = t.value(2).toString().trimmed();
        b.exchangeKey = t.value(3).toString().trimmed();
        b.taxNumber8 = t.value(4).toString().left(8);
    }
    QSqlQuery s = Exec(
        QStringLiteral("SELECT curlindit, pirelteszt, pirelserver FROM beallit LIMIT 1"), {});
    if (s.next()) {
        b.urlTemplate = PirelUrlSablon(s.value(0).toString());
        b.test = Flag(s.value(1));
        b.server = Flag(s.value(2));
    }
    return b;
}

bool PirelTokenKer(const PirelBeallitas& b, int szla, QString& token) {
    return PirelKuld(b, PirelToken, szla, QString::fromLatin1(PirelService::TokenExchange),
                     PirelTokenKeres(b, PirelKozosMost()), token);
}

QString PirelTokenVisszafejt(const PirelBeallitas& b, const QString& encodedToken) {
    return AesDecryptB64(encodedToken, b.exchangeKey);
}

bool PirelStatuszLekerdez(const PirelBeallitas& b, int szla, const QString& transactionId,
                          QString& msg, bool force) {
    bool result = true;
    if (b.server && !force) {
        msg.clear();
    } else {
        Exec(QStringLiteral("UPDATE szla SET pirelido = NOW() WHERE szla = ?"), {szla});
        result = PirelKuld(b, PirelStatusz, szla,
                           QString::fromLatin1(PirelService::QueryTransactionStatus),
                           PirelStatuszKeres(b, PirelKozosMost(), transactionId), msg);
    }
    TimerSecIndit(3);
    return result;
}

bool PirelAdozoLekerdez(const PirelBeallitas& b, const QString& taxNumber8, PirelAdozo& adozo,
                        QString& msg) {
    PirelEredmeny e;
    QString reply;
    const bool ok = PirelKuld(b, PirelAdoszam, -1, QString::fromLatin1(PirelService::QueryTaxpayer),
                              PirelAdoszamKeres(b, PirelKozosMost(), taxNumber8), reply, &e);
    msg.clear();
    if (!ok) {
        msg = reply;
        return false;
    }
    const PirelAdozo found = PirelAdozoAdatok(e.valasz);
    if (!found.valid)
        return false;
    adozo = found;
    return true;
}

bool PirelTranzakcioListaLekerdez(const PirelBeallitas& b, int page, const QDateTime& from,
                                  const QDateTime& to, PirelTranzakcioLista& lista,
                                  QString& msg) {
    PirelEredmeny e;
    const bool ok = PirelKuld(b, PirelStatusz, -1,
                              QString::fromLatin1(PirelService::QueryTransactionList),
                              PirelTranzakcioListaKeres(b, PirelKozosMost(), page, from, to), msg,
                              &e);
    if (ok)
        lista = PirelTranzakciok(e.valasz);
    return ok;
}

void PirelSetListaFrissites(std::function<void()> refresh) {
    ListaFrissites() = std::move(refresh);
}

void PirelSetTimerSecIndit(std::function<void(int)> start) {
    TimerSec() = std::move(start);
}

void TimerSecIndit(int seconds) {
    if (TimerSec())
        TimerSec()(seconds);
}
