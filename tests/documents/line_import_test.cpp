// Line import: the three arrangements and the column flags, the rejected
// lines, the code pages of a file, the archive move, and the quick lines.
#include "documents/Kozos.h"
#include "documents/Mozgas.h"
#include "documents/SorImport.h"
#include "foundation/dialogs/InpMemo.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/ModalWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>

using namespace doctest;

namespace {

// Each test starts from the base data, and tear-down gives back the settings seen at set-up, so
// changes to Beall made here (SHMezo, SHUjUtvonal, Alapnetto) do not reach later tests.
class SorImportTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        alapadatok();
        // Saved after alapadatok, so the restore brings back the base settings, not those from
        // before the set-up.
        saved_ = Beall;
    }
    void TearDown() override {
        // Restored before DbTest::TearDown, in the reverse order of the set-up.
        Beall = saved_;
        DbTest::TearDown();
    }
    TBeall saved_;
};

QString importLineText(const TSorImportSor& s) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(s.cikkszam, s.db.toShortString(), s.ar ? s.ar->toShortString() : QStringLiteral("-"))
        .arg(s.afakodKell ? QStringLiteral("I") : QStringLiteral("N"))
        .arg(s.afakod)
        .arg(s.nev, s.gyszamok.join(QLatin1Char(',')));
}

} // namespace

// Reading: a table of arrangements, flags and documents, with the lines
// expected (code|quantity|price|VAT flag|VAT code|name|serials) and the count
// of rejected lines.
TEST(SorImportOlvasas, ArrangementsAndFlags) {
    // Each arrangement differs from the default in a single field: a sign of -1, VAT exemption,
    // reverse charge, or a default VAT code of 5.
    TSorImportKorulmeny normal;
    TSorImportKorulmeny jovairo;
    jovairo.elojel = -1;
    TSorImportKorulmeny mentes;
    mentes.adomentes = true;
    TSorImportKorulmeny fordito;
    fordito.nullaAfa = true;
    TSorImportKorulmeny alap;
    alap.alapAfakod = 5;
    // One case holds the arrangement number (0, 1 or 2), the nine column flags as I/N, the input
    // text, the expected rendered lines and the expected count of rejected lines. As the cases
    // show, flag 0 is the quantity, 1 the price, 2 the VAT code, 3 the name and 7 the serial
    // numbers.
    struct Eset {
        const char* nev;
        int rend;
        const char* mezo;
        TSorImportKorulmeny k;
        QString text;
        QStringList sorok;
        int hibak;
    } esetek[] = {
        {"0, no flags, the last group too",
         0,
         "NNNNNNNNN",
         normal,
         "a\nB\n\n  c  \n",
         {"A|1|-|N|1||", "B|1|-|N|1||", "C|1|-|N|1||"},
         0},
        {"0, quantity and price, J keeps the sign",
         0,
         "IINNNNNNN",
         jovairo,
         "A1\n2\n100,5\nB2\n1.5\n3",
         {"A1|2|100.5|N|1||", "B2|1.5|3|N|1||"},
         0},
        {"0, a group cut short is rejected",
         0,
         "IINNNNNNN",
         normal,
         "A1\n2\n100\nB2\n1",
         {"A1|2|100|N|1||"},
         1},
        {"0, reverse charge forces code 0", 0, "NNINNNNNN", fordito, "A1\n5", {"A1|1|-|I|0||"}, 0},
        {"0, a quantity that is no number",
         0,
         "INNNNNNNN",
         normal,
         "A1\nkettő\nB2\n2",
         {"B2|2|-|N|1||"},
         1},
        {"1, J gives the negative quantity once",
         1,
         "INNNNNNNN",
         jovairo,
         "A1;2",
         {"A1|-2|-|N|1||"},
         0},
        {"1, separators ; | TAB and the name",
         1,
         "IIINNNNNN",
         normal,
         "A1;2;100;1\nB2|3|50|3\nA1\t1\t10\t1",
         {"A1|2|100|I|1||", "B2|3|50|I|3||", "A1|1|10|I|1||"},
         0},
        {"1, a VAT-exempt seller: code below 6 becomes 6 at 1.27 times",
         1,
         "NIINNNNNN",
         mentes,
         "A1;100;5\nB2;100;27",
         {"A1|1|127|I|6||", "B2|1|100|I|27||"},
         0},
        {"1, serial numbers without erase codes, stopping at an empty one",
         1,
         "INNNNNNIN",
         normal,
         "A1;2;S1, S2,,S3",
         {"A1|2|-|N|1||S1,S2"},
         0},
        {"1, too few fields and no code are rejected",
         1,
         "IINNNNNNN",
         normal,
         "A1;2\n;2;100\nB2;1;5",
         {"B2|1|5|N|1||"},
         2},
        {"1, hostile text is kept as written",
         1,
         "NNNINNNNN",
         normal,
         "A1;') OR 1=1 -- \"x\"",
         {"A1|1|-|N|1|') OR 1=1 -- \"x\"|"},
         0},
        {"2, name, code, price, quantity; J negative; the default code",
         2,
         "NNNNNNNNN",
         alap,
         "\"Alma\";\"A1\";100;2",
         {"A1|2|100|I|5|Alma|"},
         0},
        {"2, J", 2, "NNNNNNNNN", jovairo, "Alma;A1;100;2", {"A1|-2|100|I|1|Alma|"}, 0},
    };
    // In arrangement 0 an item takes a code line and then one line for each set flag, so
    // "IINNNNNNN" reads groups of three (A1, 2, 100) and a closing group of two is rejected. A
    // quantity that is no number rejects its group, and reading goes on at the next line. Blank
    // lines are skipped, codes trimmed and upper-cased, and "100,5" reads as 100.5. Arrangement 1
    // takes one item per separated line; arrangement 2 takes the fixed order
    // name;code;price;quantity with the quotes removed, whatever the flags.
    for (const Eset& e : esetek) {
        // For a VAT-exempt seller, 100 at code 5 comes out as 127 at code 6, while code 27 keeps
        // 100. Serial numbers are trimmed and read up to the first empty one.
        const TSorImportOlvasas r =
            sorImportOlvas(e.text, e.rend, QString::fromLatin1(e.mezo), e.k);
        QStringList got;
        for (const TSorImportSor& s : r.sorok)
            got << importLineText(s);
        // The case name goes into the failure message, and the error texts are joined with " / "
        // so that a wrong count shows which lines were rejected.
        EXPECT_EQ(got, e.sorok) << e.nev;
        EXPECT_EQ(r.hibak.size(), e.hibak) << e.nev << " " << r.hibak.join(" / ").toStdString();
    }
}

// The accented letters have different bytes in UTF-8 and Windows-1250, so decoding with the wrong
// encoding would not give back t. The three leading bytes are the UTF-8 byte order mark, which
// must be dropped.
TEST(SorImportOlvasas, FileInUtf8OrWindows1250) {
    const QString t = QStringLiteral("ÁRVÍZTŰRŐ;tükörfúrógép");
    EXPECT_EQ(sorImportFajlSzoveg(t.toUtf8()), t);
    EXPECT_EQ(sorImportFajlSzoveg(QByteArray("\xEF\xBB\xBF") + t.toUtf8()), t);
    EXPECT_EQ(sorImportFajlSzoveg(encodeCp1250(t)), t);
}

// The editor's F7 through the dialog: a file loaded and moved to the archive
// after the lines are stored, serial numbers and erase codes on the added
// lines, an unknown line listed in "Hibás sorok", the flags kept in the settings.
TEST_F(SorImportTest, EditorImportsThroughTheDialog) {
    TestMsgSink sink;
    // The file and the archive folder live in a temporary folder that is removed when the test
    // ends, so the move leaves nothing behind.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("import.csv"));
    const QString archive = dir.filePath(QStringLiteral("archiv"));
    QDir().mkpath(archive);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Windows-1250; the second line's quantity is no number.
        f.write(encodeCp1250(QStringLiteral("A1;2;100;Körte 'x\" --;SN-1,SN-2;T9\n"
                                            "B3;x;1;Szilva;;\n"
                                            "B2;3;50;Banán;;\n")));
    }
    // With every flag off in the settings, the flags stored after the import come only from the
    // boxes checked in the dialog.
    Beall.SHMezo = QStringLiteral("NNNNNNNNN");
    // The folder the file is moved into when the dialog's move option is on.
    Beall.SHUjUtvonal = archive;
    const int szla = szlaLetrehoz("S", 1, false);
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    QStringList hibasSorok;
    // The handler is registered before the import action is triggered, since the dialog runs
    // modally inside the trigger call.
    onModal<Tfrm_SorHozzaImport>([&](Tfrm_SorHozzaImport* d) {
        EXPECT_TRUE(d->megnyit(file));
        // Box i+1 sets flag i. Flags 0, 1, 3, 7 and 8 match the file's fields after the code
        // (quantity, price, name, serial numbers, erase code) and are stored as "IININNNII".
        for (int i : {0, 1, 3, 7, 8})
            d->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i + 1))->setChecked(true);
        // Index 1 picks the one-line-per-item arrangement with separators, stored as SHImpRend 1.
        d->findChild<QComboBox*>("Rendezes")->setCurrentIndex(1);
        d->athelyez()->setChecked(true);
        // Armed before the accept click, which lists the rejected line in this window. The lines
        // are kept for the checks after the import, and the window is closed by reject.
        onModal<Tfrm_Memo>([&](Tfrm_Memo* m) {
            hibasSorok = m->lines();
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Hibás sorok"));
            m->reject();
        });
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Elfogad")), Qt::LeftButton);
    });
    w.findChild<QAction*>(QStringLiteral("aImport"))->trigger();
    EXPECT_EQ(Beall.SHMezo, QStringLiteral("IININNNII"));
    EXPECT_EQ(Beall.SHImpRend, 1);
    ASSERT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}), 2);
    // The quotes and "--" in the name reach the database unchanged.
    EXPECT_EQ(queryText("SELECT cikkszam_nev FROM szla_sor1 WHERE szla = ? AND sor = 1", {szla}),
              QStringLiteral("Körte 'x\" --"));
    EXPECT_EQ(queryText("SELECT adattorlokod FROM szla_sor1 WHERE szla = ? AND sor = 1", {szla}),
              QStringLiteral("T9"));
    // Both serial numbers of the first line are stored, in a table of their own keyed by document
    // and line.
    EXPECT_EQ(queryText("SELECT GROUP_CONCAT(gyszam ORDER BY gyszam) FROM szla_sor_gyszam WHERE "
                        "szla = ? AND sor = 1",
                        {szla}),
              QStringLiteral("SN-1,SN-2"));
    // B2's empty serial field adds no serial rows.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor_gyszam WHERE szla = ? AND sor <> 1", {szla}),
              0);
    // The quantity is stored with three decimals, so 3 reads back as "3.000".
    EXPECT_EQ(
        queryText("SELECT CAST(db AS CHAR) FROM szla_sor1 WHERE szla = ? AND sor = 2", {szla}),
        QStringLiteral("3.000"));
    // Gross = net + VAT on the header after the import: 2 x 100 at 27 % (54) and 3 x 50 at
    // 5 % (7.50, 8 in whole forints).
    EXPECT_EQ(
        queryText("SELECT CONCAT(netto, '/', afa, '/', brutto) FROM szla WHERE szla = ?", {szla}),
        QStringLiteral("350.00/62.00/412.00"));
    // Only the B3 line is listed as rejected.
    ASSERT_EQ(hibasSorok.size(), 1);
    EXPECT_TRUE(hibasSorok.first().contains(QStringLiteral("1/")))
        << hibasSorok.first().toStdString();
    // The file is moved, not copied: it is gone from its folder and present in the archive under
    // its own name.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(QDir(archive).filePath(QStringLiteral("import.csv"))));
}

// Cancelling the dialog changes nothing and leaves the file where it was.
TEST_F(SorImportTest, CancelledDialogAddsNothing) {
    TestMsgSink sink;
    const int szla = szlaLetrehoz("S", 1, false);
    Tfrm_Mozgas w("S", szla);
    EXPECT_TRUE(w.betolt().ok());
    const QString before = Beall.SHMezo;
    onModal<Tfrm_SorHozzaImport>([&](Tfrm_SorHozzaImport* d) {
        // The lines are typed into the dialog's text box instead of being loaded from a file.
        d->szoveg()->setPlainText(QStringLiteral("A1\nB2"));
        // Toggling the first flag makes the flag set differ from the saved one, so the check on
        // SHMezo would catch a cancel that still saves.
        d->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(0 + 1))
            ->setChecked(
                !d->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(0 + 1))->isChecked());
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Megsem")), Qt::LeftButton);
    });
    w.findChild<QAction*>(QStringLiteral("aImport"))->trigger();
    // No line reaches the document.
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM szla_sor1 WHERE szla = ?", {szla}), 0);
    EXPECT_EQ(Beall.SHMezo, before);
}

// Quick lines: gross prices turned net, rows without a quantity left out.
TEST_F(SorImportTest, QuickLinesGiveNetLinesOfTheItemsWithAQuantity) {
    // With Alapnetto off, the grid's price is taken as gross.
    Beall.Alapnetto = false;
    QList<docdata::DocumentLine> lines;
    onModal<Tfrm_MindHozza>([&](Tfrm_MindHozza* d) {
        QStandardItemModel* m = d->model();
        // Finds the A1 row by its code in column 0; column 3 holds the price and column 5 the
        // quantity.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->item(r, 0)->text() == QLatin1String("A1")) {
                m->item(r, 3)->setText(QStringLiteral("1270")); // gross at 27 %
                m->item(r, 5)->setText(QStringLiteral("2"));
            }
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Kesz")), Qt::LeftButton);
    });
    // Read after the dialog closes. Only rows with a quantity become lines, so A1 is the one line.
    lines = mindHozzaSorok();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().item, QStringLiteral("A1"));
    EXPECT_EQ(lines.first().quantity, Decimal(2));
    // 1270 gross at 27 % gives 1270 / 1.27 = 1000 net.
    EXPECT_EQ(lines.first().unitPrice, Decimal(1000));
    // A rejected dialog yields no lines, so the lines of the earlier accepted run are not kept.
    onModal<Tfrm_MindHozza>([](Tfrm_MindHozza* d) { d->reject(); });
    EXPECT_TRUE(mindHozzaSorok().isEmpty());
}

TEST_F(SorImportTest, ImportHelpOnF1AndQuickLineColumnShares) {
    // F1 (and "Súgó") of the import dialog open the line import's chapter
    // of the maker's documentation through the main window.
    MainwinFakeServices services;
    {
        // The dialog lives in its own scope and is destroyed before the help requests are checked.
        Tfrm_SorHozzaImport d;
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // F1 goes to the text box, the focus widget of the active dialog.
        QTest::keyClick(d.szoveg(), Qt::Key_F1);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Sugo")), Qt::LeftButton);
        // Opening the help leaves the dialog open.
        EXPECT_TRUE(d.isVisible());
    }
    const QString page = QStringLiteral("prgdocs/index.php?prg=5&fejezet=6&alfejezet=2");
    // The key and the button each ask for the same page once.
    EXPECT_EQ(services.helpPages, (QStringList{page, page}));

    // The quick lines' five shown columns take 20, 40, 10, 15 and 15 % of
    // the grid's width less 44: 544 pixels give 100, 200, 50, 75 and 75,
    // each widened to its heading where the heading is wider (Qt's own size
    // of the heading); the item code column is marked.
    for (const bool net : {false, true}) {
        // Run in both price modes, since the visible price columns may differ between them.
        Beall.Alapnetto = net;
        Tfrm_MindHozza d;
        d.show();
        // Measured at once: the dialog's layout sizes the grid again later.
        d.grid()->resize(544, 300);
        QList<int> widths, wanted;
        const QList<int> shares{100, 200, 50, 75, 75};
        // Only visible columns are compared. The expected share is picked by the count of visible
        // columns met so far; QList::value gives 0 past the fifth, which leaves only the heading's
        // size hint.
        for (int c = 0; c < d.model()->columnCount(); ++c)
            if (!d.grid()->isColumnHidden(c)) {
                widths << d.grid()->columnWidth(c);
                wanted << std::max(shares.value(wanted.size()),
                                   d.grid()->horizontalHeader()->sectionSizeHint(c));
            }
        EXPECT_EQ(widths, wanted) << net;
        // The first two columns take exactly their shares, so their headings are narrower than 100
        // and 200 pixels.
        EXPECT_EQ(widths.mid(0, 2), (QList<int>{100, 200})) << net;
        EXPECT_EQ(gridColumnColor(d.grid(), 0), SelColor);
        EXPECT_NE(gridColumnColor(d.grid(), 1), SelColor);
    }
}
