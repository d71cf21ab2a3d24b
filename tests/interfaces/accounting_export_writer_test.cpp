// The delimited writer of the accounting exports, streamed from a connection
// of its own: the header, the row numbers, the left-out columns, a bound
// value, NULL, a date, an exact decimal and the characters the format cannot
// carry, byte for byte in Windows-1250 with CR LF; and the Novitax invoice
// line of a booked invoice.
#include "interfaces/Konyveles.h"
#include "tests/support/ExchangeFileFixture.h"

#include "foundation/db/KozosDB.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KonyvelesTest = DemoDbTest;

TEST_F(KonyvelesTest, TheWriterStreamsEveryRowInItsByteFormat) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ki.csv");
    const Result<qint64> rows = konyvelesFajl(
        "SELECT 1 AS sorrend, ? AS kulcs, DATE('2026-03-09') AS nap, NULL AS ures, ? AS szoveg, "
        "CAST(12.3456 AS DECIMAL(15,6)) AS ar UNION ALL SELECT 2, 8, DATE('2026-12-31'), NULL, "
        "'x', CAST(-0.5 AS DECIMAL(15,6)) ORDER BY sorrend",
        {7, QString::fromUtf8("ő;x|y\nz'")}, path, QLatin1Char('|'), {"kulcs", "sorrend"}, true,
        true);
    EXPECT_EQ(rows.valueOr(-1), 2);
    // Worked by hand: ";" becomes ",", the separator and the line break a
    // space, "ő" is 0xF5 in Windows-1250; dates as "yyyy.mm.dd"; the
    // decimals as the server holds them; NULL empty.
    const QByteArray expected = "nap|ures|szoveg|ar|\r\n"
                                "1|2026.03.09||\xF5,x y z'|12.345600|\r\n"
                                "2|2026.12.31||x|-0.500000|\r\n";
    EXPECT_EQ(exports::readFileBytes(path), expected);
}

TEST_F(KonyvelesTest, NovitaxLineOfABookedInvoice) {
    const int customer = exports::makeCustomer(QString::fromUtf8("Tőke; és Társa Kft."), "1111",
                                               "Budapest", "Fő", "12345678-2-41");
    const int key = exports::makeBookedDocument(
        DocKind::Invoice, customer,
        {exports::documentLine("A4-80", "Papír", "2", "1000", 1)}); // 27 %
    const QString number = sqlStr("SELECT szlastr FROM szla WHERE szla = ?", {key}, QString());
    const QDate issued =
        sqlRows("SELECT dat_kiadva FROM szla WHERE szla = ?", {key}).first().value(0).toDate();
    const QDate due =
        sqlRows("SELECT dat_fizhat FROM szla WHERE szla = ?", {key}).first().value(0).toDate();
    QTemporaryDir dir;
    const QString path = dir.filePath("novitax.csv");
    ASSERT_TRUE(novitaxSzamlak(issued, issued, path).valueOr(false));
    const auto day = [](const QDate& d) { return d.toString("yyyy.MM.dd").toLatin1(); };
    // 2 × 1000 Ft net, 27 % VAT: 540 Ft, gross 2540 Ft.
    const QByteArray line = number.toLatin1() + ';' + day(issued) + ';' + day(due) + ';' +
                            QByteArray::number(customer) +
                            ";T\xF5ke, \xE9s T\xE1rsa Kft.;12345678-2-41;2000.00;540.00;2540.00;"
                            "HUF;" +
                            day(issued) + ";\r\n";
    const QByteArray file = exports::readFileBytes(path);
    EXPECT_TRUE(file.contains(line)) << file.toStdString();
}

} // namespace
