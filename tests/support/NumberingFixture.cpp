// Helpers of the numbering tests: fixtures, parallel workstations, expected texts.
#include "tests/support/NumberingFixture.h"
#include "tests/support/TestDb.h"

#include "documents/Kozos.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/SqlError.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

namespace numbering {

// Every other field keeps DocumentLine's defaults, so the price counts as net unless the caller
// sets grossPrice afterwards, as mixedLines does.
docdata::DocumentLine bookingLine(const QString& item, int qty, int price) {
    docdata::DocumentLine l;
    l.item = item;
    l.quantity = Decimal(qty);
    l.unitPrice = Decimal(price);
    return l;
}

docdata::NewDocument newDocument(DocKind kind, int customer) {
    docdata::NewDocument h;
    h.kind = kind;
    h.customer = customer;
    h.user = QStringLiteral("teszt");
    return h;
}

// A failed booking is recorded as a test failure, with the key streamed into the message, but the
// key is still returned so the test can go on and report more.
int bookedDocument(docdata::DocumentStore& store, const docdata::NewDocument& head,
                   const QList<docdata::DocumentLine>& lines) {
    const int key = store.create(head, lines);
    EXPECT_TRUE(store.book(key)) << key;
    return key;
}

// The store is a local default-constructed one and is discarded once the document is booked.
int bookedDocument(const docdata::NewDocument& head, const QList<docdata::DocumentLine>& lines) {
    docdata::DocumentStore store;
    return bookedDocument(store, head, lines);
}

void alapadatok() {
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
        "adoszam, maganszemely, fiztip) VALUES (1, 'Alfa Kft', 'HU', '1011', 'Budapest', "
        "'Fő utca 1', '12345678-2-41', 'N', 2);"));
    sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, netto) "
                           "VALUES ('A1', 'Alma', 1, 27, 1000), ('HIBA', 'Hibás', 1, 27, 10);"));
    // The trigger signals SQLSTATE 45000 with the text 'teszt hiba' for any szla_sor row whose
    // item is HIBA, so only the insert of that row fails and the rest of the booking's work must
    // be rolled back by the routine.
    testdb::adminExec(QStringLiteral(
        "CREATE TRIGGER teszt_hibas_sor BEFORE INSERT ON szla_sor FOR EACH ROW BEGIN "
        "IF NEW.cikkszam = 'HIBA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'teszt hiba'; "
        "END IF; END"));
}

void mixedCustomersAndItems() {
    sqlExec(QStringLiteral(
        "INSERT INTO ugyfel (ugyfel, ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
        "adoszam, maganszemely, fiztip, vat) VALUES (2, 'Béta GmbH', 'AT', '1010', 'Wien', "
        "'Ring 1', '', 'N', 2, 'EUR'), (3, 'Gamma Bt', 'HU', '6720', 'Szeged', 'Kárász u. "
        "2', '', 'N', 1, '');"));
    sqlExec(QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, afakod, afakulcs, "
                           "netto) VALUES ('M1', 'Mentes', 6, 0, 500), "
                           "('F1', 'Fordított', 21, 0, 800);"));
}

QList<docdata::DocumentLine> mixedLines() {
    docdata::DocumentLine net = bookingLine(QStringLiteral("A1"), 3, 0);
    // bookingLine takes whole units only, so the price is set afterwards: 33333 units at two
    // decimals is 333.33.
    net.unitPrice = Decimal::fromUnits(33333, 2);
    docdata::DocumentLine gross = bookingLine(QStringLiteral("A1"), 1, 1000);
    gross.grossPrice = true;
    return {net, gross, bookingLine(QStringLiteral("M1"), 2, 500),
            bookingLine(QStringLiteral("F1"), 1, 800)};
}

int piszkozat(const QString& tip, const QString& cikkszam) {
    // For J, W and X the following UPDATE binds the key twice, so draft 17 names KULSO-17 as its
    // original and no two drafts share one.
    const int k = szlaLetrehoz(tip, 1, false);
    szlaSorHozza(k, 0, cikkszam, QString(), QStringLiteral("N"), 2, 1000, 0, QString());
    // A modifying document names the invoice it modifies (here one kept
    // elsewhere, a different one for each).
    if (tip == QLatin1String("J") || tip == QLatin1String("W") || tip == QLatin1String("X"))
        sqlExec(QStringLiteral("UPDATE szla SET elozmenynelkul = 'I', eredetistr = "
                               "CONCAT('KULSO-', ?) WHERE szla = ?"),
                {k, k});
    return k;
}

int hivas(QSqlDatabase& db, const QString& sql, const QVariantList& values, QStringList& hibak) {
    QSqlQuery q(db);
    qsizetype variables = 0;
    try {
        // The count execRows returns is kept for clearRowValues, which runs only after the results
        // are drained and the query is cleared.
        variables = execRows(db, q, sql, values, QString());
    } catch (const SqlError& e) {
        // The text starts with the server's error number and a space, the form hivasUjra's test on
        // "1205 " relies on.
        hibak << QString::number(e.number()) + QStringLiteral(" ") + e.message();
        return -1;
    }
    // An empty result gives 0, so -1 comes only from an error.
    const int v = q.next() ? q.value(0).toInt() : 0;
    // A CALL's trailing status result must be read before the next call.
    while (q.nextResult()) {
    }
    q.clear();
    clearRowValues(db, variables);
    return v;
}

int hivasUjra(QSqlDatabase& db, const QString& sql, const QVariantList& values,
              QStringList& hibak) {
    QElapsedTimer ido;
    ido.start();
    for (;;) {
        QStringList hiba;
        const int v = hivas(db, sql, values, hiba);
        if (hiba.isEmpty())
            return v;
        // Only a lone 1205 is made again; any other number, or more than one error, ends the loop.
        // There is no sleep, since each attempt already waits out the server's lock wait.
        const bool varakozas = hiba.size() == 1 && hiba.first().startsWith(QStringLiteral("1205 "));
        // The budget is checked after each failed attempt, so the last one may start just before
        // two minutes and end after; earlier 1205 texts are dropped with their local list.
        if (!varakozas || ido.elapsed() >= 120000) {
            hibak << hiba;
            return -1;
        }
    }
}

QStringList parhuzamosan(const ConnParams& params, int n,
                         const std::function<void(int, QSqlDatabase&, QStringList&)>& munka) {
    std::mutex m;
    QStringList osszes;
    std::atomic<int> kesz{0};
    std::atomic<bool> indul{false};
    std::vector<std::unique_ptr<QThread>> szalak;
    for (int i = 0; i < n; ++i) {
        // The lambda captures m, osszes, kesz and indul by reference; they outlive the threads
        // because every thread is waited for before return.
        szalak.emplace_back(QThread::create([&, i] {
            // Thread id and index make the connection name unique among the threads running at
            // once.
            const QString nev = QStringLiteral("munka_%1_%2")
                                    .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
                                    .arg(i);
            QStringList hibak;
            {
                // db lives in this block so that no QSqlDatabase object remains when
                // removeDatabase runs.
                QSqlDatabase db = openNamedConnection(nev, params);
                // The main thread waits until kesz reaches n before setting indul, so no munka
                // starts before every connection is open.
                ++kesz;
                while (!indul.load())
                    QThread::yieldCurrentThread();
                munka(i, db, hibak);
                db.close();
            }
            QSqlDatabase::removeDatabase(nev);
            std::lock_guard<std::mutex> l(m);
            // Errors are appended under the mutex, in the order the threads finish.
            osszes << hibak;
        }));
        szalak.back()->start();
    }
    while (kesz.load() < n)
        QThread::msleep(1);
    indul = true;
    for (auto& t : szalak)
        t->wait();
    return osszes;
}

QStringList szovegek(const QString& elotag, int first, int last, int width) {
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << elotag + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

QStringList szamok(const QString& where, const QVariantList& values) {
    QStringList out;
    // Where is pasted inside parentheses, so an OR in it stays bound to the non-empty szlastr
    // test; the order is by text, not by number.
    for (const QSqlRecord& r :
         sqlRows(QStringLiteral("SELECT szlastr FROM szla WHERE szlastr <> '' AND (") + where +
                     QStringLiteral(") ORDER BY szlastr"),
                 values))
        out << r.value(0).toString();
    return out;
}

QStringList nemNovekvoSorozatok() {
    QSqlQuery q(mainDb());
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT szlastr, szlaszam, dat_kiadva FROM szla WHERE szlastr <> '' ORDER BY szla")));
    QMap<QString, QList<std::pair<int, QDate>>> sorozatok;
    while (q.next()) {
        const QString str = q.value(0).toString();
        const int szam = q.value(1).toInt();
        // The series is the text up to and including its last slash, e.g. "A/B/000012" gives
        // "A/B/"; a text without a slash gives the empty series.
        const QString sorozat = str.left(str.lastIndexOf(QLatin1Char('/')) + 1);
        sorozatok[sorozat] << std::make_pair(szam, q.value(2).toDate());
    }
    QStringList rossz;
    for (auto it = sorozatok.begin(); it != sorozatok.end(); ++it) {
        auto lista = it.value();
        std::sort(lista.begin(), lista.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // A series is listed once for each drop in date, so it may appear more than once.
        for (int i = 1; i < lista.size(); ++i)
            if (lista[i].second < lista[i - 1].second)
                rossz << it.key();
    }
    return rossz;
}

int yearNow() {
    // Gives 0 when the query returns nothing.
    return sqlInt(QStringLiteral("SELECT YEAR(CURDATE());"), 0);
}

} // namespace numbering
