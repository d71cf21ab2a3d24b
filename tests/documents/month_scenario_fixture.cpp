// Builds the month scenario once: the issuer window, the CSV imports, the documents of every
// case booked through the program's commands, the payments by hand and from a bank statement,
// on the program's restricted account.
#include "tests/documents/month_scenario.h"

#include "admin/TulajdonosForm.h"
#include "documents/BizParancs.h"
#include "documents/ElolegKeres.h"
#include "documents/Kifizet.h"
#include "documents/Konyvel.h"
#include "documents/Kozos.h"
#include "documents/OsszevontSzamla.h"
#include "documents/data/ClauseStore.h"
#include "documents/data/DocumentStore.h"
#include "foundation/db/KozosDB.h"
#include "foundation/dialogs/Inp.h"
#include "foundation/settings/Beall.h"
#include "interfaces/BankKivonat.h"
#include "interfaces/SzlaFajl.h"
#include "interfaces/SzlaImport.h"
#include "interfaces/TorzsImport.h"
#include "interfaces/data/BankTabla.h"
#include "master_data/data/Fiztip.h"
#include "master_data/data/Kategoria.h"
#include "tests/support/DocumentTestSetup.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/HeaderReads.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace month {

namespace {

// Parses Latin-1 text into a Decimal. A string that does not parse gives a default-constructed
// Decimal instead of an error, so a mistyped quantity or price in the cases below goes through
// unnoticed at this point.
Decimal dec(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value_or(Decimal());
}

// The items file, net and gross prices: one line (6) with a net price that is no number.
const QByteArray kItems =
    "cikkszam;cikkszam_nev;mert;netto;brutto;afakod;afakulcs;eloleg;kategoria\n"
    "SZEK;Irodaszék;db;10000;12700;1;27;N;BUTOR\n"
    "KONYV;Szakkönyv;db;2000;2100;3;5;N;KONYV\n"
    "OKTAT;Oktatás;óra;50000;50000;5;0;N;SZOLG\n"
    "TANACS;Tanácsadás;óra;20000;25400;1;27;N;SZOLG\n"
    "HIBAS;Rossz ár;db;12,5x;0;1;27;N;BUTOR\n"
    "ELOLEG;Előleg;db;0;0;1;27;I;\n";

// The customers file: Alfa and Delta pay by transfer, Kiss Anna in cash, Beta in euros; Delta
// is billed in Budapest and takes its parcels at its store in Kecskemét.
const QByteArray kCustomers =
    "ugyfelkod;ugyfel_nev;szla_orsz;szla_irsz;szla_varos;szla_cim;adoszam;kozadoszam;"
    "maganszemely;fiztip;vat;bankszamla;cim_nev;cim_orsz;cim_irsz;cim_varos;cim_cim\n"
    "101;Alfa Kft.;HU;1051;Budapest;Fő utca 1.;12345676-2-41;;N;2;HUF;11773016-01234567;;HU;;;\n"
    "102;Kiss Anna;HU;6000;Kecskemét;Rákóczi út 2.;;;I;1;HUF;;;HU;;;\n"
    "103;Beta GmbH;DE;10115;Berlin;Hauptstraße 3;;DE123456789;N;2;EUR;;;DE;;;\n"
    "104;Gamma Építő Kft.;HU;6000;Kecskemét;Kossuth tér 4.;23456787-2-03;;N;2;HUF;;;HU;;;\n"
    "105;Delta Bt.;HU;1061;Budapest;Andrássy út 5.;34567898-2-03;;N;2;HUF;"
    "10700000-22222222;Delta raktár;HU;6000;Kecskemét;Ipar utca 9.\n";

// The price list of the month's end, over the items already stored: net prices only but for
// KONYV, whose line gives its gross, and the VAT codes 27 %, 5 %, 18 % and the exempt 5; line 6
// names a VAT code the database does not know.
const QByteArray kPriceList = "cikkszam;cikkszam_nev;netto;brutto;afakod\n"
                              "SZEK;Irodaszék;11000;;1\n"
                              "KONYV;Szakkönyv;;2625;3\n"
                              "TANACS;Tanácsadás;20000;;2\n"
                              "OKTAT;Oktatás;45000;;5\n"
                              "NYOMT;Nyomtatvány;100;;77\n";

// Fills the Scenario it refers to, one step per method. A failing step records a line in
// s.problems and returns or goes on, so later steps still run. build calls the steps in a fixed
// order: customer keys exist only after imports, and payments and interchange read the document
// keys that documents stores in s.d.
struct Builder {
    explicit Builder(Scenario& scenario) : s(scenario) {}
    Scenario& s;
    // Used to set a document's currency and to save the card document's header.
    docdata::DocumentStore store;
    // Collects the program's messages. lastText supplies the reason in problem texts, and
    // defaultAnswer decides how questions are answered.
    TestMsgSink sink;
    // The windows the commands open, answered in turn as a user does.
    editorteszt::ModalLepesek windows;

    void problem(const QString& what) { s.problems << what; }

    // Looks up a customer's key by its code from the customers file, passing 0 as the fallback
    // value of sqlInt.
    int customer(int code) {
        return sqlInt(QStringLiteral("SELECT ugyfel FROM ugyfel WHERE ugyfelkod = ?"), {code}, 0);
    }

    // A draft of a kind for a customer as the new-document command makes it.
    int draft(const char* kind, int ugyfel, bool fa = false) {
        // A key of zero or below counts as failure. It is still returned, so the following line
        // and book calls receive it; book records the same case again under its own label.
        const int k = szlaLetrehoz(QString::fromLatin1(kind), ugyfel, fa);
        if (k <= 0)
            problem(QStringLiteral("no %1 draft for customer %2").arg(kind).arg(ugyfel));
        return k;
    }
    // A line as the editor adds it (VAT code 0: the item's own).
    void line(int k, const char* item, const char* qty, const char* price, int afakod = 0) {
        // Quantity and price go through dec. A negative quantity is passed as given, as the final
        // invoice does with its "-1" line.
        szlaSorHozza(k, afakod, QString::fromLatin1(item), QString(), QStringLiteral("N"), dec(qty),
                     dec(price), 0, QString());
    }
    void currency(int k, const char* rate) {
        // Sets EUR and the rate through the builder's store. Each euro case calls this right after
        // the draft and before any line.
        store.setCurrency(k, QStringLiteral("EUR"), dec(rate));
    }
    void book(int k, const QString& what) {
        // The || short-circuits, so an invalid key never reaches szlaKonyvel. In that case
        // lastText may still hold a message from an earlier step.
        if (k <= 0 || !szlaKonyvel(k, false))
            problem(QStringLiteral("%1 not booked: %2").arg(what, sink.lastText()));
    }

    // Fills the issuer window field by field, in the order of the list, and then saves it.
    void issuer() {
        Tfrm_Reg w;
        w.betolt();
        const QList<QPair<const char*, const char*>> fields = {{"tulajdonos", "Pennar Próba Kft."},
                                                               {"irsz", "6000"},
                                                               {"varos", "Kecskemét"},
                                                               {"cim", "Fő"},
                                                               {"kozterulet", "tér"},
                                                               {"hazszam", "1."},
                                                               {"adoszam", "24681353-2-03"},
                                                               {"kozadoszam", "HU24681353"}};
        for (const auto& [name, value] : fields) {
            auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(name));
            // A field the window lacks is recorded and skipped, so the remaining fields are still
            // typed.
            if (e == nullptr) {
                problem(QStringLiteral("issuer field %1 missing").arg(name));
                continue;
            }
            // Typed; a letter outside ASCII goes in as pasted text.
            e->selectAll();
            const QString text = QString::fromUtf8(value);
            for (const QChar ch : text) {
                if (ch.unicode() < 128)
                    QTest::keyClicks(e, QString(ch));
                else
                    e->insert(QString(ch));
            }
        }
        // The reason for a failed save is taken from the last message the sink received.
        if (!w.mentes())
            problem(QStringLiteral("issuer not saved: ") + sink.lastText());
    }

    // The settings the bookkeeper makes first: cash sales go on the PTGSZLAH form.
    void settings() {
        // Payment type 1 is the one the customers file gives Kiss Anna (fiztip 1), the cash
        // customer. The result of update is not checked.
        masterdata::FiztipStore types;
        std::optional<masterdata::Fiztip> cash = types.read(1);
        if (!cash) {
            problem(QStringLiteral("no cash payment type"));
            return;
        }
        cash->ptgszlah = true;
        types.update(*cash);
    }

    // A file read and imported as the import window does, every column ticked.
    static TorzsEredmeny importFile(TorzsCel cel, const QByteArray& bytes) {
        // Every column name of the parsed header is collected, so the import takes all columns, as
        // with every box ticked. The BetoltModosit method is used for both new and existing rows.
        const TorzsCsv csv = torzsCsvFeldolgoz(torzsSzoveg(bytes, true));
        QStringList all;
        for (const TorzsOszlop& o : csv.oszlopok)
            all << o.nev;
        return torzsImport(cel, csv, all, TorzsModszer::BetoltModosit);
    }

    // Runs last in build, after every document is booked and the interchange is done. It keeps the
    // updated and new counts and each refused row as "row:reason".
    void priceList() {
        const TorzsEredmeny r = importFile(TorzsCel::Cikk, kPriceList);
        s.priceListUpdated = r.modositott;
        s.priceListNew = r.uj;
        for (const auto& x : r.elutasitott)
            s.priceListRefused << QString::number(x.sor) + QLatin1Char(':') + x.ok;
    }

    // The categories are inserted before the items file, because the item rows name BUTOR, KONYV
    // and SZOLG. The customer keys are read only after the customers file is imported.
    void imports() {
        // The categories the items name, as the code table window adds them.
        masterdata::KategoriaStore cats;
        for (const auto& [code, name] : {std::pair{"BUTOR", "Bútor"}, std::pair{"KONYV", "Könyv"},
                                         std::pair{"SZOLG", "Szolgáltatás"}}) {
            masterdata::Kategoria k;
            k.kategoria = QString::fromLatin1(code);
            k.kategoria_nev = QString::fromUtf8(name);
            cats.insert(k);
        }
        // Only new rows are counted for items and customers. Refused rows are kept as
        // "row:reason", in the same form as the price list.
        const TorzsEredmeny items = importFile(TorzsCel::Cikk, kItems);
        s.itemsLoaded = items.uj;
        for (const auto& r : items.elutasitott)
            s.itemsRefused << QString::number(r.sor) + QLatin1Char(':') + r.ok;
        const TorzsEredmeny customers = importFile(TorzsCel::Ugyfel, kCustomers);
        s.customersLoaded = customers.uj;
        for (const auto& r : customers.elutasitott)
            s.customersRefused << QString::number(r.sor) + QLatin1Char(':') + r.ok;
        // A customer whose row was refused resolves to the fallback key, and its drafts then fail
        // in draft.
        s.c.alfa = customer(101);
        s.c.kiss = customer(102);
        s.c.beta = customer(103);
        s.c.gamma = customer(104);
        s.c.delta = customer(105);
    }

    // windows.start is called before any command, and each handler is added just before the
    // command that opens its window. D1 to D23 are only labels in problem texts.
    void documents() {
        Docs& d = s.d;
        const Customers& c = s.c;
        windows.start();

        // D1 is later the base of the modifying invoice, D11.
        d.alfaHuf = draft("S", c.alfa);
        line(d.alfaHuf, "SZEK", "2", "10000");
        line(d.alfaHuf, "KONYV", "3", "2000");
        book(d.alfaHuf, "D1");

        d.alfaEur = draft("S", c.alfa);
        currency(d.alfaEur, "400");
        line(d.alfaEur, "SZEK", "1", "100");
        book(d.alfaEur, "D2");

        d.betaEu = draft("S", c.beta);
        currency(d.betaEu, "395.5");
        // The explicit VAT code overrides the item's own, as does 21 on D6.
        line(d.betaEu, "TANACS", "2", "30.25", 12);
        book(d.betaEu, "D3");

        d.kissCash = draft("S", c.kiss);
        line(d.kissCash, "SZEK", "1", "1234");
        book(d.kissCash, "D4");

        d.alfaExempt = draft("S", c.alfa);
        line(d.alfaExempt, "OKTAT", "1", "50000");
        // If no clause row is stored, the default clauses only fill the local value. The || then
        // skips saving and records the problem. D5 is booked either way.
        const std::optional<docdata::Clauses> stored = docdata::ClauseStore().read(d.alfaExempt);
        docdata::DocumentClauses exemption = stored ? stored->values : docdata::DocumentClauses();
        exemption.exemptionReference = true;
        if (!stored || !docdata::DocumentStore().saveClauses(d.alfaExempt, exemption))
            problem(QStringLiteral("exemption clause not saved"));
        book(d.alfaExempt, "D5");

        d.gammaFa = draft("S", c.gamma, true);
        line(d.gammaFa, "SZEK", "1", "200000", 21);
        book(d.gammaFa, "D6");

        d.advance = draft("E", c.alfa);
        line(d.advance, "ELOLEG", "1", "100000");
        book(d.advance, "D7");

        d.final_ = draft("S", c.alfa);
        line(d.final_, "SZEK", "15", "10000");
        line(d.final_, "ELOLEG", "-1", "100000");
        // The advance picker: the advance invoice found by its number and chosen.
        windows.add(QStringLiteral("frm_ElolegKeres"), [advance = d.advance](QDialog& w) {
            QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("search")), numberOf(advance));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btRendben")),
                              Qt::LeftButton);
        });
        // A failed link is recorded, but D8 is still booked with its deducting ELOLEG line.
        if (!elolegSzlaValaszt(d.final_))
            problem(QStringLiteral("advance not linked"));
        book(d.final_, "D8");

        d.cancelled = draft("S", c.alfa);
        line(d.cancelled, "KONYV", "1", "2000");
        book(d.cancelled, "D9");
        // The editor a command opens afterwards is closed.
        const auto closeEditor = [](QDialog&) { editorteszt::pressKeyOnFocus(Qt::Key_Escape); };
        windows.add(QStringLiteral("frm_Mozgas"), closeEditor);
        // D9 must already be booked. The command returns the new document's key, and zero or below
        // means failure.
        d.cancelling = szlaSztornoz(d.cancelled);
        if (d.cancelling <= 0)
            problem(QStringLiteral("D10 not made: ") + sink.lastText());

        windows.add(QStringLiteral("frm_Mozgas"), closeEditor);
        // The lines are added only when the command made a document: SZEK 1 against D1's 2, and
        // KONYV 3 as in D1. book still reports a missing one.
        d.modifying = szlaJovairas(d.alfaHuf);
        if (d.modifying > 0) {
            line(d.modifying, "SZEK", "1", "10000");
            line(d.modifying, "KONYV", "3", "2000");
        }
        book(d.modifying, "D11");

        // The two delivery notes are left unbooked, ready for the combining window.
        d.note1 = draft("N", c.delta);
        line(d.note1, "SZEK", "2", "10000");
        d.note2 = draft("N", c.delta);
        line(d.note2, "KONYV", "5", "2000");
        {
            // Questions asked while the combining window works are answered yes. The answer goes
            // back to no right after, so later steps see the usual answer.
            sink.defaultAnswer = IdYes;
            Tfrm_OsszevontSzamla w(6, c.delta, QStringLiteral("Delta Bt."));
            w.osszes(true);
            w.keszit();
            d.combined = w.result();
            sink.defaultAnswer = IdNo;
        }
        if (d.combined <= 0)
            problem(QStringLiteral("D14 not made: ") + sink.lastText());
        book(d.combined, "D14");

        // The proforma and the quote are left as drafts and never booked.
        d.proforma = draft("P", c.alfa);
        line(d.proforma, "SZEK", "1", "99990");
        d.quote = draft("A", c.alfa);
        line(d.quote, "SZEK", "1", "77770");

        d.deltaBank = draft("S", c.delta);
        line(d.deltaBank, "SZEK", "1", "40000");
        book(d.deltaBank, "D17");

        d.alfaPaid = draft("S", c.alfa);
        line(d.alfaPaid, "KONYV", "2", "2000");
        book(d.alfaPaid, "D18");

        d.deltaPartial = draft("S", c.delta);
        line(d.deltaPartial, "SZEK", "1", "20000");
        book(d.deltaPartial, "D19");

        d.betaEur2 = draft("S", c.beta);
        currency(d.betaEur2, "400");
        line(d.betaEur2, "TANACS", "1", "50", 12);
        book(d.betaEur2, "D20");

        d.kissCash2 = draft("S", c.kiss);
        line(d.kissCash2, "KONYV", "1", "1113");
        book(d.kissCash2, "D21");

        d.alfaCard = draft("S", c.alfa);
        {
            // The payment type chosen in the editor: card, paid at once, due today.
            std::optional<docdata::Document> h = headerreads::readHeader(store, d.alfaCard);
            if (h) {
                h->paymentType = 3;
                h->paymentTypeName = QStringLiteral("Bankkártya");
                h->paid = true;
                h->paidOn = s.today;
                h->due = s.today;
                if (!store.saveHeader(*h).ok())
                    problem(QStringLiteral("D22 payment type not saved"));
            }
        }
        line(d.alfaCard, "KONYV", "1", "2000");
        book(d.alfaCard, "D22");

        d.deltaBank2 = draft("S", c.delta);
        line(d.deltaBank2, "KONYV", "1", "4000");
        book(d.deltaBank2, "D23");
    }

    // Pays D18 in full and D19 in part, each through its window. Then a three-line statement is
    // written, loaded and booked line by line.
    void payments() {
        const Docs& d = s.d;
        // In full through the payment window, in part through "Részben kifizet".
        windows.add(QStringLiteral("frm_Kifizet"), [](QDialog& w) {
            // The payment window is accepted with whatever it proposes.
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btOK")), Qt::LeftButton);
        });
        if (!szlaKifizet(d.alfaPaid))
            problem(QStringLiteral("D18 not paid: ") + sink.lastText());
        // The input window is answered when it opens. Selecting first replaces its proposed amount
        // with 10000.
        onModal<Tfrm_Inp>([](Tfrm_Inp* w) {
            w->field()->selectAll();
            QTest::keyClicks(w->field(), QStringLiteral("10000"));
            w->okClick();
        });
        if (!szlaReszKifizet(d.deltaPartial))
            problem(QStringLiteral("D19 not paid in part: ") + sink.lastText());

        // The bank statement: two forint lines naming their invoices, one euro line
        // naming a forint invoice.
        QTemporaryDir dir;
        // The temporary folder and the file go away when dir leaves scope at the end of payments.
        const QString path = dir.filePath(QStringLiteral("kivonat.csv"));
        {
            // QFile is closed when this block ends, so the statement is complete on disk before
            // bankKivonatBetolt reads it.
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly)) {
                problem(QStringLiteral("statement not written"));
                return;
            }
            const QByteArray head = "\"Számlaszám\";\"Irány\";\"Összeg\";\"Deviza\";\"Értéknap\";"
                                    "\"Könyvelés napja\";\"Típus\";\"Partner számlaszáma\";"
                                    "\"Partner neve\";\"Közlemény\"\r\n";
            // Each row has the same own account, direction and today's value date as yyyyMMdd. The
            // partner account is Delta's bankszamla from the customers file, and the remark
            // carries an invoice number.
            auto row = [&](const char* amount, const char* cur, const QString& remark) {
                return QByteArray("\"11773016-99999999\";\"J\";\"") + amount + "\";\"" + cur +
                       "\";\"" + s.today.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                       "\";\"\";\"Átutalás\";\"10700000-22222222\";\"DELTA BT\";\"" +
                       remark.toUtf8() + "\"\r\n";
            };
            // 50 800,00 matches D17's SZEK line of 40000 with the 27 % rate of the items file
            // (40000 × 1.27). 4200,00 matches D23's KONYV line of 4000 at 5 % (4000 × 1.05). The
            // third row is in euros against the forint invoice D19.
            out.write(head + row("50 800,00", "HUF", numberOf(d.deltaBank)) +
                      row("4200,00", "HUF", numberOf(d.deltaBank2)) +
                      row("25,00", "EUR", numberOf(d.deltaPartial)));
        }
        QString message;
        bool error = false;
        // Only the loaded count is kept; message and error are not looked at.
        const interfacesdata::BankBetoltes loaded = bankKivonatBetolt(path, message, error);
        s.bankLoaded = loaded.betoltve;
        interfacesdata::BankTablaStore bank;
        // The loaded lines are read straight from the table in key order. Each row gives its key,
        // the invoice the load proposed, and its currency.
        const QList<QSqlRecord> lines = sqlRows(
            QStringLiteral("SELECT banktabla, szla, deviza FROM banktabla ORDER BY banktabla"));
        QStringList booked;
        for (const QSqlRecord& r : lines) {
            const int key = r.value(0).toInt();
            // For the euro line, the proposed invoice is recorded, and then the line is paid
            // against D19 explicitly. The outcome is stored as the differing-currency text, a
            // slash, and the amount paid with two decimals. continue keeps this line out of
            // bankBooked.
            if (r.value(2).toString() == QLatin1String("EUR")) {
                s.bankEuroProposed = r.value(1).toInt();
                const interfacesdata::BankKonyveles k =
                    bank.payInvoice(key, d.deltaPartial, QStringLiteral("teszt"));
                s.bankRefusedCurrency = k.elteroDeviza + QLatin1Char('/') + k.kifizetve.toString(2);
                continue;
            }
            // Forint lines are paid against the invoice the load proposed. Each adds
            // "invoice=amount" to a comma-joined list.
            const interfacesdata::BankKonyveles k =
                bank.payInvoice(key, r.value(1).toInt(), QStringLiteral("teszt"));
            booked << QString::number(r.value(1).toInt()) + QLatin1Char('=') +
                          k.kifizetve.toString(2);
        }
        s.bankBooked = booked.join(QLatin1Char(','));
    }
    // The interchange files of two booked invoices, written and read back from the import
    // folder into new drafts.
    void interchange() {
        // The be subfolder is created first so each export has a folder to write into. After the
        // import run, the .szla files still in be and those in be/Ready are counted.
        const Docs& d = s.d;
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("be")));
        const QList<QPair<int, QString>> files = {{d.betaEu, QStringLiteral("be/1.szla")},
                                                  {d.deltaBank, QStringLiteral("be/2.szla")}};
        for (const auto& [key, name] : files) {
            // A failed export is recorded with the key and the error text and skipped. Only the
            // files that were written have their bytes kept.
            const Result<void> written = szlaExportFajl(key, dir.filePath(name));
            if (!written.ok()) {
                problem(QStringLiteral("interchange file of %1 not written: %2")
                            .arg(key)
                            .arg(written.error()));
                continue;
            }
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                s.interchangeFiles << f.readAll();
        }
        const TImportFutas run = szlaImportMappa(dir.filePath(QStringLiteral("be")), false);
        s.imported = run.documents;
        s.importMessages = run.messages;
        s.importLeftInFolder = QDir(dir.filePath(QStringLiteral("be")))
                                   .entryList({QStringLiteral("*.szla")}, QDir::Files)
                                   .size();
        s.importReady = QDir(dir.filePath(QStringLiteral("be/Ready")))
                            .entryList({QStringLiteral("*.szla")}, QDir::Files)
                            .size();
    }
};

// Stays null until the first call to scenario, which builds once and then always returns this
// pointer.
Scenario* built = nullptr;

// built is set before anything can fail. A build that stops early is therefore never retried, and
// Cleanup still sees it. today is read once, so every document and every statement row share one
// date.
void build() {
    static Scenario s;
    built = &s;
    s.today = QDate::currentDate();
    s.admin = testdb::createFresh(QStringLiteral("t_month_scenario"));
    // What the install prepares: the program's account with the role's grants.
    s.program = testdb::programAccount(s.admin, QStringLiteral("mo_"));
    // If the program account cannot connect, the failure is recorded and none of the builder steps
    // run.
    try {
        openMainConnection(s.program);
    } catch (const SqlError& e) {
        s.problems << QStringLiteral("program account: ") + QString::fromUtf8(e.what());
        return;
    }
    doctest::alapBeallitasok();
    Builder b(s);
    // An exception skips the remaining steps. The window checks below still run, so handlers that
    // never fired are reported as well.
    try {
        b.issuer();
        b.settings();
        b.imports();
        b.documents();
        b.payments();
        b.interchange();
        b.priceList();
    } catch (const std::exception& e) {
        s.problems << QStringLiteral("stopped: ") + QString::fromUtf8(e.what());
    }
    for (const QString& h : b.windows.hibak)
        s.problems << QStringLiteral("window: ") + h;
    if (!b.windows.kesz())
        s.problems << QStringLiteral("a window did not open");
}

// At the end of the run the month's database and account go, unless a case failed (they
// are kept to be looked at, as a failed database test keeps its database).
class Cleanup : public ::testing::Environment {
public:
    // Nothing is dropped if the scenario was never built or any test failed. The main connection
    // is closed before the program account is dropped, and then the database named in the admin
    // connection is dropped.
    void TearDown() override {
        if (built == nullptr || ::testing::UnitTest::GetInstance()->failed_test_count() > 0)
            return;
        closeMainConnection();
        testdb::dropAccount(built->program);
        testdb::dropDatabase(built->admin.database);
    }
};

// Registered during static initialization. Google Test takes ownership of the environment and
// calls TearDown after all tests.
[[maybe_unused]] ::testing::Environment* const kCleanup =
    ::testing::AddGlobalTestEnvironment(new Cleanup);

} // namespace

const Scenario& scenario() {
    if (built == nullptr)
        build();
    return *built;
}

// Gives an empty string when the key has no row.
QString numberOf(int szla) {
    return sqlStr(QStringLiteral("SELECT szlastr FROM szla WHERE szla = ?"), {szla}, QString());
}

} // namespace month

// Builds the scenario before the suite's first test, so building is not counted in any single
// test.
void MonthScenario::SetUpTestSuite() {
    month::scenario();
}

void MonthScenario::SetUp() {
    const month::Scenario& s = month::scenario();
    // Reconnects only when the main connection is on a different user than the program account.
    // Then the basic settings are applied again before each test.
    if (mainDb().userName() != s.program.user)
        openMainConnection(s.program);
    doctest::alapBeallitasok();
}
