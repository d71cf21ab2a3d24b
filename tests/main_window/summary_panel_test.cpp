// The main window's summary panel counts quantity x price: an item sold
// twice at 59 900 shows 119 800, in the settings' money and quantity formats.
#include "foundation/app/MainShared.h"
#include "foundation/app/MainWindowServices.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/Seged.h"
#include "foundation/text/SegedUtil.h"
#include "main_window/Actions.h"
#include "main_window/ListSql.h"
#include "main_window/Main.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SummaryFixture.h"

#include <QAction>
#include <QDateEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using SummaryPanel = MainwinDemoTest;

TEST_F(SummaryPanel, LineOfQuantityTwoCountsTwice) {
    // A booked invoice of one line: 2 x 59 900 at 27 %, a year back so no
    // demo document shares its period.
    const QDate nap = bookedInvoiceAYearBack("PENZ-2", "Kétszer eladott", 2, 59900);

    Tfrm_Main& w = startUnshown();
    ASSERT_FALSE(HasFailure()) << "the window did not start";
    Beall.Formatft = QStringLiteral("### ### ##0");
    Beall.Formatdb = QStringLiteral("### ### ##0.###");
    w.show();
    w.lists().selectView(ViewSzla);
    w.lists().summaryFrom()->setDate(nap);
    w.lists().summaryTo()->setDate(nap);
    QAction* osszesito = w.action(QStringLiteral("aOsszesito"));
    ASSERT_NE(osszesito, nullptr);
    osszesito->trigger();
    const QStandardItemModel* m = w.lists().findChild<QStandardItemModel*>("QryOsszesito");
    ASSERT_NE(m, nullptr);
    auto cell = [m](int row, const char* field) { return summaryCell(m, row, field).toString(); };
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(cell(0, "cikkszam"), QStringLiteral("PENZ-2"));
    EXPECT_EQ(cell(0, "db"), QStringLiteral("2"));
    EXPECT_EQ(cell(0, "netto"), QStringLiteral("119 800"));
    EXPECT_EQ(cell(0, "brutto"), QStringLiteral("152 146"));
    EXPECT_EQ(cell(1, "netto"), QStringLiteral("119 800"));
    EXPECT_EQ(cell(1, "brutto"), QStringLiteral("152 146"));
    w.hide();
}
