// The settings window and the issuer data window driven as a user drives
// them: typed values, clicks on OK, Mégsem, pickers and the show/hide
// buttons; what reaches the database and the settings record is read back.
#include "PennarPaths.h"
#include "admin/BeallitForm.h"
#include "admin/TulajdonosForm.h"
#include "foundation/app/AppErr.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/settings/TulajdonosTar.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "foundation/users/Login.h"
#include "main_window/IniCatalog.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/SettingsFormInput.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exact text every successful OK must show, with the caption checked separately; the tests compare
// whole strings, so any change to the form's wording must be mirrored here.
const QString kRestart =
    QStringLiteral("Indítsa újra a programot a beállítások érvénybe lépéséhez.");

using settingsseged::clickButton;
using settingsseged::hasFocusOn;
using settingsseged::typeIntoField;

// Looks a widget up by object name among all descendants of the form, records a non-fatal failure
// naming the widget when none matches, and still returns what findChild gave.
template <class T> T* child(QWidget* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Field names as the rows give them.
void type(QWidget* form, const QString& name, const QString& text) {
    // Thin wrapper so each table row can name its field as a plain string; what the typing does to
    // the widget is left to settingsseged::typeIntoField.
    typeIntoField(form, name, text);
}
void click(QWidget* form, const QString& name) {
    clickButton(form, name);
}
// Row tables keep field names as const char*, so the name is widened with fromLatin1 here; the
// names used are plain ASCII.
bool focusedOn(QWidget* form, const char* name) {
    return hasFocusOn(form, QString::fromLatin1(name));
}

// COALESCE turns a NULL column into the marker '<NULL>', so a stored empty text ("") and NULL read
// back differently; the column is pasted into the SQL unquoted, so only fixed column names may be
// passed.
QString beallit(const QString& column) {
    return testdb::adminStr(QStringLiteral("SELECT COALESCE(") + column +
                                QStringLiteral(", '<NULL>') FROM beallit"),
                            QStringLiteral("<nincs sor>"));
}

// Unlike beallit(), no COALESCE is applied here, so this helper cannot tell a NULL column from
// other values; the second argument is the same no-row marker.
QString tulaj(const QString& column) {
    return testdb::adminStr(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tulajdonos"),
                            QStringLiteral("<nincs sor>"));
}

// Each open helper builds a fresh window, calls betolt() before show() so the fields already hold
// the stored values when shown, and hands ownership back; reassigning or leaving scope destroys
// the window.
class SettingsForms : public settingsseged::SettingsDbTest {
protected:
    std::unique_ptr<Tfrm_Beallit> openSettings() {
        auto f = std::make_unique<Tfrm_Beallit>();
        f->betolt();
        f->show();
        return f;
    }
    std::unique_ptr<Tfrm_Reg> openOwner() {
        auto f = std::make_unique<Tfrm_Reg>();
        f->betolt();
        f->show();
        return f;
    }
};

// Each row pairs one refused value with several acceptable changes on other pages; one refused
// field must block the whole save, so none of the acceptable changes may reach the table or the
// settings record.
TEST_F(SettingsForms, RefusedValuesSaveNothing) {
    // A file where a folder should be made below it.
    const QString aFile = dir.filePath("fajl");
    {
        // An empty regular file: a folder path below it, such as fajl/pdf, can never be created,
        // which drives the two folder-creation rows.
        QFile f(aFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Row {
        const char* field;
        QString text;
        QString message;
    };
    // The rows cover each kind of check: not an integer, negative, out of range (16 over the 15
    // limit, 70000 over 65535), too many decimals (27,125 has three), too long (four letters over
    // three), a name with characters other than letters, digits and underscore, and an uncreatable
    // folder.
    const Row rows[] = {
        {"arajanlatlejar", "két hét",
         "„Árajánlat, proforma elévülés (nap),\nvagy 0 akkor soha”: egész számot kell megadni."},
        {"PdfDelay", "-5", "„Várakozás PDF nyomtatóra (ms)”: az érték nem lehet negatív."},
        {"PdfDelay", "200ms", "„Várakozás PDF nyomtatóra (ms)”: egész számot kell megadni."},
        {"autocikkszamhossz", "16",
         "„Generált cikkszám hossza (max 15)”: az érték 1 és 15 között lehet."},
        {"alapafakulcs", "27,125", "„Alapért. áfa”: legfeljebb 2 tizedesjegy adható meg."},
        {"pirelminafa", "ezer", "„Minimum áfa érték”: számot kell megadni."},
        {"optiport", "70000", "„Port”: az érték 0 és 65535 között lehet."},
        {"ftp_port", "-21", "„Port”: az érték nem lehet negatív."},
        {"szlabetu", "SZAM", "„Betűjel”: legfeljebb 3 karakter adható meg."},
        {"szlaszabadmezo", "szla; DROP TABLE szla",
         "„Szabad mező a képernyőn”: a számla egy mezőjének neve adható meg (betűk, számjegyek "
         "és aláhúzás)."},
        {"PdfPath", aFile + "/pdf",
         "„Elektronikus másolatok mappája”: a mappa nem hozható létre: " + aFile + "/pdf"},
        {"pirelutvonal", aFile + "/nav",
         "„Curl export mappája”: a mappa nem hozható létre: " + aFile + "/nav"},
    };
    const QString cityBefore = beallit("alapvaros");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        // Cleared per row so that the size check below counts only the message this row produced.
        sink.shown.clear();
        // A new window per row, so text typed in an earlier row cannot carry over into this one.
        auto f = openSettings();
        // A good change beside the refused one must not be stored either.
        type(f.get(), "alapvaros", "Szeged");
        type(f.get(), "targy", "Új tárgy");
        click(f.get(), "vancmr");
        type(f.get(), "PrnSzla", "Másik nyomtató");
        type(f.get(), QString::fromLatin1(r.field), r.text);
        click(f.get(), "btOK");
        // Fatal: if the refusal produced no message or several, the remaining checks for this row
        // would be meaningless.
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastCaption(), "Hiba");
        EXPECT_EQ(sink.lastText(), r.message);
        EXPECT_TRUE(f->isVisible()) << "the window stays open";
        // The refused field must get the focus, so the user lands on the value to correct.
        EXPECT_TRUE(focusedOn(f.get(), r.field));
        // These are the fixture's starting values: vancmr "N", szlabetu "SA", PdfDelay 200 and an
        // empty PrnSzla; each must survive the refused save unchanged.
        EXPECT_EQ(beallit("alapvaros"), cityBefore);
        EXPECT_EQ(beallit("vancmr"), "N");
        EXPECT_EQ(beallit("szlabetu"), "SA");
        // Not even the vx_beallit row may be created when any field is refused.
        EXPECT_EQ(sqlStr("SELECT COUNT(*) FROM vx_beallit", "?"), "0");
        EXPECT_EQ(Beall.PdfDelay, 200);
        EXPECT_EQ(Beall.PrnSzla, "");
        EXPECT_FALSE(QFileInfo::exists(aFile + "/pdf"));
    }
}

// One OK must store beallit, vx_beallit and the workstation values together, then close the window
// and show only the restart notice.
TEST_F(SettingsForms, OkStoresEveryPageAtOnceAndAsksForARestart) {
    auto f = openSettings();
    type(f.get(), "alapvaros", "Szeged");
    type(f.get(), "arajanlatlejar", "30");
    type(f.get(), "alapafakulcs", "5,5");
    type(f.get(), "autocikkszamhossz", "12");
    type(f.get(), "garjegystr", "Jótállási jegy");
    type(f.get(), "szlaszabadmezo", "eredetistr");
    click(f.get(), "vancmr");
    click(f.get(), "szlaforma_valaszto6"); // "Ablakos"
    type(f.get(), "optipassword", "opti-titok");
    type(f.get(), "targy", "Számla érkezett");
    type(f.get(), "ftp_password", "ftp-titok");
    type(f.get(), "ftp_port", "2121");
    // The workstation's own values.
    type(f.get(), "PdfDelay", "750");
    // A nested folder that does not exist yet; the save is expected to create it (checked further
    // down with isDir).
    const QString pdfDir = dir.filePath("uj/pdf");
    type(f.get(), "PdfPath", pdfDir);
    // A printer name that is not installed is still stored exactly as typed.
    type(f.get(), "PrnPdf", "Nincs ilyen nyomtató");
    // Radio buttons carry their value in the name's trailing digit: AktivFul4 gives 4,
    // BizonylatSzures0 gives 0.
    click(f.get(), "AktivFul4");
    click(f.get(), "BizonylatSzures0");
    click(f.get(), "KellPirelFigyelo");
    click(f.get(), "btOK");

    // Exactly one message, or the text of whatever else was shown is printed to explain the
    // failure.
    ASSERT_EQ(sink.shown.size(), 1) << sink.lastText().toStdString();
    EXPECT_EQ(sink.lastText(), kRestart) << sink.lastText().toStdString();
    EXPECT_EQ(sink.lastCaption(), "Figyelmeztetés");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(beallit("alapvaros"), "Szeged");
    EXPECT_EQ(beallit("arajanlatlejar"), "30");
    // Typed as 5,5 with a decimal comma, the rate comes back with a point and two decimals: 5.50.
    EXPECT_EQ(beallit("alapafakulcs"), "5.50");
    EXPECT_EQ(beallit("autocikkszamhossz"), "12");
    EXPECT_EQ(beallit("garjegystr"), "Jótállási jegy");
    EXPECT_EQ(beallit("szlaszabadmezo"), "eredetistr");
    EXPECT_EQ(beallit("vancmr"), "I");
    EXPECT_EQ(beallit("szlaforma"), "6");
    EXPECT_EQ(beallit("optipassword"), "opti-titok");
    EXPECT_EQ(sqlStr("SELECT COUNT(*) FROM vx_beallit", "?"), "1");
    EXPECT_EQ(sqlStr("SELECT targy FROM vx_beallit", "?"), "Számla érkezett");
    // ftp_password is read through testdb::adminStr, unlike the other vx_beallit columns, which
    // are read with sqlStr.
    EXPECT_EQ(testdb::adminStr("SELECT ftp_password FROM vx_beallit", "?"), "ftp-titok");
    EXPECT_EQ(sqlStr("SELECT ftp_port FROM vx_beallit", "?"), "2121");
    // Untouched columns keep their values.
    EXPECT_EQ(beallit("szlabetu"), "SA");
    EXPECT_EQ(beallit("ugyfeltorzslatszik"), "I");

    // Workstation values land on the settings record at once, while the table values do not (see
    // Alapvaros below).
    EXPECT_EQ(Beall.PdfDelay, 750);
    EXPECT_EQ(Beall.PdfPath, pdfDir);
    EXPECT_TRUE(QFileInfo(pdfDir).isDir());
    EXPECT_EQ(Beall.PrnPdf, "Nincs ilyen nyomtató");
    EXPECT_EQ(Beall.AktivFul, 4);
    EXPECT_EQ(Beall.BizonylatSzures, 0);
    EXPECT_TRUE(Beall.KellPirelFigyelo);
    // The settings record's table values wait for the reload.
    EXPECT_EQ(Beall.Alapvaros, "");

    // Opened again, the window shows what was stored.
    auto again = openSettings();
    // Reloading through betolt() must restore text fields, radio buttons and the combo box from
    // what was stored.
    EXPECT_EQ(child<QLineEdit>(again.get(), "alapvaros")->text(), "Szeged");
    EXPECT_TRUE(child<QRadioButton>(again.get(), "szlaforma_valaszto6")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(again.get(), "AktivFul4")->isChecked());
    EXPECT_EQ(child<QComboBox>(again.get(), "PrnPdf")->currentText(), "Nincs ilyen nyomtató");
    // The Opti password field stays masked when the window is opened again.
    EXPECT_EQ(child<QLineEdit>(again.get(), "optipassword")->echoMode(), QLineEdit::Password);
}

// The pickers are replaced by the fakes in services, so each pick returns a fixed code and fills
// in its display name without any dialog.
TEST_F(SettingsForms, PickersAndClearButtons) {
    // An item row, so the shipping item code set on the next line has a name for the form to show
    // on load.
    sqlExec("INSERT INTO cikkszam (cikkszam, cikkszam_nev) VALUES ('SZALL', 'Szállítási díj')");
    sqlExec("UPDATE beallit SET szalldijcikk = 'SZALL', kedvcikk = 'SZALL'");
    // -2 is a marker that no stored payment type has; the check after the click proves the picker
    // received the current stored value.
    int askedWith = -2;
    // The return value is the chosen code (7); the name goes out through the reference and into
    // the name field.
    services.paymentTypeNamePick = [&askedWith](int current, QString& name) {
        askedWith = current;
        name = QStringLiteral("Átutalás 8 nap");
        return 7;
    };
    // The VAT picker also hands back a rate; the form copies it into alapafakulcs, so that field
    // holds 18.00 after the pick.
    services.vatCodePick = [](int, QString& name, QString& rate) {
        name = QStringLiteral("18%-os kulcs");
        rate = QStringLiteral("18.00");
        return 3;
    };
    // The currency picker is passed the current code and returns the new one.
    services.currencyPick = [](const QString&) { return QStringLiteral("EUR"); };
    // Items are picked by text code: UTV is returned as the code and Utánvét is filled in as the
    // name.
    services.itemPick = [](QString& name) {
        name = QStringLiteral("Utánvét");
        return QStringLiteral("UTV");
    };
    const QString paymentBefore = beallit("alapfiztip");

    // Mégsem after a pick leaves the table as it was.
    auto f = openSettings();
    // The name shown comes from the cikkszam row inserted above, looked up by the stored code
    // SZALL.
    EXPECT_EQ(child<QLineEdit>(f.get(), "szalldijcikk_nev")->text(), "Szállítási díj");
    click(f.get(), "btValaszt_alapfiztip_nev");
    EXPECT_EQ(askedWith, paymentBefore.toInt());
    EXPECT_EQ(child<QLineEdit>(f.get(), "alapfiztip_nev")->text(), "Átutalás 8 nap");
    // Mégsem closes the window without saving and without showing any message, even after a pick
    // changed a field.
    click(f.get(), "btMegsem");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(beallit("alapfiztip"), paymentBefore);
    EXPECT_TRUE(sink.shown.isEmpty());

    // Reassigning f destroys the first window before the second one is built.
    f = openSettings();
    click(f.get(), "btValaszt_alapfiztip_nev");
    click(f.get(), "btValaszt_alapafakod_nev");
    EXPECT_EQ(child<QLineEdit>(f.get(), "alapafakod")->text(), "3");
    EXPECT_EQ(child<QLineEdit>(f.get(), "alapafakulcs")->text(), "18.00");
    click(f.get(), "btValaszt_alapvat");
    click(f.get(), "btValaszt_utanvetcikk_nev");
    EXPECT_EQ(child<QLineEdit>(f.get(), "utanvetcikk_nev")->text(), "Utánvét");
    // The clear button on the shipping item empties its name field; the stored code becomes an
    // empty text.
    click(f.get(), "btTorol_szalldijcikk_nev");
    EXPECT_EQ(child<QLineEdit>(f.get(), "szalldijcikk_nev")->text(), "");
    click(f.get(), "btOK");
    EXPECT_EQ(sink.lastText(), kRestart);
    EXPECT_EQ(beallit("alapfiztip"), "7");
    EXPECT_EQ(beallit("alapafakod"), "3");
    EXPECT_EQ(beallit("alapafakulcs"), "18.00");
    EXPECT_EQ(beallit("alapvat"), "EUR");
    EXPECT_EQ(beallit("utanvetcikk"), "UTV");
    // Cleared: an empty text, not NULL.
    EXPECT_EQ(beallit("szalldijcikk"), "");
    // kedvcikk held the same code, but only the cleared field changes.
    EXPECT_EQ(beallit("kedvcikk"), "SZALL");
}

// Each row leaves valid values in varos and adoszam and then overrides one field with a bad value;
// the refusal must keep the tulajdonos row exactly as the fixture left it.
TEST_F(SettingsForms, IssuerChecksRefuseAndKeepTheRow) {
    // Read before any window is opened, so the empty-name row can be checked against the original
    // name.
    const QString nameBefore = tulaj("tulajdonos");
    struct Row {
        const char* field;
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"adoszam", "12345677-2-41", "Az adószám ellenőrző számjegye hibás."},
        {"adoszam", "12345676-9-41", "Az adószám áfakódja (9. számjegy) csak 1 és 5 között lehet."},
        {"kozadoszam", "HU12345677", "A közösségi adószám ellenőrző számjegye hibás."},
        {"bankszamlaszam", "11773016-12345677", "A bankszámlaszám ellenőrző számjegye hibás."},
        {"bankszamlaszam", "11773017-12345678-12345674",
         "A bankszámlaszám ellenőrző számjegye hibás."},
        {"bankszamlaszam", "11773016-123", "A bankszámlaszám 2×8 vagy 3×8 számjegyből áll."},
        {"tulajdonos", "", "A tulajdonos nevét meg kell adni."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        // Cleared per row, so the size check counts only this row's message.
        sink.shown.clear();
        auto f = openOwner();
        type(f.get(), "varos", "Debrecen");
        // 12345676-2-41 is a valid tax number (the masks test shows it stored and displayed); the
        // adoszam rows below replace it with the same number with the check digit changed or the
        // ninth digit set to 9.
        type(f.get(), "adoszam", "12345676-2-41");
        type(f.get(), QString::fromLatin1(r.field), QString::fromUtf8(r.text));
        click(f.get(), "btOK");
        // Fatal, so a row that produced no message or several stops the test before the remaining
        // checks run.
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.lastCaption(), "Hiba");
        EXPECT_EQ(sink.lastText(), QString::fromUtf8(r.message));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(focusedOn(f.get(), r.field));
        // The fixture's tulajdonos row starts with empty varos and adoszam; any non-empty value
        // here means the refused save wrote part of the row.
        EXPECT_EQ(tulaj("varos"), "");
        EXPECT_EQ(tulaj("adoszam"), "");
        EXPECT_EQ(tulaj("tulajdonos"), nameBefore);
    }
}

// Accepted numbers are stored exactly as typed, separators included, and the single tulajdonos row
// is updated in place.
TEST_F(SettingsForms, IssuerGoodNumbersAreStored) {
    auto f = openOwner();
    type(f.get(), "tulajdonos", "Minta Kereskedő Kft.");
    type(f.get(), "varos", "Debrecen");
    type(f.get(), "adoszam", "10773381-2-44");
    type(f.get(), "kozadoszam", "HU10773381");
    type(f.get(), "bankszamlaszam", "11773016-12345678-12345674");
    click(f.get(), "jovedeki");
    click(f.get(), "btOK");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(tulaj("tulajdonos"), "Minta Kereskedő Kft.");
    EXPECT_EQ(tulaj("varos"), "Debrecen");
    EXPECT_EQ(tulaj("adoszam"), "10773381-2-44");
    EXPECT_EQ(tulaj("kozadoszam"), "HU10773381");
    EXPECT_EQ(tulaj("bankszamlaszam"), "11773016-12345678-12345674");
    EXPECT_EQ(tulaj("jovedeki"), "I");
    // OK updates the existing row and does not add a second one.
    EXPECT_EQ(sqlStr("SELECT COUNT(*) FROM tulajdonos", "?"), "1");
}

// Masks and the label are taken from the settings record when the window is built, so they are set
// before openOwner().
TEST_F(SettingsForms, IssuerMasksFollowTheSettings) {
    // Digits only, with no separators, as a masked save leaves them.
    sqlExec("UPDATE tulajdonos SET adoszam = '12345676241', bankszamlaszam = '1177301612345676'");
    // The mask strings are passed through as the settings record would hold them.
    Beall.Adoszammaszk = "99999999-9-99;0;_";
    Beall.Bankmaszk = "99999999-99999999;0;_";
    // This flag chooses the caption of the vallig label; setting it back to false before the last
    // open swaps the caption.
    Beall.Vallig2cegjegyzek = true;
    auto f = openOwner();
    EXPECT_EQ(child<QLabel>(f.get(), "lbVallig")->text(), "Cégjegyzékszám");
    // Eleven stored digits are shown with the mask's separators: 12345676241 appears as
    // 12345676-2-41.
    EXPECT_EQ(child<QLineEdit>(f.get(), "adoszam")->text(), "12345676-2-41");
    // Digits typed into the masked field fill the mask's positions; the stored value checked below
    // has no separators.
    type(f.get(), "adoszam", "10773381244");
    type(f.get(), "vallig", "09-09-123456");
    click(f.get(), "btOK");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // The mask does not keep its literals: only the digits are stored.
    EXPECT_EQ(tulaj("adoszam"), "10773381244");
    // The bank number was not touched: loading and saving through the mask gives back the same
    // sixteen digits.
    EXPECT_EQ(tulaj("bankszamlaszam"), "1177301612345676");
    EXPECT_EQ(tulaj("vallig"), "09-09-123456");
    Beall.Vallig2cegjegyzek = false;
    // The temporary window lives until the end of the full expression, so the label is read before
    // it is destroyed.
    EXPECT_EQ(child<QLabel>(openOwner().get(), "lbVallig")->text(), "Váll. igazolvány szám");
}

// Both keys are loaded into their fields but masked, while the password field starts empty; each
// show button switches its own field to plain text and back.
TEST_F(SettingsForms, KeysAreMaskedUntilShown) {
    // Written through the admin connection, straight into the tulajdonos row.
    testdb::adminExec("UPDATE tulajdonos SET pirel_login = 'tech', pirel_xmlsign = 'alairo-kulcs', "
                      "pirel_exchange = 'csere-kulcs'");
    auto f = openOwner();
    // The password is never read back: the field starts empty and shows
    // what is being typed only when asked.
    EXPECT_EQ(child<QLineEdit>(f.get(), "pirel_pwd")->text(), "");
    // Typed, so the password row of the loop has a text to reveal.
    type(f.get(), "pirel_pwd", "gepelt");
    struct Row {
        const char* field;
        const char* toggle;
        const char* text;
    };
    const Row rows[] = {{"pirel_xmlsign", "btXmlsignMutat", "alairo-kulcs"},
                        {"pirel_exchange", "btExchangeMutat", "csere-kulcs"},
                        {"pirel_pwd", "btJelszoMutat", "gepelt"}};
    // For each field: masked at first, revealed by the first click (which also moves the focus
    // there), masked again by the second click.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        auto* e = child<QLineEdit>(f.get(), r.field);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), r.text);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        // displayText() is what is painted; in Password mode it must not contain the real text.
        EXPECT_FALSE(e->displayText().contains(r.text));
        click(f.get(), r.toggle);
        EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(e->displayText(), r.text);
        // The show button gives the focus back to its field.
        EXPECT_TRUE(focusedOn(f.get(), r.field));
        click(f.get(), r.toggle);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(e->displayText().contains(r.text));
    }
    // The login is an ordinary field, loaded as stored and not masked.
    EXPECT_EQ(child<QLineEdit>(f.get(), "pirel_login")->text(), "tech");
}

// Every text column of every table of the database that holds Needle.
QStringList columnsHolding(const QString& needle) {
    // Collects table.column names of base tables only (views are left out) in the current
    // database, for text and blob column types.
    QStringList found;
    // Runs on the connection the program uses, so the scan covers only what that account can read.
    QSqlQuery cols(mainDb());
    cols.exec("SELECT table_name, column_name FROM information_schema.columns "
              "WHERE table_schema = DATABASE() AND data_type IN "
              "('char', 'varchar', 'text', 'mediumtext', 'longtext', 'tinytext', 'blob', "
              "'mediumblob', 'longblob') AND table_name IN (SELECT table_name FROM "
              "information_schema.tables WHERE table_schema = DATABASE() AND table_type = "
              "'BASE TABLE')");
    while (cols.next()) {
        const QString t = cols.value(0).toString(), c = cols.value(1).toString();
        // Table and column names come from the catalogue and are quoted with backticks; the needle
        // is bound as a parameter, so any characters in it are matched literally by INSTR.
        const QString sql = "SELECT COUNT(*) FROM `" + t + "` WHERE INSTR(`" + c + "`, ?) > 0";
        try {
            // testdb::valueOf throws SqlError when the query fails; the catch below relies on
            // that.
            if (testdb::valueOf(mainDb(), sql, {needle}).toInt() > 0)
                found << t + "." + c;
        } catch (const SqlError&) {
            // a column this account may not read holds nothing it could show
        }
    }
    // An empty list means no readable text column anywhere holds the needle.
    return found;
}

// The plain password must never be stored: only its uppercase hex SHA-512 digest (128 characters)
// reaches the tulajdonos row, and neither the digest nor the keys reach the settings file.
TEST_F(SettingsForms, TechnicalPasswordIsKeptOnlyAsItsDigest) {
    // Contains a non-ASCII letter, so the digest depends on UTF-8 encoding being used before
    // hashing.
    const QString password = QStringLiteral("Titkos-Jelszó-987");
    // SHA-512 of the UTF-8 bytes, upper case.
    const QString digest =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512).toHex().toUpper();
    // Save through the form, then read the columns back directly.
    auto f = openOwner();
    type(f.get(), "pirel_login", "techuser");
    type(f.get(), "pirel_pwd", password);
    type(f.get(), "pirel_xmlsign", "alairo-kulcs-1");
    type(f.get(), "pirel_exchange", "csere-kulcs-1");
    click(f.get(), "btOK");
    EXPECT_TRUE(sink.shown.isEmpty()) << sink.lastText().toStdString();
    // The digest, not the typed text, lands in pirel_pwd.
    EXPECT_EQ(tulaj("pirel_pwd"), digest);
    EXPECT_EQ(tulaj("pirel_login"), "techuser");
    EXPECT_EQ(tulaj("pirel_xmlsign"), "alairo-kulcs-1");
    EXPECT_EQ(tulaj("pirel_exchange"), "csere-kulcs-1");
    // After saving, the password field is emptied again.
    EXPECT_EQ(child<QLineEdit>(f.get(), "pirel_pwd")->text(), "");
    // The settings record keeps what it read at start until the next start.
    EXPECT_EQ(Beall.Pirel_login, "");

    // Saved again without typing a password: the digest stays.
    f = openOwner();
    // The password is still not read back into the field, even though a digest is stored.
    EXPECT_EQ(child<QLineEdit>(f.get(), "pirel_pwd")->text(), "");
    // Only the login changes; the empty password field must leave the stored digest as it is.
    type(f.get(), "pirel_login", "techuser2");
    click(f.get(), "btOK");
    // Saving with an empty password field keeps the earlier digest; an empty field is not taken as
    // a new password.
    EXPECT_EQ(tulaj("pirel_pwd"), digest);
    EXPECT_EQ(tulaj("pirel_login"), "techuser2");
    // No readable text column anywhere holds the clear password after the two saves.
    EXPECT_EQ(columnsHolding(password), QStringList());

    // The next start reads the digest; the settings file written at close
    // holds neither the password nor the digest nor a key.
    pirelTitkokBetolt(Beall);
    // The settings record now holds the digest read from the table.
    EXPECT_EQ(Beall.Pirel_pwd, digest);
    IniFile ini(IniPath);
    // Writes the settings record to the INI file together with an empty filter mode and a window
    // rectangle.
    TIniCatalog().kiir(ini, Beall, TSzurMod{}, QRect(10, 10, 800, 600));
    ASSERT_TRUE(ini.save());
    QFile file(IniPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // Proves the file was actually written with settings, so the absence checks below are not
    // passing on an empty file.
    EXPECT_TRUE(written.contains("PdfDelay"));
    for (const QString& secret :
         {password, digest, QStringLiteral("alairo-kulcs-1"), QStringLiteral("csere-kulcs-1")})
        EXPECT_FALSE(written.contains(secret)) << secret.toStdString();

    // The server refuses a password in clear from any caller.
    QSqlQuery q(mainDb());
    // Called directly with a value that is not a digest, the procedure fails, and the stored
    // digest stays unchanged.
    EXPECT_FALSE(q.exec("CALL sp_pirel_titkok_ment('x', 'jelszo-nyiltan', 'a', 'b')"));
    EXPECT_EQ(tulaj("pirel_pwd"), digest);
}

// Each failed save must roll back everything it wrote, leave the window open, and keep typed
// secrets out of both the error message and the log.
TEST_F(SettingsForms, FailedSavesStoreNothingAndNameNoSecret) {
    // The credentials' routine is gone: the owner row's change that went
    // before it in the same transaction must be undone.
    testdb::adminExec("DROP PROCEDURE sp_pirel_titkok_ment");
    // Used both for the messages and, as a digest, for the log check at the end.
    const QString password = QStringLiteral("Nem-Latszhat-1");
    auto owner = openOwner();
    type(owner.get(), "varos", "Pécs");
    type(owner.get(), "pirel_pwd", password);
    type(owner.get(), "pirel_xmlsign", "titkos-alairo");
    // The owner save writes the row and then calls the dropped procedure, which fails.
    click(owner.get(), "btOK");
    ASSERT_EQ(sink.shown.size(), 1);
    // Compared by prefix, because the rest of the message comes from the server error.
    EXPECT_TRUE(sink.lastText().startsWith("Hiba az adatok mentése során"));
    EXPECT_TRUE(owner->isVisible());
    // The city was written before the failing call in the same transaction, so an empty value
    // proves the rollback.
    EXPECT_EQ(tulaj("varos"), "");
    EXPECT_EQ(tulaj("pirel_xmlsign"), "");

    // The same for the settings: the FTP password's routine fails after
    // the settings row was written.
    testdb::adminExec("DROP PROCEDURE sp_ftp_jelszo_ment");
    // Kept before the sink is cleared, so the final secret check also covers the owner window's
    // message.
    QStringList shownTexts = sink.texts();
    sink.shown.clear();
    auto settings = openSettings();
    type(settings.get(), "alapvaros", "Pécs");
    type(settings.get(), "PdfDelay", "900");
    type(settings.get(), "optipassword", "opti-titok");
    // The settings save writes beallit and then calls the dropped FTP password procedure.
    click(settings.get(), "btOK");
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.lastText().startsWith("Hiba az adatok mentése során"));
    EXPECT_TRUE(settings->isVisible());
    // The stored password must also be empty, showing the beallit update was undone.
    EXPECT_EQ(beallit("alapvaros"), "");
    EXPECT_EQ(beallit("optipassword"), "");
    // Workstation values are not applied either when the save fails: PdfDelay keeps the fixture's
    // 200.
    EXPECT_EQ(Beall.PdfDelay, 200);
    shownTexts << sink.texts();

    // Both failures are in the log, without the secrets typed.
    QFile log(appErrLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // Exactly one log entry per failed save, two in all.
    EXPECT_EQ(logged.count("Hiba az adatok mentése során"), 2) << logged.toStdString();
    // The digest is checked too, so neither the password nor its hash may appear in the log.
    const QString digest =
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512).toHex().toUpper();
    // Every secret is checked against the log text and against each message shown in both parts.
    for (const QString& secret :
         {password, digest, QStringLiteral("titkos-alairo"), QStringLiteral("opti-titok")}) {
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
        for (const QString& shown : shownTexts)
            EXPECT_FALSE(shown.contains(secret)) << secret.toStdString();
    }
}

} // namespace

// Runs the real schema upgrade script against a row holding a clear password and checks that the
// step leaves only the digest and is recorded once.
TEST_F(SettingsForms, AnOlderDatabaseKeepsOnlyTheDigestAfterItsUpgrade) {
    // An earlier version stored the password in clear; the upgrade step has
    // not run on it yet.
    testdb::adminExec("UPDATE tulajdonos SET pirel_pwd = 'Régi-Jelszó-1'");
    // The one upgrade step under test; every other step is marked as already applied so the script
    // runs this one alone.
    const QString step = QStringLiteral("0610_tulajdonos_jelszo_kivonat.sql");
    // INSERT IGNORE keeps the steps already recorded and adds the rest, so each file other than
    // this step ends up marked as applied.
    for (const QString& other : QDir(PENNAR_SOURCE_DIR "/schema/upgrade")
                                    .entryList({QStringLiteral("*.sql")}, QDir::Files))
        if (other != step)
            testdb::adminExec(
                "INSERT IGNORE INTO schema_lepes (lepes, alkalmazva) VALUES (?, NOW())", {other});
    // Removing the record makes this step pending again for the script.
    testdb::adminExec("DELETE FROM schema_lepes WHERE lepes = ?", {step});
    QProcess p;
    // The script runs with the environment of the test process, so it gets the same connection
    // settings.
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // The database name is the only argument.
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {params.database});
    // Up to 120000 ms (two minutes) for the script; a timeout fails the test.
    ASSERT_TRUE(p.waitForFinished(120000));
    // On a non-zero exit, the script's error output is printed with the failure.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Computed the same way the form computes it: SHA-512 over the UTF-8 bytes, uppercase hex.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("Régi-Jelszó-1").toUtf8(),
                                                     QCryptographicHash::Sha512)
                                .toHex()
                                .toUpper());
    // The clear value was replaced by its digest.
    EXPECT_EQ(tulaj("pirel_pwd"), digest);
    // The clear password survives in no readable text column.
    EXPECT_EQ(columnsHolding(QStringLiteral("Régi-Jelszó-1")), QStringList());
    // The step is recorded exactly once after the run.
    EXPECT_EQ(sqlStr("SELECT COUNT(*) FROM schema_lepes WHERE lepes = ?", {step}, "?"), "1");
    // Run again, the digest is not digested a second time.
    testdb::adminExec("DELETE FROM schema_lepes WHERE lepes = ?", {step});
    // Second run with the step made pending again: the value is already a digest and must come out
    // unchanged.
    p.start(QStringLiteral(PENNAR_SOURCE_DIR "/scripts/upgrade-schema"), {params.database});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Equal to the first digest, so a second run does not hash the stored digest again.
    EXPECT_EQ(tulaj("pirel_pwd"), digest);
}
