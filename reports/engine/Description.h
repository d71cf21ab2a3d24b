#pragma once
// Reports written as descriptions instead of code: a small line-oriented
// text names the page, the bands and their elements (labels, fields, values,
// page texts, lines, boxes, images) with their places in millimetres, and
// Describe() builds the Report from it. What several reports share is kept
// in descriptions of its own and pulled in with "include".
//
// One statement per line; "#" starts a comment; texts are in double quotes
// ("" inside one stands for a quote); numbers are millimetres:
//
//   page 210 297                      page size
//   margins 10 10 10 10               left top right bottom
//   font Arial 8                      default font of the elements that follow
//   include NAME                      the statements of description NAME
//   band KIND HEIGHT [bottom] [collapse]
//        KIND: pageheader title columnheader detail summary pagefooter;
//        bottom: the summary sits at the bottom of the last page;
//        collapse: rows (elements of one top) that do not print close up
//   label NAME "text" X Y W H [options]    a caption (translatable by name)
//   field COLUMN X Y W H [options]         a column of the current row
//   value NAME X Y W H [options]           a value the caller binds ($NAME)
//   pagetext "oldal: %p / %n" X Y W H      %p page, %n page count
//   sum NAME COLUMN                   a running sum of the rows' COLUMN
//   total NAME X Y W H [options]      that sum (fmt= formats it)
//   line X1 Y1 X2 Y2 | box X Y W H | image NAME X Y W H
//   repeat NAME STEP ... end          the lines between, once per row of the
//        bound list NAME ("#" in them is the row number from 0), each STEP
//        lower; what the band holds below moves down by the extra rows
//
// Options: size=PT bold italic underline right center vcenter wrap stretch
// elide frame[=ltrb] tag=N name=NAME fmt=FORMAT aspect when=CONDITION
// (elide: a one-line text wider than its element is shortened to it with "…")
// CONDITION: terms joined by "&", each "$value" (a bound value, decided
// when the report is built) or "column" (the current row), "!" negating; a
// term holds when its value is neither null, empty, "0" nor "N".

#include "reports/engine/Report.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>

namespace rpt {

struct Bindings {
    // $NAME: the bound values (texts, numbers, flags); null when unknown.
    std::function<QVariant(const QString& name)> value;
    // Number of rows of a list for "repeat" (its values are "NAME#col").
    std::function<int(const QString& name)> count;
    std::function<QImage(const QString& name)> image;
    // fmt=NAME; an empty function leaves the default text.
    std::function<FormatFn(const QString& name)> format;
};

// The text of description NAME; empty when there is none.
using DescriptionSource = std::function<QString(const QString& name)>;

// Builds description NAME into Report. Returns an empty string, or what is
// wrong and where ("szla2:14: unknown statement ...").
QString describeReport(Report& report, const QString& name, const DescriptionSource& source,
                       const Bindings& bindings);

// Whether a value counts as set in a condition.
bool isTruthy(const QVariant& v);

} // namespace rpt
