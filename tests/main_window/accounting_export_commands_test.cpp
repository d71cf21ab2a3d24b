// The accounting exports opened through their menu commands: the three Kulcs-Soft files and
// the two Novitax files, byte for byte in Windows-1250 with CR LF, a buyer name with a
// semicolon, a bar, quotes, "Ő" and "€" among them.

#include "documents/data/SzlaJelolStore.h"
#include "interfaces/Gls.h"
#include "interfaces/Konyveles.h"
#include "interfaces/Ptgszlah.h"
#include "tests/support/ExchangeFileFixture.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/MainWindowFixture.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// Every test works on one booked invoice whose buyer name holds separators, quotes, Ő and €. This
// way every export's escaping and encoding is checked on the same data.
class AccountingMenuTest : public MainwinDemoTest {
protected:
    // A booked invoice issued today, fulfilled on 1 December and due on 9
    // December: 2 x 1 000 at 27 % (540 VAT) and 3 x 100 at 5 % (15 VAT).
    void SetUp() override {
        MainwinDemoTest::SetUp();
        customer = exports::makeCustomer(QStringLiteral("Kovács \"Ő\"; Társa|Bt. €"),
                                         QStringLiteral("1011"), QStringLiteral("Budapest"),
                                         QStringLiteral("Fő"), QStringLiteral("12345676-2-41"));
        docdata::DocumentStore store;
        docdata::NewDocument head;
        head.kind = DocKind::Invoice;
        head.customer = customer;
        head.user = QStringLiteral("teszt");
        // Lines of 2 × 1000 and 3 × 100 with VAT codes 1 and 3. The expected files show these
        // codes as 27 % and 5 %.
        key = store.create(head, {exports::documentLine(QStringLiteral("A4-80"),
                                                        QStringLiteral("Papír"), "2", "1000", 1),
                                  exports::documentLine(QStringLiteral("A4-80"),
                                                        QStringLiteral("Könyv"), "3", "100", 3)});
        // The dates are set on the saved header before prepareBooking and book, so the booked
        // document carries them.
        auto d = headerreads::readHeader(store, key);
        d->fulfilled = QDate(2026, 12, 1);
        d->due = QDate(2026, 12, 9);
        ASSERT_TRUE(store.saveHeader(*d).ok());
        store.prepareBooking(key);
        ASSERT_TRUE(store.book(key));
        const auto booked = headerreads::readHeader(store, key);
        // The number and issue day are read only after booking, because the expected bytes use the
        // booked number. day has the yyyy.MM.dd form the Kulcs file writes.
        number = booked->numberText.toLatin1();
        today = booked->issued;
        day = today.toString(QStringLiteral("yyyy.MM.dd")).toLatin1();
    }
    // Runs the window of Action: sets its period to today, presses
    // "Legyűjtés" and answers each save dialog with the next of Files.
    // Prepare, when given, sees the window first.
    void runWindow(const char* action, const QStringList& files,
                   const std::function<void(QWidget*)>& prepare = {}) {
        // The handler is queued before trigger() so it runs when the window opens. Inside it, the
        // save answers are queued before the bLegyujtes click that opens the dialogs.
        onNextModal([this, files, prepare](QWidget* w) {
            for (auto* d : w->findChildren<QDateEdit*>())
                d->setDate(today);
            if (prepare)
                prepare(w);
            answer(files, 0);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("bLegyujtes")),
                              Qt::LeftButton);
            // Closing the window lets trigger() return after the collection.
            qobject_cast<QDialog*>(w)->reject();
        });
        QAction* a = menuAction(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    // Chains one handler per file. Each handler queues the next before saving, so the next save
    // dialog gets files[i + 1]. The chain stops once i reaches the size of the list.
    static void answer(const QStringList& files, int i) {
        if (i >= files.size())
            return;
        onNextModal([files, i](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            answer(files, i + 1);
            // Replacing an earlier file is the test's own choice.
            fd->setOption(QFileDialog::DontConfirmOverwrite);
            fd->selectFile(files[i]);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
    }
    int customer = 0;
    int key = 0;
    // Byte forms of the booked number and issue day, used to build the expected file contents.
    QByteArray number, day;
    QDate today;
};

} // namespace

// One save answer produces three files: kulcs.csv, plus kulcs.001 and kulcs.002 named after the
// chosen path.
TEST_F(AccountingMenuTest, KulcsSoftFilesAreByteExact) {
    start();
    const QString path = dir.filePath("kulcs.csv");
    runWindow("aKulcs", {path});
    EXPECT_EQ(sink.lastText(), QStringLiteral("Export kész: ") + path);
    // The name: ";" becomes ",", the separator "|" a space.
    EXPECT_EQ(exports::readFileBytes(path),
              number + "|" + day +
                  "|2026.12.01|2026.12.09|Kov\xe1"
                  "cs \"\xd5\", T\xe1rsa Bt. \x80|"
                  "12345676-2-41|1011|Budapest|F\xf5|2300.00|555.00|2855.00|HUF|"
                  "\xc1tutal\xe1s|\r\n");
    // One row per VAT rate, 5 % first: 300/15/315 and 2000/540/2540. Their sums give 2300, 555 and
    // 2855 in the main file.
    EXPECT_EQ(exports::readFileBytes(dir.filePath("kulcs.001")),
              "1|" + number + "|5.00|300.00|15.00|315.00|\r\n2|" + number +
                  "|27.00|2000.00|540.00|2540.00|\r\n");
    // One row per invoice line, in line order, with quantity to three decimals and unit price to
    // six.
    EXPECT_EQ(exports::readFileBytes(dir.filePath("kulcs.002")),
              number + "|1|A4-80|Pap\xedr|2.000|1000.000000|27.00|2000.00|540.00|2540.00|\r\n" +
                  number + "|2|A4-80|K\xf6nyv|3.000|100.000000|5.00|300.00|15.00|315.00|\r\n");
    // Neither group nor others may read the main file.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// Novitax asks for two files in order: invoices first, then customers.
TEST_F(AccountingMenuTest, NovitaxFilesAreByteExact) {
    start();
    const QString invoices = dir.filePath("szamlak.csv");
    const QString customers = dir.filePath("ugyfelek.csv");
    runWindow("aNovitax", {invoices, customers});
    EXPECT_EQ(sink.lastText(), QStringLiteral("File export kész."));
    // ";" in the name becomes ","; "|" stays.
    EXPECT_EQ(exports::readFileBytes(invoices),
              number + ";2026.12.01;2026.12.09;" + QByteArray::number(customer) +
                  ";Kov\xe1"
                  "cs \"\xd5\", T\xe1rsa|Bt. \x80;12345676-2-41;2300.00;555.00;"
                  "2855.00;HUF;" +
                  day + ";\r\n");
    const QByteArray all = exports::readFileBytes(customers);
    // The file lists every customer, so only its end is compared byte for byte, where the test
    // customer stands.
    EXPECT_TRUE(all.endsWith(QByteArray::number(customer) +
                             ";Kov\xe1"
                             "cs \"\xd5\", T\xe1rsa|Bt. \x80;12345676-2-41;1011;"
                             "Budapest;F\xf5;\r\n"))
        << all.right(200).toStdString();
    // One CRLF per customer that is not deleted, which means the file has no header line.
    EXPECT_EQ(all.count("\r\n"), sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE "
                                                       "torolve = 'N'"),
                                        0));
}

// A collection stopped while its first rows are written, by the button or by
// Esc: the bar had moved, the user is told, no file is left behind and an
// earlier file of the same name keeps its bytes.
TEST_F(AccountingMenuTest, AStoppedExportLeavesNoFile) {
    struct Case {
        const char* action;
        QStringList files;  // answered to the save dialogs
        QStringList absent; // must not exist afterwards
        bool escape;
    };
    // Kulcs is stopped with bStop and Novitax with Esc. Each case pre-writes its first file, and
    // the files listed as absent must not appear.
    const Case cases[] = {
        {"aKulcs", {"kulcs.csv"}, {"kulcs.001", "kulcs.002"}, false},
        {"aNovitax", {"szamlak.csv", "ugyfelek.csv"}, {"ugyfelek.csv"}, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QStringList files;
        for (const QString& f : c.files)
            files << dir.filePath(f);
        // The first file is written beforehand, so the test can show that a stopped export keeps
        // the existing bytes.
        const QByteArray old = "r\xe9gi tartalom\r\n";
        {
            QFile f(files.first());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // Counts the progress values above zero. Only the first one triggers the stop.
        int moved = 0;
        runWindow(c.action, files, [&](QWidget* w) {
            auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
            auto* stop = w->findChild<QPushButton*>(QStringLiteral("bStop"));
            ASSERT_NE(bar, nullptr);
            ASSERT_NE(stop, nullptr);
            // w is the context, so the connection ends with the window. moved++ > 0 lets only the
            // first positive value stop the export and makes later ones return early.
            QObject::connect(bar, &QProgressBar::valueChanged, w, [&, w, stop](int v) {
                if (v <= 0 || moved++ > 0)
                    return;
                if (c.escape)
                    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
                else
                    QTest::mouseClick(stop, Qt::LeftButton);
            });
        });
        // Exactly one stop; 0 would mean the bar never moved before the export finished.
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(sink.lastText(), QStringLiteral("Az export leállt, az állomány nem készült el."));
        EXPECT_EQ(exports::readFileBytes(files.first()), old);
        for (const QString& f : c.absent)
            EXPECT_FALSE(QFile::exists(dir.filePath(f))) << f.toStdString();
        // Nothing else was left beside the files (no temporary file).
        const QStringList left =
            QDir(dir.path())
                .entryList({QStringLiteral("kulcs*"), QStringLiteral("szamlak*"),
                            QStringLiteral("ugyfelek*")},
                           QDir::Files);
        // Only the pre-written file is left, so no temporary or partial file remains.
        EXPECT_EQ(left, QStringList{QFileInfo(files.first()).fileName()});
        // Removed so the next case starts from an empty directory.
        QFile::remove(files.first());
    }
}

// The courier window from its command: opening it clears every mark of the
// workstation (an old document's too, not another workstation's), a double
// click marks the document and a second one clears it again, and the file
// holds the header and the document marked here.
TEST_F(AccountingMenuTest, GlsFileOfTheMarkedDocuments) {
    const QString gep = docdata::munkaallomasNev();
    // Seeds three marks: this workstation's on document 1 and two of another workstation. Opening
    // the window should clear only this workstation's mark.
    sqlExec(QStringLiteral("INSERT INTO szla_jelol (gep, szla) VALUES (?, 1), ('masik-gep', 1), "
                           "('masik-gep', ?)"),
            {gep, key});
    // Returns "I" if the workstation has any mark on the document, otherwise "N".
    const auto markedBy = [](const QString& g, int szla) {
        return sqlStr(QStringLiteral("SELECT IF(COUNT(*) > 0, 'I', 'N') FROM szla_jelol WHERE gep "
                                     "= ? AND szla = ?"),
                      {g, szla}, {});
    };
    start();
    const QString path = dir.filePath("gls.csv");
    int rows = -1;
    QString marks;
    onNextModal([&](QWidget* w) {
        auto* frm = qobject_cast<Tfrm_GLS*>(w);
        ASSERT_NE(frm, nullptr);
        rows = frm->list()->rowCount();
        int mine = -1;
        // Finds the invoice's row; if several rows match, the last one wins.
        for (int r = 0; r < rows; ++r)
            if (frm->list()->value(r, QStringLiteral("szla")).toInt() == key)
                mine = r;
        ASSERT_GE(mine, 0);
        const auto mark = [&] {
            doubleClickRow(frm->grid, mine);
            marks += markedBy(gep, key);
        };
        mark();
        mark();
        mark();
        // Queued before aMentes, so the save dialog that aMentes opens is answered.
        onNextModal([&](QWidget* save) {
            auto* fd = qobject_cast<QFileDialog*>(save);
            ASSERT_NE(fd, nullptr);
            fd->selectFile(path);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        frm->findChild<QAction*>(QStringLiteral("aMentes"))->trigger();
        // Closed here only if saving did not already close the window.
        if (frm->isVisible())
            frm->reject();
    });
    QAction* gls = win->findChild<QAction*>(QStringLiteral("aGLS"));
    ASSERT_NE(gls, nullptr);
    gls->trigger();
    // The list holds every document issued within the last seven days.
    EXPECT_EQ(rows, sqlInt(QStringLiteral("SELECT COUNT(*) FROM vw_szlas WHERE dat_kiadva > "
                                          "ADDDATE(CURDATE(), -7)"),
                           -1));
    EXPECT_EQ(marks, QStringLiteral("INI"));
    EXPECT_EQ(markedBy(gep, 1), QStringLiteral("N"));
    EXPECT_EQ(markedBy(QStringLiteral("masik-gep"), 1), QStringLiteral("I"));
    // One header line and one document. This workstation's mark on document 1 was cleared when the
    // window opened, and the other workstation's marks are left out.
    EXPECT_EQ(exports::readFileBytes(path),
              "cimzett;irsz;varos;cim;orszag;kapcsolat;telefon;email;utanvet;hivatkozas;csomag;\r\n"
              "Kov\xe1"
              "cs \"\xd5\", T\xe1rsa|Bt. \x80;1011;Budapest;F\xf5 utca 1.;HU;;;;0.00;" +
                  number + ";1;\r\n");
}

// The PTGSZLAH form of today from its menu command: the owner's main sheet,
// one continuation page with the invoice; the buyer's quotes escaped.
TEST_F(AccountingMenuTest, PtgszlahFormIsByteExact) {
    // Flags payment type 2 for the form; the fixture's invoice is expected on the continuation
    // page.
    sqlExec(QStringLiteral("UPDATE fiztip SET ptgszlah = 'I' WHERE fiztip = 2"));
    start();
    const QString path = dir.filePath("ptg.xml");
    QString proposed;
    onNextModal([&](QWidget* w) {
        for (auto* d : w->findChildren<QDateEdit*>())
            d->setDate(today);
        onNextModal([&](QWidget* save) {
            auto* fd = qobject_cast<QFileDialog*>(save);
            ASSERT_NE(fd, nullptr);
            // Captures the proposed name before replacing it: PTGSZLAH-from-to.xml, with today for
            // both dates.
            proposed = QFileInfo(fd->selectedFiles().value(0)).fileName();
            fd->selectFile(path);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        qobject_cast<QDialog*>(w)->reject();
    });
    menuAction(QStringLiteral("aPtgSzlaH"))->trigger();
    const QString d = today.toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(proposed, "PTGSZLAH-" + d + "-" + d + ".xml");
    EXPECT_EQ(sink.lastText(), "File létrehozás (" + path + ") kész.");
    // Builds one field line with six spaces of indent and CRLF.
    const auto f = [](const QString& id, const QString& v) {
        return "      <mezo eazon=\"" + id + "\">" + v + "</mezo>\r\n";
    };
    QString expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "  <nyomtatvanyok xmlns=\"http://www.apeh.hu/abev/nyomtatvanyok/2005/01\">\r\n"
        "  <nyomtatvany>\r\n"
        "    <nyomtatvanyinformacio>\r\n"
        "      <nyomtatvanyazonosito>PTGSZLAH</nyomtatvanyazonosito>\r\n"
        "      <nyomtatvanyverzio>2.0</nyomtatvanyverzio>\r\n"
        "      <adozo>\r\n"
        "        <nev>Példa Kereskedelmi Kft.</nev>\r\n"
        "        <adoszam>12345676-2-41</adoszam>\r\n"
        "      </adozo>\r\n"
        "      <megjegyzes></megjegyzes>\r\n"
        "    </nyomtatvanyinformacio>\r\n"
        "    <mezok>\r\n";
    // Pairs of field id and value. The loop prefixes each id with 0A0001 for the main sheet.
    const QStringList mainSheet = {"C001A", "12345676-2-41",
                                   "C004A", "Példa Kereskedelmi Kft.",
                                   "C007A", "1134",
                                   "C008A", "Budapest",
                                   "C009A", "Váci",
                                   "C010A", "út",
                                   "C011A", "45.",
                                   "C018A", "1134",
                                   "C019A", "Budapest",
                                   "C020A", "Váci",
                                   "C021A", "út",
                                   "C022A", "45.",
                                   "C027A", "Kovács Péter",
                                   "C028A", "+36 1 234 5678",
                                   "D001A", d,
                                   "D002A", d,
                                   "D005A", "1"};
    for (int i = 0; i < mainSheet.size(); i += 2)
        expected += f("0A0001" + mainSheet[i], mainSheet[i + 1]);
    // A blank line separates the main sheet from the continuation page and ends the page.
    expected += "\r\n";
    const QStringList head = {"B001A", d,
                              "B002A", "1",
                              "B003A", "12345676-2-41",
                              "B005A", "Példa Kereskedelmi Kft.",
                              "B006A", "Példa Kereskedelmi Kft.",
                              "B007A", "1134",
                              "B008A", "Budapest",
                              "B009A", "Váci",
                              "B010A", "út",
                              "B011A", "45."};
    for (int i = 0; i < head.size(); i += 2)
        expected += f("0B0001" + head[i], head[i + 1]);
    expected += "\r\n";
    // The buyer's quotes become &quot; while ";" and "|" stay. The gross 2855 is written without
    // decimals.
    expected += f("0B0001C0001AA", QString::fromLatin1(number)) + f("0B0001C0001BA", "SZ") +
                f("0B0001C0001DA", "Kovács &quot;Ő&quot;; Társa|Bt. €") +
                f("0B0001C0001EA", "Budapest Fő utca 1.") + f("0B0001C0001FA", "HUF") +
                f("0B0001C0001GA", "2855") + "\r\n";
    expected += "    </mezok>\r\n  </nyomtatvany>\r\n</nyomtatvanyok>\r\n";
    // Read as UTF-8, as the XML declaration states, unlike the Windows-1250 exports.
    EXPECT_EQ(QString::fromUtf8(exports::readFileBytes(path)), expected);
}

namespace {

// A receiver line: fields 1 to 27, with the name, the amount and the two
// dates given.
QByteArray as400Line(const QByteArray& name, const QByteArray& amount, const QByteArray& day) {
    // Each field holds its own number, so the stored columns show where they came from. Index 1 is
    // field 2 (mezo2, the name), index 2 is mezo3 and index 10 is mezo11.
    QByteArrayList f;
    for (int i = 1; i <= 27; ++i)
        f << QByteArray::number(i);
    f[1] = name;
    f[2] = amount;
    f[10] = day;
    // The surrounding spaces are trimmed; the date is stored as 2026-12-31.
    f[11] = " 20261231 ";
    return f.join(';') + "\r\n";
}

} // namespace

// The AS400 file from its command: both records stored in one go, a decimal
// comma of a number turned into a point and the comma of a name kept, the
// dates written with hyphens; a file with a bad third line stores nothing
// and names the line.
TEST_F(AccountingMenuTest, As400FileLoadsWholeOrNotAtAll) {
    start();
    // Writes the bytes, answers the open dialog with the path and triggers the command. Truncate
    // makes each load replace the previous file's content.
    const auto load = [&](const QByteArray& bytes) {
        const QString path = dir.filePath("as400.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        onNextModal([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            fd->selectFile(path);
            for (auto* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = box->button(QDialogButtonBox::Open))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        menuAction(QStringLiteral("aAS400"))->trigger();
    };
    const QByteArray heading = "fejlec;sor\r\n";
    // "12,5" is stored as 12.5 while the name keeps its comma. The second record's empty date is
    // stored as NULL, which the query shows as "-".
    load(heading +
         as400Line("Kov\xe1"
                   "cs, T\xe1rsa",
                   "12,5", "20261103") +
         as400Line("Second", "7", ""));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Az AS400 állomány betöltve: 2 rekord."));
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', mezo2, mezo3, "
                              "COALESCE(mezo11, '-'), mezo12, mezo27) ORDER BY as400 "
                              "SEPARATOR '/') FROM as400"),
               {}),
        QStringLiteral("Kovács, Társa|12.5|2026-11-03|2026-12-31|27/Second|7|-|2026-12-31|27"));

    load(heading + as400Line("A", "1", "20261101") + as400Line("B", "2", "20261345"));
    EXPECT_TRUE(sink.lastText().startsWith(QStringLiteral("Az AS400 állomány 3. sora hibás")))
        << sink.lastText().toStdString();
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM as400"), 0), 2);
}
