// The data-only modifying document's window records each kind of datum the
// user picks on the header field that datum names, and nothing else; a
// document closed meanwhile tells the user so and keeps what it had.
#include "documents/SzlaModosit.h"
#include "foundation/db/KozosDB.h"
#include "foundation/db/ListDataset.h"
#include "foundation/dialogs/InpDatum.h"
#include "foundation/dialogs/InpStr.h"
#include "master_data/TorzsLista.h"
#include "tests/support/EditorKeys.h"
#include "tests/support/ModalWindows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace editorteszt;

namespace {

// A draft data-only modifying document of a booked invoice, as the routine
// leaves it: the buyer's name, nothing corrected yet.
int draftCorrection() {
    testdb::adminExec(
        "INSERT INTO szla (szlatip, ugyfel, ugyfel_nev, adoszam, kozadoszam, megjegyzes, "
        "konyvelve, dat_kiadva, dat_szallhat, dat_fizhat) VALUES ('X', 1, 'Alfa Kft', "
        "'11111111-1-11', '', 'régi', 'N', '2026-02-02', '2026-02-01', '2026-02-10')");
    return sqlInt("SELECT MAX(szla) FROM szla", {}, 0);
}

// The header fields a correction may carry, and what it recorded.
QString corrected(int x) {
    return queryCell("SELECT CONCAT_WS('|', ugyfel_nev, adoszam, kozadoszam, megjegyzes, "
                     "dat_szallhat, dat_fizhat, szlamodadat, COALESCE(helyesertek, '-')) FROM "
                     "szla WHERE szla = ?",
                     {x});
}

// Picks the datum of Code in the code list the window opens.
void pickDatum(int code) {
    onModal<Tfrm_TorzsLista>([code](Tfrm_TorzsLista* picker) {
        TListDataset* m = picker->panel()->model();
        ASSERT_TRUE(m->locateKey(code)) << code;
        picker->panel()->grid()->setCurrentIndex(m->index(m->current(), 0));
        picker->aElfogadExecute();
    });
}

struct DatumCase {
    int code;
    const char* text; // typed into the text prompt; none: a date
    QDate date;
    const char* expected; // corrected(): the fields, the code and the correct value
};

class DataCorrectionWindow : public EditorDbTest {
protected:
    TestMsgSink sink;
};

TEST_F(DataCorrectionWindow, EachDatumIsRecordedOnItsOwnField) {
    const DatumCase cases[] = {
        {1, "Béta Zrt.", {}, "Béta Zrt.|11111111-1-11||régi|2026-02-01|2026-02-10|1|Béta Zrt."},
        {2,
         "22222222-2-22",
         {},
         "Alfa Kft|22222222-2-22||régi|2026-02-01|2026-02-10|2|"
         "22222222-2-22"},
        {3,
         "HU22222222",
         {},
         "Alfa Kft|11111111-1-11|HU22222222|régi|2026-02-01|2026-02-10|3|"
         "HU22222222"},
        {8,
         "új megjegyzés",
         {},
         "Alfa Kft|11111111-1-11||új megjegyzés|2026-02-01|2026-02-10|8|"
         "új megjegyzés"},
        {5, nullptr, QDate(2026, 1, 31),
         "Alfa Kft|11111111-1-11||régi|2026-01-31|2026-02-10|5|"
         "2026.01.31"},
        {7, nullptr, QDate(2026, 3, 12),
         "Alfa Kft|11111111-1-11||régi|2026-02-01|2026-03-12|7|"
         "2026.03.12"},
    };
    for (const DatumCase& c : cases) {
        SCOPED_TRACE(c.code);
        const int x = draftCorrection();
        Tfrm_SzlaModosit w(x);
        pickDatum(c.code);
        if (c.text != nullptr) {
            onModal<Tfrm_InpStr>([&](Tfrm_InpStr* input) {
                input->field()->setText(QString::fromUtf8(c.text));
                QTest::mouseClick(input->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
        } else {
            onModal<Tfrm_Datumbe>([&](Tfrm_Datumbe* input) {
                input->findChild<QDateEdit*>()->setDate(c.date);
                QTest::mouseClick(input->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
            });
        }
        w.choose();
        EXPECT_EQ(corrected(x), QString::fromUtf8(c.expected));
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.texts().join(" | ").toStdString();
    }
}

TEST_F(DataCorrectionWindow, ADocumentClosedMeanwhileTellsTheUserAndKeepsItsData) {
    const int x = draftCorrection();
    Tfrm_SzlaModosit w(x);
    // Another workstation closes it while the window is open.
    testdb::adminExec("UPDATE szla SET kesz = 'I' WHERE szla = ?", {x});
    pickDatum(8);
    onModal<Tfrm_InpStr>([](Tfrm_InpStr* input) {
        input->field()->setText(QStringLiteral("késő"));
        QTest::mouseClick(input->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    });
    w.choose();
    EXPECT_EQ(sink.texts(), QStringList{"Az okirat már le van zárva, nem módosítható."});
    EXPECT_EQ(corrected(x), "Alfa Kft|11111111-1-11||régi|2026-02-01|2026-02-10|0|-");
}

} // namespace
