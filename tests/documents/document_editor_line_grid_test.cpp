// The editor's line grid: each numeric cell shown in the document's formats,
// the exact value in the edit role, and the shown text following new lines
// and new formats (it is kept between repaints).

#include "documents/SorModel.h"

#include <gtest/gtest.h>

namespace {

Decimal d(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

docdata::DocumentLine line(const char* qty, const char* net, const char* lineNet,
                           const char* lineGross) {
    docdata::DocumentLine l;
    l.line = 1;
    l.name = QStringLiteral("Alma");
    l.vatRate = d("27.00");
    l.unitPrice = d("1234.500000");
    l.gross = d("1567.815000");
    l.quantity = d(qty);
    l.net = d(net);
    l.lineNet = d(lineNet);
    l.lineGross = d(lineGross);
    return l;
}

QString shown(const SorModel& m, int col) {
    return m.data(m.index(0, col), Qt::DisplayRole).toString();
}

} // namespace

TEST(EditorLineGrid, CellsFollowTheLinesAndTheFormats) {
    SorModel m;
    m.setFormats(QStringLiteral("### ### ##0.##"), QStringLiteral("### ### ##0.###"));
    m.setLines({line("2.000", "1234.500000", "2469.00", "3135.63")}, false);
    // Columns: rate, unit price, quantity, net total, gross total.
    const char* first[] = {"27", "1 234.5", "2", "2 469", "3 135.63"};
    for (int col = 2; col <= 6; ++col) {
        EXPECT_EQ(shown(m, col), QString::fromUtf8(first[col - 2])) << col;
        // Asked again (a repaint), the same text.
        EXPECT_EQ(shown(m, col), QString::fromUtf8(first[col - 2])) << col;
    }
    EXPECT_EQ(m.data(m.index(0, 3), Qt::EditRole).toString(), QStringLiteral("1234.500000"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Alma"));

    // Prices kept gross show the gross unit price, 1567.815 to two places.
    m.setLines({line("2.000", "1234.500000", "2469.00", "3135.63")}, true);
    EXPECT_EQ(shown(m, 3), QStringLiteral("1 567.82"));

    // Other formats: every cell shown anew.
    m.setLines({line("2.000", "1234.500000", "2469.00", "3135.63")}, false);
    m.setFormats(QStringLiteral("0.00"), QStringLiteral("0.000"));
    const char* second[] = {"27", "1234.50", "2.000", "2469.00", "3135.63"};
    for (int col = 2; col <= 6; ++col)
        EXPECT_EQ(shown(m, col), QString::fromUtf8(second[col - 2])) << col;

    // Lines read again after a change: the new values, not the old text.
    m.setLines({line("3.5", "1234.500000", "4320.75", "5487.35")}, false);
    const char* third[] = {"27", "1234.50", "3.500", "4320.75", "5487.35"};
    for (int col = 2; col <= 6; ++col)
        EXPECT_EQ(shown(m, col), QString::fromUtf8(third[col - 2])) << col;
}
