#pragma once
// Text is measured and painted in a fixed logical unit of 1/720 inch (a
// tenth of a point), whatever the device: a font's pixel size is then its
// point size times ten, exact for every size the layouts use, and a layout
// measured once paints the same on screen, paper and PDF.

#include "reports/engine/Report.h"

#include <QFont>

namespace rpt {

inline constexpr double kUnitsPerInch = 720.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

QFont makeQFont(const Font& f);

} // namespace rpt
