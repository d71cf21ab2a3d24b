// The bound writes of the online reporting client.
#include "interfaces/data/OnlineStore.h"

#include "documents/Kozos.h"
#include "documents/data/DocumentStore.h"
#include "foundation/codes/YesNo.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

namespace onlinedata {

namespace {

// Runs one bound statement as its own unit, labelled with the document and What for its error
// message.
void write(int szla, const QString& what, const QString& sql, const QVariantList& values) {
    db::runStatement(
        szlaMunka(szla, what), [&] { sqlExec(sql, values); }, mainDb());
}

// The label of every report-state write in this file.
const QString kWhat = QStringLiteral("online jelentésének rögzítése");

} // namespace

Result<QString> OnlineStore::sendState(int szla) const {
    const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
    // A failed read is passed on as the failure. A document that does not exist gives an empty
    // state.
    if (!d.ok())
        return Failure(d.error());
    return d.value() ? d.value()->report : QString();
}

namespace {

// The document store writes the report's state of szla: the parts given.
void setState(int szla, std::optional<QString> sent, std::optional<QString> status,
              std::optional<QString> transaction) {
    docdata::ReportState state;
    state.sent = std::move(sent);
    state.status = std::move(status);
    state.transaction = std::move(transaction);
    // A part left as nullopt is not given to the document store.
    docdata::DocumentStore().setReportState(szla, state, szlaMunka(szla, kWhat));
}

const QString kOk = QStringLiteral("OK");

} // namespace

void OnlineStore::setSendResult(int szla, const QString& funcCode, const QString& trid) {
    // The function code becomes the sent state, together with the transaction id. The status is
    // not given.
    setState(szla, funcCode, std::nullopt, trid);
}

void OnlineStore::setAccepted(int szla, const QString& trid) {
    // Accepted: sent is "OK", with the transaction id.
    setState(szla, kOk, std::nullopt, trid);
}

void OnlineStore::setDone(int szla, const QString& trid) {
    // Finished: sent "OK" and status "DONE".
    setState(szla, kOk, QStringLiteral("DONE"), trid);
}

void OnlineStore::setStatus(int szla, const QString& status) {
    // Only the status is given; the sent state and the transaction id are not.
    setState(szla, std::nullopt, status, std::nullopt);
}

void OnlineStore::markAsked(int szla) {
    docdata::DocumentStore().markReportAsked(szla, szlaMunka(szla, kWhat));
}

Result<void> OnlineStore::markTaxNumberChecked(int szla) {
    // The document is read inside the unit. A read failure is returned as the unit's result.
    return db::runTransactionResult(
        szlaMunka(szla, kWhat),
        [&]() -> Result<void> {
            const docdata::DocumentRead d = docdata::DocumentStore().read(szla);
            if (!d.ok())
                return Failure(d.error());
            // Only a document with a customer above 0 marks that customer's tax number as checked.
            // A missing document returns success without a write.
            if (d.value() && d.value()->customer > 0)
                masterdata::UgyfelStore().markTaxNumberChecked(d.value()->customer);
            return {};
        },
        mainDb());
}

void OnlineStore::setMismatch(int szla) {
    // Sent state "ERROR", with no status or transaction given.
    setState(szla, QStringLiteral("ERROR"), std::nullopt, std::nullopt);
}

void OnlineStore::logExchange(int szla, int tipus, const QString& message) {
    // Each exchange is a new row; Tipus is stored as given.
    write(szla, QStringLiteral("online naplózása"),
          QStringLiteral("INSERT INTO szla_pirel (szla, tipus, xmltext) VALUES (?, ?, ?)"),
          {szla, tipus, message});
}

// Two workstations claiming the same document can meet in a deadlock; the
// guard runs the claim again, and its conditional change still lets only one
// of them win.
int OnlineStore::claim(int szla, const QString& nav1, const QString& jel, int expiry) {
    return db::runTransactionValue(szlaMunka(szla, QStringLiteral("online beküldése")), [&] {
        const QList<QSqlRecord> rows =
            sqlRows(QStringLiteral("CALL sp_pirel_foglal(?, ?, ?, ?)"), {szla, jel, nav1, expiry});
        // The routine's answer is the first column of its first row. No row gives 0.
        return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    });
}

bool OnlineStore::markSending(int szla, const QString& jel) {
    return docdata::DocumentStore().markReportSending(
        szla, jel, szlaMunka(szla, QStringLiteral("online beküldése")));
}

void OnlineStore::releaseClaim(int szla, const QString& jel) {
    // Only the claim row carrying this same mark is deleted, so a claim held under another mark
    // stays.
    write(szla, QStringLiteral("online beküldésének lezárása"),
          QStringLiteral("DELETE FROM pirel_foglalas WHERE szla = ? AND jel = ?"), {szla, jel});
}

namespace {

QString directionText(bool inbound) {
    // The bejovo column holds the same yes/no text the other yes/no columns use.
    return yesNoSql(inbound);
}

} // namespace

bool OnlineStore::downloaded(const QString& taxNumber8, const QString& number, bool inbound) const {
    // The tax number and invoice number are cut exactly as claimDownload cuts them, so both calls
    // look up the same key. Example: "1234567890" becomes "12345678".
    return sqlInt(QStringLiteral("SELECT COUNT(*) FROM pirel_letoltes WHERE adoszam = ? AND "
                                 "szamla = ? AND bejovo = ?"),
                  {taxNumber8.left(8), number.left(50), directionText(inbound)}, 0) > 0;
}

bool OnlineStore::claimDownload(const QString& taxNumber8, const QString& number, bool inbound,
                                int szla) {
    // The primary key decides: a second workstation's insert waits for the
    // first one's transaction and then finds the row (on a cluster the
    // second commit fails certification and its unit runs again).
    QSqlQuery q(mainDb());
    execBound(q,
              QStringLiteral("INSERT IGNORE INTO pirel_letoltes (adoszam, szamla, bejovo, szla) "
                             "VALUES (?, ?, ?, ?)"),
              {taxNumber8.left(8), number.left(50), directionText(inbound), szla}, QString());
    // Only the workstation whose insert added the row gets true; an ignored duplicate affects no
    // row.
    return q.numRowsAffected() > 0;
}

QDate OnlineStore::downloadedUntil() const {
    const QList<QSqlRecord> rows = sqlRows(QStringLiteral("SELECT szlabetoltve FROM beallit"));
    // The first row of beallit. With no row, the date is null.
    return rows.isEmpty() ? QDate() : rows.first().value(0).toDate();
}

void OnlineStore::setDownloadedUntil(const QDate& day) {
    // The day is saved through the routine, as its own unit.
    db::runStatement(
        QStringLiteral("a letöltött időszak mentése"),
        [&] { sqlExec(QStringLiteral("CALL sp_szlabetoltve_ment(?)"), {day}); }, mainDb());
}

} // namespace onlinedata
