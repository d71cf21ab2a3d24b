// The online invoice client's exchange with the service.
#include "interfaces/Pirel.h"

#include "foundation/app/MainWindowServices.h"
#include "foundation/codes/NavState.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Digest.h"
#include "interfaces/PirelHttp.h"
#include "interfaces/data/OnlineStore.h"

#include <QApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// What the service answered to a send, stored with the document; a failure
// names a row the program cannot read (nothing is stored then).
Result<void> storeUpload(int szla, const PirelValasz& v) {
    // A transaction id the service could not have given is no id.
    static const QRegularExpression id(QStringLiteral("^[+a-zA-Z0-9_]{1,30}$"));
    // A transaction id must be 1 to 30 characters of letters, digits, '+' or '_', e.g. "ab+1" is
    // kept, while "a b" or an empty value is stored as empty.
    QString trid = v.value(QStringLiteral("transactionId")).trimmed();
    if (!id.match(trid).hasMatch())
        trid.clear();
    if (!v.ok()) {
        // The service failed while handling the request: it may still have
        // taken the invoice, so the document stays "sent, answer unknown".
        if (v.errorCode == QLatin1String("OPERATION_FAILED"))
            return {};
        // A refused repeat leaves the report the service accepted before.
        const Result<QString> state = onlinedata::OnlineStore().sendState(szla);
        // If the stored state cannot be read, nothing is written and the read error is returned.
        if (!state.ok())
            return Failure(state.error());
        // Returning here skips setSendResult, so the accepted result stays.
        if (isNavSend(state.value(), NavSend::Accepted))
            return {};
    }
    // Reached for every OK answer and for each error not handled above; it stores the function
    // code and the checked id.
    onlinedata::OnlineStore().setSendResult(szla, v.funcCode, trid);
    return {};
}

Result<void> storeStatus(int szla, const PirelValasz& v) {
    static const QRegularExpression code(QStringLiteral("^[A-Z_]{1,50}$"));
    if (pirelSzamNemEgyediUzenet(pirelFeldolgozasok(v)))
        return {}; // decided by a look at the invoice the service holds
    const QString status = pirelStatuszKod(v);
    // Only a code of 1 to 50 uppercase letters or underscores is stored.
    if (!code.match(status).hasMatch())
        return {}; // nothing processed to report: keep the earlier status
    // The tax number's check reads the document first: a row the program
    // cannot read keeps its earlier status.
    onlinedata::OnlineStore store;
    // Only a finished result marks the tax number checked; if that fails, the status is not
    // written either.
    if (isNavResult(status, NavResult::Done))
        if (const Result<void> checked = store.markTaxNumberChecked(szla); !checked.ok())
            return checked;
    store.setStatus(szla, status);
    return {};
}

// A static counter, so nested exchanges (the waiting loop below can start another) each add one
// and remove one.
int& exchangeDepth() {
    static int depth = 0;
    return depth;
}

// The HTTP exchange runs in a worker thread while the window keeps painting
// (user input is held back), so a slow service never freezes the program.
PirelHttpValasz postWaiting(const QString& url, const QByteArray& body, int connectMs,
                            int timeoutMs) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application, or off the GUI thread, the post blocks the caller directly.
    if (!app || QThread::currentThread() != app->thread())
        return pirelPost(url, body, connectMs, timeoutMs);
    // The worker writes done and result; the GUI thread reads only done until the join, and result
    // after it.
    std::atomic<bool> done{false};
    PirelHttpValasz result;
    std::thread worker([&] {
        result = pirelPost(url, body, connectMs, timeoutMs);
        done = true;
    });
    // The busy cursor is set only in a widget application.
    const bool gui = qobject_cast<QApplication*>(app) != nullptr;
    if (gui)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    ++exchangeDepth();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    // The loop is ended by polling every 20 ms, not by a signal from the worker.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start();
    // If the post finished already, the loop is skipped; otherwise it quits on the first tick that
    // sees done.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining before result is returned ensures the worker's write is complete.
    worker.join();
    --exchangeDepth();
    if (gui)
        QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

// True while any exchange waits in postWaiting, including nested ones.
bool pirelKuldFolyamatban() {
    return exchangeDepth() > 0;
}

void pirelElerhetoseg(QObject* context, std::function<void(bool answered)> then, int limitMs) {
    // The address of no operation: the service answers it without doing
    // anything (and without a token being asked for).
    const QString url = pirelUrl(pirelBeallitasAkt(), QString());
    // -1 while the question is out, then 1 (answered) or 0.
    auto result = std::make_shared<std::atomic<int>>(-1);
    // The detached thread shares ownership of result, so it can finish after the caller has
    // returned.
    std::thread([result, url, limitMs] {
        const PirelHttpValasz http = pirelGet(url, limitMs, limitMs);
        *result = http.complete ? 1 : 0;
    }).detach();
    // The timer belongs to context: if context is destroyed first, the timer goes with it and then
    // is never called.
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    // After the first tick that sees an answer, the timer is stopped and deleted, so then runs
    // once.
    QObject::connect(poll, &QTimer::timeout, context, [poll, result, then = std::move(then)] {
        const int answered = *result;
        if (answered < 0)
            return;
        poll->stop();
        poll->deleteLater();
        then(answered == 1);
    });
    poll->start();
}

QString pirelNemErhetoElUzenet() {
    return QStringLiteral("A NAV Online szolgáltatás nem érhető el; a várakozó számlákat a program "
                          "később újra megpróbálja elküldeni.");
}

QString pirelNincsValaszUzenet() {
    return QStringLiteral("Hiba: NAV Online szerver nem válaszol (nincs hálózati kapcsolat, vagy "
                          "a szerver nem érhető el).");
}

QString pirelHibasValaszUzenet() {
    return QStringLiteral("Hiba: NAV Online szerver nem értelmezhető választ adott.");
}

bool pirelHitelesitesMegvan(const PirelBeallitas& b) {
    // All four credentials must be non-empty; the tax number is not checked.
    return !b.login.isEmpty() && !b.password.isEmpty() && !b.signKey.isEmpty() &&
           !b.exchangeKey.isEmpty();
}

QString pirelNincsFelhasznaloUzenet() {
    return QStringLiteral("Nincs megadva a NAV Online technikai felhasználó (Rendszer menü, "
                          "„Tulajdonos adatai”, „NAV Online” lap).");
}

QString pirelTitokNelkul(const QString& text, const PirelBeallitas& b,
                         const QStringList& moreSecrets) {
    // The \2 back-reference requires the closing tag to name the same element; a namespace prefix
    // and attributes are allowed.
    static const QRegularExpression secretElements(
        QStringLiteral("(<(?:[A-Za-z0-9_.-]+:)?(passwordHash|exchangeToken|encodedExchangeToken)"
                       "(?:\\s[^>]*)?>)[^<]*(</(?:[A-Za-z0-9_.-]+:)?\\2\\s*>)"));
    QString out = text;
    // E.g. "<ns:passwordHash a='1'>xyz</ns:passwordHash>" becomes "<ns:passwordHash
    // a='1'>***</ns:passwordHash>".
    out.replace(secretElements, QStringLiteral("\\1***\\3"));
    QStringList secrets = moreSecrets;
    secrets << b.password << b.signKey << b.exchangeKey;
    // The hash of the password is masked as well as the password itself.
    if (!b.password.isEmpty())
        secrets << pirelJelszoHash(b.password);
    for (const QString& s : secrets) {
        // A very short value would blank out ordinary words; it is no
        // credential worth the name anyway.
        if (s.size() >= 4)
            out.replace(s, QStringLiteral("***"));
    }
    return out;
}

void pirelNaploz(int szla, int tipus, const QString& text, const PirelBeallitas& b) {
    onlinedata::OnlineStore().logExchange(szla, tipus, pirelTitokNelkul(text, b));
}

Result<QString> pirelKuld(const PirelBeallitas& b, int tipus, int szla, const QString& service,
                          const QByteArray& request, PirelEredmeny* eredmeny) {
    PirelEredmeny local;
    // The caller's result is reset even when the post fails; without one, a local result takes the
    // answer.
    PirelEredmeny& e = eredmeny ? *eredmeny : local;
    e = PirelEredmeny();
    // Invoice uploads have their own, separate timeout.
    const int timeout =
        service == QLatin1String(PirelService::ManageInvoice) ? b.uploadTimeoutMs : b.timeoutMs;
    const PirelHttpValasz http =
        postWaiting(pirelUrl(b, service), request, b.connectTimeoutMs, timeout);
    e.httpStatus = http.status;
    e.timedOut = http.timedOut;
    e.transportError = http.error;
    // Without a complete HTTP answer nothing is logged or stored, and answered stays false.
    if (!http.complete)
        return Failure(pirelNincsValaszUzenet());
    e.answered = true;

    // Both request and answer are logged (masked) only once the service answered.
    pirelNaploz(szla, tipus, QString::fromUtf8(request), b);
    pirelNaploz(szla, tipus, pirelValaszSzoveg(http.body), b);

    e.valasz = pirelValaszElemez(http.body);
    const PirelValasz& v = e.valasz;
    bool ok = false;
    QString reply;
    // An answer counts only if it was parsed and its function code is OK or ERROR; anything else
    // gives the generic message and a failure.
    const bool serviceAnswer =
        v.valid && (v.funcCode == QLatin1String("OK") || v.funcCode == QLatin1String("ERROR"));
    if (!serviceAnswer) {
        reply = pirelHibasValaszUzenet();
    } else {
        // The reply is the token element's text (empty for other services), returned as the value
        // on success.
        reply = v.value(QStringLiteral("encodedExchangeToken")).trimmed();
        ok = v.ok();
        Result<void> stored;
        // Upload answers are stored whether OK or not; status answers only when OK and tied to a
        // document key.
        if (tipus == PirelFeltoltes)
            stored = storeUpload(szla, v);
        if (tipus == PirelStatusz && ok && szla > 0)
            stored = storeStatus(szla, v);
        // A storing failure turns the call into a failure carrying that message.
        if (!stored.ok()) {
            ok = false;
            reply = stored.error();
        }
    }
    // The document list is refreshed after every answered exchange, success or not.
    if (windowServices().documentListOpen())
        windowServices().refreshDocumentList();
    if (!ok)
        return Failure(reply);
    return reply;
}

PirelBeallitas pirelBeallitasAkt() {
    PirelBeallitas b;
    b.login = Beall.Pirel_login.trimmed();
    b.password = Beall.Pirel_pwd;
    b.signKey = Beall.Pirel_xmlsign.trimmed();
    b.exchangeKey = Beall.Pirel_exchange.trimmed();
    b.taxNumber8 = Beall.Adoszam8;
    b.test = Beall.Pirelteszt;
    b.server = Beall.Pirelserver;
    // The URL template comes from the curlindit field of settings row 1.
    b.urlTemplate = pirelUrlSablon(
        sqlStr(QStringLiteral("SELECT curlindit FROM beallit WHERE beallit = 1;"), {}));
    return b;
}

Result<QString> pirelTokenKer(const PirelBeallitas& b, int szla, PirelEredmeny* eredmeny) {
    return pirelKuld(b, PirelToken, szla, QString::fromLatin1(PirelService::TokenExchange),
                     pirelTokenKeres(b, pirelKozosMost()), eredmeny);
}

Result<QString> pirelTokenKer(int szla) {
    return pirelTokenKer(pirelBeallitasAkt(), szla);
}

QString pirelTokenVisszafejt(const PirelBeallitas& b, const QString& encodedToken) {
    return aesDecryptBase64(encodedToken, b.exchangeKey);
}

Result<PirelAdozo> pirelAdozoLekerdez(const PirelBeallitas& b, const QString& taxNumber8) {
    PirelEredmeny e;
    const Result<QString> sent =
        pirelKuld(b, PirelAdoszam, -1, QString::fromLatin1(PirelService::QueryTaxpayer),
                  pirelAdoszamKeres(b, pirelKozosMost(), taxNumber8), &e);
    if (!sent.ok())
        return Failure(sent.error());
    // A taxpayer answer that cannot be read gives a failure with no message.
    const PirelAdozo found = pirelAdozoAdatok(e.valasz);
    if (!found.valid)
        return Failure();
    return found;
}

Result<PirelTranzakcioLista> pirelTranzakcioListaLekerdez(const PirelBeallitas& b, int page,
                                                          const QDateTime& from,
                                                          const QDateTime& to) {
    PirelEredmeny e;
    // Key -1 keeps storeStatus from running, since it needs a key above 0.
    const Result<QString> sent =
        pirelKuld(b, PirelStatusz, -1, QString::fromLatin1(PirelService::QueryTransactionList),
                  pirelTranzakcioListaKeres(b, pirelKozosMost(), page, from, to), &e);
    if (!sent.ok())
        return Failure(sent.error());
    return pirelTranzakciok(e.valasz);
}
