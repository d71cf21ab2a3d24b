// The document tests' settings on the demo database, and a draft invoice under them.
#include "tests/support/DocumentSettingsFixture.h"

#include "documents/Kozos.h"

// Only the listed fields are changed, on top of whatever the demo database set-up left in Beall;
// everything else keeps its earlier value for the test.
void DocumentSettingsTest::SetUp() {
    DemoDbTest::SetUp();
    // The whole settings object is kept before any change, so TearDown can give it back.
    saved_ = Beall;
    beallNoLogin(Beall);
    Beall.Felhasznalo = QStringLiteral("teszt");
    Beall.OrszagHU = true;
    Beall.Alapvat = QStringLiteral("HUF");
    Beall.Alapnetto = true;
    Beall.Telephely = 1;
    Beall.Formatft = QStringLiteral("### ### ##0.##");
    Beall.Formatdb = QStringLiteral("### ### ##0.###");
}

void DocumentSettingsTest::TearDown() {
    // Settings are restored before the base teardown runs.
    Beall = saved_;
    DemoDbTest::TearDown();
}

void DraftInvoiceTest::SetUp() {
    DocumentSettingsTest::SetUp();
    // After a fatal failure in the database set-up, no draft is made.
    if (HasFatalFailure())
        return;
    // The ASSERT below then requires szlaLetrehoz to have returned a positive key.
    doc_ = szlaLetrehoz(QStringLiteral("S"), 1, false);
    ASSERT_GT(doc_, 0);
}
