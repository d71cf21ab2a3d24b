// The taxpayer query.
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "interfaces/Pirel.h"
#include "interfaces/PirelAdoszam.h"
#include "tests/support/NavDouble.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QSqlQuery>

namespace {

// Returns UTF-8 text, so failing EXPECT_EQ checks print the values as readable strings.
std::string toStdText(const QString& s) {
    return s.toStdString();
}

// The only user the double knows. SetUp copies its fields into the settings in this order: login,
// password, sign key, exchange key and the eight-digit tax number.
const NavDouble::User kUser{"pennarteszt1", "Jelszo-123", "ab-cd12-3456789ef0gh1ABCDEFGHIJK",
                            "abcdef0123456789", "11111111"};

} // namespace

// Each test gets a new double with kUser registered and settings b aimed at it. The sink collects
// anything the query would show to the user.
class OnlineTaxpayerTest : public DbTest {
protected:
    // The base setup runs first so the database exists. urlTemplate sends every request to the
    // double, never to the real service.
    void SetUp() override {
        DbTest::SetUp();
        nav.addUser(kUser);
        b.login = kUser.login;
        b.password = kUser.password;
        b.signKey = kUser.signKey;
        b.exchangeKey = kUser.exchangeKey;
        b.taxNumber8 = kUser.taxNumber;
        b.urlTemplate = nav.urlTemplate();
    }
    // Parses every request the double recorded and takes the text of the root's last child, which
    // is the number the query sent. The list follows the order of exchanges().
    QStringList askedNumbers() {
        QStringList out;
        for (const auto& ex : nav.exchanges())
            out << pirelValaszElemez(ex.request).root.children.last().text;
        return out;
    }
    NavDouble nav;
    PirelBeallitas b;
    TestMsgSink sink;
};

// Only inputs that come down to eleven digits reach the service, and only their first eight digits
// are sent. Every other input fails locally with the format error.
TEST_F(OnlineTaxpayerTest, OnlyElevenDigitsAreAsked) {
    struct Case {
        const char* input;
        bool asked;
    };
    // "12 345 678 2 41" and "12345678-2-41" reduce to the same eleven digits and are asked as
    // 12345678. Eight digits, a prefix, twelve digits or empty input are refused without any
    // request.
    const Case cases[] = {
        {"12345678-2-41", true},
        {"12 345 678 2 41", true},
        {"12345678241", true},
        {"12345678", false},
        {"HU12345678", false},
        {"123456782412", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Counting before the call lets each case check for exactly one new request or none.
        const int asked = askedNumbers().size();
        // No taxpayer is registered, so an asked number fails at the service with an empty error.
        // This keeps it distinct from the local format error.
        const Result<TAdoszam> found = pirelAdoszamLekerdez(b, c.input); // nobody is registered
        EXPECT_FALSE(found.ok());
        EXPECT_EQ(askedNumbers().size(), asked + (c.asked ? 1 : 0));
        if (c.asked) {
            EXPECT_EQ(toStdText(askedNumbers().last()), "12345678");
            EXPECT_EQ(found.error(), "");
        } else {
            EXPECT_EQ(toStdText(found.error()), "Hibás adószám formátum.");
            // Checked both as literal text and against adoszamFormatumHiba(), so callers can
            // recognise the error through that function.
            EXPECT_EQ(found.error(), adoszamFormatumHiba());
        }
    }
    // The forms show the reason: the query itself shows nothing.
    EXPECT_TRUE(sink.shown.isEmpty()) << toStdText(sink.texts().join(" | "));
}

// The name comes back with its company form shortened and its words title-cased. The address is
// taken from the entry without type SITE, even though it is listed second.
TEST_F(OnlineTaxpayerTest, RecordShapedForTheCustomer) {
    struct Case {
        QString name;
        QString shaped;
    };
    const Case cases[] = {
        {"PÉLDA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG", "Példa Kft"},
        {"MINTA ÉS TÁRSA BETÉTI TÁRSASÁG", "Minta És Társa Bt"},
        {"NAGY ZÁRTKÖRŰEN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG", "Nagy Zrt"},
        {"A & B KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG", "A & B Kft"},
    };
    NavDouble::Address site;
    site.type = "SITE";
    site.postalCode = "9021";
    site.city = "GYŐR";
    site.streetName = "ARADI VÉRTANÚK";
    site.publicPlaceCategory = "ÚTJA";
    NavDouble::Address hq;
    hq.postalCode = "1051";
    hq.city = "BUDAPEST V. KERÜLET";
    hq.streetName = "NÁDOR";
    hq.publicPlaceCategory = "UTCA";
    hq.number = "7/A";
    hq.building = "B";
    hq.staircase = "II";
    hq.floor = "FSZ";
    hq.door = "3/a";
    // Each case registers a new base (10000001, 10000002, …), so a taxpayer added earlier cannot
    // answer a later query.
    int number = 10000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(toStdText(c.name));
        NavDouble::Taxpayer t;
        t.name = c.name;
        t.addresses = {site, hq};
        const QString base = QString::number(++number);
        nav.addTaxpayer(base, t);
        // The suffix makes the input eleven digits, the only shape that is sent.
        const Result<TAdoszam> found = pirelAdoszamLekerdez(b, base + "-2-41");
        ASSERT_TRUE(found.ok()) << toStdText(found.error());
        const TAdoszam& a = found.value();
        EXPECT_EQ(toStdText(a.nev), toStdText(c.shaped));
        // The country is HU even though neither address of the double sets one.
        EXPECT_EQ(toStdText(a.orszag), "HU");
        EXPECT_EQ(toStdText(a.irsz), "1051");
        EXPECT_EQ(toStdText(a.varos), "Budapest V. Kerület");
        EXPECT_EQ(toStdText(a.cim), "Nádor");
        EXPECT_EQ(toStdText(a.kozterulet), "utca");
        // Casing differs by field. "B" becomes "b", "II" becomes "Ii" and "FSZ" becomes "Fsz",
        // while "7/A" and "3/a" keep theirs.
        EXPECT_EQ(toStdText(a.hazszam), "7/A");
        EXPECT_EQ(toStdText(a.epulet), "b");
        EXPECT_EQ(toStdText(a.lepcsohaz), "Ii");
        EXPECT_EQ(toStdText(a.szint), "Fsz");
        EXPECT_EQ(toStdText(a.ajto), "3/a");
    }
}

// A number unknown to the service and refused credentials both give an empty error. Only a timeout
// carries a message, pirelNincsValaszUzenet().
TEST_F(OnlineTaxpayerTest, FailuresGiveTheReason) {
    // Not valid at the service: a failure without a message.
    const Result<TAdoszam> unknown = pirelAdoszamLekerdez(b, "99999999-1-11");
    EXPECT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), "");
    // Refused request (wrong password): a failure without a message.
    PirelBeallitas wrong = b;
    wrong.password = "rossz";
    const Result<TAdoszam> refused = pirelAdoszamLekerdez(wrong, "99999999-1-11");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "");
    // No answer: the transport's message, which callers recognise.
    nav.setFault(NavDouble::Fault::Late, 3000);
    b.timeoutMs = 500;
    const Result<TAdoszam> late = pirelAdoszamLekerdez(b, "99999999-1-11");
    EXPECT_FALSE(late.ok());
    EXPECT_EQ(late.error(), pirelNincsValaszUzenet());
    EXPECT_TRUE(late.error().contains("NAV Online szerver nem válaszol"));
    // Even the timeout shows nothing by itself; showing it is left to callers.
    EXPECT_TRUE(sink.shown.isEmpty());
}
