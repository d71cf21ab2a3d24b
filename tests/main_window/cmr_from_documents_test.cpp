// CMR notes made from documents through the lists' "CMR" button and the
// document editor's CMR command, with their refusals; the interchange file
// saved under the name the user chose; the record commands (warning text,
// document search, edit of a data-only modifying document, the lists' own
// prints) and the modifying invoice's choice, each through its real entry.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SessionCounters.h"

#include "documents/Cmr.h"
#include "documents/data/BoundQuery.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpStr.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/BizKeres.h"
#include "master_data/TorzsLista.h"
#include "master_data/UgyfelValaszt.h"
#include "reports/GridHtml.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ReportsFixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <tuple>
#include <vector>

namespace {

using Line = std::tuple<const char*, const char*, const char*>; // code, quantity, price

class CmrRecordsTest : public MainwinDemoTest {
protected:
    void SetUp() override {
        MainwinDemoTest::SetUp();
        // The issuer, two customers (one paying in euros), the goods and the
        // two charge items of the settings, a packaging and a carrier.
        sqlExec(QStringLiteral(
            "UPDATE tulajdonos SET tulajdonos = 'Feladó Teszt Kft.', irsz = '1111', "
            "varos = 'Budapest', kerulet = '', cim = 'Fő', kozterulet = 'utca', hazszam = '1.', "
            "epulet = '', lepcsohaz = '', szint = '', ajto = '', hrsz = '', orszag = 'HU'"));
        sqlExec(QStringLiteral("UPDATE beallit SET vancmr = 'I', szalldijcikk = 'FUVAR', "
                               "utanvetcikk = 'UTANVET', kedvcikk = ''"));
        sqlExec(QStringLiteral("INSERT INTO csomagolas (csomagolas_nev) VALUES ('Raklap')"));
        const int raklap = sqlInt(QStringLiteral("SELECT MAX(csomagolas) FROM csomagolas"), 0);
        sqlExec(
            QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, afakod, afakulcs, "
                           "suly, csomagolas, vtsz) VALUES ('CMR-ARU', 'Láda alma', 'láda', 1, 27, "
                           "1.25, ?, '08081000'),('CMR-DOB', 'Doboz körte', 'doboz', 1, 27, 0.5, "
                           "0, '08083000'),('FUVAR', 'Fuvardíj', 'alkalom', 1, 27, 0, 0, "
                           "''),('UTANVET', 'Utánvét díja', 'alkalom', 1, 27, 0, 0, '')"),
            {raklap});
        sqlExec(QStringLiteral(
            "INSERT INTO ugyfel (ugyfel_nev, szla_orsz, szla_irsz, szla_varos, szla_cim, "
            "szla_kozterulet, szla_hazszam, vat) VALUES "
            "('Átvevő Bt.', 'HU', '6720', 'Szeged', 'Tisza', 'utca', '2.', 'HUF'),"
            "('Empfänger GmbH', 'DE', '10115', 'Berlin', 'Hauptstraße', '', '5', 'EUR')"));
        vevoHuf =
            sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = 'Átvevő Bt.'"), 0);
        vevoEur = sqlInt(
            QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfel_nev = 'Empfänger GmbH'"), 0);
        sqlExec(QStringLiteral("INSERT INTO cmr_fuvaros (cmr_fuvaros_nev, cim, orszag) VALUES "
                               "('Gyors Fuvar Kft.', '2000 Szentendre, Fő tér 3.', 'HU')"));
    }
    void TearDown() override {
        frm_Main = nullptr;
        MainwinDemoTest::TearDown();
    }

    // A document of the kind with its lines, booked unless asked otherwise.
    static int document(const QString& kind, int ugyfel, const std::vector<Line>& lines,
                        bool book = true) {
        const int key = docdata::callForInt(
            mainDb(), QStringLiteral("sp_szlafej"), {ugyfel},
            {kind, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("teszt"), 1});
        QList<docdata::DocumentLine> sorok;
        for (const auto& [code, qty, price] : lines) {
            docdata::DocumentLine l;
            l.item = QString::fromUtf8(code);
            l.quantity = *Decimal::parse(QString::fromLatin1(qty));
            l.unitPrice = *Decimal::parse(QString::fromLatin1(price));
            sorok << l;
        }
        if (!sorok.isEmpty())
            docdata::DocumentStore().appendLines(key, sorok);
        if (book)
            docdata::callForInt(mainDb(), QStringLiteral("sp_konyveles"), {key});
        return key;
    }

    // Shows a view with every document and clicks the row of the key.
    void selectRow(int view, int key) {
        win->lists().selectView(view);
        if (view == ViewSzla)
            win->lists().setDocFilter(ViewSzla, DocFilter::Osszes);
        win->lists().relocate(view, key);
        QTableView* grid = win->lists().grid(view);
        const int row = listRowOf(win->lists().dataset(view), key);
        ASSERT_GE(row, 0) << "not in the list: " << key;
        clickRow(grid, row);
        ASSERT_EQ(win->lists().currentKey(view).toInt(), key);
        // The tool bars lay out the commands the row shows or hides.
        QApplication::processEvents();
    }

    // The button of a command on a tool bar of the list's panel (or, for
    // none, of the window's own bars).
    QWidget* toolButton(int view, const QString& action) {
        QWidget* owner = view >= 0 ? win->lists().panel(view) : static_cast<QWidget*>(win.get());
        for (QToolBar* bar : owner->findChildren<QToolBar*>())
            if (QWidget* w = bar->widgetForAction(win->action(action)); w != nullptr)
                return w;
        return nullptr;
    }

    // "CMR" on the list's tool bar; the carrier picker answered with the
    // test carrier and the editor that opens closed, its title and sender
    // box kept.
    void cmrButton(int view, QString* editorSender = nullptr) {
        QWidget* b = toolButton(view, QStringLiteral("aCmrCsinal"));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        onNextModal([editorSender](QWidget* picker) {
            auto* f = qobject_cast<Tfrm_TorzsLista*>(picker);
            ASSERT_NE(f, nullptr) << picker->metaObject()->className();
            onNextModal(
                [editorSender](QWidget* ed) {
                    auto* cmr = qobject_cast<Tfrm_Cmr*>(ed);
                    ASSERT_NE(cmr, nullptr) << ed->metaObject()->className();
                    if (editorSender != nullptr)
                        if (auto* t =
                                qobject_cast<QPlainTextEdit*>(cmr->findChild<QWidget*>("felado1")))
                            *editorSender = t->toPlainText();
                    cmr->reject();
                },
                picker);
            f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("Gyors"));
            f->aElfogad->trigger();
        });
        QTest::mouseClick(b, Qt::LeftButton);
    }

    int noteCount() { return sqlInt(QStringLiteral("SELECT COUNT(*) FROM cmr"), -1); }

    // A key pressed on the list, its window the active one again (a closed
    // dialog leaves none active here).
    void keyOnList(int view, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
        win->lists().grid(view)->setFocus();
        QTest::keyClick(win->lists().grid(view), key, mods);
    }

    // The window started as the one the user works in: its shortcuts work.
    void startActive() {
        start();
        frm_Main = win.get();
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }

    int vevoHuf = 0;
    int vevoEur = 0;
};

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

// A note from an invoice, a delivery note and an offer: the boxes from the
// document, its customer and the issuer; box 19 from the carriage and
// cash-on-delivery lines (worked out by hand: forints round to whole
// forints, euros to cents); the goods lines without the charges; the CMR
// list in front with the new note current.
TEST_F(CmrRecordsTest, NoteFromInvoiceDeliveryNoteAndOffer) {
    const int invoice = document(QStringLiteral("S"), vevoHuf,
                                 {{"CMR-ARU", "3", "1890"},
                                  {"FUVAR", "1", "2500.50"},
                                  {"UTANVET", "1", "1200.40"},
                                  {"CMR-DOB", "10", "100"}});
    const int note = document(QStringLiteral("N"), vevoEur,
                              {{"CMR-ARU", "4", "10.00"}, {"FUVAR", "2", "12.345"}}, false);
    sqlExec(QStringLiteral("UPDATE szla SET ugyfcimnev = 'Lager Nord', "
                           "ugyfcim = '20095 Hamburg, Hafenstraße 9' WHERE szla = ?"),
            {note});
    docdata::callForInt(mainDb(), QStringLiteral("sp_szallevszam"), {note});
    docdata::callForInt(mainDb(), QStringLiteral("sp_konyveles"), {note});
    const int offer = document(QStringLiteral("A"), vevoHuf, {{"CMR-DOB", "2", "100"}});
    startActive();

    struct Case {
        const char* what;
        int view;
        int szla;
        const char* kindName;
        QString consignee, delivery;
        const char* currency;
        const char* box19; // carriage/balance/other/total of the sender's column
        QString goods;     // code:quantity:packing:weight per line
    };
    const QString huf = QStringLiteral("Átvevő Bt.\n6720 Szeged, Tisza utca 2.\nHU");
    const Case cases[] = {
        {"invoice", ViewSzla, invoice, "Számla", huf,
         QStringLiteral("6720 Szeged, Tisza utca 2.\nHU"), "HUF", "2501.00/2501.00/1200.00/3701.00",
         QStringLiteral("CMR-ARU:3.000:Raklap:3.750 CMR-DOB:10.000:doboz:5.000")},
        {"delivery note", ViewSzallev, note, "Szállítólevél",
         QStringLiteral("Empfänger GmbH\n10115 Berlin, Hauptstraße 5\nDE"),
         QStringLiteral("Lager Nord\n20095 Hamburg, Hafenstraße 9"), "EUR",
         "24.69/24.69/0.00/24.69", QStringLiteral("CMR-ARU:4.000:Raklap:5.000")},
        {"offer", ViewArajanlat, offer, "Árajánlat", huf,
         QStringLiteral("6720 Szeged, Tisza utca 2.\nHU"), "HUF", "0.00/0.00/0.00/0.00",
         QStringLiteral("CMR-DOB:2.000:doboz:1.000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = noteCount();
        selectRow(c.view, c.szla);
        QString sender;
        cmrButton(c.view, &sender);
        ASSERT_EQ(noteCount(), before + 1) << sink.texts().join('\n').toStdString();
        const int cmr = sqlInt(QStringLiteral("SELECT MAX(cmr) FROM cmr"), 0);
        EXPECT_EQ(sender, QStringLiteral("Feladó Teszt Kft.\n1111 Budapest, Fő utca 1.\nHU"));
        EXPECT_EQ(win->lists().currentView(), ViewCmr);
        EXPECT_EQ(win->lists().currentKey(ViewCmr).toInt(), cmr);
        const QString number =
            sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {c.szla}, QString());
        EXPECT_EQ(sqlInt(QStringLiteral("SELECT szla FROM cmr WHERE cmr = ?"), {cmr}, 0), c.szla);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT atvevo_2 FROM cmr WHERE cmr = ?"), {cmr}, ""),
                  c.consignee);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT arukiszhely_3 FROM cmr WHERE cmr = ?"), {cmr}, ""),
                  c.delivery);
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT aruatvethely_4 FROM cmr WHERE cmr = ?"), {cmr}, ""),
                  QStringLiteral("1111 Budapest, Fő utca 1.\n") + today());
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT mellokmany_5 FROM cmr WHERE cmr = ?"), {cmr}, ""),
                  QString::fromUtf8(c.kindName) + QStringLiteral(": ") + number);
        EXPECT_EQ(
            sqlStr(QStringLiteral("SELECT CONCAT(cmr_fuvaros1 > 0, '|', fuvaros1_16) FROM cmr "
                                  "WHERE cmr = ?"),
                   {cmr}, ""),
            QStringLiteral("1|Gyors Fuvar Kft.\n2000 Szentendre, Fő tér 3.\nHU"));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(fizpenznem_191, '/', fizpenznem_192) "
                                        "FROM cmr WHERE cmr = ?"),
                         {cmr}, ""),
                  QString::fromLatin1(c.currency) + QLatin1Char('/') +
                      QString::fromLatin1(c.currency));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS('/', fizetendo_1911, fizetendo_1931, "
                                        "fizetendo_1951, fizetendo_1961) FROM cmr WHERE cmr = ?"),
                         {cmr}, ""),
                  QString::fromLatin1(c.box19));
        // Nothing is owed in the consignee's column, no reduction or
        // supplement in the sender's.
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS('/', fizetendo_1912, fizetendo_1922, "
                                        "fizetendo_1932, fizetendo_1942, fizetendo_1952, "
                                        "fizetendo_1962, fizetendo_1921, fizetendo_1941) "
                                        "FROM cmr WHERE cmr = ?"),
                         {cmr}, ""),
                  QStringLiteral("0.00/0.00/0.00/0.00/0.00/0.00/0.00/0.00"));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(kiallitas_hely_21, '/', felhasznalo, '/', "
                                        "konyvelve, storno) FROM cmr WHERE cmr = ?"),
                         {cmr}, ""),
                  QStringLiteral("Budapest/") + Beall.Felhasznalo + QStringLiteral("/NN"));
        EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', cikkszam, db, "
                                        "csomagolas_nev, suly) ORDER BY sor SEPARATOR ' ') "
                                        "FROM cmr_sor WHERE cmr = ?"),
                         {cmr}, ""),
                  c.goods);
    }
    // Numbered one after the other from the counter.
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT GROUP_CONCAT(sorszam ORDER BY cmr) FROM cmr "
                                    "WHERE szla IN (?, ?, ?)"),
                     {invoice, note, offer}, ""),
              QStringLiteral("1,2,3"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT utolso FROM cmr_szamlalo"), 0), 3);
}

// The refusals, each with its message and without a note: a draft (whose
// button is hidden), a cancelled invoice, its cancelling
// document, a document of charges only; a second note only when the user
// says so; a cancelled carrier choice; the command elsewhere does nothing.
TEST_F(CmrRecordsTest, RefusalsAndTheSecondNote) {
    const int draft = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}}, false);
    const int cancelled = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}});
    const int storno = docdata::callForInt(mainDb(), QStringLiteral("sp_szlasztorno"), {cancelled},
                                           {QStringLiteral("teszt")});
    ASSERT_GT(storno, 0);
    const int charges = document(QStringLiteral("S"), vevoHuf, {{"FUVAR", "1", "1000"}});
    const int twice = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "2", "100"}});
    const int carrier = sqlInt(QStringLiteral("SELECT MAX(cmr_fuvaros) FROM cmr_fuvaros"), 0);
    docdata::callForInt(mainDb(), QStringLiteral("sp_ujcmr"), {twice, carrier},
                        {QStringLiteral("teszt")});
    const int first = sqlInt(QStringLiteral("SELECT sorszam FROM cmr WHERE szla = ?"), {twice}, 0);
    startActive();
    const int notes = noteCount();

    // A draft has no "CMR" button; the command itself refuses it too.
    selectRow(ViewSzla, draft);
    QWidget* draftButton = toolButton(ViewSzla, QStringLiteral("aCmrCsinal"));
    ASSERT_NE(draftButton, nullptr);
    EXPECT_FALSE(draftButton->isVisible());
    sink.shown.clear();
    EXPECT_TRUE(win->execute(QStringLiteral("aCmrCsinal")));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Könyveletlen bizonylatból nem készíthető CMR."));

    const struct {
        int szla;
        const char* message;
    } refused[] = {
        {cancelled, "Sztornózott bizonylatból nem készíthető CMR."},
        {storno, "Ebből a bizonylatfajtából nem készíthető CMR."},
        {charges, "A bizonylaton nincs szállítandó áru, nem készíthető belőle CMR."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        selectRow(ViewSzla, r.szla);
        sink.shown.clear();
        QWidget* b = toolButton(ViewSzla, QStringLiteral("aCmrCsinal"));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(r.message));
    }
    EXPECT_EQ(noteCount(), notes);

    // A second note of the same document: asked, "Nem" makes none; "Igen"
    // with the carrier choice cancelled makes none either.
    selectRow(ViewSzla, twice);
    sink.shown.clear();
    sink.answers = {IdNo};
    QTest::mouseClick(toolButton(ViewSzla, QStringLiteral("aCmrCsinal")), Qt::LeftButton);
    EXPECT_EQ(sink.lastText(),
              QStringLiteral("Ebből a bizonylatból már készült CMR (CMR%1). Készítsek még egyet?")
                  .arg(first, 7, 10, QLatin1Char('0')));
    sink.answers = {IdYes};
    QString picker;
    onNextModal([&picker](QWidget* p) {
        picker = QString::fromLatin1(p->metaObject()->className());
        static_cast<QDialog*>(p)->reject();
    });
    QTest::mouseClick(toolButton(ViewSzla, QStringLiteral("aCmrCsinal")), Qt::LeftButton);
    EXPECT_EQ(picker, QStringLiteral("Tfrm_TorzsFuvaros"));
    EXPECT_EQ(noteCount(), notes);
    // "Igen" and a carrier: the second note.
    sink.answers = {IdYes};
    cmrButton(ViewSzla);
    EXPECT_EQ(noteCount(), notes + 1);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cmr WHERE szla = ?"), {twice}, 0), 2);

    // In the customer list the command does nothing.
    win->lists().selectView(ViewVevo);
    sink.shown.clear();
    EXPECT_TRUE(win->execute(QStringLiteral("aCmrCsinal")));
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(noteCount(), notes + 1);
}

// "Mentés .szla állományba" of the invoice list's "Nyomtat" drop-down: the
// proposed name is made of the document's number with every character a
// file name cannot hold replaced, and the file goes where the user chose.
TEST_F(CmrRecordsTest, InterchangeFileGoesWhereTheUserChose) {
    const int a = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}}, false);
    const int b = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}}, false);
    sqlExec(QStringLiteral("UPDATE szla SET szlastr = 'SA2024/12' WHERE szla = ?"), {a});
    sqlExec(QStringLiteral("UPDATE szla SET szlastr = 'SA/../../tmp/x\\\\y:*?' WHERE szla = ?"),
            {b});
    startActive();
    const QString folder = dir.filePath(QStringLiteral("mentes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        int szla;
        const char* proposed;
        const char* chosen;
    } cases[] = {{a, "sz-SA2024-12.szla", "elso.szla"},
                 {b, "sz-SA-..-..-tmp-x-y---.szla", "masodik.szla"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        selectRow(ViewSzla, c.szla);
        QString proposed;
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.chosen);
        onNextModal([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            proposed = QFileInfo(fd->selectedFiles().value(0)).fileName();
            fd->selectFile(path);
            for (QDialogButtonBox* box : fd->findChildren<QDialogButtonBox*>())
                if (QPushButton* save = box->button(QDialogButtonBox::Save))
                    QTest::mouseClick(save, Qt::LeftButton);
        });
        sink.shown.clear();
        dropDownCommand(win->lists().panel(ViewSzla), QStringLiteral("Nyomtat"),
                        QStringLiteral("aMentSzla"));
        EXPECT_EQ(proposed, QString::fromLatin1(c.proposed));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sink.texts().join('\n').toStdString();
        EXPECT_TRUE(f.readAll().startsWith("szlatip="));
        EXPECT_EQ(sink.lastText(), QStringLiteral("File mentés kész: ") + path);
    }
    // Nothing was written outside the chosen folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tmp"))));
}

// "figyelmeztet" of the window's tool bar sets and clears the warning text
// of the selected customer and document (text stored as typed); Ctrl+F
// finds a document by kind and number in the invoice list.
TEST_F(CmrRecordsTest, WarningTextAndDocumentSearch) {
    const int doc = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}});
    const int other = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "2", "100"}});
    startActive();
    const QString hostile = QStringLiteral("O'Brien; DROP TABLE szla; -- \"x\" %s \\");
    QWidget* button = toolButton(-1, QStringLiteral("aFigyu"));
    ASSERT_NE(button, nullptr);
    auto typeWarning = [&](const QString& text) {
        onNextModal([text](QWidget* w) {
            auto* d = qobject_cast<Tfrm_InpStr*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Figyelmeztetés"));
            d->field()->clear();
            QTest::keyClicks(d->field(), text);
            QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const struct {
        int view;
        int key;
        const char* table;
    } rows[] = {{ViewVevo, vevoHuf, "ugyfel"}, {ViewSzla, doc, "szla"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.table);
        const QString read = QStringLiteral("SELECT CONCAT(figyelmeztet, '|', "
                                            "COALESCE(figy_szoveg, '')) FROM %1 WHERE %1 = ?")
                                 .arg(QString::fromLatin1(r.table));
        selectRow(r.view, r.key);
        typeWarning(hostile);
        EXPECT_EQ(sqlStr(read, {r.key}, ""), QStringLiteral("I|") + hostile);
        EXPECT_EQ(win->lists().currentKey(r.view).toInt(), r.key);
        typeWarning(QString());
        EXPECT_EQ(sqlStr(read, {r.key}, ""), QStringLiteral("N|"));
    }
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla WHERE szla = ?"), {doc}, 0), 1);

    // Ctrl+F: the kind and number of a document of the list.
    selectRow(ViewSzla, other);
    const int number = sqlInt(QStringLiteral("SELECT szlaszam FROM szla WHERE szla = ?"), {doc}, 0);
    auto search = [&](int n) {
        onNextModal([n](QWidget* w) {
            auto* d = qobject_cast<Tfrm_BizKeres*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            const QStringList items = Tfrm_BizKeres::loadItems();
            int s = -1;
            for (int i = 0; i < items.size(); ++i)
                if (items[i].startsWith(QStringLiteral("S:")))
                    s = i;
            ASSERT_GE(s, 0);
            d->setChosen(s);
            d->findChild<QLineEdit*>("edSzam")->setText(QString::number(n));
            QTest::mouseClick(d->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        keyOnList(ViewSzla, Qt::Key_F, Qt::ControlModifier);
    };
    sink.shown.clear();
    search(number);
    EXPECT_EQ(win->lists().currentKey(ViewSzla).toInt(), doc);
    EXPECT_TRUE(sink.shown.isEmpty());
    search(999999);
    EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs ilyen bizonylat a listában."));
    EXPECT_EQ(win->lists().currentKey(ViewSzla).toInt(), doc);
}

// F2 on a data-only modifying document opens its own window; the prints of
// the delivery-note and CMR lists print a delivery note and a CMR note; the
// HTML page of the proforma list carries its title.
TEST_F(CmrRecordsTest, EditAndPrintsByList) {
    const int invoice = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}});
    const int x = docdata::callForInt(mainDb(), QStringLiteral("sp_szlamodosit"), {invoice},
                                      {QStringLiteral("teszt")});
    const int xKey =
        x > 0 ? x : sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla WHERE szlatip = 'X'"), 0);
    ASSERT_GT(xKey, 0);
    const int note = document(QStringLiteral("N"), vevoHuf, {{"CMR-ARU", "2", "100"}}, false);
    docdata::callForInt(mainDb(), QStringLiteral("sp_szallevszam"), {note});
    const int carrier = sqlInt(QStringLiteral("SELECT MAX(cmr_fuvaros) FROM cmr_fuvaros"), 0);
    const int cmr = docdata::callForInt(mainDb(), QStringLiteral("sp_ujcmr"), {invoice, carrier},
                                        {QStringLiteral("teszt")});
    startActive();

    selectRow(ViewSzla, xKey);
    QString opened;
    onNextModal([&opened](QWidget* w) {
        opened = QString::fromLatin1(w->metaObject()->className());
        static_cast<QDialog*>(w)->reject();
    });
    keyOnList(ViewSzla, Qt::Key_F2);
    EXPECT_EQ(opened, QStringLiteral("Tfrm_SzlaModosit"));

    RecordingPrintOutput prints;
    selectRow(ViewSzallev, note);
    keyOnList(ViewSzallev, Qt::Key_K, Qt::ControlModifier);
    ASSERT_EQ(prints.docs().size(), 1u);
    EXPECT_TRUE(prints.lastPdfText().contains(QStringLiteral("Szállítólevél"), Qt::CaseInsensitive))
        << prints.lastPdfText().toStdString();
    EXPECT_TRUE(prints.prints().empty());

    const QString number = QStringLiteral("CMR%1").arg(
        sqlInt(QStringLiteral("SELECT sorszam FROM cmr WHERE cmr = ?"), {cmr}, 0), 7, 10,
        QLatin1Char('0'));
    selectRow(ViewCmr, cmr);
    keyOnList(ViewCmr, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(prints.docs().size(), 2u);
    EXPECT_EQ(prints.prints().size(), 1u);
    EXPECT_TRUE(prints.lastPdfText().contains(number)) << prints.lastPdfText().toStdString();

    // Ctrl+H in the proforma list: the page carries that list's title.
    const int proforma = document(QStringLiteral("P"), vevoHuf, {{"CMR-DOB", "1", "100"}}, false);
    Beall.Excelbe = true;
    selectRow(ViewProforma, proforma);
    const QString page = dir.filePath(QStringLiteral("html/proformak.htm"));
    onNextModal([&page](QWidget* w) {
        auto* d = qobject_cast<Tfrm_Grid2Html*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        d->setPath(page);
        d->setOpenAfter(false);
        if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOK")))
            ok->click();
    });
    keyOnList(ViewProforma, Qt::Key_H, Qt::ControlModifier);
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(decodeCp1250(html.readAll()).contains(QStringLiteral("Kiadott proformák")));
}

// "Jóváíró számla" asks which invoice is modified: "Mégsem" makes nothing;
// the second choice makes a modifying invoice without a history, of the
// number typed, for the customer picked.
TEST_F(CmrRecordsTest, ModifyingInvoiceAsksItsKindFirst) {
    const int invoice = document(QStringLiteral("S"), vevoHuf, {{"CMR-ARU", "1", "100"}});
    startActive();
    selectRow(ViewSzla, invoice);
    QAction* jovair = menuAction(QStringLiteral("aJovair"));
    ASSERT_NE(jovair, nullptr);
    const int before = sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0);
    QString title;
    onNextModal([&title](QWidget* w) {
        title = w->windowTitle();
        QPushButton* cancel = w->findChild<QPushButton*>(QStringLiteral("btnMegsem"));
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    jovair->trigger();
    EXPECT_EQ(title, QStringLiteral("Módosító számla készítése"));
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM szla"), 0), before);

    // No reverse-charge question: the customer's invoices are normal ones.
    Beall.Vanfa = false;
    // The customer found in its picker by the start of its name, the
    // original invoice's number typed, the editor closed.
    QString editor;
    const auto closeEditor = [&editor](QWidget* ed) {
        editor = QString::fromLatin1(ed->metaObject()->className());
        static_cast<QDialog*>(ed)->reject();
    };
    const auto typeNumber = [closeEditor](QWidget* d) {
        auto* number = qobject_cast<Tfrm_InpStr*>(d);
        ASSERT_NE(number, nullptr) << d->metaObject()->className();
        onNextModal(closeEditor, d);
        editorteszt::typeOnFocus(number->field(), QStringLiteral("kt-2023/77"));
        QTest::mouseClick(number->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    };
    const auto pickCustomer = [typeNumber](QWidget* p) {
        auto* picker = qobject_cast<Tfrm_UgyfelValaszt*>(p);
        ASSERT_NE(picker, nullptr) << p->metaObject()->className();
        onNextModal(typeNumber, p);
        editorteszt::typeOnFocus(picker->findChild<QLineEdit*>(QStringLiteral("Edit1")),
                                 QStringLiteral("Átvevő"));
        QTest::keyClick(picker->findChild<QLineEdit*>(QStringLiteral("Edit1")), Qt::Key_Return);
    };
    onNextModal([pickCustomer](QWidget* w) {
        auto* other = w->findChild<QRadioButton*>(QStringLiteral("rbElozmenyNelkul"));
        ASSERT_NE(other, nullptr);
        other->click();
        onNextModal(pickCustomer, w);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    jovair->trigger();
    EXPECT_EQ(editor, QStringLiteral("Tfrm_Mozgas"));
    const int made = sqlInt(QStringLiteral("SELECT MAX(szla) FROM szla"), 0);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT_WS('|', szlatip, ugyfel, elozmenynelkul, "
                                    "eredetistr, modositdb) FROM szla WHERE szla = ?"),
                     {made}, ""),
              QStringLiteral("J|%1|I|KT-2023/77|1").arg(vevoHuf));
}

// The document editor of a booked delivery note closed with its "CMR"
// command makes the note of that delivery note.
TEST_F(CmrRecordsTest, EditorCmrCommandMakesTheNote) {
    const int note = document(QStringLiteral("N"), vevoHuf, {{"CMR-ARU", "2", "100"}}, false);
    docdata::callForInt(mainDb(), QStringLiteral("sp_szallevszam"), {note});
    docdata::callForInt(mainDb(), QStringLiteral("sp_konyveles"), {note});
    startActive();
    selectRow(ViewSzallev, note);
    bool editorSeen = false;
    onNextModal([&editorSeen](QWidget* ed) {
        QAction* cmr = ed->findChild<QAction*>(QStringLiteral("aCMR"));
        ASSERT_NE(cmr, nullptr) << ed->metaObject()->className();
        ASSERT_TRUE(cmr->isEnabled());
        onNextModal(
            [&editorSeen](QWidget* picker) {
                auto* f = qobject_cast<Tfrm_TorzsLista*>(picker);
                ASSERT_NE(f, nullptr) << picker->metaObject()->className();
                onNextModal(
                    [&editorSeen](QWidget* cmrEd) {
                        editorSeen = qobject_cast<Tfrm_Cmr*>(cmrEd) != nullptr;
                        static_cast<QDialog*>(cmrEd)->reject();
                    },
                    picker);
                f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("Gyors"));
                f->aElfogad->trigger();
            },
            ed);
        cmr->trigger();
    });
    keyOnList(ViewSzallev, Qt::Key_F2);
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM cmr WHERE szla = ?"), {note}, 0), 1);
    EXPECT_EQ(win->lists().currentView(), ViewCmr);
}
