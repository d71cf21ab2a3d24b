#pragma once
// The one data-access unit of the document tables (szla, szla_sor,
// szla_sor1): a document is read once into its record, written through
// prepared statements with bound values, each write one unit of work of
// the transaction guard. Booking, cancelling and copying run the server's
// routines.
// It alone writes szla_sor, szla_sor1 and the rows and columns of szla, and
// alone calls the server's routines that write them: every column it writes
// is one of the column table's (DocumentColumns.h), and its statements are
// built from that table. No other file writes SQL for these tables.
// It also answers every read of szla outside documents/data: the windows,
// lists and outputs ask its read functions (DocumentReads.cpp) or take the
// list SQL it hands out (DocumentLists.h).

#include "documents/data/Document.h"
#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/Tranzakcio.h"
#include "foundation/result/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace db {
class StatementCache;
}

namespace docdata {

enum class Lock {
    None,
    // The header row stays locked until the running unit of work ends: only
    // inside db::runTransaction.
    ForUpdate,
};

// A document's totals as the money views compute them from its lines.
struct Totals {
    Decimal net, vat, gross, vatHuf;
};

// What a payment is recorded against: the document's gross, what was paid
// of it, its paid flag with the date and reference of the payment.
struct PaymentState {
    Decimal gross; // brutto
    Decimal paid;  // penzfizetve
    bool paidFlag = false;
    bool cancelled = false;
    QDate paidOn;
    QString reference; // fizbiz
    QString currency;  // vat
    int customer = 0;
    Decimal rounding; // kerek: the cash rounding of a document paid in cash
    // What is paid for the document: its gross plus its cash rounding.
    Decimal toPay() const { return gross + rounding; }
    Decimal open() const { return toPay() - paid; }
};

// One payment as the server recorded it: the amount booked on the document,
// the part of the amount given that was not due there, and the paid flag.
struct PaymentResult {
    Decimal recorded;
    Decimal rest;
    bool paid = false;
};

// A debt repayment over a customer's open invoices: what was booked, on
// which documents (in order), and what was left of the amount.
struct RepaymentResult {
    Decimal recorded;
    Decimal rest;
    QList<int> documents;
};

// The first and last of a range of keys or numbers; 0 for none.
struct KeyRange {
    int first = 0;
    int last = 0;
};

// A document as a list of documents names it: its key, customer, number as
// printed, the name of its kind and its online report's state.
struct DocumentRef {
    int key = 0;
    int customer = 0;
    QString numberText;
    QString kindName;
    QString report;
};

// The buyer's address parts of a document header.
struct BuyerAddress {
    QString postCode, city, district, street, streetKind, houseNumber, building, staircase, floor,
        door;
};

// A corrected datum recorded on a draft data-only modifying document: the
// datum's code and name, the correct value shown for it (none: the buyer's
// address text as the new address gives it), and the header's new values
// the correction carries (those left empty stay as they are).
struct Correction {
    Correction() = default;
    Correction(int code, QString name, std::optional<QString> correctValue)
        : code(code), name(std::move(name)), correctValue(std::move(correctValue)) {}
    int code = 0;
    QString name;
    std::optional<QString> correctValue;
    std::optional<QString> customerName;
    std::optional<QString> taxNumber;
    std::optional<QString> euTaxNumber;
    std::optional<QString> remark;
    std::optional<QDate> fulfilled;
    std::optional<QDate> due;
    // The payment type with its name.
    std::optional<std::pair<int, QString>> paymentType;
    std::optional<BuyerAddress> address;
};

// The line texts a command may change on a draft line.
enum class LineText { Name, Remark, EraseCode };

// The declared shape of a header column, for the fields that edit it.
struct ColumnShape {
    int width = 0;       // the characters a text column holds; 0 for none or over 64 KiB
    bool number = false; // an integer, decimal or floating-point column
};

// A header as read: the document, nothing when there is no such row, or the
// failure of a row the program cannot read (its kind letter is no kind).
using DocumentRead = Result<std::optional<Document>>;

class DocumentStore {
public:
    // Retries says how long each of its units is retried after a conflict.
    explicit DocumentStore(QSqlDatabase db = mainDb(), db::RetryPolicy retries = {});

    // The header, read in one statement; nothing when there is no such row.
    // A failure names the kind letter of a row whose letter is no kind (a
    // row written by another program); nothing is read then.
    DocumentRead read(int key, Lock lock = Lock::None) const;
    // The shape of every header column, by name.
    QHash<QString, ColumnShape> headerShapes() const;
    // The lines in order: the booked ones of a booked document, the draft
    // ones of a draft, each with its totals as the money views give them.
    QList<DocumentLine> lines(int key, bool booked) const;
    // The totals of the lines (zero without lines).
    Totals totals(int key, bool booked) const;

    // Documents named by what names them outside the program: the first
    // one carrying the number (szlastr), 0 when none.
    int keyOfNumber(const QString& number) const;
    // Whether a document carries the number and a tax number whose first
    // eight digits are Tax8 (an invoice of that supplier entered already).
    bool hasNumberOfTaxpayer(const QString& number, const QString& tax8) const;
    // Whether a document read from the exchange file of ImportId exists.
    bool imported(int importId) const;
    // Whether another document modifies the one of Key (its original).
    bool modified(int key) const;

    // Reads for the windows, lists and outputs. Shown is the condition of a
    // list's rows as the list holds it (its values bound); the keys come in
    // the order each read names.

    // The first and last key of the documents issued (or, ByFulfilment,
    // fulfilled) in the period; 0 for none.
    KeyRange keysIssued(const QDate& from, const QDate& to, bool byFulfilment) const;
    // The first key of a document numbered First or later and the last of
    // one numbered from 1 up to Last, the kinds numbered when made (with
    // series of their own) left out; 0 for none. A failure names a kind
    // without its row in the kinds table (so do the kind-set reads below).
    Result<KeyRange> keysNumbered(int first, int last) const;
    // The lowest and highest running number of any document (0 without any).
    KeyRange numbersUsed() const;
    // The newest issue date of any document; invalid without documents.
    QDate lastIssued() const;
    // The key of the newest invoice (0 for none).
    int newestInvoice() const;
    // The key of the customer's newest document (0 for none).
    int newestOfCustomer(int customer) const;
    // The documents of Kind (its letter) that carry Number, newest first.
    QList<int> keysOfNumber(const QString& kind, int number) const;
    // The documents of the running numbers (ByKey: of the keys) given, in
    // key order, each with its number as printed.
    QList<DocumentRef> ofNumbers(const QList<qlonglong>& numbers, bool byKey) const;
    // The drafts among the shown rows, newest first.
    QList<int> draftsIn(const SqlCond& shown) const;
    // The booked invoices among the shown rows never printed, in key order;
    // Cheque: only those whose payment type pays by cheque (true) or not
    // (false); every one without it.
    QList<int> unprintedInvoicesIn(const SqlCond& shown, std::optional<bool> cheque) const;
    // The customers of the invoices among the shown rows numbered From to
    // To, in number order (a customer once for each invoice).
    QList<int> customersOfInvoicesIn(const SqlCond& shown, int from, int to) const;
    // The documents among the shown rows of the customers whose documents
    // go to the document store (Vestora), in key order.
    QList<DocumentRef> storeUploadsIn(const SqlCond& shown) const;
    // The documents of the day that go to the document store: booked ones of
    // the kinds stored once booked, any of the kinds stored in any state, of
    // the customers whose documents go there; in key order.
    QList<DocumentRef> storeUploadsOn(const QDate& day) const;
    // The offers and proformas still drafts issued before Cutoff, in key order.
    Result<QList<int>> expiredOffers(const QDate& cutoff) const;
    // The drafts of the last 30 days of the kinds booked the day they are issued.
    Result<int> recentSameDayDrafts() const;
    // One document still to be reported to the online service, picked at
    // random, with its report state; a modifying document only once the one
    // it modifies is reported. Nothing when none is waiting.
    std::optional<DocumentRef> nextToReport() const;
    // The document's currency as the bank statements name it (fn_szla_deviza);
    // nothing when there is no such document.
    std::optional<QString> bankCurrency(int key) const;
    // The warning text of the document (empty for none).
    QString warningText(int key) const;
    // The banks the documents name as the seller's, each once, in order.
    QStringList sellerBanks() const;
    // The names of the payment types in use and those on any document, each
    // once, in order.
    QStringList paymentTypeNames() const;
    // Whether the document is booked, read under a shared lock that holds
    // until the running unit of work ends.
    bool bookedLocked(int key) const;

    // A new draft with its lines in one transaction: the header from the
    // customer, the lines in one statement, the totals once and, for the
    // kinds numbered when made, the number last. Returns the new key.
    int create(const NewDocument& head, const QList<DocumentLine>& lines);
    // Appends lines after a draft's last one, in one transaction with one
    // statement, and recomputes its totals once. Returns the last line's
    // number.
    int appendLines(int key, const QList<DocumentLine>& lines);

    // Writes the record's columns of the header editor's set (a flag nobody
    // decided left as stored) of a draft (or of a kind whose dates stay
    // editable) over the change counter it was read with, recomputes the
    // totals and runs after() in the same unit of work.
    // Without recompute the stored totals are left alone (a booked document
    // whose dates stay editable). A failure when another workstation saved
    // or booked the header since it was read (nothing written).
    Result<void> saveHeader(const Document& d, const std::function<void()>& after = {},
                            bool recompute = true);
    // Writes the document's clauses while it, read locked in the same unit
    // of work, is a draft; a failure when it is booked or missing and
    // nothing was written.
    Result<void> saveClauses(int key, const DocumentClauses& clauses);

    void setLineText(int key, int line, LineText which, const QString& text);
    // The unit price, net or (gross) as the gross the user typed; the other
    // per-unit amounts follow from the line's rate.
    void setLinePrice(int key, int line, const Decimal& price, bool gross = false);
    void setLineQuantity(int key, int line, const Decimal& quantity);
    // Deletes a draft line; the later ones move up.
    void deleteLine(int key, int line);
    void swapLines(int key, int first, int second);
    // Reverse charge: header and draft lines without VAT, in one transaction.
    void setReverseCharge(int key, int vatCode);
    // The buyer's data from a customer (sp_setugyfel).
    void setCustomer(int key, int customer);
    // Currency and its multiplier; the totals follow (sp_setvat).
    void setCurrency(int key, const QString& currency, const Decimal& rate);
    // The stored totals from the lines.
    void recompute(int key);

    // A modifying document of an invoice kept elsewhere: its number, as the
    // first modification of it.
    void setExternalOriginal(int key, const QString& number);
    // The advance invoice that a deduction line settles.
    void setAdvanceLink(int key, int line, int advance);
    // A draft read from an exchange file: the file's identity (which a
    // second import of the same file finds) and the vehicle's plate number.
    void setImported(int key, int importId, const QString& plate);
    // The supplier's number of a received invoice.
    void setSupplierNumber(int key, const QString& number);
    // The issue date of a draft taken over from elsewhere (a downloaded invoice).
    void setIssued(int key, const QDate& date);
    // The online report: the document must be reported; its upload failed
    // and is to be repeated.
    void markForReport(int key);
    void markUploadFailed(int key);
    // The online report's state as the service answered: the parts it gave.
    void setReportState(int key, const ReportState& state, const QString& what);
    // The time of the last exchange about the document (pirelido).
    void markReportAsked(int key, const QString& what);
    // Marks the document sent without answer while the claim of its report is
    // still Jel's (sp_pirel_kuldes); false: the claim is gone.
    bool markReportSending(int key, const QString& jel, const QString& what);
    // The document's warning text (sp_figy); an empty text clears it.
    void setWarning(int key, const QString& text);

    // Stamps the time of a booking attempt.
    void stampBookingAttempt(int key);
    // Makes the counter row a draft will number from when it is booked, by a
    // statement of its own: called before a unit that books it.
    void prepareBooking(int key);
    // Books a draft (sp_konyveles): true when this call booked it, false
    // when it was booked already or is missing. Inside a running unit the
    // booking is part of that unit (committed or rolled back with it).
    bool book(int key);
    // Cancels a booked invoice in one transaction (sp_szlasztorno); the key
    // of its booked cancelling document.
    int cancel(int key, const QString& user);
    // A new draft from a document (sp_szlamasol); its key, 0 when the
    // source is missing.
    int copy(int key, const QString& kind, int n, const QString& user);

    // Fulfils a booked document (sp_teljesul): marks it fulfilled and makes
    // a draft of the kind from it, in one transaction; 0 when it was
    // fulfilled already and Again is false (another workstation was first).
    int fulfil(int key, const QString& kind, bool again, const QString& user);

    // Marks paid the open documents of the customer (-1: of every customer)
    // that an account statement would list and whose payments already
    // cover them: gross and paid total equal when rounded to the
    // currency's decimals (whole forints). Returns how many were marked.
    int settlePaidFlags(int customer);
    // The cash receipt voucher number of a paid document: its own, or the
    // next one from the locked counter (sp_penztarbiz).
    int voucherNumber(int key);

    // One draft invoice from the customer's documents of Kind that the
    // workstation marked for it (sp_szlakeszit_ossz): draft sources booked,
    // every source's lines, the sources fulfilled and unmarked, all in one
    // transaction on the locked sources. The new draft's key, or the user's
    // message of why none was made (nothing was written): nothing marked, a
    // marked source fulfilled or cancelled meanwhile elsewhere, or sources
    // of two currencies.
    Result<int> combine(int customer, const QString& workstation, DocKind kind,
                        const QString& user);

    // The data-only modifying document ("X") of a booked original invoice,
    // made in one transaction (sp_szlamodosit); its key.
    int makeDataCorrection(int invoice, const QString& user);
    // Records on a draft X document the corrected datum (code, name, the
    // correct value's first 99 characters) and the header values it changes,
    // in one transaction. A failure when the document is no longer open for
    // corrections (nothing written).
    Result<void> recordCorrection(int key, const Correction& correction);

    // The invoice of a customer's recurring rows due in the period ending on
    // End (sp_genrendszeres; Key -1: all of them in one document, else that
    // row alone), in the routine's one transaction; the new document's key,
    // 0 when nothing was due.
    int generateRecurring(int customer, const QString& kind, const QDate& end, const QString& user,
                          int key);

    // Cancels a document that is no invoice (received invoice, proforma,
    // offer, delivery note, voucher) in the routine's own transaction
    // (sp_bizsztorno).
    void cancelOther(int key);
    // The packaging data of a draft's lines (sp_szlasetcsom).
    void setPackaging(int key);
    // The document's delivery-note number, given in the routine's own
    // transaction (given once and kept; 0 when the document is missing).
    int deliveryNumber(int key);

    // What names the work in the message shown when the tries run out.
    // An offer or proforma past its date: its lines are moved to the booked
    // line table and it is closed as booked and cancelled, in one unit;
    // false when it was booked meanwhile or is missing (left alone).
    bool closeExpiredOffer(int key, const QString& what);
    // The count of printed copies (nyomtatva) grows by Copies (at least 1).
    void addPrints(int key, int copies, const QString& what);
    // The document was sent to its customer (kuldve).
    void markSent(int key, const QString& what);
    // The start-up repair of older rows: a booked forint document that
    // received a payment and has less than one forint of its gross open
    // counts as paid in full (penzfizetve = brutto). An unpaid small
    // document is left alone.
    void settleRoundingRemainders();
    // Payments (sp_kifizet): the state a payment starts from; a payment
    // (amount >= 0, at most the open amount is booked) or a withdrawal
    // (amount < 0, at most what was paid) in one transaction.
    std::optional<PaymentState> paymentState(int key) const;
    PaymentResult pay(int key, const Decimal& amount, const QDate& date, const QString& reference,
                      const QString& user);
    // The open amount of a customer's booked invoices in a currency that a
    // repayment pays.
    Decimal openDebt(int customer, const QString& currency) const;
    // One amount in a currency over the customer's open invoices in that
    // currency, in key order, each getting at most its open amount, all in
    // one transaction.
    RepaymentResult repayDebt(int customer, const QString& currency, const Decimal& amount,
                              const QDate& date, const QString& reference, const QString& user);

private:
    // The header of a new draft inside the running unit, or first starting
    // the unit's transaction on the server; its key.
    int createHeader(const NewDocument& head, bool startTransaction);
    // A new draft with its lines in one call of the server's, which starts
    // and commits its transaction.
    int createInOneCall(const NewDocument& head, const QList<DocumentLine>& lines);
    // Books inside the running unit (szla_konyvel, the counter row last).
    bool bookInUnit(int key);
    // The counter row of a kind's series, made by a statement of its own.
    void makeCounter(const QString& kind);
    // Writes the given columns of the header editor's set (any other is a
    // programming error) over the change counter the caller read, as
    // saveHeader does.
    Result<void> saveHeaderColumns(int key, int version,
                                   const QList<QPair<QString, QVariant>>& values,
                                   const std::function<void()>& after, bool recompute);
    // Writes the named columns of the row of Key in one statement the column
    // table builds (a name it lacks throws before anything is sent); Also and
    // Condition as db::updateStatement takes them, their values in Extra.
    // Runs inside the caller's unit; the count of rows it changed.
    int writeColumns(int key, const QList<QPair<QString, QVariant>>& values,
                     const QString& also = {}, const QString& condition = {},
                     const QList<QPair<QString, QVariant>>& extra = {}) const;
    // The same as a statement of its own, What naming it.
    void write(const QString& what, int key, const QList<QPair<QString, QVariant>>& values,
               const QString& also = {}, const QString& condition = {},
               const QList<QPair<QString, QVariant>>& extra = {});

    QSqlDatabase db_;
    db::RetryPolicy retries_;
    // Shared by copies of the store.
    std::shared_ptr<db::StatementCache> statements_;
};

} // namespace docdata
