#pragma once
// The short Hungarian user guide shipped inside the program.

#include "foundation/result/Result.h"

#include <QString>

// Writes the guide as a PDF into the settings folder (made when missing)
// and returns its path, or says why it cannot be written.
Result<QString> utmutatoPdf();
// The guide's text (HTML) as it is shipped.
QString utmutatoHtml();
