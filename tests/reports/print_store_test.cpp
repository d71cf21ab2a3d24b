// The print data unit against the server: values travel bound (hostile text
// and bytes arrive as they were), a missing row reads as empty, and the PDF
// copy keeps one row per document.
#include "documents/Kozos.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/settings/Beall.h"
#include "reports/data/PrintStore.h"
#include "reports/engine/DataSource.h"
#include "tests/support/DocumentSettingsFixture.h"
#include "tests/support/ResultValue.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The tests work on the fixture's document doc_ for customer 1; doc_ + 1000 stands for a document
// that does not exist.
class PrintStoreTest : public DraftInvoiceTest {
protected:
    // Writes a customer column with a bound value, the way no code under
    // test does it.
    static void setCustomer(const char* column, const QVariant& value) {
        QSqlQuery q(mainDb());
        // Only the column name is pasted into the statement, and callers pass fixed names, while
        // the value goes through the placeholder.
        execBound(
            q,
            QStringLiteral("UPDATE ugyfel SET %1 = ? WHERE ugyfel = 1").arg(QLatin1String(column)),
            {value});
    }
    // Reads the copy back as raw bytes, so a quote, backslash or NUL compares byte for byte with
    // what was stored.
    static QByteArray storedPdf(int szla) {
        return testdb::valueOf(mainDb(), QStringLiteral("SELECT pdf FROM szla_pdf WHERE szla = ?"),
                               {szla})
            .toByteArray();
    }
    // The store keeps no document of its own: every call names the document it reads or writes.
    printdata::PrintStore store;
};

TEST_F(PrintStoreTest, CustomerAddressAndLanguageArriveAsWritten) {
    // A quote pair with a comment marker, an attempted second statement, accented UTF-8 and the
    // empty string must each read back unchanged.
    const char* addresses[] = {
        "o'brien\"--;@pelda.hu",
        "x'); DELETE FROM szla; --@pelda.hu",
        "árvíztűrő.tükörfúrógép@pelda.hu",
        "",
    };
    for (const char* a : addresses) {
        // Names the address in any failure inside this pass of the loop.
        SCOPED_TRACE(a);
        setCustomer("emil", QString::fromUtf8(a));
        EXPECT_EQ(store.customerEmail(doc_), QString::fromUtf8(a));
    }
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE szla = ?"), {doc_}, 0), 1)
        << "the document survived the hostile address";
    setCustomer("nyelv", 3);
    EXPECT_EQ(store.customerLanguage(doc_), 3);
    // No such document: nothing to read.
    EXPECT_EQ(store.customerEmail(doc_ + 1000), QString());
    // A missing document reads as language 0 rather than failing.
    EXPECT_EQ(store.customerLanguage(doc_ + 1000), 0);
}

TEST_F(PrintStoreTest, HeaderColumnsAndTheSentMark) {
    // valueOr gives "(hiba)" only when the read fails, so the empty string for a missing document
    // below means "no row", not an error.
    EXPECT_EQ(store.kind(doc_).valueOr(QStringLiteral("(hiba)")), QStringLiteral("S"));
    EXPECT_EQ(store.booked(doc_), QStringLiteral("N"));
    EXPECT_EQ(store.cancelled(doc_), QStringLiteral("N"));
    EXPECT_EQ(store.kind(doc_ + 1000).valueOr(QStringLiteral("(hiba)")), QString());
    EXPECT_EQ(store.booked(doc_ + 1000), QString());
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT kuldve FROM szla WHERE szla = ?"), {doc_}, "?"),
              QStringLiteral("N"));
    // Sets kuldve from "N" to "I" on this document only.
    store.markSent(doc_);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT kuldve FROM szla WHERE szla = ?"), {doc_}, "?"),
              QStringLiteral("I"));
}

TEST_F(PrintStoreTest, PrintCountAndPaymentType) {
    EXPECT_EQ(store.printCount(doc_), 0);
    // A count of none still counts one print.
    const std::pair<int, int> steps[] = {{0, 1}, {1, 2}, {3, 5}, {-2, 6}};
    for (const auto& [copies, total] : steps) {
        store.addPrints(doc_, copies);
        EXPECT_EQ(store.printCount(doc_), total) << copies;
    }
    EXPECT_EQ(store.printCount(doc_ + 1000), 0);

    sqlExec(QStringLiteral("UPDATE szla SET fiztip = 1 WHERE szla = ?"), {doc_});
    EXPECT_EQ(store.paymentType(doc_), 1);
    // An unknown document gives -1, and chequePayment(-1) then reads as false.
    EXPECT_EQ(store.paymentType(doc_ + 1000), -1);
    sqlExec(QStringLiteral("UPDATE fiztip SET csekkes = 'I' WHERE fiztip = 1;"));
    EXPECT_TRUE(store.chequePayment(1));
    sqlExec(QStringLiteral("UPDATE fiztip SET csekkes = 'N' WHERE fiztip = 1;"));
    EXPECT_FALSE(store.chequePayment(1));
    EXPECT_FALSE(store.chequePayment(-1));

    // The customer's newest document is the one just made.
    EXPECT_EQ(store.newestDocumentOf(1), doc_);
    // A newer document for customer 1 must take over as the newest.
    const int later = szlaLetrehoz(QStringLiteral("S"), 1, false);
    EXPECT_EQ(store.newestDocumentOf(1), later);
    // A customer with no documents gives 0.
    EXPECT_EQ(store.newestDocumentOf(987654), 0);
}

TEST_F(PrintStoreTest, SerialNumbersLineByLine) {
    EXPECT_FALSE(store.hasSerialNumbers(doc_));
    EXPECT_EQ(store.serialNumbers(doc_)->rowCount(), 0);
    // The rows go in out of line order. The doubled quote is SQL escaping, so the stored value is
    // SN-'9.
    sqlExec(QStringLiteral("INSERT INTO szla_sor_gyszam (szla, sor, gyszam) VALUES (?, 2, "
                           "'SN-''9'), (?, 1, 'SN-1'), (?, 2, 'SN-2')"),
            {doc_, doc_, doc_});
    EXPECT_TRUE(store.hasSerialNumbers(doc_));
    EXPECT_FALSE(store.hasSerialNumbers(doc_ + 1000));
    const auto t = store.serialNumbers(doc_);
    ASSERT_EQ(t->rowCount(), 3);
    // By line, then in the order they were written.
    const std::pair<int, const char*> expected[] = {{1, "SN-1"}, {2, "SN-'9"}, {2, "SN-2"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->value(i, QStringLiteral("sor")).toInt(), expected[i].first) << i;
        EXPECT_EQ(t->value(i, QStringLiteral("gyszam")).toString(),
                  QString::fromLatin1(expected[i].second))
            << i;
    }
}

TEST_F(PrintStoreTest, PdfCopyIsOneRowThatTheNewestReplaces) {
    // Bytes a pasted statement would break on: a quote, a backslash, a NUL.
    const QByteArray first("%PDF-1.4 '\\\0 first", 19);
    const QByteArray second("%PDF-1.7 second");
    store.storePdf(doc_, first);
    EXPECT_EQ(storedPdf(doc_), first);
    store.storePdf(doc_, second);
    EXPECT_EQ(storedPdf(doc_), second);
    // Replacing the copy must not add a second row for the document.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla_pdf WHERE szla = ?"), {doc_}, 0), 1);
    // An empty array also replaces the stored copy.
    store.storePdf(doc_, QByteArray());
    EXPECT_EQ(storedPdf(doc_), QByteArray());
}

} // namespace
