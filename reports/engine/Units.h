#pragma once
// Text is measured and painted in a fixed logical unit of 1/720 inch (a
// tenth of a point), whatever the device: a font's pixel size is then its
// point size times ten, exact for every size the layouts use, and a layout
// measured once paints the same on screen, paper and PDF.

#include "reports/engine/PageFacts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace rpt {

inline constexpr double kUnitsPerInch = 720.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

QFont makeQFont(const Font& f);

// Paragraphs as a wrapping text element lays them out in WidthMm: a
// paragraph wider than that broken at word boundaries (inside a word when
// one word is wider), each line trimmed.
QStringList wrapParagraphs(const QStringList& paragraphs, const QFont& font,
                           const QFontMetricsF& metrics, double widthMm);

} // namespace rpt
