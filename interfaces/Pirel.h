#pragma once
// The online invoice client's exchange with the service: one transport
// routine that sends a request, keeps request and answer in the exchange log
// szla_pirel (credentials and tokens blanked out), and stores the status
// values of uploads and status queries in the document row; and the
// operations that need no invoice document.

#include "foundation/result/Result.h"
#include "interfaces/PirelKeres.h"
#include "interfaces/PirelValasz.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

// Kinds of the exchange log rows.
enum PirelNaploTipus {
    PirelSzamlaXml = -1, // the invoice data document as built
    PirelAdoszam = 0,    // queryTaxpayer
    PirelToken = 1,      // tokenExchange
    PirelFeltoltes = 2,  // manageInvoice
    PirelStatusz = 3,    // queryTransactionStatus
    PirelSzamlaAdat = 4, // queryInvoiceData, imported invoice XML
    PirelDigest = 5,     // queryInvoiceDigest
    PirelElteres = 6,    // the service holds another invoice under the number
};

// What pirelKuld learnt beyond its result, for callers that show reasons.
struct PirelEredmeny {
    bool answered = false; // a complete answer arrived
    bool timedOut = false;
    long httpStatus = 0;
    QString transportError; // the HTTP client's reason when nothing usable arrived
    PirelValasz valasz;
};

// The no-answer message; callers recognise it by "NAV Online szerver nem".
QString pirelNincsValaszUzenet();
// An answer arrived but is no answer of the service (an HTML page, a cut-off
// document): treated like no answer by the callers.
QString pirelHibasValaszUzenet();
// Whether the technical user's four credentials are all set (no request can
// be signed without them), and the message saying where they are set.
bool pirelHitelesitesMegvan(const PirelBeallitas& b);
QString pirelNincsFelhasznaloUzenet();

// True while an exchange waits for the service. The window keeps painting
// and its timers run meanwhile (user input is held back); a timer's own
// exchange (the status poll) waits for its next tick instead.
bool pirelKuldFolyamatban();

// How long the window's status poll waits for any answer of the service
// before it takes the service for one that cannot be reached.
constexpr int kPirelElerhetoMs = 5000;
// Whether the service answers at all, asked in a thread of its own: a plain
// GET of the service's address with no operation named (the settings now:
// the address template with an empty operation), answered by any
// complete HTTP answer within LimitMs. Then runs on Context's thread (while
// Context lives); nothing of the window waits meanwhile.
void pirelElerhetoseg(QObject* context, std::function<void(bool answered)> then,
                      int limitMs = kPirelElerhetoMs);
// The status bar's words for a service that the status poll cannot reach.
QString pirelNemErhetoElUzenet();

// Sends Request to the operation Service and waits for the answer.
// - No (complete) answer: a failure with the no-answer message; nothing is
//   logged or changed.
// - An answer: the request and the answer are logged under Tipus and Szla.
//   Its funcCode "OK" gives the answer's encodedExchangeToken (empty for
//   other operations); any other gives a failure holding that token (mostly
//   empty: Eredmeny, when given, gets what came back). An answer that is not
//   an XML document of the service fails with pirelHibasValaszUzenet.
// - Tipus 2 with a service answer: szla.nav1 = funcCode, szla.trid =
//   transactionId.
// - Tipus 3 with an "OK" answer that holds a processing result: szla.nav2 =
//   pirelStatuszKod; on "DONE" the customer's tax number is dated confirmed.
//   A "number not unique" answer changes nothing here: only a look at the
//   invoice the service holds decides (pirelStatuszLekerdez does it).
// Then the registered list refresh runs. Database errors raise SqlError.
Result<QString> pirelKuld(const PirelBeallitas& b, int tipus, int szla, const QString& service,
                          const QByteArray& request, PirelEredmeny* eredmeny = nullptr);

// One exchange log row. Text passes through pirelTitokNelkul first.
void pirelNaploz(int szla, int tipus, const QString& text, const PirelBeallitas& b);

// The text with the password hash, exchange tokens (plain and encoded) and
// any literal occurrence of a credential replaced by "***". The request
// signature stays: it is a one-way digest valid for one request.
QString pirelTitokNelkul(const QString& text, const PirelBeallitas& b,
                         const QStringList& moreSecrets = {});

// The settings of the client now: credentials, tax number, test and server
// mode from the settings record (read from the owner row and the settings
// table at start-up); the service address from beallit.curlindit, read at
// every call so that a changed setting applies at once.
PirelBeallitas pirelBeallitasAkt();

// The token exchange: the encoded exchange token of the answer, or the
// message of a failure (empty when the service refused without one: Eredmeny,
// when given, gets what came back).
Result<QString> pirelTokenKer(const PirelBeallitas& b, int szla, PirelEredmeny* eredmeny = nullptr);
Result<QString> pirelTokenKer(int szla); // with pirelBeallitasAkt()
// The exchange token in the clear (AES under the exchange key); empty when it
// cannot be decrypted.
QString pirelTokenVisszafejt(const PirelBeallitas& b, const QString& encodedToken);

// Taxpayer query of an 8-digit tax number base; logged as kind 0, key -1.
// A failure holds the transport's message; it is empty when the service
// knows no valid taxpayer of that number.
Result<PirelAdozo> pirelAdozoLekerdez(const PirelBeallitas& b, const QString& taxNumber8);

// One page of the user's transactions between From and To (UTC); logged as
// kind 3 with key -1. A failure holds the transport's message, or is empty
// when the service refused the request.
Result<PirelTranzakcioLista> pirelTranzakcioListaLekerdez(const PirelBeallitas& b, int page,
                                                          const QDateTime& from,
                                                          const QDateTime& to);
