#pragma once
// Colours and icons of the main window's lists by the state of the row:
// cancelled, unbooked, booked, paid, overdue, not yet reported. Pure rules of
// one row and cell position, drawn by the grids' delegate.

#include <QColor>
#include <QDate>
#include <QString>
#include <functional>

// The summary grid under the lists has rules of its own.
inline constexpr int kSummaryGrid = 100;

// A field of the row by name (an invalid QVariant when missing).
using TRowValue = std::function<QVariant(const QString& field)>;

struct TCellColor {
    QColor font; // invalid: the grid's own
    QColor back; // invalid: the grid's own
    bool bold = false;
    bool operator==(const TCellColor& o) const {
        return font == o.font && back == o.back && bold == o.bold;
    }
};

// Selected: the cell is in the current (selected) row. Marked: the column
// carries the sort mark. StartDate: the server date of the start-up.
TCellColor cellColor(int view, const TRowValue& row, bool selected, bool marked,
                     const QDate& startDate);

// Icons of flag columns: image list 1-3 and index, or list 0 for a cell that
// shows its text.
struct TCellIcon {
    int list = 0;
    int index = 0;
    bool operator==(const TCellIcon& o) const { return list == o.list && index == o.index; }
};
TCellIcon cellIcon(int view, const QString& field, const TRowValue& row);

// The icon's left edge in a cell: left + width div 2 - 8.
inline int iconX(int cellLeft, int cellWidth) {
    return cellLeft + cellWidth / 2 - 8;
}
