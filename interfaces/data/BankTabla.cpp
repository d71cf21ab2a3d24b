// The bank statement lines' table: loading once, matching, and the bookings made from a line.
#include "interfaces/data/BankTabla.h"

#include "documents/data/DocumentStore.h"
#include "master_data/data/Ugyfel.h"

#include <QSqlRecord>
#include <functional>

namespace interfacesdata {

using namespace masterdata;

// Built once, on the first call, and shared by every store after that. The key column is filled in
// by the database on insert (KeyKind::Auto).
const Table<BankTetel>& bankTablaTable() {
    static const Table<BankTetel> table(
        QStringLiteral("banktabla"),
        {intColumn<BankTetel>("banktabla", &BankTetel::banktabla, KeyKind::Auto),
         dateColumn<BankTetel>("erteknap", &BankTetel::erteknap),
         textColumn<BankTetel>("ugyfel_nev", &BankTetel::ugyfel_nev),
         textColumn<BankTetel>("bankszamla", &BankTetel::bankszamla),
         numberColumn<BankTetel>("osszeg", &BankTetel::osszeg),
         textColumn<BankTetel>("megjegyzes", &BankTetel::megjegyzes),
         textColumn<BankTetel>("eredetimegjegyzes", &BankTetel::eredetimegjegyzes),
         textColumn<BankTetel>("filenev", &BankTetel::filenev),
         textColumn<BankTetel>("lehet", &BankTetel::lehet),
         textColumn<BankTetel>("sikeres", &BankTetel::sikeres),
         intColumn<BankTetel>("ugyfel", &BankTetel::ugyfel),
         textColumn<BankTetel>("sugyfel_nev", &BankTetel::sugyfel_nev),
         textColumn<BankTetel>("terheles", &BankTetel::terheles),
         textColumn<BankTetel>("tipus", &BankTetel::tipus),
         textColumn<BankTetel>("megjegyzes2", &BankTetel::megjegyzes2),
         intColumn<BankTetel>("szla", &BankTetel::szla),
         textColumn<BankTetel>("egyezes", &BankTetel::egyezes),
         textColumn<BankTetel>("deviza", &BankTetel::deviza)});
    return table;
}

namespace {

// The line read and locked inside the running unit; nothing when it is gone.
std::optional<BankTetel> lockLine(const QSqlDatabase& db, int line) {
    // FOR UPDATE holds a lock on the row until the enclosing unit ends, so two bookings or splits
    // of the same line wait for each other instead of both reading the old amount. The key is
    // bound under the name banktabla.
    QSqlQuery q = runBound(db, bankTablaTable().selectSql() + QStringLiteral(" FOR UPDATE"),
                           {{QStringLiteral("banktabla"), line}});
    if (!q.next())
        return std::nullopt;
    return bankTablaTable().fromRecord(q.record());
}

void deleteSettled(const QSqlDatabase& db) {
    // Removes every line already marked settled ('I'), whoever loaded it.
    runBound(db, QStringLiteral("DELETE FROM banktabla WHERE sikeres = 'I'"), {});
}

// The line after a booking: what is left, settled when nothing is.
void setLeft(const QSqlDatabase& db, int line, const Decimal& left) {
    // Left is bound twice, under two names, so each placeholder has its own value. The amount goes
    // in as text to keep the decimal exact. Example: left 0 or below gives 'I'; left 1500 gives
    // 'N'. The proposed invoice is cleared either way.
    runBound(db,
             QStringLiteral("UPDATE banktabla SET osszeg = :o, szla = 0, sikeres = IF(:o2 <= 0, "
                            "'I', 'N') WHERE banktabla = :b"),
             {{QStringLiteral("o"), left.toString()},
              {QStringLiteral("o2"), left.toString()},
              {QStringLiteral("b"), line}});
}

} // namespace

BankBetoltes BankTablaStore::load(const QList<BankKivonatSor>& lines) const {
    BankBetoltes r;
    db::runTransaction(
        QStringLiteral("a bankkivonat betöltése"),
        [&] {
            // The counts start over at the beginning of the unit, so a rerun of the unit by the
            // guard does not count a line twice.
            r = BankBetoltes();
            // Settled lines are dropped in the same unit as the new lines are added. A failed load
            // therefore leaves them in place.
            deleteSettled(db());
            for (const BankKivonatSor& l : lines) {
                // The fingerprint first: a line loaded before (by this or
                // another workstation, from this or another file) is not
                // added again.
                QSqlQuery seen = runBound(
                    db(),
                    QStringLiteral("INSERT IGNORE INTO banksor (lenyomat, filenev, sor) VALUES "
                                   "(:l, :f, :s)"),
                    {{QStringLiteral("l"), l.lenyomat},
                     {QStringLiteral("f"), l.tetel.filenev.left(255)},
                     {QStringLiteral("s"), l.sor}});
                // When the fingerprint's row already exists, the ignored insert affects no row,
                // and the statement line is only counted as loaded before.
                if (seen.numRowsAffected() <= 0) {
                    ++r.korabban;
                    continue;
                }
                BankTetel t = l.tetel;
                // Key 0 lets insertIn take a new key. The key it gives is then written next to the
                // fingerprint.
                t.banktabla = 0;
                insertIn(t);
                runBound(db(),
                         QStringLiteral("UPDATE banksor SET banktabla = :b WHERE lenyomat = :l"),
                         {{QStringLiteral("b"), t.banktabla}, {QStringLiteral("l"), l.lenyomat}});
                ++r.betoltve;
            }
        },
        db());
    // The matching runs in its own unit after the load has committed, so a failed matching does
    // not undo the loaded lines.
    match();
    return r;
}

void BankTablaStore::match() const {
    db::runTransaction(
        QStringLiteral("a banki tételek párosítása"),
        [&] { runBound(db(), QStringLiteral("CALL sp_banktablaellenor()"), {}); }, db());
}

void BankTablaStore::dropSettled() const {
    db::runTransaction(
        QStringLiteral("a rendezett banki tételek törlése"), [&] { deleteSettled(db()); }, db());
    match();
}

void BankTablaStore::setCustomer(int line, int customer, const QString& customerName) const {
    db::runTransaction(
        QStringLiteral("a banki tétel ügyfelének megadása"),
        [&] {
            // A line that is gone does nothing here, but the matching below still runs.
            const std::optional<BankTetel> t = lockLine(db(), line);
            if (!t)
                return;
            // The customer's bank account is only set when the line carries one, so an empty
            // account never overwrites the customer's.
            if (!t->bankszamla.isEmpty())
                UgyfelStore(db()).setBankAccount(customer, t->bankszamla);
            // Marks the line as possible ('I') and hand-matched, and drops any proposed invoice.
            // The name is cut to 100 characters.
            runBound(db(),
                     QStringLiteral("UPDATE banktabla SET ugyfel = :u, sugyfel_nev = :n, lehet = "
                                    "'I', szla = 0, egyezes = 'Kézi' WHERE banktabla = :b"),
                     {{QStringLiteral("u"), customer},
                      {QStringLiteral("n"), customerName.left(100)},
                      {QStringLiteral("b"), line}});
        },
        db());
    match();
}

namespace {

// One booking from a line, in one unit on the locked line: Book gets the
// line (its amount above 0) and fills in what it booked and what is left.
BankKonyveles bookFrom(const QSqlDatabase& db, int line, const QString& what,
                       const std::function<void(const BankTetel&, BankKonyveles&)>& book) {
    return db::runTransactionValue(
        what,
        [&] {
            BankKonyveles k;
            const std::optional<BankTetel> t = lockLine(db, line);
            if (!t) {
                k.megvan = false;
                return k;
            }
            // Remaining starts as the line's whole amount. A line with nothing left, or a booking
            // that returns early, reports the amount unchanged and books nothing.
            k.maradt = t->osszeg;
            // The booking runs in the same unit as the lock, so the payment and the lowered line
            // commit or fail together.
            if (t->osszeg > Decimal())
                book(*t, k);
            return k;
        },
        db);
}

} // namespace

BankKonyveles BankTablaStore::payInvoice(int line, int document, const QString& user) const {
    const BankKonyveles r =
        bookFrom(db(), line, QStringLiteral("a banki tétel kifizetése"),
                 [&](const BankTetel& t, BankKonyveles& k) {
                     // Never a payment in one currency booked as another.
                     const QString currency =
                         docdata::DocumentStore(db()).bankCurrency(document).value_or(t.deviza);
                     // A document that names no currency takes the line's own, so it is not
                     // refused. When the currencies differ, nothing is booked and the line is
                     // untouched.
                     if (currency != t.deviza) {
                         k.elteroDeviza = currency;
                         return;
                     }
                     // The routine books at most the document's balance as it stands
                     // now; the rest stays on the line.
                     const docdata::PaymentResult p = docdata::DocumentStore(db()).pay(
                         document, t.osszeg, t.erteknap.value_or(QDate()), QString(), user);
                     k.kifizetve = p.recorded;
                     // Example: a line of 10000 on a document whose balance is 6000 records 6000.
                     // The line is left at 10000 − 6000 = 4000, still open ('N'), and not used up.
                     k.maradt = t.osszeg - p.recorded;
                     if (!p.recorded.isZero())
                         k.szamlak << document;
                     k.elfogyott = k.maradt <= Decimal();
                     setLeft(db(), line, k.maradt);
                 });
    match();
    return r;
}

BankKonyveles BankTablaStore::repay(int line, const QString& user) const {
    const BankKonyveles r =
        bookFrom(db(), line, QStringLiteral("a banki tételből törlesztés"),
                 [&](const BankTetel& t, BankKonyveles& k) {
                     // Without a customer on the line there is nothing to repay. Remaining stays
                     // the whole amount, and the line is unchanged.
                     if (t.ugyfel <= 0)
                         return;
                     const docdata::RepaymentResult p = docdata::DocumentStore(db()).repayDebt(
                         t.ugyfel, t.deviza, t.osszeg, t.erteknap.value_or(QDate()),
                         QStringLiteral("OTP file"), user);
                     k.kifizetve = p.recorded;
                     k.szamlak = p.documents;
                     k.maradt = p.rest;
                     k.elfogyott = p.rest <= Decimal();
                     // A used-up line is deleted outright rather than kept as settled. Otherwise
                     // it keeps the rest, as a partial payment does.
                     if (k.elfogyott)
                         remove(line);
                     else
                         setLeft(db(), line, k.maradt);
                 });
    match();
    return r;
}

bool BankTablaStore::split(int line, const Decimal& amount) const {
    bool done = false;
    db::runTransaction(
        QStringLiteral("a banki tétel bontása"),
        [&] {
            // Reset at the start of the unit, so only the last run of the unit decides the result.
            done = false;
            std::optional<BankTetel> t = lockLine(db(), line);
            // The amount must leave something on both lines. Example: on a line of 5000, a split
            // of 2000 gives 3000 and 2000, while 0, 5000 or 6000 is refused.
            if (!t || amount <= Decimal() || amount >= t->osszeg)
                return;
            // The subtraction is done on the stored, locked value.
            runBound(db(),
                     QStringLiteral("UPDATE banktabla SET osszeg = osszeg - :v WHERE banktabla = "
                                    ":b"),
                     {{QStringLiteral("v"), amount.toString()}, {QStringLiteral("b"), line}});
            // The new line copies every field of the old one, including its customer, proposed
            // invoice and settled mark. Only the key and the amount differ. No matching runs
            // afterwards.
            BankTetel copy = *t;
            copy.banktabla = 0;
            copy.osszeg = amount;
            insertIn(copy);
            done = true;
        },
        db());
    return done;
}

Decimal BankTablaStore::total() const {
    QSqlQuery q =
        runBound(db(), QStringLiteral("SELECT COALESCE(SUM(osszeg), 0) FROM banktabla"), {});
    // Sums every row, including settled lines not dropped yet. An empty table gives 0.
    return q.next() ? Decimal::fromVariant(q.value(0)) : Decimal();
}

} // namespace interfacesdata
