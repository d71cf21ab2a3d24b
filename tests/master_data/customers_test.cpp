// Customers against a real database: defaults of new customers, the start
// dialog, the editor's checks and prefill, and the picker.

#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/settings/Beall.h"
#include "interfaces/UgyfelAdoszamLekerdez.h"
#include "master_data/TorzsFiztip.h"
#include "master_data/UgyfelAlap.h"
#include "master_data/UgyfelEll.h"
#include "master_data/UgyfelSzerkeszt.h"
#include "master_data/UgyfelValaszt.h"
#include "master_data/data/Ugyfel.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/SessionCounters.h"
#include "tests/support/SettingsDbTest.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for the tests below. Each test starts from SettingsDbTest's database and settings, with
// Ugyfeltorzslatszik switched on. It also holds a MainwinFakeServices whose taxpayerQuery a test
// sets when it wants the taxpayer query to be available and to return a chosen answer. Left unset,
// the query is not available, and the start dialog shows its lblNemElerheto label.
class CustomerDb : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        // When the base setup has already failed, the settings are not touched, so the first
        // failure stays the one reported.
        if (HasFailure())
            return;
        Beall.Ugyfeltorzslatszik = true;
    }
    static int addCustomer(const QString& nev, const QString& adoszam = QString(),
                           const QString& torolve = QStringLiteral("N"), int fiztip = 1,
                           const QString& orszag = QStringLiteral("HU")) {
        sqlExec(
            QStringLiteral("INSERT INTO ugyfel (ugyfel_nev, adoszam, torolve, fiztip, szla_orsz, "
                           "vat, afas, kedvezmeny) VALUES (?, ?, ?, ?, ?, 'EUR', 'I', 7.5)"),
            {nev, adoszam, torolve, fiztip, orszag});
        // The key is not in the INSERT, so the table generates it, and LAST_INSERT_ID reads it
        // back. Keys therefore rise in insert order, which the save test relies on with EXPECT_GT.
        return sqlInt(QStringLiteral("SELECT LAST_INSERT_ID()"), 0);
    }
    // A member, so it lives through the whole test. A query set on it stays in force for every
    // later call in that test.
    MainwinFakeServices services;
    static QString cell(const QString& sql, const QVariantList& values = {}) {
        return sqlStr(sql, values, QStringLiteral("<none>"));
    }
};

// Fills the editor's field of the column Field, found by its name.
void type(QWidget& dlg, const QString& field, const QString& text) {
    // The widget is looked up by object name, and each object name equals its column name. EXPECT
    // rather than ASSERT keeps the test going. A missing widget gives a null pointer, every
    // qobject_cast then fails, and nothing is typed.
    QWidget* w = dlg.findChild<QWidget*>(field);
    EXPECT_NE(w, nullptr) << field.toStdString();
    // A check box is ticked only for the exact text "I"; any other text unticks it. A widget of
    // any other type is left as it is.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(text == QLatin1String("I"));
}

// What the editor's field of the column Field shows (a flag as I or N).
QString shown(QWidget& dlg, const QString& field) {
    QWidget* w = dlg.findChild<QWidget*>(field);
    EXPECT_NE(w, nullptr) << field.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
    // A missing widget, or one of an unhandled type, gives a text that no expected value in these
    // tests equals, so the comparison fails visibly.
    return QStringLiteral("<no field>");
}

// The payment type's name beside its picker button.
QString shownPayment(QWidget& dlg) {
    // The payment type is chosen with a picker, not typed into a field, so the label beside the
    // button is the only place its name shows.
    auto* l = dlg.findChild<QLabel*>(QStringLiteral("lblFiztip"));
    EXPECT_NE(l, nullptr);
    return l ? l->text() : QStringLiteral("<no field>");
}

// Opens the payment type picker with the button beside the name, types
// Typed into its search box and takes the row found with Enter.
void pickPayment(QWidget& dlg, const QString& typed) {
    auto* pick = dlg.findChild<QToolButton*>(QStringLiteral("btnFiztip"));
    ASSERT_NE(pick, nullptr);
    // The handler is registered before the click because the picker runs modally and the click
    // returns only after it closes. Typed is captured by value because the lambda runs later,
    // inside that click.
    onModal<Tfrm_TorzsFiztip>([typed](Tfrm_TorzsFiztip* f) {
        auto* search = f->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        if (search == nullptr) {
            ADD_FAILURE() << "the picker has no search box";
            // Rejecting closes the modal picker, so a missing search box fails the test instead of
            // leaving the click blocked.
            f->reject();
            return;
        }
        QTest::keyClicks(search, typed);
        QTest::keyClick(search, Qt::Key_Return);
    });
    QTest::mouseClick(pick, Qt::LeftButton);
}

// The fixed taxpayer answer the fake queries return. Its Irsz and Cim are what the tests later
// find in szla_irsz and szla_cim.
UgyfelAdozo telekom() {
    UgyfelAdozo a;
    a.Nev = QStringLiteral("Magyar Telekom Nyrt.");
    a.Orszag = QStringLiteral("HU");
    a.Irsz = QStringLiteral("1097");
    a.Varos = QStringLiteral("Budapest");
    a.Cim = QStringLiteral("Könyves Kálmán");
    a.Kozterulet = QStringLiteral("körút");
    a.Hazszam = QStringLiteral("36");
    return a;
}

} // namespace

TEST_F(CustomerDb, NewCustomerDefaultsByType) {
    TestMsgSink sink;
    // The new record should take the default town, payment type and currency from these settings,
    // whatever its kind.
    Beall.Alapvaros = QStringLiteral("Eger");
    Beall.Alapfiztip = 2;
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Def_maganszemely = QStringLiteral("I");
    // A single stored customer with code 41, so every new record below is expected to get 42, one
    // above it.
    addCustomer(QStringLiteral("Első"));
    sqlExec(QStringLiteral("UPDATE ugyfel SET ugyfelkod = 41;"));
    struct Case {
        int tipus;
        QString orszag, magan, orszagKi;
    } cases[] = {
        {-1, "", "I", "HU"},
        {1, "DE", "N", "DE"},
        {2, "", "I", "HU"},
        {2, "AT", "I", "AT"},
    };
    for (const Case& c : cases) {
        masterdata::Ugyfel m;
        // These two are preset to true to prove that ugyfelAlapBeallit clears them rather than
        // leaving them as they were.
        m.torolve = true;
        m.kellvestora = true;
        // No tax number is passed, so no query is made. This is why the sink stays empty at the
        // end. An empty country comes out as HU, and a given one is kept as it is.
        ASSERT_TRUE(ugyfelAlapBeallit(m, c.tipus, QString(), c.orszag));
        // Only kind 1 gives a non-private customer. Kinds -1 and 2 follow Def_maganszemely, which
        // is "I" here.
        EXPECT_EQ(m.maganszemely, c.magan == QLatin1String("I")) << c.tipus;
        EXPECT_EQ(m.szla_orsz, c.orszagKi);
        EXPECT_EQ(m.cim_orsz, c.orszagKi);
        EXPECT_EQ(m.ugyfelkod, 42);
        EXPECT_EQ(m.fiztip, 2);
        EXPECT_EQ(m.cim_varos, "Eger");
        EXPECT_TRUE(m.afas);
        EXPECT_TRUE(m.kellemil);
        EXPECT_TRUE(m.kellsms);
        EXPECT_FALSE(m.kellvestora);
        EXPECT_FALSE(m.torolve);
        EXPECT_EQ(m.adoszam, "");
    }
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(CustomerDb, DomesticTaxpayerIsQueriedAndFailuresAreReported) {
    TestMsgSink sink;
    // Without the online client the user is told and types the data.
    masterdata::Ugyfel m;
    // No query is set, so the call still succeeds. One box says the query is not available, the
    // tax number and country are kept, and the name stays empty for the user to type.
    ASSERT_TRUE(ugyfelAlapBeallit(m, 0, QStringLiteral("10773381-2-44"), QStringLiteral("HU")));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().contains(QStringLiteral("nem érhető el")));
    EXPECT_EQ(m.adoszam, "10773381-2-44");
    EXPECT_EQ(m.szla_orsz, "HU");
    EXPECT_EQ(m.ugyfel_nev, "");

    QString asked;
    // The fake records the number it was asked for, so the test can check that it got the dashed
    // form.
    services.taxpayerQuery =
        MainwinFakeServices::TaxpayerFn([&asked](const QString& n) -> Result<UgyfelAdozo> {
            asked = n;
            return telekom();
        });
    // With this mask set, the stored number loses its dashes: "10773381-2-44" is sent as typed but
    // kept as "10773381244".
    Beall.Adoszammaszk = QStringLiteral("99999999-9-99;0;_");
    sink.shown.clear();
    masterdata::Ugyfel ok;
    ASSERT_TRUE(ugyfelAlapBeallit(ok, 0, QStringLiteral("10773381-2-44"), QStringLiteral("HU")));
    EXPECT_TRUE(sink.shown.isEmpty());
    EXPECT_EQ(asked, "10773381-2-44");
    EXPECT_EQ(ok.adoszam, "10773381244");
    EXPECT_EQ(ok.ugyfel_nev, QStringLiteral("Magyar Telekom Nyrt."));
    EXPECT_EQ(ok.szla_irsz, "1097");
    // A customer filled from a taxpayer answer is not marked as a private person.
    EXPECT_FALSE(ok.maganszemely);

    // A timeout is reported in a warning box with its own fixed text and caption, not the
    // transport's text. The call still succeeds, so the user can go on and type the data.
    services.taxpayerQuery =
        MainwinFakeServices::TaxpayerFn([](const QString&) -> Result<UgyfelAdozo> {
            return Failure(QStringLiteral("NAV Online szerver nem válaszolt (időtúllépés)"));
        });
    masterdata::Ugyfel silent;
    ASSERT_TRUE(ugyfelAlapBeallit(silent, 0, QStringLiteral("10773381-2-44"), QString()));
    EXPECT_EQ(sink.lastText(), QStringLiteral("NAV Online szerver nem válaszol, adatlekérés "
                                              "sikertelen.\r\nRögzítsd az ügyfél adatait."));
    EXPECT_EQ(sink.lastCaption(), QStringLiteral("Figyelmeztetés"));

    // Any other failure makes the call return false. The box shows the general prefix followed by
    // the reason.
    services.taxpayerQuery =
        MainwinFakeServices::TaxpayerFn([](const QString&) -> Result<UgyfelAdozo> {
            return Failure(QStringLiteral("Érvénytelen adószám"));
        });
    masterdata::Ugyfel bad;
    // A preset currency that must survive shows that a failed query leaves the record exactly as
    // it was.
    bad.vat = QStringLiteral("előtte");
    EXPECT_FALSE(ugyfelAlapBeallit(bad, 0, QStringLiteral("10773381-2-44"), QString()));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Hibás adószám, vagy hiba a lekérdezés "
                                              "közben.\r\nÉrvénytelen adószám"));
    // The record is left as it was, without the defaults.
    EXPECT_EQ(bad.vat, QStringLiteral("előtte"));
    EXPECT_FALSE(bad.afas);
    EXPECT_EQ(bad.ugyfelkod, 0);
}

TEST_F(CustomerDb, StartDialog) {
    TestMsgSink sink;
    Tfrm_UjUgyfel dlg;
    // A new dialog starts at kind 0 with country HU.
    EXPECT_EQ(dlg.tipus(), 0);
    EXPECT_EQ(dlg.orszag(), "HU");
    // The foreign kind with the HU country still asks for a tax number.
    dlg.setTipus(UgyfelTipusKulfoldi);
    EXPECT_FALSE(dlg.ok());
    EXPECT_EQ(sink.lastText(),
              QStringLiteral("Magyar országkód mellett adószám megadása kötelező."));
    dlg.findChild<QLineEdit*>("orszag")->setText(QStringLiteral("QQ"));
    EXPECT_FALSE(dlg.ok());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Érvénytelen országkód."));
    dlg.setTipus(UgyfelTipusBelfoldi);
    dlg.findChild<QLineEdit*>("orszag")->setText(QStringLiteral("HU"));
    // Ten digits leave the mask's last place as "_", and the dialog refuses the number; the
    // eleventh digit completes it.
    dlg.findChild<QLineEdit*>("adoszam")->setText(QStringLiteral("1077338124"));
    EXPECT_EQ(dlg.adoszam(), "10773381-2-4_");
    EXPECT_FALSE(dlg.ok());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Érvénytelen adószám."));
    dlg.findChild<QLineEdit*>("adoszam")->setText(QStringLiteral("10773381244"));
    EXPECT_TRUE(dlg.ok());
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.adoszam(), "10773381-2-44");

    EXPECT_NE(dlg.findChild<QWidget*>(QStringLiteral("lblNemElerheto")), nullptr);

    Tfrm_UjUgyfel magan;
    magan.setTipus(UgyfelTipusMagan);
    // The private kind needs no tax number, so OK passes with the dialog untouched.
    EXPECT_TRUE(magan.ok());

    // A dialog built after the query is set has no lblNemElerheto label.
    services.taxpayerQuery = MainwinFakeServices::TaxpayerFn(
        [](const QString&) -> Result<UgyfelAdozo> { return UgyfelAdozo{}; });
    Tfrm_UjUgyfel wired;
    EXPECT_EQ(wired.findChild<QWidget*>(QStringLiteral("lblNemElerheto")), nullptr);
}

TEST_F(CustomerDb, ExistingTaxpayerIsReturnedDeletedOrNot) {
    TestMsgSink sink;
    // No match gives -1 without a box.
    EXPECT_EQ(ugyfelLetezoAdoszam(QStringLiteral("10773381-2-44")), -1);
    EXPECT_TRUE(sink.shown.isEmpty());
    const int deleted = addCustomer(QStringLiteral("Törölt Kft"), QStringLiteral("10773381-2-44"),
                                    QStringLiteral("I"));
    // A deleted customer is still found, and its name is shown in the box.
    EXPECT_EQ(ugyfelLetezoAdoszam(QStringLiteral("10773381-2-44")), deleted);
    EXPECT_EQ(sink.lastText(), QStringLiteral("Már létező ügyfél: Törölt Kft"));
    // A second branch of the same taxpayer: the name shown and the key
    // returned still belong to one customer, the first.
    addCustomer(QStringLiteral("Ábel Kft"), QStringLiteral("10773381-2-13"));
    // Neither stored number equals the one asked, but both share its first eight digits. The key
    // and name returned are those of the first customer added, the deleted one.
    EXPECT_EQ(ugyfelLetezoAdoszam(QStringLiteral("10773381-2-41")), deleted);
    EXPECT_EQ(sink.lastText(), QStringLiteral("Már létező ügyfél: Törölt Kft"));
    // A quoted OR condition given as the number matches no row, so nothing is found.
    EXPECT_EQ(ugyfelLetezoAdoszam(QStringLiteral("1' OR '1'='1")), -1);
}

TEST_F(CustomerDb, EditorRefusesBadInputAndSavesNothing) {
    TestMsgSink sink;
    // Payment type 4 is made private-only, so that the second case can pick it while private and
    // then untick the flag.
    sqlExec(QStringLiteral("UPDATE fiztip SET csakmaganszemely = 'I' WHERE fiztip = 4;"));
    // Each case starts from a domestic taxpayer that would pass and changes
    // fields in the order given; for "fiztip" the text is typed into the
    // payment type picker's search box (the collation takes a for á and e
    // for é) and the one type found is taken. The default payment type of
    // the settings is the seeded 1 unless the case names another.
    struct Case {
        QList<QPair<QString, QString>> values;
        QString message;
        int defaultPayment = 1;
    } cases[] = {
        {{{"ugyfel_nev", ""}}, QStringLiteral("Ügyfél nevének megadása kötelező")},
        // Utánvét is offered to a private person, then the flag is taken off.
        {{{"maganszemely", "I"}, {"fiztip", "utanvet"}, {"maganszemely", "N"}},
         QStringLiteral("Hibás fizetési mód.")},
        {{{"szla_orsz", "QQ"}}, QStringLiteral("Hiányos, vagy érvénytelen országkód megadás")},
        {{{"szla_orsz", "DE"}},
         QStringLiteral("Magyar adószám megadásakor az országkód kötelezően \"HU\"")},
        {{{"szla_irsz", ""}}, QStringLiteral("Irányítószám megadása kötelező")},
        {{{"szla_varos", ""}}, QStringLiteral("Település megadása kötelező")},
        {{{"adoszam", ""}}, QStringLiteral("Adószám megadása kötelező")},
        {{{"vat", ""}}, QStringLiteral("Devizanem megadása kötelező")},
        // The settings name a payment type that is not there.
        {{}, QStringLiteral("Fizetési mód megadása kötelező"), 99},
        {{{"afas", "N"}}, QStringLiteral("Belföldi ügyfél nem lehet áfa mentes.")},
        {{{"maganszemely", "I"}},
         QStringLiteral("Ha adószámot ad meg, akkor a vevő adóalany, nem lehet a "
                        "\"Magánszemély\" jelölőt használni.")},
        {{{"kozadoszam", "H1"}}, QStringLiteral("Érvénytelen közösségi adószám.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Set before the dialog is built, so a new record takes this default payment type.
        Beall.Alapfiztip = c.defaultPayment;
        Tfrm_TorzsUgyfel dlg;
        // Every case starts from a fresh new foreign-kind record with country HU. The four fields
        // typed next make it pass; each case then spoils one rule.
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusKulfoldi, QString(), QStringLiteral("HU")));
        type(dlg, QStringLiteral("ugyfel_nev"), QStringLiteral("Proba"));
        type(dlg, QStringLiteral("adoszam"), QStringLiteral("10773381244"));
        type(dlg, QStringLiteral("szla_irsz"), QStringLiteral("3300"));
        type(dlg, QStringLiteral("szla_varos"), QStringLiteral("Eger"));
        // Changes are applied in the listed order, which matters for the case that ticks, picks
        // and then unticks the private flag.
        for (const auto& [field, value] : c.values) {
            if (field == QLatin1String("fiztip")) {
                pickPayment(dlg, value);
                // Checking the label proves the pick landed on that one type before the flag is
                // unticked.
                ASSERT_EQ(shownPayment(dlg), QStringLiteral("Utánvét"));
            } else {
                type(dlg, field, value);
            }
        }
        // Cleared so lastText is the box shown by ok() and not one left from loading or picking.
        sink.shown.clear();
        EXPECT_FALSE(dlg.ok()) << c.message.toStdString();
        EXPECT_EQ(sink.lastText(), c.message);
        // A refused OK leaves the saved key at -1.
        EXPECT_EQ(dlg.savedKey(), -1);
    }
    // No case saved a row, not even partly.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel;"), -1), 0);
}

TEST_F(CustomerDb, EditorSavesNewAndChangedCustomers) {
    TestMsgSink sink;
    // A stored customer whose first word matches the new name, so saving the new one raises the
    // similar-name question.
    const int other = addCustomer(QStringLiteral("Kovács Béla"), QStringLiteral("12345676-1-42"));
    int key = -1;
    {
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusMagan, QString(), QString()));
        EXPECT_EQ(shown(dlg, QStringLiteral("ugyfel")), QString()); // no key before the save
        type(dlg, QStringLiteral("ugyfel_nev"), QStringLiteral("Kovács Anna"));
        type(dlg, QStringLiteral("szla_irsz"), QStringLiteral("1134"));
        // Leaving the billing postcode fills the billing town from the postcode: 1134 gives
        // Budapest. The saved row below also holds district 13.
        dlg.irszElhagyva(true);
        EXPECT_EQ(shown(dlg, QStringLiteral("szla_varos")), "Budapest");
        // The district has no field of its own: the saved row below holds it.
        type(dlg, QStringLiteral("cim_varos"), QStringLiteral("Vác"));
        type(dlg, QStringLiteral("cim_irsz"), QStringLiteral("1011"));
        // The address postcode is left with the address town already typed, and that town is kept.
        dlg.irszElhagyva(false);
        EXPECT_EQ(shown(dlg, QStringLiteral("cim_varos")), QStringLiteral("Vác"));
        // Before the first save only the record changes. The saved row shows webpwd equal to MD5
        // of the reset word.
        dlg.jelszoAlaphelyzet(); // not saved yet: only the record changes
        EXPECT_EQ(sink.lastText(), QStringLiteral("Jelszó: \"kulpera\"-ra beállítva."));
        // Answering No to the similar-name question refuses the save. Answering Yes on the next OK
        // saves it.
        sink.answers = {IdNo};
        EXPECT_FALSE(dlg.ok());
        EXPECT_EQ(sink.lastCaption(), QStringLiteral("Kérdés"));
        EXPECT_TRUE(
            sink.lastText().startsWith(QStringLiteral("Hasonló név már létezik: \"Kovács Béla")));
        sink.answers = {IdYes};
        ASSERT_TRUE(dlg.ok());
        key = dlg.savedKey();
        // Keys grow with each insert, so a newly saved key is above the key added earlier.
        EXPECT_GT(key, other);
    }
    EXPECT_EQ(
        cell(QStringLiteral("SELECT CONCAT(ugyfel_nev,'|',szla_varos,'|',szla_kerulet,'|',"
                            "maganszemely,'|',webpwd = MD5('kulpera'),'|',kellemil) FROM ugyfel "
                            "WHERE ugyfel = ?"),
             {key}),
        QStringLiteral("Kovács Anna|Budapest|13|I|1|I"));
    {
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(key));
        EXPECT_EQ(shown(dlg, QStringLiteral("ugyfel")), QString::number(key));
        type(dlg, QStringLiteral("ugyfel_nev"), QStringLiteral("Kovács Anna Mária"));
        type(dlg, QStringLiteral("emil"), QStringLiteral("anna@example.hu"));
        sink.shown.clear();
        ASSERT_TRUE(dlg.ok());
        // Editing a stored customer saves without the similar-name question and keeps its key.
        EXPECT_TRUE(sink.shown.isEmpty()); // no similar-name question when editing
        EXPECT_EQ(dlg.savedKey(), key);
    }
    EXPECT_EQ(
        cell(QStringLiteral("SELECT CONCAT(ugyfel_nev,'|',emil) FROM ugyfel WHERE ugyfel = ?"),
             {key}),
        QStringLiteral("Kovács Anna Mária|anna@example.hu"));
    // Two rows in all: the first OK, answered No, saved nothing.
    EXPECT_EQ(sqlInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel;"), -1), 2);
    {
        // The password reset of a stored customer is written at once and
        // stays when the editor is then cancelled; nothing else changes.
        sqlExec(QStringLiteral("UPDATE ugyfel SET webpwd = 'régi' WHERE ugyfel = ?"), {key});
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(key));
        type(dlg, QStringLiteral("emil"), QStringLiteral("masik@example.hu"));
        // For a stored customer the reset is written at once. The cancel that follows drops the
        // email change but not the password.
        dlg.jelszoAlaphelyzet();
        dlg.reject();
    }
    EXPECT_EQ(
        cell(QStringLiteral(
                 "SELECT CONCAT(webpwd = MD5('kulpera'),'|',emil) FROM ugyfel WHERE ugyfel = ?"),
             {key}),
        QStringLiteral("1|anna@example.hu"));
    // The other customer's password stays an empty string, not NULL.
    EXPECT_EQ(cell(QStringLiteral("SELECT webpwd FROM ugyfel WHERE ugyfel = ?"), {other}),
              QString());
}

TEST_F(CustomerDb, PrefillLineFromTheClipboard) {
    TestMsgSink sink;
    sqlExec(QStringLiteral("UPDATE ugyfel SET ugyfelkod = 0;"));
    // The same line with ";", "|" or a tab as separator fills the same fields. The fifth field is
    // the payment type's name, and the empty fields between take defaults.
    for (const QString& sor :
         {QStringLiteral("Minta Bt;;;;Átutalás"), QStringLiteral("Minta Bt||||Átutalás"),
          QStringLiteral("Minta Bt\t\t\t\tÁtutalás")}) {
        Tfrm_TorzsUgyfel dlg;
        ASSERT_TRUE(dlg.load(-1, UgyfelTipusNincs, QString(), QString(), sor));
        EXPECT_EQ(shown(dlg, QStringLiteral("ugyfel_nev")), "Minta Bt");
        // The customer code is 1, with no code in the line.
        EXPECT_EQ(shown(dlg, QStringLiteral("ugyfelkod")), "1");
        EXPECT_EQ(shown(dlg, QStringLiteral("vat")), "HUF");
        EXPECT_EQ(shown(dlg, QStringLiteral("afas")), "I");
        EXPECT_EQ(shownPayment(dlg), QStringLiteral("Átutalás")); // payment type 2
        EXPECT_EQ(shown(dlg, QStringLiteral("szla_orsz")), "HU");
    }
    // A payment type the line names but the table lacks gives the default.
    Beall.Alapfiztip = 3;
    // The fields by position: name, code, currency, VAT flag, payment type name, three unchecked
    // values, email, contact, country, billing postcode, town, an empty field, street, street
    // kind, number, five empty fields, community tax number, then the address postcode, town and
    // street, a foreign tax number and a permit number.
    QStringList full = {"Teljes Kft",
                        "77",
                        "EUR",
                        "N",
                        "Nincs ilyen",
                        "1",
                        "2",
                        "3",
                        "a@b.hu",
                        "Kis Pál",
                        "de",
                        "10115",
                        "Berlin",
                        "",
                        "Haupt",
                        "Straße",
                        "5",
                        "",
                        "",
                        "",
                        "",
                        "",
                        "de 123.456.789",
                        "9999",
                        "Irsz",
                        "Cím",
                        "DE1",
                        "P-7"};
    Tfrm_TorzsUgyfel dlg;
    // "Nincs ilyen" names no payment type in the table, so the default 3 set above is taken.
    ASSERT_TRUE(dlg.load(-1, UgyfelTipusNincs, QString(), QString(), full.join(QLatin1Char(';'))));
    EXPECT_EQ(shown(dlg, QStringLiteral("ugyfelkod")), "77");
    EXPECT_EQ(shown(dlg, QStringLiteral("vat")), "EUR");
    EXPECT_EQ(shown(dlg, QStringLiteral("afas")), "N");
    EXPECT_EQ(shownPayment(dlg), QStringLiteral("Bankkártya")); // payment type 3
    EXPECT_EQ(shown(dlg, QStringLiteral("emil")), "a@b.hu");
    EXPECT_EQ(shown(dlg, QStringLiteral("kapcsolat")), QStringLiteral("Kis Pál"));
    // The lowercase "de" is shown as "DE".
    EXPECT_EQ(shown(dlg, QStringLiteral("szla_orsz")), "DE");
    EXPECT_EQ(shown(dlg, QStringLiteral("szla_kozterulet")), QStringLiteral("Straße"));
    // "de 123.456.789" is shown uppercased, with its space and dots removed.
    EXPECT_EQ(shown(dlg, QStringLiteral("kozadoszam")), "DE123456789");
    EXPECT_EQ(shown(dlg, QStringLiteral("cim_cim")), QStringLiteral("Cím"));
    EXPECT_EQ(shown(dlg, QStringLiteral("idegenadoszam")), "DE1");
    EXPECT_EQ(shown(dlg, QStringLiteral("engedelyszam")), "P-7");
    // A foreign company without a Hungarian tax number is accepted.
    ASSERT_TRUE(dlg.ok());
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(ugyfel_nev,'|',ugyfelkod,'|',vat,'|',afas,'|',"
                                  "fiztip,'|',kozadoszam) FROM ugyfel;")),
              "Teljes Kft|77|EUR|N|3|DE123456789");
}

TEST_F(CustomerDb, EditorTaxpayerQueryFillsTheBillingAddress) {
    TestMsgSink sink;
    services.taxpayerQuery = MainwinFakeServices::TaxpayerFn(
        [](const QString&) -> Result<UgyfelAdozo> { return telekom(); });
    Tfrm_TorzsUgyfel dlg;
    ASSERT_TRUE(dlg.load(-1, UgyfelTipusKulfoldi, QString(), QStringLiteral("HU")));
    type(dlg, QStringLiteral("adoszam"), QStringLiteral("10773381244"));
    // The answer fills the name and the billing address, and a box says the number is in order.
    dlg.adoszamLekerdezes();
    EXPECT_EQ(sink.lastText(), QStringLiteral("Adószám rendben."));
    EXPECT_EQ(shown(dlg, QStringLiteral("ugyfel_nev")), QStringLiteral("Magyar Telekom Nyrt."));
    EXPECT_EQ(shown(dlg, QStringLiteral("szla_cim")), QStringLiteral("Könyves Kálmán"));
    // The day of the check is not shown; the saved customer carries it.
    ASSERT_TRUE(dlg.ok());
    // The saved row records today as the day the number was checked.
    EXPECT_EQ(cell(QStringLiteral("SELECT CONCAT(ugyfel_nev,'|',adoszamellenorizve = CURDATE()) "
                                  "FROM ugyfel WHERE ugyfel = ?"),
                   {dlg.savedKey()}),
              QStringLiteral("Magyar Telekom Nyrt.|1"));

    Tfrm_TorzsUgyfel group;
    ASSERT_TRUE(group.load(-1, UgyfelTipusKulfoldi, QString(), QStringLiteral("HU")));
    // For this number the same answer is reported as in order, but the billing street stays empty.
    type(group, QStringLiteral("adoszam"), QStringLiteral("17781774544"));
    group.adoszamLekerdezes();
    EXPECT_EQ(sink.lastText(), QStringLiteral("Adószám rendben."));
    EXPECT_EQ(shown(group, QStringLiteral("szla_cim")), "");
}

TEST_F(CustomerDb, PickerChecksAndReturnsTheCustomerWithItsOwnData) {
    TestMsgSink sink;
    const int jo = addCustomer(QStringLiteral("Alfa Kft"), QStringLiteral("10773381-2-44"));
    // Payment type 99 is not in the table. The third customer also has the country code QQ, and
    // the fourth is deleted.
    const int rosszFiz =
        addCustomer(QStringLiteral("Béta Kft"), QString(), QStringLiteral("N"), 99);
    const int rosszOrsz = addCustomer(QStringLiteral("Gamma Kft"), QString(), QStringLiteral("N"),
                                      99, QStringLiteral("QQ"));
    const int torolt = addCustomer(QStringLiteral("Delta Kft"), QString(), QStringLiteral("I"));

    Tfrm_UgyfelValaszt frm(true);
    frm.open(rosszOrsz);
    // The deleted customer is not listed; the other three are.
    EXPECT_EQ(frm.model()->rowCount(), 3);
    EXPECT_EQ(listRowOf(frm.model(), torolt), -1);
    EXPECT_EQ(frm.currentKey(), rosszOrsz);
    // The payment type is checked before the country: the customer with both faults fails on
    // payment first, and on country only after every payment type is made 1.
    EXPECT_FALSE(frm.elfogad());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Érvénytelen fizetési mód."));
    sqlExec(QStringLiteral("UPDATE ugyfel SET fiztip = 1;"));
    frm.open(rosszOrsz);
    EXPECT_FALSE(frm.elfogad());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Érvénytelen ország kód."));
    frm.open(rosszFiz);
    EXPECT_TRUE(frm.elfogad());
    // The lowercase search still moves the current row to the matching customer.
    frm.search(QStringLiteral("alfa"));
    EXPECT_EQ(frm.currentKey(), jo);
    frm.search(QStringLiteral("nincs ilyen"));
    // When the search leaves no row, accepting is refused.
    EXPECT_FALSE(frm.elfogad());
    EXPECT_EQ(sink.lastText(), QStringLiteral("Nincs sor kiválasztva."));

    UgyfelValasztott a;
    ASSERT_TRUE(ugyfelValasztottAdatok(jo, a));
    EXPECT_EQ(a.nev, "Alfa Kft");
    EXPECT_EQ(a.vat, "EUR");
    EXPECT_EQ(a.afas, "I");
    EXPECT_EQ(a.kedvezmeny, *Decimal::parse("7.5"));
    EXPECT_FALSE(ugyfelValasztottAdatok(torolt, a));
    EXPECT_EQ(sink.lastText(), QStringLiteral("Törölt ügyfél nem választható."));
}

TEST_F(CustomerDb, PickerNewCancelDeleteAndPrivateToggle) {
    TestMsgSink sink;
    const int a = addCustomer(QStringLiteral("Alfa Kft"));
    const int b = addCustomer(QStringLiteral("Béta Kft"));
    {
        // Browse mode. A reject after a search leaves no chosen key.
        Tfrm_UgyfelValaszt frm(false);
        frm.open(a);
        frm.search(QStringLiteral("béta"));
        frm.reject();
        EXPECT_EQ(frm.chosenKey(), -1);
    }
    {
        // A customer made inside the picker is chosen even in browse mode and
        // when the search does not show it.
        Tfrm_UgyfelValaszt frm(false);
        frm.open(-1);
        frm.search(QStringLiteral("zzz"));
        const int c = addCustomer(QStringLiteral("Új Ügyfél"));
        // A customer made inside the picker is accepted even though the "zzz" search hides it.
        frm.ujUtan(c);
        EXPECT_EQ(frm.result(), int(QDialog::Accepted));
        EXPECT_EQ(frm.chosenKey(), c);
    }
    {
        // A deleted customer handed back by the editor is refused.
        const int d = addCustomer(QStringLiteral("Törölt"), QString(), QStringLiteral("I"));
        Tfrm_UgyfelValaszt frm(true);
        frm.open(a);
        // A deleted key handed back after the editor is refused, and the picker stays unaccepted.
        frm.ujUtan(d);
        EXPECT_NE(frm.result(), int(QDialog::Accepted));
        EXPECT_EQ(sink.lastText(), QStringLiteral("Törölt ügyfél nem választható."));
    }
    {
        Tfrm_UgyfelValaszt frm(true);
        frm.open(b);
        frm.maganszemely();
        EXPECT_EQ(cell(QStringLiteral("SELECT maganszemely FROM ugyfel WHERE ugyfel=?"), {b}), "I");
        EXPECT_EQ(frm.currentKey(), b);
        frm.maganszemely();
        EXPECT_EQ(cell(QStringLiteral("SELECT maganszemely FROM ugyfel WHERE ugyfel=?"), {b}), "N");
        sink.answers = {IdYes};
        // With the question answered Yes, the row is marked deleted in the table, not removed, and
        // it drops out of the list.
        frm.torol();
        EXPECT_EQ(cell(QStringLiteral("SELECT torolve FROM ugyfel WHERE ugyfel=?"), {b}), "I");
        EXPECT_EQ(listRowOf(frm.model(), b), -1);
    }
}

// A number of the wrong form is never sent: the picker says so in a box of
// its own, then as for any failed query, and the row stays as it was.
TEST_F(CustomerDb, PickerTaxpayerCheckOfAWrongFormNumber) {
    TestMsgSink sink;
    // Seven digits in the first group. The real query is set, and it refuses this number before
    // sending anything.
    const int a = addCustomer(QStringLiteral("Alfa Kft"), QStringLiteral("1077338-2-44"));
    sqlExec(QStringLiteral("UPDATE ugyfel SET szla_irsz = '9999' WHERE ugyfel = ?"), {a});
    services.taxpayerQuery = ugyfelAdoszamLekerdez;
    Tfrm_UgyfelValaszt frm(true);
    frm.open(a);
    frm.adoszam();
    // Two boxes in order: the format error, then the general prefix with no reason after it.
    EXPECT_EQ(sink.texts(),
              (QStringList{QStringLiteral("Hibás adószám formátum."),
                           QStringLiteral("Hibás adószám, vagy hiba a lekérdezés közben.\r\n")}));
    // The preset postcode shows the row was left as it was.
    EXPECT_EQ(cell(QStringLiteral("SELECT szla_irsz FROM ugyfel WHERE ugyfel=?"), {a}),
              QStringLiteral("9999"));
}

TEST_F(CustomerDb, PickerTaxpayerCheckOverwritesTheBillingAddress) {
    TestMsgSink sink;
    const int a = addCustomer(QStringLiteral("Alfa Kft"), QStringLiteral("10773381-2-44"));
    const int g = addCustomer(QStringLiteral("Csoport Kft"), QStringLiteral("17781774-5-44"));
    services.taxpayerQuery =
        MainwinFakeServices::TaxpayerFn([](const QString&) -> Result<UgyfelAdozo> {
            UgyfelAdozo x = telekom();
            // A lowercase country code and an apostrophe in the street, to check how the answer is
            // written to the row.
            x.Orszag = QStringLiteral("hu");
            x.Cim = QStringLiteral("O'Brien");
            return x;
        });
    Tfrm_UgyfelValaszt frm(true);
    frm.open(a);
    frm.adoszam();
    // The billing country, postcode and street are overwritten, "hu" becoming "HU" and the
    // apostrophe stored as text, but the customer's name is kept.
    EXPECT_EQ(
        cell(QStringLiteral("SELECT CONCAT(szla_orsz,'|',szla_irsz,'|',szla_cim,'|',ugyfel_nev) "
                            "FROM ugyfel WHERE ugyfel=?"),
             {a}),
        QStringLiteral("HU|1097|O'Brien|Alfa Kft"));
    frm.open(g);
    frm.adoszam();
    // For this number the check is reported as in order, yet the row's postcode reads empty
    // afterwards.
    EXPECT_EQ(sink.lastText(), QStringLiteral("Adószám rendben."));
    EXPECT_EQ(cell(QStringLiteral("SELECT szla_irsz FROM ugyfel WHERE ugyfel=?"), {g}), "");
}
