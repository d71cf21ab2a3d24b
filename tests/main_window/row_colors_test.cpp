// Row colours and icons of the lists.
#include "main_window/ListSql.h"
#include "main_window/RowColors.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Builds the field lookup cellColor and cellIcon read; a field missing from the hash yields an
// invalid QVariant, so each case lists only the fields its rule looks at.
TRowValue row(const QHash<QString, QVariant>& v) {
    return [v](const QString& f) { return v.value(f); };
}

// Passed to cellColor as the current day: the unpaid row's due date of 9 May 2024 lies one day
// before it (overdue), while dueToday's falls on it.
const QDate kStart(2024, 5, 10);
// A default QColor is invalid; a case expects it where the rule sets no font or background colour.
const QColor none;

// One row of a view with its selected and marked state, and the font and background cellColor must
// return for it; the what text names the failing case.
struct Case {
    const char* what;
    int view;
    QHash<QString, QVariant> values;
    bool selected, marked;
    QColor font, back;
};

} // namespace

TEST(MainWindowColors, RulesByViewAndState) {
    // A booked, unpaid ordinary invoice whose due date has passed; the overdue case uses it as is.
    const QHash<QString, QVariant> unpaid = {
        {"konyvelve", "I"}, {"szlatip", "S"}, {"fizetve", "N"}, {"dat_fizhat", QDate(2024, 5, 9)}};
    // Only the due date moves onto kStart, so the overdue and due-today cases differ by that one
    // field.
    QHash<QString, QVariant> dueToday = unpaid;
    dueToday["dat_fizhat"] = kStart;
    // The expectations show the order of the rules: a selected or marked cancelled row keeps its
    // red font but loses its background, a fulfilled offer shows green even when cancelled, and a
    // cancelling invoice still to be reported shows white on red until its second status is
    // filled.
    const QList<Case> cases = {
        {"cancelled", ViewSzla, {{"storno", "I"}}, false, false, {255, 0, 0}, {255, 221, 221}},
        {"cancelled selected", ViewSzla, {{"storno", "I"}}, true, false, {255, 0, 0}, none},
        {"unbooked",
         ViewSzla,
         {{"konyvelve", "N"}},
         false,
         false,
         {128, 128, 128},
         {233, 233, 233}},
        {"unbooked marked column", ViewSzla, {{"konyvelve", "N"}}, false, true, none, none},
        {"advance",
         ViewSzla,
         {{"konyvelve", "I"}, {"szlatip", "E"}},
         false,
         false,
         {0, 128, 0},
         {193, 255, 224}},
        {"cancelling",
         ViewSzla,
         {{"konyvelve", "I"}, {"szlatip", "W"}},
         false,
         false,
         {0, 0, 255},
         {196, 224, 255}},
        {"overdue", ViewSzla, unpaid, false, false, {0, 0, 0}, {255, 210, 255}},
        {"due today", ViewSzla, dueToday, false, false, {0, 0, 0}, {255, 225, 213}},
        {"paid",
         ViewSzla,
         {{"konyvelve", "I"}, {"szlatip", "S"}, {"fizetve", "I"}},
         false,
         false,
         none,
         none},
        {"unreported",
         ViewSzla,
         {{"konyvelve", "I"}, {"szlatip", "W"}, {"kellpirel", "I"}, {"nav1", "OK"}, {"nav2", ""}},
         false,
         false,
         {255, 255, 255},
         {255, 0, 0}},
        {"reported",
         ViewSzla,
         {{"konyvelve", "I"},
          {"szlatip", "W"},
          {"kellpirel", "I"},
          {"nav1", "OK"},
          {"nav2", "DONE"}},
         false,
         false,
         {0, 0, 255},
         {196, 224, 255}},
        {"proforma booked",
         ViewProforma,
         {{"konyvelve", "I"}},
         false,
         false,
         {0, 0, 128},
         {196, 224, 255}},
        {"received cancelled",
         ViewBejovo,
         {{"storno", "I"}, {"konyvelve", "I"}},
         false,
         false,
         {255, 0, 0},
         {255, 221, 221}},
        {"offer cancelled and fulfilled",
         ViewArajanlat,
         {{"storno", "I"}, {"teljesult", "I"}},
         false,
         false,
         {0, 128, 0},
         {193, 255, 224}},
        {"offer cancelled",
         ViewArajanlat,
         {{"storno", "I"}},
         false,
         false,
         {255, 0, 0},
         {255, 221, 221}},
        {"delivery note unbooked fulfilled",
         ViewSzallev,
         {{"konyvelve", "N"}, {"teljesult", "I"}},
         false,
         false,
         {0, 0, 128},
         {196, 224, 255}},
        {"delivery note unbooked",
         ViewSzallev,
         {{"konyvelve", "N"}},
         false,
         false,
         {128, 128, 128},
         {233, 233, 233}},
        {"cmr cancelled in marked column",
         ViewCmr,
         {{"storno", "I"}, {"konyvelve", "I"}},
         false,
         true,
         {255, 0, 0},
         none},
        {"cmr unbooked",
         ViewCmr,
         {{"konyvelve", "N"}},
         false,
         false,
         {128, 128, 128},
         {233, 233, 233}},
        {"cmr selected", ViewCmr, {{"konyvelve", "N"}}, true, false, none, none},
        {"voucher", ViewSzB, {{"storno", "I"}}, false, false, none, none},
        {"summary total", kSummaryGrid, {{"sor", "B"}}, false, false, {0, 0, 128}, {196, 224, 255}},
        {"summary detail", kSummaryGrid, {{"sor", "A"}}, false, false, none, none},
    };
    for (const Case& c : cases) {
        // Every case is coloured against the same kStart, so only its values, view and state
        // decide the result.
        const TCellColor got = cellColor(c.view, row(c.values), c.selected, c.marked, kStart);
        EXPECT_EQ(got.font, c.font) << c.what;
        EXPECT_EQ(got.back, c.back) << c.what;
    }
    // Besides its colours, a summary total row stays bold even when selected.
    EXPECT_TRUE(cellColor(kSummaryGrid, row({{"sor", "B"}}), true, false, kStart).bold);
}

// A flag column's icon depends on its view: the same fa or figyelmeztet flag that gives an icon in
// the invoice list gives the {0, 0} value in other views.
TEST(MainWindowColors, IconsOfFlagColumns) {
    struct IconCase {
        int view;
        const char* field;
        QHash<QString, QVariant> values;
        // The expected value of cellIcon, compared as a whole with EXPECT_EQ.
        TCellIcon icon;
    };
    const QList<IconCase> cases = {
        {ViewSzla, "kellpirel", {{"kellpirel", "I"}}, {1, 65}},
        {ViewSzla, "kellpirel", {{"kellpirel", "N"}}, {2, 0}},
        {ViewSzla, "fizetve", {{"fizetve", "I"}}, {2, 1}},
        {ViewSzla, "fa", {{"fa", "I"}}, {2, 2}},
        {ViewSzla, "figyelmeztet", {{"figyelmeztet", "I"}}, {3, 2}},
        {ViewSzla, "szlastr", {}, {0, 0}},
        {ViewVevo, "maganszemely", {{"maganszemely", "I"}}, {1, 77}},
        {ViewVevo, "maganszemely", {}, {3, 0}},
        {ViewCikk, "figyelmeztet", {}, {3, 0}},
        {ViewCmr, "figyelmeztet", {{"figyelmeztet", "I"}}, {0, 0}},
        {ViewSzallev, "fa", {{"fa", "I"}}, {0, 0}},
    };
    // Several cases share a field name, so a failure prints the field and the view tells them
    // apart only through the test's order.
    for (const IconCase& c : cases)
        EXPECT_EQ(cellIcon(c.view, c.field, row(c.values)), c.icon) << c.field;
    EXPECT_EQ(iconX(100, 32), 108);
}
