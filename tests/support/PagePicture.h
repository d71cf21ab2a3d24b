#pragma once
// A page of a laid-out report painted on a white image, as the preview and
// the printer get it painted, for a look at it and for comparisons.

#include "reports/engine/Document.h"

#include <QImage>

QImage pagePicture(const rpt::Document& doc, int pageIndex, double dpi);
