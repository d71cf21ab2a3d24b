// The accounting exports opened through their menu commands: the three Kulcs-Soft files and
// the two Novitax files, byte for byte in Windows-1250 with CR LF, a buyer name with a
// semicolon, a bar, quotes, "Ő" and "€" among them.

#include "interfaces/Konyveles.h"
#include "tests/interfaces/exports_seged.h"
#include "tests/main_window/mainroad_mainwin_seged.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>

namespace {

// Fixture: SetUp books one invoice, runWindow drives an export window, and the tests compare the
// files it writes with bytes built from number, day and customer.
class AccountingMenuTest : public MainwinDemoTest {
protected:
    // A booked invoice issued today, fulfilled on 1 December and due on 9
    // December: 2 x 1 000 at 27 % (540 VAT) and 3 x 100 at 5 % (15 VAT).
    void SetUp() override {
        MainwinDemoTest::SetUp();
        // The value returned here is stored as the customer key; the Novitax test expects this
        // same number as the customer column in both files.
        customer = exports::Customer(QStringLiteral("Kovács \"Ő\"; Társa|Bt. €"),
                                     QStringLiteral("1011"), QStringLiteral("Budapest"),
                                     QStringLiteral("Fő"), QStringLiteral("12345676-2-41"));
        docdata::DocumentStore store;
        docdata::NewDocument head;
        head.kind = QStringLiteral("S");
        head.customer = customer;
        head.user = QStringLiteral("teszt");
        // The line totals add up to the header sums the tests expect: net 2000 + 300 = 2300, VAT
        // 540 + 15 = 555, gross 2855.
        key = store.create(
            head, {exports::Line(QStringLiteral("A4-80"), QStringLiteral("Papír"), "2", "1000", 1),
                   exports::Line(QStringLiteral("A4-80"), QStringLiteral("Könyv"), "3", "100", 3)});
        const auto d = store.read(key);
        // saveHeader takes the version just read, and the new dates are saved before booking, so
        // the booked invoice carries them.
        ASSERT_EQ(store.saveHeader(key, d->version,
                                   {{QStringLiteral("dat_szallhat"), QDate(2026, 12, 1)},
                                    {QStringLiteral("dat_fizhat"), QDate(2026, 12, 9)}}),
                  docdata::SaveResult::Saved);
        // Booking is prepared first, then booked; the number and the issue date are read only
        // after booking.
        store.prepareBooking(key);
        ASSERT_TRUE(store.book(key));
        const auto booked = store.read(key);
        // number and day are kept as Latin-1 bytes so they can be joined directly into the
        // expected file contents.
        number = booked->numberText.toLatin1();
        today = booked->issued;
        // The issue date uses the same yyyy.MM.dd form the exports write, e.g. 2026.12.01.
        day = today.toString(QStringLiteral("yyyy.MM.dd")).toLatin1();
    }
    // Runs the window of Action: sets its period to today, presses
    // "Legyűjtés" and answers each save dialog with the next of Files.
    void runWindow(const char* action, const QStringList& files) {
        // The handler is registered before the trigger because the window is modal and the trigger
        // returns only after it closes.
        OnNextModal([this, files](QWidget* w) {
            for (auto* d : w->findChildren<QDateEdit*>())
                d->setDate(today);
            // The save dialogs open during the click, so their handlers have to be queued before
            // the button is pressed.
            answer(files, 0);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("bLegyujtes")),
                              Qt::LeftButton);
            // Rejecting closes the export window once collection has finished, which lets trigger
            // return.
            qobject_cast<QDialog*>(w)->reject();
        });
        QAction* a = menuAction(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    // Each handler queues the next file before pressing Save, so a dialog that opens while this
    // one is being answered finds its handler. Once the files run out, nothing more is queued.
    static void answer(const QStringList& files, int i) {
        if (i >= files.size())
            return;
        OnNextModal([files, i](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            answer(files, i + 1);
            fd->selectFile(files[i]);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    int customer = 0;
    int key = 0;
    QByteArray number, day;
    QDate today;
};

} // namespace

TEST_F(AccountingMenuTest, KulcsSoftFilesAreByteExact) {
    start();
    const QString path = dir.filePath("kulcs.csv");
    runWindow("aKulcs", {path});
    EXPECT_EQ(sink.lastText(), QStringLiteral("Export kész: ") + path);
    // The name: ";" becomes ",", the separator "|" a space.
    EXPECT_EQ(exports::ReadAll(path),
              number + "|" + day +
                  "|2026.12.01|2026.12.09|Kov\xe1"
                  "cs \"\xd5\", T\xe1rsa Bt. \x80|"
                  "12345676-2-41|1011|Budapest|F\xf5|2300.00|555.00|2855.00|HUF|"
                  "\xc1tutal\xe1s|\r\n");
    // One line per VAT rate, with 5 % listed before 27 %: 300 net at 5 % gives 15 VAT and 315
    // gross.
    EXPECT_EQ(exports::ReadAll(dir.filePath("kulcs.001")),
              "1|" + number + "|5.00|300.00|15.00|315.00|\r\n2|" + number +
                  "|27.00|2000.00|540.00|2540.00|\r\n");
    EXPECT_EQ(exports::ReadAll(dir.filePath("kulcs.002")),
              number + "|1|A4-80|Pap\xedr|2.000|1000.000000|27.00|2000.00|540.00|2540.00|\r\n" +
                  number + "|2|A4-80|K\xf6nyv|3.000|100.000000|5.00|300.00|15.00|315.00|\r\n");
    // The written file must not be readable by the group or by others.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(AccountingMenuTest, NovitaxFilesAreByteExact) {
    start();
    const QString invoices = dir.filePath("szamlak.csv");
    const QString customers = dir.filePath("ugyfelek.csv");
    // The files are given in the order the dialogs ask for them: invoices first, then customers.
    runWindow("aNovitax", {invoices, customers});
    EXPECT_EQ(sink.lastText(), QStringLiteral("File export kész."));
    // ";" in the name becomes ","; "|" stays.
    EXPECT_EQ(exports::ReadAll(invoices),
              number + ";2026.12.01;2026.12.09;" + QByteArray::number(customer) +
                  ";Kov\xe1"
                  "cs \"\xd5\", T\xe1rsa|Bt. \x80;12345676-2-41;2300.00;555.00;"
                  "2855.00;HUF;" +
                  day + ";\r\n");
    const QByteArray all = exports::ReadAll(customers);
    EXPECT_TRUE(all.endsWith(QByteArray::number(customer) +
                             ";Kov\xe1"
                             "cs \"\xd5\", T\xe1rsa|Bt. \x80;12345676-2-41;1011;"
                             "Budapest;F\xf5;\r\n"))
        << all.right(200).toStdString();
    // Each line ends in CR LF, so the line count must equal the number of customers not marked as
    // deleted.
    EXPECT_EQ(all.count("\r\n"), SqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE "
                                                       "torolve = 'N'"),
                                        0));
}
