// The particular rules of each code table.
#include "master_data/TorzsAdoszam.h"
#include "master_data/TorzsAfakod.h"
#include "master_data/TorzsBank.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/TorzsFuvaros.h"
#include "master_data/TorzsLevelSzoveg.h"
#include "master_data/TorzsMe.h"
#include "master_data/TorzsOrszag.h"
#include "master_data/TorzsSzlaMegj.h"
#include "master_data/TorzsSzlaTip.h"
#include "master_data/TorzsTelephely.h"
#include "master_data/TorzsUzletkoto.h"
#include "master_data/TorzsVat.h"
#include "master_data/TorzsVtsz.h"
#include "master_data/TorzsZaradek.h"
#include "master_data/Torzsadat.h"
#include "tests/support/CodeTableFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

using CodeTables = CodeTableTest;

// ---- payment types --------------------------------------------------------------

TEST_F(CodeTables, PaymentTypeFiltersCombineWithSearch) {
    // Two payment types are added. The voucher is private-person-only and paid. The old cheque is
    // unpaid and is then marked deleted.
    sqlExec(QStringLiteral("INSERT INTO fiztip (fiztip_nev, fizetve, csakmaganszemely, pirel) "
                           "VALUES ('Erzsébet utalvány', 'I', 'I', 'VOUCHER'),"
                           "('Régi csekk', 'N', 'N', 'OTHER');"));
    sqlExec(QStringLiteral("UPDATE fiztip SET torolve = 'I' WHERE fiztip_nev = 'Régi csekk';"));
    // The row counts for each pair of filters, from the list without a search: 5 with neither
    // filter, 3 when only paid types are listed, 4 for a company buyer, and 2 with both.
    struct {
        bool companyBuyer, paidOnly;
        int rows;
    } cases[] = {{false, false, 5}, {false, true, 3}, {true, false, 4}, {true, true, 2}};
    for (const auto& c : cases) {
        Tfrm_TorzsFiztip f(true, c.companyBuyer, c.paidOnly);
        f.open();
        EXPECT_EQ(f.panel()->rowCount(), c.rows) << c.companyBuyer << c.paidOnly;
        // Under every filter pair, "kár" leaves the single row "Bankkártya". The search narrows
        // the filtered list, it does not replace the filter.
        f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("kár"));
        EXPECT_EQ(f.panel()->rowCount(), 1) << c.companyBuyer << c.paidOnly;
        EXPECT_EQ(f.panel()->currentValue("fiztip_nev").toString(), "Bankkártya");
        // A quote is searched for, "%" is a wildcard.
        f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("k'p"));
        EXPECT_EQ(f.panel()->rowCount(), 0);
        f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("k%p"));
        EXPECT_EQ(f.panel()->rowCount(), 1);
    }
}

// Accepting on start key 2 fills the record from that row: name "Átutalás", 8 days, not paid.
TEST_F(CodeTables, PaymentTypePickFillsRecordCancelKeepsIt) {
    TFiztip rec;
    rec.Fiztip_nev = QStringLiteral("előző");
    onModal<Tfrm_TorzsFiztip>([](Tfrm_TorzsFiztip* f) {
        EXPECT_EQ(f->panel()->currentKey().toInt(), 2);
        f->aElfogadExecute();
    });
    EXPECT_EQ(fiztipValaszt(2, true, false, rec), 2);
    EXPECT_EQ(rec.Fiztip_nev, "Átutalás");
    EXPECT_EQ(rec.Fizhat, 8);
    EXPECT_FALSE(rec.Fizetve);

    // A reject returns -1 and leaves the record with the values of the last accept.
    onModal<Tfrm_TorzsFiztip>([](Tfrm_TorzsFiztip* f) { f->reject(); });
    EXPECT_EQ(fiztipValaszt(1, true, false, rec), -1);
    EXPECT_EQ(rec.Fiztip_nev, "Átutalás");

    // Unlike the record variant, the name-only pick clears the name to "" on reject.
    QString name = QStringLiteral("előző");
    onModal<Tfrm_TorzsFiztip>([](Tfrm_TorzsFiztip* f) { f->reject(); });
    EXPECT_EQ(fiztipValasztNev(1, true, false, name), -1);
    EXPECT_EQ(name, "");
}

// The new paid type has no online-reporting category (pirel), so OK is refused with the NAV
// message and no "Csekk" row is saved.
TEST_F(CodeTables, PaymentTypeDialogChecks) {
    Tfrm_TorzsSzerkeszt d(fiztipSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    d.setValue("fiztip_nev", QStringLiteral("Csekk"));
    d.setValue("fizetve", QStringLiteral("I"));
    d.setValue("fizhat", 30);
    d.okClick();
    EXPECT_EQ(sink.lastText(), "NAV online mód nincs beállítva.");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM fiztip WHERE fiztip_nev = 'Csekk';")),
              0);
    // With pirel set to OTHER the save goes through. The 30 days typed are stored as 0 for this
    // paid type.
    d.setValue("pirel", QStringLiteral("OTHER"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const int id = d.savedKey().toInt();
    EXPECT_EQ(countRows(QStringLiteral("SELECT fizhat FROM fiztip WHERE fiztip = ?"), {id}), 0);
    // CONCAT joins fizetve "I", torolve "N", csekkes "N" and pirel "OTHER" into "INNOTHER".
    EXPECT_EQ(
        sqlStr(QStringLiteral(
                   "SELECT CONCAT(fizetve, torolve, csekkes, pirel) FROM fiztip WHERE fiztip = ?"),
               {id}, {}),
        "INNOTHER");
    // A day count that is not a number is refused.
    Tfrm_TorzsSzerkeszt e(fiztipSzerkesztDef());
    ASSERT_TRUE(e.load(2));
    e.setValue("fizhat", QStringLiteral("nyolc"));
    e.okClick();
    EXPECT_EQ(sink.lastText(), "Hibás szám: Fiz.hat (nap)");
    EXPECT_EQ(countRows(QStringLiteral("SELECT fizhat FROM fiztip WHERE fiztip = 2;")), 8);
}

// Type 1 is refused as the default payment type and keeps torolve "N". Type 3 is marked "I", and
// even this browse list can no longer locate it.
TEST_F(CodeTables, PaymentTypeDeleteMarksExceptDefault) {
    Tfrm_TorzsFiztip f(false, false, false);
    f.open();
    f.panel()->locateKey(1);
    sink.defaultAnswer = IdYes;
    f.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Alapértelmezett fizetési mód nem törölhető");
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT torolve FROM fiztip WHERE fiztip = 1;"), {}), "N");
    f.panel()->locateKey(3);
    f.aTorolExecute();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT torolve FROM fiztip WHERE fiztip = 3;"), {}), "I");
    EXPECT_FALSE(f.panel()->locateKey(3));
}

// ---- currencies -------------------------------------------------------------------

TEST_F(CodeTables, CurrencyDialogRefusals) {
    // Each case gets a fresh new-currency dialog. Accounts of 8, 20 or 0 characters fail the
    // 16-or-24 rule. A zero, negative or empty multiplier gets the positive-number message, while
    // a word gets the number-format message.
    struct {
        const char* code;
        const char* account;
        const char* multiplier;
        const char* message;
    } cases[] = {
        {"XYZ", "1177301611111111", "400", "Ismeretlen devizakód."},
        {"CHF", "11773016", "400",
         "Érvénytelen bankszámla formátum. Csak 16 vagy 24 hosszú lehet."},
        {"CHF", "11773016111111112222", "400",
         "Érvénytelen bankszámla formátum. Csak 16 vagy 24 hosszú lehet."},
        {"CHF", "", "400", "Érvénytelen bankszámla formátum. Csak 16 vagy 24 hosszú lehet."},
        {"CHF", "1177301611111111", "0", "A szorzó csak nullánál nagyobb szám lehet."},
        {"CHF", "1177301611111111", "-2", "A szorzó csak nullánál nagyobb szám lehet."},
        {"CHF", "1177301611111111", "", "A szorzó csak nullánál nagyobb szám lehet."},
        {"CHF", "1177301611111111", "négy", "Hibás szám: Szorzó"},
    };
    for (const auto& c : cases) {
        Tfrm_TorzsSzerkeszt d(devizaSzerkesztDef());
        ASSERT_TRUE(d.load(QVariant()));
        d.setValue("vat", QString::fromUtf8(c.code));
        d.setValue("bankszamlaszam", QString::fromUtf8(c.account));
        d.setValue("vatszorzo", QString::fromUtf8(c.multiplier));
        d.okClick();
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(c.message)) << c.code << c.account;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    // All refused saves leave the vat table at its starting 3 rows.
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM vat;")), 3);
}

TEST_F(CodeTables, CurrencySavedWithNameFromReferenceList) {
    Tfrm_TorzsSzerkeszt d(devizaSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    auto* code = qobject_cast<QLineEdit*>(d.field("vat"));
    // setText raises no textEdited signal, so both signals are emitted by hand. The dialog then
    // upper-cases "chf" and fills the name from its reference list.
    code->setText(QStringLiteral("chf"));
    emit code->textEdited(code->text());
    emit code->editingFinished();
    EXPECT_EQ(d.text("vat"), "CHF");
    EXPECT_EQ(d.text("vat_nev"), "Svájci frank");
    // The account with its dashes is accepted: 8+8+8 digits make 24. The multiplier is written
    // with a decimal comma and is stored as 410.5.
    d.setValue("bankszamlaszam", QStringLiteral("11773016-11111111-22222222"));
    d.setValue("vatszorzo", QStringLiteral("410,5"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.savedKey().toString(), "CHF");
    EXPECT_EQ(testdb::queryDecimal(QStringLiteral("SELECT vatszorzo FROM vat WHERE vat = 'CHF';")),
              Decimal::parse("410.5"));
}

TEST_F(CodeTables, CurrencyPickReturnsAccountCancelLeavesIt) {
    sqlExec(
        QStringLiteral("UPDATE vat SET bankszamlaszam = '1177301622222222', swift = 'OTPVHUHB', "
                       "iban = 'HU42117730162222222200000000' WHERE vat = 'EUR';"));
    // One letter per field makes the untouched result easy to check: after the cancel the three
    // join to "sia".
    QString swift = QStringLiteral("s"), iban = QStringLiteral("i"), account = QStringLiteral("a");
    onModal<Tfrm_TorzsVat>([](Tfrm_TorzsVat* f) { f->reject(); });
    EXPECT_EQ(devizaValaszt(QStringLiteral("EUR"), true, swift, iban, account), "");
    EXPECT_EQ(swift + iban + account, "sia");
    QString code;
    onModal<Tfrm_TorzsVat>([](Tfrm_TorzsVat* f) {
        EXPECT_TRUE(f->aUj->isVisible());
        f->aElfogadExecute();
    });
    // "eu" opens the list on EUR. Accept fills the code, swift and account from the row the setup
    // updated.
    devizaValaszt(QStringLiteral("eu"), true, swift, iban, account, false, code);
    EXPECT_EQ(code, "EUR");
    EXPECT_EQ(swift, "OTPVHUHB");
    EXPECT_EQ(account, "1177301622222222");
    // With its third argument true, the code-only pick opens without New and returns the accepted
    // code, USD.
    onModal<Tfrm_TorzsVat>([](Tfrm_TorzsVat* f) {
        EXPECT_FALSE(f->aUj->isVisible());
        f->aElfogadExecute();
    });
    EXPECT_EQ(devizaValasztKod(QStringLiteral("USD"), true, true), "USD");
}

// ---- sites ------------------------------------------------------------------------

TEST_F(CodeTables, SitePickShortcut) {
    // With one active site no window opens. The call returns site 1 and its name, even for start
    // key 7.
    QString name;
    // One active site: no window, that site.
    EXPECT_EQ(telephelyValaszt(7, true, name), 1);
    EXPECT_EQ(name, "Központ");
    // No active site: 1 and "Nincs megadva".
    sqlExec(QStringLiteral("UPDATE telephely SET torolve = 'I';"));
    sqlExec(QStringLiteral("DELETE FROM telephely;"));
    EXPECT_EQ(telephelyValaszt(-1, true, name), 1);
    EXPECT_EQ(name, "Nincs megadva");
    // Two active sites: the window opens.
    sqlExec(QStringLiteral("INSERT INTO telephely (telephely, telephely_nev) VALUES "
                           "(1, 'Központ'), (2, 'Debrecen');"));
    // With two sites the window opens on the start key, 2. Accept returns 2 and its name, and a
    // reject returns -1 without touching the name.
    onModal<Tfrm_TorzsTelephely>([](Tfrm_TorzsTelephely* f) {
        EXPECT_EQ(f->panel()->currentKey().toInt(), 2);
        f->aElfogadExecute();
    });
    EXPECT_EQ(telephelyValaszt(2, true, name), 2);
    EXPECT_EQ(name, "Debrecen");
    onModal<Tfrm_TorzsTelephely>([](Tfrm_TorzsTelephely* f) { f->reject(); });
    EXPECT_EQ(telephelyValaszt(2, true, name), -1);
    EXPECT_EQ(name, "Debrecen");
}

// Site 1 is refused with the base-site message. Site 3 is marked torolve "I" instead of being
// removed.
TEST_F(CodeTables, SiteDeleteAndPickOfDeletedSites) {
    sqlExec(QStringLiteral("INSERT INTO telephely (telephely, telephely_nev) VALUES "
                           "(2, 'Debrecen'), (3, 'Pécs');"));
    Tfrm_TorzsTelephely f(false);
    f.open();
    sink.defaultAnswer = IdYes;
    f.panel()->locateKey(1);
    f.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Alap telephely nem törölhető, csak átnevezhető.");
    f.panel()->locateKey(3);
    f.aTorolExecute();
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT torolve FROM telephely WHERE telephely = 3;"), {}),
              "I");
    // Browsing still lists it; picking does not offer it.
    EXPECT_TRUE(f.panel()->locateKey(3));
    Tfrm_TorzsTelephely pick(true);
    pick.open();
    EXPECT_EQ(pick.panel()->rowCount(), 2);
    EXPECT_FALSE(pick.panel()->locateKey(3));
    // Only administrators see the change commands.
    Beall.Rendszergazda = false;
    Tfrm_TorzsTelephely user(false);
    EXPECT_FALSE(user.aUj->isVisible());
    EXPECT_FALSE(user.aTorol->isVisible());
}

TEST_F(CodeTables, UserTiedToSite) {
    sqlExec(QStringLiteral("INSERT INTO telephely (telephely, telephely_nev) VALUES "
                           "(2, 'Debrecen'), (3, 'Pécs');"));
    // A user tied to a site: lists get his site's condition and the picker
    // offers only his site.
    Beall.Telephely = 3;
    Beall.Globalnezet = false;
    EXPECT_EQ(telephelySzures().text, " AND (telephely = ?)");
    EXPECT_EQ(telephelySzures().values, QVariantList{3});
    EXPECT_EQ(telephelySzures(QStringLiteral("szla.telephely")).text, " AND (szla.telephely = ?)");
    Tfrm_TorzsTelephely pick(true);
    pick.open();
    EXPECT_EQ(pick.panel()->rowCount(), 1);
    EXPECT_EQ(pick.panel()->currentKey().toInt(), 3);
    // Turning the global view on makes the condition empty, so lists are not narrowed by site.
    Beall.Globalnezet = true;
    EXPECT_TRUE(telephelySzures().isEmpty());
}

// ---- VAT codes ----------------------------------------------------------------------

TEST_F(CodeTables, VatCodePickerOffersOnlyChoosableCodes) {
    // Code 2 is withdrawn. The picker then reaches neither code 0 nor code 2 and offers no New or
    // Delete, while the browse list still locates 2.
    sqlExec(QStringLiteral("UPDATE afakod SET torolve = 'I' WHERE afakod = 2;"));
    Tfrm_TorzsAfakod pick(true);
    pick.open();
    EXPECT_FALSE(pick.panel()->locateKey(0)); // not choosable
    EXPECT_FALSE(pick.panel()->locateKey(2)); // withdrawn
    EXPECT_FALSE(pick.aUj->isVisible());
    EXPECT_FALSE(pick.aTorol->isVisible());
    Tfrm_TorzsAfakod browse(false);
    browse.open();
    EXPECT_TRUE(browse.panel()->locateKey(2));

    // The outputs start with markers so that the accept must overwrite each one: tm, name and
    // rate.
    QString tm = QStringLiteral("x"), name;
    Decimal rate(-1);
    onModal<Tfrm_TorzsAfakod>([](Tfrm_TorzsAfakod* f) {
        // The caller's code is withdrawn: the list opens on its first row.
        EXPECT_EQ(f->panel()->currentKey().toInt(), 1);
        f->panel()->locateKey(3);
        f->aElfogadExecute();
    });
    // Accepting code 3 returns 3 and fills tm "N", name "5%" and rate 5.
    EXPECT_EQ(afakodValaszt(2, true, tm, name, rate), 3);
    EXPECT_EQ(tm, "N");
    EXPECT_EQ(name, "5%");
    EXPECT_EQ(rate, Decimal(5));
}

TEST_F(CodeTables, VatCodeEditWarnsAndChangesOnlyOutsideCodes) {
    Tfrm_TorzsAfakod f(false);
    f.open();
    f.panel()->locateKey(3);
    // The edit dialog warns as it opens. A non-numeric rlb is refused with the field's label.
    onModal<Tfrm_TorzsSzerkeszt>([this](Tfrm_TorzsSzerkeszt* d) {
        EXPECT_TRUE(sink.lastText().startsWith("Az áfa kódok módosítása a program hibás"));
        d->setValue("rlb", QStringLiteral("hét"));
        d->okClick();
        EXPECT_EQ(sink.lastText(), "Hibás szám: RLB áfakód");
        // The second OK asks the confirmation question. After it, rlb holds 7 but afakulcs is
        // still 5, so the 99 typed for the rate is not stored.
        d->setValue("rlb", 7);
        d->setValue("afakulcs", 99);
        d->okClick();
        EXPECT_EQ(sink.lastText(), "Az áfa kódok módosítása a program helytelen működéséhez "
                                   "vezethet. Egyeztetett a fejlesztővel?");
    });
    f.aSzerkesztExecute();
    EXPECT_EQ(countRows(QStringLiteral("SELECT rlb FROM afakod WHERE afakod = 3;")), 7);
    EXPECT_EQ(testdb::queryDecimal(QStringLiteral("SELECT afakulcs FROM afakod WHERE afakod = 3;")),
              Decimal(5));

    // A withdrawn code is not opened for editing.
    sqlExec(QStringLiteral("UPDATE afakod SET torolve = 'I' WHERE afakod = 2;"));
    // Editing a withdrawn code returns -1 and shows the refusal without opening a dialog.
    EXPECT_EQ(afakodSzerkeszt(2), -1);
    EXPECT_EQ(sink.lastText(), "Visszavont áfa kód nem szerkeszthető.");
}

// ---- countries, letter texts, carriers ------------------------------------------------

TEST_F(CodeTables, HungaryIsNeitherEditedNorDeleted) {
    // HU refuses both Edit and Delete with the same message. Only two messages appear, so the
    // delete question is never asked, even with yes as the default answer. The row stays.
    Tfrm_TorzsOrszag f(false);
    f.open();
    f.panel()->locateKey(QStringLiteral("HU"));
    sink.defaultAnswer = IdYes;
    f.aSzerkesztExecute();
    EXPECT_EQ(sink.lastText(), "Ez az országkód nem szerkeszthető.");
    f.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Ez az országkód nem szerkeszthető.");
    EXPECT_EQ(sink.shown.size(), 2); // refused before the question
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM orszag WHERE orszag = 'HU';")), 1);
}

TEST_F(CodeTables, LetterTextNewAndPick) {
    // A new letter text starts with ezhtml "N". Passing -1 to levelSzovegSzerkeszt opens it for a
    // new row and returns the generated id.
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        EXPECT_EQ(d->text("ezhtml"), "N");
        d->setValue("levelszoveg_nev", QStringLiteral("Számla küldés"));
        d->setValue("targysor", QStringLiteral("Számlája elkészült"));
        d->setValue("szoveg", QStringLiteral("<p>Tisztelt Partnerünk!</p>"));
        d->okClick();
    });
    const int id = levelSzovegSzerkeszt(-1);
    ASSERT_GT(id, 0);
    QString title, subject, body = QStringLiteral("marad");
    // A reject returns -1 and keeps "marad" in the body.
    onModal<Tfrm_TorzsLevelSzoveg>([](Tfrm_TorzsLevelSzoveg* f) { f->reject(); });
    EXPECT_EQ(levelSzovegValaszt(id, true, title, subject, body), -1);
    EXPECT_EQ(body, "marad");
    onModal<Tfrm_TorzsLevelSzoveg>([](Tfrm_TorzsLevelSzoveg* f) {
        // "tisztelt" occurs only in the body, so the search covers the letter body as well as the
        // title.
        f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("tisztelt"));
        EXPECT_EQ(f->panel()->rowCount(), 1);
        f->aElfogadExecute();
    });
    EXPECT_EQ(levelSzovegValaszt(-1, true, title, subject, body), id);
    EXPECT_EQ(title, "Számla küldés");
    EXPECT_EQ(subject, "Számlája elkészült");
    EXPECT_EQ(body, "<p>Tisztelt Partnerünk!</p>");
}

TEST_F(CodeTables, CarrierSearchTakesWholeTextAndEditKeepsKey) {
    // Of the three carriers, only Alfa Trans and Gyors Kft have country HU, and "hu" finds exactly
    // those two.
    sqlExec(QStringLiteral("INSERT INTO cmr_fuvaros (cmr_fuvaros_nev, cim, orszag) VALUES "
                           "('Alfa Trans', 'Győr, Fő út 1', 'HU'), ('Trans Alfa', 'Wien', 'AT'),"
                           "('Gyors Kft', 'Pécs', 'HU');"));
    Tfrm_TorzsFuvaros f(true);
    f.open();
    EXPECT_EQ(f.panel()->rowCount(), 3);
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("hu"));
    EXPECT_EQ(f.panel()->rowCount(), 2);
    // Two words are one text: only the row holding them side by side.
    f.findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("alfa trans"));
    EXPECT_EQ(f.panel()->rowCount(), 1);
    const int key = f.panel()->currentKey().toInt();
    // No dialog opens for a key that does not exist, so no handler is registered before this call.
    EXPECT_EQ(fuvarosSzerkeszt(9999), -1); // no such carrier: nothing opens
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        d->setValue("cim", QStringLiteral("Sopron"));
        d->okClick();
    });
    // Editing returns the same key and stores the changed address.
    EXPECT_EQ(fuvarosSzerkeszt(key), key);
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT cim FROM cmr_fuvaros WHERE cmr_fuvaros = ?"), {key}, {}),
        "Sopron");
}

// ---- units, VTSZ / SZJ ------------------------------------------------------------------

TEST_F(CodeTables, NewUnitDefaultsAndPick) {
    // A unit saved with only its code gets csakegesz "N" and navmert "OWN", which join to "NOWN".
    Tfrm_TorzsSzerkeszt d(meSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    d.setValue("mert", QStringLiteral("tekercs"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT CONCAT(csakegesz, navmert) FROM mert WHERE "
                                    "mert = 'tekercs';"),
                     {}),
              "NOWN");
    // The unit with the empty key is added so the picker can be checked for hiding it.
    sqlExec(QStringLiteral("INSERT INTO mert (mert) VALUES ('');"));
    QString unit = QStringLiteral("x");
    const int withE = countRows(
        QStringLiteral("SELECT COUNT(*) FROM mert WHERE mert LIKE '%e%' AND mert <> '';"));
    // The total is one less than the table's row count because of that row. The search for "e"
    // matches the LIKE count, which also leaves it out.
    onModal<Tfrm_TorzsMe>([withE](Tfrm_TorzsMe* f) {
        // The empty unit is never listed, not even while searching.
        EXPECT_EQ(f->panel()->model()->totalCount(),
                  countRows(QStringLiteral("SELECT COUNT(*) FROM mert;")) - 1);
        EXPECT_EQ(f->panel()->currentKey().toString(), "kg");
        f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("e"));
        EXPECT_EQ(f->panel()->rowCount(), withE);
        f->findChild<QLineEdit*>("Edit1")->setText(QString());
        f->panel()->locateKey(QStringLiteral("kg"));
        f->aElfogadExecute();
    });
    // Accept returns the located "kg". A later reject clears the unit to "".
    meValaszt(QStringLiteral("kg"), true, unit);
    EXPECT_EQ(unit, "kg");
    onModal<Tfrm_TorzsMe>([](Tfrm_TorzsMe* f) { f->reject(); });
    meValaszt(QStringLiteral("kg"), true, unit);
    EXPECT_EQ(unit, "");
}

TEST_F(CodeTables, VtszAndSzjLocateRules) {
    sqlExec(QStringLiteral("INSERT INTO vtsz (vtsz, vtsz_nev) VALUES ('12345678', 'Áru'), "
                           "('87654321', 'Másik');"));
    sqlExec(QStringLiteral("INSERT INTO szj (szj, szj_nev) VALUES ('71.12.1', 'Mérnöki'), "
                           "('62.02', 'Tanácsadás');"));
    // "1234567890" locates VTSZ 12345678 by its first 8 characters. "62.02" switches to tab 1,
    // SZJ. "999" matches nothing and leaves tab 0 with 12345678 current.
    struct {
        const char* code;
        int tab;
        const char* current;
    } cases[] = {{"1234567890", 0, "12345678"}, {"62.02", 1, "62.02"}, {"999", 0, "12345678"}};
    for (const auto& c : cases) {
        Tfrm_TorzsVtsz f(true);
        f.open();
        f.locateCode(QString::fromUtf8(c.code));
        EXPECT_EQ(f.findChild<QTabWidget*>("tcTablak")->currentIndex(), c.tab) << c.code;
        EXPECT_EQ(f.chosenCode(), QString::fromUtf8(c.current)) << c.code;
    }
    // Accepting on the SZJ tab returns the SZJ code even when opened on a VTSZ row.
    QString code;
    // The list opens on the VTSZ tab for the VTSZ start code. Moving to tab 1 and accepting there
    // returns the SZJ code.
    onModal<Tfrm_TorzsVtsz>([](Tfrm_TorzsVtsz* f) {
        EXPECT_EQ(f->findChild<QTabWidget*>("tcTablak")->currentIndex(), 0);
        f->setCurrentTab(1);
        f->panel(1)->locateKey(QStringLiteral("71.12.1"));
        f->aElfogadExecute();
    });
    vtszValaszt(QStringLiteral("12345678"), true, code);
    EXPECT_EQ(code, "71.12.1");
}

// ---- remarks, clauses, document kinds, salesmen ----------------------------------------

TEST_F(CodeTables, RemarkPickerReturnsText) {
    // Each remark has a short title (rovid) and a longer text (szlamegj_nev).
    sqlExec(QStringLiteral("INSERT INTO szlamegj (rovid, szlamegj_nev) VALUES "
                           "('Fizetés', 'Kérjük, a számlaszámot tüntesse fel.'), "
                           "('Szállítás', 'Az áru a fuvarozónak átadva.');"));
    QString text = QStringLiteral("x");
    // "fuvarozónak" appears only in the long text, and accepting returns that text, not the short
    // title.
    onModal<Tfrm_TorzsSzlaMegj>([](Tfrm_TorzsSzlaMegj* f) {
        // A word only in the text finds the remark.
        f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("fuvarozónak"));
        EXPECT_EQ(f->panel()->rowCount(), 1);
        f->aElfogadExecute();
    });
    szlaMegjValaszt(true, text);
    EXPECT_EQ(text, "Az áru a fuvarozónak átadva.");
    onModal<Tfrm_TorzsSzlaMegj>([](Tfrm_TorzsSzlaMegj* f) { f->reject(); });
    szlaMegjValaszt(true, text);
    EXPECT_EQ(text, "");

    // Edit and delete on an empty list are silent; accept says why it refuses.
    sqlExec(QStringLiteral("DELETE FROM szlamegj;"));
    Tfrm_TorzsSzlaMegj f(true);
    f.open();
    sink.shown.clear();
    f.aSzerkesztExecute();
    f.aTorolExecute();
    EXPECT_TRUE(sink.shown.isEmpty());
    f.aElfogadExecute();
    EXPECT_EQ(sink.lastText(), "Nincs sor kiválasztva.");
}

TEST_F(CodeTables, ClausePickAndDocumentKinds) {
    QString clause;
    // The start text "PENZ" locates "penzforgelsz", matched as a prefix regardless of case.
    onModal<Tfrm_TorzsZaradek>([](Tfrm_TorzsZaradek* f) {
        EXPECT_EQ(f->panel()->currentKey().toString(), "penzforgelsz");
        f->aElfogadExecute();
    });
    zaradekValaszt(QStringLiteral("PENZ"), true, clause);
    EXPECT_EQ(clause, "penzforgelsz");

    // Document kinds can be edited but not added or deleted.
    Tfrm_TorzsSzlaTip kinds(true);
    kinds.open();
    EXPECT_FALSE(kinds.aUj->isVisible());
    EXPECT_FALSE(kinds.aTorol->isVisible());
    EXPECT_TRUE(kinds.aSzerkeszt->isVisible());
    // The dialog changes the names, never the letter.
    Tfrm_TorzsSzerkeszt d(szlaTipSzerkesztDef());
    // The letter typed into the key field is ignored. Row A gets the new name and no row Q
    // appears.
    ASSERT_TRUE(d.load(QStringLiteral("A")));
    d.setValue("szlatip", QStringLiteral("Q"));
    d.setValue("szlatip_nev1", QStringLiteral("Offer"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(sqlStr(QStringLiteral("SELECT szlatip_nev1 FROM szlatip WHERE szlatip = 'A';"), {}),
              "Offer");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM szlatip WHERE szlatip = 'Q';")), 0);
    QString letter = QStringLiteral("x");
    // Searching "p" and accepting returns the letter "P".
    onModal<Tfrm_TorzsSzlaTip>([](Tfrm_TorzsSzlaTip* f) {
        f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("p"));
        f->aElfogadExecute();
    });
    szlaTipValaszt(QString(), true, letter);
    EXPECT_EQ(letter, "P");
}

TEST_F(CodeTables, SalesmanKeyCommissionAndEmptyList) {
    QString name = QStringLiteral("x");
    // Accepting from the empty salesman list returns 0, not -1, and sets the name to "".
    onModal<Tfrm_TorzsUzletkoto>([](Tfrm_TorzsUzletkoto* f) { f->aElfogadExecute(); });
    EXPECT_EQ(uzletkotoValaszt(-1, true, name), 0); // empty list: no row, not -1
    EXPECT_EQ(name, "");

    Tfrm_TorzsSzerkeszt d(uzletkotoSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    d.setValue("uzletkoto_nev", QStringLiteral("Kiss Péter"));
    // "öt" is refused with the commission field's label and nothing is saved. "2,5" with a decimal
    // comma saves as 2.5.
    d.setValue("jutalek", QStringLiteral("öt"));
    d.okClick();
    EXPECT_EQ(sink.lastText(), "Hibás szám: Jutalék %");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM uzletkoto;")), 0);
    d.setValue("jutalek", QStringLiteral("2,5"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const int id = d.savedKey().toInt();
    EXPECT_GT(id, 0);
    // Accept returns the new id and its name. A reject returns -1 and clears the name.
    onModal<Tfrm_TorzsUzletkoto>([](Tfrm_TorzsUzletkoto* f) { f->aElfogadExecute(); });
    EXPECT_EQ(uzletkotoValaszt(id, true, name), id);
    EXPECT_EQ(name, "Kiss Péter");
    EXPECT_EQ(testdb::queryDecimal(QStringLiteral("SELECT jutalek FROM uzletkoto;")),
              Decimal::parse("2.5"));
    onModal<Tfrm_TorzsUzletkoto>([](Tfrm_TorzsUzletkoto* f) { f->reject(); });
    EXPECT_EQ(uzletkotoValaszt(id, true, name), -1);
    EXPECT_EQ(name, "");
}

// ---- generic tables ---------------------------------------------------------------------

TEST_F(CodeTables, TextKeyedGenericTable) {
    sqlExec(QStringLiteral("INSERT INTO kategoria (kategoria, kategoria_nev) VALUES "
                           "('ELEK', 'Elektronika'), ('BUT', 'Bútor');"));
    // Built with its fourth argument true, the text-keyed list hides New and Edit but keeps
    // Accept.
    Tfrm_TorzsadatStr ro(true, QStringLiteral("termdijatvallal"),
                         QStringLiteral("Termékdíj átvállalás"), true, false);
    EXPECT_FALSE(ro.aUj->isVisible());
    EXPECT_FALSE(ro.aSzerkeszt->isVisible());
    EXPECT_TRUE(ro.aElfogad->isVisible());

    // Changing the code of a row changes its key.
    Tfrm_TorzsadatStr f(false, QStringLiteral("kategoria"), QStringLiteral("Termék kategória"),
                        false, false);
    f.open();
    f.panel()->locateKey(QStringLiteral("BUT"));
    // The edit dialog carries the list's title. Saving code BUTOR moves the row's key, so BUT no
    // longer exists and the list follows to BUTOR.
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        EXPECT_EQ(d->windowTitle(), "Termék kategória");
        d->setValue("kategoria", QStringLiteral("BUTOR"));
        d->okClick();
    });
    f.aSzerkesztExecute();
    EXPECT_EQ(f.panel()->currentKey().toString(), "BUTOR");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM kategoria WHERE kategoria = 'BUT';")),
              0);
    // A duplicate code keeps the dialog open with the database's reason.
    Tfrm_TorzsSzerkeszt d(
        torzsadatStrSzerkesztDef(QStringLiteral("kategoria"), QStringLiteral("Termék kategória")));
    ASSERT_TRUE(d.load(QVariant()));
    d.setValue("kategoria", QStringLiteral("ELEK"));
    d.okClick();
    EXPECT_TRUE(sink.lastText().startsWith("Hibás adat megadás: "));
    EXPECT_NE(d.result(), QDialog::Accepted);

    QString key, name = QStringLiteral("marad");
    // "elektr" finds Elektronika. Accept returns its key ELEK and its name.
    onModal<Tfrm_TorzsadatStr>([](Tfrm_TorzsadatStr* f) {
        f->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("elektr"));
        f->aElfogadExecute();
    });
    torzsadatStrValaszt(QString(), true, QStringLiteral("kategoria"),
                        QStringLiteral("Termék kategória"), name, false, false, key);
    EXPECT_EQ(key, "ELEK");
    EXPECT_EQ(name, "Elektronika");
    // A reject empties the key but leaves the name from the earlier accept.
    onModal<Tfrm_TorzsadatStr>([](Tfrm_TorzsadatStr* f) { f->reject(); });
    torzsadatStrValaszt(QStringLiteral("ELEK"), true, QStringLiteral("kategoria"),
                        QStringLiteral("Termék kategória"), name, false, false, key);
    EXPECT_EQ(key, "");
    EXPECT_EQ(name, "Elektronika");
}

TEST_F(CodeTables, IntegerKeyedGenericTable) {
    // The rows each base condition lets through: every row, the live ones,
    // the live ones of one parent (the key column stands for the parent's).
    sqlExec(QStringLiteral("INSERT INTO csomagolas (csomagolas, csomagolas_nev, torolve) VALUES "
                           "(9001, 'Doboz', 'N'), (9002, 'Zsák', 'I'), (9003, 'Láda', 'N')"));
    // names lists the rows a condition lets through among the three added here, all above 9000. It
    // returns "<hiba>" if the query fails.
    const auto names = [](const SqlCond& c) {
        return sqlStr(QStringLiteral("SELECT COALESCE(GROUP_CONCAT(csomagolas_nev ORDER BY "
                                     "csomagolas), '') FROM csomagolas WHERE csomagolas > 9000 "
                                     "AND ") +
                          c.text,
                      c.values, QStringLiteral("<hiba>"));
    };
    // A key of -1 with no column and false gives all three rows, deleted Zsák included. True drops
    // the deleted row.
    EXPECT_EQ(names(Tfrm_Torzsadat::baseCondition(-1, QString(), false)), "Doboz,Zsák,Láda");
    EXPECT_EQ(names(Tfrm_Torzsadat::baseCondition(-1, QString(), true)), "Doboz,Láda");
    // With parent 9003 and true only Láda passes. Deleted 9002 gives nothing with true, and Zsák
    // with false.
    EXPECT_EQ(names(Tfrm_Torzsadat::baseCondition(9003, QStringLiteral("csomagolas"), true)),
              "Láda");
    EXPECT_EQ(names(Tfrm_Torzsadat::baseCondition(9002, QStringLiteral("csomagolas"), true)), "");
    EXPECT_EQ(names(Tfrm_Torzsadat::baseCondition(9002, QStringLiteral("csomagolas"), false)),
              "Zsák");
    // The parent's key is bound, never written into the text.
    const SqlCond child = Tfrm_Torzsadat::baseCondition(9003, QStringLiteral("csomagolas"), true);
    EXPECT_EQ(child.values, QVariantList{9003});
    EXPECT_FALSE(child.text.contains("9003"));

    // A new row made through the dialog becomes current with a positive key.
    Tfrm_Torzsadat f(true, QStringLiteral("csomagolas"), QStringLiteral("Csomagolás"), -1,
                     QString(), false, false);
    f.open();
    onModal<Tfrm_TorzsSzerkeszt>([](Tfrm_TorzsSzerkeszt* d) {
        d->setValue("csomagolas_nev", QStringLiteral("Raklap"));
        d->okClick();
    });
    f.aUjExecute();
    const int id = f.panel()->currentKey().toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(f.panel()->currentValue("csomagolas_nev").toString(), "Raklap");

    QString name;
    // torzsadatValaszt returns the accepted key and fills the name. The id-only variant returns -1
    // on reject.
    onModal<Tfrm_Torzsadat>([](Tfrm_Torzsadat* g) { g->aElfogadExecute(); });
    EXPECT_EQ(torzsadatValaszt(id, true, QStringLiteral("csomagolas"), QStringLiteral("Csomagolás"),
                               name),
              id);
    EXPECT_EQ(name, "Raklap");
    onModal<Tfrm_Torzsadat>([](Tfrm_Torzsadat* g) { g->reject(); });
    EXPECT_EQ(
        torzsadatValasztId(id, true, QStringLiteral("csomagolas"), QStringLiteral("Csomagolás")),
        -1);
}

// ---- issuer tax numbers and bank accounts -------------------------------------------------

TEST_F(CodeTables, TaxNumbersAdminOnlySoftDeleteAndRecord) {
    // The second tax number has an empty postcode, city and bank account. It is the one deleted
    // below.
    sqlExec(QStringLiteral("INSERT INTO adoszam (adoszam, adoszam_nev, irsz, varos, bankszamla) "
                           "VALUES ('12345678-2-42', 'Magyar cég', '1134', 'Budapest', "
                           "'1177301611111111'), ('87654321-1-13', 'Másik', '', '', '');"));
    // The pick list hides New and Delete even while administrator rights are still on.
    Tfrm_TorzsAdoszam pick(true);
    EXPECT_FALSE(pick.aUj->isVisible());
    EXPECT_FALSE(pick.aTorol->isVisible());

    Beall.Rendszergazda = false;
    Tfrm_TorzsAdoszam browse(false);
    browse.open();
    browse.panel()->locateKey(QStringLiteral("87654321-1-13"));
    sink.defaultAnswer = IdYes;
    // Without administrator rights the delete is refused. With them, "Másik" is marked "I" and
    // drops out of this browse list, leaving 1 row.
    browse.aTorolExecute();
    EXPECT_EQ(sink.lastText(), "Nincs jogosultság a művelethez.");
    Beall.Rendszergazda = true;
    browse.aTorolExecute();
    EXPECT_EQ(
        sqlStr(QStringLiteral("SELECT torolve FROM adoszam WHERE adoszam_nev = 'Másik';"), {}),
        "I");
    EXPECT_EQ(browse.panel()->rowCount(), 1);

    TAdoszamRec rec;
    // The start text "1234" locates the first number by prefix. Accept fills the city, postcode
    // and bank account.
    onModal<Tfrm_TorzsAdoszam>([](Tfrm_TorzsAdoszam* f) { f->aElfogadExecute(); });
    EXPECT_EQ(adoszamValaszt(QStringLiteral("1234"), true, rec), "12345678-2-42");
    EXPECT_EQ(rec.Varos, "Budapest");
    EXPECT_EQ(rec.Irsz, "1134");
    EXPECT_EQ(rec.Bankszamla, "1177301611111111");
    QString code = QStringLiteral("x");
    onModal<Tfrm_TorzsAdoszam>([](Tfrm_TorzsAdoszam* f) { f->reject(); });
    // On reject the code-only pick empties the code.
    adoszamValasztKod(QString(), true, code);
    EXPECT_EQ(code, "");

    // Accepting from an empty list gives empty texts.
    sqlExec(QStringLiteral("DELETE FROM adoszam;"));
    // Accepting from the emptied list returns "" and leaves the record's texts empty.
    onModal<Tfrm_TorzsAdoszam>([](Tfrm_TorzsAdoszam* f) { f->aElfogadExecute(); });
    EXPECT_EQ(adoszamValaszt(QString(), true, rec), "");
    EXPECT_EQ(rec.Varos, "");
}

TEST_F(CodeTables, TaxNumberThroughMaskWithoutLiterals) {
    // The setting's mask becomes the Qt mask "00000000-0-00;_", without the setting's middle ";0"
    // part.
    Beall.Adoszammaszk = QStringLiteral("99999999-9-99;0;_");
    Tfrm_TorzsSzerkeszt d(adoszamSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    auto* e = qobject_cast<QLineEdit*>(d.field("adoszam"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->inputMask(), "00000000-0-00;_");
    // Eleven digits show as "11223344-1-22" but are stored without dashes, as "11223344122", on a
    // row that is not deleted.
    d.setValue("adoszam", QStringLiteral("11223344122"));
    EXPECT_EQ(e->displayText(), "11223344-1-22");
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM adoszam WHERE adoszam = '11223344122' "
                                       "AND torolve = 'N';")),
              1);
}

TEST_F(CodeTables, BankAccountsCurrencyCheckAndRecord) {
    // An unknown currency is refused before any bank row is written.
    Tfrm_TorzsSzerkeszt d(bankSzerkesztDef());
    ASSERT_TRUE(d.load(QVariant()));
    d.setValue("bank_nev", QStringLiteral("OTP"));
    d.setValue("vat", QStringLiteral("QQQ"));
    d.okClick();
    EXPECT_EQ(sink.lastText(), "Ismeretlen devizakód.");
    EXPECT_EQ(countRows(QStringLiteral("SELECT COUNT(*) FROM bank;")), 0);
    d.setValue("vat", QStringLiteral("EUR"));
    // A three-digit account and an IBAN are enough to save a bank with a known currency.
    d.setValue("bankszamlaszam", QStringLiteral("123")); // any length is accepted here
    d.setValue("iban", QStringLiteral("HU42117730162222222200000000"));
    d.okClick();
    ASSERT_EQ(d.result(), QDialog::Accepted);

    TBank rec;
    rec.Swift = QStringLiteral("marad");
    // A reject returns -1 and leaves the record's swift as it was.
    onModal<Tfrm_TorzsBank>([](Tfrm_TorzsBank* f) { f->reject(); });
    EXPECT_EQ(bankValaszt(true, rec), -1);
    EXPECT_EQ(rec.Swift, "marad");
    // Accept returns the saved key and fills the currency, account and IBAN.
    onModal<Tfrm_TorzsBank>([](Tfrm_TorzsBank* f) { f->aElfogadExecute(); });
    EXPECT_EQ(bankValaszt(true, rec), d.savedKey().toInt());
    EXPECT_EQ(rec.Vat, "EUR");
    EXPECT_EQ(rec.Bankszamlaszam, "123");
    EXPECT_EQ(rec.Iban, "HU42117730162222222200000000");
}

// ---- every list and edit form renders --------------------------------------------------------

TEST_F(CodeTables, EveryTableFormRenders) {
    // The lists are owned through unique_ptr and each is opened before rendering. One generic list
    // is built with its last flag true.
    std::vector<std::unique_ptr<Tfrm_TorzsLista>> lists;
    lists.emplace_back(new Tfrm_TorzsFiztip(true, false, false));
    lists.emplace_back(new Tfrm_TorzsVat(true));
    lists.emplace_back(new Tfrm_TorzsTelephely(false));
    lists.emplace_back(new Tfrm_TorzsAfakod(false));
    lists.emplace_back(new Tfrm_TorzsMe(true));
    lists.emplace_back(new Tfrm_TorzsSzlaMegj(true));
    lists.emplace_back(new Tfrm_TorzsZaradek(true));
    lists.emplace_back(new Tfrm_TorzsSzlaTip(true));
    lists.emplace_back(new Tfrm_TorzsUzletkoto(true));
    lists.emplace_back(new Tfrm_TorzsLevelSzoveg(true));
    lists.emplace_back(new Tfrm_TorzsAdoszam(false));
    lists.emplace_back(new Tfrm_TorzsBank(true));
    lists.emplace_back(new Tfrm_TorzsFuvaros(true));
    lists.emplace_back(new Tfrm_Torzsadat(true, QStringLiteral("szlamodadat"),
                                          QStringLiteral("Módosítandó adat"), -1, QString(), false,
                                          true));
    for (auto& l : lists) {
        l->open();
        EXPECT_TRUE(hasContent(renderForm(l.get(), l->objectName())))
            << l->objectName().toStdString();
    }
    // Each edit form is loaded with an empty key, as a new row, and rendered under its form name.
    const TorzsSzerkesztDef defs[] = {
        fiztipSzerkesztDef(),      devizaSzerkesztDef(),  telephelySzerkesztDef(),
        afakodSzerkesztDef(),      meSzerkesztDef(),      szlaMegjSzerkesztDef(),
        zaradekSzerkesztDef(),     szlaTipSzerkesztDef(), uzletkotoSzerkesztDef(),
        levelSzovegSzerkesztDef(), adoszamSzerkesztDef(), bankSzerkesztDef(),
        fuvarosSzerkesztDef(),     vtszSzerkesztDef(),    szjSzerkesztDef()};
    for (const auto& def : defs) {
        Tfrm_TorzsSzerkeszt d(def);
        ASSERT_TRUE(d.load(QVariant()));
        EXPECT_TRUE(hasContent(renderForm(&d, def.formName))) << def.formName.toStdString();
    }
}
