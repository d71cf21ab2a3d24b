#pragma once
// Print of whatever a list grid shows: one printed column per grid column,
// as wide on paper as its share of the grid's width, the grid's titles as
// captions, an optional group band, and an optional exact sum of one column
// with the row count on the last page. No report is designed for the data:
// the columns are laid out at run time.

#include "foundation/result/Result.h"
#include "foundation/text/MsgBox.h"
#include "reports/engine/Report.h"

#include <QString>

#include <memory>

class QTableView;

struct TGridNyomtat {
    bool portrait = true;
    QString title;
    int fontSize = 8;
    QString sumField;   // a field shown by a column of the grid, or empty
    QString subtitle;   // or empty
    QString groupField; // rows start a new group where this field changes, or empty
};

// Builds the report over every row of the grid's model (a list model reads
// the rows it does not hold).
std::unique_ptr<rpt::Report> buildGridReport(const QTableView* grid, const TGridNyomtat& opt);

// Prints (Print set) or previews the grid on the system's default printer;
// questions on the way are asked through Kerdez, and the failure says why
// the grid did not reach its place (empty when the asked window told it).
Result<void> gridNyomtat(const QTableView* grid, bool print, const TGridNyomtat& opt,
                         const MsgAsker& kerdez);
